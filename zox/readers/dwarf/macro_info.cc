// Decoding ".debug_macinfo".

#include "zox/readers/dwarf/macro_info.h"

#include "formats/dwarf.h"
#include "zox/readers/complaints.h"

namespace {

void malformed(std::string_view body) {
  // The body is a view that need not end in a null character, so it is copied before being printed
  // with %s. Nothing is thrown, and each caller decides whether the macro is still defined.
  complaint(&symfile_complaints, _("macro debug info contains a malformed macro definition:\n`%s'"),
            std::string(body).c_str());
}

void too_long() {
  complaint(&symfile_complaints, _("macro info runs off end of `.debug_macinfo' section"));
}

std::string macro_file_name(const dwarf2_line_header &header, ULONGEST number,
                            const char *comp_dir) {
  // File numbers start at 1: with three files, 1 to 3 are valid and number 1 is files[0]. A bad
  // number still yields a name, so the file can be entered and its end entry stays matched.
  if (number < 1 || number > header.fields.files.size()) {
    complaint(&symfile_complaints, _("bad file number in macro information (%d)"),
              static_cast<int>(number));
    return string_printf("<bad macro file number %d>", static_cast<int>(number)).substr(0, 80);
  }
  const dwarf_line_file &file = header.fields.files[number - 1];
  if (file.name.starts_with('/')) return std::string(file.name);
  // Directory 0 is the compilation directory, and other numbers go through the header's table.
  // With comp_dir "/src", the name "a.c" becomes "/src/a.c"; with a null comp_dir it stays "a.c".
  std::string directory(file.directory == 0 ? std::string_view(comp_dir ? comp_dir : "")
                                            : header.directory_of(file));
  if (directory.empty()) return std::string(file.name);
  return directory + "/" + std::string(file.name);
}

/// Skips spaces in a parameter list, with a complaint.
size_t consume_improper_spaces(std::string_view body, size_t at) {
  if (at < body.size() && body[at] == ' ') {
    complaint(&symfile_complaints,
              _("macro definition contains spaces in formal argument list:\n`%s'"),
              std::string(body).c_str());
    while (at < body.size() && body[at] == ' ') ++at;
  }
  return at;
}

void parse_macro_definition(macro_sink &sink, int file, int line, std::string_view body) {
  // Whichever of space and parenthesis comes first decides the kind. "N 3" is an object with
  // replacement "3", "F(x) x" is a function, and "F (x)" is an object whose replacement is "(x)".
  size_t name_end = body.find_first_of(" (");
  std::string_view name = body.substr(0, name_end);
  if (name_end == std::string_view::npos || body[name_end] == ' ') {
    // A bare name such as "N" draws a complaint but is still defined, with an empty replacement.
    if (name_end == std::string_view::npos) malformed(body);
    std::string_view replacement =
        name_end == std::string_view::npos ? std::string_view() : body.substr(name_end + 1);
    sink.define_object(file, line, name, replacement);
    return;
  }
  std::vector<std::string> arguments;
  size_t at = consume_improper_spaces(body, name_end + 1);
  while (at < body.size() && body[at] != ')') {
    // For "F(a,b) a+b" the first search stops at the comma and yields "a", the second at the
    // parenthesis and yields "b", which ends the loop.
    size_t end = body.find_first_of(",) ", at);
    if (end == std::string_view::npos) {
      malformed(body);
      return;
    }
    // An empty parameter is left out with a complaint, so "F(a,,b)" yields a and b. The comma is
    // stepped over below, which keeps the loop moving.
    if (end == at) {
      malformed(body);
    } else {
      arguments.emplace_back(body.substr(at, end - at));
    }
    at = consume_improper_spaces(body, end);
    if (at < body.size() && body[at] == ',') at = consume_improper_spaces(body, at + 1);
  }
  // The list was never closed, so there is no telling where the replacement starts, and the macro
  // is dropped.
  if (at >= body.size()) {
    malformed(body);
    return;
  }
  ++at;  // past ')'
  // "F(x)" with nothing after it is defined with an empty replacement, while "F(x)y", lacking the
  // space, is only complained about.
  if (at == body.size()) {
    malformed(body);
    sink.define_function(file, line, name, arguments, "");
  } else if (body[at] == ' ') {
    sink.define_function(file, line, name, arguments, body.substr(at + 1));
  } else {
    malformed(body);
  }
}

const char *zero_or_not(ULONGEST line) { return line == 0 ? "zero" : "non-zero"; }

}  // namespace

void dwarf_decode_macros(const dwarf2_line_header &header, byte_span section, uint64_t offset,
                         const char *comp_dir, macro_sink &sink) {
  if (section.empty()) {
    complaint(&symfile_complaints, _("missing .debug_macinfo section"));
    return;
  }
  byte_reader in(section, header.order, offset);

  // Pass 1: the main file is the first one started.
  std::vector<int> files;  // The current file is the back.
  // The loop stops at the first start-file entry, so set_main is called at most once.
  while (!in.at_end() && files.empty()) {
    uint8_t type = in.u8();
    switch (type) {
    // Moving to the end of the section makes the loop condition fail, which ends this pass without
    // a main file.
    case 0: in.seek(section.size()); break;
    case DW_MACINFO_define:
    case DW_MACINFO_undef:
      // The operands are not used in this pass, but they must be read to reach the next entry.
      in.uleb128();
      in.c_string();
      break;
    case DW_MACINFO_start_file: {
      ULONGEST line = in.uleb128();
      (void)line;
      ULONGEST number = in.uleb128();
      files.push_back(sink.set_main(macro_file_name(header, number, comp_dir)));
      break;
    }
    case DW_MACINFO_vendor_ext:
      in.uleb128();
      in.c_string();
      break;
    default: break;
    }
  }

  // Pass 2.
  in = byte_reader(section, header.order, offset);
  bool at_command_line = true;
  bool main_started = false;
  int main_file = files.empty() ? -1 : files.front();
  files.clear();
  // The main file is put on the stack before its own entry is reached, so that command-line
  // definitions have a file to go to.
  if (main_file >= 0) files.push_back(main_file);
  for (;;) {
    if (in.at_end()) return too_long();
    uint8_t type = in.u8();
    if (type == 0) return;
    switch (type) {
    case DW_MACINFO_define:
    case DW_MACINFO_undef: {
      ULONGEST line = in.uleb128();
      std::string_view body = in.c_string();
      // Checked before the operands are used, as a truncated entry would give a meaningless line
      // or body.
      if (in.overran()) return too_long();
      const char *kind = type == DW_MACINFO_define ? "definition" : "undefinition";
      if (files.empty()) {
        complaint(&symfile_complaints,
                  _("debug info with no main source gives macro %s on line %d: %s"), kind,
                  static_cast<int>(line), body.data());
        break;
      }
      if ((line == 0) != at_command_line) {
        complaint(&symfile_complaints, _("debug info gives %s macro %s with %s line %d: %s"),
                  at_command_line ? "command-line" : "in-file", kind, zero_or_not(line),
                  static_cast<int>(line), body.data());
      }
      if (type == DW_MACINFO_define) {
        parse_macro_definition(sink, files.back(), static_cast<int>(line), body);
      } else {
        sink.undef(files.back(), static_cast<int>(line), body);
      }
      break;
    }
    case DW_MACINFO_start_file: {
      ULONGEST line = in.uleb128();
      ULONGEST number = in.uleb128();
      if (in.overran()) return too_long();
      if ((line == 0) != at_command_line) {
        complaint(&symfile_complaints,
                  _("debug info gives source %d included from %s at %s line %d"),
                  static_cast<int>(number), at_command_line ? "command-line" : "file",
                  zero_or_not(line), static_cast<int>(line));
      }
      // The first start-file entry is the main file, already on the stack. Pushing it again would
      // leave one entry over, and its end entry would not empty the stack.
      if (!main_started) {
        main_started = true;
        at_command_line = false;
      } else {
        int including = files.empty() ? -1 : files.back();
        // The new file stays at the back until its end entry, so the macros between them are
        // credited to it.
        files.push_back(sink.include(including, static_cast<int>(line),
                                     macro_file_name(header, number, comp_dir)));
      }
      break;
    }
    case DW_MACINFO_end_file:
      if (files.empty()) {
        complaint(&symfile_complaints,
                  _("macro debug info has an unmatched `close_file' directive"));
        break;
      }
      files.pop_back();
      // An empty stack means that the main file has closed, which ends the unit's macros. The next
      // byte should be the 0 terminator; any other is reported but not decoded.
      if (files.empty()) {
        if (in.at_end()) return too_long();
        if (in.peek() != 0) {
          complaint(&symfile_complaints,
                    _("no terminating 0-type entry for macros in `.debug_macinfo' section"));
        }
        return;
      }
      break;
    case DW_MACINFO_vendor_ext:
      in.uleb128();
      in.c_string();
      if (in.overran()) return too_long();
      break;
    default: break;
    }
  }
}
