// Turning a DWARF location into what a tracepoint's agent can compute: a register, or a register
// plus a constant.  Only those forms are translated; any other is refused with an error that
// names the symbol.

#pragma once

#include "pallum/function_ref.h"
#include "zox/readers/dwarf/expression_machine.h"

struct tracepoint_location {
  bool in_register = false;  ///< Else the address is `base_register` + `offset`.
  int regnum = -1;           ///< As the expression numbers it; not mapped.
  int base_register = -1;
  LONGEST offset = 0;
};

/// `frame_base` gives the frame-base expression of the function at the tracepoint.
tracepoint_location plan_tracepoint_location(const char *name, byte_span expression,
                                             function_ref<byte_span()> frame_base);
