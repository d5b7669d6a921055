// The tokens of Fortran expressions.
//
// Operators such as ".and." and the logical constants are spelled all in lower or all in upper
// case.  Keywords that name types are lower case and match whole names only, so that a
// variable such as realpart can be named.

#include <cstdlib>
#include <cstring>

#include "pallum/char_class.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/expr/lexing.h"
#include "zox/lang/fortran/f_expression.h"
#include "zox/lang/fortran/f_lang.h"
#include "zox/lang/fortran/f_parse_context.h"
#include "zox/lang/language.h"
#include "zox/symtab/symtab.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"

namespace {

using token = f_grammar::parser::token;

struct token_row {
  const char *text;
  int code;
};

// The logical constants are kept apart from dot_ops because they carry a value to the grammar as
// well as a code.
constexpr struct {
  const char *text;
  int value;
} boolean_values[] = {{".true.", 1}, {".TRUE.", 1}, {".false.", 0}, {".FALSE.", 0}};

// Each spelling ends with its dot, so none is a prefix of another (".ne." and ".neqv." differ at
// the fourth character) and the order of rows does not matter.
constexpr token_row dot_ops[] = {
    {".and.", token::TOKEN_BOOL_AND},   {".AND.", token::TOKEN_BOOL_AND},
    {".or.", token::TOKEN_BOOL_OR},     {".OR.", token::TOKEN_BOOL_OR},
    {".not.", token::TOKEN_BOOL_NOT},   {".NOT.", token::TOKEN_BOOL_NOT},
    {".eqv.", token::TOKEN_EQUAL},      {".EQV.", token::TOKEN_EQUAL},
    {".eq.", token::TOKEN_EQUAL},       {".EQ.", token::TOKEN_EQUAL},
    {".NEQV.", token::TOKEN_NOTEQUAL},  {".neqv.", token::TOKEN_NOTEQUAL},
    {".ne.", token::TOKEN_NOTEQUAL},    {".NE.", token::TOKEN_NOTEQUAL},
    {".le.", token::TOKEN_LEQ},         {".LE.", token::TOKEN_LEQ},
    {".ge.", token::TOKEN_GEQ},         {".GE.", token::TOKEN_GEQ},
    {".gt.", token::TOKEN_GREATERTHAN}, {".GT.", token::TOKEN_GREATERTHAN},
    {".lt.", token::TOKEN_LESSTHAN},    {".LT.", token::TOKEN_LESSTHAN},
};

// The order is free here too, since whole words are compared. "complex" and "complex_8" give the
// same token.
constexpr token_row f77_keywords[] = {
    {"complex_16", token::TOKEN_COMPLEX_S16_KEYWORD},
    {"complex_32", token::TOKEN_COMPLEX_S32_KEYWORD},
    {"character", token::TOKEN_CHARACTER},
    {"integer_2", token::TOKEN_INT_S2_KEYWORD},
    {"logical_1", token::TOKEN_LOGICAL_S1_KEYWORD},
    {"logical_2", token::TOKEN_LOGICAL_S2_KEYWORD},
    {"complex_8", token::TOKEN_COMPLEX_S8_KEYWORD},
    {"integer", token::TOKEN_INT_KEYWORD},
    {"logical", token::TOKEN_LOGICAL_KEYWORD},
    {"real_16", token::TOKEN_REAL_S16_KEYWORD},
    {"complex", token::TOKEN_COMPLEX_S8_KEYWORD},
    {"sizeof", token::TOKEN_SIZEOF},
    {"real_8", token::TOKEN_REAL_S8_KEYWORD},
    {"real", token::TOKEN_REAL_KEYWORD},
};

bool starts(const char *text, const char *prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Reads a single token and is made anew for each one; the position lives in the parser state,
// which it moves forward.
class lexer {
public:
  lexer(f_parse_context &context, f_token_value &value)
      : context_(context), ps_(context.ps), value_(value) {}

  int next() {
    for (;;) {
      // Set again after each blank, so that it ends up at the token itself; f_error goes back to
      // it.
      ps_.prev_lexptr = ps_.lexptr;
      const char *p = ps_.lexptr;
      if (*p == '.') {
        for (const auto &row : boolean_values) {
          if (!starts(p, row.text)) continue;
          ps_.lexptr += std::strlen(row.text);
          value_.integer.val = row.value;
          return token::TOKEN_BOOLEAN_LITERAL;
        }
      }
      for (const token_row &row : dot_ops) {
        if (!starts(p, row.text)) continue;
        ps_.lexptr += std::strlen(row.text);
        return row.code;
      }
      // Must come before the single-character operators, or "**" would be read as two "*".
      if (p[0] == '*' && p[1] == '*') {
        ps_.lexptr += 2;
        return token::TOKEN_STARSTAR;
      }
      char c = *p;
      if (std::optional<int> separator = lex_separator(ps_)) {
        if (*separator == lex_blank) continue;
        return *separator;
      }
      switch (c) {
      case '.':
        // Dotted operators and constants are already ruled out, so a dot starts a number such as
        // .5 only if a digit follows; otherwise it is a token by itself.
        if (!is_digit(p[1])) {
          ++ps_.lexptr;
          return c;
        }
        return number();
      case '\'':
        // On 0 the position has not moved. The quote is not among the operators below, so an empty
        // or unterminated literal ends in name(), which reports it as an invalid character.
        if (int code = string()) return code;
        break;
      default: break;
      }
      if (is_digit(c)) return number();
      // The test for a null byte is needed because strchr would find the terminator of its own
      // list.
      if (c && c != '\'' && std::strchr("!%&*+-/:<=>?@[]^{|}~", c)) {
        ++ps_.lexptr;
        return c;
      }
      return name();
    }
  }

private:
  int number() {
    // A Fortran exponent is written with E, or with D for double precision.
    return lex_numeral(
        ps_, token::TOKEN_ERROR, _("Invalid number \"%s\"."),
        [this](std::string_view text, bool is_float) {
          return f_parse_number(context_, text, is_float, value_);
        },
        "ed", false);
  }

  /// A literal between single quotes, '' standing for a quote; 0 when there is none.
  int string() {
    std::string bytes;
    const char *p = ps_.lexptr + 1;
    for (;;) {
      if (*p == '\0') return 0;
      // A doubled quote stands for one, so 'it''s' yields it's; a single quote closes the literal.
      if (*p == '\'') {
        if (p[1] != '\'') break;
        bytes.push_back('\'');
        p += 2;
        continue;
      }
      bytes.push_back(*p++);
    }
    if (bytes.empty()) return 0;
    ps_.lexptr = p + 1;
    // The token only points at the bytes, so they are stored in the context, which outlives this
    // lexer. That container must not move its elements while tokens refer to them.
    const std::string &kept = context_.kept.emplace_back(std::move(bytes));
    value_.text = {kept.data(), static_cast<int>(kept.size())};
    return token::TOKEN_STRING_LITERAL;
  }

  int name() {
    const char *start = ps_.lexptr;
    char c = *start;
    if (!(c == '_' || c == '$' || is_alpha(c)))
      error(_("Invalid character '%c' in expression."), c);
    const char *p = start;
    while (is_alnum(*p) || *p == '_' || *p == '$') ++p;
    int length = static_cast<int>(p - start);
    // The word "if" ends the expression: 0 is the end-of-input code, and the position stays before
    // the word for the caller to read on. Longer names such as iffy are not affected.
    if (length == 2 && start[0] == 'i' && start[1] == 'f') return 0;
    ps_.lexptr = p;
    std::string_view word(start, static_cast<size_t>(length));
    // Keywords are whole names: realpart and integer_x are names of the program.
    for (const token_row &row : f77_keywords)
      if (word == row.text) return row.code;
    string_token text{start, length};
    if (c == '$') {
      write_dollar_variable(ps_, text);
      return token::TOKEN_VARIABLE;
    }
    // The name is a slice of the input, so the lookups get a copy that ends where the name does.
    const char *copy = copy_name(ps_, text);
    symbol *found = lookup_symbol(copy, ps_.expression_context_block, VAR_DOMAIN, nullptr);
    if (found && found->aclass == LOC_TYPEDEF) {
      value_.type_name = {text, found->type};
      return token::TOKEN_TYPENAME;
    }
    // Tried even when a symbol was found, so a primitive type's name wins over a variable spelled
    // the same; only a typedef symbol comes before it.
    if (type *primitive =
            language_lookup_primitive_type_by_name(ps_.language(), ps_.arch(), copy)) {
      value_.type_name = {text, primitive};
      return token::TOKEN_TYPENAME;
    }
    // In radix 16 an unknown name such as ff is also the number 255. The grammar has to choose, so
    // only the text is passed on and the parsed number is dropped.
    if (!found && starts_like_radix_digit(c)) {
      f_token_value number;
      if (f_parse_number(context_, word, false, number) == token::TOKEN_INT) {
        value_.name = {text, nullptr};
        return token::TOKEN_NAME_OR_INT;
      }
    }
    value_.name = {text, found};
    return token::TOKEN_NAME;
  }

  f_parse_context &context_;
  parser_state &ps_;
  f_token_value &value_;
};

}  // namespace

int f_lex(f_parse_context &context, f_token_value &value) { return lexer(context, value).next(); }

// Sets `value` and returns the token code, or TOKEN_ERROR for a character that is no digit of the
// base. It serves both the numbers and the names that may be numbers.
int f_parse_number(f_parse_context &context, std::string_view text, bool parsed_float,
                   f_token_value &value) {
  if (parsed_float) {
    // atof knows no D exponent, so 1.5d3 becomes 1.5e3, which is 1500.
    std::string copy(text);
    for (char &c : copy)
      if (c == 'd' || c == 'D') c = 'e';
    value.floating = std::atof(copy.c_str());
    return token::TOKEN_FLOAT;
  }
  ULONGEST base = input_radix;
  size_t at = 0;
  // 0x selects hexadecimal, 0t and 0d decimal, and any other leading zero octal, so 017 is 15. A
  // prefix needs a digit after it: in radix 16 a bare 0d keeps the radix and reads as 13.
  if (!text.empty() && text[0] == '0' && text.size() > 1) {
    char second = static_cast<char>(text[1] | 0x20);
    if (second == 'x' || second == 't' || second == 'd') {
      if (text.size() >= 3) {
        base = second == 'x' ? 16 : 10;
        at = 2;
      }
    } else {
      base = 8;
    }
  }
  ULONGEST number = 0, previous = 0;
  bool is_unsigned = false, is_long = false;
  for (; at < text.size(); ++at) {
    char c = static_cast<char>(is_alpha(text[at]) ? text[at] | 0x20 : text[at]);
    // One suffix letter is accepted, in last place. Neither letter is a digit in any base up to
    // 16, so no digit is lost to it.
    if (at + 1 == text.size() && (c == 'l' || c == 'u')) {
      (c == 'l' ? is_long : is_unsigned) = true;
      break;
    }
    ULONGEST digit;
    if (is_digit(c))
      digit = static_cast<ULONGEST>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<ULONGEST>(c - 'a' + 10);
    else
      return token::TOKEN_ERROR;
    if (digit >= base) return token::TOKEN_ERROR;
    number = number * base + digit;
    // As signed values, a number that does not grow has reached the sign bit or wrapped. The
    // sixteenth f of 0xffffffffffffffff turns it into -1, which marks it unsigned. Zero is exempt
    // because of leading zeros.
    if (number != 0 && static_cast<LONGEST>(number) <= static_cast<LONGEST>(previous))
      is_unsigned = true;
    if (range_check != check_off && is_unsigned && number != 0 &&
        static_cast<uint32_t>(previous) >= static_cast<uint32_t>(number))
      range_error(_("Overflow on numeric constant."));
    previous = number;
  }
  zoxarch *arch = context.ps.arch();
  const builtin_type_set &types = *builtin_type(arch);
  int int_bits = zoxarch_int_bit(arch), long_bits = zoxarch_long_bit(arch);
  type *signed_type, *unsigned_type;
  ULONGEST high_bit;
  // Shifting by the full 64 bits would be undefined, hence the test on int_bits. With a 32-bit int
  // and a 64-bit long, 4294967296 >> 32 is 1 and needs long.
  bool wide =
      int_bits != long_bits && int_bits < 64 && (static_cast<LONGEST>(number) >> int_bits) != 0;
  if (wide || is_long) {
    signed_type = types.bt_long;
    unsigned_type = types.bt_unsigned_long;
    high_bit = ULONGEST{1} << (long_bits - 1);
  } else {
    signed_type = types.bt_int;
    unsigned_type = types.bt_unsigned_int;
    high_bit = ULONGEST{1} << (int_bits - 1);
  }
  value.integer.val = static_cast<LONGEST>(number);
  // With a 32-bit int, 3000000000 is not wide but has bit 31 set, so it becomes unsigned int.
  value.integer.type = is_unsigned || (number & high_bit) ? unsigned_type : signed_type;
  return token::TOKEN_INT;
}

void f_error(parser_state &state, const char *message) {
  // Goes back to the start of the last token, so that the message quotes the text that caused it;
  // the pointer is null if no token has been read.
  if (state.prev_lexptr) state.lexptr = state.prev_lexptr;
  error(_("A %s in expression, near `%s'."), message ? message : "error", state.lexptr);
}
