// The places where the bottom of the debugger calls upwards.

#pragma once

#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

#include "zox/base/defs.h"

/// What `base/` and `output/` need of the layers above them. The defaults stand for a debugger
/// without a program, a language or a terminal; start-up installs the real ones.
struct core_services {
  /// Takes the terminal back from the debugged program.
  void (*terminal_ours)() = [] {};
  /// Whether an interrupt that the debugger took may also reach the program.
  bool (*target_shares_terminal)() = [] { return false; };
  /// Runs at every throw, before anything unwinds.
  void (*before_throw)() = [] {};
  /// Ends the debugger as the termination signal asks.
  void (*terminate)() = nullptr;
  /// Asks script code that is running to stop at its next chance, as an interrupt does the
  /// debugger's own loops. Called from signal handlers: it must be async-signal-safe.
  void (*interrupt_scripts)() = [] {};
  bool (*input_from_terminal)() = [] { return false; };
  /// Shows the paging prompt and reads the answer; nothing at the end of input.
  std::optional<std::string> (*read_pager_reply)(std::string_view prompt) = nullptr;
  int (*address_bits)(zoxarch *arch) = [](zoxarch *) { return 64; };
  bool (*can_dereference)(type *value_type) = [](type *) { return false; };
  std::optional<std::string> (*demangle)(language lang, std::string_view name,
                                         int options) = nullptr;
  /// Converts an escape sequence's character to the host's character set, or throws.
  int (*escape_to_host)(char c) = [](char c) { return int{static_cast<unsigned char>(c)}; };
};
extern core_services core;

// Front-end hooks: null unless an interpreter installs one.

extern void (*deprecated_command_loop_hook)();
/// Answers every query that would be put to the user.
extern bool (*deprecated_query_hook)(std::string_view question);
extern void (*deprecated_warning_hook)(const char *format, va_list args);
/// Called wherever a long loop polls for an interrupt.
extern void (*deprecated_interactive_hook)();
/// Called during long waits; a nonzero result abandons the wait.
extern int (*deprecated_ui_loop_hook)(int signal_number);
extern void (*deprecated_readline_begin_hook)(const char *format, ...);
extern void (*deprecated_readline_end_hook)();
extern void (*deprecated_register_changed_hook)(int register_number);
extern void (*deprecated_context_hook)(int thread_number);
struct target_waitstatus;
extern ptid (*deprecated_target_wait_hook)(ptid waited_for, target_waitstatus &status, int options);
extern void (*deprecated_print_frame_info_listing_hook)(symtab *source, int line, int stop_line,
                                                        bool no_error);
extern void (*deprecated_show_load_progress)(std::string_view section, ULONGEST section_sent,
                                             ULONGEST section_size, ULONGEST total_sent,
                                             ULONGEST total_size);

/// Resets the hooks above, so that none outlives the interpreter that installed it.
void clear_interpreter_hooks();

/// Called after a setting has been changed.
extern void (*deprecated_set_hook)(cmd_element &setting);
