/*
 * Formats messages and either throws them through `throw_exception` or prints them on the error
 * stream. Errors carry REASON_ERROR and a code, quits REASON_QUIT and ERR_NONE. The flags defined
 * here are shared with the signal and event code: the polling functions turn them into a quit, and
 * `throw_exception` clears `quit_flag` and `immediate_quit`.
 */
#include "zox/base/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quv/core/quv.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/output/printing.h"

const char *warning_pre_print = "\nwarning: ";
volatile std::sig_atomic_t quit_flag = 0;
volatile std::sig_atomic_t termination_requested = 0;
int immediate_quit = 0;
bool job_control = true;

void throw_verror(error_code code, const char *format, va_list args) {
  throw_exception({REASON_ERROR, code, string_vprintf(format, args)});
}

void throw_error(error_code code, const char *format, ...) {
  va_list args;
  va_start(args, format);
  // The text is complete before the throw, so `va_end` is reached; an exception thrown from a
  // nested call would skip it.
  std::string message = string_vprintf(format, args);
  va_end(args);
  throw_exception({REASON_ERROR, code, std::move(message)});
}

void verror(const char *format, va_list args) { throw_verror(ERR_GENERIC, format, args); }

void error(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = string_vprintf(format, args);
  va_end(args);
  throw_exception({REASON_ERROR, ERR_GENERIC, std::move(message)});
}

void error_no_arg(const char *what) { error(_("Argument required (%s)."), what); }

const char *safe_strerror(int error_number) {
  // The GNU call returns null for a number it does not know. The text for such a number sits in
  // one static string, which the next unknown number overwrites.
  if (strerrordesc_np(error_number)) return std::strerror(error_number);
  static std::string unknown;
  unknown = string_printf("(undocumented errno %d)", error_number);
  return unknown.c_str();
}

void perror_with_name(std::string_view name) {
  // The text must be fetched before the next two lines reset both error states.
  const char *reason = safe_strerror(errno);
  quv_set_error(quv_error_no_error);
  errno = 0;
  error(_("%s: %s."), c_str(name), reason);
}

void print_sys_errmsg(std::string_view name, int error_number) {
  zox_flush(zox_stdout);
  fprintf_unfiltered(zox_stderr, "%s: %s.\n", c_str(name), safe_strerror(error_number));
}

void vwarning(const char *format, va_list args) {
  if (deprecated_warning_hook) return deprecated_warning_hook(format, args);
  core.terminal_ours();
  wrap_here("");
  zox_flush(zox_stdout);
  fputs_unfiltered(warning_pre_print, zox_stderr);
  vfprintf_unfiltered(zox_stderr, format, args);
  fputs_unfiltered("\n", zox_stderr);
}

void warning(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vwarning(format, args);
  va_end(args);
}

void vfatal(const char *format, va_list args) {
  throw_exception({REASON_QUIT, ERR_NONE, string_vprintf(format, args)});
}

void fatal(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = string_vprintf(format, args);
  va_end(args);
  throw_exception({REASON_QUIT, ERR_NONE, std::move(message)});
}

void quit() {
  // If the hook returns, the quit is still thrown below.
  if (termination_requested && core.terminate) core.terminate();
  if (!job_control && core.target_shares_terminal()) {
    fatal(_("Quit (expect signal SIGINT when the program is resumed)"));
  }
  fatal(_("Quit"));
}

void poll_quit() {
  if (quit_flag || termination_requested) quit();
  if (deprecated_interactive_hook) deprecated_interactive_hook();
}

void poll_immediate_quit() {
  if ((quit_flag && immediate_quit) || termination_requested) quit();
}

void exit_debugger(int status) {
  wrap_here("");
  // `quick_exit` does not flush the C streams, so buffered output would be lost without this.
  std::fflush(nullptr);
  // Commands are still on the stack, using what static destructors would free.
  std::quick_exit(status);
}
