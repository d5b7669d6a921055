// What the expression lexers of several languages share: where a numeral ends, and what blanks,
// parentheses and commas do.  Each language still converts its numerals and matches its own
// operators; only the scanning that is the same logic everywhere lives here.

#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>

#include "pallum/char_class.h"
#include "pallum/function_ref.h"
#include "zox/expr/expression.h"

/// The semantic values that the expression grammars give their numerals and names.
struct typed_integer {
  LONGEST val = 0;
  struct type *type = nullptr;
};

struct typed_float {
  long double dval = 0;
  struct type *type = nullptr;
};

/// A name, classified by the lexer: the symbol it found, or whether it is a member of `this`.
struct name_token {
  string_token stoken;
  symbol *sym = nullptr;
  bool is_a_field_of_this = false;
};

struct type_name_token {
  string_token stoken;
  struct type *type = nullptr;
};

struct numeral_extent {
  const char *end;
  bool is_float;  ///< It has a point or an exponent.
};

/// A numeral in the manner of C: a "0x" (hexadecimal) or "0t"/"0d" (decimal) prefix, then
/// letters and digits, one point, and each exponent letter once with an optional sign after it.
/// `exponent_letters` are lower case; a hexadecimal numeral (by prefix or by the input radix)
/// has no exponent, and with `point_in_hex` off no point either.
numeral_extent scan_numeral(const char *start, std::string_view exponent_letters = "e",
                            bool point_in_hex = true);

/// The numeral at `lexptr`, as `scan_numeral` finds it, converted by `convert(text, is_float)`
/// into a token; `lexptr` is left past it.  A conversion that answers `error_code` raises
/// `invalid`, a format whose one "%s" is the numeral.
int lex_numeral(parser_state &ps, int error_code, const char *invalid,
                function_ref<int(std::string_view, bool)> convert,
                std::string_view exponent_letters = "e", bool point_in_hex = true);

/// How an operator's text must match the input.
enum class operator_match {
  exact,
  /// In any case; a text that begins with a letter only as a whole word.
  any_case_word,
};

/// The first row of `table` (rows with a `text` member, all `length` characters long) that
/// begins the input at `p`, or null.
template <typename row, size_t n>
const row *match_operator(const char *p, const row (&table)[n], size_t length,
                          operator_match how = operator_match::exact) {
  if (strnlen(p, length) < length) return nullptr;
  for (const row &candidate : table) {
    if (how == operator_match::exact) {
      if (std::strncmp(p, candidate.text, length) == 0) return &candidate;
      continue;
    }
    if (strncasecmp(p, candidate.text, length) != 0) continue;
    const char next = p[length];
    if (is_alpha(candidate.text[0]) && (is_alnum(next) || next == '_')) continue;
    return &candidate;
  }
  return nullptr;
}

/// Whether a name beginning with `first` may be a numeral in the input radix: a letter that is
/// one of its digits (so only above ten).
bool starts_like_radix_digit(char first);

/// Adds a digit to an integer numeral: past 64 bits "Numeric constant too large.".  A value
/// that fails to grow (which only the top bit's wrapping makes) marks the numeral unsigned.
void accumulate_digit(ULONGEST &number, ULONGEST &previous, ULONGEST base, ULONGEST digit,
                      bool &is_unsigned);

/// An integer numeral in the manner of C once its prefix is gone: digits below `base`, then "l"
/// and "u" suffixes in any order; nothing when anything else is in it, a digit after a suffix
/// too.  Past 64 bits "Numeric constant too large.".  Its type is `c_integer_literal_type`'s.
std::optional<typed_integer> c_integer_from_digits(zoxarch *arch, std::string_view digits,
                                                   unsigned base);

/// The C type of an integer numeral: int, long or long long by its magnitude and its number of
/// "l" suffixes, unsigned when so marked or when it sets the type's top bit.
type *c_integer_literal_type(zoxarch *arch, ULONGEST number, int longs, bool is_unsigned);

/// The bytes of the double-quoted literal at `lexptr`, escapes decoded, leaving `lexptr` past
/// its closing quote.  `unterminated` is the language's text for one that the end cuts off.
std::string scan_escaped_string(parser_state &ps, const char *unterminated);

/// A name in single quotes at `lexptr`, which is left past the closing quote; the language's
/// texts for a quote with nothing inside and for one never closed.
std::string_view scan_quoted_name(parser_state &ps, const char *too_short, const char *unmatched);

/// The language's texts for the faults of a single-quoted constant.
struct quote_faults {
  const char *empty;      ///< ''
  const char *too_short;  ///< a quote and one character, never closed
  const char *unmatched;  ///< a quoted name without its closing quote
};

/// What a single quote at `lexptr` opens: one character (or escape) closed by a quote, or else
/// a quoted name.  `lexptr` is left past the closing quote.
struct quoted_constant {
  std::optional<int> character;
  std::string_view name;  ///< without the quotes, when there is no character
};
quoted_constant scan_character_constant(parser_state &ps, const quote_faults &faults);

/// Answered for a blank, which the lexer skips.
inline constexpr int lex_blank = -1;

/// Blanks, parentheses (whose depth is kept, an unmatched ")" ending the expression) and commas
/// (which end it at the top level where commas terminate): `lex_blank`, the token, or 0 at the
/// end of the expression.  Nothing for any other character, which is left unread.
std::optional<int> lex_separator(parser_state &ps);
