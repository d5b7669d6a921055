// "list" and "edit": showing source lines around or between locations.

#include <cctype>
#include <cstdlib>
#include <limits>

#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/base/options.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/cli/session.h"
#include "zox/frame/function_of_pc.h"
#include "zox/output/printing.h"
#include "zox/symtab/linespec.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/source.h"

namespace {

// Turns typed locations into ranges of source lines to print, or into an editor command. Both
// commands pass their text to decode_line_1, which moves a view past what it consumed, so whatever
// remains is a comma, a second location or junk. Several matches are printed by
// ambiguous_line_spec and the command stops there, while an empty result ends it silently. Listing
// ranges run from a first line up to an exclusive stop line computed with stop_after. The current
// source position is shared with other commands and must be given a default before the
// argument-free forms read it.
void ambiguous_line_spec(const symtabs_and_lines &sals) {
  for (const symtab_and_line &sal : sals)
    printf_filtered(_("file: \"%s\", line number: %d\n"), sal.symtab ? sal.symtab->filename : "",
                    sal.line);
}

/// Says where an address given as "*ADDRESS" is.
void describe_address(const symtab_and_line &sal) {
  // Both print branches below reach the architecture and file name through the symtab, so an
  // address without one has to end here.
  if (!sal.symtab) error(_("No source file for address %s."), hex_string(sal.pc));
  if (symbol *function = find_pc_function(sal.pc))
    printf_filtered("%s is in %s (%s:%d).\n",
                    paddress(get_objfile_arch(sal.symtab->objfile), sal.pc),
                    symbol_print_name(function), sal.symtab->filename, sal.line);
  else
    printf_filtered("%s is at %s:%d.\n", paddress(get_objfile_arch(sal.symtab->objfile), sal.pc),
                    sal.symtab->filename, sal.line);
}

/// The line after a listing of `count` lines from `first`; an unlimited "listsize" is the
/// largest int, so the sum saturates and the listing runs to the end of the file.
int stop_after(int first, int count) {
  return count > std::numeric_limits<int>::max() - first ? std::numeric_limits<int>::max()
                                                         : first + count;
}

// Drops leading spaces and tabs from the view in place and tells whether there were any;
// list_command ignores the result.
bool skip_blank(std::string_view &text) {
  size_t n = 0;
  while (n < text.size() && (text[n] == ' ' || text[n] == '\t')) ++n;
  text.remove_prefix(n);
  return n > 0;
}

// Bare, "+" and "-" continue from the previous listing and return early. Other text is parsed as
// BEGIN, BEGIN,END, BEGIN, or ,END; the have_ flags mark a decoded side and the dummy_ flags a
// side left empty beside the comma.
void list_command(std::string_view arg, bool from_tty) {
  int lines = get_lines_to_list();
  if (arg.empty() || arg[0] == '+' || arg[0] == '-') {
    // Text such as "+5" also passes through here and then falls out of this block, so that the
    // offset is decoded with a default position already set.
    set_default_source_symtab_and_line();
    symtab_and_line cursal = get_current_source_symtab_and_line();
    if (arg.empty() || arg == "+") {
      print_source_lines(cursal.symtab, cursal.line, stop_after(cursal.line, lines), false);
      return;
    }
    if (arg == "-") {
      int first = get_first_line_listed();
      print_source_lines(cursal.symtab, std::max(first - lines, 1), first, false);
      return;
    }
  }
  if (!have_full_symbols() && !have_partial_symbols())
    error(_("No symbol table is loaded.  Use the \"file\" command."));

  std::string_view rest = arg;
  symtab_and_line begin, end;
  bool have_begin = false, have_end = false;
  bool dummy_beg = false, dummy_end = false;
  if (rest.starts_with(',')) {
    dummy_beg = true;
  } else {
    symtabs_and_lines sals = decode_line_1(rest, false, nullptr, 0, nullptr, nullptr);
    if (sals.empty()) return;
    if (sals.size() > 1) {
      ambiguous_line_spec(sals);
      return;
    }
    begin = sals[0];
    have_begin = true;
  }
  // The part of the argument that decode_line_1 consumed. It is empty when the text starts with a
  // comma, which also makes linenum_beg false.
  std::string_view decoded = arg.substr(0, arg.size() - rest.size());
  bool linenum_beg = !decoded.empty();
  for (char c : decoded) linenum_beg &= std::isdigit(static_cast<unsigned char>(c)) != 0;

  skip_blank(rest);
  if (rest.starts_with(',')) {
    rest.remove_prefix(1);
    skip_blank(rest);
    if (rest.empty()) {
      dummy_end = true;
    } else {
      // The second location defaults to the file and line of the first, so in "foo.c:10,20" the 20
      // is a line of foo.c. With an empty first side there is no such default to pass.
      symtabs_and_lines sals =
          dummy_beg ? decode_line_1(rest, false, nullptr, 0, nullptr, nullptr)
                    : decode_line_1(rest, false, begin.symtab, begin.line, nullptr, nullptr);
      if (sals.empty()) return;
      if (sals.size() > 1) {
        ambiguous_line_spec(sals);
        return;
      }
      end = sals[0];
      have_end = true;
    }
  }
  if (!rest.empty()) error(_("Junk at end of line specification."));
  if (have_begin && have_end && begin.symtab != end.symtab)
    error(_("Specified start and end are in different files."));
  // Reached by a lone comma, where neither side gives a position to count from.
  if (dummy_beg && dummy_end) error(_("Two empty args do not say what lines to list."));

  if (arg.starts_with('*')) describe_address(begin);
  // A plain line number without a file is left to the "No default source file" error below, which
  // fits it better than a message about an unknown name.
  if (!linenum_beg && have_begin && !begin.symtab)
    error(_("No line number known for %s."), c_str(arg));

  if (dummy_beg) {
    if (!end.symtab) error(_("No default source file yet.  Do \"help list\"."));
    // The end line is the last one shown: for ",30" with 10 lines the range starts at 21 and stops
    // before 31.
    print_source_lines(end.symtab, std::max(end.line - (lines - 1), 1), stop_after(end.line, 1),
                       false);
  } else if (!begin.symtab) {
    error(_("No default source file yet.  Do \"help list\"."));
  } else if (!have_end && !dummy_end) {
    int first = std::max(begin.line - lines / 2, 1);
    print_source_lines(begin.symtab, first, stop_after(first, lines), false);
  } else if (dummy_end) {
    print_source_lines(begin.symtab, begin.line, stop_after(begin.line, lines), false);
  } else {
    print_source_lines(begin.symtab, begin.line, stop_after(end.line, 1), false);
  }
  // Repeating the command then runs it without arguments, which continues the listing instead of
  // showing the same lines again. The early returns above do not come here.
  if (from_tty) repeat_with_arguments("");
}

// Wraps text in single quotes for a POSIX shell. A single quote cannot be escaped inside such
// quotes, so the string is closed, an escaped quote added and the string reopened: it's becomes
// 'it'\''s'.
std::string shell_quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// Without an argument it edits around the current listing position. With one, exactly one location
// must result and nothing may follow it.
void edit_command(std::string_view arg, bool from_tty) {
  symtab_and_line sal;
  if (arg.empty()) {
    set_default_source_symtab_and_line();
    symtab_and_line cursal = get_current_source_symtab_and_line();
    if (!cursal.symtab) error(_("No default source file yet."));
    sal.symtab = cursal.symtab;
    sal.line = stop_after(cursal.line, get_lines_to_list() / 2);
  } else {
    std::string_view rest = arg;
    symtabs_and_lines sals = decode_line_1(rest, false, nullptr, 0, nullptr, nullptr);
    if (sals.empty()) return;
    if (sals.size() > 1) {
      ambiguous_line_spec(sals);
      return;
    }
    if (!rest.empty()) error(_("Junk at end of line specification."));
    sal = sals[0];
    // Either branch raises an error for a missing symtab, describe_address doing so itself, so the
    // symtab is non-null when its full name is requested below.
    if (arg.starts_with('*'))
      describe_address(sal);
    else if (!sal.symtab)
      error(_("No line number known for %s."), c_str(arg));
  }
  const char *editor = std::getenv("EDITOR");
  const char *fullname = symtab_to_fullname(sal.symtab);
  // The EDITOR text goes in verbatim, so it can carry its own options, while the file name is
  // quoted to stay one shell word.
  std::string command = string_printf("%s +%d %s", editor ? editor : "/bin/ex", sal.line,
                                      shell_quoted(fullname ? fullname : "unknown").c_str());
  shell_escape(command, from_tty);
}

}  // namespace

void register_listing_commands() {
  cmd_element *c = add_com(
      "list", class_files, list_command,
      _("List specified function or line.\nWith no argument, lists ten more lines after or "
        "around previous listing.\n\"list -\" lists the ten lines before a previous ten-line "
        "listing.\nOne argument specifies a line, and ten lines are listed around that "
        "line.\nTwo arguments with comma between specify starting and ending lines to "
        "list.\nLines can be specified in these ways:\n  LINENUM, to list around that line in "
        "current file,\n  FILE:LINENUM, to list around that line in that file,\n  FUNCTION, to "
        "list around beginning of that function,\n  FILE:FUNCTION, to distinguish among "
        "like-named static functions.\n  *ADDRESS, to list around the line containing that "
        "address.\nWith two args if one is empty it stands for ten lines away from the other "
        "arg."));
  set_cmd_completer(c, location_completer);
  // The xdb setting replaces the alias "l" by "v", whereas the dbx setting adds "file" as a
  // further alias. Both are read when the commands are registered, so a later change has no effect
  // on these aliases.
  add_com_alias(xdb_commands ? "v" : "l", "list", class_files, alias_kind::abbreviation);
  if (dbx_commands) add_com_alias("file", "list", class_files, alias_kind::abbreviation);
  c = add_com("edit", class_files, edit_command,
              _("Edit specified file or function.\nWith no argument, edits file containing most "
                "recent line listed.\nEditing targets can be specified in these ways:\n  "
                "FILE:LINENUM, to edit at that line in that file,\n  FUNCTION, to edit at the "
                "beginning of that function,\n  FILE:FUNCTION, to distinguish among like-named "
                "static functions.\n  *ADDRESS, to edit at the line containing that address.\n"
                "Uses EDITOR environment variable contents as editor (or ex as default)."));
  set_cmd_completer(c, location_completer);
}
