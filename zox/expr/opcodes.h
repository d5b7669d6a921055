// The operators of expressions, and the modes in which they are evaluated.

#pragma once

enum exp_opcode : int {
#define EXP_OPCODE(name, number) name = number,
#include "zox/expr/opcodes.def"
#undef EXP_OPCODE
};

enum eval_mode : int {
  EVAL_NORMAL,
  EVAL_SKIP,             ///< Only move past the subexpression.
  EVAL_NO_SIDE_EFFECTS,  ///< Only the type matters: neither assign nor call.
};
