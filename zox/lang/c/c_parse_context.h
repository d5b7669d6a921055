// What the C expression grammar and its lexer share during one parse: the builder's state, the
// lexer's own, and the semantic values of tokens.

#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "zox/expr/expression.h"
#include "zox/expr/lexing.h"

/// A constant by its image in the target: a decimal float, or a binary128 long double, which the
/// host's long double would round.
struct typed_decfloat {
  std::array<zox_byte, 16> val{};
  struct type *type = nullptr;
};

/// Everything a token may carry; the grammar takes the part that its code says.
struct c_token_value {
  typed_integer integer;
  typed_float floating;
  typed_decfloat decimal;
  typed_string_token piece;
  name_token name;
  type_name_token type_name;
  exp_opcode opcode = OP_NULL;
  const block *file_block = nullptr;
};

struct macro_scope;

struct c_parse_context {
  explicit c_parse_context(parser_state &state);
  ~c_parse_context();

  bool is_cplus() const;

  parser_state &ps;
  /// The previous token was "." or "->" while completing.
  bool last_was_structop = false;
  /// A name ended the text while completing; the next token is COMPLETE.
  bool saw_name_at_eof = false;
  /// Where the macros of the expression are looked up.
  std::unique_ptr<macro_scope> expression_macro_scope;
  /// Where the user's text resumes after the expansion of a macro; null when none is read.
  /// Expansions are kept with the other texts, for tokens point into them.
  const char *macro_original_text = nullptr;
  /// The literal being read.
  std::string tempbuf;
  /// Texts that tokens point into and that must outlive the parse: literals, operator names.
  std::deque<std::string> kept;
};

/// The next token's code, 0 at the end of the expression.
int c_lex(c_parse_context &context, c_token_value &value);

/// Converts a numeric token.  Answers the grammar's INT, FLOAT, DECFLOAT or ERROR code.
int c_parse_number(c_parse_context &context, std::string_view text, bool parsed_float,
                   c_token_value &value);

/// "operator" and the text, kept as long as the parse.
string_token operator_stoken(c_parse_context &context, std::string_view text);
