// The shortest form for each address advance in call-frame information.
//
// A compiler that writes .eh_frame or .debug_frame as plain data cannot know the distances, so it
// always uses the four-byte advance. The data is watched as it is emitted, and such an advance is
// shortened at once or left to relaxation, like those that the .cfi_* directives make.

#pragma once

#include <cstdint>

#include "dorp/expr/expression.h"

struct frag;

/// The `size` that stands for a LEB128 number.
constexpr int eh_frame_leb128_size = -1;

/// Looks at a value that is about to be stored in `size` bytes, and may lower the size.
/// Returns true if the value has been dealt with and must not be stored.
bool check_eh_frame(const as_expression &value, int &size);

/// Adds the operand of the DW_CFA_advance_loc4 at `opcode`: `distance` in units of
/// `code_alignment`.
void emit_relaxed_cfa_advance(uint8_t *opcode, as_symbol *distance, unsigned code_alignment);
/// Adds a whole advance by a known number of units.
void emit_cfa_advance(uint64_t delta);

// Relaxation of FT_CFA frags.
int eh_frame_estimate_size_before_relax(frag *fragment);
int eh_frame_relax_frag(frag *fragment);
void eh_frame_convert_frag(frag *fragment);
