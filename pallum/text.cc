/*
 * Formats, splits, parses and compares text. The formatting functions all end in
 * `string_vappendf`, which alone measures and writes; the others wrap its `va_list` or supply the
 * string. `split` answers views into the caller's characters, which must outlive them.
 */
#include "pallum/text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

void string_vappendf(std::string &to, const char *format, va_list arguments) {
  char small[256];
  va_list first_try;
  // A pass uses up its list, so the first gets a copy and `arguments` stays fresh for the second.
  va_copy(first_try, arguments);
  int length = std::vsnprintf(small, sizeof small, format, first_try);
  va_end(first_try);
  if (length < 0) return;
  // `vsnprintf` answers the full length even when it cuts the text: 255 characters fit beside the
  // NUL, 256 need the second pass.
  if (static_cast<size_t>(length) < sizeof small) {
    to.append(small, length);
    return;
  }
  // Not formatted in place: an argument may point into `to`.
  std::string large(length, '\0');
  // The extra byte is the string's own terminator, where the NUL lands.
  std::vsnprintf(large.data(), large.size() + 1, format, arguments);
  to += large;
}

void string_appendf(std::string &to, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  string_vappendf(to, format, arguments);
  va_end(arguments);
}

std::string string_vprintf(const char *format, va_list arguments) {
  std::string text;
  string_vappendf(text, format, arguments);
  return text;
}

std::string string_printf(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = string_vprintf(format, arguments);
  va_end(arguments);
  return text;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  // The body runs before the test, so "a," gives "a" and "", and an empty text gives one empty
  // piece.
  do {
    pieces.push_back(consume_while(text, [=](char c) { return c != separator; }));
  } while (consume(text, separator));
  return pieces;
}

std::optional<uint64_t> consume_number(std::string_view &text, int radix) {
  uint64_t value = 0;
  // Stops at the first non-digit: "12ab" gives 12 and leaves "ab".
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value, radix);
  if (problem != std::errc()) return std::nullopt;
  text.remove_prefix(end - text.data());
  return value;
}

std::string lower_case(std::string_view text) {
  std::string result(text);
  for (char &c : result) c = to_lower(c);
  return result;
}

std::string upper_case(std::string_view text) {
  std::string result(text);
  for (char &c : result) c = to_upper(c);
  return result;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return to_lower(x) == to_lower(y); });
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  // `substr` clamps, so a text shorter than the prefix differs in length and fails.
  return equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

std::string printable_character(unsigned char character) {
  return is_print(character) ? std::string(1, character) : string_printf("\\%03o", character);
}
