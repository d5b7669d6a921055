// The tokens of C and C++ expressions.
//
// Besides cutting the text, the lexer classifies each name by looking it up, knows the C++
// keywords only in C++, and ends the expression at words that belong to the command around it:
// "if", "thread" or "task" with a number, an unmatched ")" and, when asked, a comma at the top.

#include <cstdio>
#include <cstring>

#include "pallum/char_class.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/scanning.h"
#include "zox/expr/expression.h"
#include "zox/expr/lexing.h"
#include "zox/lang/c/c_expression.h"
#include "zox/lang/c/c_lang.h"
#include "zox/lang/c/c_parse_context.h"
#include "zox/lang/language.h"
#include "zox/symtab/block.h"
#include "zox/symtab/cp_namespace.h"
#include "zox/symtab/macro_expand.h"
#include "zox/symtab/macro_scope.h"
#include "zox/symtab/symtab.h"
#include "zox/value/decimal_float.h"
#include "zox/value/printing.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"

namespace {

using token = c_grammar::parser::token;

// One fixed spelling and what it yields. The code is a grammar token or, for words such as
// "bitand", the plain character it stands for. The opcode matters to the "op=" forms, which share
// one token code and are told apart by it; BINOP_END and OP_NULL fill it where there is no such
// operation.
struct token_row {
  const char *text;
  int code;
  exp_opcode opcode;
  bool cplus_only;
};

// Tried before the two-character table, or ">>=" would be cut into ">>" and "=".
constexpr token_row tokentab3[] = {
    {">>=", token::TOKEN_ASSIGN_MODIFY, BINOP_RSH, false},
    {"<<=", token::TOKEN_ASSIGN_MODIFY, BINOP_LSH, false},
    {"->*", token::TOKEN_ARROW_STAR, BINOP_END, true},
};

constexpr token_row tokentab2[] = {
    {"+=", token::TOKEN_ASSIGN_MODIFY, BINOP_ADD, false},
    {"-=", token::TOKEN_ASSIGN_MODIFY, BINOP_SUB, false},
    {"*=", token::TOKEN_ASSIGN_MODIFY, BINOP_MUL, false},
    {"/=", token::TOKEN_ASSIGN_MODIFY, BINOP_DIV, false},
    {"%=", token::TOKEN_ASSIGN_MODIFY, BINOP_REM, false},
    {"|=", token::TOKEN_ASSIGN_MODIFY, BINOP_BITWISE_IOR, false},
    {"&=", token::TOKEN_ASSIGN_MODIFY, BINOP_BITWISE_AND, false},
    {"^=", token::TOKEN_ASSIGN_MODIFY, BINOP_BITWISE_XOR, false},
    {"++", token::TOKEN_INCREMENT, BINOP_END, false},
    {"--", token::TOKEN_DECREMENT, BINOP_END, false},
    {"->", token::TOKEN_ARROW, BINOP_END, false},
    {"&&", token::TOKEN_ANDAND, BINOP_END, false},
    {"||", token::TOKEN_OROR, BINOP_END, false},
    {"::", token::TOKEN_COLONCOLON, BINOP_END, false},
    {"<<", token::TOKEN_LSH, BINOP_END, false},
    {">>", token::TOKEN_RSH, BINOP_END, false},
    {"==", token::TOKEN_EQUAL, BINOP_END, false},
    {"!=", token::TOKEN_NOTEQUAL, BINOP_END, false},
    {"<=", token::TOKEN_LEQ, BINOP_END, false},
    {">=", token::TOKEN_GEQ, BINOP_END, false},
    {".*", token::TOKEN_DOT_STAR, BINOP_END, true},
};

// Words with a fixed meaning, compared whole. The C++ alternative spellings give the same code as
// their symbols: "and_eq" yields the token and opcode of "&=". In C those rows are passed over and
// the word is looked up as an ordinary name.
constexpr token_row ident_tokens[] = {
    {"unsigned", token::TOKEN_UNSIGNED, OP_NULL, false},
    {"template", token::TOKEN_TEMPLATE, OP_NULL, true},
    {"volatile", token::TOKEN_VOLATILE_KEYWORD, OP_NULL, false},
    {"struct", token::TOKEN_STRUCT, OP_NULL, false},
    {"signed", token::TOKEN_SIGNED_KEYWORD, OP_NULL, false},
    {"sizeof", token::TOKEN_SIZEOF, OP_NULL, false},
    {"double", token::TOKEN_DOUBLE_KEYWORD, OP_NULL, false},
    {"false", token::TOKEN_FALSEKEYWORD, OP_NULL, true},
    {"class", token::TOKEN_CLASS, OP_NULL, true},
    {"union", token::TOKEN_UNION, OP_NULL, false},
    {"short", token::TOKEN_SHORT, OP_NULL, false},
    {"const", token::TOKEN_CONST_KEYWORD, OP_NULL, false},
    {"enum", token::TOKEN_ENUM, OP_NULL, false},
    {"long", token::TOKEN_LONG, OP_NULL, false},
    {"true", token::TOKEN_TRUEKEYWORD, OP_NULL, true},
    {"int", token::TOKEN_INT_KEYWORD, OP_NULL, false},
    {"new", token::TOKEN_NEW, OP_NULL, true},
    {"delete", token::TOKEN_DELETE, OP_NULL, true},
    {"operator", token::TOKEN_OPERATOR, OP_NULL, true},
    {"and", token::TOKEN_ANDAND, BINOP_END, true},
    {"and_eq", token::TOKEN_ASSIGN_MODIFY, BINOP_BITWISE_AND, true},
    {"bitand", '&', OP_NULL, true},
    {"bitor", '|', OP_NULL, true},
    {"compl", '~', OP_NULL, true},
    {"not", '!', OP_NULL, true},
    {"not_eq", token::TOKEN_NOTEQUAL, BINOP_END, true},
    {"or", token::TOKEN_OROR, BINOP_END, true},
    {"or_eq", token::TOKEN_ASSIGN_MODIFY, BINOP_BITWISE_IOR, true},
    {"xor", '^', OP_NULL, true},
    {"xor_eq", token::TOKEN_ASSIGN_MODIFY, BINOP_BITWISE_XOR, true},
    {"const_cast", token::TOKEN_CONST_CAST, OP_NULL, true},
    {"dynamic_cast", token::TOKEN_DYNAMIC_CAST, OP_NULL, true},
    {"static_cast", token::TOKEN_STATIC_CAST, OP_NULL, true},
    {"reinterpret_cast", token::TOKEN_REINTERPRET_CAST, OP_NULL, true},
};

constexpr const char *cast_keywords[] = {"dynamic_cast", "static_cast", "reinterpret_cast",
                                         "const_cast"};

// A '$' counts as part of a name, so "$pc" arrives at classify_word as one word.
bool is_name_char(int c) { return is_identifier_char(c) || c == '$'; }

/// Whether `text` starts a word that `word` begins with, compared over the text's length.
bool abbreviates(const char *text, size_t length, const char *word) {
  // For example, "th" abbreviates "thread", while "threads" does not, being 7 characters against
  // 6. A length of 0 would match any word; callers pass at least 1.
  return length <= std::strlen(word) && std::strncmp(text, word, length) == 0;
}

// Reads a single token. c_lex makes a new lexer for each call, so whatever must last from one
// token to the next is kept in the context or the parser state, not here.
class lexer {
public:
  lexer(c_parse_context &context, c_token_value &value)
      : context_(context), ps_(context.ps), value_(value) {}

  // Returns the code of the next token, 0 at the end of the expression, and puts its value into
  // value_. The loop goes round again after blanks and at the end of a macro expansion. Where the
  // expression stops before the text does, lexptr is left at the stopping word or character, for
  // the command to read on from there.
  int next() {
    // The flag describes the token just before this one, so it is taken and cleared at once. The
    // local copy survives the turns of the loop, and so "p-> " with trailing blanks still counts
    // as ending after an arrow.
    bool structop_before = std::exchange(context_.last_was_structop, false);
    for (;;) {
      if (!context_.macro_original_text) expand_macro();
      // Set after any macro was expanded and before the token is consumed, so that c_error can
      // point at the token's start.
      ps_.prev_lexptr = ps_.lexptr;
      const char *start = ps_.lexptr;
      // Longer operators go first; otherwise "->" would be returned as '-' by the switch below.
      if (int code = operator_token(start); code >= 0) return code;
      char c = *start;
      switch (c) {
      case '\0':
        // This is the end of an expansion, not of the user's text: reading goes on after the
        // invocation. Clearing the pointer also lets the next name be expanded again.
        if (context_.macro_original_text) {
          ps_.lexptr = std::exchange(context_.macro_original_text, nullptr);
          continue;
        }
        // When a field is being completed, the end of the text first yields one TOKEN_COMPLETE,
        // after a name or right after "." or "->". Both flags are cleared by the exchange, so the
        // following call returns 0 and the parse can finish.
        if (std::exchange(context_.saw_name_at_eof, false)) return token::TOKEN_COMPLETE;
        if (structop_before) return token::TOKEN_COMPLETE;
        return 0;
      case ' ':
      case '\t':
      case '\n':
        // A run of blanks at once: the search for a macro at the input looks past them all.
        while (*ps_.lexptr == ' ' || *ps_.lexptr == '\t' || *ps_.lexptr == '\n') ++ps_.lexptr;
        continue;
      case '(':
      case '[':
        // Round and square brackets share one depth, which the closing brackets, and the comma
        // test below, rely on.
        ++ps_.paren_depth;
        ++ps_.lexptr;
        return c;
      case ')':
      case ']':
        // This bracket was not opened in the expression, so it belongs to the surrounding text and
        // is not consumed.
        if (ps_.paren_depth == 0) return 0;
        --ps_.paren_depth;
        ++ps_.lexptr;
        return c;
      case ',':
        // A comma ends the expression just at depth 0: in "f(a, b), c" the first comma is returned
        // as a token and the second stops the parse. A comma that came out of a macro expansion
        // does not stop it.
        if (ps_.comma_terminates && ps_.paren_depth == 0 && !context_.macro_original_text) return 0;
        ++ps_.lexptr;
        return c;
      case '.':
        // ".5" is a number, while "a.b" gives a '.' token. In C++ ".*" was already taken by
        // operator_token.
        if (is_digit(start[1])) return number(start);
        if (ps_.in_parse_field) context_.last_was_structop = true;
        ++ps_.lexptr;
        return c;
      case '\'':
      case '"': return literal(start, start);
      case 'L':
      case 'u':
      case 'U':
        // The letter is a prefix only when the quote follows directly; "L" alone or "Lx" is a
        // name.
        if (start[1] == '\'' || start[1] == '"') return literal(start, start + 1);
        return identifier(start);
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
      case '@':
      case '^':
      case '{':
      case '|':
      case '}':
      case '~': ++ps_.lexptr; return c;
      default: break;
      }
      if (is_digit(c)) return number(start);
      if (is_name_char(c)) return identifier(start);
      error(_("Invalid character '%c' in expression."), c);
    }
  }

private:
  /// Reads the expansion of a macro invocation at the input, if there is one, before the text
  /// after it.  The expansion is not searched for further macros.
  void expand_macro() {
    if (!context_.expression_macro_scope) return;
    // Only a name can be an invocation; literals are left to this lexer and its messages.
    const char *start = ps_.lexptr;
    while (macro_is_whitespace(*start)) ++start;
    if (!macro_is_identifier_nondigit(*start)) return;
    std::string_view rest(ps_.lexptr);
    const macro_scope &scope = *context_.expression_macro_scope;
    // The call moves `rest` past the invocation, so rest.data() is afterwards the place where the
    // user's text resumes. If nothing was expanded, lexptr stays as it was.
    std::optional<std::string> expansion = macro_expand_next(
        rest, [&](std::string_view name) { return standard_macro_lookup(name, scope); });
    if (!expansion) return;
    zox_assert(!context_.macro_original_text);
    // The lexer, and token values cut from the expansion, point into this string, so it must keep
    // its address until the parse ends, even as more strings are added to `kept`.
    const std::string &kept = context_.kept.emplace_back(std::move(*expansion));
    context_.macro_original_text = rest.data();
    ps_.lexptr = kept.c_str();
  }

  /// The code of an operator of two or three characters, or -1.
  int operator_token(const char *start) {
    for (const token_row &row : tokentab3) {
      if (std::strncmp(start, row.text, 3) != 0) continue;
      // In C, "->*" leaves this loop and is then matched by the two-character table as "->", with
      // the '*' left for the next token.
      if (row.cplus_only && !context_.is_cplus()) break;
      ps_.lexptr += 3;
      value_.opcode = row.opcode;
      return row.code;
    }
    for (const token_row &row : tokentab2) {
      if (std::strncmp(start, row.text, 2) != 0) continue;
      // In C, ".*" ends up as -1, and next() returns the '.' by itself.
      if (row.cplus_only && !context_.is_cplus()) break;
      ps_.lexptr += 2;
      value_.opcode = row.opcode;
      if (ps_.in_parse_field && row.code == token::TOKEN_ARROW) context_.last_was_structop = true;
      return row.code;
    }
    return -1;
  }

  // Moves the input after the conversion has succeeded, so on an invalid number lexptr still
  // points at its first character.
  int number(const char *start) {
    const numeral_extent numeral = scan_numeral(start);
    const char *p = numeral.end;
    std::string_view text(start, p - start);
    int code = c_parse_number(context_, text, numeral.is_float, value_);
    if (code == token::TOKEN_ERROR) error(_("Invalid number \"%s\"."), std::string(text).c_str());
    ps_.lexptr = p;
    return code;
  }

  // Reads a string or character literal; `start` is at the prefix, if any, and `quote_at` at the
  // quote. An apostrophe pair around more than two characters is taken as a quoted name instead,
  // which is how 'file.c' can be used as a word.
  int literal(const char *start, const char *quote_at) {
    int kind = C_STRING;
    if (quote_at != start) {
      kind = *start == 'L' ? C_WIDE_STRING : *start == 'u' ? C_STRING_16 : C_STRING_32;
    }
    char quote = *quote_at;
    // Setting this bit turns a string kind into its character kind: u'a' is 2 | 4, that is 6,
    // C_CHAR_16.
    if (quote == '\'') kind |= C_CHAR;
    std::string &collected = context_.tempbuf;
    collected.clear();
    // Counts characters of the literal, not bytes collected: '\101' keeps its four bytes as
    // written but counts as 1, so it passes as a single character. A backslash-newline adds
    // nothing.
    int count = 0;
    const char *p = quote_at + 1;
    for (;;) {
      char c = *p;
      if (c == '\\') {
        ++p;
        if (*p == '\0') break;
        // An escaped quote is consumed here and so cannot end the literal in the test below.
        count += c_parse_escape(p, &collected) ? 1 : 0;
      } else if (c == quote || c == '\0') {
        break;
      } else {
        collected += c;
        ++p;
        ++count;
      }
    }
    // The loop also stops at the end of the text, where the closing quote is absent.
    if (*p != quote) {
      if (quote == '"') error(_("Unterminated string in expression."));
      error(_("Unmatched single quote."));
    }
    ++p;
    if (quote == '\'') {
      if (count == 0) error(_("Empty character constant."));
      // A prefixed literal is never a name, so L'abc' is an error, and so is 'ab', whose count of
      // 2 is too short for a name.
      if (count > 2 && quote_at == start) {
        // A quoted name, such as a file-qualified or an operator's.
        ps_.lexptr = p;
        // The name is the raw text between the quotes, not the translated copy. For 'foo', p is 5
        // past the opening quote, which gives a length of 3. The input has to be moved first,
        // since classify_name looks at what follows the word.
        return classify_word(quote_at + 1, static_cast<int>(p - quote_at - 2));
      }
      if (count > 1) error(_("Invalid character constant."));
    }
    ps_.lexptr = p;
    // `collected` is the shared tempbuf, which the next literal clears, so the token needs its own
    // copy. The length goes along with it because the text may hold anything.
    const std::string &kept = context_.kept.emplace_back(collected);
    value_.piece = {kind, kept.data(), static_cast<int>(kept.size())};
    return quote == '"' ? token::TOKEN_STRING : token::TOKEN_CHAR;
  }

  // Finds how far the word goes, template arguments included: "vec<int> x" gives "vec<int>", while
  // in "a<b", if no template end is found, the name is "a" and '<' becomes an operator.
  int identifier(const char *start) {
    int length = 0;
    for (char c = start[0]; is_name_char(c) || c == '<'; c = start[++length]) {
      if (c != '<') continue;
      // The '<' after a cast keyword is left to the grammar: in "dynamic_cast<T>(p)" the word
      // stops after 12 characters.
      bool is_cast = false;
      for (const char *keyword : cast_keywords) is_cast |= abbreviates(start, length, keyword);
      if (!is_cast) {
        if (const char *end = find_template_name_end(start + length)) length = end - start;
      }
      break;
    }
    // The words that end an expression do so when the user typed them; the same words out of a
    // macro expansion are ordinary names.
    bool expanding = context_.macro_original_text != nullptr;
    if (length == 2 && start[0] == 'i' && start[1] == 'f' && !expanding) return 0;
    // Abbreviations count, so "x th 3" ends before "th". The digit is required, so that a variable
    // called "task" can still be used, as in "task + 1". As with "if", the word is not consumed.
    if ((abbreviates(start, length, "thread") || abbreviates(start, length, "task")) &&
        (start[length] == ' ' || start[length] == '\t') && !expanding) {
      const char *p = start + length + 1;
      while (*p == ' ' || *p == '\t') ++p;
      if (is_digit(*p)) return 0;
    }
    ps_.lexptr = start + length;
    return classify_word(start, length);
  }

  /// A keyword, a "$" name, or a name classified by what it names.
  int classify_word(const char *start, int length) {
    string_token text{start, length};
    value_.name.stoken = text;
    value_.type_name.stoken = text;
    const char *copy = copy_name(ps_, text);
    for (const token_row &row : ident_tokens) {
      if (std::strcmp(copy, row.text) != 0) continue;
      // Each word has one row, so the search can stop here: in C, "class" goes on to be looked up
      // as a name.
      if (row.cplus_only && !context_.is_cplus()) break;
      value_.opcode = row.opcode;
      return row.code;
    }
    if (copy[0] == '$') {
      write_dollar_variable(ps_, text);
      return token::TOKEN_VARIABLE;
    }
    return classify_name(copy, text);
  }

  // The order of the tests decides what an ambiguous name means: a function's block, a source
  // file, a typedef, a primitive type, a number in the input radix, and at last a plain name.
  int classify_name(const char *copy, string_token text) {
    int is_a_field_of_this = 0;
    symbol *found = lookup_symbol(copy, ps_.expression_context_block, VAR_DOMAIN,
                                  context_.is_cplus() ? &is_a_field_of_this : nullptr);
    // Stored even when null; TOKEN_NAME is also returned for names that no symbol matches.
    value_.name.sym = found;
    value_.name.is_a_field_of_this = is_a_field_of_this != 0;
    if (found && found->aclass == LOC_BLOCK) return token::TOKEN_BLOCKNAME;
    // Files are tried just for names without a symbol, so a variable wins over a file of the same
    // name. A file that has no blockvector is passed over, as there is no static block to give.
    if (!found) {
      symtab *file = lookup_symtab(copy);
      if (file && file->blockvector) {
        value_.file_block = file->blockvector->static_block();
        return token::TOKEN_FILENAME;
      }
    }
    if (found && found->aclass == LOC_TYPEDEF) {
      value_.type_name.type = found->type;
      if (context_.is_cplus()) take_nested_type_names(text);
      return token::TOKEN_TYPENAME;
    }
    // Words such as "char" and "void" have no row in ident_tokens; this is where they can become
    // type names.
    if (type *primitive =
            language_lookup_primitive_type_by_name(ps_.language(), ps_.arch(), copy)) {
      value_.type_name.type = primitive;
      return token::TOKEN_TYPENAME;
    }
    // With an input radix of 16, "ff" may be a variable or 255; when no symbol has that name, the
    // grammar is told that it can be either. The trial goes into a local value, so value_ keeps
    // the name.
    if (!found && starts_like_radix_digit(copy[0])) {
      c_token_value number;
      if (c_parse_number(context_, text.text(), false, number) == token::TOKEN_INT)
        return token::TOKEN_NAME_OR_INT;
    }
    // A name that touches the end of the text may still be incomplete; the next call then returns
    // TOKEN_COMPLETE.
    if (ps_.in_parse_field && *ps_.lexptr == '\0') context_.saw_name_at_eof = true;
    return token::TOKEN_NAME;
  }

  /// After a class or namespace, "::" and the name of a type within it (with its template
  /// arguments, if any) make one longer type name, as far as such names go: so "(ns::Inner *) p"
  /// is a cast, where a scoped value and a
  /// type would otherwise be alike up to the '*'.
  void take_nested_type_names(string_token text) {
    // `end` advances only past components that proved to be types. For "ns::value", where value is
    // not a type, it stays after "ns", and "::value" is left for later tokens.
    const char *end = ps_.lexptr;
    type *outer = value_.type_name.type;
    for (;;) {
      // Typedefs are looked through here and in the lookup below, but `outer` itself is not
      // replaced by its target, so a typedef at the end of the chain is reported as that typedef.
      type_code code = check_typedef(outer)->code();
      if (code != TYPE_CODE_STRUCT && code != TYPE_CODE_NAMESPACE) break;
      const char *p = skip_blanks(end).data();
      // The second character is read only if the first is ':', which keeps the test within the
      // text at its end.
      if (p[0] != ':' || p[1] != ':') break;
      p = skip_blanks(p + 2).data();
      size_t length = 0;
      while (is_name_char(p[length]) && !(length == 0 && is_digit(p[0]))) ++length;
      // No name follows the "::", as in "A::*" or "A::~A", so the "::" is not consumed.
      if (length == 0) break;
      if (p[length] == '<') {
        if (const char *arguments_end = find_template_name_end(p + length))
          length = arguments_end - p;
      }
      type *inner = cp_lookup_nested_type(check_typedef(outer), std::string_view(p, length),
                                          ps_.expression_context_block);
      if (!inner) break;
      outer = inner;
      end = p + length;
    }
    if (end == ps_.lexptr) return;
    ps_.lexptr = end;
    value_.type_name.type = outer;
    // The text is widened to the whole qualified name, from the first component to the last
    // accepted one, with any blanks between them.
    value_.type_name.stoken = {text.ptr, static_cast<int>(end - text.ptr)};
  }

  c_parse_context &context_;
  parser_state &ps_;
  c_token_value &value_;
};

// Tries the suffixes in turn: two letters for a decimal float, then 'l' for a 128-bit long double,
// then the host's own conversion. The first two return TOKEN_DECFLOAT, as their values are bytes
// in the program's format rather than a host number.
int parse_float(c_parse_context &context, std::string_view text, c_token_value &value) {
  const builtin_type_set &types = *builtin_type(context.ps.arch());
  // "1.5df" is a 32-bit decimal, "1.5dd" 64-bit and "1.5dl" 128-bit; both letters are cut off
  // before the conversion. Another letter after the 'd' falls through to the code below.
  if (text.size() >= 2 && text[text.size() - 2] == 'd') {
    char suffix = text.back();
    type *decimal = suffix == 'f'   ? types.bt_decimal32
                    : suffix == 'd' ? types.bt_decimal64
                    : suffix == 'l' ? types.bt_decimal128
                                    : nullptr;
    if (decimal) {
      value.decimal.type = decimal;
      decimal_result room{mutable_byte_span(value.decimal.val.data(), decimal->length),
                          zoxarch_byte_order(context.ps.arch())};
      decimal_from_string(room, text.substr(0, text.size() - 2));
      return token::TOKEN_DECFLOAT;
    }
  }
  const char suffix = text.empty() ? '\0' : text.back();
  if ((suffix == 'l' || suffix == 'L') && type_is_ieee_quad(types.bt_long_double)) {
    // The host's long double holds fewer digits: the literal becomes its binary128 image.
    value.decimal.type = types.bt_long_double;
    if (!parse_ieee_quad(floatformat_from_type(types.bt_long_double),
                         text.substr(0, text.size() - 1), value.decimal.val))
      return token::TOKEN_ERROR;
    return token::TOKEN_DECFLOAT;
  }
  std::string copy(text);
  // As long as the whole text and its terminator, so whatever "%s" reads will fit.
  std::string rest(copy.size() + 1, '\0');
  long double number = 0;
  // One item means a number without a suffix, hence double. "1.5f" gives two items with "f" as the
  // rest, hence float. More than one trailing letter, or another one, makes the number invalid.
  int items = std::sscanf(copy.c_str(), "%Lg%s", &number, rest.data());
  value.floating.dval = number;
  if (items == 1) {
    value.floating.type = types.bt_double;
  } else if (items == 2 && (rest[0] == 'f' || rest[0] == 'F') && rest[1] == '\0') {
    value.floating.type = types.bt_float;
  } else if (items == 2 && (rest[0] == 'l' || rest[0] == 'L') && rest[1] == '\0') {
    value.floating.type = types.bt_long_double;
  } else {
    return token::TOKEN_ERROR;
  }
  return token::TOKEN_FLOAT;
}

// Picks the base from the prefix, and otherwise uses the user's input radix.
int parse_integer(c_parse_context &context, std::string_view text, c_token_value &value) {
  unsigned base = input_radix;
  if (!text.empty() && text[0] == '0') {
    char second = text.size() > 1 ? text[1] : '\0';
    switch (second) {
    case 'x':
    case 'X':
    case 'b':
    case 'B':
    case 't':
    case 'T':
    case 'd':
    case 'D':
      // At least one character must follow the prefix. "0x1F" becomes "1F" in base 16, and "0t10"
      // and "0d10" are 10 whatever the input radix; a bare "0x" is passed on whole, in the input
      // radix.
      if (text.size() >= 3) {
        char letter = to_lower(second);
        base = letter == 'x' ? 16 : letter == 'b' ? 2 : 10;
        text.remove_prefix(2);
      }
      break;
    // A leading zero means octal even if the input radix is 16: "010" is 8. A lone "0" comes here
    // too and is still 0.
    default: base = 8; break;
    }
  }
  std::optional<typed_integer> number = c_integer_from_digits(context.ps.arch(), text, base);
  if (!number) return token::TOKEN_ERROR;
  value.integer = *number;
  return token::TOKEN_INT;
}

}  // namespace

// Picks the macros visible to the expression: those at the source line of its context pc when it
// has a block, else the default scope. The user's own macros are the fallback when either gives
// none.
c_parse_context::c_parse_context(parser_state &state) : ps(state) {
  if (state.expression_context_block) {
    expression_macro_scope = sal_macro_scope(find_pc_line(state.expression_context_pc, false));
  } else {
    expression_macro_scope = default_macro_scope();
  }
  if (!expression_macro_scope) expression_macro_scope = user_macro_scope();
}

/// A parse that ends inside an expansion leaves the input where the user's text resumes.
c_parse_context::~c_parse_context() {
  if (macro_original_text) ps.lexptr = macro_original_text;
}

bool c_parse_context::is_cplus() const { return ps.language()->language == language_cplus; }

int c_lex(c_parse_context &context, c_token_value &value) { return lexer(context, value).next(); }

int c_parse_number(c_parse_context &context, std::string_view text, bool parsed_float,
                   c_token_value &value) {
  return parsed_float ? parse_float(context, text, value) : parse_integer(context, text, value);
}

// Appends the text as it is, with no blank between, so "+" gives "operator+". The result points
// into `kept` and is valid while the context lives.
string_token operator_stoken(c_parse_context &context, std::string_view text) {
  const std::string &name = context.kept.emplace_back("operator" + std::string(text));
  return {name.data(), static_cast<int>(name.size())};
}

// `output` may be null, to step over an escape without translating it. The character before `text`
// must be the backslash, because numeric escapes are copied from there.
bool c_parse_escape(const char *&text, std::string *output) {
  auto emit = [&](std::string_view bytes) {
    if (output) output->append(bytes);
  };
  char c = *text;
  if (c == '\0') return true;
  const char *start = text - 1;  // the backslash
  ++text;
  switch (c) {
  case '\n': return false;
  case 'x':
    // Takes every hex digit that follows, so "\x414" is one escape with three digits, unlike the
    // octal form.
    if (!is_xdigit(*text)) error(_("\\x escape without a following hex digit"));
    while (is_xdigit(*text)) ++text;
    emit(std::string_view(start, text - start));
    return true;
  case 'u':
  case 'U': {
    if (!is_xdigit(*text)) error(_("\\%c escape without a following hex digit"), c);
    int most = c == 'u' ? 4 : 8;
    // Takes at most four digits for 'u' and eight for 'U', but accepts fewer, down to one.
    for (int taken = 0; taken < most && is_xdigit(*text); ++taken) ++text;
    emit(std::string_view(start, text - start));
    return true;
  }
  // The backslash stays doubled because numeric escapes are still unconverted in the same text: a
  // literal backslash followed by "x41" would otherwise read as the escape for 'A'.
  case '\\': emit("\\\\"); return true;
  case 'a': emit("\a"); return true;
  case 'b': emit("\b"); return true;
  case 'f': emit("\f"); return true;
  case 'n': emit("\n"); return true;
  case 'r': emit("\r"); return true;
  case 't': emit("\t"); return true;
  case 'v': emit("\v"); return true;
  case 'e': emit("\x1b"); return true;
  default: break;
  }
  if (is_octal_digit(c)) {
    // The first digit is already in `c`, so two more may follow: "\1012" is "\101" and then the
    // character '2'.
    for (int taken = 1; taken < 3 && is_octal_digit(*text); ++taken) ++text;
    emit(std::string_view(start, text - start));
    return true;
  }
  // Any other character stands for itself, which covers the escaped quotes.
  emit(std::string_view(&c, 1));
  return true;
}

// Falls back to the current position if no token has been read. A null message becomes the word
// "error".
void c_error(parser_state &state, const char *message) {
  if (state.prev_lexptr) state.lexptr = state.prev_lexptr;
  error(_("A %s in expression, near `%s'."), message ? message : "error", state.lexptr);
}

void c_parse(parser_state &state) {
  // The context must outlive the parser, which uses it, and it owns the strings that token values
  // point to. Its destructor also runs when an error is thrown, and so puts the input back into
  // the user's text.
  c_parse_context context(state);
  c_grammar::parser parser(context);
  if (parser.parse() != 0) c_error(state, nullptr);
}
