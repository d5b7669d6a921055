// The translation of expressions into agent bytecode, and the commands that show it.

#include "zox/trace/agent_compile.h"

#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/expr/expression.h"
#include "zox/frame/frame.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/readers/symbol_computed_ops.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/symtab.h"
#include "zox/trace/agent_expr.h"
#include "zox/trace/trace_state_variable.h"
#include "zox/value/convenience.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

/// The state of one translation.
struct compiler {
  // Held by reference, so the expression must outlive the translation.
  const expression &exp;
  // Borrowed: the caller's agent_expr_up owns the program that code is appended to.
  agent_expr *ax;
  bool tracing;  ///< Record memory before fetching it, and lvalues when their value is dropped.
};

// Does not look through typedefs, so callers pass types already resolved by check_typedef.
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

const builtin_type_set *builtins(const compiler &c) { return builtin_type(c.exp.arch); }
type *int_type(const compiler &c) { return builtins(c)->bt_int; }

const char *symbol_name_for_messages(symbol *sym) { return symbol_print_name(sym); }

// Makes the top of the stack a proper value of type `t` by extending from its width: a signed
// 4-byte type sign-extends from bit 32, an unsigned one clears the bits above it.
void gen_extend(agent_expr *ax, const type *t) {
  const int bits = static_cast<int>(t->length) * 8;
  if (t->is_unsigned()) {
    ax_zero_ext(ax, bits);
  } else {
    ax_ext(ax, bits);
  }
}

// Ranks by length first, and at equal length puts unsigned above signed: long beats unsigned int,
// and unsigned int beats int.
bool type_wider_than(const type *a, const type *b) {
  return a->length > b->length || (a->length == b->length && a->is_unsigned() && !b->is_unsigned());
}

type *max_type(type *a, type *b) { return type_wider_than(a, b) ? a : b; }

// Emits code only when the bits on the stack could be wrong for the new type. Widening to a signed
// type needs none, since the value is already extended: int to long emits nothing, long to int
// sign-extends from 32 bits, and int to unsigned int zero-extends.
void gen_conversion(agent_expr *ax, const type *from, const type *to) {
  if (to->length < from->length ||
      (to->length == from->length && to->is_unsigned() != from->is_unsigned()) ||
      (to->length > from->length && to->is_unsigned())) {
    gen_extend(ax, to);
  }
}

// Adds a byte offset to the address on top of the stack. A negative one is emitted as a positive
// constant and a subtraction, so -8 becomes "const 8, sub", and zero emits nothing.
void gen_offset(agent_expr *ax, LONGEST offset) {
  if (offset > 0) {
    ax_const_l(ax, offset);
    ax_simple(ax, aop_add);
  } else if (offset < 0) {
    ax_const_l(ax, -offset);
    ax_simple(ax, aop_sub);
  }
}

// A negative distance shifts right instead, without copying the sign; gen_bitfield_ref relies on
// this to place fragments in either direction.
void gen_left_shift(agent_expr *ax, int distance) {
  if (distance > 0) {
    ax_const_l(ax, distance);
    ax_simple(ax, aop_lsh);
  } else if (distance < 0) {
    ax_const_l(ax, -distance);
    ax_simple(ax, aop_rsh_unsigned);
  }
}

// Replaces the address on top of the stack with the value stored there.
void gen_fetch(compiler &c, type *t) {
  t = check_typedef(t);
  // Must come before the fetch, which consumes the address that the recording needs.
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
    // The fetch leaves the upper bits clear, so a signed value still needs its sign spread: a byte
    // 0xFF becomes -1.
    if (!t->is_unsigned()) ax_ext(c.ax, static_cast<int>(t->length) * 8);
    return;
  default:
    // Ordinary input reaches here (a floating-point, boolean or aggregate value), so it is no
    // internal error.
    error(_("gen_fetch: bad type code"));
  }
}

// Turns whatever gen_expr left into a plain value on the stack. Calling it again does no harm, as
// an rvalue returns at once.
void require_rvalue(compiler &c, agent_value &value) {
  switch (value.kind) {
  case axs_rvalue: return;
  case axs_lvalue_memory: gen_fetch(c, value.type); break;
  case axs_lvalue_register:
    // A register lvalue has put nothing on the stack so far; its value is pushed only here.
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
    // The address is already on the stack. Pushing the length completes the pair that the trace
    // operation consumes, so the whole object is recorded without being fetched.
    ax_const_l(c.ax, check_typedef(value.type)->length);
    ax_simple(c.ax, aop_trace);
    return;
  case axs_lvalue_register:
    // The push and pop cancel out, but they make the program mention the register, which is how it
    // gets into the mask that ax_reqs reports and add_checked_program collects.
    ax_reg(c.ax, value.regnum);
    ax_simple(c.ax, aop_pop);
    return;
  }
}

// Applies the conversions an operand undergoes before most operators.
void gen_usual_unary(compiler &c, agent_value &value) {
  switch (value.type->code()) {
  case TYPE_CODE_FUNC:
    value.type = lookup_pointer_type(value.type);
    value.kind = axs_rvalue;
    return;
  case TYPE_CODE_ARRAY:
    // No code is needed for an array: its address, already on the stack, is the pointer to its
    // first element.
    value.type = lookup_pointer_type(check_typedef(value.type->target_type()));
    value.kind = axs_rvalue;
    return;
  case TYPE_CODE_STRUCT:
  // Structures stay lvalues, as they do not fit on the stack and member access needs their
  // address.
  case TYPE_CODE_UNION: return;
  case TYPE_CODE_ENUM: value.type = int_type(c); break;
  default: break;
  }
  require_rvalue(c, value);
}

// Expects the left operand beneath the right one and brings both to a common type at least as wide
// as int. If either is not integral it does nothing, leaving pointer cases to the operator's own
// code.
void gen_usual_arithmetic(compiler &c, agent_value &left, agent_value &right) {
  if (!is_integral(left.type) || !is_integral(right.type)) return;
  type *target = max_type(int_type(c), max_type(left.type, right.type));
  gen_conversion(c.ax, right.type, target);
  agent_expr scratch;
  // The left operand's conversion is generated aside first, to learn whether it needs code at all.
  // If it does, the swaps bring that operand to the top and back: for int with unsigned int the
  // sequence is swap, zero-extend from 32, swap.
  gen_conversion(&scratch, left.type, target);
  if (!scratch.bytes.empty()) {
    ax_simple(c.ax, aop_swap);
    c.ax->bytes.insert(c.ax->bytes.end(), scratch.bytes.begin(), scratch.bytes.end());
    ax_simple(c.ax, aop_swap);
  }
  left.type = right.type = check_typedef(target);
}

/// Before `~`: to int when it fits, else to unsigned int when that fits.
void gen_integral_promotion(compiler &c, agent_value &value) {
  type *signed_int = int_type(c);
  type *unsigned_int = builtins(c)->bt_unsigned_int;
  if (!type_wider_than(value.type, signed_int)) {
    gen_conversion(c.ax, value.type, signed_int);
    value.type = signed_int;
  } else if (!type_wider_than(value.type, unsigned_int)) {
    gen_conversion(c.ax, value.type, unsigned_int);
    value.type = unsigned_int;
  }
}

// Emits nothing: a pointer's value on the stack is exactly the address an lvalue in memory needs.
// A function stays an rvalue because its address serves as its value.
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

// Expects both operands to have passed gen_usual_arithmetic, which is why the left type alone can
// choose between the signed and unsigned operation.
void gen_binop(compiler &c, agent_value &result, agent_value &left, agent_value &right,
               int signed_op, int unsigned_op, bool carries, const char *name) {
  if (!is_integral(left.type) || !is_integral(right.type)) {
    error(_("Invalid combination of types in %s."), name);
  }
  ax_simple(c.ax, left.type->is_unsigned() ? unsigned_op : signed_op);
  // Arithmetic can spill past the type's width, so the result is cut back to it: for a 4-byte int,
  // 0x7FFFFFFF + 1 becomes -2147483648. Comparisons and bitwise operations pass false, as they
  // cannot spill.
  if (carries) gen_extend(c.ax, left.type);
  result.kind = axs_rvalue;
  result.type = left.type;
}

[[noreturn]] void pointer_helper_failed(const char *helper, const char *condition) {
  internal_error(__FILE__, __LINE__, _("%s: Assertion `%s' failed."), helper, condition);
}

// Applies the pointed-to size to the integer on top of the stack. A size of 1 emits nothing, as
// multiplying or dividing by it changes nothing.
void gen_scale(compiler &c, int op, const type *pointer) {
  const unsigned size = check_typedef(pointer->target_type())->length;
  if (size == 1) return;
  ax_const_l(c.ax, size);
  ax_simple(c.ax, op);
}

/// Pointer plus or minus an integer: the integer scaled by the pointed-to size.
void gen_pointer_offset(compiler &c, agent_value &result, const agent_value &pointer,
                        const agent_value &index, int op, const char *helper) {
  if (!is_pointer(pointer.type)) pointer_helper_failed(helper, "value1->type is a pointer");
  if (!is_integral(index.type)) pointer_helper_failed(helper, "value2->type is an integer");
  // The index must be on top with the pointer beneath it: the multiplication touches the index
  // alone, and the subtraction takes the top from what lies below. For an int pointer 0x1000 and
  // index 3, 3 * 4 = 12 gives 0x100C.
  gen_scale(c, aop_mul, pointer.type);
  ax_simple(c.ax, op);
  gen_extend(c.ax, pointer.type);
  result = {axs_rvalue, pointer.type, 0};
}

void gen_ptradd(compiler &c, agent_value &result, const agent_value &pointer,
                const agent_value &index) {
  gen_pointer_offset(c, result, pointer, index, aop_add, "gen_ptradd");
}

void gen_ptrsub(compiler &c, agent_value &result, const agent_value &pointer,
                const agent_value &index) {
  gen_pointer_offset(c, result, pointer, index, aop_sub, "gen_ptrsub");
}

void gen_ptrdiff(compiler &c, agent_value &result, const agent_value &left,
                 const agent_value &right) {
  if (!is_pointer(left.type)) pointer_helper_failed("gen_ptrdiff", "value1->type is a pointer");
  if (!is_pointer(right.type)) pointer_helper_failed("gen_ptrdiff", "value2->type is a pointer");
  // Compares just the sizes of the targets, because the size is what the division below uses.
  if (check_typedef(left.type->target_type())->length !=
      check_typedef(right.type->target_type())->length) {
    error(_("First argument of `-' is a pointer, but second argument is neither\n"
            "an integer nor a pointer of the same type."));
  }
  ax_simple(c.ax, aop_sub);
  // Turns the byte distance into elements, signed so that it may be negative: 0x1000 - 0x1010 is
  // -16, or -4 elements of 4 bytes.
  gen_scale(c, aop_div_signed, left.type);
  result = {axs_rvalue, builtins(c)->bt_long, 0};
}

// Translates the subexpression at `pos` and moves `pos` past it. Afterwards `value` tells what the
// generated code leaves on the stack: the value itself for an rvalue, the address for an lvalue in
// memory, and nothing for an lvalue in a register, where regnum names it.
void gen_expr(compiler &c, int &pos, agent_value &value);

/// A constant operand folded to its value: a literal, a constant or label symbol, or the
/// negation of one of these. The position moves past it only when it folds.
bool const_expr(const compiler &c, int &pos, LONGEST &k, type *&t) {
  switch (c.exp.op(pos)) {
  case OP_LONG:
    t = c.exp.elts[pos + 1].typ;
    k = c.exp.elts[pos + 2].longconst;
    // A literal takes four elements: the opcode, its type, its value and the opcode again.
    pos += 4;
    return true;
  case OP_VAR_VALUE: {
    symbol *sym = c.exp.elts[pos + 2].sym;
    if (sym->aclass == LOC_CONST) {
      k = sym->ginfo.value.ivalue;
    } else if (sym->aclass == LOC_LABEL) {
      k = static_cast<LONGEST>(sym->ginfo.value.address);
    } else {
      return false;
    }
    t = symbol_type(sym);
    pos += 4;
    return true;
  }
  case UNOP_NEG: {
    // Works on a copy of the position, so that an operand that does not fold leaves `pos` at the
    // negation for gen_expr to translate normally.
    int inner = pos + 1;
    if (!const_expr(c, inner, k, t)) return false;
    // Negating as unsigned keeps the most negative value from overflowing; it simply comes out
    // unchanged.
    k = static_cast<LONGEST>(-static_cast<ULONGEST>(k));
    pos = inner;
    return true;
  }
  default: return false;
  }
}

/// After operand 1 and its conversions: operand 2, its conversions, and the operator.
void gen_expr_binop_rest(compiler &c, int &pos, exp_opcode op, agent_value &left,
                         agent_value &value) {
  // Kept apart from the translation of operand 1 so that gen_compound_assignment can supply a
  // state variable's value as the left operand.
  agent_value right;
  gen_expr(c, pos, right);
  gen_usual_unary(c, right);
  gen_usual_arithmetic(c, left, right);
  switch (op) {
  case BINOP_ADD:
    if (is_integral(left.type) && is_pointer(right.type)) {
      // gen_ptradd wants the integer on top, and in "3 + p" the pointer is there, so the two trade
      // places.
      ax_simple(c.ax, aop_swap);
      gen_ptradd(c, value, right, left);
    } else if (is_pointer(left.type) && is_integral(right.type)) {
      gen_ptradd(c, value, left, right);
    } else {
      gen_binop(c, value, left, right, aop_add, aop_add, true, "addition");
    }
    return;
  case BINOP_SUB:
    if (is_pointer(left.type) && is_integral(right.type)) {
      gen_ptrsub(c, value, left, right);
    } else if (is_pointer(left.type) && is_pointer(right.type)) {
      gen_ptrdiff(c, value, left, right);
    } else {
      gen_binop(c, value, left, right, aop_sub, aop_sub, true, "subtraction");
    }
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
    // There is no separate operation for inequality; the equality result is inverted.
    gen_binop(c, value, left, right, aop_equal, aop_equal, false, "equal");
    gen_logical_not(c, value);
    return;
  case BINOP_LESS:
    gen_binop(c, value, left, right, aop_less_signed, aop_less_unsigned, false, "less than");
    return;
  case BINOP_GTR:
    // a > b is computed as b < a. For 5 > 3 the stack holds 5, 3; after the swap it holds 3, 5,
    // and 3 < 5 yields 1.
    ax_simple(c.ax, aop_swap);
    gen_binop(c, value, left, right, aop_less_signed, aop_less_unsigned, false, "less than");
    return;
  case BINOP_LEQ:
    // a <= b is the inverse of b < a, hence both the swap and the logical not.
    ax_simple(c.ax, aop_swap);
    gen_binop(c, value, left, right, aop_less_signed, aop_less_unsigned, false, "less than");
    gen_logical_not(c, value);
    return;
  case BINOP_GEQ:
    // a >= b is the inverse of a < b, so the operands stay in place.
    gen_binop(c, value, left, right, aop_less_signed, aop_less_unsigned, false, "less than");
    gen_logical_not(c, value);
    return;
  case BINOP_SUBSCRIPT:
    if (!is_pointer(left.type) || !is_integral(right.type)) {
      error(_("Invalid combination of types in array subscripting."));
    }
    gen_ptradd(c, value, left, right);
    // Ends as an lvalue in memory without fetching, so `&a[i]` and the recording of a whole
    // element both work on the address.
    gen_deref(value);
    return;
  default: error(_("Unsupported operator in expression."));
  }
}

// Has to agree with the switch in gen_expr_binop_rest: an operator missing here never reaches it.
// The logical operators are left out because their second operand must run conditionally.
bool is_binop_with_rest(exp_opcode op) {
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
  case BINOP_SUBSCRIPT: return true;
  default: return false;
  }
}

/// The base that arguments and locals are offsets from: the architecture's virtual frame
/// pointer at the program's scope.
void gen_frame_args_address(compiler &c) {
  int regnum = 0;
  LONGEST offset = 0;
  // Uses the scope stored in the program, so a program's scope must be set before variables are
  // compiled into it.
  zoxarch_virtual_frame_pointer(c.exp.arch, c.ax->scope, &regnum, &offset);
  ax_reg(c.ax, regnum);
  gen_offset(c.ax, offset);
}

int symbol_register(symbol *sym, zoxarch *arch) {
  if (!sym->register_ops())
    error(_("Cannot find value of botched symbol `%s'."), symbol_print_name(sym));
  return sym->register_ops()->register_number(sym, arch);
}

// Emits the code that locates a symbol and sets `value` accordingly; nothing is fetched from the
// variable itself, so the caller decides whether to read it or only record it.
void gen_var_ref(compiler &c, zoxarch *arch, symbol *sym, agent_value &value) {
  value.type = check_typedef(symbol_type(sym));
  switch (sym->aclass) {
  case LOC_CONST:
    ax_const_l(c.ax, sym->ginfo.value.ivalue);
    value.kind = axs_rvalue;
    return;
  case LOC_LABEL:
    ax_const_l(c.ax, static_cast<LONGEST>(sym->ginfo.value.address));
    value.kind = axs_rvalue;
    return;
  case LOC_STATIC:
    ax_const_l(c.ax, static_cast<LONGEST>(sym->ginfo.value.address));
    value.kind = axs_lvalue_memory;
    return;
  case LOC_REGISTER:
    // Emits no code; require_rvalue or gen_traced_pop mentions the register later.
    value.kind = axs_lvalue_register;
    value.regnum = symbol_register(sym, arch);
    return;
  case LOC_ARG:
  case LOC_LOCAL:
    gen_frame_args_address(c);
    gen_offset(c.ax, sym->ginfo.value.ivalue);
    value.kind = axs_lvalue_memory;
    return;
  case LOC_REF_ARG:
    gen_frame_args_address(c);
    gen_offset(c.ax, sym->ginfo.value.ivalue);
    // The frame slot holds the address of the argument, not the argument. Fetching that pointer
    // leaves the real address on the stack, and when tracing records the pointer as well.
    gen_fetch(c, builtins(c)->bt_data_pointer);
    value.kind = axs_lvalue_memory;
    return;
  case LOC_REGPARM_ADDR:
    // Here the register's content is the variable's address, so it is pushed now and the result is
    // an lvalue in memory.
    ax_reg(c.ax, symbol_register(sym, arch));
    value.kind = axs_lvalue_memory;
    return;
  case LOC_TYPEDEF:
    error(_("Cannot compute value of typedef `%s'."), symbol_name_for_messages(sym));
  case LOC_BLOCK:
    // A function's value is the start address of its block.
    ax_const_l(c.ax, static_cast<LONGEST>(block_start(sym->ginfo.value.block)));
    value.kind = axs_rvalue;
    return;
  case LOC_CONST_BYTES: error(_("gen_var_ref: LOC_CONST_BYTES symbols are not supported"));
  case LOC_UNRESOLVED: {
    minimal_symbol *msym = lookup_minimal_symbol(symbol_linkage_name(sym), nullptr, nullptr);
    if (!msym) error(_("Couldn't resolve symbol `%s'."), symbol_name_for_messages(sym));
    ax_const_l(c.ax, static_cast<LONGEST>(msymbol_address(msym)));
    value.kind = axs_lvalue_memory;
    return;
  }
  case LOC_OPTIMIZED_OUT:
    error(_("The variable `%s' has been optimized out."), symbol_name_for_messages(sym));
  case LOC_COMPUTED:
    if (sym->computed_ops() && sym->computed_ops()->tracepoint_var_ref) {
      // The symbol's own operation appends the code and completes `value`, whose type is already
      // set above.
      sym->computed_ops()->tracepoint_var_ref(sym, arch, c.ax, &value);
      return;
    }
    [[fallthrough]];
  default: error(_("Cannot find value of botched symbol `%s'."), symbol_name_for_messages(sym));
  }
}

// Searches the direct members in order and stops at the first match, so a member declared before
// an unnamed one is still found, while reaching the unnamed one first raises the error. Members
// with a null name are passed over.
const field &find_field(type *t, std::string_view name) {
  if (t->n_baseclasses() > 0) error(_("find_field: derived classes supported"));
  for (const field &member : t->fields()) {
    if (!member.name) continue;
    if (!*member.name) error(_("find_field: anonymous unions not supported"));
    if (name == member.name) return member;
  }
  const char *tag = t->tagname() ? t->tagname() : t->name() ? t->name() : "";
  error(_("Couldn't find member named `%.*s' in struct/union `%s'"), static_cast<int>(name.size()),
        name.data(), tag);
}

/// A bit-field assembled from the fewest aligned fetches that cover it, widest first.
void gen_bitfield_ref(compiler &c, agent_value &value, type *member_type, int start, int end) {
  if (end - start > 128) error(_("gen_bitfield_ref: bitfield too wide"));
  // Widens the field to whole bytes. Bits 5 to 19 become 0 to 24, which the table covers with a
  // 16-bit and then an 8-bit fetch.
  const int bound_start = start & ~7;
  const int bound_end = (end + 7) & ~7;
  const bool big_endian = zoxarch_byte_order(c.exp.arch) == byte_order::big;
  static constexpr struct {
    int bits;
    agent_op fetch;
  } fetches[] = {{64, aop_ref64}, {32, aop_ref32}, {16, aop_ref16}, {8, aop_ref8}};
  int offset = bound_start;
  int fragments = 0;
  for (const auto &fetch : fetches) {
    if (offset + fetch.bits > bound_end) continue;
    const bool last = offset + fetch.bits == bound_end;
    // Each fetch consumes an address, so all but the last work on a duplicate. The swap at the end
    // of the round puts the original address back on top, above the fragment just made.
    if (!last) ax_simple(c.ax, aop_dup);
    gen_offset(c.ax, offset / 8);
    if (c.tracing) ax_trace_quick(c.ax, fetch.bits / 8);
    ax_simple(c.ax, fetch.fetch);
    // Moves the fragment to its place in the result. For bits 5 to 19 on a little-endian target,
    // the 16-bit part shifts right by 5 and the 8-bit part left by 11; on a big-endian one they
    // shift left by 3 and right by 5.
    gen_left_shift(c.ax, big_endian ? end - (offset + fetch.bits) : offset - start);
    if (!last) ax_simple(c.ax, aop_swap);
    offset += fetch.bits;
    ++fragments;
  }
  // The fragments now lie next to each other on the stack, so one "or" fewer than their number
  // joins them.
  for (int i = 1; i < fragments; ++i) ax_simple(c.ax, aop_bit_or);
  type *resolved = check_typedef(member_type);
  // Clears or sign-fills the neighbouring bits that came along with the whole bytes; in the
  // example just 14 bits are kept.
  if (resolved->is_unsigned()) {
    ax_zero_ext(c.ax, end - start);
  } else {
    ax_ext(c.ax, end - start);
  }
  value = {axs_rvalue, resolved, 0};
}

void gen_struct_ref(compiler &c, agent_value &value, std::string_view member, const char *op_text,
                    const char *description) {
  // Follows every level of pointer, so "." and "->" generate the same code; `op_text` and
  // `description` serve only the error message.
  while (is_pointer(value.type)) {
    require_rvalue(c, value);
    gen_deref(value);
  }
  type *t = check_typedef(value.type);
  if (!t->is_struct_or_union())
    error(_("The left operand of `%s' is not a %s."), op_text, description);
  // Members are reached by adding to an address, which a structure outside memory does not have.
  if (value.kind != axs_lvalue_memory) error(_("Structure does not live in memory."));
  const field &found = find_field(t, member);
  if (found.bitsize == 0) {
    // bitpos counts bits: a member at bit 64 adds 8 to the address, and the first member adds
    // nothing.
    gen_offset(c.ax, found.bitpos / 8);
    value = {axs_lvalue_memory, check_typedef(found.type), 0};
    return;
  }
  gen_bitfield_ref(c, value, found.type, found.bitpos,
                   found.bitpos + static_cast<int>(found.bitsize));
}

/// The trace state variable that an OP_INTERNALVAR at `pos` names, for an assignment.
trace_state_variable *assigned_variable(const compiler &c, int pos) {
  if (c.exp.op(pos) != OP_INTERNALVAR) error(_("May only assign to trace state variables"));
  const char *name = internalvar_name(c.exp.elts[pos + 1].var);
  trace_state_variable *variable = find_trace_state_variable(name);
  if (!variable) error(_("$%s is not a trace state variable, may not assign to it"), name);
  return variable;
}

void gen_tsv(compiler &c, int opcode, const trace_state_variable *variable) {
  ax_tsv(c.ax, opcode, variable->number);
  // When tracing, the variable is also recorded after being read or set, so the trace shows the
  // value this program saw or stored.
  if (c.tracing) ax_tsv(c.ax, aop_tracev, variable->number);
}

void gen_logical_and(compiler &c, int &pos, agent_value &value) {
  agent_value x, y;
  gen_expr(c, pos, x);
  gen_usual_unary(c, x);
  // The conditional jump is taken on a non-zero value, so the false case needs a plain jump of its
  // own right behind it. ax_goto returns the place of a still unknown target, which ax_label fills
  // in once the code there begins.
  const int if1 = ax_goto(c.ax, aop_if_goto);
  const int false1 = ax_goto(c.ax, aop_goto);
  ax_label(c.ax, if1, c.ax->length());
  // Runs only when the first operand was non-zero, so a zero first operand also skips any
  // recording in the second.
  gen_expr(c, pos, y);
  gen_usual_unary(c, y);
  const int if2 = ax_goto(c.ax, aop_if_goto);
  const int false2 = ax_goto(c.ax, aop_goto);
  ax_label(c.ax, if2, c.ax->length());
  ax_const_l(c.ax, 1);
  // Skips the constant 0 below, so that either path leaves exactly one value on the stack.
  const int done = ax_goto(c.ax, aop_goto);
  ax_label(c.ax, false1, c.ax->length());
  ax_label(c.ax, false2, c.ax->length());
  ax_const_l(c.ax, 0);
  ax_label(c.ax, done, c.ax->length());
  value = {axs_rvalue, language_bool_type(c.exp.language, c.exp.arch), 0};
}

void gen_logical_or(compiler &c, int &pos, agent_value &value) {
  agent_value x, y;
  gen_expr(c, pos, x);
  gen_usual_unary(c, x);
  // Needs no extra jump for the false case, unlike gen_logical_and: a zero first operand just
  // falls through to the second, and either operand being non-zero leads to the constant 1.
  const int true1 = ax_goto(c.ax, aop_if_goto);
  gen_expr(c, pos, y);
  gen_usual_unary(c, y);
  const int true2 = ax_goto(c.ax, aop_if_goto);
  ax_const_l(c.ax, 0);
  const int done = ax_goto(c.ax, aop_goto);
  ax_label(c.ax, true1, c.ax->length());
  ax_label(c.ax, true2, c.ax->length());
  ax_const_l(c.ax, 1);
  ax_label(c.ax, done, c.ax->length());
  value = {axs_rvalue, language_bool_type(c.exp.language, c.exp.arch), 0};
}

void gen_conditional(compiler &c, int &pos, agent_value &value) {
  agent_value test, otherwise;
  gen_expr(c, pos, test);
  gen_usual_unary(c, test);
  // The test is inverted so that the jump leads to the else part and the first alternative follows
  // directly. Just one alternative is executed, so its recording is the only one that takes place.
  gen_logical_not(c, test);
  const int to_else = ax_goto(c.ax, aop_if_goto);
  gen_expr(c, pos, value);
  gen_usual_unary(c, value);
  const int done = ax_goto(c.ax, aop_goto);
  ax_label(c.ax, to_else, c.ax->length());
  gen_expr(c, pos, otherwise);
  gen_usual_unary(c, otherwise);
  ax_label(c.ax, done, c.ax->length());
}

void gen_repeat(compiler &c, int &pos, agent_value &value) {
  agent_value element;
  gen_expr(c, pos, element);
  if (element.kind != axs_lvalue_memory)
    error(_("Left operand of `@' must be an object in memory."));
  LONGEST count;
  type *count_type;
  // The count becomes part of the array type, so it has to be known now and generates no code.
  if (!const_expr(c, pos, count, count_type)) {
    error(_("Right operand of `@' must be a constant, in agent expressions."));
  }
  if (!is_integral(check_typedef(count_type))) error(_("Right operand of `@' must be an integer."));
  if (count <= 0) error(_("Right operand of `@' must be positive."));
  // The address on the stack stays as it is and only the type grows: `x@10` is an array indexed 0
  // to 9, which gen_traced_pop then records whole.
  value = {axs_lvalue_memory, lookup_array_range_type(element.type, 0, count - 1), 0};
}

void gen_register(compiler &c, int &pos, agent_value &value) {
  const LONGEST length = c.exp.elts[pos + 1].longconst;
  const std::string name(c.exp.string_at(pos + 2, length));
  // Passes the opcode and length at both ends, plus the name with its terminating null.
  pos += 4 + bytes_to_elements(length + 1);
  const int regnum =
      user_reg_map_name_to_regnum(c.exp.arch, name.c_str(), static_cast<int>(name.size()));
  if (regnum < 0) error(_("Register $%s not available"), name.c_str());
  // A program can only ask for registers the architecture numbers as real, so names mapped above
  // that range are refused.
  if (regnum >= zoxarch_num_regs(c.exp.arch)) {
    error(_("'%s' is a pseudo-register; ZOX cannot yet trace pseudoregister contents."),
          name.c_str());
  }
  value = {axs_lvalue_register, register_type(c.exp.arch, regnum), regnum};
}

void gen_this(compiler &c, agent_value &value) {
  const char *this_name = c.exp.language->name_of_this ? c.exp.language->name_of_this : "this";
  const block *scope = block_for_pc(c.ax->scope);
  // Looks in the block of the function containing the scope, where the object pointer is a
  // parameter; a scope outside any function ends in the error below.
  symbol *function = scope ? block_linkage_function(scope) : nullptr;
  symbol *self =
      function ? lookup_block_symbol(function->ginfo.value.block, this_name, nullptr, VAR_DOMAIN)
               : nullptr;
  if (!self) error(_("no `%s' found"), this_name);
  gen_var_ref(c, c.exp.arch, self, value);
}

/// "$variable = expression" (the opcode already passed): the value is also the result.
void gen_assignment(compiler &c, int &pos, agent_value &value) {
  trace_state_variable *variable = assigned_variable(c, pos);
  // Steps over the variable being assigned; it is a destination, so no code reads it.
  pos += 3;
  gen_expr(c, pos, value);
  require_rvalue(c, value);
  gen_tsv(c, aop_setv, variable);
}

/// "$variable op= expression".
void gen_compound_assignment(compiler &c, int &pos, agent_value &value) {
  // `pos` is still at the opcode here, unlike in gen_assignment. The modifying operator sits in
  // the next element, and the three elements passed are the opcode, that operator and the opcode
  // again.
  const exp_opcode modify = c.exp.elts[pos + 1].opcode;
  pos += 3;
  trace_state_variable *variable = assigned_variable(c, pos);
  pos += 3;
  agent_value left{axs_rvalue, builtins(c)->bt_long_long, 0};
  // The current value is pushed first to serve as the left operand. Without tracing, `$v += 2`
  // becomes: get v, const 2, add, extend to 64 bits, set v.
  gen_tsv(c, aop_getv, variable);
  gen_expr_binop_rest(c, pos, modify, left, value);
  gen_tsv(c, aop_setv, variable);
}

/// "$name" read in an agent expression is a trace state variable; convenience variables live in
/// the debugger alone.
void gen_state_variable(compiler &c, int &pos, agent_value &value) {
  const char *name = internalvar_name(c.exp.elts[pos + 1].var);
  pos += 3;
  trace_state_variable *variable = find_trace_state_variable(name);
  if (!variable) {
    error(_("$%s is not a trace state variable; ZOX agent expressions cannot use convenience "
            "variables."),
          name);
  }
  gen_tsv(c, aop_getv, variable);
  value = {axs_rvalue, builtins(c)->bt_long_long, 0};
}

/// A cast to a scalar type; only integers change their bits.
void gen_cast(compiler &c, int &pos, agent_value &value) {
  type *to = c.exp.elts[pos + 1].typ;
  pos += 3;
  gen_expr(c, pos, value);
  require_rvalue(c, value);
  type *resolved = check_typedef(to);
  switch (resolved->code()) {
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF:
  case TYPE_CODE_ENUM:
  // Pointers, references and enumerations keep the bits already on the stack; only the type
  // attached to them changes.
  case TYPE_CODE_VOID: break;
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_FUNC: error(_("Invalid type cast: intended type must be scalar."));
  case TYPE_CODE_INT: gen_conversion(c.ax, value.type, resolved); break;
  default: error(_("Casts to requested type are not yet implemented."));
  }
  value.type = resolved;
}

/// "&operand": the address of an lvalue in memory, or of a function.
void gen_address_of(agent_value &value) {
  if (value.type->code() == TYPE_CODE_FUNC) {
    value.type = lookup_pointer_type(value.type);
    value.kind = axs_rvalue;
    return;
  }
  // Emits no code, since an lvalue in memory already has its address on the stack. Bit-fields
  // arrive here as rvalues and are refused for the same reason as computed values.
  if (value.kind == axs_rvalue) error(_("Operand of `&' is an rvalue, which has no address."));
  if (value.kind == axs_lvalue_register) {
    error(_("Operand of `&' is in a register, and has no address."));
  }
  value.kind = axs_rvalue;
  value.type = lookup_pointer_type(value.type);
}

void gen_expr(compiler &c, int &pos, agent_value &value) {
  LONGEST k;
  type *t;
  // Folding comes first so that a literal, or a negated one such as -5, is emitted as a single
  // constant. Anything else is dispatched on its opcode, which precedes its operands.
  if (const_expr(c, pos, k, t)) {
    gen_int_literal(c, k, t, value);
    return;
  }
  const exp_opcode op = c.exp.op(pos);
  if (is_binop_with_rest(op)) {
    ++pos;
    agent_value left;
    gen_expr(c, pos, left);
    gen_usual_unary(c, left);
    gen_expr_binop_rest(c, pos, op, left, value);
    return;
  }
  switch (op) {
  case BINOP_LOGICAL_AND:
    ++pos;
    gen_logical_and(c, pos, value);
    return;
  case BINOP_LOGICAL_OR:
    ++pos;
    gen_logical_or(c, pos, value);
    return;
  case TERNOP_COND:
    ++pos;
    gen_conditional(c, pos, value);
    return;
  case BINOP_REPEAT:
    ++pos;
    gen_repeat(c, pos, value);
    return;
  case BINOP_COMMA:
    ++pos;
    gen_expr(c, pos, value);
    // The first operand's value is dropped, but when tracing its object is recorded, so `a, b`
    // collects both.
    gen_traced_pop(c, value);
    gen_expr(c, pos, value);
    return;
  case BINOP_ASSIGN:
    ++pos;
    gen_assignment(c, pos, value);
    return;
  case BINOP_ASSIGN_MODIFY: gen_compound_assignment(c, pos, value); return;
  case OP_VAR_VALUE: {
    symbol *sym = c.exp.elts[pos + 2].sym;
    pos += 4;
    gen_var_ref(c, c.exp.arch, sym, value);
    return;
  }
  case OP_REGISTER: gen_register(c, pos, value); return;
  case OP_INTERNALVAR: gen_state_variable(c, pos, value); return;
  case UNOP_CAST: gen_cast(c, pos, value); return;
  case UNOP_MEMVAL: {
    type *view = c.exp.elts[pos + 1].typ;
    pos += 3;
    gen_expr(c, pos, value);
    // `{int} x` of a variable x is ordinary input, so this is no internal error.
    if (value.kind != axs_rvalue) error(_("gen_expr: OP_MEMVAL operand isn't an rvalue???"));
    // The computed value is reinterpreted as an address, so no code is needed and the memory is
    // read or recorded only if a caller asks.
    value.kind = axs_lvalue_memory;
    value.type = check_typedef(view);
    return;
  }
  case UNOP_NEG: {
    ++pos;
    agent_value zero, operand;
    // Negation is compiled as 0 minus the operand. The int zero lets the usual conversions promote
    // a narrower operand, and it must be pushed first to be the left side of the subtraction.
    gen_int_literal(c, 0, int_type(c), zero);
    gen_usual_unary(c, zero);
    gen_expr(c, pos, operand);
    gen_usual_unary(c, operand);
    gen_usual_arithmetic(c, zero, operand);
    gen_binop(c, value, zero, operand, aop_sub, aop_sub, true, "negation");
    return;
  }
  case UNOP_LOGICAL_NOT:
    ++pos;
    gen_expr(c, pos, value);
    gen_usual_unary(c, value);
    gen_logical_not(c, value);
    return;
  case UNOP_COMPLEMENT:
    ++pos;
    gen_expr(c, pos, value);
    gen_usual_unary(c, value);
    if (!is_integral(value.type)) error(_("Invalid type of operand to `~'."));
    gen_integral_promotion(c, value);
    ax_simple(c.ax, aop_bit_not);
    // Inverting also flips the bits above the type's width, so they have to be restored: for
    // unsigned int, ~0 must end as 0xFFFFFFFF.
    gen_extend(c.ax, value.type);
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
    gen_address_of(value);
    return;
  case UNOP_SIZEOF: {
    ++pos;
    const size_t mark = c.ax->bytes.size();
    agent_value operand;
    gen_expr(c, pos, operand);
    // The operand was translated only to learn its type. Cutting the program back to the mark
    // discards its code, so the operand is neither evaluated nor recorded.
    c.ax->bytes.resize(mark);
    gen_int_literal(c, check_typedef(operand.type)->length, int_type(c), value);
    return;
  }
  case UNOP_PLUS:
    ++pos;
    gen_expr(c, pos, value);
    gen_usual_unary(c, value);
    return;
  case STRUCTOP_STRUCT:
  case STRUCTOP_PTR: {
    const LONGEST length = c.exp.elts[pos + 1].longconst;
    // The member name is stored ahead of the structure operand, so it is copied before the
    // position moves on to translate that operand.
    const std::string member(c.exp.string_at(pos + 2, length));
    pos += 4 + bytes_to_elements(length + 1);
    gen_expr(c, pos, value);
    if (op == STRUCTOP_STRUCT) {
      gen_struct_ref(c, value, member, ".", "structure or union");
    } else {
      gen_struct_ref(c, value, member, "->", "pointer to a structure or union");
    }
    return;
  }
  case OP_THIS:
    pos += 2;
    gen_this(c, value);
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
    // The final lvalue is recorded by address and length instead of being fetched, which lets
    // structures and floating-point variables be collected although gen_fetch rejects them.
    gen_traced_pop(c, value);
  } else {
    // An evaluation has to end with its result on the stack, so a final lvalue is read here.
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
  // The frame's pc becomes the scope, so locals are located as they would be for a tracepoint at
  // that address.
  agent_expr_up ax = compile(get_frame_pc(frame), *exp, tracing);
  ax_print(zox_stdout, ax.get());
  dont_repeat();
}

}  // namespace

// Expects that no code was emitted for the value: the register is pushed later, by require_rvalue
// or gen_traced_pop, from regnum.
void agent_value_in_register(agent_value *value, int regnum) {
  value->kind = axs_lvalue_register;
  value->regnum = regnum;
}

// Expects the program to have left the object's address on top of the stack.
void agent_value_in_memory(agent_value *value) { value->kind = axs_lvalue_memory; }

agent_expr_up gen_trace_for_expr(CORE_ADDR scope, const expression &exp) {
  return compile(scope, exp, true);
}

agent_expr_up gen_eval_for_expr(CORE_ADDR scope, const expression &exp) {
  return compile(scope, exp, false);
}

agent_expr_up gen_trace_for_var(CORE_ADDR scope, zoxarch *arch, symbol *var) {
  agent_expr_up ax = new_agent_expr(scope);
  // Holds no elements, as there is nothing to parse; it only supplies the language and
  // architecture that the compiler state reads, for instance to find the frame base.
  expression none{.language = current_language, .arch = arch};
  compiler c{none, ax.get(), true};
  agent_value value;
  // The symbol's own location operation is given no architecture, as it never needs one.
  gen_var_ref(c, nullptr, var, value);
  // Records the variable where it lives, so any type that has a length can be collected.
  gen_traced_pop(c, value);
  ax_simple(ax.get(), aop_end);
  return ax;
}

void _initialize_ax_zox() {
  add_cmd(
      "agent", class_maintenance, [](std::string_view arg, bool) { agent_command_1(arg, true); },
      _("Translate an expression into remote agent bytecode for tracing."), maintenancelist);
  add_cmd(
      "agent-eval", class_maintenance,
      [](std::string_view arg, bool) { agent_command_1(arg, false); },
      _("Translate an expression into remote agent bytecode for evaluation."), maintenancelist);
}
