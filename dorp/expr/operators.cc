/*
 * Evaluates one operator on operands that are already plain 64-bit numbers, as the parser needs
 * for constant folding. Comparisons yield -1 for true, while the logical operators yield 1. The
 * caller must rule out a zero divisor first, and an operator outside the switch goes to
 * AS_BAD_CASE.
 */
#include "dorp/expr/operators.h"

int64_t apply_unary_operator(as_operator op, int64_t operand) {
  switch (op) {
  case as_operator::uminus: return wrapping_subtract(0, operand);
  case as_operator::bit_not: return ~operand;
  case as_operator::logical_not: return !operand;
  default: AS_BAD_CASE(op);
  }
}

int64_t apply_binary_operator(as_operator op, int64_t left, int64_t right) {
  // Unsigned arithmetic wraps where signed overflow would be undefined, and makes rshift fill with
  // zeros: -1 >> 60 gives 15.
  const uint64_t left_bits = left;
  switch (op) {
  case as_operator::multiply: return left_bits * right;
  case as_operator::divide:
    // The host traps on the one quotient that overflows.
    return right == -1 ? wrapping_subtract(0, left) : left / right;
  // The remainder by -1 is 0 anyway, and computing it for the lowest int64_t may trap as the
  // quotient does.
  case as_operator::modulus: return right == -1 ? 0 : left % right;
  case as_operator::lshift: return left_bits << (right & 63);
  case as_operator::rshift: return left_bits >> (right & 63);
  case as_operator::bit_ior: return left | right;
  case as_operator::bit_or_not: return left | ~right;
  case as_operator::bit_xor: return left ^ right;
  case as_operator::bit_and: return left & right;
  case as_operator::add: return wrapping_add(left, right);
  case as_operator::subtract: return wrapping_subtract(left, right);
  case as_operator::eq: return truth_mask(left == right);
  case as_operator::ne: return truth_mask(left != right);
  case as_operator::lt: return truth_mask(left < right);
  case as_operator::le: return truth_mask(left <= right);
  case as_operator::ge: return truth_mask(left >= right);
  case as_operator::gt: return truth_mask(left > right);
  case as_operator::logical_and: return left && right;
  case as_operator::logical_or: return left || right;
  default: AS_BAD_CASE(op);
  }
}
