// Reading command lists, and printing them back.

#include "pallum/scope.h"
#include "zox/base/hooks.h"
#include "zox/cli/commands.h"
#include "zox/cli/input.h"
#include "zox/cli/script.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"

namespace {

constexpr int deepest_nesting = 253;

/// How many blocks enclose the line being read.
int control_level = 0;

bool is_block(const script_line &line) { return !line.body_list.empty(); }

script_line make_block(control_kind kind, std::string_view args) {
  return {kind, std::string(trim_left(args)), {command_lines{}}};
}

/// A line that only begins with a keyword opens a block too: "if(x)".
script_line parse_line(std::string_view text) {
  if (text != "while" && consume(text, "while")) return make_block(control_while, text);
  if (text != "if" && consume(text, "if")) return make_block(control_if, text);
  if (consume(text, "commands")) return make_block(control_commands, text);
  if (text == "python") return make_block(control_python, "");
  if (text == "loop_break") return {control_break};
  if (text == "loop_continue") return {control_continue};
  return {control_simple, std::string(text)};
}

enum class body_end { end, else_line, malformed };

bool read_block(line_source next_line, script_line &block);

body_end read_body(line_source next_line, bool parse_commands, command_lines &body) {
  for (;;) {
    dont_repeat();
    const std::optional<std::string> input = next_line();
    if (!input) return body_end::end;
    const std::string_view indented = trim_trailing_blanks(*input);
    const std::string_view text = skip_blanks(indented);
    if (text == "end") return body_end::end;

    if (!parse_commands) {
      body.push_back({control_simple, std::string(indented)});
    } else if (text == "else") {
      return body_end::else_line;
    } else if (!text.empty() && !text.starts_with('#')) {
      script_line &line = body.emplace_back(parse_line(text));
      if (is_block(line) && !read_block(next_line, line)) return body_end::malformed;
    }
  }
}

bool read_block(line_source next_line, script_line &block) {
  depth_guard nesting(control_level, deepest_nesting);
  if (nesting.exceeded()) error(_("Control nesting too deep!"));

  const bool parse_commands = block.control_type != control_python;
  body_end end = read_body(next_line, parse_commands, block.body_list.front());
  if (end == body_end::else_line && block.control_type == control_if) {
    end = read_body(next_line, parse_commands, block.body_list.emplace_back());
  }
  return end == body_end::end;
}

std::optional<std::string> read_next_line() {
  const std::string prompt = instream == stdin ? n_spaces(control_level) + ">" : "";
  return command_line_input(prompt, false, "commands");
}

void print_line(ui_out *out, int depth, std::string_view text) {
  ui_out_spaces(out, 2 * depth);
  ui_out_field_string(out, "", text);
  ui_out_text(out, "\n");
}

std::string first_line_text(const script_line &line) {
  switch (line.control_type) {
  case control_break: return "loop_break";
  case control_continue: return "loop_continue";
  case control_while: return "while " + line.line;
  case control_if: return "if " + line.line;
  case control_commands: return line.line.empty() ? "commands" : "commands " + line.line;
  case control_python: return "python";
  default: return line.line;
  }
}

}  // namespace

command_lines read_command_lines_1(line_source next_line, bool parse_commands) {
  command_lines lines;
  if (read_body(next_line, parse_commands, lines) != body_end::end) lines.clear();
  return lines;
}

command_lines read_command_lines(std::string_view prompt, bool from_tty, bool parse_commands) {
  const bool interactive = from_tty && input_from_terminal_p();
  if (interactive) {
    const char *advice = _("End with a line saying just \"end\".");
    if (deprecated_readline_begin_hook) {
      deprecated_readline_begin_hook("%s  %s\n", c_str(prompt), advice);
    } else {
      printf_unfiltered("%s\n%s\n", c_str(prompt), advice);
      zox_flush(zox_stdout);
    }
  }
  command_lines lines = read_command_lines_1([] { return read_next_line(); }, parse_commands);
  if (interactive && deprecated_readline_end_hook) deprecated_readline_end_hook();
  return lines;
}

std::optional<script_line> get_command_line(control_kind kind, std::string_view args) {
  if (args.empty() && (kind == control_if || kind == control_while)) {
    error(_("if/while commands require arguments."));
  }
  script_line block = make_block(kind, args);
  if (read_block([] { return read_next_line(); }, block)) return block;
  warning(_("Error reading in canned sequence of commands."));
  return std::nullopt;
}

void print_command_lines(ui_out *out, const command_lines &lines, int depth) {
  for (const script_line &line : lines) {
    print_line(out, depth, first_line_text(line));
    if (!is_block(line)) continue;

    // Python's own indentation matters, so none is added to it.
    const int body_depth = line.control_type == control_python ? 0 : depth + 1;
    print_command_lines(out, line.body_list.front(), body_depth);
    if (line.body_list.size() > 1) {
      print_line(out, depth, "else");
      print_command_lines(out, line.body_list.back(), body_depth);
    }
    print_line(out, depth, "end");
  }
}
