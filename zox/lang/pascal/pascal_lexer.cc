// The tokens of Pascal expressions.
//
// Operators and keywords match in any case.  A name is looked up as written, then upper-cased,
// then capitalised, since compilers record Pascal names in different cases; the spelling that
// was found is the one the token carries.  After "." a name is a field when the type read so far
// has one of that name.

#include <cstdio>
#include <cstring>

#include "pallum/char_class.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/scanning.h"
#include "zox/expr/lexing.h"
#include "zox/lang/language.h"
#include "zox/lang/pascal/pascal_expression.h"
#include "zox/lang/pascal/pascal_lang.h"
#include "zox/lang/pascal/pascal_parse_context.h"
#include "zox/symtab/block.h"
#include "zox/symtab/symtab.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"

namespace {

using token = pascal_grammar::parser::token;

struct operator_row {
  const char *text;
  int code;
};

constexpr operator_row tokentab3[] = {
    {"shr", token::TOKEN_RSH},       {"shl", token::TOKEN_LSH},       {"and", token::TOKEN_ANDAND},
    {"div", token::TOKEN_DIV},       {"not", token::TOKEN_NOT},       {"mod", token::TOKEN_MOD},
    {"inc", token::TOKEN_INCREMENT}, {"dec", token::TOKEN_DECREMENT}, {"xor", token::TOKEN_XOR},
};

constexpr operator_row tokentab2[] = {
    {"or", token::TOKEN_OR},  {"<>", token::TOKEN_NOTEQUAL}, {"<=", token::TOKEN_LEQ},
    {">=", token::TOKEN_GEQ}, {":=", token::TOKEN_ASSIGN},   {"::", token::TOKEN_COLONCOLON},
};

bool continues_word(int c) { return is_alnum(c) || c == '_'; }

void upper_case(std::string &name) {
  for (char &c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void capitalise(std::string &name) {
  for (size_t i = 0; i < name.size(); ++i) {
    char &c = name[i];
    if (i == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (i > 0 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

class lexer {
public:
  lexer(pascal_parse_context &context, pascal_token_value &value)
      : context_(context), ps_(context.ps), value_(value) {}

  int next() {
    for (;;) {
      ps_.prev_lexptr = ps_.lexptr;
      if (int code = operator_token()) return code;
      const char *p = ps_.lexptr;
      char c = *p;
      if (std::optional<int> separator = lex_separator(ps_)) {
        if (*separator == lex_blank) continue;
        return *separator;
      }
      switch (c) {
      case '.':
        if (is_digit(p[1])) return number();
        ++ps_.lexptr;
        return c;
      case '\'': return quoted();
      case '"': return string();
      default: break;
      }
      if (is_digit(c)) return number();
      if (std::strchr("!&*+-/:<=>?@[]^{|}~", c)) {
        ++ps_.lexptr;
        return c;
      }
      if (!(c == '_' || c == '$' || is_alpha(c)) || static_cast<unsigned char>(c) >= 0x7f)
        error(_("Invalid character '%c' in expression."), c);
      return name(p);
    }
  }

private:
  int operator_token() {
    const operator_row *row =
        match_operator(ps_.lexptr, tokentab3, 3, operator_match::any_case_word);
    if (!row) row = match_operator(ps_.lexptr, tokentab2, 2, operator_match::any_case_word);
    if (!row) return 0;
    ps_.lexptr += std::strlen(row->text);
    return row->code;
  }

  int number() {
    return lex_numeral(ps_, token::TOKEN_ERROR, _("Invalid number \"%s\"."),
                       [this](std::string_view text, bool is_float) {
                         return pascal_parse_number(context_, text, is_float, value_);
                       });
  }

  /// A character constant, or a name in single quotes.
  int quoted() {
    const quoted_constant quoted =
        scan_character_constant(ps_, {.empty = _("Empty character constant."),
                                      .too_short = _("Invalid character constant."),
                                      .unmatched = _("Unmatched single quote.")});
    if (quoted.character) {
      value_.integer.val = *quoted.character;
      value_.integer.type = builtin_type(ps_.arch())->bt_char;
      value_.floating.type = nullptr;
      return token::TOKEN_INT;
    }
    return classify(quoted.name.data(), static_cast<int>(quoted.name.size()));
  }

  int string() {
    std::string bytes = scan_escaped_string(ps_, _("Unterminated string in expression."));
    const std::string &kept = context_.kept.emplace_back(std::move(bytes));
    value_.text = {kept.data(), static_cast<int>(kept.size())};
    return token::TOKEN_STRING;
  }

  int name(const char *start) {
    const char *p = start;
    for (;;) {
      if (*p == '<') {
        const char *close = template_end(p);
        if (!close) break;
        p = close;
        continue;
      }
      if (!(continues_word(*p) || *p == '$')) break;
      ++p;
    }
    int length = static_cast<int>(p - start);
    if (length == 2 && (start[0] | 0x20) == 'i' && (start[1] | 0x20) == 'f') return 0;
    ps_.lexptr = p;
    return classify(start, length);
  }

  /// Just past the ">" that matches the "<" at `p`, or null.
  static const char *template_end(const char *p) {
    int depth = 0;
    for (; *p; ++p) {
      if (*p == '<') ++depth;
      if (*p == '>' && --depth == 0) return p + 1;
    }
    return nullptr;
  }

  int keyword(const std::string &upper) {
    if (upper == "OBJECT" || upper == "CLASS") return token::TOKEN_CLASS;
    if (upper == "RECORD") return token::TOKEN_STRUCT;
    if (upper == "SIZEOF") return token::TOKEN_SIZEOF;
    if (upper == "FALSE") {
      value_.integer.val = 0;
      return token::TOKEN_FALSEKEYWORD;
    }
    if (upper == "TRUE") {
      value_.integer.val = 1;
      return token::TOKEN_TRUEKEYWORD;
    }
    if (upper == "SELF" && lookup_symbol("this", ps_.expression_context_block, VAR_DOMAIN, nullptr))
      return token::TOKEN_THIS;
    return 0;
  }

  struct found_name {
    symbol *sym = nullptr;
    bool field = false;
    bool field_of_this = false;
    bool any() const { return sym || field || field_of_this; }
  };

  found_name look_up(const std::string &name) {
    found_name found;
    if (context_.search_field && context_.current_type) {
      found.field = lookup_struct_elt_type(context_.current_type, name, if_missing::return_null);
      if (found.field) return found;
    }
    int field_of_this = 0;
    found.sym = lookup_symbol(name, ps_.expression_context_block, VAR_DOMAIN, &field_of_this);
    found.field_of_this = field_of_this != 0;
    return found;
  }

  int classify(const char *start, int length) {
    std::string spelled(start, static_cast<size_t>(length));
    std::string upper = spelled;
    upper_case(upper);
    if (int code = keyword(upper)) return code;
    string_token text{start, length};
    value_.name = {};
    value_.name.stoken = text;
    value_.type_name = {};
    value_.type_name.stoken = text;
    if (spelled[0] == '$') {
      write_dollar_variable(ps_, text);
      return token::TOKEN_VARIABLE;
    }

    found_name found = look_up(spelled);
    if (!found.any()) {
      std::string other = upper;
      found = look_up(other);
      if (!found.any()) {
        other = spelled;
        capitalise(other);
        found = look_up(other);
      }
      if (found.any()) {
        const std::string &kept = context_.kept.emplace_back(std::move(other));
        text = {kept.data(), length};
        value_.name.stoken = text;
        value_.type_name.stoken = text;
      }
    }
    value_.name.sym = found.sym;
    value_.name.is_a_field_of_this = found.field_of_this;
    if (found.field) {
      value_.text = text;
      return token::TOKEN_FIELDNAME;
    }
    const char *copy = copy_name(ps_, text);
    if (found.sym && found.sym->aclass == LOC_BLOCK) return token::TOKEN_BLOCKNAME;
    if (!found.sym && lookup_symtab(copy)) return token::TOKEN_BLOCKNAME;
    if (found.sym && found.sym->aclass == LOC_TYPEDEF) {
      value_.type_name.type = nested_type(copy, found.sym)->type;
      return token::TOKEN_TYPENAME;
    }
    if (type *primitive =
            language_lookup_primitive_type_by_name(ps_.language(), ps_.arch(), copy)) {
      value_.type_name.type = primitive;
      return token::TOKEN_TYPENAME;
    }
    if (!found.sym && starts_like_radix_digit(copy[0])) {
      pascal_token_value number;
      if (pascal_parse_number(context_, text.text(), false, number) == token::TOKEN_INT)
        return token::TOKEN_NAME_OR_INT;
    }
    return token::TOKEN_NAME;
  }

  /// A typedef named by `first::inner::...`, as long as each step names one.  Every step is
  /// looked up after the first name, as the scope of the chain is always its first type.
  symbol *nested_type(const char *first, symbol *chosen) {
    std::string outer = first;
    for (;;) {
      const char *p = ps_.lexptr;
      while (*p == ' ' || *p == '\t') ++p;
      if (p[0] != ':' || p[1] != ':') return chosen;
      p += 2;
      while (*p == ' ' || *p == '\t') ++p;
      const char *inner = p;
      while (continues_word(*p) || *p == '$') ++p;
      if (p == inner) return chosen;
      std::string full = outer + "::" + std::string(inner, static_cast<size_t>(p - inner));
      symbol *found = lookup_symbol(full, ps_.expression_context_block, VAR_DOMAIN, nullptr);
      if (!found || found->aclass != LOC_TYPEDEF) return chosen;
      ps_.lexptr = p;
      chosen = found;
    }
  }

  pascal_parse_context &context_;
  parser_state &ps_;
  pascal_token_value &value_;
};

}  // namespace

int pascal_lex(pascal_parse_context &context, pascal_token_value &value) {
  value.floating.type = nullptr;
  return lexer(context, value).next();
}

int pascal_parse_number(pascal_parse_context &context, std::string_view text, bool parsed_float,
                        pascal_token_value &value) {
  zoxarch *arch = context.ps.arch();
  const builtin_type_set &types = *builtin_type(arch);
  if (parsed_float) {
    std::string copy(text);
    long double number = 0;
    char after = 0;
    if (std::sscanf(copy.c_str(), "%Lg%c", &number, &after) != 1) return token::TOKEN_ERROR;
    char last = copy.back();
    if (!is_digit(last) && last != '.') return token::TOKEN_ERROR;
    value.floating.dval = number;
    value.floating.type = types.bt_double;
    return token::TOKEN_FLOAT;
  }

  ULONGEST base = input_radix;
  size_t at = 0;
  if (text.size() >= 3 && text[0] == '0') {
    char prefix = static_cast<char>(text[1] | 0x20);
    if (prefix == 'x') {
      base = 16;
      at = 2;
    } else if (prefix == 't' || prefix == 'd') {
      base = 10;
      at = 2;
    }
  }
  if (at == 0 && text.size() > 1 && text[0] == '0') base = 8;

  ULONGEST number = 0, previous = 0;
  int longs = 0;
  bool is_unsigned = false, suffix = false;
  for (; at < text.size(); ++at) {
    char c = static_cast<char>(text[at] | (is_alpha(text[at]) ? 0x20 : 0));
    if (c == 'l') {
      ++longs;
      suffix = true;
      continue;
    }
    if (c == 'u') {
      is_unsigned = true;
      suffix = true;
      continue;
    }
    ULONGEST digit;
    if (is_digit(c))
      digit = static_cast<ULONGEST>(c - '0');
    else if (base > 10 && c >= 'a' && c <= 'f')
      digit = static_cast<ULONGEST>(c - 'a' + 10);
    else
      return token::TOKEN_ERROR;
    if (suffix || digit >= base) return token::TOKEN_ERROR;
    accumulate_digit(number, previous, base, digit, is_unsigned);
  }

  value.integer.val = static_cast<LONGEST>(number);
  value.integer.type = c_integer_literal_type(arch, number, longs, is_unsigned);
  return token::TOKEN_INT;
}

void pascal_error(parser_state &state, const char *message) {
  if (state.prev_lexptr) state.lexptr = state.prev_lexptr;
  error(_("A %s in expression, near `%s'."), message ? message : "error", state.lexptr);
}
