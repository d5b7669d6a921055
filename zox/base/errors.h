// Reporting trouble: errors and quits, which are thrown, and warnings and internal problems.
//
// To catch one, see "zox/base/exceptions.h".

#pragma once

#include <csignal>
#include <cstdarg>
#include <string>
#include <string_view>

#include "pallum/intl.h"
#include "pallum/text.h"
#include "zox/base/defs.h"

/// What kind of error was thrown. Never printed; catchers use it to tell cases apart.
enum error_code : int {
  ERR_NONE,
  ERR_GENERIC,
  ERR_NOT_FOUND,
  ERR_TLS_NO_LIBRARY,
  ERR_TLS_NO_MODULE,
  ERR_TLS_NOT_ALLOCATED,
  ERR_TLS,
  ERR_XML_PARSE,
  ERR_MEMORY,
  ERR_UNSUPPORTED,
};

/// Abandons the current command with a message, which has no final newline.
[[noreturn]] PRINTF_LIKE(1, 2) void error(const char *format, ...);
[[noreturn]] PRINTF_LIKE(1, 0) void verror(const char *format, va_list args);
[[noreturn]] PRINTF_LIKE(2, 3) void throw_error(error_code code, const char *format, ...);
[[noreturn]] PRINTF_LIKE(2, 0) void throw_verror(error_code code, const char *format, va_list args);

/// Throws "Argument required (WHAT)."
[[noreturn]] void error_no_arg(const char *what);

/// Throws "NAME: <the text for errno>."
[[noreturn]] void perror_with_name(std::string_view name);

/// Prints "NAME: <the text for the error number>." on the error stream.
void print_sys_errmsg(std::string_view name, int error_number);

const char *safe_strerror(int error_number);

PRINTF_LIKE(1, 2) void warning(const char *format, ...);
PRINTF_LIKE(1, 0) void vwarning(const char *format, va_list args);

/// Printed before each warning; start-up sets its own warnings off with a blank line.
extern const char *warning_pre_print;

/// Set by the interrupt signal and cleared by every throw.
extern volatile std::sig_atomic_t quit_flag;

/// While nonzero, an interrupt takes effect at the next wait or the next line of output.
extern int immediate_quit;

/// Set by the termination signal; the next quit ends the debugger instead of the command.
extern volatile std::sig_atomic_t termination_requested;

/// Whether the host has job control.
extern bool job_control;

/// Throws a quit: an exception that catchers of errors let pass.
[[noreturn]] void quit();
[[noreturn]] PRINTF_LIKE(1, 2) void fatal(const char *format, ...);
[[noreturn]] PRINTF_LIKE(1, 0) void vfatal(const char *format, va_list args);

/// Quits if the user has interrupted. Every long loop calls this.
void poll_quit();

/// Quits if the user has interrupted while `immediate_quit` is raised, or if the debugger has been
/// told to terminate. Code that blocks in a system call of its own calls this on EINTR.
void poll_immediate_quit();

/// Raises `immediate_quit` for its lifetime.
class immediate_quit_scope {
public:
  immediate_quit_scope() { ++immediate_quit; }
  ~immediate_quit_scope() {
    if (immediate_quit > 0) --immediate_quit;  // a throw has already cleared it
  }
  immediate_quit_scope(const immediate_quit_scope &) = delete;
  immediate_quit_scope &operator=(const immediate_quit_scope &) = delete;
};

/// Reports a broken invariant and offers to quit and to dump core. If the debugger goes on, an
/// error without a message is thrown. No input may lead here.
[[noreturn]] PRINTF_LIKE(3, 4) void internal_error(const char *file, int line, const char *format,
                                                   ...);
[[noreturn]] PRINTF_LIKE(3, 0) void internal_verror(const char *file, int line, const char *format,
                                                    va_list args);

/// Like `internal_error`, but returns if the debugger goes on.
PRINTF_LIKE(3, 4) void internal_warning(const char *file, int line, const char *format, ...);
PRINTF_LIKE(3, 0)
void internal_vwarning(const char *file, int line, const char *format, va_list args);

/// The internal error for exhausted memory; `size` is 0 when it is not known.
[[noreturn]] void nomem(long size);

[[noreturn]] void assertion_failed(const char *file, int line, const char *function,
                                   const char *condition);

/// Checks an invariant, in every build.
#define zox_assert(condition)                                                                      \
  ((condition) ? void() : assertion_failed(__FILE__, __LINE__, __func__, #condition))

/// Ends the process once the streams are flushed. Nothing is unwound and no destructor runs.
[[noreturn]] void exit_debugger(int status);

/// Lends a view to a "%s" conversion: `error(_("No symbol \"%s\"."), c_str(name))`. The text lives
/// to the end of the full expression.
inline const char *c_str(std::string_view text, std::string &&storage = {}) {
  return storage.assign(text).c_str();
}
