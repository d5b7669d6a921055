// What the Fortran grammar and its lexer share during one parse.

#pragma once

#include <deque>
#include <string>

#include "zox/expr/expression.h"
#include "zox/expr/lexing.h"

/// Everything a token may carry; the grammar takes the part that its code says.
struct f_token_value {
  typed_integer integer;
  long double floating = 0;
  string_token text;
  name_token name;
  type_name_token type_name;
};

struct f_parse_context {
  explicit f_parse_context(parser_state &state) : ps(state) {}

  parser_state &ps;
  /// The string literals, which tokens point into.
  std::deque<std::string> kept;
};

/// The next token's code, 0 at the end of the expression.
int f_lex(f_parse_context &context, f_token_value &value);
/// Converts a numeric token; answers the grammar's INT, FLOAT or ERROR code.
int f_parse_number(f_parse_context &context, std::string_view text, bool parsed_float,
                   f_token_value &value);
