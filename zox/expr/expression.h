// Parsed expressions, and the builder through which every language's parser writes them.
//
// An expression is a flat array of 16-byte cells.  An operator is a run of cells that begins and
// ends with a copy of its opcode, with its immediate operands (a type, a count, a string) between
// the copies, so that a run can be measured from either end.  Parsers write postfix, operands
// first; the builder then turns the array around into prefix order, which the evaluator and the
// printer walk with a cursor and no tree.
//
// One parse at a time: its state is the `parser_state` that the driver hands to the language's
// parser.

#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zox/base/defs.h"
#include "zox/expr/opcodes.h"

struct internalvar;

/// One cell: exactly one of these, as its position in the run says.
union exp_element {
  exp_opcode opcode;
  LONGEST longconst;
  long double doubleconst;
  zox_byte decfloatconst[16];
  symbol *sym;
  const block *blk;
  type *typ;
  objfile *file;
  internalvar *var;
  char string[16];
};

static_assert(sizeof(exp_element) == 16);

/// The number of cells that `bytes` bytes of string take.
constexpr int bytes_to_elements(LONGEST bytes) { return static_cast<int>((bytes + 15) / 16); }

struct expression {
  const language_defn *language = nullptr;
  zoxarch *arch = nullptr;
  std::vector<exp_element> elts;

  int nelts() const { return static_cast<int>(elts.size()); }
  exp_opcode op(int index) const { return elts[index].opcode; }
  /// The bytes of a string operand that starts at `index`.
  std::string_view string_at(int index, LONGEST length) const {
    return {elts[index].string, static_cast<size_t>(length)};
  }
};

using expression_up = std::unique_ptr<expression>;

/// How a run is laid out: its own cells, and how many operand subexpressions follow it.
struct operator_shape {
  int length;
  int args;
};

enum op_precedence : unsigned {
  PREC_NULL,
  PREC_COMMA,
  PREC_ABOVE_COMMA,
  PREC_ASSIGN,
  PREC_LOGICAL_OR,
  PREC_LOGICAL_AND,
  PREC_BITWISE_IOR,
  PREC_BITWISE_AND,
  PREC_BITWISE_XOR,
  PREC_EQUAL,
  PREC_ORDER,
  PREC_SHIFT,
  PREC_ADD,
  PREC_MUL,
  PREC_REPEAT,
  PREC_HYPER,
  PREC_PREFIX,
  PREC_SUFFIX,
  PREC_BUILTIN_FUNCTION,
};

/// One row of a language's table of operators.  A table ends with a row whose text is null.
struct op_print {
  const char *string;
  exp_opcode opcode;
  op_precedence precedence;
  /// Right-associative; for an opcode above `BINOP_END`, a postfix operator.
  bool right_assoc;
};

operator_shape operator_length_standard(const expression &exp, int end);
void print_subexp_standard(const expression &exp, int &pos, ui_file *stream, op_precedence prec);
const char *op_name_standard(exp_opcode op);
int dump_subexp_body_standard(const expression &exp, ui_file *stream, int elt);

/// A language's five operations on expressions.  A language handles its own opcodes and passes
/// the others to the standard ones, which recurse through the descriptor again; most languages
/// replace only the evaluator.
struct exp_descriptor {
  void (*print_subexp)(const expression &exp, int &pos, ui_file *stream,
                       op_precedence prec) = print_subexp_standard;
  operator_shape (*operator_length)(const expression &exp, int end) = operator_length_standard;
  const char *(*op_name)(exp_opcode op) = op_name_standard;
  /// Answers the index just past what it dumped.
  int (*dump_subexp_body)(const expression &exp, ui_file *stream,
                          int elt) = dump_subexp_body_standard;
  value *(*evaluate_exp)(type *expect_type, const expression &exp, int &pos, eval_mode noside);
};

/// Dumps the subexpression at `elt` on a line of its own, indented by its depth, through the
/// language's dumper; answers the index just past it.
int dump_subexp(const expression &exp, ui_file *stream, int elt);
/// "Type @address (type)".
void dump_type(type *named, ui_file *stream);

// Tokens, as the lexers hand them to the grammars.

struct string_token {
  const char *ptr = nullptr;
  int length = 0;

  std::string_view text() const { return {ptr, static_cast<size_t>(length)}; }
};

/// One piece of a string literal; `kind` is the language's own classification.
struct typed_string_token {
  int kind = 0;
  const char *ptr = nullptr;
  int length = 0;
};

struct string_token_vector {
  std::vector<typed_string_token> tokens;
};

/// What the declarator stack holds.
enum type_stack_piece : int {
  piece_end = -1,
  piece_pointer,
  piece_reference,
  piece_array,
  piece_function,
  piece_const,
  piece_volatile,
  piece_space_identifier,
};

/// The state of one parse.
struct parser_state {
  expression_up expout;
  /// Where the lexer is; where the parse stopped, once it has.
  const char *lexptr = nullptr;
  const char *prev_lexptr = nullptr;  ///< The start of the last token, for messages.
  int paren_depth = 0;
  bool comma_terminates = false;
  const block *expression_context_block = nullptr;
  CORE_ADDR expression_context_pc = 0;
  /// While parsing for the completion of a member's name.
  bool in_parse_field = false;
  /// Where the last member operator began, or -1.
  int expout_last_struct = -1;
  /// The arguments of the innermost call being parsed, and those of the calls around it.
  int arglist_len = 0;
  std::vector<int> funcall_chain;
  std::vector<int> type_stack;
  std::string namecopy;

  const language_defn *language() const { return expout->language; }
  zoxarch *arch() const { return expout->arch; }
};

// Writing cells.
void write_exp_elt_opcode(parser_state &ps, exp_opcode op);
void write_exp_elt_sym(parser_state &ps, symbol *sym);
void write_exp_elt_block(parser_state &ps, const block *blk);
void write_exp_elt_objfile(parser_state &ps, objfile *file);
void write_exp_elt_longcst(parser_state &ps, LONGEST number);
void write_exp_elt_dblcst(parser_state &ps, long double number);
void write_exp_elt_decfloatcst(parser_state &ps, const zox_byte (&bytes)[16]);
void write_exp_elt_type(parser_state &ps, type *typ);
void write_exp_elt_intern(parser_state &ps, internalvar *var);
/// The length, the bytes and a NUL, and the length again; the caller writes the opcodes.
void write_exp_string(parser_state &ps, string_token str);
/// A whole OP_STRING run of the pieces of one literal.
void write_exp_string_vector(parser_state &ps, int kind, const string_token_vector &pieces);
/// `str.length` counts bits.
void write_exp_bitstring(parser_state &ps, string_token str);
void write_exp_msymbol(parser_state &ps, minimal_symbol *msymbol);
/// A "$" name: history, register, convenience variable or a symbol spelled with a '$'.
void write_dollar_variable(parser_state &ps, string_token str);

void start_arglist(parser_state &ps);
int end_arglist(parser_state &ps);
/// Ends the right operand of `.*` or `->*`. A bare scoped name there is how `x.T::m` is written, so
/// an operand `T::m` (a static member holding a member pointer) is written as `*&T::m`.
void write_member_pointer_operand(parser_state &ps);
/// The next cell written begins a member operator, whose name completion may ask for.
void mark_struct_expression(parser_state &ps);
/// A NUL-terminated copy, good until the next call.
const char *copy_name(parser_state &ps, string_token str);

void push_type(parser_state &ps, type_stack_piece piece);
void push_type_int(parser_state &ps, int number);
void push_type_address_space(parser_state &ps, std::string_view name);
type_stack_piece pop_type(parser_state &ps);
int pop_type_int(parser_state &ps);
/// Applies the declarator on the stack to `base`, emptying the stack.
type *follow_types(parser_state &ps, type *base);

/// Given text at '<', the position just past its matching '>', or null.
const char *find_template_name_end(const char *text);

// Parsing.

/// The innermost block of any symbol that needs a frame; callers clear it before parsing.
extern const block *innermost_block;

/// The whole text must be one expression.
expression_up parse_expression(std::string_view text);
/// Advances `text` to where the parse stopped; with `comma`, a comma at the top ends it.
expression_up parse_exp_1(const char *&text, const block *scope, bool comma);
/// `last_struct`, if given, receives the prefix index of the last member operator, or -1.
expression_up parse_exp_in_context(const char *&text, const block *scope, bool comma,
                                   bool void_context, int *last_struct);
/// For completion: the type of what precedes the last "." or "->", and the name begun after it.
struct field_expression {
  type *aggregate;
  std::string name;
};
std::optional<field_expression> parse_field_expression(std::string_view text);

/// The cells of the subexpression that ends just before `end`.
int length_of_subexp(const expression &exp, int end);
/// Through the expression's language.
operator_shape operator_length(const expression &exp, int end);

/// Turns a postfix array into prefix order; answers the new index of the run that began at
/// `last_struct`, or -1.
int prefixify_expression(expression &exp, int last_struct);

/// The settings "debug expression".
extern int expressiondebug;

// Printing and dumps.
void print_expression(const expression &exp, ui_file *stream);
void print_subexp(const expression &exp, int &pos, ui_file *stream, op_precedence prec);
/// The source text of an operator in the current language, or null.
const char *op_string(exp_opcode op);
const char *op_name(const expression &exp, exp_opcode op);
void dump_raw_expression(const expression &exp, ui_file *stream, const char *note);
void dump_prefix_expression(const expression &exp, ui_file *stream);
