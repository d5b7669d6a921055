/*
 * Holds the reads that depend on the content of the bytes: numbers of variable length, unit
 * lengths with an escape, and text up to its NUL.
 */
#include "pallum/byte_reader.h"

uint64_t byte_reader::leb128(bool is_signed) {
  uint64_t value = 0;
  unsigned shift = 0;
  while (!at_end()) {
    uint8_t byte = bytes_[position_++];
    // The shift can reach 70, at which point further bytes are passed over without shifting out of
    // range.
    if (shift < 64) {
      value |= uint64_t{byte & 0x7fu} << shift;
      shift += 7;
    }
    if (byte < 0x80) return is_signed ? sign_extend(value, shift) : value;
  }
  fail();
  return 0;
}

unit_length byte_reader::initial_length() {
  constexpr uint32_t dwarf64_escape = 0xffffffff;
  uint32_t first = u32();
  if (first == dwarf64_escape) return {u64(), offset_format::dwarf64};
  return {first, offset_format::dwarf32};
}

std::string_view byte_reader::c_string() {
  std::string_view text = text_of(rest());
  size_t length = text.find('\0');
  if (length == std::string_view::npos) {
    fail();
    return "";
  }
  position_ += length + 1;
  return text.substr(0, length);
}

const char *string_at(byte_span table, uint64_t offset) {
  if (offset >= table.size()) return nullptr;
  std::string_view text = text_of(table.subspan(offset));
  // Looking at the last byte first spares a search when the table ends in a NUL.
  bool terminated = text.back() == '\0' || text.find('\0') != std::string_view::npos;
  return terminated ? text.data() : nullptr;
}
