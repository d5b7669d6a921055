// What the Fortran grammar and its lexer share during one parse.

#pragma once

#include <deque>
#include <string>

#include "zox/expr/expression.h"

struct f_integer {
  LONGEST val = 0;
  struct type *type = nullptr;
};

struct f_name {
  string_token stoken;
  symbol *sym = nullptr;
};

struct f_type_name {
  string_token stoken;
  struct type *type = nullptr;
};

/// Everything a token may carry; the grammar takes the part that its code says.
struct f_token_value {
  f_integer integer;
  long double floating = 0;
  string_token text;
  f_name name;
  f_type_name type_name;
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
