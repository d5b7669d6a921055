// What the Java grammar and its lexer share during one parse.

#pragma once

#include <deque>
#include <string>

#include "zox/expr/expression.h"

struct java_integer {
  ULONGEST val = 0;
  struct type *type = nullptr;
};

struct java_float {
  long double dval = 0;
  struct type *type = nullptr;
};

/// Everything a token may carry; the grammar takes the part that its code says.
struct java_token_value {
  java_integer integer;
  java_float floating;
  string_token text;
  int number = 0;
  exp_opcode opcode = OP_NULL;
};

struct java_parse_context {
  explicit java_parse_context(parser_state &state) : ps(state) {}

  parser_state &ps;
  /// Texts that tokens point into: string literals and joined names.
  std::deque<std::string> kept;
};

/// The next token's code, 0 at the end of the expression.
int java_lex(java_parse_context &context, java_token_value &value);

/// Converts a numeric token; answers the grammar's INTEGER_LITERAL, FLOATING_POINT_LITERAL or
/// ERROR code.
int java_parse_number(java_parse_context &context, std::string_view text, bool parsed_float,
                      java_token_value &value);
