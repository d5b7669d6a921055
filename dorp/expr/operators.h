// The arithmetic of the expression operators, on 64-bit values that wrap.

#pragma once

#include <cstdint>

#include "dorp/expr/expression.h"

constexpr bool is_unary(as_operator op) {
  return op >= as_operator::uminus && op <= as_operator::logical_not;
}
constexpr bool is_binary(as_operator op) { return op >= as_operator::multiply; }
constexpr bool is_division(as_operator op) {
  return op == as_operator::divide || op == as_operator::modulus;
}
constexpr bool is_shift(as_operator op) {
  return op == as_operator::lshift || op == as_operator::rshift;
}
constexpr bool is_equality(as_operator op) {
  return op == as_operator::eq || op == as_operator::ne;
}

/// Whether the operator has a meaning for two addresses in one section.
constexpr bool relates_addresses(as_operator op) {
  return op == as_operator::subtract || (op >= as_operator::lt && op <= as_operator::gt);
}

constexpr int64_t wrapping_add(uint64_t left, uint64_t right) { return left + right; }
constexpr int64_t wrapping_subtract(uint64_t left, uint64_t right) { return left - right; }

/// The value of a comparison.
constexpr int64_t truth_mask(bool holds) { return holds ? -1 : 0; }

int64_t apply_unary_operator(as_operator op, int64_t operand);

/// A divisor must not be zero. Shift counts are taken modulo 64, and the right shift is logical.
int64_t apply_binary_operator(as_operator op, int64_t left, int64_t right);
