// Formatting, joining and taking apart strings.

#pragma once

#include "pallum/char_class.h"

#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// Has the compiler check a printf-style function.  `first` is 0 for one that takes a `va_list`.
#define PRINTF_LIKE(format_index, first) __attribute__((format(printf, format_index, first)))

/// The two arguments that "%.*s" takes for a `string_view`.
#define PRINTF_VIEW(view) static_cast<int>((view).size()), ((view).empty() ? "" : (view).data())

PRINTF_LIKE(1, 2) std::string string_printf(const char *format, ...);
PRINTF_LIKE(1, 0) std::string string_vprintf(const char *format, va_list arguments);
PRINTF_LIKE(2, 3) void string_appendf(std::string &to, const char *format, ...);
PRINTF_LIKE(2, 0) void string_vappendf(std::string &to, const char *format, va_list arguments);

/// Joins any mixture of strings, views and literals.
template <typename... Texts>
std::string concat(const Texts &...texts) {
  std::string joined;
  joined.reserve((std::string_view(texts).size() + ... + 0));
  (joined.append(std::string_view(texts)), ...);
  return joined;
}

template <typename Texts>
std::string join(const Texts &texts, std::string_view separator) {
  std::string joined;
  std::string_view between;
  for (const auto &text : texts) {
    joined.append(between).append(text);
    between = separator;
  }
  return joined;
}

/// The pieces between separators, empty ones included.
std::vector<std::string_view> split(std::string_view text, char separator);

/// The character at `index`, or NUL beyond the end.
constexpr char char_at(std::string_view text, size_t index) {
  return index < text.size() ? text[index] : '\0';
}

constexpr bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
constexpr bool contains(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

/// Removes `prefix` from the front of `text` if it is there.
constexpr bool consume(std::string_view &text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}
constexpr bool consume(std::string_view &text, char c) {
  if (!text.starts_with(c)) return false;
  text.remove_prefix(1);
  return true;
}

/// Removes and answers the leading characters that pass the test.
template <typename Test>
constexpr std::string_view consume_while(std::string_view &text, Test test) {
  size_t length = 0;
  while (length < text.size() && test(text[length])) ++length;
  std::string_view taken = text.substr(0, length);
  text.remove_prefix(length);
  return taken;
}

/// Removes and answers a leading number without sign or radix prefix.  With no digit, or a value
/// beyond 64 bits, the text is left alone.
std::optional<uint64_t> consume_number(std::string_view &text, int radix = 10);

constexpr std::string_view trim_left(std::string_view text) {
  consume_while(text, is_space);
  return text;
}
constexpr std::string_view trim_right(std::string_view text) {
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}
constexpr std::string_view trim(std::string_view text) { return trim_left(trim_right(text)); }

/// A character for a message: itself, or a backslash and its code in octal.
std::string printable_character(unsigned char character);

std::string lower_case(std::string_view text);
std::string upper_case(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

struct string_hasher {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

/// Containers that own their keys and can be searched with a view.
template <typename T>
using string_map = std::unordered_map<std::string, T, string_hasher, std::equal_to<>>;
using string_set = std::unordered_set<std::string, string_hasher, std::equal_to<>>;
