// Messages about the source being assembled.
//
// Errors and warnings are counted and assembly goes on, so that one run reports as much as it can;
// the error count decides at the end whether the object file is kept. Fatal and internal errors
// end the run by throwing `assembler_exit`, which only the program's entry point catches.

#pragma once

#include <cstdint>

#include "pallum/intl.h"

/// A place in the source. The file name lives as long as the run; it is null before any input.
struct source_position {
  const char *file = nullptr;
  unsigned line = 0;
};

/// Unwinds to the entry point, which discards the output file and exits with `status`.
struct assembler_exit {
  int status;
};

[[gnu::format(printf, 1, 2)]] void as_warn(const char *format, ...);
[[gnu::format(printf, 1, 2)]] void as_bad(const char *format, ...);

/// Report at a remembered position; a null file means the current one.
[[gnu::format(printf, 3, 4)]] void as_warn_where(const char *file, unsigned line,
                                                 const char *format, ...);
[[gnu::format(printf, 3, 4)]] void as_bad_where(const char *file, unsigned line, const char *format,
                                                ...);

/// A note that is neither a warning nor an error, and is not counted.
[[gnu::format(printf, 1, 2)]] void as_tsktsk(const char *format, ...);

[[noreturn, gnu::format(printf, 1, 2)]] void as_fatal(const char *format, ...);

/// Internal failures, reported with a place in the assembler's own source. `function` may be null.
[[noreturn]] void as_abort(const char *file, int line, const char *function);
[[noreturn]] void as_assert(const char *file, int line, const char *function);

#define AS_ABORT() as_abort(__FILE__, __LINE__, __func__)
#define AS_ASSERT(condition) ((condition) ? void() : as_assert(__FILE__, __LINE__, __func__))

/// The fatal error for a `switch` that met a value it has no case for.
[[noreturn]] void as_bad_case(long value, const char *file, int line);
#define AS_BAD_CASE(value) as_bad_case(static_cast<long>(value), __FILE__, __LINE__)

/// The standard complaint about `value`. If it lies within the bounds, its alignment is at fault.
void as_warn_value_out_of_range(const char *prefix, int64_t value, int64_t minimum, int64_t maximum,
                                const char *file, unsigned line);
void as_bad_value_out_of_range(const char *prefix, int64_t value, int64_t minimum, int64_t maximum,
                               const char *file, unsigned line);

int had_warnings();
int had_errors();
