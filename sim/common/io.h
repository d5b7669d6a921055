// Messages, console I/O and fatal errors of an instance, all through its `host_callback`.
//
// Operations that need nothing but the callback are called on `sim_state::callback` directly.
#pragma once

#include <cstdarg>
#include <span>

#include "pallum/text.h"

struct sim_state;

PRINTF_LIKE(2, 3) void sim_io_printf(sim_state &sd, const char *format, ...);
PRINTF_LIKE(2, 3) void sim_io_eprintf(sim_state &sd, const char *format, ...);

/// Prints the message and ends the current operation through the callback's `error`, which may
/// throw. Without an instance it aborts the process.
[[noreturn]] PRINTF_LIKE(2, 3) void sim_io_error(sim_state *sd, const char *format, ...);

[[noreturn]] void sim_assertion_failed(sim_state *sd, const char *file, int line,
                                       const char *condition);

/// Checks an invariant; `sd` is a pointer to the instance, or null.
#define SIM_ASSERT(sd, condition)                                                                  \
  ((condition) ? void() : sim_assertion_failed(sd, __FILE__, __LINE__, #condition))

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
