// What the Pascal grammar and its lexer share during one parse.
//
// Pascal's parser tracks the type of the expression read so far, because the lexer needs it to
// tell a field name after "." from any other name, a subscript of a string record goes to its
// character array, and "/" between two integers divides as reals.

#pragma once

#include <deque>
#include <string>
#include <vector>

#include "zox/expr/expression.h"
#include "zox/expr/lexing.h"

/// Everything a token may carry; the grammar takes the part that its code says.
struct pascal_token_value {
  typed_integer integer;
  typed_float floating;
  string_token text;
  name_token name;
  type_name_token type_name;
};

struct pascal_parse_context {
  explicit pascal_parse_context(parser_state &state) : ps(state) {}

  void push_current_type() {
    tp_top.push_back(current_type);
    current_type = nullptr;
  }
  void pop_current_type() {
    if (tp_top.empty()) return;
    current_type = tp_top.back();
    tp_top.pop_back();
  }

  parser_state &ps;
  /// The type of the expression read so far, or null when it is not known.
  type *current_type = nullptr;
  /// The types saved around subscripts and argument lists, innermost last.
  std::vector<type *> tp_top;
  /// The next name may be a field of `current_type`.
  bool search_field = false;
  /// The left operand of the "/" being read is integral.
  bool leftdiv_is_integer = false;
  /// Texts that tokens point into: literals, and names in the spelling that was found.
  std::deque<std::string> kept;
};

/// The next token's code, 0 at the end of the expression.
int pascal_lex(pascal_parse_context &context, pascal_token_value &value);

/// Converts a numeric token; answers the grammar's INT, FLOAT or ERROR code.
int pascal_parse_number(pascal_parse_context &context, std::string_view text, bool parsed_float,
                        pascal_token_value &value);
