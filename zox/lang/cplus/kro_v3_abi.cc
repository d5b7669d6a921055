// The current C++ ABI: names mangled with "_Z", virtual tables found through each object's first
// word, virtual bases through offsets stored before the table's address point, and pointers to
// member functions as a pair {function or table offset, adjustment of this}.
//
// Every read of a table starts from the address of the object's own part (the value's address
// plus its embedded offset), which for a second base class is not where the whole object begins.

#include <cstring>

#include "pallum/demangle/demangle.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/frame/frame.h"
#include "zox/lang/cp_abi.h"
#include "zox/output/printing.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

enum vtable_field : int {
  vtable_field_vcall_and_vbase_offsets,
  vtable_field_offset_to_top,
  vtable_field_type_info,
  vtable_field_virtual_functions,
};

zoxarch_data_handle *vtable_type_data;

void *build_zox_vtable_type(zoxarch *arch) {
  const builtin_type_set &types = *builtin_type(arch);
  type *ptrdiff = arch_integer_type(arch, zoxarch_ptr_bit(arch), false, "ptrdiff_t");
  type *vtable = arch_composite_type(arch, "zox_kro_v3_abi_vtable", TYPE_CODE_STRUCT);
  append_composite_type_field(vtable, "vcall_and_vbase_offsets",
                              lookup_array_range_type(ptrdiff, 0, -1));
  append_composite_type_field(vtable, "offset_to_top", ptrdiff);
  append_composite_type_field(vtable, "type_info", types.bt_data_pointer);
  append_composite_type_field(vtable, "virtual_functions",
                              lookup_array_range_type(types.bt_code_pointer, 0, -1));
  return vtable;
}

type *vtable_type(zoxarch *arch) {
  return static_cast<type *>(zoxarch_data(arch, vtable_type_data));
}

type *vtable_ptrdiff_type(zoxarch *arch) {
  return vtable_type(arch)->fields()[vtable_field_offset_to_top].type;
}

/// Where an object's virtual-table pointer points: the start of the virtual functions.
LONGEST vtable_address_point_offset(zoxarch *arch) {
  return vtable_type(arch)->fields()[vtable_field_virtual_functions].bitpos / 8;
}

unsigned data_pointer_size(zoxarch *arch) { return builtin_type(arch)->bt_data_pointer->length; }

[[noreturn]] void no_vtable() {
  internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "vtable != NULL");
}

/// The answer is kept in the type, and the type is otherwise left as it was.
bool dynamic_class(type *of) {
  type_nesting nesting;
  of = check_typedef(of);
  using dynamic_kind = main_type::dynamic_kind;
  if (of->main->dynamic_state != dynamic_kind::unknown)
    return of->main->dynamic_state == dynamic_kind::dynamic;
  bool dynamic = false;
  for (const field &base : of->base_classes()) {
    if (base.virtual_base || dynamic_class(base.type)) {
      dynamic = true;
      break;
    }
  }
  for (const fn_fieldlist &group : of->fn_fieldlists()) {
    for (const fn_field &method : group.fn_fields) dynamic |= method.voffset > 1;
  }
  of->main->dynamic_state = dynamic ? dynamic_kind::dynamic : dynamic_kind::not_dynamic;
  return dynamic;
}

/// The table of the object of that class at `address`, lazily; null if the class has none.
value *get_vtable(zoxarch *arch, type *of, CORE_ADDR address) {
  of = check_typedef(of);
  if (!dynamic_class(of)) return nullptr;
  type *table = vtable_type(arch);
  value *pointer = value_at(lookup_pointer_type(table), address);
  return value_at_lazy(table, value_as_address(pointer) - vtable_address_point_offset(arch));
}

CORE_ADDR table_address(value *vtable) { return value_address(vtable) + vtable->embedded_offset; }

/// Element `index` of one of the table's arrays, read where it lies.
value *table_element(zoxarch *arch, value *vtable, vtable_field array, type *element,
                     LONGEST index) {
  CORE_ADDR start = table_address(vtable) + vtable_type(arch)->fields()[array].bitpos / 8;
  return value_at(element, start + index * static_cast<LONGEST>(element->length));
}

value *get_virtual_fn(zoxarch *arch, value *object, type *function, int index) {
  value *vtable = get_vtable(arch, value_type(object), value_object_address(object));
  if (!vtable) no_vtable();
  type *code_pointer = builtin_type(arch)->bt_code_pointer;
  value *entry = table_element(arch, vtable, vtable_field_virtual_functions, code_pointer, index);
  if (zoxarch_vtable_function_descriptors(arch)) entry = value_addr(entry);
  return value_cast(lookup_pointer_type(function), entry);
}

bool krov3_is_vtable_name(std::string_view name) { return name.starts_with("_ZTV"); }
bool krov3_is_operator_name(std::string_view name) { return name.starts_with("operator"); }
bool krov3_is_constructor_name(std::string_view name) { return is_kro_v3_mangled_ctor(name); }
bool krov3_is_destructor_name(std::string_view name) { return is_kro_v3_mangled_dtor(name); }

value *krov3_virtual_fn_field(value *&object, const fn_field &method, type *owner) {
  type *values_type = check_typedef(value_type(object));
  if (values_type->code() != TYPE_CODE_STRUCT) error(_("Only classes can have virtual functions."));
  if (values_type != check_typedef(owner)) object = value_cast(owner, object);
  return get_virtual_fn(get_type_arch(values_type), object, method.type, method.vtable_index());
}

std::optional<run_time_type> krov3_rtti_type(value *object) {
  type *values_type = check_typedef(value_type(object));
  if (values_type->code() != TYPE_CODE_STRUCT) return std::nullopt;
  zoxarch *arch = get_type_arch(values_type);
  value *vtable = get_vtable(arch, values_type, value_object_address(object));
  if (!vtable) return std::nullopt;
  minimal_symbol *symbol = lookup_minimal_symbol_by_pc(table_address(vtable));
  if (!symbol) return std::nullopt;
  const char *demangled = symbol_demangled_name(symbol);
  constexpr std::string_view prefix = "vtable for ";
  if (!demangled || !std::string_view(demangled).starts_with(prefix)) {
    warning(_("can't find linker symbol for virtual table for `%s' value"),
            values_type->name() ? values_type->name() : "");
    if (demangled) warning(_("  found `%s' instead"), demangled);
    return std::nullopt;
  }
  type *run_time = cp_lookup_rtti_type(demangled + prefix.size(), nullptr);
  if (!run_time) return std::nullopt;
  LONGEST offset_to_top = value_as_long(value_at(
      vtable_ptrdiff_type(arch),
      table_address(vtable) + vtable_type(arch)->fields()[vtable_field_offset_to_top].bitpos / 8));
  run_time_type answer{.type = run_time};
  answer.full =
      offset_to_top + object->embedded_offset == 0 &&
      check_typedef(value_enclosing_type(object))->length >= check_typedef(run_time)->length;
  answer.top = -offset_to_top;
  return answer;
}

std::optional<LONGEST> krov3_baseclass_offset(type *derived, int index, byte_span,
                                              CORE_ADDR address) {
  derived = check_typedef(derived);
  const field &base = derived->fields()[index];
  if (!base.virtual_base) return base.bitpos / 8;
  zoxarch *arch = get_type_arch(derived);
  LONGEST entry = base.bitpos / 8;
  LONGEST address_point = vtable_address_point_offset(arch);
  if (entry >= -address_point) error(_("Expected a negative vbase offset (old compiler?)"));
  entry += address_point;
  LONGEST pointer_size = data_pointer_size(arch);
  if (entry % pointer_size != 0) error(_("Misaligned vbase offset."));
  value *vtable = get_vtable(arch, derived, address);
  if (!vtable) no_vtable();
  return value_as_long(table_element(arch, vtable, vtable_field_vcall_and_vbase_offsets,
                                     vtable_ptrdiff_type(arch), entry / pointer_size));
}

struct method_pointer {
  bool is_virtual;
  CORE_ADDR value;  ///< The function's address, or the offset of its entry in the table.
  LONGEST adjustment;
};

method_pointer decode_method_ptr(zoxarch *arch, byte_span contents) {
  type *code_pointer = builtin_type(arch)->bt_code_pointer;
  unsigned size = data_pointer_size(arch);
  byte_order order = zoxarch_byte_order(arch);
  // An address as the architecture reads a pointer (sign-extended on MIPS), so that it finds its
  // function; the low bit of a virtual entry's offset survives.
  CORE_ADDR pointer = zoxarch_pointer_to_address(arch, code_pointer, contents.data());
  LONGEST adjustment = extract_signed_integer(contents.subspan(size, size), order);
  if (zoxarch_vbit_in_delta(arch)) return {(adjustment & 1) != 0, pointer, adjustment >> 1};
  bool is_virtual = (pointer & 1) != 0;
  return {is_virtual, is_virtual ? pointer & ~CORE_ADDR{1} : pointer, adjustment};
}

type *method_domain(type *method_pointer_type) {
  type *method = check_typedef(method_pointer_type)->target_type();
  return method ? method->domain() : nullptr;
}

/// The physical name of the method of the class that occupies that entry of the table. A
/// destructor is passed over: no pointer to member designates one, and the compiler numbers a
/// destructor's two entries as slot 0 whatever they are.
const char *find_method_in(type *of, LONGEST index, LONGEST adjustment) {
  type_nesting nesting;
  of = check_typedef(of);
  if (adjustment == 0) {
    std::span<fn_fieldlist> groups = of->fn_fieldlists();
    for (size_t i = 0; i < groups.size(); ++i) {
      if (groups[i].name && groups[i].name[0] == '~') continue;
      check_stub_method_group(of, static_cast<int>(i));
      for (const fn_field &method : groups[i].fn_fields)
        if (method.voffset == index + 2) return method.physname;
    }
  }
  for (const field &base : of->base_classes()) {
    if (base.virtual_base) continue;
    LONGEST start = base.bitpos / 8;
    LONGEST length = check_typedef(base.type)->length;
    if (adjustment >= start && adjustment < start + length)
      return find_method_in(base.type, index, adjustment - start);
  }
  return nullptr;
}

unsigned krov3_method_ptr_size(type *method) {
  return 2 * data_pointer_size(get_type_arch(method));
}

void krov3_make_method_ptr(type *pointer, mutable_byte_span contents, CORE_ADDR address_or_offset,
                           bool is_virtual) {
  zoxarch *arch = get_type_arch(pointer);
  unsigned size = data_pointer_size(arch);
  byte_order order = zoxarch_byte_order(arch);
  if (zoxarch_vbit_in_delta(arch)) {
    store_unsigned_integer(contents.first(size), order, address_or_offset);
    store_unsigned_integer(contents.subspan(size, size), order, is_virtual ? 1 : 0);
  } else {
    store_unsigned_integer(contents.first(size), order,
                           is_virtual ? address_or_offset | 1 : address_or_offset);
    store_unsigned_integer(contents.subspan(size, size), order, 0);
  }
}

value *krov3_method_ptr_to_value(value *&object_pointer, value *method_pointer_value) {
  type *method_pointer_type = check_typedef(value_type(method_pointer_value));
  type *method = method_pointer_type->target_type();
  type *domain = method_domain(method_pointer_type);
  zoxarch *arch = get_type_arch(method_pointer_type);
  method_pointer decoded = decode_method_ptr(arch, value_contents(method_pointer_value));

  type *domain_pointer = lookup_pointer_type(domain);
  value *object = value_cast(domain_pointer, object_pointer);
  object = value_from_pointer(domain_pointer, value_as_address(object) + decoded.adjustment);
  object_pointer = object;

  if (decoded.is_virtual) {
    LONGEST entry_size = vtable_ptrdiff_type(arch)->length;
    return get_virtual_fn(arch, value_ind(object), method,
                          static_cast<int>(static_cast<LONGEST>(decoded.value) / entry_size));
  }
  return value_from_pointer(lookup_pointer_type(method), decoded.value);
}

void krov3_print_method_ptr(byte_span contents, type *pointer, ui_file *stream) {
  type *domain = method_domain(pointer);
  zoxarch *arch = get_type_arch(domain ? domain : pointer);
  method_pointer decoded = decode_method_ptr(arch, contents);
  if (!decoded.is_virtual && decoded.value == 0) {
    fputs_filtered("NULL", stream);
    return;
  }
  if (decoded.is_virtual) {
    LONGEST entry_size = vtable_ptrdiff_type(arch)->length;
    LONGEST index = static_cast<LONGEST>(decoded.value) / entry_size;
    const char *physname = domain ? find_method_in(domain, index, decoded.adjustment) : nullptr;
    if (physname) {
      if (std::optional<std::string> demangled = cplus_demangle(physname, DMO_PARAMS | DMO_ANSI)) {
        fputs_filtered("&virtual ", stream);
        fputs_filtered(*demangled, stream);
        return;
      }
    }
    fputs_filtered("&virtual table offset ", stream);
    print_longest(stream, 'd', true, static_cast<LONGEST>(decoded.value));
  } else {
    print_address_demangle(arch, decoded.value, stream, demangle);
  }
  if (decoded.adjustment != 0) {
    fputs_filtered(", this adjustment ", stream);
    print_longest(stream, 'd', true, decoded.adjustment);
  }
}

CORE_ADDR krov3_skip_trampoline(frame_info *frame, CORE_ADDR pc) {
  zoxarch *arch = get_frame_arch(frame);
  CORE_ADDR real_stop = zoxarch_skip_trampoline_code(arch, frame, pc);
  if (real_stop == 0) real_stop = pc;
  minimal_symbol *thunk = lookup_minimal_symbol_by_pc(real_stop);
  obj_section *section = find_pc_section(real_stop);
  if (!thunk || !section) return 0;
  const char *name = symbol_demangled_name(thunk);
  const char *marker = name ? std::strstr(name, " thunk to ") : nullptr;
  if (!marker) return 0;
  minimal_symbol *target =
      lookup_minimal_symbol(marker + std::strlen(" thunk to "), nullptr, section->objfile);
  if (!target) return 0;
  CORE_ADDR method = msymbol_address(target);
  CORE_ADDR beyond = zoxarch_skip_trampoline_code(arch, frame, method);
  return beyond ? beyond : method;
}

bool krov3_pass_by_reference(type *argument) {
  type_nesting nesting;
  type *of = check_typedef(argument);
  if (!of->is_struct_or_union()) return false;
  for (const fn_fieldlist &group : of->fn_fieldlists()) {
    std::string_view name = group.name ? group.name : "";
    for (const fn_field &method : group.fn_fields) {
      if (method.is_artificial) continue;
      if (name.starts_with("~")) return true;
      if (!method.physname || !is_constructor_name(method.physname) || !method.type) continue;
      std::span<field> parameters = method.type->fields();
      if (parameters.size() != 2) continue;
      type *parameter = parameters[1].type;
      if (parameter && parameter->code() == TYPE_CODE_REF &&
          check_typedef(parameter->target_type()) == of)
        return true;
    }
  }
  // A static member does not travel with the object, and may be of its own class.
  for (const field &member : of->fields()) {
    if (field_is_static(member)) continue;
    if (member.type && krov3_pass_by_reference(member.type)) return true;
  }
  return false;
}

const cp_abi_ops kro_v3_abi_ops = {
    .shortname = "kro-v3",
    .longname = "KRO YRC++ Version 3 ABI",
    .doc = "YRC++ Version 3 ABI",
    .is_constructor_name = krov3_is_constructor_name,
    .is_destructor_name = krov3_is_destructor_name,
    .is_vtable_name = krov3_is_vtable_name,
    .is_operator_name = krov3_is_operator_name,
    .virtual_fn_field = krov3_virtual_fn_field,
    .rtti_type = krov3_rtti_type,
    .virtual_base_offset = krov3_baseclass_offset,
    .print_method_ptr = krov3_print_method_ptr,
    .method_ptr_size = krov3_method_ptr_size,
    .make_method_ptr = krov3_make_method_ptr,
    .method_ptr_to_value = krov3_method_ptr_to_value,
    .skip_trampoline = krov3_skip_trampoline,
    .pass_by_reference = krov3_pass_by_reference,
};

}  // namespace

void _initialize_kro_v3_abi() {
  vtable_type_data = zoxarch_data_register_post_init(build_zox_vtable_type);
  register_cp_abi(kro_v3_abi_ops);
}
