// The tokens of Modula-2 expressions.
//
// Keywords are upper case and match whole names only.  Numbers carry their base as a suffix:
// "H" hexadecimal, "B" octal, "C" an octal character code.  A constant is a CARDINAL unless it is
// the operand of a unary minus.

#include <cstdlib>
#include <cstring>

#include "pallum/char_class.h"
#include "zox/base/errors.h"
#include "zox/expr/lexing.h"
#include "zox/lang/language.h"
#include "zox/lang/modula2/m2_expression.h"
#include "zox/lang/modula2/m2_lang.h"
#include "zox/lang/modula2/m2_parse_context.h"
#include "zox/symtab/symtab.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"

namespace {

using token = m2_grammar::parser::token;

struct token_row {
  const char *text;
  int code;
};

constexpr token_row tokentab2[] = {
    {"<>", token::TOKEN_NOTEQUAL}, {":=", token::TOKEN_ASSIGN},     {"<=", token::TOKEN_LEQ},
    {">=", token::TOKEN_GEQ},      {"::", token::TOKEN_COLONCOLON},
};

constexpr token_row keytab[] = {
    {"OR", token::TOKEN_OROR},          {"IN", token::TOKEN_IN},
    {"AND", token::TOKEN_LOGICAL_AND},  {"ABS", token::TOKEN_ABS},
    {"CHR", token::TOKEN_CHR},          {"DEC", token::TOKEN_DEC},
    {"NOT", token::TOKEN_NOT},          {"DIV", token::TOKEN_DIV},
    {"INC", token::TOKEN_INC},          {"MAX", token::TOKEN_MAX_FUNC},
    {"MIN", token::TOKEN_MIN_FUNC},     {"MOD", token::TOKEN_MOD},
    {"ODD", token::TOKEN_ODD},          {"CAP", token::TOKEN_CAP},
    {"ORD", token::TOKEN_ORD},          {"VAL", token::TOKEN_VAL},
    {"EXCL", token::TOKEN_EXCL},        {"HIGH", token::TOKEN_HIGH},
    {"INCL", token::TOKEN_INCL},        {"SIZE", token::TOKEN_SIZE},
    {"FLOAT", token::TOKEN_FLOAT_FUNC}, {"TRUNC", token::TOKEN_TRUNC},
    {"TSIZE", token::TOKEN_SIZE},
};

class lexer {
public:
  lexer(m2_parse_context &context, m2_token_value &value)
      : context_(context), ps_(context.ps), value_(value) {}

  int next() {
    for (;;) {
      ps_.prev_lexptr = ps_.lexptr;
      const char *p = ps_.lexptr;
      if (const token_row *row = match_operator(p, tokentab2, 2)) {
        ps_.lexptr += 2;
        return row->code;
      }
      char c = *p;
      if (std::optional<int> separator = lex_separator(ps_)) {
        if (*separator == lex_blank) continue;
        return *separator;
      }
      switch (c) {
      case '.':
        if (is_digit(p[1])) return number();
        ++ps_.lexptr;
        return token::TOKEN_DOT;
      case '\'':
      case '"': return quoted(c);
      default: break;
      }
      if (c && std::strchr("#&*+-/<=>@[]^{}~", c)) {
        ++ps_.lexptr;
        return c;
      }
      if (is_digit(c)) return number();
      if (c == '_' || c == '$' || is_alpha(c)) return name();
      error(_("Invalid character '%c' in expression."), c);
    }
  }

private:
  /// The raw text between the quotes; escapes are kept as written.
  int quoted(char quote) {
    const char *start = ps_.lexptr + 1;
    const char *p = start;
    while (*p != quote) {
      if (*p == '\0') error(_("Unterminated string or character constant."));
      if (*p == '\\') {
        // The escaped character, and up to two more digits of an octal code; never past the end.
        ++p;
        if (*p == '\0') error(_("Unterminated string or character constant."));
        if (is_digit(*p) && p[1]) {
          ++p;
          if (is_digit(*p) && p[1]) ++p;
        }
      }
      ++p;
    }
    ps_.lexptr = p + 1;
    int length = static_cast<int>(p - start);
    if (length == 1) {
      value_.integer = static_cast<signed char>(*start);
      return token::TOKEN_CHAR;
    }
    value_.text = {start, length};
    return token::TOKEN_STRING;
  }

  int number() {
    const char *p = ps_.lexptr;
    bool got_dot = false, got_e = false;
    for (;; ++p) {
      if (!got_e && (*p == 'e' || *p == 'E')) {
        got_dot = got_e = true;
      } else if (!got_dot && *p == '.') {
        got_dot = true;
      } else if (got_e && (p[-1] == 'e' || p[-1] == 'E') && (*p == '-' || *p == '+')) {
      } else if (!(is_digit(*p) || (*p >= 'A' && *p <= 'F') || *p == 'H')) {
        break;
      }
    }
    return convert(static_cast<int>(p - ps_.lexptr));
  }

  int convert(int length) {
    const char *text = ps_.lexptr;
    std::string scanned(text, static_cast<size_t>(length));
    ULONGEST base = input_radix;
    int digits = length;
    bool character = false;
    switch (text[length - 1]) {
    case 'H':
      base = 16;
      --digits;
      break;
    case 'B':
      base = 8;
      --digits;
      break;
    case 'C':
      base = 8;
      --digits;
      character = true;
      break;
    default: break;
    }
    for (int i = 0; i < digits; ++i) {
      if (text[i] == '.') {
        if (base != 10) error(_("Floating point numbers must be base 10."));
        value_.floating = std::atof(scanned.c_str());
        ps_.lexptr += length;
        return token::TOKEN_FLOAT;
      }
      if (base == 10 && !is_digit(text[i])) error(_("Invalid digit '%c' in number."), text[i]);
    }

    ULONGEST number = 0, previous = 0;
    bool is_unsigned = context_.number_sign == 1;
    for (int i = 0; i < digits; ++i) {
      char c = text[i];
      if (base == 8 && (c == '8' || c == '9')) error(_("Invalid digit '%c' in octal number."), c);
      ULONGEST digit;
      if (is_digit(c))
        digit = static_cast<ULONGEST>(c - '0');
      else if (base == 16 && c >= 'A' && c <= 'F')
        digit = static_cast<ULONGEST>(c - 'A' + 10);
      else
        error(_("Invalid number \"%s\"."), scanned.c_str());
      if (digit >= base) error(_("Invalid number \"%s\"."), scanned.c_str());
      previous = number;
      number = number * base + digit;
      if (!is_unsigned && context_.number_sign == 1 &&
          static_cast<LONGEST>(number) <= static_cast<LONGEST>(previous))
        is_unsigned = true;
      if (range_check != check_off && number != digit && digit != 0) {
        // Under a minus the magnitude must grow: -previous <= -number, said without negating
        // the most negative value.
        bool overflow = is_unsigned
                            ? static_cast<uint32_t>(previous) >= static_cast<uint32_t>(number)
                            : context_.number_sign == -1 &&
                                  static_cast<LONGEST>(number) <= static_cast<LONGEST>(previous);
        if (overflow) range_error(_("Overflow on numeric constant."));
      }
    }
    ps_.lexptr += digits;
    if (digits < length) ++ps_.lexptr;
    value_.integer = static_cast<LONGEST>(number);
    if (character) return token::TOKEN_CHAR;
    if (is_unsigned && context_.number_sign == 1) return token::TOKEN_UINT;
    if (is_unsigned && static_cast<LONGEST>(number) < 0)
      range_error(_("Overflow on numeric constant -- number too large."));
    return token::TOKEN_INT;
  }

  int name() {
    const char *start = ps_.lexptr;
    const char *p = start;
    while (is_alnum(*p) || *p == '_' || *p == '$') ++p;
    int length = static_cast<int>(p - start);
    if (length == 2 && start[0] == 'i' && start[1] == 'f') return 0;
    ps_.lexptr = p;
    std::string_view word(start, static_cast<size_t>(length));
    for (const token_row &row : keytab)
      if (word == row.text) return row.code;
    value_.text = {start, length};
    if (start[0] == '$') {
      write_dollar_variable(ps_, value_.text);
      return token::TOKEN_INTERNAL_VAR;
    }
    std::string copy(word);
    if (lookup_partial_symtab(copy)) return token::TOKEN_BLOCKNAME;
    symbol *found = lookup_symbol(copy, ps_.expression_context_block, VAR_DOMAIN, nullptr);
    if (found && found->aclass == LOC_BLOCK) return token::TOKEN_BLOCKNAME;
    if (lookup_typename(ps_.language(), ps_.arch(), copy, ps_.expression_context_block,
                        if_missing::return_null))
      return token::TOKEN_TYPENAME;
    if (found) {
      switch (found->aclass) {
      case LOC_TYPEDEF: return token::TOKEN_TYPENAME;
      case LOC_UNDEF: error(_("internal:  Undefined class in m2lex()"));
      case LOC_LABEL:
      case LOC_UNRESOLVED: error(_("internal:  Unforseen case in m2lex()"));
      default:
        if (found->aclass > LOC_COMPUTED) error(_("unhandled token in m2lex()"));
        return token::TOKEN_NAME;
      }
    }
    // TRUE and FALSE are names the program may redefine, matched whole.
    if (word == "TRUE") {
      value_.integer = 1;
      return token::TOKEN_M2_TRUE;
    }
    if (word == "FALSE") {
      value_.integer = 0;
      return token::TOKEN_M2_FALSE;
    }
    return token::TOKEN_NAME;
  }

  m2_parse_context &context_;
  parser_state &ps_;
  m2_token_value &value_;
};

}  // namespace

int m2_lex(m2_parse_context &context, m2_token_value &value) {
  return lexer(context, value).next();
}

void m2_error(parser_state &state, const char *message) {
  if (state.prev_lexptr) state.lexptr = state.prev_lexptr;
  error(_("A %s in expression, near `%s'."), message ? message : "error", state.lexptr);
}
