// Resolving placeholders and user-defined operators in a parsed Ada expression.
//
// Each subexpression is resolved in two passes: first its operands, whose values (taken
// without side effects) give their types; then the operator itself, which may be rewritten into
// a call.  The subexpression is then evaluated without side effects for the type its parent
// needs.  Rewriting inserts cells, so positions are taken afresh after every step.

#include <deque>

#include "zox/base/errors.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/register_values.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_resolve.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/output/printing.h"
#include "zox/symtab/block.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

/// The placeholders of the current parse, and their names.
struct placeholder_space {
  std::deque<symbol> symbols;
  std::deque<std::string> names;
};

placeholder_space &placeholders() {
  static placeholder_space space;
  return space;
}

bool is_placeholder(const symbol *sym) { return sym && sym->domain == UNDEF_DOMAIN; }

bool is_enumeration_literal(const symbol *sym) {
  return sym->aclass == LOC_CONST && sym->type &&
         check_typedef(sym->type)->code() == TYPE_CODE_ENUM;
}

bool is_nonfunction(const std::vector<ada_symbol_candidate> &candidates) {
  for (const ada_symbol_candidate &c : candidates) {
    if (!c.sym->type) return true;
    if (check_typedef(c.sym->type)->code() != TYPE_CODE_FUNC && !is_enumeration_literal(c.sym))
      return true;
  }
  return false;
}

bool is_array_type(type *of) {
  while (of && (of->code() == TYPE_CODE_REF || of->code() == TYPE_CODE_PTR))
    of = ada_check_typedef(of->target_type());
  return of && (of->code() == TYPE_CODE_ARRAY || ada_is_array_descriptor_type(of));
}

type *operand_type(std::span<value *const> operands, size_t i) {
  return i < operands.size() && operands[i] ? ada_check_typedef(value_type(operands[i])) : nullptr;
}

/// What the built-in form of an operator that a program may also define takes.
enum class builtin_operands { numeric, integer, scalar, arrays, power, numeric_operand };

struct definable_operator {
  exp_opcode op;
  builtin_operands takes;
};

constexpr definable_operator definable_operators[] = {
    {BINOP_ADD, builtin_operands::numeric},
    {BINOP_SUB, builtin_operands::numeric},
    {BINOP_MUL, builtin_operands::numeric},
    {BINOP_DIV, builtin_operands::numeric},
    {BINOP_REM, builtin_operands::integer},
    {BINOP_MOD, builtin_operands::integer},
    {BINOP_BITWISE_AND, builtin_operands::integer},
    {BINOP_BITWISE_IOR, builtin_operands::integer},
    {BINOP_BITWISE_XOR, builtin_operands::integer},
    {BINOP_EQUAL, builtin_operands::scalar},
    {BINOP_NOTEQUAL, builtin_operands::scalar},
    {BINOP_LESS, builtin_operands::scalar},
    {BINOP_GTR, builtin_operands::scalar},
    {BINOP_LEQ, builtin_operands::scalar},
    {BINOP_GEQ, builtin_operands::scalar},
    {BINOP_CONCAT, builtin_operands::arrays},
    {BINOP_EXP, builtin_operands::power},
    {UNOP_NEG, builtin_operands::numeric_operand},
    {UNOP_PLUS, builtin_operands::numeric_operand},
    {UNOP_LOGICAL_NOT, builtin_operands::numeric_operand},
    {UNOP_ABS, builtin_operands::numeric_operand},
};

const definable_operator *find_definable(exp_opcode op) {
  for (const definable_operator &row : definable_operators)
    if (row.op == op) return &row;
  return nullptr;
}

/// Whether the operands are not all of the kinds the built-in operator takes, so that the
/// program's own may be meant.
bool possible_user_operator_p(const definable_operator &row, std::span<value *const> operands) {
  type *left = operand_type(operands, 0), *right = operand_type(operands, 1);
  switch (row.takes) {
  case builtin_operands::numeric: return !(numeric_type_p(left) && numeric_type_p(right));
  case builtin_operands::integer: return !(integer_type_p(left) && integer_type_p(right));
  case builtin_operands::scalar: return !(scalar_type_p(left) && scalar_type_p(right));
  case builtin_operands::arrays: return !(is_array_type(left) && is_array_type(right));
  case builtin_operands::power: return !(numeric_type_p(left) && integer_type_p(right));
  case builtin_operands::numeric_operand: return !numeric_type_p(left);
  }
  return false;
}

bool args_match(const symbol *function, std::span<value *const> operands) {
  if (is_enumeration_literal(function) && operands.empty()) return true;
  type *of = ada_check_typedef(function->type);
  if (!of || of->code() != TYPE_CODE_FUNC) return false;
  if (static_cast<size_t>(of->nfields()) != operands.size()) return false;
  for (size_t i = 0; i < operands.size(); ++i) {
    if (!operands[i]) return false;
    if (!ada_type_match(ada_check_typedef(of->fields()[i].type),
                        ada_check_typedef(value_type(operands[i])), true))
      return false;
  }
  return true;
}

bool return_matches(type *result, type *context) {
  if (!result) return true;
  if (result->code() == TYPE_CODE_FUNC) result = result->target_type();
  result = base_type(result);
  context = base_type(context);
  if (!result) return true;
  if (result->code() == TYPE_CODE_ENUM) return !context || context == result;
  if (!context) return result->code() != TYPE_CODE_VOID;
  return result->code() == context->code();
}

bool is_parameterless_function(const symbol *sym) {
  type *of = sym->type ? check_typedef(sym->type) : nullptr;
  return of && of->code() == TYPE_CODE_FUNC && of->nfields() == 0;
}

/// Raises the innermost block that the expression needs a frame of.
void note_block(symbol *sym, const block *blk) {
  if (blk && symbol_read_needs_frame(sym) &&
      (!innermost_block || contained_in(blk, innermost_block)))
    innermost_block = blk;
}

/// Rewrites the `operator_length` cells at `pc` into a call of `function` with the
/// `argument_count` operands that follow.
void replace_operator_with_call(expression &exp, int pc, int argument_count, int operator_length,
                                symbol *function, const block *blk) {
  exp_element call[7];
  call[0].opcode = OP_FUNCALL;
  call[1].longconst = argument_count;
  call[2].opcode = OP_FUNCALL;
  call[3].opcode = OP_VAR_VALUE;
  call[4].blk = blk;
  call[5].sym = function;
  call[6].opcode = OP_VAR_VALUE;
  exp.elts.erase(exp.elts.begin() + pc, exp.elts.begin() + pc + operator_length);
  exp.elts.insert(exp.elts.begin() + pc, std::begin(call), std::end(call));
}

type *void_type(const expression &exp) { return builtin_type(exp.arch)->bt_void; }

struct resolver {
  expression &exp;

  value *resolve_subexp(int &pos, bool deprocedure, type *context_type);
  void resolve_placeholder_variable(int pc, bool deprocedure, type *context_type);
  void resolve_placeholder_call(int pc, std::span<value *const> operands, type *context_type);
  void resolve_user_operator(int pc, int argument_count, std::span<value *const> operands);
};

[[noreturn]] void unexpected_operator() { error(_("Unexpected operator during name resolution")); }

value *resolver::resolve_subexp(int &pos, bool deprocedure, type *context_type) {
  const int pc = pos;
  // A parse for completion may stop part way and leave an expression cut short.
  if (pc < 0 || pc >= exp.nelts()) unexpected_operator();
  const exp_opcode op = exp.op(pc);
  if (op > OP_DISCRETE_RANGE) unexpected_operator();
  int nargs = 0;
  switch (op) {
  case OP_FUNCALL:
    nargs = static_cast<int>(exp.elts[pc + 1].longconst);
    if (pc + 5 < exp.nelts() && exp.op(pc + 3) == OP_VAR_VALUE &&
        is_placeholder(exp.elts[pc + 5].sym)) {
      pos = pc + 7;
    } else {
      pos = pc + 3;
      resolve_subexp(pos, false, nullptr);
    }
    break;
  case UNOP_ADDR:
    pos = pc + 1;
    resolve_subexp(pos, false, nullptr);
    break;
  case UNOP_QUAL:
    pos = pc + 3;
    resolve_subexp(pos, true, check_typedef(exp.elts[pc + 1].typ));
    break;
  case UNOP_CAST:
  case UNOP_MEMVAL:
    pos = pc + 3;
    nargs = 1;
    break;
  case BINOP_ASSIGN: {
    pos = pc + 1;
    value *target = resolve_subexp(pos, false, nullptr);
    // A register or a type name has no value to take a type from.
    resolve_subexp(pos, true, target ? value_type(target) : nullptr);
    break;
  }
  case BINOP_ADD:
  case BINOP_SUB:
  case BINOP_MUL:
  case BINOP_DIV:
  case BINOP_REM:
  case BINOP_MOD:
  case BINOP_LOGICAL_AND:
  case BINOP_LOGICAL_OR:
  case BINOP_BITWISE_AND:
  case BINOP_BITWISE_IOR:
  case BINOP_BITWISE_XOR:
  case BINOP_EQUAL:
  case BINOP_NOTEQUAL:
  case BINOP_LESS:
  case BINOP_GTR:
  case BINOP_LEQ:
  case BINOP_GEQ:
  case BINOP_REPEAT:
  case BINOP_COMMA:
  case BINOP_SUBSCRIPT:
  case BINOP_EXP:
  case BINOP_CONCAT:
    pos = pc + 1;
    nargs = 2;
    break;
  case UNOP_NEG:
  case UNOP_LOGICAL_NOT:
  case UNOP_IND:
  case UNOP_PLUS:
  case UNOP_ABS:
    pos = pc + 1;
    nargs = 1;
    break;
  case TERNOP_SLICE:
    pos = pc + 1;
    nargs = 3;
    break;
  case OP_LONG:
  case OP_DOUBLE:
  case OP_VAR_VALUE: pos = pc + 4; break;
  case OP_LAST:
  case OP_INTERNALVAR:
  case OP_BOOL:
  case OP_TYPE: pos = pc + 3; break;
  case OP_REGISTER: pos = pc + 4 + bytes_to_elements(exp.elts[pc + 1].longconst + 1); break;
  case STRUCTOP_STRUCT:
    pos = pc + 4 + bytes_to_elements(exp.elts[pc + 1].longconst + 1);
    nargs = 1;
    break;
  case OP_STRING: break;
  default: {
    if (op == OP_ATR_IMAGE || (op != OP_NAME && op < BINOP_IN_BOUNDS)) unexpected_operator();
    operator_shape shape = ada_forward_operator_length(exp, pc);
    pos = pc + shape.length;
    nargs = shape.args;
    break;
  }
  }

  std::vector<value *> operands;
  for (int i = 0; i < nargs; ++i) operands.push_back(resolve_subexp(pos, true, nullptr));

  switch (op) {
  case OP_VAR_VALUE: resolve_placeholder_variable(pc, deprocedure, context_type); break;
  case OP_FUNCALL:
    if (pc + 5 < exp.nelts() && exp.op(pc + 3) == OP_VAR_VALUE &&
        is_placeholder(exp.elts[pc + 5].sym))
      resolve_placeholder_call(pc, operands, context_type);
    break;
  case OP_TYPE:
  case OP_REGISTER: return nullptr;
  default:
    if (const definable_operator *row = find_definable(op);
        row && operand_type(operands, 0) && possible_user_operator_p(*row, operands))
      resolve_user_operator(pc, nargs, operands);
    break;
  }
  pos = pc;
  return evaluate_subexp(nullptr, exp, pos, EVAL_NO_SIDE_EFFECTS);
}

void resolver::resolve_placeholder_variable(int pc, bool deprocedure, type *context_type) {
  symbol *sym = exp.elts[pc + 2].sym;
  if (is_placeholder(sym)) {
    std::vector<ada_symbol_candidate> candidates =
        ada_lookup_symbol_list(sym->ginfo.name, exp.elts[pc + 1].blk, VAR_DOMAIN);
    if (candidates.size() > 1) {
      bool has_object = false;
      for (const ada_symbol_candidate &c : candidates) switch (c.sym->aclass) {
        case LOC_REGISTER:
        case LOC_ARG:
        case LOC_REF_ARG:
        case LOC_REGPARM_ADDR:
        case LOC_LOCAL:
        case LOC_COMPUTED: has_object = true; break;
        default: break;
        }
      if (has_object)
        for (size_t i = 0; i < candidates.size();) {
          if (candidates[i].sym->aclass == LOC_TYPEDEF) {
            candidates[i] = candidates.back();
            candidates.pop_back();
          } else {
            ++i;
          }
        }
    }
    const std::string print_name = ada_print_name(sym);
    const char *name = print_name.c_str();
    int chosen = 0;
    if (candidates.empty()) {
      error(_("No definition found for %s"), name);
    } else if (candidates.size() > 1) {
      if (deprocedure && !is_nonfunction(candidates)) {
        chosen = ada_resolve_function(candidates, {}, name, context_type);
        if (chosen < 0) error(_("Could not find a match for %s"), name);
      } else {
        printf_filtered(_("Multiple matches for %s\n"), name);
        user_select_syms(candidates, 1);
      }
    }
    exp.elts[pc + 1].blk = candidates[chosen].blk;
    exp.elts[pc + 2].sym = sym = candidates[chosen].sym;
    note_block(sym, candidates[chosen].blk);
  }
  if (deprocedure && is_parameterless_function(sym))
    replace_operator_with_call(exp, pc, 0, 0, sym, exp.elts[pc + 1].blk);
}

void resolver::resolve_placeholder_call(int pc, std::span<value *const> operands,
                                        type *context_type) {
  symbol *sym = exp.elts[pc + 5].sym;
  const std::string print_name = ada_print_name(sym);
  const char *name = print_name.c_str();
  std::vector<ada_symbol_candidate> candidates =
      ada_lookup_symbol_list(sym->ginfo.name, exp.elts[pc + 4].blk, VAR_DOMAIN);
  int chosen = 0;
  if (candidates.size() != 1) {
    chosen = ada_resolve_function(candidates, operands, name, context_type);
    if (chosen < 0) error(_("Could not find a match for %s"), name);
  }
  exp.elts[pc + 4].blk = candidates[chosen].blk;
  exp.elts[pc + 5].sym = candidates[chosen].sym;
  note_block(candidates[chosen].sym, candidates[chosen].blk);
}

void resolver::resolve_user_operator(int pc, int argument_count, std::span<value *const> operands) {
  const exp_opcode op = exp.op(pc);
  std::vector<ada_symbol_candidate> candidates =
      ada_lookup_symbol_list(ada_encode(ada_decoded_op_name(op)), nullptr, VAR_DOMAIN);
  const int chosen = ada_resolve_function(candidates, operands, ada_decoded_op_name(op), nullptr);
  if (chosen < 0) return;
  replace_operator_with_call(exp, pc, argument_count, 1, candidates[chosen].sym,
                             candidates[chosen].blk);
}

}  // namespace

void ada_resolve(expression_up &parsed, bool void_context) {
  // A completion's parse may stop before anything was written.
  if (!parsed || parsed->elts.empty()) return;
  resolver pass{*parsed};
  int pos = 0;
  pass.resolve_subexp(pos, true, void_context ? void_type(*parsed) : nullptr);
}

int ada_resolve_function(std::vector<ada_symbol_candidate> &candidates,
                         std::span<value *const> operands, std::string_view name,
                         type *context_type) {
  size_t kept = 0;
  for (int pass = 0; pass < 2 && kept == 0; ++pass) {
    for (size_t i = 0; i < candidates.size(); ++i) {
      const symbol *sym = candidates[i].sym;
      if (!args_match(sym, operands)) continue;
      if (pass == 0 && sym->type && !return_matches(ada_check_typedef(sym->type), context_type))
        continue;
      std::swap(candidates[kept++], candidates[i]);
    }
  }
  if (kept == 0) return -1;
  if (kept > 1) {
    printf_filtered(_("Multiple matches for %.*s\n"), static_cast<int>(name.size()), name.data());
    std::vector<ada_symbol_candidate> fitting(candidates.begin(), candidates.begin() + kept);
    user_select_syms(fitting, 1);
    std::copy(fitting.begin(), fitting.end(), candidates.begin());
  }
  return 0;
}

bool ada_type_match(type *formal, type *actual, bool may_dereference) {
  formal = ada_check_typedef(formal);
  actual = ada_check_typedef(actual);
  if (!formal || !actual) return false;
  if (formal->code() == TYPE_CODE_REF) formal = ada_check_typedef(formal->target_type());
  if (actual->code() == TYPE_CODE_REF) actual = ada_check_typedef(actual->target_type());
  if (!formal || !actual) return false;
  switch (formal->code()) {
  case TYPE_CODE_PTR:
    if (actual->code() == TYPE_CODE_PTR)
      return ada_type_match(formal->target_type(), actual->target_type(), false);
    return may_dereference && ada_type_match(formal->target_type(), actual, false);
  case TYPE_CODE_INT:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_RANGE:
    return actual->code() == TYPE_CODE_INT || actual->code() == TYPE_CODE_ENUM ||
           actual->code() == TYPE_CODE_RANGE;
  case TYPE_CODE_ARRAY:
    return actual->code() == TYPE_CODE_ARRAY || ada_is_array_descriptor_type(actual);
  case TYPE_CODE_STRUCT:
    if (ada_is_array_descriptor_type(formal))
      return actual->code() == TYPE_CODE_ARRAY || ada_is_array_descriptor_type(actual);
    return actual->code() == TYPE_CODE_STRUCT && !ada_is_array_descriptor_type(actual);
  default: return formal->code() == actual->code();
  }
}

bool ada_prefer_type(type *type0, type *type1) {
  if (!type1) return true;
  if (!type0) return false;
  if (type1->code() == TYPE_CODE_VOID) return true;
  if (type0->code() == TYPE_CODE_VOID) return false;
  if (!type1->name() && type0->name()) return true;
  if (ada_is_constrained_packed_array_type(type0)) return true;
  if (ada_is_array_descriptor_type(type0) && !ada_is_array_descriptor_type(type1)) return true;
  const char *name0 = type0->name(), *name1 = type1->name();
  return name0 && std::string_view(name0).find("___XR") != std::string_view::npos &&
         (!name1 || std::string_view(name1).find("___XR") == std::string_view::npos);
}

symbol *ada_placeholder_symbol(std::string_view encoded_name) {
  placeholder_space &space = placeholders();
  const std::string &name = space.names.emplace_back(encoded_name);
  symbol &sym = space.symbols.emplace_back();
  sym.ginfo.name = name.c_str();
  sym.ginfo.language = language_ada;
  sym.domain = UNDEF_DOMAIN;
  sym.aclass = LOC_UNDEF;
  return &sym;
}

void ada_reset_placeholders() {
  placeholder_space &space = placeholders();
  space.symbols.clear();
  space.names.clear();
}
