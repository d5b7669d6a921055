// The small evaluator of constant location expressions: static addresses for the partial pass,
// member offsets, common blocks and virtual-table slots.

#pragma once

#include "zox/readers/dwarf/unit_context.h"

/// The value the expression leaves; 0 for an empty one.  What it cannot compute is a complaint.
CORE_ADDR decode_locdesc(byte_span block, const dwarf2_unit &unit);

void dwarf2_complex_location_expr_complaint();
