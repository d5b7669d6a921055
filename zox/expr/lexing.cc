// Scanning shared by the expression lexers.

#include "zox/expr/lexing.h"

#include <cstring>

#include "pallum/char_class.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/scanning.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"

namespace {

// Setting bit 0x20 lowers an ASCII letter ('E' 0x45 becomes 'e' 0x65), so one lower-case entry in
// `letters` matches both cases.
bool is_exponent_letter(char c, std::string_view letters) {
  return is_alpha(c) && letters.find(static_cast<char>(c | 0x20)) != std::string_view::npos;
}

}  // namespace

// Finds only where the numeral ends. Letters and digits that cannot belong to it, as in "12zz",
// stay inside the extent, so it is the conversion that has to refuse them.
numeral_extent scan_numeral(const char *start, std::string_view exponent_letters,
                            bool point_in_hex) {
  const char *p = start;
  // Under an input radix above ten a bare "1e5" is three digits, with no exponent; a "0t" or "0d"
  // prefix switches that off again for one numeral.
  bool hex = input_radix > 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    hex = true;
  } else if (p[0] == '0' && (p[1] == 't' || p[1] == 'T' || p[1] == 'd' || p[1] == 'D')) {
    p += 2;
    hex = false;
  }
  bool got_point = false;
  unsigned exponents_seen = 0;  // a bit for each of `exponent_letters`
  // The branch order matters. In "1.5e-3" the point sets `got_point`, "e" sets its bit, "-" passes
  // because an exponent letter stands just before it, and the end of the text stops the loop. In
  // "0x1e+2" the "e" counts as a digit, so the numeral ends before "+".
  for (;; ++p) {
    const size_t exponent = is_exponent_letter(*p, exponent_letters)
                                ? exponent_letters.find(static_cast<char>(*p | 0x20))
                                : std::string_view::npos;
    if (!hex && exponent != std::string_view::npos && !(exponents_seen & (1u << exponent))) {
      exponents_seen |= 1u << exponent;
      // Setting this as well keeps a point from being accepted after the exponent: "1e5.2" ends
      // before the point.
      got_point = true;
    } else if ((point_in_hex || !hex) && !got_point && *p == '.') {
      got_point = true;
    } else if (exponents_seen && is_exponent_letter(p[-1], exponent_letters) &&
               (*p == '-' || *p == '+')) {
      continue;
    } else if (!is_alnum(*p)) {
      break;
    }
  }
  return {p, got_point || exponents_seen != 0};
}

int lex_numeral(parser_state &ps, int error_code, const char *invalid,
                function_ref<int(std::string_view, bool)> convert,
                std::string_view exponent_letters, bool point_in_hex) {
  const numeral_extent numeral = scan_numeral(ps.lexptr, exponent_letters, point_in_hex);
  // The text is a view into the input, not a copy, so `convert` must copy whatever it keeps beyond
  // the life of that input.
  const std::string_view text(ps.lexptr, static_cast<size_t>(numeral.end - ps.lexptr));
  const int code = convert(text, numeral.is_float);
  if (code == error_code) error(invalid, std::string(text).c_str());
  ps.lexptr = numeral.end;
  return code;
}

// An answer of 0 leaves `lexptr` on the character that ended the expression, so the caller can see
// what stopped it. With `comma_terminates` set, "f(a, b), c" gives the first comma as a token at
// depth 1, while the second, at depth 0, ends the expression unread.
std::optional<int> lex_separator(parser_state &ps) {
  const char c = *ps.lexptr;
  switch (c) {
  case '\0': return 0;
  case ' ':
  case '\t':
  case '\n': ++ps.lexptr; return lex_blank;
  case '(':
    ++ps.paren_depth;
    ++ps.lexptr;
    return c;
  case ')':
    if (ps.paren_depth == 0) return 0;
    --ps.paren_depth;
    ++ps.lexptr;
    return c;
  case ',':
    if (ps.comma_terminates && ps.paren_depth == 0) return 0;
    ++ps.lexptr;
    return c;
  default: return std::nullopt;
  }
}

bool starts_like_radix_digit(char first) {
  // Radix 16 gives 6 letters, 'a' to 'f'. At ten or below the count is zero or negative and both
  // ranges are empty.
  const int letters = static_cast<int>(input_radix) - 10;
  return (first >= 'a' && first < 'a' + letters) || (first >= 'A' && first < 'A' + letters);
}

// `number` and `previous` must start at zero and be carried unchanged from digit to digit.
void accumulate_digit(ULONGEST &number, ULONGEST &previous, ULONGEST base, ULONGEST digit,
                      bool &is_unsigned) {
  // Every constant beyond 64 bits is refused, whatever it wraps to.
  if (__builtin_mul_overflow(number, base, &number) ||
      __builtin_add_overflow(number, digit, &number))
    error(_("Numeric constant too large."));
  // The comparison is signed. For 0xffffffffffffffff the last digit takes `number` from
  // 0x0fffffffffffffff to -1 as a signed value, which marks it unsigned. The test for zero keeps
  // leading zeros from doing the same.
  if (number != 0 && static_cast<LONGEST>(previous) >= static_cast<LONGEST>(number))
    is_unsigned = true;
  previous = number;
}

// For "10uL" the digits make 10, then the suffixes set `is_unsigned` and one long. An empty text
// gives a zero of type int.
std::optional<typed_integer> c_integer_from_digits(zoxarch *arch, std::string_view digits,
                                                   unsigned base) {
  ULONGEST number = 0, previous = 0;
  bool is_unsigned = false, found_suffix = false;
  int longs = 0;
  for (char raw : digits) {
    const char c = to_lower(raw);
    unsigned digit = 0;
    if (is_digit(c) || (base > 10 && c >= 'a' && c <= 'f')) {
      if (found_suffix) return std::nullopt;
      digit = is_digit(c) ? c - '0' : c - 'a' + 10;
      // A digit too large for the base refuses the whole numeral, such as "9" in base 8.
      if (digit >= base) return std::nullopt;
    } else if (c == 'l') {
      ++longs;
      found_suffix = true;
      continue;
    } else if (c == 'u') {
      is_unsigned = true;
      found_suffix = true;
      continue;
    } else {
      return std::nullopt;
    }
    accumulate_digit(number, previous, base, digit, is_unsigned);
  }
  return typed_integer{.val = static_cast<LONGEST>(number),
                       .type = c_integer_literal_type(arch, number, longs, is_unsigned)};
}

type *c_integer_literal_type(zoxarch *arch, ULONGEST number, int longs, bool is_unsigned) {
  const builtin_type_set &types = *builtin_type(arch);
  // The shift is done in two steps because shifting a 64-bit value by 64 is undefined; for a
  // 64-bit long this becomes 2 and then 62.
  const ULONGEST shifted = number >> 2;
  ULONGEST high_bit;
  type *signed_type, *unsigned_type;
  // With a 32-bit int, 4294967295 passes this test since it fits in 32 bits, and its set top bit
  // then makes it unsigned int. 5000000000 fails it and goes on to long.
  if (longs == 0 && (shifted >> (zoxarch_int_bit(arch) - 2)) == 0) {
    high_bit = ULONGEST{1} << (zoxarch_int_bit(arch) - 1);
    signed_type = types.bt_int;
    unsigned_type = types.bt_unsigned_int;
  } else if (longs <= 1 && (shifted >> (zoxarch_long_bit(arch) - 2)) == 0) {
    high_bit = ULONGEST{1} << (zoxarch_long_bit(arch) - 1);
    signed_type = types.bt_long;
    unsigned_type = types.bt_unsigned_long;
  } else {
    const int bits = zoxarch_long_long_bit(arch);
    // `ULONGEST` has no bit above 63, so a wider long long is held to that one.
    high_bit = ULONGEST{1} << (bits > 64 ? 63 : bits - 1);
    signed_type = types.bt_long_long;
    unsigned_type = types.bt_unsigned_long_long;
  }
  return is_unsigned || (number & high_bit) ? unsigned_type : signed_type;
}

// `lexptr` must be on the opening quote, and it moves only once the closing one is found.
std::string scan_escaped_string(parser_state &ps, const char *unterminated) {
  std::string bytes;
  const char *p = ps.lexptr + 1;
  while (*p != '"') {
    if (*p == '\0') error("%s", unterminated);
    if (*p == '\\') {
      std::string_view rest(p + 1);
      // `parse_escape` shortens `rest` as it reads, so the start of `rest` is where scanning
      // resumes. An escaped quote is consumed here and cannot end the literal.
      const int c = parse_escape(rest);
      p = rest.data();
      if (c >= 0) bytes.push_back(static_cast<char>(c));
    } else {
      bytes.push_back(*p++);
    }
  }
  ps.lexptr = p + 1;
  return bytes;
}

std::string_view scan_quoted_name(parser_state &ps, const char *too_short, const char *unmatched) {
  const char *start = ps.lexptr;
  const char *close = std::strchr(start + 1, '\'');
  const char *end = close ? close + 1 : start + std::strlen(start);
  // The length counts the quotes, so '' (2) and an unclosed 'a (2) are both too short, while an
  // unclosed 'ab (3) goes on to the unmatched test.
  if (end - start < 3) error("%s", too_short);
  if (end[-1] != '\'') error("%s", unmatched);
  ps.lexptr = end;
  // The name is a view into the input text and is valid only as long as that text.
  return {start + 1, static_cast<size_t>(end - start - 2)};
}

quoted_constant scan_character_constant(parser_state &ps, const quote_faults &faults) {
  const char *p = ps.lexptr + 1;
  int character = 0;
  if (*p == '\\') {
    std::string_view rest(p + 1);
    character = parse_escape(rest);
    p = rest.data();
  } else if (*p == '\'') {
    error("%s", faults.empty);
  } else {
    // Going through unsigned char keeps bytes from 0x80 up positive.
    character = static_cast<unsigned char>(*p);
    // The terminating NUL is not stepped over, so a lone quote at the end of the input reaches
    // `scan_quoted_name` and its length test.
    if (*p) ++p;
  }
  if (*p == '\'') {
    ps.lexptr = p + 1;
    return {character, {}};
  }
  // `lexptr` is still on the opening quote, so 'ab' is scanned again from its start, this time as
  // a name.
  return {std::nullopt, scan_quoted_name(ps, faults.too_short, faults.unmatched)};
}
