// What the Objective-C grammar and its lexer share during one parse.

#pragma once

#include <deque>
#include <string>

#include "zox/expr/expression.h"

struct objc_typed_integer {
  LONGEST val = 0;
  struct type *type = nullptr;
};

struct objc_typed_float {
  long double dval = 0;
  struct type *type = nullptr;
};

struct objc_name_token {
  string_token stoken;
  symbol *sym = nullptr;
  bool is_a_field_of_this = false;
};

struct objc_type_name_token {
  string_token stoken;
  struct type *type = nullptr;
};

/// A class of the run time: its name, its struct type if the program has one, and its address.
struct objc_class_name_token {
  string_token stoken;
  struct type *type = nullptr;
  CORE_ADDR theclass = 0;
};

struct objc_token_value {
  objc_typed_integer integer;
  objc_typed_float floating;
  string_token text;
  objc_name_token name;
  objc_type_name_token type_name;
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
