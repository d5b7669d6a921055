// The arguments of a called Ada function as it expects them.  A parameter of an unconstrained
// array type is a descriptor: the caller builds the bounds record and the descriptor on the
// program's stack, below the dummy frame, and passes the descriptor (or its address).

#include <algorithm>

#include "zox/arch/zoxarch.h"
#include "zox/lang/ada/ada_fixed_types.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/target/memory.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

bool is_pointer_or_reference(type *of) {
  return of->code() == TYPE_CODE_PTR || of->code() == TYPE_CODE_REF;
}

/// The type itself, or what a pointer or reference leads to.
type *target_of(type *of) {
  type *resolved = ada_check_typedef(of);
  return is_pointer_or_reference(resolved) ? ada_check_typedef(resolved->target_type()) : resolved;
}

/// Gives a value that lives nowhere a place on the program's stack and writes it there.
value *ensure_lval(value *of, zoxarch *arch, CORE_ADDR &sp) {
  if (value_is_lvalue(of)) return of;
  const CORE_ADDR length = check_typedef(value_type(of))->length;
  auto align = [arch](CORE_ADDR address) {
    return zoxarch_frame_align_p(arch) ? zoxarch_frame_align(arch, address) : address;
  };
  CORE_ADDR address;
  if (zoxarch_inner_than(arch, 1, 2)) {
    sp = align(sp - length);
    address = sp;
  } else {
    sp = align(sp);
    address = sp;
    sp = align(sp + length);
  }
  byte_span contents = value_contents(of);
  of->lval = lval_memory;
  set_value_address(of, address);
  write_memory(address, contents);
  return of;
}

/// The value itself when it lives in memory, else a copy that lives nowhere.
value *in_no_place(value *of) {
  if (of->lval == lval_memory) return of;
  value *copy = value_copy(of);
  copy->lval = not_lval;
  return copy;
}

/// Stores `number` in field `index` of a record held in `bytes`.
void store_field(type *record, mutable_byte_span bytes, int index, LONGEST number) {
  const field &member = record->fields()[index];
  const LONGEST bits =
      member.bitsize != 0 ? member.bitsize : 8 * ada_check_typedef(member.type)->length;
  if (member.bitpos < 0 || (member.bitpos + bits + 7) / 8 > static_cast<LONGEST>(bytes.size()))
    error(_("Bad BRULT array descriptor"));
  modify_field(member.type, bytes, number, static_cast<int>(member.bitpos), static_cast<int>(bits));
}

/// A descriptor of type `formal` (a fat pointer, or a pointer to one) for the array `array`.
value *make_array_descriptor(type *formal, value *array, zoxarch *arch, CORE_ADDR &sp) {
  type *descriptor_type = target_of(formal);
  type *bounds_type = ada_descriptor_bounds_type(formal);
  if (!bounds_type || descriptor_type->nfields() < 2) error(_("Bad BRULT array descriptor"));

  value *bounds = allocate_value(bounds_type);
  const int arity = std::min(ada_array_arity(formal), ada_array_arity(value_type(array)));
  // The bounds of each dimension, the outermost array being the first.
  std::vector<discrete_bounds> dimensions;
  type *level = ada_check_typedef(value_type(array));
  for (int dimension = 1; dimension <= arity; ++dimension) {
    std::optional<discrete_bounds> found = get_array_bounds(level);
    if (!found) error(_("Bad BRULT array descriptor bounds"));
    dimensions.push_back(*found);
    level = ada_check_typedef(level->target_type());
  }
  for (int dimension = arity; dimension >= 1; --dimension) {
    store_field(bounds_type, value_contents_raw(bounds), 2 * dimension - 2,
                dimensions[dimension - 1].low);
    store_field(bounds_type, value_contents_raw(bounds), 2 * dimension - 1,
                dimensions[dimension - 1].high);
  }
  bounds = ensure_lval(bounds, arch, sp);
  array = ensure_lval(in_no_place(array), arch, sp);

  value *descriptor = allocate_value(descriptor_type);
  store_field(descriptor_type, value_contents_raw(descriptor), 0,
              static_cast<LONGEST>(value_object_address(array)));
  store_field(descriptor_type, value_contents_raw(descriptor), 1,
              static_cast<LONGEST>(value_object_address(bounds)));
  descriptor = ensure_lval(descriptor, arch, sp);
  if (ada_check_typedef(formal)->code() == TYPE_CODE_PTR)
    return value_from_pointer(formal, value_object_address(descriptor));
  return descriptor;
}

}  // namespace

value *ada_convert_actual(value *actual, type *formal, zoxarch *arch, CORE_ADDR &sp) {
  type *formal_target = target_of(formal);
  type *actual_type = ada_check_typedef(value_type(actual));
  type *actual_target = target_of(actual_type);
  type *resolved_formal = ada_check_typedef(formal);

  if (!ada_is_thin_pointer_type(formal) && ada_is_array_descriptor_type(formal_target) &&
      actual_target->code() == TYPE_CODE_ARRAY) {
    value *array = is_pointer_or_reference(actual_type) ? ada_value_ind(actual) : actual;
    return make_array_descriptor(formal, array, arch, sp);
  }
  if (is_pointer_or_reference(resolved_formal)) {
    if (ada_is_array_descriptor_type(actual_type) && formal_target->code() == TYPE_CODE_ARRAY) {
      value *data = ada_coerce_to_simple_array(actual);
      return value_cast_pointers(
          formal, value_from_pointer(lookup_pointer_type(value_type(data)), value_address(data)));
    }
    if (actual_type->code() != TYPE_CODE_PTR) {
      actual = ensure_lval(in_no_place(actual), arch, sp);
      return value_cast_pointers(formal, value_addr(actual));
    }
    return actual;
  }
  if (actual_type->code() == TYPE_CODE_PTR) return ada_value_ind(actual);
  return actual;
}
