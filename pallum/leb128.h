// Encoding LEB128 numbers.  `byte_reader` decodes them.

#pragma once

#include "pallum/bytes.h"

/// One encoded number, in its shortest form.
class leb128 {
public:
  static constexpr size_t max_size = 10;

  /// `value` is taken as two's complement when `is_signed`.
  constexpr leb128(uint64_t value, bool is_signed) {
    for (bool more = true; more;) {
      uint8_t byte = value & 0x7f;
      value = is_signed ? static_cast<uint64_t>(static_cast<int64_t>(value) >> 7) : value >> 7;
      uint64_t implied = is_signed && (byte & 0x40) ? ~uint64_t{0} : 0;
      more = value != implied;
      bytes_[size_++] = more ? byte | 0x80 : byte;
    }
  }

  constexpr size_t size() const { return size_; }
  constexpr byte_span bytes() const { return {bytes_, size_}; }

private:
  uint8_t bytes_[max_size] = {};
  uint8_t size_ = 0;
};

constexpr size_t uleb128_size(uint64_t value) { return leb128(value, false).size(); }
constexpr size_t sleb128_size(int64_t value) { return leb128(value, true).size(); }
