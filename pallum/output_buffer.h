// Buffered text output for listings of many short fields, at a fraction of the cost of `fprintf`.
//
// Text collects in the buffer and is handed to the stream when the buffer fills, on `flush` and on
// destruction.  Flush before anything else writes to the same stream or to standard error.

#pragma once

#include "pallum/text.h"

#include <cstdio>
#include <cstring>

class output_buffer {
public:
  explicit output_buffer(std::FILE *stream) : stream_(stream) {}
  output_buffer(const output_buffer &) = delete;
  ~output_buffer() { flush(); }

  output_buffer &put(char c) {
    *claim(1) = c;
    return *this;
  }

  output_buffer &put(std::string_view text) {
    if (text.size() > capacity) return put_large(text);
    if (!text.empty()) std::memcpy(claim(text.size()), text.data(), text.size());
    return *this;
  }

  output_buffer &repeat(char c, size_t count);

  /// As "%-*s" and "%*s".
  output_buffer &left_justified(std::string_view text, size_t width);
  output_buffer &right_justified(std::string_view text, size_t width);

  /// Numbers, padded on the left to at least `width`.
  output_buffer &hex(uint64_t value, size_t width = 0, char pad = '0');
  output_buffer &octal(uint64_t value, size_t width = 0, char pad = '0');
  output_buffer &decimal(uint64_t value, size_t width = 0, char pad = ' ');
  output_buffer &signed_decimal(int64_t value, size_t width = 0);

  /// For what is not printed often.  Both answer the number of characters.
  PRINTF_LIKE(2, 3) size_t printf(const char *format, ...);
  PRINTF_LIKE(2, 0) size_t vprintf(const char *format, va_list arguments);

  /// Hands the text to the stream, which has buffering and an error state of its own.
  void flush();
  std::FILE *stream() const { return stream_; }

private:
  static constexpr size_t capacity = 16384;

  char *claim(size_t count) {
    if (count > capacity - used_) flush();
    used_ += count;
    return buffer_ + used_ - count;
  }

  output_buffer &put_large(std::string_view text);
  template <unsigned Radix>
  output_buffer &number(uint64_t value, size_t digits, size_t width, char pad);

  std::FILE *stream_;
  size_t used_ = 0;
  char buffer_[capacity];
};
