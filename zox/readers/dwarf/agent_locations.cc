// Emitting agent code for the DWARF locations of symbols, and the target services that
// locations reach.

#include "zox/base/errors.h"
#include "zox/readers/dwarf/locations.h"
#include "zox/readers/dwarf/tracepoint_locations.h"
#include "zox/symtab/block.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/trace/agent_compile.h"
#include "zox/trace/agent_expr.h"

namespace {

/// The operation that adds the top two entries of the agent's stack.
constexpr int agent_op_add = 2;

}  // namespace

void dwarf2_tracepoint_var_ref(symbol *var, zoxarch *, agent_expr *ax, agent_value *value,
                               byte_span expression) {
  CORE_ADDR scope = agent_expr_scope(ax);
  // Handed over as a callable, so the block and function lookups, and their errors, come only if
  // the planner asks for a frame base.
  auto frame_base = [&]() {
    block *b = block_for_pc(scope);
    if (!b) error(_("No block found for address"));
    symbol *function = block_linkage_function(b);
    if (!function) error(_("No function found for block"));
    return dwarf_expr_frame_base_1(function, scope);
  };
  tracepoint_location plan =
      plan_tracepoint_location(symbol_natural_name(var), expression, frame_base);
  // A variable in a register needs no agent code: the value just names the register.
  if (plan.in_register) return agent_value_in_register(value, plan.regnum);
  // The code leaves the variable's address on the agent's stack. A base register holding
  // 0x7ffe1000 and an offset of -16 leave 0x7ffe0ff0, which the value is then marked to treat as a
  // place in memory.
  ax_reg(ax, plan.base_register);
  ax_const_l(ax, plan.offset);
  ax_simple(ax, agent_op_add);
  agent_value_in_memory(value);
}

void dwarf2_loclist_tracepoint_var_ref(symbol *var, zoxarch *arch, agent_expr *ax,
                                       agent_value *value) {
  auto *baton = static_cast<dwarf2_loclist_baton *>(var->location_baton);
  // The list is searched for the scope address of the agent expression, and an empty result is
  // reported before any code is emitted.
  byte_span expression = find_location_expression(*baton, agent_expr_scope(ax));
  if (expression.empty()) {
    error(_("Variable \"%s\" is not available."), symbol_natural_name(var));
  }
  dwarf2_tracepoint_var_ref(var, arch, ax, value, expression);
}

CORE_ADDR dwarf2_tls_address(objfile *file, CORE_ADDR offset) {
  return target_translate_tls_address(file, offset);
}
