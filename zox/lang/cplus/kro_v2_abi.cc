// The older C++ ABI: old-style mangled names, virtual tables reached through the field that
// `vptr_fieldno` names, tables of pointers or of {delta, index, function} entries, and virtual
// bases reached through pointer fields that the compiler adds.

#include "pallum/char_class.h"
#include "pallum/demangle/demangle.h"
#include "zox/base/errors.h"
#include "zox/lang/cp_abi.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"
#include "zox/value/arithmetic.h"
#include "zox/value/operations.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

// A constructor has no name of its own in this mangling, just two underscores and then the class:
// "__3Foo" passes on its digit, while 'Q' and 't' introduce qualified and template classes.
// "__ct__" is the other spelling accepted.
bool krov2_is_constructor_name(std::string_view name) {
  if (name.size() >= 3 && name[0] == '_' && name[1] == '_' &&
      (is_digit(name[2]) || name[2] == 'Q' || name[2] == 't'))
    return true;
  return name.starts_with("__ct__");
}

// The length test comes first because a string_view has no terminator to stop the indexing at a
// short name.
bool krov2_is_destructor_name(std::string_view name) {
  if (name.size() >= 3 && name[0] == '_' && is_cplus_marker(name[1]) && name[2] == '_') return true;
  return name.starts_with("__dt__");
}

// Accepts "_vt" or "_VT" followed by a marker character, or the prefix "__vt_".
// krov2_value_rtti_type relies on this test to tell a table from other symbols.
bool krov2_is_vtable_name(std::string_view name) {
  if (name.size() >= 4 && name[0] == '_' &&
      ((name[1] == 'v' && name[2] == 't') || (name[1] == 'V' && name[2] == 'T')) &&
      is_cplus_marker(name[3]))
    return true;
  return name.starts_with("__vt_");
}

bool krov2_is_operator_name(std::string_view name) { return name.starts_with("operator"); }

// Converts the object to the class that holds the table pointer, reads the table from it, picks
// the method's entry, and returns the function cast to the method's type. `object` is replaced
// only at the end, so an error on the way leaves the caller's value as it was.
value *krov2_virtual_fn_field(value *&object, const fn_field &method, type *owner) {
  value *arg = object;
  type *object_type = check_typedef(value_type(arg));
  // The class whose table is used comes from the method if it names one, then from the owner's
  // type, and failing both is the object's own type.
  type *context = method.fcontext ? method.fcontext : check_typedef(owner)->main->vptr_basetype;
  if (!context) context = object_type;
  if (check_typedef(context) != object_type)
    arg = value_ind(value_cast(lookup_pointer_type(context), value_addr(arg)));

  type *holder_type = check_typedef(value_type(arg));
  std::optional<vptr_field> vptr = get_vptr_fieldno(holder_type);
  if (!vptr) error(_("I'm confused:  virtual function table has bad type"));
  value *table = value_primitive_field(arg, 0, vptr->fieldno, holder_type);

  type *table_type = check_typedef(value_type(table));
  int index = method.vtable_index();
  value *entry;
  if (table_type->code() == TYPE_CODE_PTR &&
      check_typedef(table_type->target_type())->code() == TYPE_CODE_ARRAY) {
    type *array = check_typedef(table_type->target_type());
    // Arithmetic on a pointer to an array would step over whole arrays, so the entry's address is
    // worked out by hand: index 3 with 8-byte entries lies 24 bytes into the table.
    entry = value_at(array->target_type(),
                     value_as_address(table) + index * check_typedef(array->target_type())->length);
  } else {
    entry = value_ind(value_ptradd(table, index));
  }

  type *entry_type = check_typedef(value_type(entry));
  value *function;
  if (entry_type->code() == TYPE_CODE_STRUCT) {
    // {delta, index, function}: the object moves by delta.
    LONGEST delta = value_as_long(value_field(entry, 0));
    // The method expects `this` to point at the part of the object it was written for, so the
    // object moves along with the function chosen. Tables of plain pointers carry no such
    // adjustment.
    arg = value_at_lazy(value_type(arg), value_object_address(arg) + delta);
    function = value_field(entry, 2);
  } else if (entry_type->code() == TYPE_CODE_PTR) {
    function = entry;
  } else {
    error(_("I'm confused:  virtual function table has bad type"));
  }
  function = value_cast(lookup_pointer_type(method.type), function);
  object = arg;
  return function;
}

// Identifies the class from the symbol of its virtual table: follow the object's table pointer,
// find the symbol there, demangle it and look the class up by name. A step that yields nothing
// ends with no answer, meaning that the dynamic type is unknown.
std::optional<run_time_type> krov2_value_rtti_type(value *object) {
  type *known = check_typedef(value_type(object));
  if (known->code() != TYPE_CODE_STRUCT) return std::nullopt;
  std::optional<vptr_field> vptr = get_vptr_fieldno(known);
  if (!vptr) return std::nullopt;
  run_time_type answer{.type = nullptr};
  value *holder = object;
  type *holder_type = check_typedef(vptr->holder);
  // The table pointer may be declared in a base, and its field number counts within that class, so
  // the object is converted before the field is read.
  if (holder_type != known) {
    holder = value_cast(holder_type, object);
    answer.using_enclosing = true;
  }
  value *table_pointer = value_field(holder, vptr->fieldno);
  if (value_object_address(table_pointer) == 0) return std::nullopt;
  minimal_symbol *table = lookup_minimal_symbol_by_pc(value_as_address(table_pointer));
  // An object not yet constructed may hold any bits here, so the address counts only if its symbol
  // is named like a virtual table.
  if (!table || !symbol_linkage_name(table) || !is_vtable_name(symbol_linkage_name(table)))
    return std::nullopt;
  std::optional<std::string> demangled =
      cplus_demangle(symbol_linkage_name(table), DMO_PARAMS | DMO_ANSI);
  if (!demangled) return std::nullopt;
  // Keeps the text before the first space, so "Foo virtual table" gives "Foo". Without a space,
  // the whole text is kept.
  std::string class_name = demangled->substr(0, demangled->find(' '));
  type *run_time = cp_lookup_rtti_type(class_name, nullptr);
  if (!run_time) return std::nullopt;
  answer.type = run_time;
  type *resolved = check_typedef(run_time);
  // With at most one base the value is reported as full, and `top` keeps its default of -1.
  if (resolved->n_baseclasses() <= 1) {
    answer.full = true;
  } else if (std::optional<vptr_field> own = get_vptr_fieldno(resolved)) {
    answer.top = resolved->fields()[own->fieldno].bitpos / 8;
    if (answer.top > 0 && resolved->length <= known->length) answer.full = true;
  }
  return answer;
}

/// Whether a field is the pointer the compiler adds to reach a virtual base.
bool is_vbase_pointer(const field &member, type *base) {
  std::string_view name = member.name ? member.name : "";
  std::string_view class_name;
  if (name.size() > 4 && name[0] == '_' && name[1] == 'v' && name[2] == 'b' &&
      is_cplus_marker(name[3])) {
    class_name = name.substr(4);
  } else if (name.starts_with("__vb_")) {
    class_name = name.substr(5);
  } else {
    return false;
  }
  (void)class_name;
  type *pointer = member.type ? check_typedef(member.type) : nullptr;
  if (!pointer || pointer->code() != TYPE_CODE_PTR) return false;
  type *target = check_typedef(pointer->target_type());
  // One class may be described by two separate type objects, so equal names also count as a match.
  // Nameless types match by identity alone.
  if (target == base) return true;
  const char *target_name = type_name_no_tag(target);
  const char *base_name = type_name_no_tag(base);
  return target_name && base_name && std::string_view(target_name) == base_name;
}

// `contents` and `address` must both start at the `derived` object, because field positions index
// the bytes and the result is a distance from the address.
std::optional<LONGEST> krov2_baseclass_offset(type *derived, int index, byte_span contents,
                                              CORE_ADDR address) {
  type_nesting nesting;
  derived = check_typedef(derived);
  const field &wanted = derived->fields()[index];
  // An ordinary base has a fixed place recorded in the type, so no memory is needed: bit 64 gives
  // 8.
  if (!wanted.virtual_base) return wanted.bitpos / 8;
  type *base = check_typedef(wanted.type);
  std::span<field> fields = derived->fields();
  for (int i = derived->n_baseclasses(); i < static_cast<int>(fields.size()); ++i) {
    if (!is_vbase_pointer(fields[i], base)) continue;
    size_t at = fields[i].bitpos / 8;
    type *pointer = check_typedef(fields[i].type);
    // Without enough bytes to hold the pointer there is no answer, which differs from the -1
    // returned when no pointer to the base was found.
    if (at + pointer->length > contents.size()) return std::nullopt;
    CORE_ADDR base_address = unpack_pointer(pointer, contents.subspan(at));
    // The pointer holds an absolute address. The unsigned difference, taken as signed, also covers
    // a base that lies before the object: 0x1010 from 0x1000 gives 16, and 0xff0 gives -16.
    return static_cast<LONGEST>(base_address - address);
  }
  for (int i = index + 1; i < derived->n_baseclasses(); ++i) {
    std::optional<LONGEST> later = baseclass_offset(derived, i, contents, address);
    if (later && *later != 0) return later;
  }
  return -1;
}

// The operations left out stay null. Uses of pointers to methods therefore end in an error,
// trampolines are reported as 0, and pass by reference as false. The registry keeps this table's
// address, so it must have static storage.
const cp_abi_ops kro_v2_abi_ops = {
    .shortname = "kro-v2",
    .longname = "KRO YRC++ Version 2 ABI",
    .doc = "YRC++ Version 2 ABI",
    .is_constructor_name = krov2_is_constructor_name,
    .is_destructor_name = krov2_is_destructor_name,
    .is_vtable_name = krov2_is_vtable_name,
    .is_operator_name = krov2_is_operator_name,
    .virtual_fn_field = krov2_virtual_fn_field,
    .rtti_type = krov2_value_rtti_type,
    .virtual_base_offset = krov2_baseclass_offset,
};

}  // namespace

// Registration has to come first, since choosing the default looks the name up in the registry and
// fails with an internal error if it isn't there.
void _initialize_kro_v2_abi() {
  register_cp_abi(kro_v2_abi_ops);
  set_cp_abi_as_auto_default("kro-v2");
}
