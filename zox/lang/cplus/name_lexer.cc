// The tokens of C++ names: keywords, the phrases of special names, operators and literals.

#include <array>

#include "pallum/char_class.h"
#include "zox/lang/cplus/name_grammar.h"
#include "zox/lang/cplus/name_parse_state.h"

namespace {

using token = cp_name_grammar::parser::token;

struct keyword {
  std::string_view text;
  int code;
  demangle_component_kind special = DCK_NAME;  ///< Of a phrase that opens a special name.
};

/// By the length of the identifier that begins them; the phrases are compared whole.
constexpr keyword keywords[] = {
    {"VTT for ", token::TOKEN_SPECIAL_NAME_PREFIX, DCK_VTT},
    {"non-virtual thunk to ", token::TOKEN_SPECIAL_NAME_PREFIX, DCK_THUNK},
    {"new", token::TOKEN_NEW},
    {"int", token::TOKEN_INT_KEYWORD},
    {"void", token::TOKEN_VOID_KEYWORD},
    {"bool", token::TOKEN_BOOL_KEYWORD},
    {"char", token::TOKEN_CHAR_KEYWORD},
    {"enum", token::TOKEN_ENUM},
    {"long", token::TOKEN_LONG},
    {"true", token::TOKEN_TRUEKEYWORD},
    {"guard variable for ", token::TOKEN_SPECIAL_NAME_PREFIX, DCK_GUARD},
    {"false", token::TOKEN_FALSEKEYWORD},
    {"class", token::TOKEN_CLASS},
    {"union", token::TOKEN_UNION},
    {"float", token::TOKEN_FLOAT_KEYWORD},
    {"short", token::TOKEN_SHORT},
    {"const", token::TOKEN_CONST_KEYWORD},
    {"global constructors keyed to ", token::TOKEN_GLOBAL_KEYED, DCK_GLOBAL_CONSTRUCTORS},
    {"global destructors keyed to ", token::TOKEN_GLOBAL_KEYED, DCK_GLOBAL_DESTRUCTORS},
    {"vtable for ", token::TOKEN_SPECIAL_NAME_PREFIX, DCK_VTABLE},
    {"delete", token::TOKEN_DELETE},
    {"struct", token::TOKEN_STRUCT},
    {"signed", token::TOKEN_SIGNED_KEYWORD},
    {"sizeof", token::TOKEN_SIZEOF},
    {"double", token::TOKEN_DOUBLE_KEYWORD},
    {"virtual thunk to ", token::TOKEN_SPECIAL_NAME_PREFIX, DCK_VIRTUAL_THUNK},
    {"wchar_t", token::TOKEN_WCHAR_T_KEYWORD},
    {"typeinfo for ", token::TOKEN_SPECIAL_NAME_PREFIX, DCK_TYPEINFO},
    {"typeinfo fn for ", token::TOKEN_SPECIAL_NAME_PREFIX, DCK_TYPEINFO_FN},
    {"typeinfo name for ", token::TOKEN_SPECIAL_NAME_PREFIX, DCK_TYPEINFO_NAME},
    {"operator", token::TOKEN_OPERATOR},
    {"restrict", token::TOKEN_RESTRICT_KEYWORD},
    {"unsigned", token::TOKEN_UNSIGNED},
    {"template", token::TOKEN_TEMPLATE},
    {"volatile", token::TOKEN_VOLATILE_KEYWORD},
    {"covariant return thunk to ", token::TOKEN_SPECIAL_NAME_PREFIX, DCK_COVARIANT_THUNK},
    {"reference temporary for ", token::TOKEN_SPECIAL_NAME_PREFIX, DCK_REFTEMP},
    {"static_cast", token::TOKEN_STATIC_CAST},
    {"construction vtable for ", token::TOKEN_CTOR_VTABLE_PREFIX},
    {"dynamic_cast", token::TOKEN_DYNAMIC_CAST},
    {"reinterpret_cast", token::TOKEN_REINTERPRET_CAST},
};

/// The length of the identifier that a keyword's first word is.
size_t first_word_length(std::string_view text) {
  size_t length = 0;
  while (length < text.size() && (is_identifier_char(text[length]) || text[length] == '$'))
    ++length;
  return length;
}

bool is_name_char(char c) { return is_identifier_char(c) || c == '$'; }

class lexer {
public:
  lexer(cp_name_state &state, cp_token_value &value) : state_(state), value_(value) {}

  int next() {
    std::string_view &in = state_.lexptr;
    while (!in.empty() && (in[0] == ' ' || in[0] == '\t' || in[0] == '\n')) in.remove_prefix(1);
    state_.prev_lexptr = in;
    if (in.empty()) return 0;
    char c = in[0];
    char c1 = in.size() > 1 ? in[1] : '\0';
    switch (c) {
    case '+':
      if (c1 == '=') return spelled(2, token::TOKEN_ASSIGN_MODIFY, "+=");
      if (c1 == '+') return take(2, token::TOKEN_INCREMENT);
      return take(1, '+');
    case '-':
      if (c1 == '=') return spelled(2, token::TOKEN_ASSIGN_MODIFY, "-=");
      if (c1 == '-') return take(2, token::TOKEN_DECREMENT);
      if (c1 == '>') return take(2, token::TOKEN_ARROW);
      if (in.starts_with("-in-")) return take(4, token::TOKEN_IN_SEPARATOR);
      if (is_digit(c1)) return number();
      return take(1, '-');
    case '*':
      if (c1 == '=') return spelled(2, token::TOKEN_ASSIGN_MODIFY, "*=");
      return take(1, '*');
    case '/':
      if (c1 == '=') return spelled(2, token::TOKEN_ASSIGN_MODIFY, "/=");
      return take(1, '/');
    case '%':
      if (c1 == '=') return spelled(2, token::TOKEN_ASSIGN_MODIFY, "%=");
      return take(1, '%');
    case '^':
      if (c1 == '=') return spelled(2, token::TOKEN_ASSIGN_MODIFY, "^=");
      return take(1, '^');
    case '&':
      if (c1 == '=') return spelled(2, token::TOKEN_ASSIGN_MODIFY, "&=");
      if (c1 == '&') return take(2, token::TOKEN_ANDAND);
      return take(1, '&');
    case '|':
      if (c1 == '=') return spelled(2, token::TOKEN_ASSIGN_MODIFY, "|=");
      if (c1 == '|') return take(2, token::TOKEN_OROR);
      return take(1, '|');
    case '!':
      if (c1 == '=') return spelled(2, token::TOKEN_NOTEQUAL, "!=");
      return take(1, '!');
    case '=':
      if (c1 == '=') return spelled(2, token::TOKEN_EQUAL, "==");
      return take(1, '=');
    case '<':
      if (in.starts_with("<<=")) return spelled(3, token::TOKEN_ASSIGN_MODIFY, "<<=");
      if (c1 == '<') return spelled(2, token::TOKEN_LSH, "<<");
      if (c1 == '=') return spelled(2, token::TOKEN_LEQ, "<=");
      return take(1, '<');
    case '>':
      if (in.starts_with(">>=")) return spelled(3, token::TOKEN_ASSIGN_MODIFY, ">>=");
      if (c1 == '>') return spelled(2, token::TOKEN_RSH, ">>");
      if (c1 == '=') return spelled(2, token::TOKEN_GEQ, ">=");
      return take(1, '>');
    case ':':
      if (c1 == ':') return take(2, token::TOKEN_COLONCOLON);
      return take(1, ':');
    case '.':
      if (in.starts_with("...")) return take(3, token::TOKEN_ELLIPSIS);
      if (is_digit(c1)) return number();
      return take(1, '.');
    case '(': {
      constexpr std::string_view anonymous = "(anonymous namespace)";
      if (!in.starts_with(anonymous)) return take(1, '(');
      value_.comp = state_.name(in.substr(0, anonymous.size()));
      return take(anonymous.size(), token::TOKEN_NAME);
    }
    case ')':
    case ',':
    case '?':
    case '@':
    case '[':
    case ']':
    case '{':
    case '}':
    case '~': return take(1, c);
    case '"': state_.error("unexpected string literal"); return token::TOKEN_ERROR;
    case '\'': return character();
    default: break;
    }
    if (is_digit(c)) return number();
    if (is_alpha(c) || c == '_' || c == '$') return identifier();
    state_.error("invalid character");
    return token::TOKEN_ERROR;
  }

private:
  int take(size_t length, int code) {
    state_.lexptr.remove_prefix(length);
    return code;
  }

  int spelled(size_t length, int code, std::string_view spelling) {
    value_.spelling = spelling;
    return take(length, code);
  }

  int character() {
    std::string_view in = state_.lexptr;
    std::string_view rest = in.substr(1);
    if (rest.empty()) return invalid_character();
    if (rest[0] == '\\') {
      rest.remove_prefix(1);
      cp_parse_escape(rest);
    } else if (rest[0] == '\'') {
      state_.error("empty character constant");
      return token::TOKEN_ERROR;
    } else {
      rest.remove_prefix(1);
    }
    if (rest.empty() || rest[0] != '\'') return invalid_character();
    size_t length = in.size() - rest.size() + 1;
    value_.comp =
        state_.fill(DCK_LITERAL, state_.builtin("char"), state_.name(in.substr(0, length)));
    return take(length, token::TOKEN_INT);
  }

  int invalid_character() {
    state_.error("invalid character constant");
    return token::TOKEN_ERROR;
  }

  /// Scanned as the expression lexer does, and then told apart by the digits and suffixes.
  int number() {
    std::string_view in = state_.lexptr;
    bool negative = in[0] == '-';
    size_t at = negative ? 1 : 0;
    bool hex = false;
    if (in.size() > at + 1 && in[at] == '0') {
      char prefix = in[at + 1];
      if (prefix == 'x' || prefix == 'X') {
        at += 2;
        hex = true;
      } else if (prefix == 't' || prefix == 'T' || prefix == 'd' || prefix == 'D') {
        at += 2;
      }
    }
    bool got_dot = false, got_e = false;
    for (; at < in.size(); ++at) {
      char c = in[at];
      if (!hex && !got_e && (c == 'e' || c == 'E')) {
        got_dot = got_e = true;
      } else if (!got_dot && c == '.') {
        got_dot = true;
      } else if (got_e && (in[at - 1] == 'e' || in[at - 1] == 'E') && (c == '-' || c == '+')) {
        continue;
      } else if (!is_alnum(c)) {
        break;
      }
    }
    std::string_view text = in.substr(0, at);
    std::string_view digits = text.substr(negative ? 1 : 0);
    int code = got_dot ? floating(digits) : integer(digits);
    if (code == token::TOKEN_ERROR) return code;
    if (negative) value_.comp->kind = DCK_LITERAL_NEG;
    return take(text.size(), code);
  }

  int floating(std::string_view digits) {
    char last = digits.back();
    const char *type = "double";
    if (last == 'f' || last == 'F') {
      type = "float";
      digits.remove_suffix(1);
    } else if (last == 'l' || last == 'L') {
      type = "long double";
      digits.remove_suffix(1);
    } else if (!is_digit(last) && last != '.') {
      state_.error("invalid number");
      return token::TOKEN_ERROR;
    }
    value_.comp = state_.fill(DCK_LITERAL, state_.builtin(type), state_.name(digits));
    return token::TOKEN_FLOAT;
  }

  int integer(std::string_view digits) {
    int longs = 0;
    bool is_unsigned = false;
    while (!digits.empty()) {
      char last = digits.back();
      if (last == 'l' || last == 'L') {
        ++longs;
      } else if (last == 'u' || last == 'U') {
        is_unsigned = true;
      } else {
        break;
      }
      digits.remove_suffix(1);
    }
    static constexpr std::array<const char *, 3> signed_types = {"int", "long", "long long"};
    static constexpr std::array<const char *, 3> unsigned_types = {"unsigned int", "unsigned long",
                                                                   "unsigned long long"};
    size_t width = longs > 2 ? 2 : longs;
    const char *type = is_unsigned ? unsigned_types[width] : signed_types[width];
    value_.comp = state_.fill(DCK_LITERAL, state_.builtin(type), state_.name(digits));
    return token::TOKEN_INT;
  }

  int identifier() {
    std::string_view in = state_.lexptr;
    size_t length = first_word_length(in);
    for (const keyword &row : keywords) {
      if (first_word_length(row.text) != length || !in.starts_with(row.text)) continue;
      if (row.code == token::TOKEN_SPECIAL_NAME_PREFIX) value_.special.kind = row.special;
      if (row.code == token::TOKEN_GLOBAL_KEYED) return keyed(row);
      return take(row.text.size(), row.code);
    }
    value_.comp = state_.name(in.substr(0, length));
    return take(length, token::TOKEN_NAME);
  }

  /// "global constructors keyed to" names a symbol, which is taken whole.
  int keyed(const keyword &row) {
    std::string_view symbol = state_.lexptr.substr(row.text.size());
    size_t length = symbol_end(symbol);
    if (length == 0) {
      state_.lexptr.remove_prefix(row.text.size());
      state_.prev_lexptr = state_.lexptr;
      state_.error("syntax error");
      return token::TOKEN_ERROR;
    }
    value_.comp = state_.special(row.special, state_.name(symbol.substr(0, length)));
    return take(row.text.size() + length, token::TOKEN_GLOBAL_KEYED);
  }

  cp_name_state &state_;
  cp_token_value &value_;
};

}  // namespace

int cpname_lex(cp_name_state &state, cp_token_value &value) { return lexer(state, value).next(); }

size_t symbol_end(std::string_view text) {
  size_t length = 0;
  while (length < text.size() && (is_name_char(text[length]) || text[length] == '.')) ++length;
  return length;
}

int cp_parse_escape(std::string_view &text) {
  // "\^\" masks whatever escape follows, so a chain of them is read in a loop.
  int mask = ~0;
  for (;;) {
    if (text.empty()) return 0;
    char c = text[0];
    text.remove_prefix(1);
    switch (c) {
    case 'a': return 7 & mask;
    case 'b': return 8 & mask;
    case 'e': return 27 & mask;
    case 'f': return 12 & mask;
    case 'n': return 10 & mask;
    case 'r': return 13 & mask;
    case 't': return 9 & mask;
    case 'v': return 11 & mask;
    case '\n': return -2 & mask;
    case '^': {
      if (text.empty()) return '^' & mask;
      char next = text[0];
      text.remove_prefix(1);
      if (next == '?') return 127 & mask;
      if (next != '\\') return next & 31;
      mask = 31;
      continue;
    }
    default: break;
    }
    if (!is_octal_digit(c)) return static_cast<unsigned char>(c) & mask;
    int number = c - '0';
    for (int more = 0; more < 2 && !text.empty() && is_octal_digit(text[0]); ++more) {
      number = number * 8 + (text[0] - '0');
      text.remove_prefix(1);
    }
    return number & mask;
  }
}
