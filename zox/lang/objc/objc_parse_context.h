// What the Objective-C grammar and its lexer share during one parse.

#pragma once

#include <deque>
#include <string>

#include "zox/expr/expression.h"
#include "zox/expr/lexing.h"

/// A class of the run time: its name, its struct type if the program has one, and its address.
struct objc_class_name_token {
  string_token stoken;
  struct type *type = nullptr;
  CORE_ADDR theclass = 0;
};

struct objc_token_value {
  typed_integer integer;
  typed_float floating;
  string_token text;
  name_token name;
  type_name_token type_name;
  objc_class_name_token class_name;
  exp_opcode opcode = OP_NULL;
};

struct objc_parse_context {
  explicit objc_parse_context(parser_state &state) : ps(state) {}

  bool is_cplus() const;

  parser_state &ps;
  /// The texts of literals and names that tokens point into.
  std::deque<std::string> kept;
};

int objc_lex(objc_parse_context &context, objc_token_value &value);
int objc_parse_number(objc_parse_context &context, std::string_view text, bool parsed_float,
                      objc_token_value &value);
/// Forgets the selectors of a parse that failed half-way.
void reset_msglists();
