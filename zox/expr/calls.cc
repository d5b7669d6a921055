// Calls in expressions: functions, methods named plainly or with their class, pointers to
// members, and overloads chosen by the arguments' types.

#include "zox/expr/evaluate.h"
#include "zox/expr/operands.h"

#include "pallum/scope.h"
#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/expr/expression.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/register_values.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/run/infcall.h"
#include "zox/symtab/cp_namespace.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/value/arithmetic.h"
#include "zox/value/convenience.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

/// Whether the callee at `pos`, a pointer-to-member operation, names its member bare, as "T::m":
/// the call is then `object.T::m(...)`, which calls T's own method, not an override.  A member
/// pointer made by `&T::m` dispatches as any other does.
bool is_qualified_method(const expression &exp, int pos) {
  int member = pos + 1;
  skip_operands(exp, member, 1);
  return exp.op(member) == OP_SCOPE;
}

/// The types of the arguments of a call, for choosing among overloads.
std::vector<type *> argument_types(std::span<value *const> arguments) {
  std::vector<type *> types;
  for (value *argument : arguments) types.push_back(argument->type);
  return types;
}

/// The method `name` of class `owner` that fits `arguments` (the object's address first), as a
/// function of its own: not looked up in the object's table, whatever its dynamic class.  `part`
/// moves to the base that declares it.
member_value qualified_method(value *&part, type *owner, std::string_view name,
                              std::span<value *const> arguments, const expression &exp,
                              eval_mode noside) {
  bool exists =
      for_each_method_group(owner, name, [](type *, const fn_fieldlist &) { return true; });
  if (!exists) error(_("There is no member named %s."), c_str(name));
  if (overload_resolution && exp.language->language == language_cplus) {
    return find_overloaded_method(part, argument_types(arguments), name, method_dispatch::direct);
  }
  // Without overload resolution the number of arguments must tell the methods apart.
  const size_t given = arguments.size() - 1;
  const fn_field *chosen = nullptr;
  type *declaring = nullptr;
  for_each_method_group(owner, name, [&](type *group_owner, const fn_fieldlist &group) {
    for (const fn_field &method : group.fn_fields) {
      size_t parameters = method.type ? method.type->fields().size() : 0;
      size_t expected = given + (method.is_static() ? 0 : 1);
      if (method.is_artificial || parameters != expected) continue;
      if (chosen) error(_("non-unique member `%s' requires type instantiation"), c_str(name));
      chosen = &method;
      declaring = group_owner;
    }
    return chosen != nullptr;
  });
  if (!chosen) error(_("There is no member named %s."), c_str(name));
  if (noside == EVAL_NO_SIDE_EFFECTS) return {allocate_value(chosen->type), chosen->is_static()};
  return {value_fn_field(part, *chosen, declaring), chosen->is_static()};
}

}  // namespace

value *evaluate_call(const expression &exp, int &pos, eval_mode noside) {
  const int pc = pos;
  int nargs = count_at(exp, pc + 1);
  pos += 3;
  const exp_opcode callee_op = exp.op(pos);
  std::vector<value *> argvec;
  value *function = nullptr;
  value *object = nullptr;
  bool method_call = false;
  const char *method_name = nullptr;
  int method_kind = 0;
  type *qualified_owner = nullptr;  // of "object.T::m(...)"
  std::string qualified_name;

  if ((callee_op == STRUCTOP_MEMBER || callee_op == STRUCTOP_MPTR) &&
      is_qualified_method(exp, pos)) {
    ++pos;
    object = callee_op == STRUCTOP_MEMBER ? evaluate_subexp_for_address(exp, pos, noside)
                                          : evaluate_subexp(nullptr, exp, pos, noside);
    type *owner = exp.elts[pos + 1].typ;
    const std::string name(string_operand(exp, pos + 2));
    pos += 3 + string_operand_cells(exp, pos + 2);
    if (noside == EVAL_SKIP) {
      skip_operands(exp, pos, nargs);
      return skip_placeholder(exp);
    }
    qualified_owner = owner;
    qualified_name = name;
    object = value_cast(lookup_pointer_type(owner), object);
    argvec.push_back(object);
  } else if (callee_op == STRUCTOP_MEMBER || callee_op == STRUCTOP_MPTR) {
    ++pos;
    object = callee_op == STRUCTOP_MEMBER ? evaluate_subexp_for_address(exp, pos, noside)
                                          : evaluate_subexp(nullptr, exp, pos, noside);
    value *member = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) {
      skip_operands(exp, pos, nargs);
      return skip_placeholder(exp);
    }
    if (check_typedef(member->type)->code() != TYPE_CODE_METHODPTR)
      error(_("Non-pointer-to-member value used in pointer-to-member construct"));
    function = noside == EVAL_NO_SIDE_EFFECTS ? value_zero(member->type, not_lval)
                                              : cplus_method_ptr_to_value(object, member);
    argvec.push_back(object);
  } else if (callee_op == STRUCTOP_STRUCT || callee_op == STRUCTOP_PTR) {
    method_call = true;
    method_kind = callee_op;
    method_name = exp.elts[pos + 2].string;
    pos += 2 + string_operand_cells(exp, pos + 1);
    object = callee_op == STRUCTOP_STRUCT ? evaluate_subexp_for_address(exp, pos, noside)
                                          : evaluate_subexp(nullptr, exp, pos, noside);
    if (callee_op == STRUCTOP_STRUCT && noside != EVAL_SKIP) object = value_ind(object);
    argvec.push_back(object);
  } else if (callee_op == OP_SCOPE && overload_resolution &&
             exp.language->language == language_cplus &&
             check_typedef(exp.elts[pos + 1].typ)->code() == TYPE_CODE_NAMESPACE) {
    // "ns::f(...)" chooses among the overloads of ns::f, as a plain "f(...)" does.
    type *scope = check_typedef(exp.elts[pos + 1].typ);
    const std::string name(string_operand(exp, pos + 2));
    pos += 3 + string_operand_cells(exp, pos + 2);
    for (int i = 0; i < nargs; ++i)
      argvec.push_back(evaluate_subexp_with_coercion(exp, pos, noside));
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    symbol *named =
        cp_lookup_symbol_namespace(scope->tagname() ? scope->tagname() : "", name, nullptr,
                                   get_selected_block(nullptr), VAR_DOMAIN, true);
    if (!named) error(_("There is no field named %s"), name.c_str());
    function = value_of_variable(find_overloaded_function(named, argument_types(argvec)), nullptr);
  } else if (callee_op == OP_VAR_VALUE && overload_resolution &&
             exp.language->language == language_cplus) {
    // The chosen overload is written back, so later evaluations of the expression keep it.
    const int variable = pos;
    pos += 4;
    for (int i = 0; i < nargs; ++i)
      argvec.push_back(evaluate_subexp_with_coercion(exp, pos, noside));
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    const_cast<exp_element &>(exp.elts[variable + 2]).sym =
        find_overloaded_function(exp.elts[variable + 2].sym, argument_types(argvec));
    int at = variable;
    function = evaluate_subexp_with_coercion(exp, at, noside);
  } else {
    function = evaluate_subexp_with_coercion(exp, pos, noside);
    type *function_type = check_typedef(function->type);
    if (function_type->code() == TYPE_CODE_PTR && function_type->target_type())
      function_type = check_typedef(function_type->target_type());
    if (function_type->code() == TYPE_CODE_FUNC) {
      auto parameters = function_type->fields();
      for (size_t i = 0; i < parameters.size() && argvec.size() < static_cast<size_t>(nargs); ++i)
        argvec.push_back(evaluate_subexp(parameters[i].type, exp, pos, noside));
    }
  }
  while (argvec.size() < static_cast<size_t>(nargs) + (object ? 1 : 0))
    argvec.push_back(evaluate_subexp_with_coercion(exp, pos, noside));

  if (noside == EVAL_SKIP) return skip_placeholder(exp);

  if (qualified_owner) {
    value *part = value_ind(object);
    member_value found =
        qualified_method(part, qualified_owner, qualified_name, argvec, exp, noside);
    function = found.member;
    argvec[0] = value_addr(part);
    if (found.is_static) argvec.erase(argvec.begin());
  }
  if (method_call) {
    std::span<value *> arguments(argvec);
    value *adjusted = object;
    member_value found;
    if (overload_resolution && exp.language->language == language_cplus) {
      std::vector<type *> types = argument_types(argvec);
      // The object is passed as the `this' pointer.
      if (check_typedef(types[0])->code() != TYPE_CODE_PTR)
        types[0] = lookup_pointer_type(types[0]);
      found = find_overloaded_method(adjusted, types, method_name);
    } else {
      found = value_struct_elt(adjusted, arguments, method_name,
                               method_kind == STRUCTOP_STRUCT ? "structure" : "structure pointer");
    }
    function = found.member;
    argvec[0] = value_from_pointer(lookup_pointer_type(adjusted->type),
                                   value_address(adjusted) + adjusted->embedded_offset);
    if (found.is_static) argvec.erase(argvec.begin());
  }

  if (!function) error(_("Cannot evaluate function -- may be inlined"));
  type *function_type = check_typedef(function->type);
  if (noside == EVAL_NO_SIDE_EFFECTS) {
    if (function_type->code() == TYPE_CODE_INTERNAL_FUNCTION)
      return value_zero(builtins(exp).bt_int, not_lval);
    type *target = function_type->target_type();
    if (function_type->code() == TYPE_CODE_PTR && target)
      target = check_typedef(target)->target_type();
    if (target) return allocate_value(target);
    error(_("Expression of type other than \"Function returning ...\" used as function"));
  }
  if (function_type->code() == TYPE_CODE_INTERNAL_FUNCTION)
    return call_internal_function(exp.arch, exp.language, function, argvec);
  return call_function_by_hand(function, argvec);
}
