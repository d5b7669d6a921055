// The Scheme reader.  It reads one datum and writes a group for each atom in it, so the value of
// a list is that of its last atom; brackets, quotes and comments write nothing of their own.

#include <cctype>
#include <string>

#include "pallum/scope.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/lang/scheme/scm_lang.h"
#include "zox/value/value.h"

namespace {

// A recursive-descent reader moves one shared position, lexptr, over the text: scm_lreadr chooses
// by the first character, scm_lreadparen calls it again for the elements of a list, and quotes and
// '#' forms have readers of their own that can lead back to it. Numerals, names and truth values
// become groups in the expression, while a quoted form is run in the program during the read and
// leaves its answer as a literal. With skipping set, the position moves but nothing is written and
// the program is not called.
constexpr int deepest_datum = 1000;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The closing null is among the ends, which keeps the loop in scm_read_token inside the text. A
// quote or '#' is not, so a#b is one name.
bool ends_token(char c) {
  return c == '\0' || is_blank(c) || c == '"' || c == '(' || c == ')' || c == ';' || c == '[' ||
         c == ']';
}

void write_scm_literal(parser_state &ps, LONGEST word) {
  write_exp_elt_opcode(ps, OP_LONG);
  write_exp_elt_type(ps, builtin_scm_type(ps.arch())->builtin_scm);
  write_exp_elt_longcst(ps, word);
  write_exp_elt_opcode(ps, OP_LONG);
}

void write_scm_name(parser_state &ps, std::string_view name) {
  const string_token token{name.data(), static_cast<int>(name.size())};
  if (name.starts_with('$')) {
    write_dollar_variable(ps, token);
    return;
  }
  write_exp_elt_opcode(ps, OP_NAME);
  write_exp_string(ps, token);
  write_exp_elt_opcode(ps, OP_NAME);
}

/// The radix a prefix letter selects, or 0.
int radix_of(char letter) {
  switch (std::tolower(static_cast<unsigned char>(letter))) {
  case 'b': return 2;
  case 'o': return 8;
  case 'd': return 10;
  case 'x': return 16;
  default: return 0;
  }
}

/// The word of a numeral with its "#" prefixes, or `scm_false` when the token is a name.
LONGEST numeral_word(std::string_view token) {
  if (token == "+" || token == "-") return scm_false;
  int radix = 0;
  char exactness = 0;
  // Prefixes may come in either order but only one of each kind: "#x#e1F" leaves "1F" with radix
  // 16, which is 31 and gives the word 126.
  while (token.size() > 1 && token[0] == '#') {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(token[1])));
    if (int prefix = radix_of(letter)) {
      if (radix) return scm_false;
      radix = prefix;
    } else if (letter == 'e' || letter == 'i') {
      if (exactness) return scm_false;
      exactness = letter;
    } else {
      return scm_false;
    }
    token.remove_prefix(2);
  }
  if (exactness == 'i') return scm_false;
  return scm_istr2int(token, radix ? radix : 10);
}

/// A numeral whose token began at `start`; the reader stands just past its first character.
void read_numeral(parser_state &ps, const char *start, bool skipping) {
  scm_read_token(ps, false);
  if (skipping) return;
  const std::string_view token(start, ps.lexptr - start);
  // The false word can stand for failure because a numeral's word ends in binary 10 and false ends
  // in 100. A token such as "1+" fails and becomes a name.
  const LONGEST word = numeral_word(token);
  if (word == scm_false) {
    write_scm_name(ps, token);
  } else {
    write_scm_literal(ps, word);
  }
}

void skip_string_literal(parser_state &ps) {
  for (;;) {
    const char c = *ps.lexptr;
    if (c == '\0') error(_("non-terminated string literal"));
    ++ps.lexptr;
    if (c == '"') return;
    if (c == '\\') {
      // Without this test, a backslash at the very end would carry the position past the closing
      // null.
      if (*ps.lexptr == '\0') error(_("non-terminated string literal"));
      ++ps.lexptr;
    }
  }
}

/// A block comment, which nests; the reader stands just past its opening "#|".
void skip_block_comment(parser_state &ps) {
  for (int depth = 1; depth > 0;) {
    const char *p = ps.lexptr;
    if (*p == '\0') error(_("unbalanced comment"));
    if (p[0] == '#' && p[1] == '|') {
      ++depth;
      ps.lexptr += 2;
    } else if (p[0] == '|' && p[1] == '#') {
      --depth;
      ps.lexptr += 2;
    } else {
      ++ps.lexptr;
    }
  }
}

/// A quoted form: read, then evaluated in the program, which must answer an SCM value.
void read_quoted(parser_state &ps, const char *start, bool skipping) {
  scm_lreadr(ps, skipping);
  if (skipping) return;
  // The text starts at the quote mark itself, so the interpreter does the quoting; the read above
  // has found where the form ends.
  value *result = scm_evaluate_string(std::string_view(start, ps.lexptr - start));
  type *result_type = value_type(result);
  if (!is_scmvalue_type(result_type)) error(_("quoted scm form yields non-SCM value"));
  const unsigned length = check_typedef(result_type)->length;
  write_scm_literal(ps, extract_signed_integer(value_contents(result).first(length),
                                               zoxarch_byte_order(ps.arch())));
}

/// What follows '#'; `start` is the '#'.
void read_sharp(parser_state &ps, const char *start, bool skipping) {
  const char c = *ps.lexptr;
  if (c == '\0') return;
  ++ps.lexptr;
  switch (c) {
  case '(':
  case '[': scm_lreadparen(ps, skipping); return;
  case 't':
  case 'T':
    if (!skipping) write_scm_literal(ps, scm_true);
    return;
  case 'f':
  case 'F':
    if (!skipping) write_scm_literal(ps, scm_false);
    return;
  case 'b':
  case 'B':
  case 'o':
  case 'O':
  case 'd':
  case 'D':
  case 'x':
  case 'X':
  case 'e':
  case 'E':
  case 'i':
  case 'I':
    // The letter is given back because read_numeral starts just past the '#'; the prefix stays in
    // the token for numeral_word.
    --ps.lexptr;
    read_numeral(ps, start, skipping);
    return;
  case '*': scm_read_token(ps, false); return;
  case '\\':
    // The first character is taken whatever it is, so that #\( is not cut short at the
    // parenthesis; the rest of a longer character name follows.
    if (*ps.lexptr != '\0') ++ps.lexptr;
    scm_read_token(ps, false);
    return;
  case '{': scm_read_token(ps, true); return;
  case '|':
    skip_block_comment(ps);
    scm_lreadr(ps, skipping);
    return;
  default: scm_lreadr(ps, skipping); return;
  }
}

}  // namespace

LONGEST scm_istr2int(std::string_view text, int radix) {
  if (text.empty()) return scm_false;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
    if (text.empty()) return scm_false;
  }
  ULONGEST number = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return scm_false;
    }
    if (digit >= radix) return scm_false;
    number = number * radix + digit;  // wraps in 64 bits, as the word itself would
  }
  if (negative) number = -number;
  // The value sits above two tag bits: 5 becomes 22 and -3 becomes -10.
  return static_cast<LONGEST>(number * 4 + 2);
}

void scm_read_token(parser_state &ps, bool weird) {
  const char *&p = ps.lexptr;
  if (!weird) {
    while (!ends_token(*p)) ++p;
    return;
  }
  while (*p != '\0') {
    if (p[0] == '}' && p[1] == '#') {
      p += 2;
      return;
    }
    // A final backslash has nothing to escape, and a step of two would pass the null.
    if (*p == '\\' && p[1] == '\0') return;
    p += *p == '\\' ? 2 : 1;
  }
}

void scm_lreadparen(parser_state &ps, bool skipping) {
  const char *&p = ps.lexptr;
  for (;;) {
    const char c = *p;
    if (is_blank(c)) {
      ++p;
    } else if (c == ';') {
      while (*p != '\0' && *p != '\n') ++p;
      if (*p == '\n') ++p;
    } else if (c == ')' || c == ']') {
      // Either closing mark ends either kind of list, so "(a b]" is accepted.
      ++p;
      return;
    } else if (c == '\0') {
      error(_("missing close paren"));
    } else {
      scm_lreadr(ps, skipping);
    }
  }
}

void scm_lreadr(parser_state &ps, bool skipping) {
  // Lists, quotes, commas and block comments all recurse through here, so this one guard bounds
  // the stack for them all.
  depth_guard nesting(ps.paren_depth, deepest_datum);
  if (nesting.exceeded()) error(_("Scheme datum nested too deeply"));
  const char *start = ps.lexptr;
  const char c = *ps.lexptr;
  // Nothing is written at the end of the text; an expression left empty is reported by
  // evaluate_scm_exp.
  if (c == '\0') return;
  ++ps.lexptr;
  switch (c) {
  case '(':
  case '[': scm_lreadparen(ps, skipping); return;
  case ')':
  case ']': error(_("unexpected #\\%c"), c);
  case '"': skip_string_literal(ps); return;
  case '\'':
  case '`': read_quoted(ps, start, skipping); return;
  case ',':
    if (*ps.lexptr == '@') ++ps.lexptr;
    scm_lreadr(ps, skipping);
    return;
  case ':': scm_read_token(ps, false); return;
  case '#': read_sharp(ps, start, skipping); return;
  // These characters can begin names too, as in "-" or "...", so the whole token decides.
  case '+':
  case '-':
  case '.':
  case '0':
  case '1':
  case '2':
  case '3':
  case '4':
  case '5':
  case '6':
  case '7':
  case '8':
  case '9': read_numeral(ps, start, skipping); return;
  default:
    scm_read_token(ps, false);
    if (!skipping) write_scm_name(ps, std::string_view(start, ps.lexptr - start));
    return;
  }
}

// Text after the first datum stays unread at lexptr.
void scm_parse(parser_state &ps) {
  while (*ps.lexptr == ' ') ++ps.lexptr;
  scm_lreadr(ps, false);
}
