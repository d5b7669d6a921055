// The evaluation of Ada's own operators: attributes, qualification, absolute values and the
// truncating division and remainder of signed integers.  Everything else is the standard
// evaluator's.

#include <algorithm>
#include <cstring>
#include <vector>

#include "zox/base/errors.h"
#include "zox/expr/evaluate.h"
#include "zox/lang/ada/ada_aggregates.h"
#include "zox/lang/ada/ada_fixed_types.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/lang/language.h"
#include "zox/symtab/symtab.h"
#include "zox/value/arithmetic.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

// Gives callers in EVAL_SKIP mode a value to return. In that mode only the movement of pos
// matters, so a caller must first have stepped over its operands; the integer 1 itself means
// nothing.
value *skip_result(const expression &exp) {
  return value_from_longest(builtin_type(exp.arch)->bt_int, 1);
}

// Spells the attribute as it appears in error texts, which put the quote mark in front of it
// themselves.
const char *attribute_name(exp_opcode op) {
  switch (op) {
  case OP_ATR_FIRST: return "first";
  case OP_ATR_LAST: return "last";
  case OP_ATR_LENGTH: return "length";
  default: return "attribute";
  }
}

/// The prefix of an attribute: a type (answered, with no value) or a value.
struct attribute_prefix {
  // evaluate_prefix sets one of the two and leaves the other null, so a null test on either tells
  // a type prefix from a value prefix.
  type *named = nullptr;
  value *evaluated = nullptr;
};

attribute_prefix evaluate_prefix(const expression &exp, int &pos, eval_mode noside) {
  // A type operand takes three elements with the type in the middle one. It is read directly and
  // stepped over, since there is no object to evaluate; anything else is evaluated as an ordinary
  // operand. Either way pos ends on the operand that follows the prefix.
  if (exp.op(pos) == OP_TYPE) {
    type *named = exp.elts[pos + 1].typ;
    pos += 3;
    return {.named = named};
  }
  return {.evaluated = evaluate_subexp(nullptr, exp, pos, noside)};
}

/// The dimension operand, which the grammar writes as a literal.
LONGEST evaluate_dimension(const expression &exp, int &pos, eval_mode noside, exp_opcode op) {
  // The check comes before the evaluation and does not look at noside, so a dimension that is not
  // a literal is refused even while the expression is being skipped.
  if (exp.op(pos) != OP_LONG) error(_("Invalid operand to '%s"), attribute_name(op));
  return value_as_long(evaluate_subexp(nullptr, exp, pos, noside));
}

/// The array type of dimension `dimension` (from 1) of `array`.
type *array_dimension(type *array, LONGEST dimension, const char *attribute) {
  // Dimensions are nested arrays, so dimension n is reached by n - 1 steps to the element type.
  // For a two-dimensional array, dimension 1 returns the array itself, dimension 2 takes one step
  // to its element array, and dimension 3 fails because the next element is not an array. Typedefs
  // are resolved at each step.
  type *level = check_typedef(array);
  if (dimension < 1) error(_("invalid dimension number to '%s"), attribute);
  for (LONGEST i = 1; i < dimension; ++i) {
    type *element = level->target_type() ? check_typedef(level->target_type()) : nullptr;
    if (!element || element->code() != TYPE_CODE_ARRAY)
      error(_("invalid dimension number to '%s"), attribute);
    level = element;
  }
  return level;
}

// Answers 'first, 'last and 'length for arrays, and the first two for discrete types. The prefix
// and the dimension are both consumed before the skip test, so that pos is right on return. An
// array's bounds come from its type, a descriptor being first turned into a simple array whose
// type holds them.
value *bound_attribute(const expression &exp, int &pos, eval_mode noside, exp_opcode op) {
  attribute_prefix prefix = evaluate_prefix(exp, pos, noside);
  LONGEST dimension = evaluate_dimension(exp, pos, noside, op);
  if (noside == EVAL_SKIP) return skip_result(exp);
  if (prefix.evaluated && ada_is_array_descriptor_type(value_type(coerce_ref(prefix.evaluated)))) {
    // The bounds are the object's, which only its descriptor holds.
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(builtin_type(exp.arch)->bt_int, not_lval);
    // The type is read from prefix.evaluated below, so the coercion must happen before that; the
    // descriptor's own type would not be an array.
    prefix.evaluated = ada_coerce_to_simple_array(coerce_ref(prefix.evaluated));
  }
  type *of = prefix.named ? prefix.named : value_type(coerce_ref(prefix.evaluated));
  type *resolved = check_typedef(of);
  type *int_type = builtin_type(exp.arch)->bt_int;
  if (resolved->code() == TYPE_CODE_ARRAY || resolved->code() == TYPE_CODE_STRING) {
    type *level = array_dimension(resolved, dimension, attribute_name(op));
    std::optional<discrete_bounds> bounds = get_array_bounds(level);
    if (!bounds) error(_("unexpected attribute encountered"));
    // 'first and 'last answer in the index type, so an array indexed by an enumeration gives an
    // enumeration value. Only an array without an index type answers in int. 'length is a count
    // and is an int regardless.
    type *index = level->index_type() ? level->index_type() : int_type;
    // Bounds 3 .. 7 give 7 - 3 + 1 = 5. Bounds 4 .. 2 are an empty array and give 0, where the
    // plain formula would give -1.
    if (op == OP_ATR_LENGTH)
      return value_from_longest(int_type,
                                bounds->high >= bounds->low ? bounds->high - bounds->low + 1 : 0);
    return value_from_longest(index, op == OP_ATR_FIRST ? bounds->low : bounds->high);
  }
  // From here on the prefix is not an array, and only a named type has a first and last value; a
  // scalar object is refused.
  if (!prefix.named) error(_("Invalid operand to '%s"), attribute_name(op));
  if (resolved->code() == TYPE_CODE_FLT) error(_("unimplemented type attribute"));
  if (op == OP_ATR_LENGTH) error(_("the 'length attribute applies only to array types"));
  if (!discrete_type_p(resolved)) error(_("unexpected attribute encountered"));
  // The bounds are not worked out when only the type is wanted. The zero carries the type as it
  // was named, not its resolved form.
  if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(of, not_lval);
  // A type named with "___XD" has its bounds in its name.
  if (const char *name = ada_type_name(of);
      name && resolved->code() != TYPE_CODE_ENUM && std::strstr(name, "___XD"))
    of = to_fixed_range_type(name, nullptr, of);
  // The type may have been replaced just above by one with its bounds decoded from the name, and
  // both the bound and the type of the result come from that replacement.
  return value_from_longest(of, op == OP_ATR_FIRST ? ada_discrete_type_low_bound(of)
                                                   : ada_discrete_type_high_bound(of));
}

// The inverse of pos_atr: turns a position into a value of the given type. With enumeration
// literals represented as 10, 20 and 30, position 1 gives the value 20.
value *val_atr(type *of, value *argument) {
  type *resolved = check_typedef(of);
  if (!get_discrete_bounds(resolved)) error(_("'VAL only defined on discrete types"));
  if (!is_integral_type(check_typedef(value_type(argument))))
    error(_("'VAL requires integral argument"));
  LONGEST position = value_as_long(argument);
  if (resolved->code() == TYPE_CODE_ENUM) {
    // The position indexes the literals directly, so it must be checked first. For three literals,
    // 0 to 2 are accepted, and -1 and 3 are errors.
    if (position < 0 || position >= resolved->nfields()) error(_("argument to 'VAL out of range"));
    return value_from_longest(of, resolved->fields()[position].bitpos);
  }
  // For the other discrete types a value and its position are the same number, so no lookup is
  // needed.
  return value_from_longest(of, position);
}

/// Signed division truncates toward zero and the remainder takes the sign of the left side.
value *multiplying(const expression &exp, int &pos, eval_mode noside, exp_opcode op) {
  // Both operands are evaluated before noside is tested, because evaluating them is what moves pos
  // past the whole operation.
  value *left = evaluate_subexp(nullptr, exp, pos, noside);
  value *right = evaluate_subexp(nullptr, exp, pos, noside);
  if (noside == EVAL_SKIP) return skip_result(exp);
  if (noside == EVAL_NO_SIDE_EFFECTS) {
    // The promotion rewrites left and right in place, so the type of left afterwards is the type
    // the operation would have. No division is done here, so a zero divisor raises no error in
    // this mode.
    binop_promote(exp.language, exp.arch, left, right);
    return value_zero(value_type(coerce_ref(left)), not_lval);
  }
  // Fixed-point operands are multiplied and divided as the reals they stand for.
  left = coerce_ref(left);
  right = coerce_ref(right);
  type *real = builtin_type(exp.arch)->bt_double;
  // A fixed-point value is held as a count of its small. With a small of 0.01, stored 150 and 200
  // stand for 1.5 and 2.0; the reals multiply to 3.0, while the stored counts would give 30000,
  // with the scale applied twice. The conversion must come before the promotion, which then sees
  // ordinary reals.
  if (ada_is_fixed_point_type(value_type(left))) left = cast_from_fixed(real, left);
  if (ada_is_fixed_point_type(value_type(right))) right = cast_from_fixed(real, right);
  binop_promote(exp.language, exp.arch, left, right);
  type *left_type = check_typedef(value_type(left));
  type *right_type = check_typedef(value_type(right));
  // Only integers are tested for a zero divisor, and only after promotion has settled whether both
  // sides are integers. If either side is real, the operation goes on to value_binop. The message
  // names the operator as it is written in Ada.
  if (is_integral_type(left_type) && is_integral_type(right_type) && op != BINOP_MUL &&
      value_as_long(right) == 0)
    error(_("second operand of %s must not be zero."), op == BINOP_DIV   ? "/"
                                                       : op == BINOP_REM ? "rem"
                                                                         : "mod");
  return value_binop(left, right, op);
}

/// What may stand before a parenthesised list besides an array: a function, or a pointer to
/// one.
void check_callable(type *called) {
  // Returns quietly when the standard call may go ahead and otherwise raises an error that says
  // what was wrong. The caller has already dealt with the prefixes that it treats as arrays.
  type *resolved = check_typedef(called);
  // A pointer is judged by its target: functions and arrays pass, a record gets the same message
  // as a record named directly, and other targets are reported by the name of the pointer type.
  if (resolved->code() == TYPE_CODE_PTR) {
    type *target = check_typedef(resolved->target_type());
    if (target->code() == TYPE_CODE_FUNC || target->code() == TYPE_CODE_ARRAY) return;
    if (target->code() == TYPE_CODE_STRUCT) error(_("cannot subscript or call a record"));
    std::string name = type_to_string(called);
    error(_("cannot subscript or call something of type `%s'"), name.c_str());
  }
  if (resolved->code() == TYPE_CODE_STRUCT) error(_("cannot subscript or call a record"));
  if (resolved->code() != TYPE_CODE_FUNC && resolved->code() != TYPE_CODE_INTERNAL_FUNCTION)
    error(_("Attempt to index or call something other than an array or function"));
}

/// low <= x <= high, each side promoted as the standard operators would.
bool within(const expression &exp, value *tested, value *low, value *high) {
  // binop_promote changes both of its arguments, and the two bounds may pull the tested value to
  // different types. Each comparison therefore gets its own copy of the pointer, so that the first
  // promotion does not affect the second.
  value *against_low = tested, *against_high = tested;
  binop_promote(exp.language, exp.arch, against_low, low);
  binop_promote(exp.language, exp.arch, against_high, high);
  // Both ends are included, though only a less-than test is used. For 1 .. 10, the value 10 passes
  // because 10 < 10 is false, and 11 fails because 10 < 11 is true.
  return !value_less(against_low, low) && !value_less(high, against_high);
}

/// A sum takes the type of its left operand; a pointer moves by the right operand in bytes, and
/// fixed-point operands must share their small.
value *adding(const expression &exp, int &pos, eval_mode noside, exp_opcode op) {
  value *left = evaluate_subexp_with_coercion(exp, pos, noside);
  value *right = evaluate_subexp_with_coercion(exp, pos, noside);
  if (noside == EVAL_SKIP) return skip_result(exp);
  // Taken before any promotion, because the result is converted back to this type at the end.
  type *left_type = value_type(coerce_ref(left));
  if (check_typedef(left_type)->code() == TYPE_CODE_PTR) {
    // The right operand is not scaled by the size of the target: 16#1000# + 4 is 16#1004# whether
    // the pointer designates bytes or large records. The result keeps the pointer type.
    const LONGEST moved = op == BINOP_ADD ? value_as_long(left) + value_as_long(right)
                                          : value_as_long(left) - value_as_long(right);
    return value_from_longest(left_type, moved);
  }
  // Having the very same type stands in for having the same small. Two different types are refused
  // as soon as either is fixed-point, since their stored counts may be in different units.
  if (value_type(left) != value_type(right) &&
      (ada_is_fixed_point_type(value_type(left)) || ada_is_fixed_point_type(value_type(right))))
    error(op == BINOP_ADD ? _("Operands of fixed-point addition must have the same type")
                          : _("Operands of fixed-point subtraction must have the same type"));
  left = coerce_ref(left);
  right = coerce_ref(right);
  binop_promote(exp.language, exp.arch, left, right);
  // The operation is done in whatever type the promotion chose, and its result is then brought
  // back to the type of the left operand.
  return value_cast(left_type, value_binop(left, right, op));
}

/// A slice keeps the indexes it was taken at; an empty range gives an empty array.
value *slice(const expression &exp, int &pos, eval_mode noside) {
  // The array, the low bound and the high bound are consumed in that order before the skip test.
  // The array is then brought to simple form, from a descriptor or through a pointer, so that the
  // rest deals with one shape only.
  value *array = coerce_ref(evaluate_subexp(nullptr, exp, pos, noside));
  value *low = evaluate_subexp(nullptr, exp, pos, noside);
  value *high = evaluate_subexp(nullptr, exp, pos, noside);
  if (noside == EVAL_SKIP) return skip_result(exp);
  // Packed arrays are refused before any other form is tried, and in the type-only mode as well.
  if (ada_is_constrained_packed_array_type(value_type(array)))
    error(_("cannot slice a packed array"));
  if (ada_is_array_descriptor_type(value_type(array))) {
    if (noside == EVAL_NO_SIDE_EFFECTS)
      return value_zero(ada_descriptor_data_type(value_type(array)), not_lval);
    array = ada_coerce_to_simple_array(array);
  } else if (check_typedef(value_type(array))->code() == TYPE_CODE_PTR &&
             check_typedef(check_typedef(value_type(array))->target_type())->code() ==
                 TYPE_CODE_ARRAY) {
    if (noside == EVAL_NO_SIDE_EFFECTS)
      return value_zero(check_typedef(value_type(array))->target_type(), not_lval);
    // The pointer is followed only in normal evaluation; the type-only mode has already answered
    // with a zero of the target type and read nothing from memory.
    array = value_ind(array);
  }
  type *resolved = check_typedef(value_type(array));
  if (resolved->code() != TYPE_CODE_ARRAY && resolved->code() != TYPE_CODE_STRING)
    error(_("cannot take slice of non-array"));
  // When only the type is wanted, the whole array stands in for its slice, and the bounds are not
  // computed.
  if (noside == EVAL_NO_SIDE_EFFECTS) return array;
  // Bounds are turned into positions, so a slice by enumeration values works on the same whole
  // numbers as one by integers.
  const LONGEST first = pos_atr(coerce_ref(low)), last = pos_atr(coerce_ref(high));
  if (last < first) {
    type *element = resolved->target_type();
    // An empty slice gets the bounds first .. first - 1, however far apart the given ones are: 4
    // .. 2 becomes 4 .. 3. It is allocated directly and never reaches value_slice, which would be
    // asked for a count of zero or less.
    type *empty = lookup_array_range_type(element, first, first - 1);
    return allocate_value(empty);
  }
  // The last argument is a count, not an end: 3 .. 5 asks for 3 elements starting at index 3.
  return value_slice(array, first, last - first + 1);
}

/// Arrays are equal when their lengths and bytes are, whatever their bounds.
value *equality(const expression &exp, int &pos, eval_mode noside, exp_opcode op) {
  value *left = evaluate_subexp(nullptr, exp, pos, noside);
  // The left operand's type is passed as the expected type, so that a right operand which depends
  // on its context can be read as that type.
  value *right = evaluate_subexp(value_type(left), exp, pos, noside);
  if (noside == EVAL_SKIP) return skip_result(exp);
  type *boolean = language_bool_type(exp.language, exp.arch);
  // In the type-only mode the answer is a constant false; only its boolean type means anything.
  if (noside == EVAL_NO_SIDE_EFFECTS) return value_from_longest(boolean, 0);
  left = coerce_ref(left);
  right = coerce_ref(right);
  const bool left_array = check_typedef(value_type(left))->code() == TYPE_CODE_ARRAY;
  const bool right_array = check_typedef(value_type(right))->code() == TYPE_CODE_ARRAY;
  bool equal;
  if (left_array || right_array) {
    // Once either side is an array both must be, as the byte comparison below has no meaning for a
    // mixture.
    if (!left_array || !right_array) error(_("Attempt to compare array with non-array"));
    byte_span a = value_contents(left), b = value_contents(right);
    // The sizes are compared first because std::equal is given no end for the second range and
    // would read past a shorter one. Arrays indexed 1 .. 3 and 5 .. 7 with the same contents are
    // equal; a longer array with the same beginning is not.
    equal = a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  } else {
    binop_promote(exp.language, exp.arch, left, right);
    equal = value_equal(left, right);
  }
  return value_from_longest(boolean, op == BINOP_EQUAL ? equal : !equal);
}

}  // namespace

// Gives the position of a discrete value, counted from 0 for enumerations. Slices use it for their
// bounds as well as 'pos, so its errors can come from either.
LONGEST pos_atr(value *discrete) {
  type *of = check_typedef(value_type(coerce_ref(discrete)));
  if (!get_discrete_bounds(of)) error(_("'POS only defined on discrete types"));
  LONGEST number = value_as_long(discrete);
  if (of->code() != TYPE_CODE_ENUM) return number;
  // An enumeration value is stored as its representation, which need not be its position, so the
  // literals are searched for it. With representations 10, 20 and 30, the value 20 gives 1, and 25
  // matches nothing and is an error.
  for (int i = 0; i < of->nfields(); ++i)
    if (of->fields()[i].bitpos == number) return i;
  error(_("enumeration value is invalid: can't find 'POS"));
}

// Evaluates the operator at pos and leaves pos just past the whole subexpression, on which the
// enclosing operator relies to find its next operand. Operands are therefore consumed even when
// their values are not wanted. EVAL_SKIP asks only for that movement, and EVAL_NO_SIDE_EFFECTS for
// a value of the right type. Operators without a case here go to the standard evaluator with pos
// still on the operator.
value *ada_evaluate_subexp(type *expect_type, const expression &exp, int &pos, eval_mode noside) {
  const exp_opcode op = exp.op(pos);
  switch (op) {
  case OP_ATR_FIRST:
  case OP_ATR_LAST:
  case OP_ATR_LENGTH: ++pos; return bound_attribute(exp, pos, noside, op);
  case OP_ATR_SIZE: {
    ++pos;
    // A type operand has no object to measure; an object is measured as it is laid out.
    value *sized = evaluate_subexp(
        nullptr, exp, pos,
        noside == EVAL_NORMAL && exp.op(pos) != OP_TYPE ? EVAL_NORMAL : EVAL_NO_SIDE_EFFECTS);
    // Even when skipping, the operand has been visited above in the type-only mode, which is what
    // moved pos past it.
    if (noside == EVAL_SKIP) return skip_result(exp);
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(builtin_type(exp.arch)->bt_int, not_lval);
    // Type lengths are in bytes and 'size is in bits, so a 4-byte object gives 32. A reference is
    // followed first, so the object is measured and not the reference.
    return value_from_longest(builtin_type(exp.arch)->bt_int,
                              check_typedef(value_type(coerce_ref(sized)))->length * 8);
  }
  case OP_ATR_POS: {
    ++pos;
    // The prefix is evaluated only to step over it. The position is worked out from the argument's
    // own type.
    evaluate_prefix(exp, pos, noside);
    value *argument = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_result(exp);
    return value_from_longest(builtin_type(exp.arch)->bt_int, pos_atr(argument));
  }
  case OP_ATR_VAL: {
    ++pos;
    attribute_prefix prefix = evaluate_prefix(exp, pos, noside);
    value *argument = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_result(exp);
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(prefix.named, not_lval);
    return val_atr(prefix.named, argument);
  }
  case OP_ATR_MODULUS: {
    ++pos;
    attribute_prefix prefix = evaluate_prefix(exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_result(exp);
    // A modular type is recognised by its shape: a range over an unsigned integer type. A value
    // prefix leaves this null and ends in the same error as a type of the wrong shape.
    type *modular = prefix.named ? check_typedef(prefix.named) : nullptr;
    type *base = modular && modular->code() == TYPE_CODE_RANGE && modular->target_type()
                     ? check_typedef(modular->target_type())
                     : nullptr;
    if (!base || base->code() != TYPE_CODE_INT || !base->is_unsigned())
      error(_("'modulus must be applied to modular type"));
    std::optional<discrete_bounds> bounds = get_discrete_bounds(modular);
    if (!bounds) error(_("'modulus must be applied to modular type"));
    // The modulus is one more than the highest value: a range 0 .. 6 gives 7. The addition is done
    // unsigned because adding 1 to the largest LONGEST would be a signed overflow. The result is
    // given in the type under the range, since the range itself does not contain the modulus.
    return value_from_longest(modular->target_type(),
                              static_cast<LONGEST>(static_cast<ULONGEST>(bounds->high) + 1));
  }
  case OP_ATR_MIN:
  case OP_ATR_MAX: {
    ++pos;
    // The type before 'min or 'max is only stepped over; the result's type comes from the two
    // operands after promotion.
    evaluate_prefix(exp, pos, noside);
    value *first = evaluate_subexp(nullptr, exp, pos, noside);
    value *second = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_result(exp);
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(value_type(first), not_lval);
    binop_promote(exp.language, exp.arch, first, second);
    return value_binop(first, second, op == OP_ATR_MIN ? BINOP_MIN : BINOP_MAX);
  }
  case UNOP_ABS: {
    ++pos;
    value *operand = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_result(exp);
    // Promotion comes first so that the zero compared against has the same type as the operand. A
    // value of -5 gives 5; zero and positive values are returned as promoted.
    unop_promote(exp.language, exp.arch, operand);
    if (value_less(operand, value_zero(value_type(operand), not_lval))) return value_neg(operand);
    return operand;
  }
  case UNOP_QUAL: {
    // The qualifying type is stored in the operator itself and is not an operand, so pos moves
    // three elements to reach the expression. That type is then used twice: as the expected type
    // while evaluating, and as the target of the cast.
    type *qualifier = exp.elts[pos + 1].typ;
    pos += 3;
    value *operand = evaluate_subexp(qualifier, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_result(exp);
    return value_cast(qualifier, operand);
  }
  case OP_STRING: {
    const LONGEST length = exp.elts[pos + 1].longconst;
    std::string_view bytes = exp.string_at(pos + 2, length);
    // Besides the text, the operator holds four elements: its code and the length, once at each
    // end. The extra 1 is room for a terminator, which is not part of the value.
    pos += 4 + bytes_to_elements(length + 1);
    if (noside == EVAL_SKIP) return skip_result(exp);
    type *character = language_string_char_type(exp.language, exp.arch);
    // A string literal is indexed from 1: three characters give 1 .. 3, and an empty literal gives
    // the empty range 1 .. 0.
    type *array = lookup_array_range_type(character, 1, length);
    return value_from_contents(
        array, byte_span(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()));
  }
  case TERNOP_IN_RANGE: {
    ++pos;
    value *tested = evaluate_subexp(nullptr, exp, pos, noside);
    value *low = evaluate_subexp(nullptr, exp, pos, noside);
    value *high = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_result(exp);
    type *boolean = language_bool_type(exp.language, exp.arch);
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(boolean, not_lval);
    // The tested value is promoted separately against each bound, as in within, because one bound
    // may be an integer and the other a real.
    value *against_low = tested, *against_high = tested;
    binop_promote(exp.language, exp.arch, against_low, low);
    binop_promote(exp.language, exp.arch, against_high, high);
    bool inside = !value_less(against_low, low) && !value_less(high, against_high);
    return value_from_longest(boolean, inside);
  }
  case OP_FUNCALL: {
    // The called expression starts three elements in, after the operator's own. When it is a
    // variable, its symbol is the third element of that operand, hence pos + 5. This is checked
    // before the type is asked for.
    if (exp.op(pos + 3) == OP_VAR_VALUE && exp.elts[pos + 5].sym->domain == UNDEF_DOMAIN)
      error(_("Unexpected unresolved symbol, %s, during evaluation"),
            symbol_print_name(exp.elts[pos + 5].sym));
    // A call of an array, through a descriptor or a pointer too, is a subscript; anything else
    // is the standard call.
    type *called = value_type(evaluate_subexpression_type(exp, pos + 3));
    const bool described = ada_is_array_descriptor_type(called);
    type *resolved_called = check_typedef(called);
    const bool through_pointer =
        !described && resolved_called->code() == TYPE_CODE_PTR &&
        check_typedef(resolved_called->target_type())->code() == TYPE_CODE_ARRAY;
    if (resolved_called->code() != TYPE_CODE_ARRAY && !described && !through_pointer) {
      check_callable(called);
      return evaluate_subexp_standard(expect_type, exp, pos, noside);
    }
    // A descriptor's dimension count is known from its type, so a wrong number of subscripts is
    // refused before any operand is evaluated.
    if (described && exp.elts[pos + 1].longconst != ada_array_arity(called))
      error(_("wrong number of subscripts; expecting %d"), ada_array_arity(called));
    const LONGEST count = exp.elts[pos + 1].longconst;
    pos += 3;
    // The array comes first and the subscripts follow it in order, count of them, as an operator's
    // operands are laid out one after another.
    value *indexed = evaluate_subexp(nullptr, exp, pos, noside);
    std::vector<value *> indices;
    for (LONGEST i = 0; i < count; ++i)
      indices.push_back(evaluate_subexp(nullptr, exp, pos, noside));
    if (noside == EVAL_SKIP) return skip_result(exp);
    if (described)
      indexed = noside == EVAL_NO_SIDE_EFFECTS
                    ? value_zero(ada_descriptor_data_type(called), not_lval)
                    : ada_coerce_to_simple_array(indexed);
    else if (through_pointer)
      indexed = noside == EVAL_NO_SIDE_EFFECTS
                    ? value_zero(resolved_called->target_type(), not_lval)
                    : ada_value_ind(indexed);
    if (noside == EVAL_NORMAL) return unwrap_value(ada_value_subscript(indexed, indices));
    // A packed array is replaced by a zero of its decoded array type, so that the loop below can
    // walk its dimensions like those of any other array.
    if (type *shape = decode_constrained_packed_array_type(value_type(indexed)))
      indexed = value_zero(shape, not_lval);
    // Finds the type of the result by dropping one dimension for each subscript. With two
    // subscripts on a one-dimensional array, the second round meets the element type and reports
    // that 1 was expected, which is the number already applied.
    for (size_t applied = 0; applied < indices.size(); ++applied) {
      if (check_typedef(value_type(indexed))->code() != TYPE_CODE_ARRAY)
        error(_("too many subscripts (%d expected)"), static_cast<int>(applied));
      type *element = check_typedef(value_type(indexed))->target_type();
      if (!element) error(_("element type of array unknown"));
      // The placeholder is marked as lying in memory, as a real array element would be.
      indexed = value_zero(element, lval_memory);
    }
    return indexed;
  }
  case BINOP_MUL:
  case BINOP_DIV:
  case BINOP_REM:
  case BINOP_MOD: ++pos; return multiplying(exp, pos, noside, op);
  case TERNOP_SLICE: ++pos; return slice(exp, pos, noside);
  case UNOP_IN_RANGE: {
    type *range = exp.elts[pos + 1].typ;
    pos += 3;
    value *tested = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_result(exp);
    type *boolean = language_bool_type(exp.language, exp.arch);
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(boolean, not_lval);
    type *resolved = check_typedef(range);
    if (resolved->code() != TYPE_CODE_RANGE) {
      lim_warning(_("Membership test incompletely implemented; always returns true"));
      return value_from_longest(boolean, 1);
    }
    std::optional<discrete_bounds> bounds = get_discrete_bounds(resolved);
    if (!bounds) return value_from_longest(boolean, 1);
    // The bounds are wrapped as values of the range type itself, so they are promoted against the
    // tested value like any other operands.
    return value_from_longest(boolean, within(exp, tested, value_from_longest(range, bounds->low),
                                              value_from_longest(range, bounds->high)));
  }
  case BINOP_IN_BOUNDS: {
    const LONGEST dimension = exp.elts[pos + 1].longconst;
    pos += 3;
    value *tested = evaluate_subexp(nullptr, exp, pos, noside);
    value *array = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_result(exp);
    type *boolean = language_bool_type(exp.language, exp.arch);
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(boolean, not_lval);
    // The bounds may be known only to a descriptor, so the array is brought to simple form before
    // its type is examined. This is why the type-only mode has to return first.
    array = ada_coerce_to_simple_array(coerce_ref(array));
    type *level = array_dimension(check_typedef(value_type(array)), dimension, "range");
    std::optional<discrete_bounds> bounds = get_array_bounds(level);
    if (!bounds) error(_("attempt to take bound of something that is not an array"));
    // An array without an index type has its bounds compared as values of the tested operand's
    // type.
    type *index = level->index_type() ? level->index_type() : value_type(tested);
    return value_from_longest(boolean, within(exp, tested, value_from_longest(index, bounds->low),
                                              value_from_longest(index, bounds->high)));
  }
  // Unlike most cases here, pos is passed on while still standing on the operator; the same holds
  // for the aggregate parts below.
  case BINOP_ASSIGN: return ada_evaluate_assign(exp, pos, noside);
  case BINOP_EQUAL:
  case BINOP_NOTEQUAL: ++pos; return equality(exp, pos, noside, op);
  case BINOP_ADD:
  case BINOP_SUB: ++pos; return adding(exp, pos, noside, op);
  case OP_AGGREGATE:
  case OP_CHOICES:
  case OP_OTHERS:
  case OP_POSITIONAL:
  case OP_DISCRETE_RANGE:
  case OP_NAME: return ada_evaluate_aggregate_part(exp, pos, noside);
  case OP_VAR_VALUE: {
    // A name that was never resolved has no value to give, so it is an error even when only the
    // type is wanted. It is let through only when the operand is being skipped.
    if (exp.elts[pos + 2].sym->domain == UNDEF_DOMAIN && noside != EVAL_SKIP)
      error(_("Unexpected unresolved symbol, %s, during evaluation"),
            symbol_print_name(exp.elts[pos + 2].sym));
    if (noside == EVAL_NO_SIDE_EFFECTS) {
      // A tagged object's type is the one its tag names, which only the object can tell.
      type *declared = exp.elts[pos + 2].sym->type;
      if (ada_is_tagged_type(declared, false)) {
        int at = pos;
        // The object is really read here, even in the type-only mode, because its tag has to be
        // looked at. Only its type is kept: what is returned is a zero of that type.
        value *object = ada_to_fixed_value(evaluate_subexp_standard(nullptr, exp, at, EVAL_NORMAL));
        pos = at;
        return value_zero(value_type(object), not_lval);
      }
      value *declared_value = evaluate_subexp_standard(expect_type, exp, pos, noside);
      type *laid_out = to_static_fixed_type(value_type(declared_value));
      // If the static layout is the declared type itself, the standard value is returned
      // untouched; otherwise a zero of the new layout, marked as in memory, takes its place.
      return laid_out == value_type(declared_value) ? declared_value
                                                    : value_zero(laid_out, lval_memory);
    }
    value *variable = evaluate_subexp_standard(expect_type, exp, pos, noside);
    if (noside == EVAL_SKIP) return variable;
    // Wrappers are removed and the object is given its actual layout here, so the operators around
    // a variable receive it in final form.
    return ada_to_fixed_value(unwrap_value(variable));
  }
  case UNOP_IND: {
    if (noside == EVAL_SKIP) return evaluate_subexp_standard(expect_type, exp, pos, noside);
    // The operand is examined through a separate cursor. pos moves only when this case gives the
    // answer itself; otherwise the standard evaluator must find it still on the operator.
    int at = pos + 1;
    value *pointer = coerce_ref(evaluate_subexp(nullptr, exp, at, noside));
    if (ada_is_array_descriptor_type(value_type(pointer))) {
      pos = at;
      if (noside == EVAL_NO_SIDE_EFFECTS) {
        type *data = ada_descriptor_data_type(value_type(pointer));
        if (!data) error(_("Attempt to dereference null array pointer."));
        return value_zero(data, not_lval);
      }
      // Dereferencing a descriptor gives the array it describes, not the descriptor record.
      return ada_coerce_to_simple_array(pointer);
    }
    if (noside != EVAL_NORMAL) return evaluate_subexp_standard(expect_type, exp, pos, noside);
    type *pointer_type = check_typedef(value_type(pointer));
    if (pointer_type->code() != TYPE_CODE_PTR || ada_is_array_descriptor_type(pointer_type))
      return evaluate_subexp_standard(expect_type, exp, pos, noside);
    pos = at;
    return ada_value_ind(pointer);
  }
  case STRUCTOP_STRUCT: {
    const LONGEST length = exp.elts[pos + 1].longconst;
    const std::string name(exp.string_at(pos + 2, length));
    // The operand follows the component name, which is laid out like the text of a string. As with
    // a dereference, pos is set to this cursor only when the component is found here.
    int at = pos + 4 + bytes_to_elements(length + 1);
    if (noside == EVAL_SKIP) return evaluate_subexp_standard(expect_type, exp, pos, noside);
    value *record = evaluate_subexp(nullptr, exp, at, noside);
    if (noside == EVAL_NO_SIDE_EFFECTS) {
      // References and any number of pointer levels are removed from the type, so selection
      // through an access value works without an explicit dereference.
      type *object = check_typedef(value_type(coerce_ref(record)));
      while (object->code() == TYPE_CODE_PTR) object = check_typedef(object->target_type());
      if (type *component = ada_static_component_type(object, name)) {
        pos = at;
        return value_zero(to_static_fixed_type(ada_aligned_type(component)), lval_memory);
      }
      // The component may belong to an extension that only the object's tag tells of.
      if (ada_is_tagged_type(object, false)) {
        pos = at;
        // No component type can be given, so a void value stands for a type that is not known yet,
        // and no error is raised.
        return value_zero(builtin_type(exp.arch)->bt_void, not_lval);
      }
      return evaluate_subexp_standard(expect_type, exp, pos, noside);
    }
    value *object = coerce_ref(record);
    // The same pointer levels are followed for real here, each one reading the object it
    // designates.
    while (check_typedef(value_type(object))->code() == TYPE_CODE_PTR)
      object = ada_value_ind(object);
    if (!check_typedef(value_type(object))->is_struct_or_union())
      error(_("Attempt to extract a component of a value that is not a record."));
    // The record is given its actual layout before the search, and the component it yields is laid
    // out in turn. A name that is not found falls through to the standard evaluator.
    if (value *component = ada_search_struct_field(name, ada_to_fixed_value(object))) {
      pos = at;
      return ada_to_fixed_value(unwrap_value(component));
    }
    return evaluate_subexp_standard(expect_type, exp, pos, noside);
  }
  case OP_ATR_TAG: {
    ++pos;
    value *object = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_result(exp);
    if (noside == EVAL_NO_SIDE_EFFECTS) {
      // The tag's type is wanted, not its value, so the component is looked up in a zero of the
      // object's type and the object itself is not read.
      value *tag = ada_search_struct_field("_tag", value_zero(value_type(object), not_lval));
      if (!tag) error(_("There is no member named %s."), "_tag");
      return value_zero(value_type(tag), not_lval);
    }
    return ada_value_tag(object);
  }
  default: return evaluate_subexp_standard(expect_type, exp, pos, noside);
  }
}

operator_shape ada_operator_length(const expression &exp, int end) {
  if (end < 1) return operator_length_standard(exp, end);
  // Reads an operator backwards: end is one past its last element, which repeats the operator
  // code. The answer is the number of elements the operator itself takes and the number of
  // operands before them. For operators that both functions list, it must agree with
  // ada_forward_operator_length.
  switch (exp.op(end - 1)) {
  case OP_ATR_FIRST:
  case OP_ATR_LAST:
  case OP_ATR_LENGTH:
  case OP_ATR_IMAGE:
  case OP_ATR_POS:
  case OP_ATR_VAL: return {1, 2};
  case OP_ATR_MIN:
  case OP_ATR_MAX:
  case TERNOP_IN_RANGE: return {1, 3};
  case OP_ATR_SIZE:
  case OP_ATR_TAG:
  case OP_ATR_MODULUS:
  case UNOP_ABS: return {1, 1};
  case UNOP_QUAL:
  case UNOP_IN_RANGE:
  case OP_POSITIONAL: return {3, 1};
  case BINOP_IN_BOUNDS: return {3, 2};
  case OP_OTHERS: return {1, 1};
  case OP_DISCRETE_RANGE: return {1, 2};
  // The count stands just before the closing code, so it can be read from this end. An aggregate
  // with 3 components gives {3, 3}.
  case OP_AGGREGATE: return {3, static_cast<int>(exp.elts[end - 2].longconst)};
  // The choices are followed by the one expression they select, hence the extra operand: 1 | 3 =>
  // X has two choices and three operands.
  case OP_CHOICES: return {3, static_cast<int>(exp.elts[end - 2].longconst) + 1};
  case OP_STRING: return {4 + bytes_to_elements(exp.elts[end - 2].longconst + 1), 0};
  default: return operator_length_standard(exp, end);
  }
}
