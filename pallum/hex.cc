/*
 * Writes bytes as hexadecimal text and reads them back; the strict decoder runs the lenient one
 * and accepts only when it consumed everything.
 */
#include "pallum/hex.h"

void append_hex(std::string &to, byte_span bytes, letter_case letters) {
  size_t at = to.size();
  to.resize(at + 2 * bytes.size());
  for (uint8_t byte : bytes) {
    to[at++] = hex_digit(byte >> 4, letters);
    to[at++] = hex_digit(byte, letters);
  }
}

std::string hex_encode(byte_span bytes, letter_case letters) {
  std::string text;
  append_hex(text, bytes, letters);
  return text;
}

size_t hex_decode_into(std::string_view text, mutable_byte_span bytes) {
  size_t count = 0;
  for (; count < bytes.size() && text.size() >= 2 && hex_p(text[0]) && hex_p(text[1]); ++count) {
    bytes[count] = hex_value(text[0]) << 4 | hex_value(text[1]);
    text.remove_prefix(2);
  }
  return count;
}

std::optional<byte_vector> hex_decode(std::string_view text) {
  byte_vector bytes(text.size() / 2);
  // An odd length fails here too: three digits make a one-byte buffer, and twice one is not three.
  if (2 * hex_decode_into(text, bytes) != text.size()) return std::nullopt;
  return bytes;
}
