// The conversions that C's usual arithmetic applies to operands before an operator, and which
// types pointer arithmetic takes.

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

// Brings operands to the type that an arithmetic operation is carried out in. One function widens
// a single narrow integer to int; the other picks a common type for two numbers and casts both to
// it. Each writes its results back through the caller's value pointers, so it has to run before
// the operator reads the operands. Widths come from the architecture passed in, so the same
// expression can promote differently on two targets. The pointer-arithmetic test stands apart: it
// answers for a type and changes no value.
void unop_promote(const language_defn *, zoxarch *arch, value *&operand) {
  operand = coerce_ref(operand);
  type *of = check_typedef(operand->type);
  type *int_type = builtin_type(arch)->bt_int;
  if (is_integral_type(of) && of->length < int_type->length)
    operand = value_cast(int_type, operand);
}

void binop_promote(const language_defn *lang, zoxarch *arch, value *&left, value *&right) {
  left = coerce_ref(left);
  right = coerce_ref(right);
  type *t1 = check_typedef(left->type), *t2 = check_typedef(right->type);
  auto numeric = [](type *of) {
    return of->code() == TYPE_CODE_FLT || of->code() == TYPE_CODE_DECFLOAT || is_integral_type(of);
  };
  // A non-numeric operand ends promotion here, yet both values have already lost their references.
  if (!numeric(t1) || !numeric(t2)) return;
  if (t1->code() == TYPE_CODE_DECFLOAT || t2->code() == TYPE_CODE_DECFLOAT) return;
  const builtin_type_set &types = *builtin_type(arch);
  if (t1->code() == TYPE_CODE_FLT || t2->code() == TYPE_CODE_FLT) {
    // For these languages the pair stays as it is, even when just one side is floating; the common
    // type below serves other languages.
    if (c_family_or_asm(lang)) return;
    const int double_bits = zoxarch_double_bit(arch);
    // With a 64-bit double, a 16-byte operand counts 128 bits and selects long double, while 4 and
    // 8 bytes select double.
    type *to = static_cast<int>(t1->length * 8) > double_bits ||
                       static_cast<int>(t2->length * 8) > double_bits
                   ? types.bt_long_double
                   : types.bt_double;
    left = value_cast(to, left);
    right = value_cast(to, right);
    return;
  }
  if (t1->code() == TYPE_CODE_BOOL && t2->code() == TYPE_CODE_BOOL) return;

  const unsigned int_length = types.bt_int->length;
  unsigned l1 = t1->length, l2 = t2->length;
  bool u1 = t1->is_unsigned(), u2 = t2->is_unsigned();
  // A narrower operand turns signed as it widens, so a 2-byte unsigned value is treated as int.
  if (l1 < int_length) {
    l1 = int_length;
    u1 = false;
  }
  if (l2 < int_length) {
    l2 = int_length;
    u2 = false;
  }
  const unsigned length = std::max(l1, l2);
  // The wider operand decides signedness; at equal width one unsigned side is enough. A 4-byte
  // unsigned with an 8-byte signed gives signed, but two 4-byte operands with one unsigned give
  // unsigned.
  const bool is_unsigned = l1 > l2 ? u1 : l2 > l1 ? u2 : (u1 || u2);
  type *to;
  if (c_family_or_asm(lang)) {
    if (length <= int_length)
      to = is_unsigned ? types.bt_unsigned_int : types.bt_int;
    else if (length <= types.bt_long->length)
      to = is_unsigned ? types.bt_unsigned_long : types.bt_long;
    else
      to = is_unsigned ? types.bt_unsigned_long_long : types.bt_long_long;
  } else if (static_cast<int>(length) > zoxarch_long_bit(arch) / 8) {
    to = is_unsigned ? types.bt_unsigned_long_long : types.bt_long_long;
  } else {
    // Outside the C family the result is at least long, even for two ints.
    to = is_unsigned ? types.bt_unsigned_long : types.bt_long;
  }
  left = value_cast(to, left);
  right = value_cast(to, right);
}

bool ptrmath_type_p(type *of) {
  of = check_typedef(of);
  type_code code = of->code();
  if (code == TYPE_CODE_REF) code = of->target_type()->code();
  switch (code) {
  case TYPE_CODE_PTR:
  case TYPE_CODE_FUNC: return true;
  // The answer for arrays depends on the global current language, not just on the type.
  case TYPE_CODE_ARRAY: return current_language->c_style_arrays;
  default: return false;
  }
}

const exp_descriptor exp_descriptor_standard = {
    .evaluate_exp = evaluate_subexp_standard,
};
