// Arithmetic, comparison, pointer arithmetic, subscripts, sets, concatenation, and the operators
// that classes define.

#include "zox/value/arithmetic.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/run/infcall.h"
#include "zox/value/decimal_float.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"
#include "zox/value/target_float.h"
#include "zox/value/type_print.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

// Looks only at the code it is given, so callers strip typedefs with check_typedef first.
bool is_number(type *resolved) {
  return resolved->code() == TYPE_CODE_FLT || resolved->code() == TYPE_CODE_DECFLOAT ||
         is_integral_type(resolved);
}

// The result goes to a "%s" in error messages, which must not receive a null pointer.
const char *type_name_for(type *of) { return of->name() ? of->name() : "<unnamed>"; }

/// Both operands as decimal images of one length and byte order.
struct decimal_operands {
  // The byte vectors give a converted integer its storage; an operand that is decimal already
  // leaves its vector unused.
  decimal_image left, right;
  byte_vector left_bytes, right_bytes;
};

void make_decimal(value *operand, type *operand_type, type *other_type, decimal_image &image,
                  byte_vector &storage) {
  if (operand_type->code() == TYPE_CODE_DECFLOAT) {
    image = decimal_image_of(operand);
    return;
  }
  if (is_integral_type(operand_type)) {
    // The integer takes the size and byte order of the other operand, so that operand must be the
    // decimal one. The callers ensure this by coming here only when at least one side is decimal.
    storage.assign(other_type->length, 0);
    decimal_result room{storage, type_byte_order(other_type)};
    decimal_from_integral(room, operand);
    image = {storage, room.order};
    return;
  }
  error(_("Don't know how to convert from %s to %s."), type_name_for(operand_type),
        type_name_for(other_type));
}

// Binary floating types are refused before anything is converted. Each operand is then converted
// with the other's type as its model, which is why t1 and t2 swap places in the second call.
void decimal_args(value *left, value *right, type *t1, type *t2, decimal_operands &out) {
  if ((t1->code() == TYPE_CODE_FLT || t2->code() == TYPE_CODE_FLT))
    error(_("Mixing decimal floating types with other floating types is not allowed."));
  make_decimal(left, t1, t2, out.left, out.left_bytes);
  make_decimal(right, t2, t1, out.right, out.right_bytes);
}

// The operator is checked first, so an unsupported one is reported before any complaint about the
// operand types.
value *decimal_binop_values(value *left, value *right, type *t1, type *t2, exp_opcode op) {
  switch (op) {
  case BINOP_ADD:
  case BINOP_SUB:
  case BINOP_MUL:
  case BINOP_DIV:
  case BINOP_EXP: break;
  default: error(_("Operation not valid for decimal floating point number."));
  }
  decimal_operands operands;
  decimal_args(left, right, t1, t2, operands);
  // A decimal type beats an integer type, and between two decimals the longer wins, the left one
  // on a tie: 8 bytes with 16 gives 16, and an 8-byte integer with a 4-byte decimal gives the
  // 4-byte decimal.
  type *result_type = t1->code() == TYPE_CODE_DECFLOAT &&
                              (t2->code() != TYPE_CODE_DECFLOAT || t1->length >= t2->length)
                          ? t1
                          : t2;
  value *result = allocate_value(result_type);
  decimal_binop(decimal_room_in(result), op, operands.left, operands.right);
  return result;
}

/// The number as binary128: exact from every integer and every narrower format.
host_quad value_as_quad(value *of) {
  type *resolved = check_typedef(value_type(of));
  // A binary128 operand is read directly, because passing it through value_as_double would round
  // it wherever the host's long double is narrower.
  if (type_is_ieee_quad(resolved)) return extract_typed_quad(value_contents(of), resolved);
  return static_cast<host_quad>(value_as_double(of));
}

/// Arithmetic on binary128 numbers, which the host's long double would round.
std::optional<host_quad> quad_binop(value *left, value *right, exp_opcode op) {
  const host_quad a = value_as_quad(left), b = value_as_quad(right);
  switch (op) {
  case BINOP_ADD: return a + b;
  case BINOP_SUB: return a - b;
  case BINOP_MUL: return a * b;
  case BINOP_DIV: return a / b;
  case BINOP_MIN: return a < b ? a : b;
  case BINOP_MAX: return a > b ? a : b;
  // No result means that the operator has no binary128 form; float_binop then goes on to its long
  // double switch, which handles exponentiation and rejects the rest.
  default: return std::nullopt;
  }
}

value *float_binop(value *left, value *right, type *t1, type *t2, exp_opcode op) {
  // A floating type beats an integer type whatever their sizes, and between two floating types the
  // longer wins, the left one on a tie. A 4-byte float plus an 8-byte integer is therefore a
  // 4-byte float.
  type *result_type =
      t1->code() == TYPE_CODE_FLT && (t2->code() != TYPE_CODE_FLT || t1->length >= t2->length) ? t1
                                                                                               : t2;
  if (type_is_ieee_quad(check_typedef(result_type))) {
    if (std::optional<host_quad> number = quad_binop(left, right, op)) {
      value *result = allocate_value(result_type);
      store_typed_quad(value_contents_raw(result), check_typedef(result_type), *number);
      return result;
    }
  }
  // The work is done in the host's long double and converted to the result type only at the end.
  // Division by zero is not tested as it is for integers; it follows the host's floating point
  // rules.
  const long double a = value_as_double(left), b = value_as_double(right);
  long double number;
  switch (op) {
  case BINOP_ADD: number = a + b; break;
  case BINOP_SUB: number = a - b; break;
  case BINOP_MUL: number = a * b; break;
  case BINOP_DIV: number = a / b; break;
  case BINOP_EXP:
    // The power function reports failure through errno and does not clear it on success, so a
    // stale value would look like an error. A negative base with a fractional exponent, such as -8
    // to the 0.5, is a domain error that ends here.
    errno = 0;
    number = std::pow(static_cast<double>(a), static_cast<double>(b));
    if (errno) error(_("Cannot perform exponentiation: %s"), safe_strerror(errno));
    break;
  case BINOP_MIN: number = a < b ? a : b; break;
  case BINOP_MAX: number = a > b ? a : b; break;
  default: error(_("Integer-only operation on floating point number."));
  }
  return value_from_double(result_type, number);
}

// Used when either operand is boolean and neither is floating. Only bitwise operators and equality
// are accepted, and the result takes the left operand's type, even if that is the integer of the
// two.
value *bool_binop(value *left, value *right, type *t1, exp_opcode op) {
  const LONGEST a = value_as_long(left), b = value_as_long(right);
  LONGEST number;
  switch (op) {
  case BINOP_BITWISE_AND: number = a & b; break;
  case BINOP_BITWISE_IOR: number = a | b; break;
  case BINOP_BITWISE_XOR: number = a ^ b; break;
  case BINOP_EQUAL: number = a == b; break;
  case BINOP_NOTEQUAL: number = a != b; break;
  default: error(_("Invalid operation on booleans."));
  }
  return value_from_longest(t1, number);
}

// Shifts and powers keep the left operand's type, since the right one is just a count. Otherwise
// the longer type wins, and at equal length the unsigned one does. Nothing is promoted to int
// first: two one-byte operands give a one-byte result type.
type *integer_result_type(type *t1, type *t2, exp_opcode op) {
  if (op == BINOP_LSH || op == BINOP_RSH || op == BINOP_EXP) return t1;
  if (t1->length != t2->length) return t1->length > t2->length ? t1 : t2;
  if (t1->is_unsigned() == t2->is_unsigned()) return t1;
  return t1->is_unsigned() ? t1 : t2;
}

template <typename Number>
Number integer_power(Number base, Number exponent) {
  if (exponent < 0) {
    if (base == 0) error(_("Attempt to raise 0 to negative power."));
    return 0;
  }
  using unsigned_number = std::make_unsigned_t<Number>;
  // The products are formed in the unsigned type, where overflow wraps instead of being undefined.
  unsigned_number result = 1, square = static_cast<unsigned_number>(base);
  // Squares the base once per exponent bit and multiplies in the squares whose bit is set. For 3
  // to the 5, binary 101, result becomes 3, the square goes to 9 and then 81, and the last bit
  // gives 3 * 81 = 243.
  for (auto bits = static_cast<unsigned_number>(exponent); bits; bits >>= 1) {
    if (bits & 1) result *= square;
    square *= square;
  }
  return static_cast<Number>(result);
}

template <typename Number>
Number integer_binop(Number a, Number b, exp_opcode op) {
  using unsigned_number = std::make_unsigned_t<Number>;
  // Addition, subtraction, multiplication and left shift use these unsigned copies, because signed
  // overflow is undefined in C++ while unsigned arithmetic wraps as two's complement does.
  const auto ua = static_cast<unsigned_number>(a), ub = static_cast<unsigned_number>(b);
  constexpr bool is_signed = std::is_signed_v<Number>;
  switch (op) {
  case BINOP_ADD: return static_cast<Number>(ua + ub);
  case BINOP_SUB: return static_cast<Number>(ua - ub);
  case BINOP_MUL: return static_cast<Number>(ua * ub);
  case BINOP_DIV:
  case BINOP_INTDIV:
    if (b == 0) error(_("Division by zero"));
    // The most negative number over -1 wraps to itself rather than trapping.
    if (is_signed && b == Number(-1)) return static_cast<Number>(unsigned_number{0} - ua);
    return a / b;
  case BINOP_REM:
    if (b == 0) error(_("Division by zero"));
    // The most negative number % -1 can trap on the host just as the division does, though the
    // remainder by -1 is 0 for every number. The is_signed test matters: for an unsigned type
    // Number(-1) is the largest value, an ordinary divisor.
    if (is_signed && b == Number(-1)) return 0;
    return a % b;
  case BINOP_MOD: {
    // Unlike BINOP_REM, a modulus of zero is no error and gives the left operand back.
    if (b == 0) return a;
    if (is_signed && b == Number(-1)) return 0;
    Number remainder = a % b;
    // C++ remainders take the sign of the dividend, while this operator takes the divisor's. -7 by
    // 3 leaves -1, which becomes 2; 7 by -3 leaves 1, which becomes -2.
    if (is_signed && remainder != 0 && ((remainder < 0) != (b < 0))) remainder += b;
    return remainder;
  }
  // The count is reduced modulo 64, since shifting a 64-bit number by its width or more is
  // undefined; a count of 65 shifts by 1.
  case BINOP_LSH: return static_cast<Number>(ua << (ub % 64));
  // Shifts a itself and not its unsigned copy, so a negative signed number is filled with sign
  // bits and an unsigned one with zeros.
  case BINOP_RSH: return a >> (ub % 64);
  case BINOP_LOGICAL_AND: return a && b;
  case BINOP_LOGICAL_OR: return a || b;
  case BINOP_BITWISE_AND: return a & b;
  case BINOP_BITWISE_IOR: return a | b;
  case BINOP_BITWISE_XOR: return a ^ b;
  case BINOP_EQUAL: return a == b;
  case BINOP_NOTEQUAL: return a != b;
  case BINOP_LESS: return a < b;
  case BINOP_GTR: return a > b;
  case BINOP_LEQ: return a <= b;
  case BINOP_GEQ: return a >= b;
  case BINOP_EXP: return integer_power(a, b);
  case BINOP_MIN: return a < b ? a : b;
  case BINOP_MAX: return a > b ? a : b;
  default: error(_("Invalid binary operation on numbers."));
  }
}

}  // namespace

// References are followed and typedefs stripped first, so the helpers see plain number types. They
// are tried in a fixed order, decimal, binary floating, boolean, then integer, and each relies on
// the earlier ones having taken their operands.
value *value_binop(value *left, value *right, exp_opcode op) {
  left = coerce_ref(left);
  right = coerce_ref(right);
  type *t1 = check_typedef(left->type);
  type *t2 = check_typedef(right->type);
  if (!is_number(t1) || !is_number(t2))
    error(_("Argument to arithmetic operation not a number or boolean."));

  // Decimal comes before binary floating so that a mix of the two reaches decimal_args, which
  // refuses it. In the other order float_binop would receive the decimal operand.
  if (t1->code() == TYPE_CODE_DECFLOAT || t2->code() == TYPE_CODE_DECFLOAT)
    return decimal_binop_values(left, right, t1, t2, op);
  if (t1->code() == TYPE_CODE_FLT || t2->code() == TYPE_CODE_FLT)
    return float_binop(left, right, t1, t2, op);
  if (t1->code() == TYPE_CODE_BOOL || t2->code() == TYPE_CODE_BOOL)
    return bool_binop(left, right, t1, op);

  type *result_type = integer_result_type(t1, t2, op);
  // Integers are computed at 64 bits whatever their own size; value_from_longest then stores the
  // result in the chosen type.
  const LONGEST a = value_as_long(left), b = value_as_long(right);
  LONGEST number;
  if (result_type->is_unsigned())
    number = static_cast<LONGEST>(
        integer_binop<ULONGEST>(static_cast<ULONGEST>(a), static_cast<ULONGEST>(b), op));
  else
    number = integer_binop<LONGEST>(a, b, op);
  return value_from_longest(result_type, number);
}

// The result keeps operand->type, not the resolved type, so a typedef name survives the negation.
value *value_neg(value *operand) {
  operand = coerce_ref(operand);
  type *resolved = check_typedef(operand->type);
  if (resolved->code() == TYPE_CODE_DECFLOAT) {
    value *negated = value_from_contents(operand->type, value_contents(operand));
    mutable_byte_span bytes = value_contents_raw(negated);
    // A decimal float has its sign in the top bit of its most significant byte, which is the last
    // byte in little-endian order and the first in big-endian. Flipping that bit negates the
    // number without any decimal arithmetic.
    const size_t sign_byte = type_byte_order(resolved) == byte_order::little ? bytes.size() - 1 : 0;
    bytes[sign_byte] ^= 0x80;
    return negated;
  }
  // Tested before the general floating case, which would round a binary128 number through long
  // double.
  if (resolved->code() == TYPE_CODE_FLT && type_is_ieee_quad(resolved)) {
    value *negated = allocate_value(operand->type);
    store_typed_quad(value_contents_raw(negated), resolved,
                     -extract_typed_quad(value_contents(operand), resolved));
    return negated;
  }
  if (resolved->code() == TYPE_CODE_FLT)
    return value_from_double(operand->type, -value_as_double(operand));
  if (is_integral_type(resolved))
    return value_from_longest(
        operand->type, static_cast<LONGEST>(0 - static_cast<ULONGEST>(value_as_long(operand))));
  error(_("Argument to negate operation not a number."));
}

value *value_pos(value *operand) {
  operand = coerce_ref(operand);
  type *resolved = check_typedef(operand->type);
  // The bytes are taken over without conversion, so no format loses precision, and the result is a
  // value of its own rather than the operand.
  if (is_number(resolved)) return value_from_contents(operand->type, value_contents(operand));
  error(_("Argument to positive operation not a number."));
}

value *value_complement(value *operand) {
  operand = coerce_ref(operand);
  if (is_integral_type(operand->type))
    return value_from_longest(operand->type, ~value_as_long(operand));
  error(_("Argument to complement operation not an integer or boolean."));
}

bool value_logical_not(value *operand) {
  // An array becomes a pointer to its first element here, so the test is on its address and not on
  // its elements.
  operand = coerce_array(operand);
  type *resolved = check_typedef(operand->type);
  // Floating and decimal numbers are compared as numbers because their zero has more than one
  // encoding: -0.0 has its sign bit set, and the byte loop below would take it for nonzero.
  if (resolved->code() == TYPE_CODE_FLT && type_is_ieee_quad(resolved))
    return value_as_quad(operand) == 0;
  if (resolved->code() == TYPE_CODE_FLT) return value_as_double(operand) == 0;
  if (resolved->code() == TYPE_CODE_DECFLOAT) return decimal_is_zero(decimal_image_of(operand));
  // Everything else, such as integers, pointers and structures, counts as zero exactly when all of
  // its bytes are zero.
  for (zox_byte byte : value_contents(operand))
    if (byte) return false;
  return true;
}

namespace {

// The first differing byte decides; if one string is a prefix of the other, the shorter sorts
// first, so "ab" comes before "abc". Lengths come from the contents, and a null byte does not end
// the comparison.
int value_strcmp(value *left, value *right) {
  byte_span a = value_contents(left), b = value_contents(right);
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool is_decimal_or_integral(type *resolved) {
  return resolved->code() == TYPE_CODE_DECFLOAT || is_integral_type(resolved);
}

bool is_float_or_integral(type *resolved) {
  return resolved->code() == TYPE_CODE_FLT || is_integral_type(resolved);
}

/// Whether a comparison needs binary128, which the host's long double would round.
bool either_is_quad(type *t1, type *t2) { return type_is_ieee_quad(t1) || type_is_ieee_quad(t2); }

// At least one operand must be decimal, because make_decimal sizes an integer after the other
// side. value_equal and value_less ensure it by handling pairs of integers earlier.
int compare_decimals(value *left, value *right, type *t1, type *t2) {
  decimal_operands operands;
  decimal_args(left, right, t1, t2, operands);
  return decimal_compare(operands.left, operands.right);
}

/// A pointer's address as the program knows it, to compare: a 32-bit target's addresses are held
/// sign-extended, and an integer compared with one names its address unextended.
CORE_ADDR compared_address(type *pointer_type, value *pointer) {
  return significant_address(get_type_arch(pointer_type), value_as_address(pointer));
}

/// An integer as the address that it names beside a pointer of the type.
CORE_ADDR integer_as_address(type *pointer_type, value *integer) {
  return significant_address(get_type_arch(pointer_type),
                             static_cast<CORE_ADDR>(value_as_long(integer)));
}

}  // namespace

// The tests run from the most specific pair of types to the most general, and their order matters:
// two integers also satisfy is_float_or_integral and is_decimal_or_integral, so each later test
// relies on the earlier ones having returned.
bool value_equal(value *left, value *right) {
  left = coerce_array(left);
  right = coerce_array(right);
  type *t1 = check_typedef(left->type);
  type *t2 = check_typedef(right->type);
  const bool i1 = is_integral_type(t1), i2 = is_integral_type(t2);
  // Integer pairs go through value_binop and not through long double, which on some hosts cannot
  // hold every 64-bit integer.
  if (i1 && i2) return value_as_long(value_binop(left, right, BINOP_EQUAL));
  // Must come before the long double comparison, in which two binary128 numbers that differ only
  // in their low bits could round to the same value.
  if (is_float_or_integral(t1) && is_float_or_integral(t2) && either_is_quad(t1, t2))
    return value_as_quad(left) == value_as_quad(right);
  if (is_float_or_integral(t1) && is_float_or_integral(t2))
    return value_as_double(left) == value_as_double(right);
  if (is_decimal_or_integral(t1) && is_decimal_or_integral(t2))
    return compare_decimals(left, right, t1, t2) == 0;
  if (t1->code() == TYPE_CODE_PTR && i2)
    return compared_address(t1, left) == integer_as_address(t1, right);
  if (t2->code() == TYPE_CODE_PTR && i1)
    return integer_as_address(t2, left) == compared_address(t2, right);
  // Pointers of two widths (a register-wide pc against a function's address) are equal when
  // their addresses are.
  if (t1->code() == TYPE_CODE_PTR && t2->code() == TYPE_CODE_PTR && t1->length != t2->length)
    return value_as_address(left) == value_as_address(right);
  // Pointers of one width end here too and are compared byte for byte, whatever types they point
  // to. Structures are compared the same way, including any padding bytes.
  if (t1->code() == t2->code() && t1->length == t2->length) {
    byte_span a = value_contents(left), b = value_contents(right);
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  // Strings of one length were compared above. Two of different lengths come here and are unequal;
  // without this test they would end in the error below.
  if (t1->code() == TYPE_CODE_STRING && t2->code() == TYPE_CODE_STRING)
    return value_strcmp(left, right) == 0;
  error(_("Invalid type combination in equality test."));
}

// Follows the order of value_equal, but has no fallback to raw bytes, since byte order says
// nothing about which of two structures is less. Such operands raise the error.
bool value_less(value *left, value *right) {
  left = coerce_array(left);
  right = coerce_array(right);
  type *t1 = check_typedef(left->type);
  type *t2 = check_typedef(right->type);
  const bool i1 = is_integral_type(t1), i2 = is_integral_type(t2);
  if (i1 && i2) return value_as_long(value_binop(left, right, BINOP_LESS));
  if (is_float_or_integral(t1) && is_float_or_integral(t2) && either_is_quad(t1, t2))
    return value_as_quad(left) < value_as_quad(right);
  if (is_float_or_integral(t1) && is_float_or_integral(t2))
    return value_as_double(left) < value_as_double(right);
  if (is_decimal_or_integral(t1) && is_decimal_or_integral(t2))
    return compare_decimals(left, right, t1, t2) == -1;
  // Pointers are ordered by address whatever their widths or the types they point to. Both go
  // through compared_address, so that sign-extended addresses sort as the program sees them.
  if (t1->code() == TYPE_CODE_PTR && t2->code() == TYPE_CODE_PTR)
    return compared_address(t1, left) < compared_address(t2, right);
  if (t1->code() == TYPE_CODE_PTR && i2)
    return compared_address(t1, left) < integer_as_address(t1, right);
  if (t2->code() == TYPE_CODE_PTR && i1)
    return integer_as_address(t2, left) < compared_address(t2, right);
  if (t1->code() == TYPE_CODE_STRING && t2->code() == TYPE_CODE_STRING)
    return value_strcmp(left, right) < 0;
  error(_("Invalid type combination in ordering comparison."));
}

// Unlike value_equal, this neither converts its operands nor raises an error over their types: a
// different type code or length just means unequal. An integer 1 and a floating 1 are therefore
// different here.
bool value_equal_contents(value *first, value *second) {
  type *t1 = check_typedef(first->type), *t2 = check_typedef(second->type);
  if (t1->code() != t2->code() || t1->length != t2->length) return false;
  byte_span a = value_contents(first), b = value_contents(second);
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

namespace {

// The number of bytes that one step of the pointer covers. The result is not zero, and
// value_ptrdiff relies on that when it divides by it.
LONGEST pointer_element_size(type *pointer) {
  type *resolved = check_typedef(pointer);
  zox_assert(resolved->code() == TYPE_CODE_PTR);
  type *target = check_typedef(resolved->target_type());
  if (target->length != 0) return target->length;
  // Steps over void count in single bytes, as GNU C has it. Other types of length zero are treated
  // as incomplete and refused.
  if (target->code() == TYPE_CODE_VOID) return 1;
  const char *name = type_name_no_tag(target);
  if (name)
    error(_("Cannot perform pointer math on incomplete type \"%s\", try casting to a known type, "
            "or void *."),
          name);
  error(_("Cannot perform pointer math on incomplete types, try casting to a known type, or "
          "void *."));
}

}  // namespace

value *value_ptradd(value *pointer, LONGEST count) {
  pointer = coerce_array(pointer);
  const LONGEST size = pointer_element_size(pointer->type);
  // Addresses wrap around, as the target's own arithmetic does.
  const CORE_ADDR offset = static_cast<CORE_ADDR>(count) * static_cast<CORE_ADDR>(size);
  // A negative count works through the wraparound: -1 with a size of 4 becomes an offset of 2^64 -
  // 4, and adding that moves the address back by 4 bytes.
  return value_from_pointer(pointer->type, value_as_address(pointer) + offset);
}

LONGEST value_ptrdiff(value *left, value *right) {
  left = coerce_array(left);
  right = coerce_array(right);
  type *t1 = check_typedef(left->type), *t2 = check_typedef(right->type);
  zox_assert(t1->code() == TYPE_CODE_PTR);
  zox_assert(t2->code() == TYPE_CODE_PTR);
  // Only the sizes of the pointed-to types are compared, so pointers to different types of one
  // size can be subtracted.
  if (check_typedef(t1->target_type())->length != check_typedef(t2->target_type())->length)
    error(_("First argument of `-' is a pointer and second argument is neither\nan integer nor "
            "a pointer of the same type."));
  const LONGEST size = pointer_element_size(t1);
  // The result counts elements, not bytes: 0x1010 - 0x1000 with 4-byte elements is 16 / 4 = 4. A
  // distance that is not a multiple of the size is truncated toward zero.
  return (value_as_long(left) - value_as_long(right)) / size;
}

value *value_subscripted_rvalue(value *array, LONGEST index, LONGEST low) {
  type *array_type = check_typedef(array->type);
  type *element = check_typedef(array_type->target_type());
  // With a lower bound of 1 and 4-byte elements, index 3 lies at offset 4 * (3 - 1) = 8. The
  // offset is checked against the array type's length, so an array type of length zero has no
  // valid index here.
  const LONGEST offset = static_cast<LONGEST>(element->length) * (index - low);
  if (index < low || offset >= static_cast<LONGEST>(array_type->length))
    error(_("no such vector element"));
  value *part;
  if ((array->lazy && (array->lval == lval_memory || array->lval == lval_computed)) ||
      rereads_own_part(array)) {
    // The element stays lazy, so taking one element of an unread array does not read the whole of
    // it.
    part = allocate_value_lazy(element);
  } else if (array->optimized_out) {
    part = allocate_value(element);
    // There are no bytes to copy, so the element is only marked and the absence shows up wherever
    // it is used.
    part->optimized_out = true;
  } else {
    part = allocate_value(element);
    auto bytes = checked_part(value_contents(array), offset, element->length);
    std::copy(bytes.begin(), bytes.end(), value_contents_raw(part).begin());
  }
  set_value_component_location(part, array);
  part->regnum = array->regnum;
  part->frame_id = array->frame_id;
  // Offsets add up, so an element of a nested array is still placed relative to the start of the
  // outermost value.
  part->offset = array->offset + offset;
  return part;
}

// There are two ways to an element: value_subscripted_rvalue cuts it out of the array value, while
// the pointer path computes its address and reads there. Only the first checks the index against
// the array's length.
value *value_subscript(value *array, LONGEST index) {
  array = coerce_ref(array);
  type *array_type = check_typedef(array->type);
  const bool c_style = current_language->c_style_arrays;
  if (array_type->code() == TYPE_CODE_ARRAY || array_type->code() == TYPE_CODE_STRING) {
    auto bounds = get_discrete_bounds(array_type->index_type());
    // Unknown bounds become 0 to -1, an empty range: no index falls inside it, and the negative
    // high also keeps the warning below quiet.
    const LONGEST low = bounds ? bounds->low : 0, high = bounds ? bounds->high : -1;
    // An array in a register or in the debugger alone has no memory address to turn into a
    // pointer, so its element must come out of the value itself.
    if (array->lval != lval_memory) return value_subscripted_rvalue(array, index, low);
    if (!c_style) {
      if (index >= low && index <= high) return value_subscripted_rvalue(array, index, low);
      // Only a warning: the access goes on through the pointer path and reads whatever lies at
      // that address.
      if (high >= 0) warning(_("array or string index out of range"));
    }
    // The pointer made next addresses the first element, so the index has to count from zero:
    // index 5 of an array that starts at 1 becomes 4.
    index -= low;
    array = value_coerce_array(array);
  }
  if (check_typedef(array->type)->code() == TYPE_CODE_PTR || c_style)
    return value_ind(value_ptradd(array, index));
  error(_("not an array or string"));
}

// Gives no result, rather than an error, when the bounds are unknown, the index is outside them or
// the bytes are too few; each caller decides what that means.
std::optional<bool> value_bit_index(type *set, byte_span bytes, LONGEST index) {
  auto bounds = get_discrete_bounds(check_typedef(set)->index_type());
  if (!bounds) return std::nullopt;
  if (index < bounds->low || index > bounds->high) return std::nullopt;
  const LONGEST relative = index - bounds->low;
  if (static_cast<size_t>(relative / 8) >= bytes.size()) return std::nullopt;
  const int bit = static_cast<int>(relative % 8);
  const zox_byte byte = bytes[relative / 8];
  // Targets differ in which end of a byte holds bit 0. Relative index 10 is bit 2 of byte 1: a
  // shift by 2 where bits count from the low end, and by 7 - 2 = 5 where they count from the high
  // end.
  if (zoxarch_bits_big_endian(get_type_arch(set))) return (byte >> (7 - bit)) & 1;
  return (byte >> bit) & 1;
}

bool value_in(value *element, value *set) {
  type *set_type = check_typedef(set->type);
  type *element_type = check_typedef(element->type);
  // A subrange is judged by the type it is a range of, so a range of integers passes the check
  // below.
  if (element_type->code() == TYPE_CODE_RANGE) element_type = element_type->target_type();
  if (set_type->code() != TYPE_CODE_SET) error(_("Second argument of 'IN' has wrong type"));
  const type_code code = check_typedef(element_type)->code();
  if (code != TYPE_CODE_INT && code != TYPE_CODE_CHAR && code != TYPE_CODE_ENUM &&
      code != TYPE_CODE_BOOL)
    error(_("First argument of 'IN' has wrong type"));
  auto bit = value_bit_index(set_type, value_contents(set), value_as_long(element));
  // An element outside the set type's bounds is an error; it is not reported as merely absent from
  // the set.
  if (!bit) error(_("First argument of 'IN' not in range"));
  return *bit;
}

// The caller must pass a bitstring, which is asserted and not reported as an error. The index is
// checked here first, so value_bit_index can come back empty only when the contents are too short,
// and the bit then reads as 0.
value *value_bitstring_subscript(type *result, value *bitstring, LONGEST index) {
  type *bits_type = check_typedef(bitstring->type);
  zox_assert(bits_type->code() == TYPE_CODE_BITSTRING);
  auto bounds = get_discrete_bounds(bits_type->index_type());
  if (!bounds || index < bounds->low || index > bounds->high)
    error(_("bitstring index out of range"));
  auto bit = value_bit_index(bits_type, value_contents(bitstring), index);
  value *made = value_from_longest(result, bit.value_or(false));
  set_value_component_location(made, bitstring);
  // These fields place the single bit within the bitstring: relative index 10 is one byte past its
  // start, at bit position 2.
  made->bitsize = 1;
  made->bitpos = static_cast<int>((index - bounds->low) % 8);
  made->offset = bitstring->offset + (index - bounds->low) / 8;
  return made;
}

// An integer on the right means repetition, so "ab" with 3 gives "ababab"; any other pair is
// joined. An integer on the left is not taken as a count and ends in an error. Operands are not
// coerced, so a reference or a plain character array is refused as well.
value *value_concat(value *left, value *right) {
  type *t1 = check_typedef(left->type);
  type *t2 = check_typedef(right->type);
  auto is_textual = [](type *of) {
    return of->code() == TYPE_CODE_STRING || of->code() == TYPE_CODE_CHAR;
  };
  auto is_bits = [](type *of) {
    return of->code() == TYPE_CODE_BITSTRING || of->code() == TYPE_CODE_BOOL;
  };
  // Comes before the textual case, which would reject the integer as something that is not a
  // string.
  if (t2->code() == TYPE_CODE_INT) {
    const LONGEST count = value_as_long(right);
    if (t1->code() == TYPE_CODE_CHAR || t1->code() == TYPE_CODE_STRING) {
      byte_vector piece;
      type *element;
      if (t1->code() == TYPE_CODE_CHAR) {
        piece.push_back(static_cast<zox_byte>(value_as_long(left)));
        element = left->type;
      } else {
        byte_span bytes = value_contents(left);
        piece.assign(bytes.begin(), bytes.end());
        element = t1->target_type();
      }
      if (count < 0 || piece.size() * static_cast<size_t>(count) > (size_t{1} << 28))
        error(_("can't repeat values of that type"));
      byte_vector whole;
      // A count of zero runs no pass and yields an empty string.
      for (LONGEST i = 0; i < count; ++i) whole.insert(whole.end(), piece.begin(), piece.end());
      return value_string(whole, element);
    }
    if (is_bits(t1)) error(_("unimplemented support for bitstring/boolean repeats"));
    error(_("can't repeat values of that type"));
  }
  if (is_textual(t1)) {
    if (!is_textual(t2)) error(_("Strings can only be concatenated with other strings."));
    byte_vector whole;
    // A character contributes one byte and a string all of its contents, so the two can be mixed
    // in either order.
    auto append = [&](value *part, type *part_type) {
      if (part_type->code() == TYPE_CODE_CHAR) {
        whole.push_back(static_cast<zox_byte>(value_as_long(part)));
      } else {
        byte_span bytes = value_contents(part);
        whole.insert(whole.end(), bytes.begin(), bytes.end());
      }
    };
    append(left, t1);
    append(right, t2);
    // The element type comes from the left operand: a character's own type, or the type of a
    // string's elements.
    return value_string(whole, t1->code() == TYPE_CODE_CHAR ? left->type : t1->target_type());
  }
  if (is_bits(t1)) {
    if (is_bits(t2)) error(_("unimplemented support for bitstring/boolean concatenation."));
    error(_("Bitstrings or booleans can only be concatenated with other bitstrings or booleans."));
  }
  error(_("illegal operands for concatenation."));
}

// Assignment and concatenation are left to the built-in handling even for structures. One
// structure on either side is enough for true, although value_x_binop goes on to require it on the
// left, where it looks for the operator.
bool binop_user_defined_p(exp_opcode op, value *left, value *right) {
  if (op == BINOP_ASSIGN || op == BINOP_CONCAT) return false;
  auto is_struct = [](value *operand) {
    type *resolved = check_typedef(operand->type);
    if (resolved->code() == TYPE_CODE_REF) resolved = check_typedef(resolved->target_type());
    return resolved->code() == TYPE_CODE_STRUCT;
  };
  return is_struct(left) || is_struct(right);
}

bool unop_user_defined_p(exp_opcode op, value *operand) {
  if (op == UNOP_ADDR) return false;
  type *resolved = check_typedef(operand->type);
  while (resolved->code() == TYPE_CODE_REF) resolved = check_typedef(resolved->target_type());
  return resolved->code() == TYPE_CODE_STRUCT;
}

namespace {

// Returns null for an operator with no spelling here, which value_x_binop turns into an error.
// modifying_op matters only for BINOP_ASSIGN_MODIFY, where it selects the compound form: BINOP_ADD
// gives "+=".
const char *binary_operator_name(exp_opcode op, exp_opcode modifying_op) {
  switch (op) {
  case BINOP_ADD: return "+";
  case BINOP_SUB: return "-";
  case BINOP_MUL: return "*";
  case BINOP_DIV: return "/";
  case BINOP_REM: return "%";
  case BINOP_LSH: return "<<";
  case BINOP_RSH: return ">>";
  case BINOP_LOGICAL_AND: return "&&";
  case BINOP_LOGICAL_OR: return "||";
  case BINOP_BITWISE_AND: return "&";
  case BINOP_BITWISE_IOR: return "|";
  case BINOP_BITWISE_XOR: return "^";
  case BINOP_EQUAL: return "==";
  case BINOP_NOTEQUAL: return "!=";
  case BINOP_LESS: return "<";
  case BINOP_GTR: return ">";
  case BINOP_LEQ: return "<=";
  case BINOP_GEQ: return ">=";
  case BINOP_ASSIGN: return "=";
  case BINOP_SUBSCRIPT: return "[]";
  // "<?" and ">?" are the minimum and maximum operators of old GNU C++.
  case BINOP_MIN: return "<?";
  case BINOP_MAX: return ">?";
  case BINOP_ASSIGN_MODIFY:
    switch (modifying_op) {
    case BINOP_ADD: return "+=";
    case BINOP_SUB: return "-=";
    case BINOP_MUL: return "*=";
    case BINOP_DIV: return "/=";
    case BINOP_REM: return "%=";
    case BINOP_BITWISE_AND: return "&=";
    case BINOP_BITWISE_IOR: return "|=";
    case BINOP_BITWISE_XOR: return "^=";
    default: return nullptr;
    }
  default: return nullptr;
  }
}

// The first argument must be the object's address, ready to serve as the this pointer. The lookup
// gets the whole argument list along with the name.
value *call_operator(value *object, std::string_view name, std::vector<value *> arguments,
                     eval_mode mode) {
  member_value found = value_struct_elt(object, arguments, name, "structure");
  std::span<value *const> passed(arguments);
  // A static member has no this pointer, so the object's address is left out of the call.
  if (found.is_static) passed = passed.subspan(1);
  type *function_type = check_typedef(found.member->type);
  // Evaluation without side effects must not run code in the program, so a zero value of the
  // function's return type stands for the result. The lookup has already been done, so a missing
  // operator is still reported.
  if (mode == EVAL_NO_SIDE_EFFECTS) return value_zero(function_type->target_type(), object->lval);
  return call_function_by_hand(found.member, passed);
}

}  // namespace

// The operator is looked up as a member of the left operand, so that one must be a structure; the
// right operand can have any type. References are followed first so that the test sees the object
// itself.
value *value_x_binop(value *left, value *right, exp_opcode op, exp_opcode modifying_op,
                     eval_mode mode) {
  left = coerce_ref(left);
  right = coerce_ref(right);
  if (check_typedef(left->type)->code() != TYPE_CODE_STRUCT)
    error(_("Can't do that binary op on that type"));
  const char *name = binary_operator_name(op, modifying_op);
  if (!name) error(_("Invalid binary operation specified."));
  const std::string full = std::string("operator") + name;
  // The left operand is passed by address because it becomes the this pointer of the member
  // function.
  return call_operator(left, full, {value_addr(left), right}, mode);
}

// Prefix and postfix forms share one name here and differ only in the postfix flag, which adds an
// argument below.
value *value_x_unop(value *operand, exp_opcode op, eval_mode mode) {
  operand = coerce_ref(operand);
  if (check_typedef(operand->type)->code() != TYPE_CODE_STRUCT)
    error(_("Can't do that unary op on that type"));
  const char *name;
  bool postfix = false;
  switch (op) {
  case UNOP_NEG: name = "operator-"; break;
  case UNOP_LOGICAL_NOT: name = "operator!"; break;
  case UNOP_COMPLEMENT: name = "operator~"; break;
  case UNOP_IND: name = "operator*"; break;
  case UNOP_PREINCREMENT: name = "operator++"; break;
  case UNOP_POSTINCREMENT:
    name = "operator++";
    postfix = true;
    break;
  case UNOP_PREDECREMENT: name = "operator--"; break;
  case UNOP_POSTDECREMENT:
    name = "operator--";
    postfix = true;
    break;
  case UNOP_PLUS: name = "operator+"; break;
  default: error(_("Invalid unary operation specified."));
  }
  std::vector<value *> arguments{value_addr(operand)};
  if (postfix)
    arguments.push_back(value_from_longest(builtin_type(get_type_arch(operand->type))->bt_int, 0));
  return call_operator(operand, name, arguments, mode);
}
