// The translation of expressions into agent bytecode, and the commands that show it.

#include "zox/trace/agent_compile.h"

#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/cli/pending.h"
#include "zox/expr/expression.h"
#include "zox/output/printing.h"
#include "zox/symtab/overlays.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

/// The state of one translation.
struct compiler {
  const expression &exp;
  agent_expr *ax;
  bool tracing;  ///< Record memory before fetching it.
};

bool is_integral(const type *t) {
  switch (t->code()) {
  case TYPE_CODE_INT:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_BOOL: return true;
  default: return false;
  }
}

bool is_pointer(const type *t) { return t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF; }

type *int_type(const compiler &c) { return builtin_type(c.exp.arch)->bt_int; }

void gen_extend(agent_expr *ax, const type *t) {
  const int bits = static_cast<int>(t->length) * 8;
  if (t->is_unsigned()) {
    ax_zero_ext(ax, bits);
  } else {
    ax_ext(ax, bits);
  }
}

bool type_wider_than(const type *a, const type *b) {
  return a->length > b->length || (a->length == b->length && a->is_unsigned() && !b->is_unsigned());
}

type *max_type(type *a, type *b) { return type_wider_than(a, b) ? a : b; }

void gen_conversion(agent_expr *ax, const type *from, const type *to) {
  if (to->length < from->length ||
      (to->length == from->length && to->is_unsigned() != from->is_unsigned()) ||
      (to->length > from->length && to->is_unsigned())) {
    gen_extend(ax, to);
  }
}

void gen_offset(agent_expr *ax, LONGEST offset) {
  if (offset > 0) {
    ax_const_l(ax, offset);
    ax_simple(ax, aop_add);
  } else if (offset < 0) {
    ax_const_l(ax, -offset);
    ax_simple(ax, aop_sub);
  }
}

void gen_fetch(compiler &c, type *t) {
  t = check_typedef(t);
  if (c.tracing) ax_trace_quick(c.ax, static_cast<int>(t->length));
  switch (t->code()) {
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_INT:
  case TYPE_CODE_CHAR:
    switch (t->length) {
    case 1: ax_simple(c.ax, aop_ref8); break;
    case 2: ax_simple(c.ax, aop_ref16); break;
    case 4: ax_simple(c.ax, aop_ref32); break;
    case 8: ax_simple(c.ax, aop_ref64); break;
    default: error(_("gen_fetch: strange size"));  // a wide integer of the user's
    }
    if (!t->is_unsigned()) ax_ext(c.ax, static_cast<int>(t->length) * 8);
    return;
  default:
    // Ordinary input reaches here (a floating-point or aggregate value), so it is no internal
    // error.
    error(_("gen_fetch: bad type code"));
  }
}

void require_rvalue(compiler &c, agent_value &value) {
  switch (value.kind) {
  case axs_rvalue: return;
  case axs_lvalue_memory: gen_fetch(c, value.type); break;
  case axs_lvalue_register:
    ax_reg(c.ax, value.regnum);
    gen_extend(c.ax, value.type);
    break;
  }
  value.kind = axs_rvalue;
}

void gen_traced_pop(compiler &c, agent_value &value) {
  if (!c.tracing) {
    ax_simple(c.ax, aop_pop);
    return;
  }
  switch (value.kind) {
  case axs_rvalue: ax_simple(c.ax, aop_pop); return;
  case axs_lvalue_memory:
    ax_const_l(c.ax, check_typedef(value.type)->length);
    ax_simple(c.ax, aop_trace);
    return;
  case axs_lvalue_register:
    ax_reg(c.ax, value.regnum);
    ax_simple(c.ax, aop_pop);
    return;
  }
}

void gen_usual_unary(compiler &c, agent_value &value) {
  switch (value.type->code()) {
  case TYPE_CODE_ARRAY:
    value.type = lookup_pointer_type(check_typedef(value.type->target_type()));
    value.kind = axs_rvalue;
    return;
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: return;
  case TYPE_CODE_ENUM: value.type = int_type(c); break;
  default: break;
  }
  require_rvalue(c, value);
}

void gen_usual_arithmetic(compiler &c, agent_value &left, agent_value &right) {
  if (!is_integral(left.type) || !is_integral(right.type)) return;
  type *target = max_type(int_type(c), max_type(left.type, right.type));
  gen_conversion(c.ax, right.type, target);
  agent_expr scratch;
  gen_conversion(&scratch, left.type, target);
  if (!scratch.bytes.empty()) {
    ax_simple(c.ax, aop_swap);
    c.ax->bytes.insert(c.ax->bytes.end(), scratch.bytes.begin(), scratch.bytes.end());
    ax_simple(c.ax, aop_swap);
  }
  left.type = right.type = check_typedef(target);
}

void gen_deref(agent_value &value) {
  if (!is_pointer(value.type))
    internal_error(__FILE__, __LINE__, _("gen_deref: expected a pointer"));
  value.type = check_typedef(value.type->target_type());
  value.kind = value.type->code() == TYPE_CODE_FUNC ? axs_rvalue : axs_lvalue_memory;
}

void gen_int_literal(compiler &c, LONGEST k, type *t, agent_value &value) {
  ax_const_l(c.ax, k);
  value.kind = axs_rvalue;
  value.type = check_typedef(t);
}

void gen_logical_not(compiler &c, agent_value &value) {
  if (!is_integral(value.type) && !is_pointer(value.type)) {
    error(_("Invalid type of operand to `!'."));
  }
  ax_simple(c.ax, aop_log_not);
  value.type = language_bool_type(c.exp.language, c.exp.arch);
}

void gen_binop(compiler &c, agent_value &result, agent_value &left, agent_value &right,
               int signed_op, int unsigned_op, bool carries, const char *name) {
  if (!is_integral(left.type) || !is_integral(right.type)) {
    error(_("Invalid combination of types in %s."), name);
  }
  ax_simple(c.ax, left.type->is_unsigned() ? unsigned_op : signed_op);
  if (carries) gen_extend(c.ax, left.type);
  result.kind = axs_rvalue;
  result.type = left.type;
}

void gen_scaled(compiler &c, const type *pointer, int op) {
  const unsigned size = check_typedef(pointer->target_type())->length;
  if (size == 1) return;
  ax_const_l(c.ax, size);
  ax_simple(c.ax, op);
}

void gen_expr(compiler &c, int &pos, agent_value &value);

/// A constant operand, folded: a literal, or the negation of one.
bool const_expr(const compiler &c, int &pos, LONGEST &k, type *&t) {
  if (c.exp.op(pos) == OP_LONG) {
    t = c.exp.elts[pos + 1].typ;
    k = c.exp.elts[pos + 2].longconst;
    pos += 4;
    return true;
  }
  if (c.exp.op(pos) == UNOP_NEG) {
    int inner = pos + 1;
    if (const_expr(c, inner, k, t)) {
      k = -k;
      pos = inner;
      return true;
    }
  }
  return false;
}

void gen_expr_binop(compiler &c, int &pos, exp_opcode op, agent_value &value) {
  agent_value left, right;
  gen_expr(c, pos, left);
  gen_usual_unary(c, left);
  gen_expr(c, pos, right);
  gen_usual_unary(c, right);
  gen_usual_arithmetic(c, left, right);
  switch (op) {
  case BINOP_SUBSCRIPT:
    if (!is_pointer(left.type) || !is_integral(right.type)) {
      error(_("Invalid combination of types in array subscripting."));
    }
    gen_scaled(c, left.type, aop_mul);
    ax_simple(c.ax, aop_add);
    gen_extend(c.ax, left.type);
    value = {axs_rvalue, left.type, 0};
    gen_deref(value);
    return;
  case BINOP_ADD:
    if (is_pointer(left.type) && is_integral(right.type)) {
      gen_scaled(c, left.type, aop_mul);
      ax_simple(c.ax, aop_add);
      gen_extend(c.ax, left.type);
      value = {axs_rvalue, left.type, 0};
      return;
    }
    gen_binop(c, value, left, right, aop_add, aop_add, true, "addition");
    return;
  case BINOP_SUB:
    if (is_pointer(left.type) && is_integral(right.type)) {
      gen_scaled(c, left.type, aop_mul);
      ax_simple(c.ax, aop_sub);
      gen_extend(c.ax, left.type);
      value = {axs_rvalue, left.type, 0};
      return;
    }
    gen_binop(c, value, left, right, aop_sub, aop_sub, true, "subtraction");
    return;
  case BINOP_MUL:
    gen_binop(c, value, left, right, aop_mul, aop_mul, true, "multiplication");
    return;
  case BINOP_DIV:
    gen_binop(c, value, left, right, aop_div_signed, aop_div_unsigned, true, "division");
    return;
  case BINOP_REM:
    gen_binop(c, value, left, right, aop_rem_signed, aop_rem_unsigned, true, "remainder");
    return;
  case BINOP_BITWISE_AND:
    gen_binop(c, value, left, right, aop_bit_and, aop_bit_and, false, "bitwise and");
    return;
  case BINOP_BITWISE_IOR:
    gen_binop(c, value, left, right, aop_bit_or, aop_bit_or, false, "bitwise or");
    return;
  case BINOP_BITWISE_XOR:
    gen_binop(c, value, left, right, aop_bit_xor, aop_bit_xor, false, "bitwise exclusive-or");
    return;
  case BINOP_EQUAL: gen_binop(c, value, left, right, aop_equal, aop_equal, false, "equal"); return;
  case BINOP_NOTEQUAL:
    gen_binop(c, value, left, right, aop_equal, aop_equal, false, "equal");
    gen_logical_not(c, value);
    return;
  case BINOP_LESS:
    gen_binop(c, value, left, right, aop_less_signed, aop_less_unsigned, false, "less than");
    return;
  case BINOP_GTR:
    ax_simple(c.ax, aop_swap);
    gen_binop(c, value, left, right, aop_less_signed, aop_less_unsigned, false, "less than");
    return;
  case BINOP_LEQ:
    ax_simple(c.ax, aop_swap);
    gen_binop(c, value, left, right, aop_less_signed, aop_less_unsigned, false, "less than");
    gen_logical_not(c, value);
    return;
  case BINOP_GEQ:
    gen_binop(c, value, left, right, aop_less_signed, aop_less_unsigned, false, "less than");
    gen_logical_not(c, value);
    return;
  default: error(_("Unsupported operator in expression."));
  }
}

void gen_var_ref(compiler &c, symbol *sym, agent_value &value) {
  value.type = check_typedef(symbol_type(sym));
  switch (sym->aclass) {
  case LOC_CONST:
    ax_const_l(c.ax, sym->ginfo.value.ivalue);
    value.kind = axs_rvalue;
    return;
  case LOC_STATIC:
    ax_const_l(c.ax, static_cast<LONGEST>(sym->ginfo.value.address));
    value.kind = axs_lvalue_memory;
    return;
  default: error(_("Cannot find value of botched symbol `%s'."), sym->ginfo.name);
  }
}

void gen_expr(compiler &c, int &pos, agent_value &value) {
  LONGEST k;
  type *t;
  if (const_expr(c, pos, k, t)) {
    gen_int_literal(c, k, t, value);
    return;
  }
  const exp_opcode op = c.exp.op(pos);
  switch (op) {
  case BINOP_ADD:
  case BINOP_SUB:
  case BINOP_MUL:
  case BINOP_DIV:
  case BINOP_REM:
  case BINOP_BITWISE_AND:
  case BINOP_BITWISE_IOR:
  case BINOP_BITWISE_XOR:
  case BINOP_EQUAL:
  case BINOP_NOTEQUAL:
  case BINOP_LESS:
  case BINOP_GTR:
  case BINOP_LEQ:
  case BINOP_GEQ:
  case BINOP_SUBSCRIPT:
    ++pos;
    gen_expr_binop(c, pos, op, value);
    return;
  case BINOP_COMMA: {
    ++pos;
    gen_expr(c, pos, value);
    gen_traced_pop(c, value);
    gen_expr(c, pos, value);
    return;
  }
  case OP_VAR_VALUE: {
    symbol *sym = c.exp.elts[pos + 2].sym;
    pos += 4;
    gen_var_ref(c, sym, value);
    return;
  }
  case UNOP_CAST: {
    type *to = c.exp.elts[pos + 1].typ;
    pos += 3;
    gen_expr(c, pos, value);
    require_rvalue(c, value);
    type *resolved = check_typedef(to);
    switch (resolved->code()) {
    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_VOID: break;
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_FUNC: error(_("Invalid type cast: intended type must be scalar."));
    case TYPE_CODE_INT: gen_conversion(c.ax, value.type, resolved); break;
    default: error(_("Casts to requested type are not yet implemented."));
    }
    value.type = resolved;
    return;
  }
  case UNOP_MEMVAL: {
    type *view = c.exp.elts[pos + 1].typ;
    pos += 3;
    gen_expr(c, pos, value);
    require_rvalue(c, value);
    value.kind = axs_lvalue_memory;
    value.type = check_typedef(view);
    return;
  }
  case UNOP_LOGICAL_NOT:
    ++pos;
    gen_expr(c, pos, value);
    gen_usual_unary(c, value);
    gen_logical_not(c, value);
    return;
  case UNOP_IND:
    ++pos;
    gen_expr(c, pos, value);
    gen_usual_unary(c, value);
    if (!is_pointer(value.type)) error(_("Argument of unary `*' is not a pointer."));
    gen_deref(value);
    return;
  case UNOP_ADDR:
    ++pos;
    gen_expr(c, pos, value);
    if (value.kind == axs_rvalue) error(_("Operand of `&' is an rvalue, which has no address."));
    if (value.kind == axs_lvalue_register) {
      error(_("Operand of `&' is in a register, and has no address."));
    }
    value.kind = axs_rvalue;
    value.type = lookup_pointer_type(value.type);
    return;
  case UNOP_PLUS:
    ++pos;
    gen_expr(c, pos, value);
    gen_usual_unary(c, value);
    return;
  case OP_TYPE: error(_("Attempt to use a type name as an expression."));
  default: error(_("Unsupported operator in expression."));
  }
}

agent_expr_up compile(CORE_ADDR scope, const expression &exp, bool tracing) {
  agent_expr_up ax = new_agent_expr(scope);
  compiler c{exp, ax.get(), tracing};
  int pos = 0;
  agent_value value;
  gen_expr(c, pos, value);
  if (tracing) {
    gen_traced_pop(c, value);
  } else {
    require_rvalue(c, value);
  }
  ax_simple(ax.get(), aop_end);
  return ax;
}

void agent_command_1(std::string_view arg, bool tracing) {
  frame_info *frame = get_current_frame();
  if (overlay_debugging != ovly_off) {
    error(_("ZOX can't do agent expression translation with overlays."));
  }
  if (arg.empty()) error_no_arg(_("expression to translate"));
  expression_up exp = parse_expression(arg);
  agent_expr_up ax = compile(get_frame_pc(frame), *exp, tracing);
  ax_print(zox_stdout, ax.get());
  dont_repeat();
}

}  // namespace

void agent_value_in_register(agent_value *value, int regnum) {
  value->kind = axs_lvalue_register;
  value->regnum = regnum;
}

void agent_value_in_memory(agent_value *value) { value->kind = axs_lvalue_memory; }

agent_expr_up gen_trace_for_expr(CORE_ADDR scope, const expression &exp) {
  return compile(scope, exp, true);
}

agent_expr_up gen_eval_for_expr(CORE_ADDR scope, const expression &exp) {
  return compile(scope, exp, false);
}

void initialize_agent_commands() {
  add_cmd(
      "agent", class_maintenance, [](std::string_view arg, bool) { agent_command_1(arg, true); },
      _("Translate an expression into remote agent bytecode for tracing."), maintenancelist);
  add_cmd(
      "agent-eval", class_maintenance,
      [](std::string_view arg, bool) { agent_command_1(arg, false); },
      _("Translate an expression into remote agent bytecode for evaluation."), maintenancelist);
}
