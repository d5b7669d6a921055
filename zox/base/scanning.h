// Taking a command's argument text apart, beyond `trim`, `consume`, `consume_while` and `char_at`
// of the support library.
//
// A function that takes the text by reference consumes what it recognises from the front:
//
//   std::string file = tilde_expanded(consume_word(args));
//   if (args.empty()) error(_("Missing start address."));

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/text.h"
#include "zox/base/defs.h"

/// The text without its leading, or its trailing, blanks and tabs.
std::string_view skip_blanks(std::string_view text);
std::string_view trim_trailing_blanks(std::string_view text);

/// Consumes the next run of characters other than white space, and the white space around it.
std::string_view consume_word(std::string_view &text);

/// Consumes `keyword` and the white space around it if it is the whole next word.
bool consume_keyword(std::string_view &text, std::string_view keyword);

/// Consumes white space and an integer as strtoll does (base 0 follows C's prefixes, and overflow
/// saturates). Without a digit, consumes nothing.
std::optional<LONGEST> consume_integer(std::string_view &text, int base = 10);

/// The decimal number that starts the text, clamped to an int; 0 when there is none.
int leading_int(std::string_view text);

/// Splits a text into words as a shell would: quotes group and a backslash escapes. An empty text
/// has no words.
std::vector<std::string> zox_buildargv(std::string_view text);

/// What `parse_escape` returns for a backslash before a newline.
inline constexpr int escaped_newline = -2;

/// Consumes the escape sequence that follows a backslash and returns its host character; 0 at the
/// end of the text.
int parse_escape(std::string_view &text);

/// Compares a symbol's name with a name looked up, ignoring white space. 0 is a match; `name` may
/// go on with a parameter list where `lookup_name` ends.
int strcmp_iw(std::string_view name, std::string_view lookup_name);

/// An order in which all the matches of `strcmp_iw` are adjacent.
int strcmp_iw_ordered(std::string_view a, std::string_view b);

/// Whether `abbreviation` begins `word`.
constexpr bool subset_compare(std::string_view abbreviation, std::string_view word) {
  return word.starts_with(abbreviation);
}
