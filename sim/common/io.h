// Messages, console I/O and fatal errors of an instance, all through its `host_callback`.
//
// Simulator code reaches the host only through these functions, never the callback itself.
#pragma once

#include <cstdarg>
#include <span>

#include "pallum/text.h"

struct sim_state;

PRINTF_LIKE(2, 3) void sim_io_printf(sim_state &sd, const char *format, ...);
PRINTF_LIKE(2, 3) void sim_io_eprintf(sim_state &sd, const char *format, ...);

/// Ends the current operation through the callback's `error`, which may throw, with the message
/// (less a final newline) as its text. Without an instance it prints the message and aborts.
[[noreturn]] PRINTF_LIKE(2, 3) void sim_io_error(sim_state *sd, const char *format, ...);

[[noreturn]] void sim_assertion_failed(sim_state *sd, const char *file, int line,
                                       const char *condition);

/// Checks an invariant; `sd` is a pointer to the instance, or null.
#define SIM_ASSERT(sd, condition)                                                                  \
  ((condition) ? void() : sim_assertion_failed(sd, __FILE__, __LINE__, #condition))

// Host services, forwarded to the callback of the same name.

void sim_io_init(sim_state &sd);
void sim_io_shutdown(sim_state &sd);
int sim_io_unlink(sim_state &sd, const char *path);
long sim_io_time(sim_state &sd);
int sim_io_system(sim_state &sd, const char *command);
int sim_io_rename(sim_state &sd, const char *from, const char *to);
int sim_io_write(sim_state &sd, int fd, std::span<const char> bytes);
int sim_io_read(sim_state &sd, int fd, std::span<char> buffer);
int sim_io_open(sim_state &sd, const char *name, int target_flags);
int sim_io_lseek(sim_state &sd, int fd, long offset, int whence);
int sim_io_isatty(sim_state &sd, int fd);
int sim_io_get_errno(sim_state &sd);
int sim_io_close(sim_state &sd, int fd);
PRINTF_LIKE(2, 0) void sim_io_vprintf(sim_state &sd, const char *format, va_list args);
PRINTF_LIKE(2, 0) void sim_io_evprintf(sim_state &sd, const char *format, va_list args);

// The simulated program's standard streams, routed as `sim_configuration::stdio` says.

int sim_io_write_stdout(sim_state &sd, std::span<const char> bytes);
int sim_io_write_stderr(sim_state &sd, std::span<const char> bytes);
int sim_io_read_stdin(sim_state &sd, std::span<char> buffer);
void sim_io_flush_stdout(sim_state &sd);
void sim_io_flush_stderr(sim_state &sd);

/// Reads from a target descriptor without blocking: -1 when there is nothing to read.
int sim_io_poll_read(sim_state &sd, int fd, std::span<char> buffer);

/// On every 18th call asks the host whether the user wants to stop, and requests the stop if so.
void sim_io_poll_quit(sim_state &sd);
