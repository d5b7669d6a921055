// Arithmetic and comparison of values.  The evaluator has already promoted the operands as their
// language demands.

#pragma once

#include "zox/expr/opcodes.h"
#include "zox/value/value.h"

value *value_binop(value *left, value *right, exp_opcode op);
value *value_neg(value *operand);
value *value_pos(value *operand);
value *value_complement(value *operand);

bool value_logical_not(value *operand);
inline bool value_true(value *operand) { return !value_logical_not(operand); }
bool value_equal(value *left, value *right);
bool value_less(value *left, value *right);

value *value_ptradd(value *pointer, LONGEST count);
LONGEST value_ptrdiff(value *left, value *right);

/// Whether an operand is of a class, whose own operator must then be called by the two below.
bool binop_user_defined_p(exp_opcode op, value *left, value *right);
bool unop_user_defined_p(exp_opcode op, value *operand);
/// `modifying_op` is the operator of a compound assignment.
value *value_x_binop(value *left, value *right, exp_opcode op, exp_opcode modifying_op,
                     eval_mode mode);
value *value_x_unop(value *operand, exp_opcode op, eval_mode mode);
