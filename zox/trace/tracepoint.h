// Tracepoints: breakpoints that do not stop the program but have a tracing agent record what
// their action list names. This module holds their commands, the reading and checking of action
// lists, and the commands of trace state variables.
//
// An action list is kept as the lines typed, "while-stepping" and both kinds of "end" included;
// what is sent to a target is derived from it again each time (see `encode_actions`).

#pragma once

#include <string_view>
#include <vector>

#include "zox/base/defs.h"

enum action_line_kind : int {
  action_bad = -1,  ///< Rejected, or empty.
  action_generic = 0,
  action_end = 1,
  action_stepping = 2,
};

/// The longest program an action may compile to, and the deepest stack it may use.
inline constexpr int max_agent_expr_len = 184;
inline constexpr int max_agent_stack_height = 20;

int tracepoint_type(const breakpoint *b);
/// Every tracepoint in chain order.
std::vector<breakpoint *> all_tracepoints();
breakpoint *get_tracepoint(int number);
breakpoint *get_tracepoint_by_number_on_target(int number);
/// Reads a tracepoint number (a range with `multi`) from `text`; with `optional`, no text means
/// the last tracepoint made. Prints why and answers null when there is none.
breakpoint *get_tracepoint_by_number(std::string_view &text, bool multi, bool optional);
void set_tracepoint_count(int number);
/// The command that a stored action line begins with; `line` is left at its arguments. A line
/// that names none is an error.
cmd_element *action_command(std::string_view &line);
/// Checks one line of an action list for tracepoint `t`; a null line is the end of input.
action_line_kind validate_actionline(const char *line, breakpoint *t);
/// The block that a tracepoint's expressions are parsed in, and the address they are compiled
/// for; an error for a tracepoint without locations.
CORE_ADDR tracepoint_scope_address(const breakpoint *t);

// The commands that are registered with the breakpoint commands.
void trace_command(std::string_view args, bool from_tty);
void ftrace_command(std::string_view args, bool from_tty);
void tracepoints_info(std::string_view args, bool from_tty);
void delete_trace_command(std::string_view args, bool from_tty);
void trace_pass_command(std::string_view args, bool from_tty);
void tracepoint_save_command(std::string_view args, bool from_tty);

/// "tvariable", "delete tvariable" and "info tvariables".
void initialize_trace_variable_commands();
/// "info scope".
void initialize_scope_info();
void _initialize_tracepoint();
