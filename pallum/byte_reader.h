// The one cursor through which all untrusted bytes are read.
//
// A read past the end yields zero (or nothing), leaves the cursor at the end and is remembered.
// So a parser reads a whole record and then asks `overran` once, and a loop `while (!at_end())`
// always ends.

#pragma once

#include "pallum/bytes.h"

/// Which of DWARF's two offset sizes a unit uses; the value is that size.
enum class offset_format : uint8_t { dwarf32 = 4, dwarf64 = 8 };

/// The length that opens a DWARF unit.
struct unit_length {
  uint64_t length = 0;  ///< Of what follows the field.
  offset_format format = offset_format::dwarf32;

  unsigned offset_size() const { return static_cast<unsigned>(format); }
  unsigned field_size() const { return format == offset_format::dwarf64 ? 12 : 4; }
};

class byte_reader {
public:
  byte_reader() = default;
  byte_reader(byte_span bytes, byte_order order) : bytes_(bytes), order_(order) {}
  byte_reader(byte_span bytes, byte_order order, uint64_t position) : byte_reader(bytes, order) {
    seek(position);
  }

  byte_order order() const { return order_; }
  size_t position() const { return position_; }
  size_t size() const { return bytes_.size(); }
  size_t remaining() const { return bytes_.size() - position_; }
  bool at_end() const { return position_ == bytes_.size(); }
  bool overran() const { return overran_; }
  byte_span all() const { return bytes_; }
  byte_span rest() const { return bytes_.subspan(position_); }

  /// Whether `count` records of that size are left.  Ask before allocating for them.
  bool holds(uint64_t count, size_t record_size = 1) const {
    return record_size == 0 || count <= remaining() / record_size;
  }

  void seek(uint64_t position) {
    if (position > size()) return fail();
    position_ = position;
  }
  void skip(uint64_t count) { bytes(count); }
  /// Moves to the next multiple of `alignment`, a power of two, or to the end if that is nearer.
  void align(size_t alignment) {
    uint64_t aligned = align_up(position_, alignment);
    position_ = aligned < size() ? aligned : size();
  }
  /// Counts as an overrun; for data that is present but makes no sense.
  void fail() {
    position_ = size();
    overran_ = true;
  }

  uint8_t peek() const { return at_end() ? 0 : bytes_[position_]; }

  template <std::unsigned_integral T>
  T read() {
    if (remaining() < sizeof(T)) [[unlikely]] {
      fail();
      return 0;
    }
    T value = load<T>(bytes_.data() + position_, order_);
    position_ += sizeof(T);
    return value;
  }

  uint8_t u8() { return read<uint8_t>(); }
  uint16_t u16() { return read<uint16_t>(); }
  uint32_t u32() { return read<uint32_t>(); }
  uint64_t u64() { return read<uint64_t>(); }
  int8_t s8() { return static_cast<int8_t>(u8()); }
  int16_t s16() { return static_cast<int16_t>(u16()); }
  int32_t s32() { return static_cast<int32_t>(u32()); }
  int64_t s64() { return static_cast<int64_t>(u64()); }
  uint64_t unsigned_of_size(size_t size) { return load_unsigned(bytes(size), order_); }
  int64_t signed_of_size(size_t size) { return load_signed(bytes(size), order_); }

  /// LEB128 numbers.  Bits beyond the 64th are dropped.
  uint64_t uleb128() { return peek() < 0x80 ? u8() : leb128(false); }
  int64_t sleb128() { return static_cast<int64_t>(leb128(true)); }

  unit_length initial_length();
  uint64_t offset(offset_format format) { return format == offset_format::dwarf64 ? u64() : u32(); }

  byte_span bytes(uint64_t count) {
    if (count > remaining()) [[unlikely]] {
      fail();
      return {};
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  /// A cursor of its own over the next `count` bytes; it has overrun if they are not all there.
  byte_reader take(uint64_t count) {
    bool fits = count <= remaining();
    byte_reader part(bytes(count), order_);
    part.overran_ = !fits;
    return part;
  }

  /// The text up to a NUL, which is passed.  The result's `data()` is always NUL-terminated: text
  /// that lacks its NUL is an overrun and yields "".
  std::string_view c_string();

  /// A field of `size` bytes, up to its first NUL if it has one.
  std::string_view padded_string(size_t size) {
    std::string_view field = text_of(bytes(size));
    return field.substr(0, field.find('\0'));
  }

private:
  uint64_t leb128(bool is_signed);

  byte_span bytes_;
  size_t position_ = 0;
  byte_order order_ = byte_order::big;
  bool overran_ = false;
};

/// The NUL-terminated text at `offset` of a string table; null if it does not lie within it.
const char *string_at(byte_span table, uint64_t offset);
