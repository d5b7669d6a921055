// Working out which bytes of a pieced value each piece holds.

#include "zox/readers/dwarf/pieces.h"

#include <algorithm>

// Works out how a value's bytes are laid out: piece_parts places the pieces end to end from offset
// 0 and cuts each to the wanted range, while stack_value_bytes spells out a number in target byte
// order. The parts point into `pieces`, whose storage must outlive them.
std::vector<piece_part> piece_parts(std::span<const dwarf_expr_piece> pieces, ULONGEST offset,
                                    ULONGEST length) {
  std::vector<piece_part> parts;
  ULONGEST wanted_end = offset + length < offset ? ~ULONGEST{0} : offset + length;
  ULONGEST start = 0;
  for (const dwarf_expr_piece &piece : pieces) {
    ULONGEST end = start + piece.size < start ? ~ULONGEST{0} : start + piece.size;
    ULONGEST first = std::max(start, offset), last = std::min(end, wanted_end);
    // Pieces of 4 and 4 bytes with offset 2 and length 4 give {2, 0, 2}, then {0, 2, 2}.
    if (first < last) {
      parts.push_back({.piece = &piece,
                       .piece_offset = first - start,
                       .value_offset = first - offset,
                       .length = last - first});
    }
    if (end >= wanted_end) break;
    start = end;
  }
  return parts;
}

std::vector<zox_byte> stack_value_bytes(CORE_ADDR value, int size, ULONGEST length,
                                        byte_order order) {
  std::vector<zox_byte> bytes(size);
  for (int i = 0; i < size; ++i) {
    int shift = 8 * (order == byte_order::big ? size - 1 - i : i);
    // Shifting by 64 or more would be undefined, so bytes beyond the value's eight are zero.
    bytes[i] = shift < 64 ? static_cast<zox_byte>(value >> shift) : 0;
  }
  size_t kept = std::min<ULONGEST>(length, bytes.size());
  if (order == byte_order::big)
    bytes.erase(bytes.begin(), bytes.end() - kept);
  else
    bytes.resize(kept);
  return bytes;
}
