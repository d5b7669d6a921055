// Between the bytes of values and the host's numbers: integers, floats, addresses, bit-fields.

#include <cmath>

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/value/decimal_float.h"
#include "zox/value/operations.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

/// A float converted to an integer, saturating where the host's conversion would not be defined.
/// Towards zero, as C converts; beyond the range, its nearest end.
template <typename floating>
LONGEST truncate_to_longest(floating number) {
  if (number != number) return 0;
  if (number >= static_cast<floating>(0x1p63L)) return std::numeric_limits<LONGEST>::max();
  if (number < static_cast<floating>(-0x1p63L)) return std::numeric_limits<LONGEST>::min();
  return static_cast<LONGEST>(number);
}

byte_span first_bytes(byte_span bytes, size_t length) {
  if (length > bytes.size()) error_outside_object();
  return bytes.first(length);
}

}  // namespace

LONGEST unpack_long(type *of, byte_span bytes) {
  switch (of->code()) {
  case TYPE_CODE_TYPEDEF: return unpack_long(check_typedef(of), bytes);
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF: return static_cast<LONGEST>(extract_typed_address(bytes, of));
  case TYPE_CODE_ENUM:
  case TYPE_CODE_FLAGS:
  case TYPE_CODE_INT:
  case TYPE_CODE_RANGE:
  case TYPE_CODE_MEMBERPTR:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_BOOL: {
    byte_span part = first_bytes(bytes, of->length);
    if (of->is_unsigned())
      return static_cast<LONGEST>(extract_unsigned_integer(part, type_byte_order(of)));
    return extract_signed_integer(part, type_byte_order(of));
  }
  case TYPE_CODE_FLT:
    // Through the host's long double a binary128 number could round up to the next integer.
    if (type_is_ieee_quad(of)) return truncate_to_longest(extract_typed_quad(bytes, of));
    return truncate_to_longest(extract_typed_floating(bytes, of));
  case TYPE_CODE_DECFLOAT:
    return truncate_to_longest(
        decimal_to_doublest({first_bytes(bytes, of->length), type_byte_order(of)}));
  default: error(_("Value can't be converted to integer."));
  }
}

CORE_ADDR unpack_pointer(type *of, byte_span bytes) {
  return static_cast<CORE_ADDR>(unpack_long(of, bytes));
}

std::optional<long double> unpack_double(type *of, byte_span bytes) {
  of = check_typedef(of);
  if (of->code() == TYPE_CODE_FLT) {
    const floatformat &format = floatformat_from_type(of);
    if (!floatformat_is_valid(format, bytes)) return std::nullopt;
    return extract_typed_floating(bytes, of);
  }
  if (of->code() == TYPE_CODE_DECFLOAT)
    return decimal_to_doublest({first_bytes(bytes, of->length), type_byte_order(of)});
  const LONGEST number = unpack_long(of, bytes);
  if (of->is_unsigned()) return static_cast<long double>(static_cast<ULONGEST>(number));
  return static_cast<long double>(number);
}

LONGEST unpack_bits_as_long(type *field_type, byte_span bytes, int bitpos, int bitsize) {
  field_type = check_typedef(field_type);
  const size_t count = bitsize ? (bitsize + bitpos % 8 + 7) / 8 : field_type->length;
  if (count > 8) error(_("Can't handle bitfields which don't fit in a %d bit word."), 64);
  byte_span part = checked_part(bytes, bitpos / 8, count);
  ULONGEST word = extract_unsigned_integer(part, type_byte_order(field_type));
  if (zoxarch_bits_big_endian(get_type_arch(field_type)))
    word >>= count * 8 - bitpos % 8 - bitsize;
  else
    word >>= bitpos % 8;
  if (bitsize > 0 && bitsize < 64) {
    word &= low_bits_mask(bitsize);
    if (!field_type->is_unsigned()) return sign_extend(word, bitsize);
  }
  return static_cast<LONGEST>(word);
}

LONGEST unpack_field_as_long(type *aggregate, byte_span bytes, int fieldno) {
  const field &member = check_typedef(aggregate)->fields()[fieldno];
  return unpack_bits_as_long(member.type, bytes, member.bitpos, static_cast<int>(member.bitsize));
}

void modify_field(type *of, mutable_byte_span bytes, LONGEST number, int bitpos, int bitsize) {
  const ULONGEST mask = low_bits_mask(bitsize);
  ULONGEST field_value = static_cast<ULONGEST>(number);
  if (bitsize < 64 && (field_value | mask) == ~ULONGEST{0}) field_value &= mask;
  if (field_value & ~mask) {
    warning(_("Value does not fit in %d bits."), bitsize);
    field_value &= mask;
  }
  // Only the bytes that hold the field are touched.
  const size_t count = (bitpos + bitsize + 7) / 8;
  if (count > 8) error(_("Can't handle bitfields which don't fit in a %d bit word."), 64);
  mutable_byte_span part = checked_part(bytes, 0, count);
  const byte_order order = type_byte_order(of);
  ULONGEST word = extract_unsigned_integer(part, order);
  const int shift = zoxarch_bits_big_endian(get_type_arch(of))
                        ? static_cast<int>(count * 8) - bitpos - bitsize
                        : bitpos;
  word &= ~(mask << shift);
  word |= field_value << shift;
  store_unsigned_integer(part, order, word);
}

void pack_long(mutable_byte_span bytes, type *of, LONGEST number) {
  of = check_typedef(of);
  switch (of->code()) {
  case TYPE_CODE_ENUM:
  case TYPE_CODE_FLAGS:
  case TYPE_CODE_INT:
  case TYPE_CODE_RANGE:
  case TYPE_CODE_MEMBERPTR:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_BOOL:
    store_signed_integer(checked_part(bytes, 0, of->length), type_byte_order(of), number);
    break;
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF: store_typed_address(bytes, of, static_cast<CORE_ADDR>(number)); break;
  default:
    error(_("Unexpected type (%d) encountered for integer constant."),
          static_cast<int>(of->code()));
  }
}

LONGEST value_as_long(value *of) {
  of = coerce_array(of);
  return unpack_long(of->type, value_contents(of));
}

long double value_as_double(value *of) {
  auto number = unpack_double(of->type, value_contents(of));
  if (!number) error(_("Invalid floating value found in program."));
  return *number;
}

CORE_ADDR value_as_address(value *of) {
  const type_code code = check_typedef(of->type)->code();
  if (code == TYPE_CODE_FUNC || code == TYPE_CODE_METHOD) return value_address(of);
  type *original = of->type;
  of = coerce_array(of);
  const type_code now = check_typedef(of->type)->code();
  zoxarch *arch = get_type_arch(original);
  if (now != TYPE_CODE_PTR && now != TYPE_CODE_REF && zoxarch_integer_to_address_p(arch) &&
      is_integral_type(of->type))
    return zoxarch_integer_to_address(arch, check_typedef(of->type), value_contents(of).data());
  return static_cast<CORE_ADDR>(unpack_long(of->type, value_contents(of)));
}

value *value_from_longest(type *of, LONGEST number) {
  value *made = allocate_value(of);
  pack_long(value_contents_raw(made), of, number);
  return made;
}

value *value_from_pointer(type *of, CORE_ADDR address) {
  value *made = allocate_value(of);
  store_typed_address(value_contents_raw(made), check_typedef(of), address);
  return made;
}

value *value_from_double(type *of, long double number) {
  value *made = allocate_value(of);
  type *resolved = check_typedef(of);
  if (resolved->code() != TYPE_CODE_FLT)
    error(_("Unexpected type encountered for floating constant."));
  store_typed_floating(value_contents_raw(made), resolved, number);
  return made;
}

value *value_from_decfloat(type *of, byte_span bytes) {
  value *made = allocate_value(of);
  mutable_byte_span room = value_contents_raw(made);
  std::copy_n(first_bytes(bytes, room.size()).begin(), room.size(), room.begin());
  return made;
}

value *value_from_contents(type *of, byte_span contents) {
  value *made = allocate_value(of);
  mutable_byte_span room = value_contents_raw(made);
  std::copy_n(first_bytes(contents, room.size()).begin(), room.size(), room.begin());
  return made;
}

value *value_one(type *of, lval_type lval) {
  type *resolved = check_typedef(of);
  value *made;
  if (resolved->code() == TYPE_CODE_DECFLOAT) {
    made = allocate_value(of);
    decimal_from_string(decimal_room_in(made), "1");
  } else if (resolved->code() == TYPE_CODE_FLT) {
    made = value_from_double(of, 1.0);
  } else if (is_integral_type(of)) {
    made = value_from_longest(of, 1);
  } else {
    error(_("Not a numeric type."));
  }
  made->lval = lval;
  return made;
}

value *coerce_ref(value *of) {
  type *resolved = check_typedef(of->type);
  if (resolved->code() != TYPE_CODE_REF) return of;
  return value_at_lazy(resolved->target_type(), unpack_pointer(of->type, value_contents(of)));
}

value *coerce_array(value *of) {
  of = coerce_ref(of);
  switch (check_typedef(of->type)->code()) {
  case TYPE_CODE_ARRAY:
    if (current_language->c_style_arrays) return value_coerce_array(of);
    return of;
  case TYPE_CODE_FUNC: return value_coerce_function(of);
  default: return of;
  }
}
