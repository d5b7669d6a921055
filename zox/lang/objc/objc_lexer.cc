// The tokens of Objective-C expressions.  An older relative of the C lexer, kept apart from it:
// no C++ keywords but "class" and "template", no suffixes on numbers, no wide literals, no
// macros; and "@" opens selector and string-object literals.

#include <cstring>

#include "pallum/char_class.h"
#include "zox/base/errors.h"
#include "zox/base/scanning.h"
#include "zox/cli/completion.h"
#include "zox/expr/expression.h"
#include "zox/expr/lexing.h"
#include "zox/lang/language.h"
#include "zox/lang/objc/objc_expression.h"
#include "zox/lang/objc/objc_lang.h"
#include "zox/lang/objc/objc_parse_context.h"
#include "zox/symtab/block.h"
#include "zox/symtab/symtab.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"

namespace {

using token = objc_grammar::parser::token;

// Pairs an operator's spelling with its token and, for the modifying assignments, the operation to
// apply: "+=" carries BINOP_ADD. The other rows hold BINOP_END, as they have no operation to pass
// on. A row must stand in the table for its length.
struct token_row {
  const char *text;
  int code;
  exp_opcode opcode;
};

constexpr token_row tokentab3[] = {
    {">>=", token::TOKEN_ASSIGN_MODIFY, BINOP_RSH},
    {"<<=", token::TOKEN_ASSIGN_MODIFY, BINOP_LSH},
};

constexpr token_row tokentab2[] = {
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
    {"->", token::TOKEN_ARROW, BINOP_END},
    {"&&", token::TOKEN_ANDAND, BINOP_END},
    {"||", token::TOKEN_OROR, BINOP_END},
    {"::", token::TOKEN_COLONCOLON, BINOP_END},
    {"<<", token::TOKEN_LSH, BINOP_END},
    {">>", token::TOKEN_RSH, BINOP_END},
    {"==", token::TOKEN_EQUAL, BINOP_END},
    {"!=", token::TOKEN_NOTEQUAL, BINOP_END},
    {"<=", token::TOKEN_LEQ, BINOP_END},
    {">=", token::TOKEN_GEQ, BINOP_END},
};

struct keyword {
  const char *text;
  int code;
  // Holds a word back from the keywords unless the language in use is C++, so in Objective-C
  // "class" is looked up like a user's name.
  bool cplus_only;
};

constexpr keyword keywords[] = {
    {"int", token::TOKEN_INT_KEYWORD, false},   {"enum", token::TOKEN_ENUM, false},
    {"long", token::TOKEN_LONG, false},         {"union", token::TOKEN_UNION, false},
    {"short", token::TOKEN_SHORT, false},       {"const", token::TOKEN_CONST_KEYWORD, false},
    {"struct", token::TOKEN_STRUCT, false},     {"signed", token::TOKEN_SIGNED_KEYWORD, false},
    {"sizeof", token::TOKEN_SIZEOF, false},     {"double", token::TOKEN_DOUBLE_KEYWORD, false},
    {"unsigned", token::TOKEN_UNSIGNED, false}, {"volatile", token::TOKEN_VOLATILE_KEYWORD, false},
    {"class", token::TOKEN_CLASS, true},        {"template", token::TOKEN_TEMPLATE, true},
};

// Counting "$" as a name character lets "$pc" arrive as one word, which classify_word then
// recognizes by its first character.
bool is_name_char(int c) { return is_identifier_char(c) || c == '$'; }

int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Larger than the 35 that "z" gives, so a character that is neither digit nor letter fails the
  // test against the radix.
  return 99;
}

// objc_lex makes a new one for each token, so whatever must last between tokens sits in the parser
// state and the context. Each call starts where lexptr was left, which is why every path that
// takes a token must also move lexptr.
class lexer {
public:
  lexer(objc_parse_context &context, objc_token_value &value)
      : context_(context), ps_(context.ps), value_(value) {}

  int next() {
    for (;;) {
      // Set again on each pass, so after blanks it marks the start of the token itself and not of
      // the blanks before it.
      ps_.prev_lexptr = ps_.lexptr;
      const char *start = ps_.lexptr;
      // The longer operators go first: the other way round, ">>=" would be read as ">>" and then
      // "=".
      const token_row *row = match_operator(start, tokentab3, 3);
      if (!row) row = match_operator(start, tokentab2, 2);
      if (row) {
        ps_.lexptr += std::strlen(row->text);
        value_.opcode = row->opcode;
        return row->code;
      }
      char c = *start;
      if (std::optional<int> separator = lex_separator(ps_)) {
        if (*separator == lex_blank) continue;
        return *separator;
      }
      switch (c) {
      case '.':
        // Only a digit right after the point makes a number, so ".5" is one while the "." of "a.b"
        // is a token of its own.
        if (is_digit(start[1])) return number(start);
        ++ps_.lexptr;
        return c;
      case '!':
      case '%':
      case '&':
      case '*':
      case '+':
      case '-':
      case '/':
      case ':':
      case '<':
      case '=':
      case '>':
      case '?':
      case '[':
      case ']':
      case '^':
      case '{':
      case '|':
      case '}':
      case '~': ++ps_.lexptr; return c;
      case '\'': return character(start);
      case '"': return string(start + 1, token::TOKEN_STRING);
      case '@': return at_sign(start);
      default: break;
      }
      if (is_digit(c)) return number(start);
      if (is_name_char(c)) return identifier(start);
      error(_("Invalid character '%c' in expression."), c);
    }
  }

private:
  int at_sign(const char *start) {
    if (std::strncmp(start, "@selector", 9) == 0) {
      // The parenthesis is searched for, not expected at once, so "@selector (area)" with a blank
      // works too.
      const char *open = std::strchr(start + 9, '(');
      if (!open) error(_("Missing '(' in @selector(...)"));
      // The token carries a pointer into this string, not a copy, so the string must stay where it
      // is while later tokens add theirs to the same container.
      std::string &selector = context_.kept.emplace_back();
      const char *p = open + 1;
      // At least one character, then up to the closing parenthesis, which must be there.
      if (*p == '\0') error(_("Missing ')' in @selector(...)"));
      selector += *p++;
      while (*p != '\0' && *p != ')') selector += *p++;
      if (*p != ')') error(_("Missing ')' in @selector(...)"));
      ps_.lexptr = p + 1;
      value_.text = {selector.data(), static_cast<int>(selector.size())};
      return token::TOKEN_OBJC_SELECTOR;
    }
    if (start[1] == '"') return string(start + 2, token::TOKEN_OBJC_STRING);
    // With neither a selector nor a string after it, the "@" goes to the parser as a plain
    // operator character.
    ++ps_.lexptr;
    return '@';
  }

  int string(const char *p, int code) {
    std::string &text = context_.kept.emplace_back();
    for (;;) {
      char c = *p;
      if (c == '\0') error(_("Unterminated string in expression."));
      if (c == '"') break;
      if (c == '\\') {
        std::string_view rest(p + 1);
        size_t before = rest.size();
        // parse_escape shortens the view by what it read, and the difference in size tells how far
        // to move. For "\n" that is 1, plus 1 for the backslash.
        int decoded = parse_escape(rest);
        p += 1 + (before - rest.size());
        // A backslash before a line's end joins the lines and adds nothing to the text.
        if (decoded == escaped_newline) continue;
        // A zero alone is no error, since an escape may decode to NUL; only a backslash with
        // nothing after it is.
        if (decoded == 0 && before == 0) error(_("Unterminated string in expression."));
        text += static_cast<char>(decoded);
        continue;
      }
      text += c;
      ++p;
    }
    ps_.lexptr = p + 1;
    value_.text = {text.data(), static_cast<int>(text.size())};
    return code;
  }

  int character(const char *) {
    const quoted_constant quoted =
        scan_character_constant(ps_, {.empty = _("Empty character constant."),
                                      .too_short = _("Invalid character constant."),
                                      .unmatched = _("Unmatched single quote.")});
    if (quoted.character) {
      // The token is an ordinary integer and only its type says char, so 'a' can stand wherever a
      // number can.
      value_.integer = {*quoted.character, builtin_type(ps_.arch())->bt_char};
      return token::TOKEN_INT;
    }
    // A quoted name, such as a file-qualified one.
    return classify_word(quoted.name.data(), static_cast<int>(quoted.name.size()));
  }

  int number(const char *start) {
    const char *p = start;
    // With an input radix above 10, letters can be digits and "e" starts no exponent: at radix 16,
    // "1e5" is the integer 485.
    bool hex = input_radix > 10;
    int radix = static_cast<int>(input_radix);
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
      p += 2;
      hex = true;
      // A prefix overrides the input radix, here and in parse_integer, which reads the same
      // prefixes again; the two must agree.
      radix = 16;
    } else if (p[0] == '0' && (p[1] == 't' || p[1] == 'T' || p[1] == 'd' || p[1] == 'D')) {
      p += 2;
      hex = false;
      radix = 10;
    }
    bool got_dot = false, got_e = false, invalid = false;
    for (;; ++p) {
      char c = *p;
      if (!hex && (c == 'e' || c == 'E')) {
        if (got_e) invalid = true;
        // An exponent also uses up the point, so "1e5.2" is invalid.
        got_dot = got_e = true;
      } else if (c == '.') {
        if (got_dot) invalid = true;
        got_dot = true;
      } else if (got_e && (p[-1] == 'e' || p[-1] == 'E') && (c == '-' || c == '+')) {
        continue;
      } else if (is_digit(c)) {
        continue;
      } else if (is_alpha(c)) {
        // Reading goes on after a wrong letter, so the error can quote all of "12abc" and not just
        // its first part.
        if (!hex || digit_value(c) >= radix) invalid = true;
      } else {
        break;
      }
    }
    std::string_view text(start, p - start);
    int code =
        invalid ? token::TOKEN_ERROR : objc_parse_number(context_, text, got_dot || got_e, value_);
    if (code == token::TOKEN_ERROR) error(_("Invalid number \"%s\"."), std::string(text).c_str());
    ps_.lexptr = p;
    return code;
  }

  int identifier(const char *start) {
    int length = 0;
    for (char c = start[0]; is_name_char(c) || c == '<'; c = start[length]) {
      if (c == '<') {
        // Template arguments are taken as part of the name: in "List<int>" the closing ">" stands
        // at 8, which makes the length 9.
        const char *close = std::strchr(start + length, '>');
        length = close ? static_cast<int>(close - start) + 1 : length + 1;
      } else {
        ++length;
      }
    }
    // Answers 0, the end of input, and leaves lexptr at the "if". In "x if y > 2" the expression
    // is then just "x", and the condition is still there for the caller to read.
    if (length == 2 && start[0] == 'i' && start[1] == 'f') return 0;
    ps_.lexptr = start + length;
    return classify_word(start, length);
  }

  int classify_word(const char *start, int length) {
    string_token text{start, length};
    // The text goes into all three kinds of name, because which of them the parser reads depends
    // on the token chosen further down.
    value_.name.stoken = text;
    value_.type_name.stoken = text;
    value_.class_name.stoken = text;
    const char *copy = copy_name(ps_, text);
    for (const keyword &row : keywords) {
      if (std::strcmp(copy, row.text) != 0) continue;
      // Leaves the loop without a keyword, so the word goes on to be classified as a name.
      if (row.cplus_only && !context_.is_cplus()) break;
      return row.code;
    }
    if (copy[0] == '$') {
      write_dollar_variable(ps_, text);
      return token::TOKEN_VARIABLE;
    }
    return classify_name(std::string(copy), text);
  }

  // The order of the tests decides what a name with several meanings is: functions and source
  // files first, then typedefs, built-in types, other symbols, run-time classes, and numbers last.
  // Moving a test changes how existing expressions are read.
  int classify_name(const std::string &name, string_token text) {
    enum language id = ps_.language()->language;
    int is_a_field_of_this = 0;
    bool wants_this = id == language_cplus || id == language_objc;
    symbol *found = lookup_symbol(name, ps_.expression_context_block, VAR_DOMAIN,
                                  wants_this ? &is_a_field_of_this : nullptr);
    value_.name.sym = found;
    value_.name.is_a_field_of_this = is_a_field_of_this != 0;
    if (found && found->aclass == LOC_BLOCK) return token::TOKEN_BLOCKNAME;
    // A source file's name serves as a block only when no symbol has that name.
    if (!found && lookup_symtab(name)) return token::TOKEN_BLOCKNAME;
    if (found && found->aclass == LOC_TYPEDEF) return nested_type_name(name, found->type, text);
    // Tested before the plain symbols, so a variable named like a built-in type does not hide the
    // type.
    if (type *primitive =
            language_lookup_primitive_type_by_name(ps_.language(), ps_.arch(), name)) {
      value_.type_name.type = primitive;
      return token::TOKEN_TYPENAME;
    }
    if (found) return token::TOKEN_NAME;
    // This lookup calls functions in the program, so coming late keeps it to names that no symbol
    // or built-in type has claimed.
    if (CORE_ADDR theclass = lookup_objc_class(ps_.arch(), name)) {
      value_.class_name.theclass = theclass;
      // Passing true gives null and no error for a class without a known struct, so the class can
      // still be used by its address.
      value_.class_name.type = lookup_struct_typedef(name, ps_.expression_context_block, true);
      return token::TOKEN_OBJC_CLASS_NAME;
    }
    if (starts_like_radix_digit(name[0])) {
      // At radix 16 an unknown "ff" may be a name or a number. The trial parse fills a separate
      // value, which leaves the name in value_ untouched.
      objc_token_value number;
      if (objc_parse_number(context_, text.text(), false, number) == token::TOKEN_INT)
        return token::TOKEN_NAME_OR_INT;
    }
    return token::TOKEN_NAME;
  }

  /// "Outer::Inner" is one type name while the combined names are types.
  int nested_type_name(std::string name, type *found, string_token text) {
    // Moves only when a longer name has proved to be a type. In "Outer::Inner::x", with x no type,
    // it stays before the second "::", which then becomes the next token.
    const char *p = ps_.lexptr;
    for (;;) {
      const char *q = p;
      while (*q == ' ' || *q == '\t' || *q == '\n') ++q;
      if (q[0] != ':' || q[1] != ':') break;
      q += 2;
      while (*q == ' ' || *q == '\t' || *q == '\n') ++q;
      const char *inner = q;
      while (is_name_char(*q)) ++q;
      if (q == inner) break;
      std::string combined = name + "::" + std::string(inner, q - inner);
      symbol *nested = lookup_symbol(combined, ps_.expression_context_block, VAR_DOMAIN, nullptr);
      if (!nested || nested->aclass != LOC_TYPEDEF) break;
      name = std::move(combined);
      found = nested->type;
      p = q;
    }
    ps_.lexptr = p;
    // The length is a distance within the input, so the text must point into the input and not at
    // a copy. Blanks around "::" count: "Outer :: Inner" has 14 characters.
    value_.type_name.stoken = {text.ptr, static_cast<int>(p - text.ptr)};
    value_.type_name.type = found;
    return token::TOKEN_TYPENAME;
  }

  objc_parse_context &context_;
  parser_state &ps_;
  objc_token_value &value_;
};

int parse_integer(objc_parse_context &context, std::string_view text, objc_token_value &value) {
  unsigned base = input_radix;
  if (!text.empty() && text[0] == '0') {
    char second = text.size() > 1 ? text[1] : '\0';
    // The size test wants something after the letter, so a lone "0x" is not cut down to an empty
    // text.
    if ((second == 'x' || second == 'X') && text.size() >= 3) {
      base = 16;
      text.remove_prefix(2);
    } else if ((second == 't' || second == 'T' || second == 'd' || second == 'D') &&
               text.size() >= 3) {
      base = 10;
      text.remove_prefix(2);
    } else {
      // A leading zero means octal whatever the input radix, so "010" is 8. A lone "0" comes this
      // way too, and is still zero.
      base = 8;
    }
  }
  std::optional<typed_integer> number = c_integer_from_digits(context.ps.arch(), text, base);
  if (!number) return token::TOKEN_ERROR;
  value.integer = *number;
  return token::TOKEN_INT;
}

}  // namespace

bool objc_parse_context::is_cplus() const { return ps.language()->language == language_cplus; }

int objc_lex(objc_parse_context &context, objc_token_value &value) {
  return lexer(context, value).next();
}

int objc_parse_number(objc_parse_context &context, std::string_view text, bool parsed_float,
                      objc_token_value &value) {
  if (!parsed_float) return parse_integer(context, text, value);
  const builtin_type_set &types = *builtin_type(context.ps.arch());
  // strtold needs a NUL after the digits, which a view into the expression does not have.
  std::string copy(text);
  char *end = nullptr;
  value.floating.dval = std::strtold(copy.c_str(), &end);
  // The text must not be empty here. Its last character alone picks the type, so "2." and "2.5"
  // are both double.
  char last = copy.back();
  if (last == 'f' || last == 'F') {
    value.floating.type = types.bt_float;
  } else if (last == 'l' || last == 'L') {
    value.floating.type = types.bt_long_double;
  } else if (is_digit(last) || last == '.') {
    value.floating.type = types.bt_double;
  } else {
    return token::TOKEN_ERROR;
  }
  return token::TOKEN_FLOAT;
}

void objc_error(parser_state &state, const char *message) {
  const char *what = message ? message : "error";
  // The text quoted in the other message starts at lexptr, so at the end of input there would be
  // nothing to show.
  if (*state.lexptr == '\0') error(_("A %s near end of expression."), what);
  error(_("A %s in expression, near `%s'."), what, state.lexptr);
}

void objc_parse(parser_state &state) {
  // Must come before the parser runs, as an earlier parse may have stopped inside a message.
  reset_msglists();
  objc_parse_context context(state);
  objc_grammar::parser parser(context);
  if (parser.parse() != 0) objc_error(state, nullptr);
}
