// Variables spread over several places: the parts of a value that each piece holds.
//
// A pieced value may be a component of a larger one (a member of a pieced structure), so only
// the bytes [offset, offset + length) of the pieces are moved, each to or from its own place in
// the value's contents.

#pragma once

#include <span>

#include "zox/readers/dwarf/expression_machine.h"

/// The bytes of one piece that fall in the wanted range.
struct piece_part {
  const dwarf_expr_piece *piece;
  ULONGEST piece_offset;  ///< Of the first byte moved, within the piece.
  ULONGEST value_offset;  ///< Of the same byte, within the wanted range.
  ULONGEST length;
};

/// The parts of the pieces that overlap [offset, offset + length) of the whole, in order.
std::vector<piece_part> piece_parts(std::span<const dwarf_expr_piece> pieces, ULONGEST offset,
                                    ULONGEST length);

/// The bytes of `value` written as an unsigned integer of `size` bytes, as a stack value occupies
/// them: a shorter `length` takes the low-order end, which is last in big-endian order.
std::vector<zox_byte> stack_value_bytes(CORE_ADDR value, int size, ULONGEST length,
                                        byte_order order);
