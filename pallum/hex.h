// Hexadecimal digits, and runs of bytes written in them.

#pragma once

#include "pallum/bytes.h"
#include "pallum/char_class.h"

#include <array>
#include <optional>
#include <string>

enum class letter_case : bool { lower, upper };

/// The value of a character that is no digit: too large for every radix.
constexpr unsigned hex_bad = 99;

inline constexpr std::array<uint8_t, 256> hex_digit_values = [] {
  std::array<uint8_t, 256> values{};
  for (int c = 0; c < 256; ++c)
    values[c] = is_digit(c) ? c - '0' : is_xdigit(c) ? to_lower(c) - 'a' + 10 : hex_bad;
  return values;
}();

constexpr unsigned hex_value(int c) { return hex_digit_values[c & 0xff]; }
constexpr bool hex_p(int c) { return hex_value(c) != hex_bad; }

/// The digit for the low four bits.
constexpr char hex_digit(uint64_t value, letter_case letters = letter_case::lower) {
  return (letters == letter_case::upper ? "0123456789ABCDEF" : "0123456789abcdef")[value & 0xf];
}

/// Two digits for each byte.
void append_hex(std::string &to, byte_span bytes, letter_case letters = letter_case::lower);
std::string hex_encode(byte_span bytes, letter_case letters = letter_case::lower);

/// Decodes pairs of digits until `bytes` is full or no pair follows; answers how many it did.
size_t hex_decode_into(std::string_view text, mutable_byte_span bytes);

/// Nothing unless the whole text is pairs of digits.
std::optional<byte_vector> hex_decode(std::string_view text);
