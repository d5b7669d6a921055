// The execution commands and what they share: starting, continuing, stepping, finishing and
// killing the program, and the program's arguments and terminal.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zox/base/defs.h"

/// Continues the current thread, or every thread in non-stop mode with `all`.
void continue_1(bool all);
/// Asks the target to stop the current thread, or every thread with `all`.
void interrupt_target_1(bool all);
void run_command(std::string_view args, bool from_tty);
void detach_command(std::string_view args, bool from_tty);
void disconnect_command(std::string_view args, bool from_tty);
void kill_command(std::string_view args, bool from_tty);
void attach_command(std::string_view args, bool from_tty);
/// Runs after the target has created a process: symbols, breakpoints and the observers.
void post_create_inferior(target_ops *target, bool from_tty);
/// Takes over a process that a target reports as already present.
void notice_new_inferior(ptid which, bool leave_running, bool from_tty);
/// The end of "attach" once the process has stopped: its executable, symbols and shared
/// libraries, then the stop's report, or with `background` the process resumed.
void attach_command_post_wait(std::string_view args, bool from_tty, bool background);

/// The words as one text for the shell: each special character escaped, an empty word as ''.
std::string construct_inferior_arguments(const std::vector<std::string> &argv);
/// The current inferior's arguments for the next run.
std::string get_inferior_args();
void set_inferior_args(std::string_view args);
void set_inferior_args_vector(const std::vector<std::string> &args);
/// The current inferior's terminal; none when unset.
std::optional<std::string> get_inferior_io_terminal();
void set_inferior_io_terminal(std::string_view terminal);
/// "tty" for "set inferior-tty": made once "set" has its subcommands.
void register_terminal_alias();

/// The architecture vector's default register printer: the registers of the general group (all
/// with `print_all`), or only `regnum`, as hexadecimal and natural values.
void default_print_registers_info(zoxarch *arch, ui_file *file, frame_info *frame, int regnum,
                                  int print_all);
void register_registers_info_commands();

/// "Value returned is $N = ..." after a finish out of `function`.
void print_return_value(symbol *function);
