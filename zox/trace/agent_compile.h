// Compiling parsed expressions into agent bytecode: evaluation programs, which leave the value on
// the agent's stack, and trace programs, which record every byte of memory the value is made of.
//
// The walk keeps, for the subexpression just compiled, where its value is: on the stack, at the
// address on the stack, or in a register. Only integer and pointer arithmetic is supported.

#pragma once

#include "zox/base/defs.h"
#include "zox/trace/agent_expr.h"

enum agent_value_kind : int { axs_rvalue = 0, axs_lvalue_memory = 1, axs_lvalue_register = 2 };

struct agent_value {
  agent_value_kind kind = axs_rvalue;
  struct type *type = nullptr;
  int regnum = 0;  ///< For `axs_lvalue_register` only.
};

/// The variable is the register's contents, or lies at the address left on the agent's stack.
void agent_value_in_register(agent_value *value, int regnum);
void agent_value_in_memory(agent_value *value);

agent_expr_up gen_trace_for_expr(CORE_ADDR scope, const expression &exp);
agent_expr_up gen_eval_for_expr(CORE_ADDR scope, const expression &exp);
/// The trace program of one variable whose location is computed.
agent_expr_up gen_trace_for_var(CORE_ADDR scope, zoxarch *arch, symbol *var);
