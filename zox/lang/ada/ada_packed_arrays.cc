// Elements of packed Ada arrays: bit fields of any size, in either bit order.
//
// On a target that numbers bits from the most significant end, a field's first bit is the most
// significant bit of its first byte; otherwise the least significant.  A scalar comes out as its
// number, sign-extended when its type has negatives; a record or array keeps its bits as they
// are, right-justified in its first bytes when bits are numbered from the top.

#include <algorithm>

#include "zox/base/errors.h"
#include "zox/lang/ada/ada_aggregates.h"
#include "zox/lang/ada/ada_fixed_types.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/target/memory.h"
#include "zox/value/operations.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

bool bits_big_endian(type *of) { return type_byte_order(of) == byte_order::big; }

bool has_negatives(type *of) {
  switch (of->code()) {
  case TYPE_CODE_INT: return !of->is_unsigned();
  case TYPE_CODE_RANGE: {
    std::optional<discrete_bounds> bounds = get_discrete_bounds(of);
    return bounds && bounds->low < 0;
  }
  default: return false;
  }
}

bool is_composite(type *of) {
  return of->code() == TYPE_CODE_ARRAY || of->code() == TYPE_CODE_STRUCT ||
         of->code() == TYPE_CODE_UNION;
}

/// The field's bits as a number, its first bit the most significant.
ULONGEST field_bits(byte_span source, size_t first_bit, size_t count, bool big_endian) {
  ULONGEST number = 0;
  for (size_t i = 0; i < count; ++i) {
    size_t bit = first_bit + (big_endian ? i : count - 1 - i);
    int shift = big_endian ? 7 - static_cast<int>(bit % 8) : static_cast<int>(bit % 8);
    number = number << 1 | ((source[bit / 8] >> shift) & 1);
  }
  return number;
}

}  // namespace

value *ada_value_primitive_packed_val(value *object, byte_span contents, LONGEST byte_offset,
                                      int bit_offset, int bit_size, type *element) {
  type *resolved = ada_check_typedef(element);
  if (bit_size < 0 || bit_offset < 0 || byte_offset < 0) error(_("Bad packed array element"));
  const size_t source_length = (static_cast<size_t>(bit_size) + bit_offset + 7) / 8;
  byte_vector bytes(source_length);
  if (object && object->lval == lval_memory && object->lazy) {
    read_memory(value_address(object) + byte_offset, bytes);
  } else {
    byte_span whole = object ? value_contents(object) : contents;
    if (static_cast<size_t>(byte_offset) + source_length > whole.size())
      error(_("Bad packed array element"));
    std::copy_n(whole.begin() + byte_offset, source_length, bytes.begin());
  }
  value *unpacked = allocate_value(element);
  mutable_byte_span target = value_contents_raw(unpacked);
  std::fill(target.begin(), target.end(), 0);
  if (bit_size == 0) return unpacked;
  const bool big = bits_big_endian(resolved);
  const size_t wanted = std::min<size_t>(bit_size, target.size() * 8);
  if (is_composite(resolved) || bit_size > 64) {
    const size_t used_bytes = (wanted + 7) / 8;
    move_bits(target, big ? used_bytes * 8 - wanted : 0, bytes, bit_offset, wanted, big);
    return unpacked;
  }
  ULONGEST number = field_bits(bytes, bit_offset, bit_size, big);
  if (has_negatives(resolved) && bit_size < 64 && (number >> (bit_size - 1)) & 1)
    number |= ~ULONGEST(0) << bit_size;
  pack_long(target, resolved, static_cast<LONGEST>(number));
  return unpacked;
}

value *ada_value_subscript(value *array, std::span<value *const> indexes) {
  array = ada_coerce_to_simple_array(array);
  type *level = ada_check_typedef(value_type(array));
  if (level->code() == TYPE_CODE_ARRAY && level->nfields() > 0 && level->fields()[0].bitsize > 0) {
    LONGEST bit_offset = 0;
    unsigned element_bits = 0;
    for (value *index : indexes) {
      if (!level || level->code() != TYPE_CODE_ARRAY || level->nfields() == 0 ||
          level->fields()[0].bitsize == 0)
        error(_("attempt to do packed indexing of something other than a packed array"));
      element_bits = level->fields()[0].bitsize;
      std::optional<discrete_bounds> bounds = get_discrete_bounds(level->index_type());
      if (!bounds) {
        lim_warning(_("don't know bounds of array"));
        bounds = discrete_bounds{0, 0};
      }
      const LONGEST position = pos_atr(index);
      if (position < bounds->low || position > bounds->high)
        lim_warning(_("packed array index %ld out of bounds"), static_cast<long>(position));
      bit_offset += (position - bounds->low) * static_cast<LONGEST>(element_bits);
      level = ada_check_typedef(level->target_type());
    }
    if (bit_offset < 0) error(_("packed array index out of bounds"));
    return ada_value_primitive_packed_val(array, {}, bit_offset / 8,
                                          static_cast<int>(bit_offset % 8),
                                          static_cast<int>(element_bits), level);
  }
  for (size_t applied = 0; applied < indexes.size(); ++applied) {
    if (ada_check_typedef(value_type(array))->code() != TYPE_CODE_ARRAY)
      error(_("too many subscripts (%d expected)"), static_cast<int>(applied));
    array = value_subscript(array, pos_atr(indexes[applied]));
  }
  return array;
}
