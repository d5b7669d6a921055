// Stopping an Ada program when an exception is raised, when one is not handled, and when an
// assertion fails.
//
// Each catchpoint is an ordinary breakpoint on a routine of the Ada run time, which calls it with
// the exception's data as its parameter; catching one exception is a condition on that
// parameter. Two generations of the run time name their routines differently: the first
// catchpoint chooses between them, and the choice holds until the executable changes. At a stop
// the frame shown is the first one outside the run time.

#pragma once

#include <string_view>

#include "zox/base/defs.h"
#include "zox/breakpoint/catchpoint.h"

enum ada_catchpoint_kind : int {
  ada_catch_exception = 0,
  ada_catch_unhandled = 1,
  ada_catch_assert = 2,
};

extern const breakpoint_ops catch_exception_breakpoint_ops;
extern const breakpoint_ops catch_exception_unhandled_breakpoint_ops;
extern const breakpoint_ops catch_assert_breakpoint_ops;

/// "catch exception [NAME | unhandled]": where to break and what condition selects NAME.
ada_exception_location ada_decode_exception_location(std::string_view args);
/// "catch assert": no arguments.
ada_exception_location ada_decode_assert_location(std::string_view args);
bool ada_exception_catchpoint_p(const breakpoint *b);

/// The target address of the name of the exception behind the stop, 0 when unknown.
CORE_ADDR ada_exception_name_addr(ada_catchpoint_kind kind);
/// Selects the first frame from `frame` outwards that is not run-time support code; when every
/// frame is, the selection stays.
void ada_find_printable_frame(frame_info *frame);

/// Installs the catch commands' services and forgets the run time when the executable changes.
void initialize_ada_catchpoints();
