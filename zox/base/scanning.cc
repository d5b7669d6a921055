/*
 * Takes command text and symbol names apart by shrinking a string_view from the front. The
 * functions that take the text by reference leave it just past what they recognised, so calls can
 * be chained over one argument string. The two name comparisons share one walk that finds where
 * the names part, and differ only in how they judge the characters there.
 */
#include "zox/base/scanning.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "pallum/arguments.h"
#include "zox/base/hooks.h"

namespace {

char control_character_for(char letter) {
  switch (letter) {
  case 'a': return '\a';
  case 'b': return '\b';
  case 'f': return '\f';
  case 'n': return '\n';
  case 'r': return '\r';
  case 't': return '\t';
  case 'v': return '\v';
  // Any other letter stands for itself, as in an escaped quote or backslash.
  default: return letter;
  }
}

struct first_difference {
  char a;
  char b;
  size_t at_a;  // where in the first name they part
};

/// Where two names part when white space is ignored; NUL stands for the end of a name.
first_difference compare_ignoring_spaces(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    while (i < a.size() && is_space(a[i])) ++i;
    while (j < b.size() && is_space(b[j])) ++j;
    // Skipping spaces may have reached either end, so both bounds are tested again before
    // indexing.
    if (i == a.size() || j == b.size() || a[i] != b[j]) break;
    ++i;
    ++j;
  }
  return {char_at(a, i), char_at(b, j), i};
}

/// Whether the parenthesised group at the start of `rest` ends the name, rather than being the
/// parameter list of a function whose local scope the name goes on into ("f(int)::x").
bool parameters_end_name(std::string_view rest) {
  int depth = 0;
  size_t i = 0;
  for (; i < rest.size(); ++i) {
    if (rest[i] == '(')
      ++depth;
    else if (rest[i] == ')' && --depth == 0)
      break;
  }
  // An unclosed group counts as ending the name.
  if (i == rest.size()) return true;
  for (++i; i < rest.size() && is_space(rest[i]); ++i) {
  }
  return rest.substr(i, 2) != "::";
}

}  // namespace

std::string_view skip_blanks(std::string_view text) {
  consume_while(text, is_blank);
  return text;
}

std::string_view trim_trailing_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view consume_word(std::string_view &text) {
  text = trim_left(text);
  std::string_view word = consume_while(text, [](char c) { return !is_space(c); });
  text = trim_left(text);
  return word;
}

bool consume_keyword(std::string_view &text, std::string_view keyword) {
  // Works on a copy, so a different word leaves the caller's text untouched.
  std::string_view rest = text;
  if (consume_word(rest) != keyword) return false;
  text = rest;
  return true;
}

std::optional<LONGEST> consume_integer(std::string_view &text, int base) {
  // strtoll needs a terminating NUL, which a view does not promise.
  const std::string terminated(text);
  char *end;
  const LONGEST value = std::strtoll(terminated.c_str(), &end, base);
  if (end == terminated.c_str()) return std::nullopt;
  text.remove_prefix(end - terminated.c_str());
  return value;
}

int leading_int(std::string_view text) {
  // Clamps while still a LONGEST, before narrowing: "3000000000" gives INT_MAX.
  return std::clamp<LONGEST>(consume_integer(text).value_or(0), INT_MIN, INT_MAX);
}

std::vector<std::string> zox_buildargv(std::string_view text) {
  if (trim_left(text).empty()) return {};
  return buildargv(text);
}

int parse_escape(std::string_view &text) {
  if (text.empty()) return 0;
  if (consume(text, '\n')) return escaped_newline;
  if (is_octal_digit(text.front())) {
    int value = 0;
    // Takes at most three digits: "1012" yields 65 and leaves "2".
    for (int count = 0; count < 3 && is_octal_digit(char_at(text, 0)); ++count) {
      value = value * 8 + (text.front() - '0');
      text.remove_prefix(1);
    }
    return value;
  }
  const char c = control_character_for(text.front());
  text.remove_prefix(1);
  return core.escape_to_host(c);
}

int strcmp_iw(std::string_view name, std::string_view lookup_name) {
  auto [in_name, in_lookup, at] = compare_ignoring_spaces(name, lookup_name);
  if (in_lookup != '\0') return 1;
  if (in_name == '\0') return 0;
  // With lookup "f", "f(int)" matches but "f(int)::x" does not.
  return in_name == '(' && parameters_end_name(name.substr(at)) ? 0 : 1;
}

int strcmp_iw_ordered(std::string_view a, std::string_view b) {
  const first_difference parted = compare_ignoring_spaces(a, b);
  const char in_a = parted.a;
  const char in_b = parted.b;
  if (in_a == '\0') return in_b == '\0' ? 0 : -1;
  if (in_b == '\0') return 1;
  // A parameter list sorts ahead of every other continuation; by plain character order "f$1" would
  // fall between "f" and "f(int)" and split the matches of "f".
  if (in_a == '(') return -1;
  if (in_b == '(') return 1;
  // Bytes from 0x80 up compare as negative, so they sort before ASCII.
  return static_cast<signed char>(in_a) - static_cast<signed char>(in_b);
}
