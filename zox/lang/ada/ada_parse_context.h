// What the Ada expression grammar and its scanner share during one parse.
//
// The scanner folds names to lower case itself, keeps dotted names together as one token, and
// ends the expression early at "if", "task", an unmatched ")" and (when asked) a top-level ",",
// leaving the parser state's text at the first character that belongs to the caller.

#pragma once

#include <deque>
#include <string>

#include "zox/expr/expression.h"

struct ada_typed_integer {
  LONGEST val = 0;
  struct type *type = nullptr;
};

struct ada_typed_float {
  long double dval = 0;
  struct type *type = nullptr;
};

/// Everything a token may carry; the grammar takes the part that its code says.
struct ada_token_value {
  ada_typed_integer integer;
  ada_typed_float floating;
  string_token text;
};

struct ada_parse_context {
  explicit ada_parse_context(parser_state &state) : ps(state) {}

  parser_state &ps;
  /// After a name, a quote is a plain quote or starts an attribute, never a character literal.
  bool after_name = false;
  /// The type named by the innermost qualified expression being parsed, or null.
  struct type *type_qualifier = nullptr;
  /// Names and literal bodies that tokens point into; they live as long as the parse.
  std::deque<std::string> kept;

  string_token keep(std::string text);
};

/// The next token's code, 0 at the end of the expression.
int ada_lex(ada_parse_context &context, ada_token_value &value);
