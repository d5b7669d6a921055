// What the Modula-2 grammar and its lexer share during one parse.

#pragma once

#include <deque>
#include <string>

#include "zox/expr/expression.h"

/// Everything a token may carry; the grammar takes the part that its code says.
struct m2_token_value {
  LONGEST integer = 0;
  long double floating = 0;
  string_token text;
};

struct m2_parse_context {
  explicit m2_parse_context(parser_state &state) : ps(state) {}

  parser_state &ps;
  /// -1 while the operand of a unary minus is read: it decides whether a constant is an
  /// INTEGER or a CARDINAL.
  int number_sign = 1;
};

/// The next token's code, 0 at the end of the expression.
int m2_lex(m2_parse_context &context, m2_token_value &value);
