// How much of the running thread's stack is left. A recursion whose depth the input decides
// checks this as well as counting levels: the size of a level differs between builds (a
// sanitizer's frames are larger) and the stack's size is the user's choice (`ulimit -s`), so
// no count of levels is safe on every stack.

#pragma once

#include <cstddef>

/// Whether the stack below the caller's frame is down to its reserve (a quarter of the stack, and
/// at least 128 KiB or half of a smaller stack, left for whatever reports the failure and
/// unwinds) and `more` bytes. A
/// recursion that runs others inside each of its levels asks for more, so that its own limit is
/// the one met.
bool stack_running_out(std::size_t more = 0);
