// Expressions.
//
// An expression is one operator applied to at most two symbols, plus a constant. The parser folds
// what it can at once; for the rest, each inner node of the tree becomes a nameless "expression
// symbol" whose value is again such a record, to be resolved when the symbols are (symbol.h).

#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "dorp/diagnostics.h"
#include "dorp/expr/flonum.h"

struct as_symbol;
struct quv_section;

enum class as_operator : uint8_t {
  illegal,
  absent,      ///< there was no operand
  constant,    ///< X_add_number
  symbol,      ///< X_add_symbol + X_add_number
  symbol_rva,  ///< the same, relative to the image base
  reg,         ///< the register X_add_number
  big,         ///< X_add_number littlenums of `generic_bignum`, or if that is not positive a float

  // operator(X_add_symbol) + X_add_number
  uminus,
  bit_not,
  logical_not,

  // operator(X_add_symbol, X_op_symbol) + X_add_number; a true comparison is -1
  multiply,
  divide,
  modulus,
  lshift,
  rshift,
  bit_ior,
  bit_or_not,
  bit_xor,
  bit_and,
  add,
  subtract,
  eq,
  ne,
  lt,
  le,
  ge,
  gt,
  logical_and,
  logical_or,
};

struct as_expression {
  as_symbol *X_add_symbol = nullptr;
  as_symbol *X_op_symbol = nullptr;
  int64_t X_add_number = 0;
  as_operator X_op = as_operator::illegal;
  bool X_unsigned = false;  ///< a number is widened with zeros, not with ones

  bool operator==(const as_expression &) const = default;
};

inline as_expression constant_expression(int64_t value) {
  return {.X_add_number = value, .X_op = as_operator::constant};
}

inline as_expression symbol_expression(as_symbol *symbol, int64_t offset = 0) {
  return {.X_add_symbol = symbol, .X_add_number = offset, .X_op = as_operator::symbol};
}

/// end - start + offset
inline as_expression difference_expression(as_symbol *end, as_symbol *start, int64_t offset = 0) {
  return {end, start, offset, as_operator::subtract};
}

/// The most recent integer literal too large for 64 bits, least significant littlenum first.
inline std::array<littlenum, 20> generic_bignum;

uint64_t generic_bignum_to_int32();
uint64_t generic_bignum_to_int64();

enum class expr_mode {
  evaluate,  ///< also fold with what is known about the symbols so far
  normal,
  defer,  ///< keep absolute and register symbols as symbols, to follow their redefinitions
};

/// Parses the expression at `input_line_pointer` and returns the section of its value.
/// After an error `result` is still usable.
quv_section *expression(as_expression &result, expr_mode mode = expr_mode::normal);

/// Parses a single operand and returns its constant part.
int64_t get_single_number();

/// Parses an expression that must be constant; a missing or faulty one gives zero.
int64_t get_absolute_expression();
/// The same, leaving the expression in `result` so that the caller can tell whether it was absent.
int64_t get_absolute_expr(as_expression &result);
/// The same; also returns the character after the expression, and moves past it.
char get_absolute_expression_and_terminator(int64_t &value);
/// Parses an expression that must be an address known by now, and returns its section.
quv_section *get_known_segmented_expression(as_expression &result);

/// Folds `value` as far as the current values of its symbols allow, changing no symbol.
/// Returns false, leaving it alone, when it cannot be reduced.
bool resolve_expression(as_expression &value);

/// The value of ".".
as_expression current_location();

/// A symbol whose value is `value`.
as_symbol *make_expr_symbol(const as_expression &value);
as_symbol *expr_build_uconstant(uint64_t value);
as_symbol *expr_build_dot();
/// Where `make_expr_symbol` made the symbol, if it did.
std::optional<source_position> expr_symbol_where(const as_symbol *symbol);
