// Fortran's parenthesised argument list, which is a call, a subscript or an array section by
// what it follows.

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

// A multidimensional array is an array type whose target is again an array, so the rank is the
// depth of that nesting: three nested arrays give 3. The result is at least 1, as anything but an
// array is an error.
int calc_f77_array_dims(type *array) {
  if (check_typedef(array)->code() != TYPE_CODE_ARRAY)
    error(_("Can't get dimensions for a non-array type"));
  int dims = 1;
  for (type *inner = check_typedef(check_typedef(array)->target_type());
       inner && inner->code() == TYPE_CODE_ARRAY;
       inner = inner->target_type() ? check_typedef(inner->target_type()) : nullptr)
    ++dims;
  return dims;
}

// On entry `pos` is at the OP_F_RANGE run. Its middle cell says which bounds were written: 1 the
// upper, 2 the lower, 3 both. A bound that was left out keeps the value from the array's index
// type.
value *f90_subarray(value *array, const expression &exp, int &pos, eval_mode noside) {
  type *range = check_typedef(check_typedef(array->type)->index_type());
  const LONGEST kind = exp.elts[pos + 1].longconst;
  pos += 3;
  const discrete_bounds bounds = get_discrete_bounds(range).value_or(discrete_bounds{});
  LONGEST low = bounds.low, high = bounds.high;
  // The lower bound's operand precedes the upper's, so these two reads cannot be swapped.
  if (kind == 2 || kind == 3) low = value_as_long(evaluate_subexp(nullptr, exp, pos, noside));
  if (kind == 1 || kind == 3) high = value_as_long(evaluate_subexp(nullptr, exp, pos, noside));
  // Both bounds are inclusive: `2:4` asks for 4 - 2 + 1 = 3 elements.
  return value_slice(array, low, high - low + 1);
}

}  // namespace

// The syntax doesn't tell a call from a subscript, so the type of the first operand, evaluated
// before any argument, decides. The run is three cells with the argument count in the middle; the
// operand and then the arguments follow it.
value *evaluate_f77_arglist(const expression &exp, int &pos, eval_mode noside) {
  const int nargs = count_at(exp, pos + 1);
  pos += 3;
  value *first = evaluate_subexp(nullptr, exp, pos, noside);
  if (noside == EVAL_SKIP) {
    // The cursor must still pass the arguments, or the caller would resume inside this list.
    skip_operands(exp, pos, nargs);
    return skip_placeholder(exp);
  }
  type *of = check_typedef(first->type);
  // Only pointers to arrays, strings and functions are followed here; any other pointer stays as
  // it is and reaches the call case below.
  if (of->code() == TYPE_CODE_PTR) {
    const type_code target = check_typedef(of->target_type())->code();
    if (target == TYPE_CODE_ARRAY || target == TYPE_CODE_STRING || target == TYPE_CODE_FUNC) {
      first = value_ind(first);
      of = check_typedef(first->type);
    }
  }
  switch (of->code()) {
  case TYPE_CODE_ARRAY: {
    if (exp.op(pos) == OP_F_RANGE) return f90_subarray(first, exp, pos, noside);
    constexpr int max_dims = 7;
    if (nargs > max_dims) error(_("Too many subscripts for F77 (%d Max)"), max_dims);
    // The rank is never 0, so an empty list fails here and `subscripts[nargs - 1]` below exists.
    if (nargs != calc_f77_array_dims(of)) error(_("Wrong number of subscripts"));
    std::vector<LONGEST> subscripts(nargs), sizes(nargs);
    for (int i = 0; i < nargs; ++i)
      subscripts[i] = value_as_long(evaluate_subexp_with_coercion(exp, pos, noside));
    type *level = of;
    // The outermost array type is the last Fortran dimension, so walking inwards fills both
    // vectors from the back. Each subscript becomes zero-based, and `level` ends at the innermost
    // array.
    for (int i = 0; i < nargs; ++i) {
      const LONGEST upper = f77_get_upperbound(level), lower = f77_get_lowerbound(level);
      sizes[nargs - 1 - i] = upper - lower + 1;
      subscripts[nargs - 1 - i] -= lower;
      if (i < nargs - 1) level = check_typedef(level->target_type());
    }
    LONGEST offset = subscripts[nargs - 1];
    // Column-major order: the first subscript varies fastest. For `a(2,3)` in a 4 by 5 array with
    // lower bounds of 1, the zero-based subscripts are 1 and 2, and the offset is 4 * 2 + 1 = 9
    // elements.
    for (int i = nargs - 1; i >= 1; --i) offset = sizes[i - 1] * offset + subscripts[i - 1];
    // The whole array bounds the element; only then is it seen as its innermost row.
    const LONGEST element_length = check_typedef(level->target_type())->length;
    if (offset < 0 || offset * element_length >= static_cast<LONGEST>(of->length))
      error(_("no such vector element"));
    return value_component(first, level->target_type(), offset * element_length);
  }
  case TYPE_CODE_STRING:
    if (exp.op(pos) == OP_F_RANGE) return f90_subarray(first, exp, pos, noside);
    return value_subscript(first, value_as_long(evaluate_subexp_with_coercion(exp, pos, noside)));
  case TYPE_CODE_PTR:
  case TYPE_CODE_FUNC: {
    std::vector<value *> arguments;
    for (int i = 0; i < nargs; ++i)
      arguments.push_back(evaluate_subexp_with_coercion(exp, pos, noside));
    // The arguments were evaluated above, which moved the cursor past them; here a value of the
    // return type stands in for the call.
    if (noside == EVAL_NO_SIDE_EFFECTS) {
      type *target = of->target_type();
      if (target) return allocate_value(target);
      error(_("Expression of type other than \"Function returning ...\" used as function"));
    }
    return call_function_by_hand(first, arguments);
  }
  default: error(_("Cannot perform substring on this type"));
  }
}
