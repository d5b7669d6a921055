#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "zox/arch/target_integers.h"
#include "zox/base/errors.h"
#include "zox/lang/ada/ada_fixed_types.h"
#include "zox/lang/ada/ada_lookup.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/lang/language.h"
#include "zox/target/memory.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

/// As many dimensions as the bounds record has names for.
constexpr int max_dimensions = 8;

type *desc_base_type(type *of) {
  type *resolved = ada_check_typedef(of);
  if (resolved && (resolved->code() == TYPE_CODE_PTR || resolved->code() == TYPE_CODE_REF))
    resolved = ada_check_typedef(resolved->target_type());
  return resolved;
}

const field *named_field(type *record, const char *name) {
  if (!record || record->code() != TYPE_CODE_STRUCT) return nullptr;
  for (const field &member : record->fields())
    if (member.name && std::strcmp(member.name, name) == 0) return &member;
  return nullptr;
}

type *pointer_target(const field *member) {
  type *pointer = member ? ada_check_typedef(member->type) : nullptr;
  if (!pointer || pointer->code() != TYPE_CODE_PTR) return nullptr;
  return ada_check_typedef(pointer->target_type());
}

bool name_ends_with(type *of, std::string_view suffix) {
  const char *name = ada_type_name(of);
  return name && std::string_view(name).ends_with(suffix);
}

/// A pointer that points at the data, with the bounds stored just before it.
bool is_thin_pntr(type *of) {
  type *base = desc_base_type(of);
  return name_ends_with(base, "___XUT") || name_ends_with(base, "___XUT___XVE");
}

/// The record of bounds and data that a thin pointer points into.
type *thin_descriptor_type(type *of) {
  type *base = desc_base_type(of);
  if (name_ends_with(base, "___XVE")) return base;
  type *described = ada_check_typedef(ada_find_parallel_type(base, "___XVE"));
  return described ? described : base;
}

type *desc_bounds_type(type *of) {
  if (is_thin_pntr(of)) {
    const field *bounds = named_field(thin_descriptor_type(of), "BOUNDS");
    return bounds ? ada_check_typedef(bounds->type) : nullptr;
  }
  return pointer_target(named_field(desc_base_type(of), "P_BOUNDS"));
}

type *desc_data_target_type(type *of) {
  if (is_thin_pntr(of)) {
    type *descriptor = thin_descriptor_type(of);
    if (!descriptor || descriptor->code() != TYPE_CODE_STRUCT || descriptor->nfields() < 2)
      return nullptr;
    return desc_base_type(descriptor->fields()[1].type);
  }
  return pointer_target(named_field(desc_base_type(of), "P_ARRAY"));
}

int desc_arity(type *of) {
  type *bounds = desc_bounds_type(of);
  return bounds && bounds->code() == TYPE_CODE_STRUCT ? bounds->nfields() / 2 : 0;
}

LONGEST read_field(const field &member, byte_span record,
                   const char *damaged = _("Bad BRULT array descriptor")) {
  type *member_type = ada_check_typedef(member.type);
  size_t offset = static_cast<size_t>(member.bitpos / 8);
  size_t end =
      member.bitsize != 0 ? (member.bitpos + member.bitsize + 7) / 8 : offset + member_type->length;
  if (member.bitpos < 0 || end > record.size()) error("%s", damaged);
  if (member.bitsize != 0)
    return unpack_bits_as_long(member_type, record, member.bitpos,
                               static_cast<int>(member.bitsize));
  return unpack_long(member_type, record.subspan(offset));
}

}  // namespace

bool ada_is_thin_pointer_type(type *of) { return is_thin_pntr(of); }

int ada_array_arity(type *of) {
  if (ada_is_array_descriptor_type(of)) return desc_arity(of);
  int arity = 0;
  for (type *level = desc_base_type(of); level && level->code() == TYPE_CODE_ARRAY && arity < 64;
       level = ada_check_typedef(level->target_type()))
    ++arity;
  return arity;
}

type *ada_descriptor_data_type(type *of) { return desc_data_target_type(of); }

type *ada_descriptor_bounds_type(type *of) { return desc_bounds_type(of); }

value *ada_coerce_to_simple_array(value *descriptor) {
  if (!ada_is_array_descriptor_type(value_type(descriptor))) return descriptor;
  type *array = nullptr;
  std::optional<CORE_ADDR> data =
      ada_descriptor_array(value_type(descriptor), value_contents(descriptor), array);
  if (!data) error(_("Bounds unavailable for null array pointer."));
  if (array->length > 65536) error(_("object size is larger than varsize-limit"));
  return value_at_lazy(array, *data);
}

bool ada_is_array_descriptor_type(type *of) {
  type *data = desc_data_target_type(of);
  return data && data->code() == TYPE_CODE_ARRAY && desc_arity(of) > 0;
}

bool ada_is_bogus_array_descriptor(type *of) {
  type *resolved = ada_check_typedef(of);
  if (!resolved || resolved->code() != TYPE_CODE_STRUCT) return false;
  bool has_fields = named_field(resolved, "P_BOUNDS") || named_field(resolved, "P_ARRAY");
  return has_fields && !ada_is_array_descriptor_type(resolved);
}

std::optional<CORE_ADDR> ada_descriptor_array(type *descriptor, byte_span contents, type *&array) {
  type *bounds_type = desc_bounds_type(descriptor);
  CORE_ADDR data_address, bounds_address;
  if (is_thin_pntr(descriptor)) {
    type *pointer = ada_check_typedef(descriptor);
    if (pointer->code() != TYPE_CODE_PTR || contents.size() < pointer->length)
      error(_("Bad BRULT array descriptor"));
    data_address = static_cast<CORE_ADDR>(unpack_long(pointer, contents));
    if (data_address == 0) return std::nullopt;
    bounds_address = data_address - bounds_type->length;
  } else {
    type *record = desc_base_type(descriptor);
    const field *data = named_field(record, "P_ARRAY");
    const field *bounds = named_field(record, "P_BOUNDS");
    data_address = static_cast<CORE_ADDR>(read_field(*data, contents));
    bounds_address = static_cast<CORE_ADDR>(read_field(*bounds, contents));
    if (data_address == 0 || bounds_address == 0) return std::nullopt;
  }

  int arity = std::min(desc_arity(descriptor), max_dimensions);
  byte_vector bound_bytes(bounds_type->length);
  read_memory(bounds_address, bound_bytes);
  type *element = desc_data_target_type(descriptor);
  for (int level = 0; level < arity && element->code() == TYPE_CODE_ARRAY; ++level)
    element = ada_check_typedef(element->target_type());
  // Built from the last dimension out, so that the first dimension is the outermost array.
  for (int dimension = arity; dimension >= 1; --dimension) {
    const field &low = bounds_type->fields()[2 * dimension - 2];
    const field &high = bounds_type->fields()[2 * dimension - 1];
    const char *damaged = _("Bad BRULT array descriptor bounds");
    type *range = create_range_type(nullptr, low.type, read_field(low, bound_bytes, damaged),
                                    read_field(high, bound_bytes, damaged));
    element = create_array_type(nullptr, element, range);
  }
  array = element;
  return data_address;
}

long decode_packed_array_bitsize(type *of) {
  // A typedef may carry the encoded name where the array itself has none.
  for (type *step : {of, desc_base_type(of)}) {
    const char *name = ada_type_name(step);
    const char *tail = name ? std::strstr(name, "___XP") : nullptr;
    long bits = 0;
    if (tail && std::sscanf(tail + 5, "%ld", &bits) == 1 && bits > 0) return bits;
  }
  return 0;
}

type *decode_constrained_packed_array_type(type *of) {
  if (ada_is_array_descriptor_type(of)) return nullptr;
  if (decode_packed_array_bitsize(of) == 0) {
    const char *name = ada_type_name(of);
    if (name && std::strstr(name, "___XP"))
      lim_warning(_("could not understand bit size information on packed array"));
    return nullptr;
  }
  for (type *step : {of, desc_base_type(of)}) {
    const char *name = ada_type_name(step);
    const char *tail = name ? std::strstr(name, "___XP") : nullptr;
    if (!tail) continue;
    type *shape = ada_check_typedef(ada_find_any_type(std::string_view(name, tail - name)));
    if (!shape) {
      lim_warning(_("could not find bounds information on packed array"));
      return nullptr;
    }
    if (shape->code() != TYPE_CODE_ARRAY) {
      lim_warning(_("could not understand bounds information on packed array"));
      return nullptr;
    }
    return shape;
  }
  return nullptr;
}
