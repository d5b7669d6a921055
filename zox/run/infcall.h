// Calling functions in the debugged program.

#pragma once

#include <span>

#include "zox/base/defs.h"

/// The entry address of a function value, and its return type when `return_type` is given.
CORE_ADDR find_function_addr(value *function, type **return_type);
/// Runs the function in the program and returns its value; errors when the call cannot be made
/// or ends abnormally.
value *call_function_by_hand(value *function, std::span<value *const> args);

extern bool unwind_on_signal_p;
extern bool unwind_on_terminating_exception_p;
