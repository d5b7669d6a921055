/*
 * Formats text and numbers into a fixed buffer that empties into a stream. Numbers have their
 * digits counted first, so that padding and digits can be written straight into claimed room. Text
 * larger than the whole buffer goes directly to the stream, after a flush that keeps the order.
 */
#include "pallum/output_buffer.h"

#include "pallum/hex.h"

#include <algorithm>

namespace {

size_t digits_in_base_of_bits(uint64_t value, unsigned bits_per_digit) {
  // Setting the low bit gives zero one digit. The rest rounds up: 0x1ff has 9 bits, and (9 + 3) /
  // 4 is 3 digits.
  return (std::bit_width(value | 1) + bits_per_digit - 1) / bits_per_digit;
}

size_t decimal_digits(uint64_t value) {
  size_t digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

}  // namespace

void output_buffer::flush() {
  if (used_ != 0) std::fwrite(buffer_, 1, used_, stream_);
  used_ = 0;
}

output_buffer &output_buffer::put_large(std::string_view text) {
  flush();
  std::fwrite(text.data(), 1, text.size(), stream_);
  return *this;
}

output_buffer &output_buffer::repeat(char c, size_t count) {
  while (count != 0) {
    // A claim can never exceed the whole buffer, so long runs are cut up.
    size_t run = std::min(count, capacity);
    std::memset(claim(run), c, run);
    count -= run;
  }
  return *this;
}

output_buffer &output_buffer::left_justified(std::string_view text, size_t width) {
  // The minimum keeps the unsigned subtraction from wrapping when the text is wider than the
  // field.
  return put(text).repeat(' ', width - std::min(width, text.size()));
}

output_buffer &output_buffer::right_justified(std::string_view text, size_t width) {
  return repeat(' ', width - std::min(width, text.size())).put(text);
}

template <unsigned Radix>
output_buffer &output_buffer::number(uint64_t value, size_t digits, size_t width, char pad) {
  if (width > digits) repeat(pad, width - digits);
  char *field = claim(digits);
  // Filled from the last digit backwards; a `digits` too small would drop the leading ones.
  for (size_t i = digits; i-- > 0; value /= Radix) field[i] = hex_digit(value % Radix);
  return *this;
}

output_buffer &output_buffer::hex(uint64_t value, size_t width, char pad) {
  return number<16>(value, digits_in_base_of_bits(value, 4), width, pad);
}

output_buffer &output_buffer::octal(uint64_t value, size_t width, char pad) {
  return number<8>(value, digits_in_base_of_bits(value, 3), width, pad);
}

output_buffer &output_buffer::decimal(uint64_t value, size_t width, char pad) {
  return number<10>(value, decimal_digits(value), width, pad);
}

output_buffer &output_buffer::signed_decimal(int64_t value, size_t width) {
  if (value >= 0) return decimal(value, width);
  // Negating as unsigned also works for the lowest int64_t, which has no positive counterpart.
  uint64_t magnitude = -static_cast<uint64_t>(value);
  size_t length = decimal_digits(magnitude) + 1;
  return repeat(' ', width - std::min(width, length)).put('-').decimal(magnitude);
}

size_t output_buffer::vprintf(const char *format, va_list arguments) {
  va_list first_try;
  va_copy(first_try, arguments);
  int length = std::vsnprintf(buffer_ + used_, capacity - used_, format, first_try);
  va_end(first_try);
  if (length < 0) return 0;
  // An equal length does not fit, because vsnprintf needs a byte for the NUL. What it wrote is
  // then ignored, as `used_` has not moved, and the text is formatted again from the untouched
  // `arguments`.
  if (static_cast<size_t>(length) < capacity - used_)
    used_ += length;
  else
    put(string_vprintf(format, arguments));
  return length;
}

size_t output_buffer::printf(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  size_t length = vprintf(format, arguments);
  va_end(arguments);
  return length;
}
