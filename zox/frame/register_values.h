// Values of registers in a frame, and of variables by their address class.

#pragma once

#include "zox/base/defs.h"

/// The register as an lvalue of the frame; user registers are computed.
value *value_of_register(int regnum, frame_info *frame);
/// A register value whose bytes are fetched through the frame when first needed.
value *value_of_register_lazy(frame_info *frame, int regnum);
/// A value of any type held in registers starting at REGNUM.
value *value_from_register(type *of, int regnum, frame_info *frame);
/// The vector's default: an lvalue in the register's low-order bytes.
value *default_value_from_register(type *of, int regnum, frame_info *frame);
CORE_ADDR address_from_register(type *of, int regnum, frame_info *frame);

/// Whether reading the symbol needs a frame.
bool symbol_read_needs_frame(symbol *sym);
/// The variable's value in the frame (which may be null for a static), or null when its location
/// cannot be found.
value *read_var_value(symbol *var, frame_info *frame);
