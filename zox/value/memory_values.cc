// Values at addresses of the program, arrays, strings and slices, and copying what exists only in
// the debugger into the program.

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/run/infcall.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/value/arithmetic.h"
#include "zox/value/operations.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

std::optional<CORE_ADDR> minimal_symbol_address_of(std::string_view name) {
  if (minimal_symbol *found = lookup_minimal_symbol(name, nullptr, nullptr))
    return msymbol_address(found);
  return std::nullopt;
}

void refuse_void(type *of) {
  if (check_typedef(of)->code() == TYPE_CODE_VOID)
    error(_("Attempt to dereference a generic pointer."));
}

}  // namespace

value *value_at(type *of, CORE_ADDR address) {
  refuse_void(of);
  value *made = allocate_value(of);
  read_memory(address, value_contents_all_raw(made));
  made->lval = lval_memory;
  made->address = address;
  return made;
}

value *value_at_lazy(type *of, CORE_ADDR address) {
  refuse_void(of);
  value *made = allocate_value_lazy(of);
  made->lval = lval_memory;
  made->address = address;
  return made;
}

value *value_from_contents_and_address(type *of, byte_span contents, CORE_ADDR address) {
  value *made = contents.empty() ? allocate_value_lazy(of) : value_from_contents(of, contents);
  made->lval = lval_memory;
  made->address = address;
  return made;
}

value *value_repeat(value *first, LONGEST count) {
  if (first->lval != lval_memory) error(_("Only values in memory can be extended with '@'."));
  if (count < 1) error(_("Invalid number %d of repetitions."), static_cast<int>(count));
  value *repeated = allocate_repeat_value(first->enclosing_type, count);
  repeated->lval = lval_memory;
  repeated->address = value_address(first);
  read_memory(repeated->address, value_contents_all_raw(repeated));
  return repeated;
}

value *value_array(LONGEST low, LONGEST high, std::span<value *const> elements) {
  if (high - low + 1 <= 0)
    error(_("bad array bounds (%d, %d)"), static_cast<int>(low), static_cast<int>(high));
  type *element_type = elements[0]->enclosing_type;
  const unsigned element_length = check_typedef(element_type)->length;
  for (value *element : elements)
    if (check_typedef(element->enclosing_type)->length != element_length)
      error(_("array elements must all be the same size"));
  value *array = allocate_value(lookup_array_range_type(element_type, low, high));
  mutable_byte_span room = value_contents_all_raw(array);
  size_t at = 0;
  for (value *element : elements) {
    byte_span bytes = value_contents_all(element);
    std::copy_n(bytes.begin(), element_length, room.begin() + at);
    at += element_length;
  }
  return array;
}

namespace {

value *string_value(byte_span bytes, type *character, type_code code) {
  const LONGEST low = current_language->string_lower_bound;
  const unsigned width = std::max(1u, check_typedef(character)->length);
  type *string_type = code == TYPE_CODE_STRING
                          ? lookup_string_range_type(character, low, low + bytes.size() / width - 1)
                          : lookup_array_range_type(character, low, low + bytes.size() / width - 1);
  value *made = allocate_value(string_type);
  mutable_byte_span room = value_contents_raw(made);
  std::copy_n(bytes.begin(), std::min(bytes.size(), room.size()), room.begin());
  return made;
}

}  // namespace

value *value_string(byte_span bytes, type *character) {
  return string_value(bytes, character, TYPE_CODE_STRING);
}

value *value_cstring(byte_span bytes, type *character) {
  return string_value(bytes, character, TYPE_CODE_ARRAY);
}

value *value_bitstring(byte_span bytes, int bit_count, type *index) {
  type *range = create_range_type(nullptr, index, 0, bit_count - 1);
  type *bits = create_set_type(nullptr, range);
  bits->main->code = TYPE_CODE_BITSTRING;
  value *made = allocate_value(bits);
  mutable_byte_span room = value_contents_raw(made);
  std::copy_n(bytes.begin(), std::min(bytes.size(), room.size()), room.begin());
  return made;
}

value *value_slice(value *array, LONGEST low, LONGEST length) {
  type *array_type = check_typedef(array->type);
  const type_code code = array_type->code();
  if (code != TYPE_CODE_ARRAY && code != TYPE_CODE_STRING && code != TYPE_CODE_BITSTRING)
    error(_("cannot take slice of non-array"));
  auto bounds = get_discrete_bounds(array_type->index_type());
  if (!bounds) error(_("slice from bad array or bitstring"));
  if (low < bounds->low || length < 0 || low + length - 1 > bounds->high)
    error(_("slice out of range"));
  type *range = create_range_type(nullptr,
                                  array_type->index_type()->target_type()
                                      ? array_type->index_type()->target_type()
                                      : array_type->index_type(),
                                  low, low + length - 1);

  if (code == TYPE_CODE_BITSTRING) {
    type *slice_type = create_set_type(nullptr, range);
    slice_type->main->code = TYPE_CODE_BITSTRING;
    value *slice = value_zero(slice_type, not_lval);
    mutable_byte_span room = value_contents_raw(slice);
    const bool big = zoxarch_bits_big_endian(get_type_arch(array_type));
    for (LONGEST i = 0; i < length; ++i) {
      auto bit = value_bit_index(array_type, value_contents(array), low + i);
      if (!bit) error(_("internal error accessing bitstring"));
      if (*bit) room[i / 8] |= big ? 0x80 >> (i % 8) : 1 << (i % 8);
    }
    return slice;
  }

  type *element = check_typedef(array_type->target_type());
  const LONGEST offset = (low - bounds->low) * element->length;
  type *slice_type = create_array_type(nullptr, array_type->target_type(), range);
  slice_type->main->code = code;
  value *slice;
  if (array->lval == lval_memory && array->lazy) {
    slice = allocate_value_lazy(slice_type);
  } else {
    slice = allocate_value(slice_type);
    auto bytes = checked_part(value_contents(array), offset, slice_type->length);
    std::copy(bytes.begin(), bytes.end(), value_contents_raw(slice).begin());
  }
  set_value_component_location(slice, array);
  slice->frame_id = array->frame_id;
  slice->offset = array->offset + offset;
  return slice;
}

bool value_must_coerce_to_target(value *of) {
  if (of->lval != not_lval && of->lval != lval_internalvar) return false;
  const type_code code = check_typedef(of->type)->code();
  return code == TYPE_CODE_ARRAY || code == TYPE_CODE_STRING;
}

value *value_coerce_to_target(value *of) {
  if (!value_must_coerce_to_target(of)) return of;
  const LONGEST length = check_typedef(of->type)->length;
  const CORE_ADDR address = value_as_address(value_allocate_space_in_inferior(length));
  write_memory(address, value_contents(of));
  return value_at_lazy(of->type, address);
}

value *value_allocate_space_in_inferior(LONGEST length) {
  inferior_function malloc_function = find_function_in_inferior("malloc");
  zoxarch *arch = get_current_arch();
  value *argument = value_from_longest(builtin_type(arch)->bt_int, length);
  value *block = call_function_by_hand(malloc_function.function, std::span(&argument, 1));
  if (value_logical_not(block)) {
    if (!target_has_execution())
      error(_("No memory available to program now: you need to start the target first"));
    error(_("No memory available to program: call to malloc failed"));
  }
  return block;
}

inferior_function find_function_in_inferior(std::string_view name) {
  if (symbol *found = lookup_symbol(name, nullptr, VAR_DOMAIN, nullptr)) {
    if (found->aclass != LOC_BLOCK)
      error(_("\"%s\" exists in this program but is not a function."), c_str(name));
    return {value_of_variable(found, nullptr), nullptr};
  }
  if (auto address = minimal_symbol_address_of(name)) {
    zoxarch *arch = get_current_arch();
    type *returned = lookup_pointer_type(builtin_type(arch)->bt_char);
    type *function = lookup_pointer_type(lookup_function_type(returned));
    return {value_from_pointer(function, *address), nullptr};
  }
  if (target_has_execution())
    error(_("evaluation of this expression requires the program to have a function \"%s\"."),
          c_str(name));
  error(_("evaluation of this expression requires the target program to be active"));
}

bool using_struct_return(zoxarch *arch, type *function, type *returned) {
  const type_code code = check_typedef(returned)->code();
  if (code == TYPE_CODE_ERROR) error(_("Function return type unknown."));
  if (code == TYPE_CODE_VOID) return false;
  if (!zoxarch_return_value_p(arch)) return true;
  return zoxarch_return_value(arch, function, returned, nullptr, nullptr, nullptr) !=
         RETURN_VALUE_REGISTER_CONVENTION;
}
