// Executing command lists and user-defined commands.

#include "zox/cli/script.h"

#include <algorithm>

#include "pallum/char_class.h"
#include "pallum/scope.h"
#include "pallum/stack_room.h"
#include "zox/base/errors.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/input.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/output/printing.h"

// Runs stored command lines: control structures, user-defined commands, and the hooks around a
// command. `execute_control_command` traces a line and dispatches on its kind; while and if run
// their bodies through `execute_body`, which calls it again for each line. The returned
// `control_kind` carries a break or continue outwards until a loop takes it.
// `execute_user_command` sets the arguments that `insert_args` puts into the lines, and the shared
// state for arguments, depth and input is restored on leaving a scope, also when an error is
// thrown.
bool trace_commands = false;
bool source_verbose = false;
int max_user_call_depth = 1024;
// Null when no scripting is installed; a python block then raises an error.
void (*python_block_hook)(const script_line &block);

namespace {

// References have a single digit, "$arg0" to "$arg9", so an eleventh argument could not be named.
constexpr size_t max_user_arguments = 10;

/// The arguments of the innermost running user-defined command; null outside any.
const std::vector<std::string> *user_args = nullptr;
int user_call_depth = 0;

/// How many '+' lead a traced command.
int command_nest_depth = 1;

/// Consumes one argument, whose quotes and backslashes protect blanks and stay in it.
std::string_view consume_argument(std::string_view &text) {
  char quote = 0;
  bool escaped = false;
  return consume_while(text, [&](char c) {
    // The character after a backslash is accepted whatever it is, so an escaped quote opens or
    // closes nothing.
    if (std::exchange(escaped, false)) return true;
    if (c == '\\') {
      escaped = true;
    } else if (c == quote) {
      quote = 0;
    } else if (!quote && (c == '\'' || c == '"')) {
      quote = c;
    }
    return quote || !is_blank(c);
  });
}

std::vector<std::string> split_user_arguments(std::string_view text) {
  std::vector<std::string> arguments;
  // Blanks are skipped before the test for the end, so trailing ones don't add an empty argument.
  while (text = skip_blanks(text), !text.empty()) {
    if (arguments.size() == max_user_arguments) {
      error(_("user defined function may only have %d arguments."), int{max_user_arguments});
    }
    arguments.emplace_back(consume_argument(text));
  }
  return arguments;
}

/// Replaces "$argc" and "$arg0" to "$arg9".
std::string insert_args(std::string_view text) {
  constexpr std::string_view reference = "$arg";
  std::string result;
  // Outside a user-defined command the text comes back unchanged. Inserted arguments go straight
  // to `result` and are not searched again, so a "$arg0" within an argument stays as it is.
  for (size_t place; user_args && (place = text.find(reference)) != text.npos;) {
    result += text.substr(0, place);
    text.remove_prefix(place + reference.size());
    if (consume(text, 'c')) {
      result += std::to_string(user_args->size());
    } else if (is_digit(char_at(text, 0))) {
      // One digit is read: "$arg12" becomes argument 1 followed by "2".
      const int number = text.front() - '0';
      if (number >= std::ssize(*user_args))
        error(_("Missing argument %d in user function."), number);
      result += (*user_args)[number];
      text.remove_prefix(1);
    } else {
      // Any other "$arg..." is kept as written, and the search goes on behind it.
      result += reference;
    }
  }
  return result.append(text);
}

/// Runs lines until one ends otherwise than simply, and returns how.
control_kind execute_body(const command_lines &body) {
  scoped_restore nesting(command_nest_depth, command_nest_depth + 1);
  for (const script_line &line : body) {
    const control_kind status = execute_control_command(line);
    // A break or continue skips the remaining lines and passes through an enclosing if to the
    // loop.
    if (status != control_simple) return status;
  }
  return control_simple;
}

bool condition_holds(expression &condition) { return evaluate_condition(condition); }

control_kind execute_while(const script_line &loop) {
  // Arguments are inserted and the condition parsed once; each turn only evaluates it again.
  const auto condition = parse_expression(insert_args(loop.line));
  for (;;) {
    // Lets the user interrupt a loop that would not end, even one with an empty body.
    poll_quit();
    if (!condition_holds(*condition)) return control_simple;
    const control_kind status = execute_body(loop.body_list.front());
    // The break is used up here, so an outer loop goes on. A continue matches neither test and
    // starts the next turn.
    if (status == control_break) return control_simple;
    if (status == control_invalid) return status;
  }
}

control_kind execute_if(const script_line &choice) {
  // Index 0 is the body for true and 1 the else body; without an else the index is past the end
  // and nothing runs.
  const size_t arm = condition_holds(*parse_expression(insert_args(choice.line))) ? 0 : 1;
  return arm < choice.body_list.size() ? execute_body(choice.body_list[arm]) : control_simple;
}

bool tracing() { return trace_commands || source_verbose; }

/// Simple lines are traced when they are executed, with their arguments in place.
void trace_control_line(const script_line &line) {
  if (!tracing()) return;
  switch (line.control_type) {
  case control_break: return print_command_trace("loop_break");
  case control_continue: return print_command_trace("loop_continue");
  case control_while: return print_command_trace("while " + line.line);
  case control_if: return print_command_trace("if " + line.line);
  default: return;
  }
}

void execute_hook(cmd_element *command, cmd_element *hook) {
  // `hook_in` is set while a hook runs, so a hook that uses its own command doesn't start itself
  // again.
  if (!hook || command->hook_in) return;
  scoped_restore running(command->hook_in, true);
  execute_user_command(hook, "");
}

}  // namespace

void print_command_trace(std::string_view text) {
  if (tracing()) puts_filtered(concat(std::string(command_nest_depth, '+'), text, "\n"));
}

void reset_command_nest_depth() { command_nest_depth = 1; }

control_kind execute_control_command_untraced(const script_line &line) {
  switch (line.control_type) {
  case control_simple: execute_command(insert_args(line.line), false); return control_simple;
  // Nothing is done here but to report the kind; `execute_while` acts on it.
  case control_break:
  case control_continue: return line.control_type;
  case control_while: return execute_while(line);
  case control_if: return execute_if(line);
  case control_commands: return commands_from_control_command(insert_args(line.line), line);
  case control_python:
    if (!python_block_hook) throw_error(ERR_UNSUPPORTED, _("Python scripting is not available."));
    python_block_hook(line);
    return control_simple;
  case control_invalid: break;
  }
  warning(_("Invalid control type in canned commands structure."));
  return control_invalid;
}

control_kind execute_control_command(const script_line &line) {
  trace_control_line(line);
  return execute_control_command_untraced(line);
}

void execute_user_command(cmd_element *command, std::string_view args) {
  // Too many arguments raise an error here, before the depth or any other state has changed.
  const std::vector<std::string> arguments = split_user_arguments(args);
  // The copied pointer keeps the body alive if one of its lines redefines or removes the command.
  const std::shared_ptr<const command_lines> body = command->user_commands;
  if (!body || body->empty()) return;

  depth_guard call(user_call_depth, max_user_call_depth);
  // The depth limit can be raised or lifted; the stack cannot. A level's own expressions are
  // left room to report as usual.
  constexpr std::size_t room_for_a_level = 64 << 10;
  if (call.exceeded() || stack_running_out(room_for_a_level)) {
    error(_("Max user call depth exceeded -- command aborted."));
  }
  // A nested call sees its own arguments, and the caller's return afterwards. `arguments` is
  // declared earlier and so outlives this pointer to it.
  scoped_restore own_arguments(user_args, &arguments);
  // With no input stream set, the lines of the body don't run as if read from the caller's input.
  scoped_restore no_input(instream, nullptr);
  scoped_restore nesting(command_nest_depth, command_nest_depth + 1);
  for (const script_line &line : *body) {
    poll_quit();
    const control_kind status = execute_control_command(line);
    // A break outside any loop is passed over and the next line runs; a continue or an invalid
    // line ends the sequence.
    if (status != control_simple && status != control_break) {
      warning(_("Error executing canned sequence of commands."));
      break;
    }
  }
}

bool in_user_command() { return user_call_depth > 0; }

void execute_cmd_pre_hook(cmd_element *command) { execute_hook(command, command->prehook); }
void execute_cmd_post_hook(cmd_element *command) { execute_hook(command, command->posthook); }
