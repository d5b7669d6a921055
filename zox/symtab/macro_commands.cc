// Macro scopes, the user's macros, and the "macro" commands and "info macro".

#include <algorithm>

#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/cli/help.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/readers/complaints.h"
#include "zox/symtab/macro_expand.h"
#include "zox/symtab/macro_scope.h"
#include "zox/symtab/source.h"

// Decides which macro definitions are visible at a place in the program and gives the user
// commands to expand, show, define, remove and list macros. The commands that evaluate a name
// first build a macro_scope, a file and line pair taken from the selected frame, the current
// source line or the user's own table. Name lookup for expansion then tries the user table before
// that scope. The user table is shared state: _initialize_macroscope has to create it before a
// command or a scope function reaches for its main file.
macro_table *macro_user_macros;

// Turns a source position into a scope. Null means the position has no symtab or its symtab has no
// macro table, which default_macro_scope takes as the cue to fall back to the user's macros.
std::unique_ptr<macro_scope> sal_macro_scope(const symtab_and_line &sal) {
  if (!sal.symtab || !sal.symtab->macro_table) return nullptr;
  auto scope = std::make_unique<macro_scope>();
  macro_source_file *main_file = macro_main(sal.symtab->macro_table);
  scope->file = macro_lookup_inclusion(main_file, sal.symtab->filename);
  // The line number counts within the file named by the symtab, so it is stored only when that
  // same file was found among the inclusions.
  if (scope->file) {
    scope->line = sal.line;
  } else {
    // The macro data does not mention this file, so the main file stands in for it. sal.line
    // belongs to a different file and would select the wrong definitions here, hence -1 in its
    // place. The complaint records the mismatch without stopping the command.
    scope->file = main_file;
    scope->line = -1;
    complaint(&symfile_complaints,
              _("symtab found for `%s', but that file\nis not covered in the compilation unit's "
                "macro information"),
              sal.symtab->filename);
  }
  return scope;
}

// A scope over the user table alone, for when no program code offers macro data. It uses the same
// file and line -1 under which macro define stores its entries, so those entries are found through
// it.
std::unique_ptr<macro_scope> user_macro_scope() {
  auto scope = std::make_unique<macro_scope>();
  scope->file = macro_main(macro_user_macros);
  scope->line = -1;
  return scope;
}

// Picks the position in order of preference: the selected frame's pc when there is a frame,
// otherwise the current source line. If that position has no macro data, the user scope is
// returned, so macros made with macro define still expand before a program runs.
std::unique_ptr<macro_scope> default_macro_scope() {
  symtab_and_line sal;
  if (frame_info *frame = deprecated_safe_get_selected_frame()) {
    sal = find_pc_line(get_frame_pc(frame), false);
  } else {
    symtab_and_line cursal = get_current_source_symtab_and_line();
    sal.symtab = cursal.symtab;
    sal.line = cursal.line;
  }
  if (auto scope = sal_macro_scope(sal)) return scope;
  return user_macro_scope();
}

// The user table is searched first, so a macro define of a name hides the program's own definition
// of it during expansion. The scope's file and line matter only when the user has not defined the
// name.
const macro_definition *standard_macro_lookup(std::string_view name, const macro_scope &scope) {
  if (const macro_definition *user =
          macro_lookup_definition(macro_main(macro_user_macros), -1, name))
    return user;
  return macro_lookup_definition(scope.file, scope.line, name);
}

namespace {

// Holds the subcommands of "macro". The prefix command and its subcommands are registered against
// this one list, and the bare prefix prints its help from it.
cmd_list macrolist;

void show_pp_source_pos(ui_file *stream, macro_source_file *file, int line) {
  fprintf_filtered(stream, "%s:%d\n", file->filename, line);
  while (file->included_by) {
    fprintf_filtered(stream, "  included at %s:%d\n", file->included_by->filename,
                     file->included_at_line);
    // This step comes after the print because included_at_line is a field of the included file,
    // while the name printed beside it belongs to the includer.
    file = file->included_by;
  }
}

// Writes nothing for an object-like macro, so callers can call it for either kind. A function-like
// macro with no parameters still gets "()", which keeps the two kinds distinguishable in the
// output.
void print_parameters(ui_file *stream, const macro_definition &d) {
  if (d.kind != macro_function_like) return;
  fputs_filtered("(", stream);
  for (int i = 0; i < d.argc; ++i) {
    if (i) fputs_filtered(", ", stream);
    fputs_filtered(d.argv[i], stream);
  }
  fputs_filtered(")", stream);
}

void macro_expand_command(std::string_view expression, bool) {
  if (expression.empty())
    error(_("You must follow the `macro expand' command with the expression you\nwant to "
            "expand."));
  std::unique_ptr<macro_scope> scope = default_macro_scope();
  if (!scope) {
    puts_filtered(_("ZOX has no preprocessor macro information for that code.\n"));
    return;
  }
  // The lambda holds the scope by reference, so the scope has to stay alive until macro_expand
  // returns. The result is a separate string, and an error raised during expansion leaves nothing
  // printed.
  std::string expanded = macro_expand(
      expression, [&](std::string_view name) { return standard_macro_lookup(name, *scope); });
  puts_filtered("expands to: ");
  puts_filtered(expanded);
  puts_filtered("\n");
}

void macro_expand_once_command(std::string_view expression, bool) {
  if (expression.empty())
    error(_("You must follow the `macro expand-once' command with the expression\nyou want to "
            "expand."));
  std::unique_ptr<macro_scope> scope = default_macro_scope();
  macro_expand_once(expression,
                    [&](std::string_view name) { return standard_macro_lookup(name, *scope); });
}

void info_macro_command(std::string_view name, bool) {
  if (name.empty())
    error(_("You must follow the `info macro' command with the name of the macro\nwhose "
            "definition you want to see."));
  std::unique_ptr<macro_scope> scope = default_macro_scope();
  if (!scope) error(_("ZOX has no preprocessor macro information for that code."));
  const macro_definition *d = macro_lookup_definition(scope->file, scope->line, name);
  if (!d) {
    // The name is a view into the command line and need not end in a null byte, so it is printed
    // with an explicit length.
    fprintf_filtered(zox_stdout,
                     "The symbol `%.*s' has no definition as a C/C++ preprocessor macro\nat ",
                     PRINTF_VIEW(name));
    show_pp_source_pos(zox_stdout, scope->file, scope->line);
    return;
  }
  // Filled in by macro_definition_location. It serves both as the position to show and as the test
  // for which form of definition to print.
  int line = 0;
  macro_source_file *file = macro_definition_location(scope->file, scope->line, name, &line);
  fputs_filtered("Defined at ", zox_stdout);
  show_pp_source_pos(zox_stdout, file, line);
  if (line == 0)
    fprintf_filtered(zox_stdout, "-D%.*s", PRINTF_VIEW(name));
  else
    fprintf_filtered(zox_stdout, "#define %.*s", PRINTF_VIEW(name));
  print_parameters(zox_stdout, *d);
  fprintf_filtered(zox_stdout, line == 0 ? "=%s\n" : " %s\n", d->replacement);
}

std::string_view skip_macro_space(std::string_view text) {
  while (!text.empty() && macro_is_whitespace(text.front())) text.remove_prefix(1);
  return text;
}

/// Reads an identifier from the front of `text`; empty when there is none.
std::string_view read_identifier(std::string_view &text) {
  if (text.empty() || !macro_is_identifier_nondigit(text.front())) return {};
  size_t end = 1;
  while (end < text.size() &&
         (macro_is_identifier_nondigit(text[end]) || macro_is_digit(text[end])))
    ++end;
  std::string_view name = text.substr(0, end);
  // The caller's view moves past the name, so parsing can carry on from there. The returned name
  // still points into the caller's text and is valid only as long as that text is.
  text.remove_prefix(end);
  return name;
}

// Parses the whole definition before touching the user table. Each error is raised ahead of the
// macro_define call, so a malformed command leaves existing definitions as they were.
void macro_define_command(std::string_view args, bool) {
  if (args.empty()) error(_("usage: macro define NAME[(ARGUMENT-LIST)] [REPLACEMENT-LIST]"));
  std::string_view rest = skip_macro_space(args);
  std::string_view name = read_identifier(rest);
  if (name.empty()) error(_("Invalid macro name."));
  // No space is skipped between the name and this test, because the C preprocessor draws the same
  // line. "SQ(x) x*x" defines a function-like macro, while "PI (3.14)" defines an object-like one
  // whose replacement is "(3.14)".
  if (rest.starts_with('(')) {
    rest.remove_prefix(1);
    // Owned strings rather than views, since a named variadic parameter is built up from a name
    // and its dots.
    std::vector<std::string> parameters;
    parameters.reserve(5);
    for (;;) {
      rest = skip_macro_space(rest);
      std::string parameter;
      if (rest.starts_with("...")) {
        parameter = "...";
        rest.remove_prefix(3);
      } else {
        parameter = read_identifier(rest);
        if (parameter.empty()) error(_("Macro is missing an argument."));
        // A named variadic parameter such as "args..." is stored with its dots. The expander
        // recognises it by that suffix and strips it before matching names in the replacement.
        if (rest.starts_with("...")) {
          parameter += "...";
          rest.remove_prefix(3);
        }
      }
      if (std::find(parameters.begin(), parameters.end(), parameter) != parameters.end())
        error(_("Two macro arguments with identical names."));
      parameters.push_back(parameter);
      rest = skip_macro_space(rest);
      if (rest.starts_with(',')) {
        rest.remove_prefix(1);
        continue;
      }
      if (rest.starts_with(')')) {
        rest.remove_prefix(1);
        break;
      }
      error(_("',' or ')' expected at end of macro arguments."));
    }
    // Definitions, removals and standard_macro_lookup all address the user table through its main
    // file at line -1. A change to that position in one place has to be made in the others, or
    // definitions stop being found.
    macro_define_function(macro_main(macro_user_macros), -1, name, parameters,
                          skip_macro_space(rest));
  } else {
    macro_define_object(macro_main(macro_user_macros), -1, name, skip_macro_space(rest));
  }
}

void macro_undef_command(std::string_view args, bool) {
  if (args.empty()) error(_("usage: macro undef NAME"));
  std::string_view rest = skip_macro_space(args);
  std::string_view name = read_identifier(rest);
  if (name.empty()) error(_("Invalid macro name."));
  macro_undef(macro_main(macro_user_macros), -1, name);
}

void macro_list_command(std::string_view, bool) {
  // Each macro is printed in the shape of the command that defines it, for example "macro define
  // MIN(x, y) ((x) < (y) ? (x) : (y))".
  macro_for_each(macro_user_macros, [](const char *name, const macro_definition &d) {
    fprintf_filtered(zox_stdout, "macro define %s", name);
    print_parameters(zox_stdout, d);
    fprintf_filtered(zox_stdout, " %s\n", d.replacement);
  });
}

}  // namespace

void _initialize_macroscope() {
  // The table needs a main file because the other functions reach it through macro_main.
  // Redefinitions are allowed since user macros share one position, so defining a name again lands
  // on the same spot as the earlier definition.
  macro_user_macros = new_macro_table(nullptr, nullptr);
  macro_set_main(macro_user_macros, "<user-defined>");
  macro_allow_redefinitions(macro_user_macros);
}

void _initialize_macrocmd() {
  add_prefix_cmd(
      "macro", class_status,
      [](std::string_view, bool) {
        printf_unfiltered(_("\"macro\" must be followed by the name of a macro command.\n"));
        help_list(macrolist, "macro ", class_none, zox_stdout);
      },
      _("Prefix for commands dealing with C preprocessor macros."), macrolist, "macro ",
      unknown_words::refuse, cmdlist);
  add_cmd("expand", class_none, macro_expand_command,
          _("Fully expand any C/C++ preprocessor macro invocations in EXPRESSION.\nShow the "
            "expanded expression."),
          macrolist);
  add_alias_cmd("exp", "expand", class_none, alias_kind::abbreviation, macrolist);
  add_cmd("expand-once", class_none, macro_expand_once_command,
          _("Expand C/C++ preprocessor macro invocations appearing directly in "
            "EXPRESSION.\nShow the expanded expression.\n\nThis command differs from `macro "
            "expand' in that it only expands macro\ninvocations that appear directly in "
            "EXPRESSION; if expanding a macro\nintroduces further macro invocations, those are "
            "left unexpanded.\n\n`macro expand-once' helps you see how a particular macro "
            "expands,\nwhereas `macro expand' shows you how all the macros involved in an\n"
            "expression work together to yield a pre-processed expression."),
          macrolist);
  add_alias_cmd("exp1", "expand-once", class_none, alias_kind::abbreviation, macrolist);
  add_info("macro", info_macro_command,
           _("Show the definition of MACRO, and its source location."));
  add_cmd("define", class_none, macro_define_command,
          _("Define a new C/C++ preprocessor macro.\nThe ZOX command `macro define DEFINITION' "
            "is equivalent to placing a\npreprocessor directive of the form `#define "
            "DEFINITION' such that the\ndefinition is visible in all the inferior's source "
            "files.\nFor example:\n  (zox) macro define PI (3.1415926)\n  (zox) macro define "
            "MIN(x,y) ((x) < (y) ? (x) : (y))"),
          macrolist);
  add_cmd("undef", class_none, macro_undef_command,
          _("Remove the definition of the C/C++ preprocessor macro with the given name."),
          macrolist);
  add_cmd("list", class_none, macro_list_command,
          _("List all the macros defined using the `macro define' command."), macrolist);
}
