// Scanning shared by the expression lexers.

#include "zox/expr/lexing.h"

#include "pallum/char_class.h"
#include "zox/value/printing.h"

namespace {

bool is_exponent_letter(char c, std::string_view letters) {
  return is_alpha(c) && letters.find(static_cast<char>(c | 0x20)) != std::string_view::npos;
}

}  // namespace

numeral_extent scan_numeral(const char *start, std::string_view exponent_letters,
                            bool point_in_hex) {
  const char *p = start;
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
  for (;; ++p) {
    const size_t exponent = is_exponent_letter(*p, exponent_letters)
                                ? exponent_letters.find(static_cast<char>(*p | 0x20))
                                : std::string_view::npos;
    if (!hex && exponent != std::string_view::npos && !(exponents_seen & (1u << exponent))) {
      exponents_seen |= 1u << exponent;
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
