// The counterpart of `byte_reader`: writes integers in a given byte order.
//
// Over a vector it appends, growing the vector.  Over a span it fills it from the start; a write
// that does not fit is dropped and remembered.

#pragma once

#include "pallum/bytes.h"
#include "pallum/leb128.h"

#include <algorithm>

class byte_writer {
public:
  byte_writer(byte_vector &growing, byte_order order)
      : growing_(&growing), position_(growing.size()), order_(order) {}
  byte_writer(mutable_byte_span fixed, byte_order order) : fixed_(fixed), order_(order) {}

  byte_order order() const { return order_; }
  size_t position() const { return position_; }
  bool overran() const { return overran_; }

  /// Later writes replace what is there.
  void seek(size_t position) { position_ = position; }

  template <std::unsigned_integral T>
  void write(std::type_identity_t<T> value) {
    if (mutable_byte_span room = claim(sizeof(T)); !room.empty())
      store<T>(room.data(), value, order_);
  }

  void u8(uint8_t value) { write<uint8_t>(value); }
  void u16(uint16_t value) { write<uint16_t>(value); }
  void u32(uint32_t value) { write<uint32_t>(value); }
  void u64(uint64_t value) { write<uint64_t>(value); }
  void unsigned_of_size(uint64_t value, size_t size) { store_unsigned(claim(size), value, order_); }
  void uleb128(uint64_t value) { bytes(leb128(value, false).bytes()); }
  void sleb128(int64_t value) { bytes(leb128(value, true).bytes()); }

  void bytes(byte_span from) {
    if (mutable_byte_span room = claim(from.size()); !room.empty())
      std::memcpy(room.data(), from.data(), from.size());
  }
  void text(std::string_view text) { bytes(bytes_of(text)); }
  void c_string(std::string_view string) {
    text(string);
    u8(0);
  }
  void fill(size_t count, uint8_t value = 0) {
    mutable_byte_span room = claim(count);
    std::fill(room.begin(), room.end(), value);
  }
  /// Pads to the next multiple of `alignment`, a power of two.
  void align(size_t alignment, uint8_t value = 0) {
    fill(align_up(position_, alignment) - position_, value);
  }

private:
  mutable_byte_span claim(size_t count) {
    if (growing_ && position_ + count > growing_->size()) growing_->resize(position_ + count);
    mutable_byte_span all = growing_ ? mutable_byte_span(*growing_) : fixed_;
    if (!range_fits(position_, count, all.size())) [[unlikely]] {
      overran_ = true;
      return {};
    }
    position_ += count;
    return all.subspan(position_ - count, count);
  }

  byte_vector *growing_ = nullptr;
  mutable_byte_span fixed_;
  size_t position_ = 0;
  byte_order order_;
  bool overran_ = false;
};
