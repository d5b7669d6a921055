// The tokens of Java expressions.
//
// A name may hold a <...> group, so that template-like names from the run time can be typed.
// The word "if" ends the expression, so that "break f if x" leaves the condition alone.

#include <cstdio>
#include <cstring>
#include <limits>

#include "pallum/char_class.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/scanning.h"
#include "zox/expr/lexing.h"
#include "zox/lang/java/java_expression.h"
#include "zox/lang/java/java_lang.h"
#include "zox/lang/java/java_parse_context.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"

namespace {

using token = java_grammar::parser::token;

struct operator_row {
  const char *text;
  int code;
  exp_opcode opcode;
};

constexpr operator_row tokentab3[] = {
    {">>=", token::TOKEN_ASSIGN_MODIFY, BINOP_RSH},
    {"<<=", token::TOKEN_ASSIGN_MODIFY, BINOP_LSH},
};

constexpr operator_row tokentab2[] = {
    {"+=", token::TOKEN_ASSIGN_MODIFY, BINOP_ADD},
    {"-=", token::TOKEN_ASSIGN_MODIFY, BINOP_SUB},
    {"*=", token::TOKEN_ASSIGN_MODIFY, BINOP_MUL},
    {"/=", token::TOKEN_ASSIGN_MODIFY, BINOP_DIV},
    {"%=", token::TOKEN_ASSIGN_MODIFY, BINOP_REM},
    {"|=", token::TOKEN_ASSIGN_MODIFY, BINOP_BITWISE_IOR},
    {"&=", token::TOKEN_ASSIGN_MODIFY, BINOP_BITWISE_AND},
    {"^=", token::TOKEN_ASSIGN_MODIFY, BINOP_BITWISE_XOR},
    {"++", token::TOKEN_INCREMENT, BINOP_END},
    {"--", token::TOKEN_DECREMENT, BINOP_END},
    {"&&", token::TOKEN_ANDAND, BINOP_END},
    {"||", token::TOKEN_OROR, BINOP_END},
    {"<<", token::TOKEN_LSH, BINOP_END},
    {">>", token::TOKEN_RSH, BINOP_END},
    {"==", token::TOKEN_EQUAL, BINOP_END},
    {"!=", token::TOKEN_NOTEQUAL, BINOP_END},
    {"<=", token::TOKEN_LEQ, BINOP_END},
    {">=", token::TOKEN_GEQ, BINOP_END},
};

struct keyword_row {
  const char *text;
  int code;
  int number;
};

constexpr keyword_row keywords[] = {
    {"boolean", token::TOKEN_BOOLEAN, 0}, {"double", token::TOKEN_DOUBLE, 0},
    {"short", token::TOKEN_SHORT, 0},     {"false", token::TOKEN_BOOLEAN_LITERAL, 0},
    {"super", token::TOKEN_SUPER, 0},     {"float", token::TOKEN_FLOAT, 0},
    {"long", token::TOKEN_LONG, 0},       {"byte", token::TOKEN_BYTE, 0},
    {"char", token::TOKEN_CHAR, 0},       {"true", token::TOKEN_BOOLEAN_LITERAL, 1},
    {"int", token::TOKEN_INT, 0},         {"new", token::TOKEN_NEW, 0},
};

bool is_name_char(int c) { return is_alnum(c) || c == '_' || c == '$'; }

/// The characters that can never appear in an expression.
bool is_invalid(unsigned char c) {
  if (c < 0x20 && c != '\t' && c != '\n') return true;
  return c == '#' || c == ';' || c == '@' || c == '\\' || c == '`' || c >= 0x7f;
}

class lexer {
public:
  lexer(java_parse_context &context, java_token_value &value)
      : context_(context), ps_(context.ps), value_(value) {}

  int next() {
    for (;;) {
      ps_.prev_lexptr = ps_.lexptr;
      if (int code = operator_token()) return code;
      const char *p = ps_.lexptr;
      unsigned char c = static_cast<unsigned char>(*p);
      if (std::optional<int> separator = lex_separator(ps_)) {
        if (*separator == lex_blank) continue;
        return *separator;
      }
      switch (c) {
      case '\'': return quoted();
      case '.':
        if (is_digit(p[1])) return number();
        ++ps_.lexptr;
        return c;
      case '"': return string();
      default: break;
      }
      if (is_digit(c)) return number();
      if (is_invalid(c)) error(_("Invalid character '%c' in expression"), c);
      if (is_alpha(c) || c == '_' || c == '$') return name();
      ++ps_.lexptr;
      return c;
    }
  }

private:
  int operator_token() {
    const operator_row *row = match_operator(ps_.lexptr, tokentab3, 3);
    if (!row) row = match_operator(ps_.lexptr, tokentab2, 2);
    if (!row) return 0;
    ps_.lexptr += std::strlen(row->text);
    value_.opcode = row->opcode;
    return row->code;
  }

  int number() {
    return lex_numeral(ps_, token::TOKEN_ERROR, _("Invalid number \"%s\""),
                       [this](std::string_view text, bool is_float) {
                         return java_parse_number(context_, text, is_float, value_);
                       });
  }

  /// A character constant, or a name in single quotes.
  int quoted() {
    const quoted_constant quoted =
        scan_character_constant(ps_, {.empty = _("Empty character constant"),
                                      .too_short = _("Invalid character constant"),
                                      .unmatched = _("Unmatched single quote")});
    if (quoted.character) {
      value_.integer.val = static_cast<ULONGEST>(*quoted.character);
      value_.integer.type = builtin_java_type(ps_.arch())->builtin_char;
      return token::TOKEN_INTEGER_LITERAL;
    }
    return classify(quoted.name.data(), static_cast<int>(quoted.name.size()));
  }

  int string() {
    std::string bytes = scan_escaped_string(ps_, _("Unterminated string in expression"));
    const std::string &kept = context_.kept.emplace_back(std::move(bytes));
    value_.text = string_token{kept.data(), static_cast<int>(kept.size())};
    return token::TOKEN_STRING_LITERAL;
  }

  int name() {
    const char *start = ps_.lexptr;
    const char *p = start;
    for (;;) {
      if (is_name_char(*p)) {
        ++p;
      } else if (*p == '<') {
        const char *close = std::strchr(p, '>');
        if (!close) {
          ++p;
          continue;
        }
        p = close + 1;
      } else {
        break;
      }
    }
    int length = static_cast<int>(p - start);
    if (length == 2 && std::strncmp(start, "if", 2) == 0) return 0;
    ps_.lexptr = p;
    return classify(start, length);
  }

  /// A keyword, a convenience variable, a number in the input radix, or a name.
  int classify(const char *start, int length) {
    std::string_view word(start, static_cast<size_t>(length));
    for (const keyword_row &row : keywords) {
      if (word != row.text) continue;
      value_.number = row.number;
      return row.code;
    }
    value_.text = string_token{start, length};
    if (*start == '$') {
      write_dollar_variable(ps_, value_.text);
      return token::TOKEN_VARIABLE;
    }
    java_token_value number;
    if (starts_like_radix_digit(*start) &&
        java_parse_number(context_, word, false, number) == token::TOKEN_INTEGER_LITERAL)
      return token::TOKEN_NAME_OR_INT;
    return token::TOKEN_IDENTIFIER;
  }

  java_parse_context &context_;
  parser_state &ps_;
  java_token_value &value_;
};

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

}  // namespace

int java_lex(java_parse_context &context, java_token_value &value) {
  return lexer(context, value).next();
}

int java_parse_number(java_parse_context &context, std::string_view text, bool parsed_float,
                      java_token_value &value) {
  const builtin_java_type_set &java = *builtin_java_type(context.ps.arch());
  if (parsed_float) {
    std::string copy(text);
    long double number = 0;
    int consumed = 0;
    if (std::sscanf(copy.c_str(), "%Lg%n", &number, &consumed) < 1) return token::TOKEN_ERROR;
    std::string_view rest = text.substr(static_cast<size_t>(consumed));
    // One suffix letter may follow; the last character names the type.
    if (rest.size() > 1) return token::TOKEN_ERROR;
    char last = text.back();
    value.floating.dval = number;
    if (last == 'f' || last == 'F') {
      value.floating.type = builtin_type(context.ps.arch())->bt_float;
    } else if (is_digit(last) || last == '.' || last == 'd' || last == 'D') {
      value.floating.type = builtin_type(context.ps.arch())->bt_double;
    } else {
      return token::TOKEN_ERROR;
    }
    if (!rest.empty() && !std::strchr("fFdD", rest[0])) return token::TOKEN_ERROR;
    return token::TOKEN_FLOATING_POINT_LITERAL;
  }

  ULONGEST base = input_radix;
  if (text.size() >= 3 && text[0] == '0') {
    char prefix = text[1];
    if (prefix == 'x' || prefix == 'X') {
      base = 16;
      text.remove_prefix(2);
    } else if (prefix == 't' || prefix == 'T' || prefix == 'd' || prefix == 'D') {
      base = 10;
      text.remove_prefix(2);
    } else {
      base = 8;
    }
  } else if (text.size() >= 2 && text[0] == '0') {
    base = 8;
  }
  type *of = java.builtin_int;
  if (!text.empty() && (text.back() == 'l' || text.back() == 'L')) {
    of = java.builtin_long;
    text.remove_suffix(1);
  }
  constexpr ULONGEST limit = std::numeric_limits<ULONGEST>::max();
  ULONGEST number = 0;
  for (char c : text) {
    int digit = digit_value(c);
    if (digit < 0 || static_cast<ULONGEST>(digit) >= base) return token::TOKEN_ERROR;
    if (number > limit / base || number * base > limit - static_cast<ULONGEST>(digit))
      error(_("Numeric constant too large"));
    number = number * base + static_cast<ULONGEST>(digit);
  }
  if (of == java.builtin_int && number > 0x80000000ULL)
    of = builtin_type(context.ps.arch())->bt_unsigned_long_long;
  value.integer.val = number;
  value.integer.type = of;
  return token::TOKEN_INTEGER_LITERAL;
}
