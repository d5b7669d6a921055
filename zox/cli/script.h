// Command lists: the bodies of user-defined commands, loops, conditionals and breakpoint commands.
//
// A list is a tree of plain values. A line's text stays unparsed until it runs, when the arguments
// of the innermost user-defined command are substituted into it.

#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/function_ref.h"
#include "zox/base/defs.h"

/// The kind of a line, and also how executing one ended.
enum control_kind : int {
  control_simple,
  control_break,
  control_continue,
  control_while,
  control_if,
  control_commands,
  control_python,
  control_invalid,
};

using command_lines = std::vector<script_line>;

struct script_line {
  control_kind control_type = control_simple;
  /// The command; for a block, what follows its keyword.
  std::string line{};
  /// A block's body, and after it the "else" arm of an "if".
  std::vector<command_lines> body_list{};
};

/// Yields the next line of some input, or nothing at its end.
using line_source = function_ref<std::optional<std::string>()>;

/// Reads lines from the current input up to "end", after showing `prompt` to a user at a terminal.
/// Without `parse_commands`, lines are kept as text. A misplaced "else" yields an empty list.
command_lines read_command_lines(std::string_view prompt, bool from_tty, bool parse_commands);
command_lines read_command_lines_1(line_source next_line, bool parse_commands);

/// Reads the body of a block whose first line has been typed as a command. Warns and returns
/// nothing when the body is malformed.
std::optional<script_line> get_command_line(control_kind kind, std::string_view args);

/// Executes a line and its bodies. The caller keeps the line alive meanwhile.
control_kind execute_control_command(const script_line &line);
/// The same for a block whose first line has already been traced.
control_kind execute_control_command_untraced(const script_line &line);

/// Prints a list as it would be typed, indented by two blanks for each level of `depth`.
void print_command_lines(ui_out *out, const command_lines &lines, int depth);

void execute_user_command(cmd_element *command, std::string_view args);
/// Whether a user-defined command is running.
bool in_user_command();
/// Run the command's hook, unless one of its hooks is running already.
void execute_cmd_pre_hook(cmd_element *command);
void execute_cmd_post_hook(cmd_element *command);

inline constexpr char init_file_name[] = ".zoxinit";

/// Finds a file on the source path and executes it as a command or Python script. A missing file is
/// an error only when `from_tty`.
void source_script(std::string_view file, bool from_tty);

/// Executes the commands of an open file; an error is passed on with the file and line before it.
void script_from_file(std::FILE *stream, const std::string &file_name);

/// Prints a command about to be executed, if tracing is on.
void print_command_trace(std::string_view text);
void reset_command_nest_depth();

/// The "trace-commands" setting, and "source -v".
extern bool trace_commands;
extern bool source_verbose;
extern int max_user_call_depth;

/// Runs the body of a "python" block; installed by the scripting module.
extern void (*python_block_hook)(const script_line &block);
/// Runs an open Python script, leaving it open; installed by the scripting module.
extern void (*python_script_hook)(std::FILE *stream, const std::string &file_name);
