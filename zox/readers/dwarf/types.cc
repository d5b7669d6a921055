// Reading DWARF types.

#include "zox/readers/dwarf/types.h"

#include <algorithm>
#include <cstring>

#include "formats/dwarf_names.h"
#include "pallum/function_ref.h"
#include "pallum/scope.h"
#include "pallum/stack_room.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/lang/language.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/constant_locations.h"
#include "zox/readers/dwarf/maintenance.h"
#include "zox/readers/dwarf/names.h"
#include "zox/readers/dwarf/per_objfile.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"

namespace {

/// How deeply the reading of one type may nest into others before it is taken for a cycle. A
/// structure is given its type before its members are read, so only a chain of types that is
/// not broken by one (a typedef of itself, say) nests without end; a chain of distinct
/// structures, each pointing to the next, nests two levels a structure, and as deeply as the
/// stack holds.
constexpr int max_type_nesting = 100'000;
int type_nesting_depth = 0;

/// A DIE of a tag that may be given a type keeps it in its slot while its unit is loaded, and
/// the file's table keeps it after that; the rare other DIEs use the table.
type *recorded_type(const die_info *die, dwarf2_cu &cu) {
  if (die->has_type_slot()) {
    if (type *given = die->given_type()) return given;
  }
  if (cu.state->die_types.elements() == 0) return nullptr;
  const auto *found = cu.state->die_types.find(dwarf2_per_objfile::die_type_key(die));
  return found ? found->made : nullptr;
}

type *set_die_type(const die_info *die, type *made, dwarf2_cu &cu) {
  if (die->has_type_slot()) {
    die->set_given_type(made);
  } else {
    cu.state->file_die_type(die, made);
  }
  return made;
}

const char *pool_copy(std::string_view text, dwarf2_cu &cu) {
  return obsavestring(text, cu.file->objfile_obstack);
}

LONGEST constant_attr(const die_info *die, dwarf_attribute_code name, LONGEST otherwise,
                      dwarf2_cu &cu) {
  found_attribute attr = dwarf2_attr(die, name, cu.unit);
  return attr ? dwarf2_get_attr_constant_value(*attr, otherwise) : otherwise;
}

const char *full_name(const die_info *die, dwarf2_cu &cu) {
  const char *name = dwarf2_name(die, cu.unit);
  if (!name) return nullptr;
  if (cu.language != language_cplus && cu.language != language_java) return name;
  std::string prefix = determine_prefix(die, cu);
  if (prefix.empty()) return name;
  return pool_copy(typename_concat(prefix, name, cu.language), cu);
}

/// The type of the DIE that a reference attribute of `die` names; an error when that DIE gives
/// none.
type *referred_type(const die_info *die, const dwarf2_attribute &attr, dwarf2_cu &cu) {
  // Most references name a type already made in the same unit, whose DIE is found there by
  // its offset; a reference into another unit is followed, so that that unit is loaded and
  // expanded.
  if (is_ref_attr(attr) && die->from_debug_types() == cu.unit.from_debug_types &&
      cu.unit.holds(die->offset) && cu.unit.holds(attr.unsigned_value)) {
    if (const die_info *named = cu.unit.find_die(attr.unsigned_value)) {
      if (type *known = recorded_type(named, cu)) return known;
    }
  }
  const die_info *type_die = follow_die_ref(die, attr, cu.unit);
  type *found = read_type_die(type_die, cu);
  if (!found) {
    dump_die_for_error(type_die);
    error(_("Dwarf Error: Problem turning type die at offset into zox type [in module %s]"),
          cu.unit.view.module);
  }
  return found;
}

/// The Ada compiler names a type that describes the layout of this one.
void set_descriptive_type(type *made, const die_info *die, dwarf2_cu &cu) {
  found_attribute attr = dwarf2_attr(die, DW_AT_BRULT_descriptive_type, cu.unit);
  if (!attr) return;
  type *descriptive = referred_type(die, *attr, cu);
  allocate_brult_aux_type(made);
  made->main->type_specific.brult_stuff = descriptive;
}

/// DW_AT_data_member_location as a byte offset.
LONGEST member_offset(const die_info *die, dwarf2_cu &cu) {
  found_attribute attr = dwarf2_attr(die, DW_AT_data_member_location, cu.unit);
  if (!attr) return 0;
  if (attr_form_is_block(attr)) return static_cast<LONGEST>(decode_locdesc(attr->block, cu.unit));
  if (attr_form_is_constant(*attr) && attr->form != DW_FORM_data4 && attr->form != DW_FORM_data8) {
    return dwarf2_get_attr_constant_value(*attr, 0);
  }
  if (attr_form_is_constant(*attr) && cu.unit.header.version >= 3) {
    // A version 3 section offset would be a location list.
    dwarf2_complex_location_expr_complaint();
    return 0;
  }
  return dwarf2_get_attr_constant_value(*attr, 0);
}

/// Members and bases without DW_AT_accessibility: private in a class, public in a struct or
/// union from version 3 on; before that, bases are private and members public.
member_access default_access(const die_info *member, const die_info *owner, dwarf2_cu &cu) {
  if (cu.unit.header.version >= 3) {
    return owner->tag() == DW_TAG_class_type ? member_access::is_private : member_access::is_public;
  }
  return member->tag() == DW_TAG_inheritance ? member_access::is_private : member_access::is_public;
}

member_access access_of(const die_info *member, const die_info *owner, dwarf2_cu &cu) {
  found_attribute attr = dwarf2_attr(member, DW_AT_accessibility, cu.unit);
  if (!attr) return default_access(member, owner, cu);
  // Ada records have no access control to show.
  bool ada = cu.language == language_ada;
  switch (attr->unsigned_value) {
  case DW_ACCESS_public: return member_access::is_public;
  case DW_ACCESS_protected: return ada ? member_access::is_public : member_access::is_protected;
  case DW_ACCESS_private: return ada ? member_access::is_public : member_access::is_private;
  default:
    complaint(&symfile_complaints, _("unsupported accessibility %d"),
              static_cast<int>(attr->unsigned_value));
    return member_access::is_public;
  }
}

struct method_group {
  const char *name;
  std::vector<fn_field> methods;
};

void add_data_member(const die_info *member, const die_info *owner, std::vector<field> &fields,
                     dwarf2_cu &cu) {
  field f;
  f.access = access_of(member, owner, cu);
  bool is_static = member->tag() == DW_TAG_variable || die_is_declaration(member, cu);
  if (is_static) {
    const char *name = dwarf2_name(member, cu.unit);
    if (!name) return fields.push_back(f);
    found_attribute linkage = dwarf2_attr(member, DW_AT_MIPS_linkage_name, cu.unit);
    f.loc_kind = FIELD_LOC_KIND_PHYSNAME;
    if (linkage && linkage->string) {
      f.physname = linkage->string;
    } else if (cu.language == language_cplus || cu.language == language_java) {
      // The definition outside the class carries the linkage name, and its symbol answers to
      // the qualified name as well.
      f.physname = full_name(member, cu);
    } else {
      f.physname = "";
    }
    f.type = die_type(member, cu);
    f.name = name;
    return fields.push_back(f);
  }
  f.type = die_type(member, cu);
  f.bitsize = static_cast<unsigned>(constant_attr(member, DW_AT_bit_size, 0, cu));
  LONGEST bitpos = member_offset(member, cu) * 8;
  if (found_attribute bit_offset = dwarf2_attr(member, DW_AT_bit_offset, cu.unit)) {
    LONGEST offset = dwarf2_get_attr_constant_value(*bit_offset, 0);
    if (zoxarch_bits_big_endian(get_objfile_arch(cu.file))) {
      bitpos += offset;
    } else {
      LONGEST bytes = constant_attr(member, DW_AT_byte_size, f.type ? f.type->length : 0, cu);
      bitpos += bytes * 8 - offset - f.bitsize;
    }
  }
  f.bitpos = static_cast<int>(bitpos);
  const char *name = dwarf2_name(member, cu.unit);
  f.name = name ? name : "";
  if (found_attribute artificial = dwarf2_attr(member, DW_AT_artificial, cu.unit);
      artificial && artificial->unsigned_value) {
    f.artificial = true;
    f.access = member_access::is_private;
  }
  fields.push_back(f);
}

void add_base_class(const die_info *base, const die_info *owner, std::vector<field> &bases,
                    dwarf2_cu &cu) {
  field f;
  f.access = access_of(base, owner, cu);
  f.bitpos = static_cast<int>(member_offset(base, cu) * 8);
  f.type = die_type(base, cu);
  f.name = f.type ? type_name_no_tag(f.type) : nullptr;
  LONGEST virtuality = constant_attr(base, DW_AT_virtuality, 0, cu);
  f.virtual_base = virtuality != 0;
  if (f.virtual_base && cu.language == language_ada) {
    error(_("unexpected virtuality in component of Ada type"));
  }
  bases.push_back(f);
}

void add_member_function(const die_info *die, type *owner, std::vector<method_group> &groups,
                         dwarf2_cu &cu) {
  if (cu.language == language_ada) error(_("unexpected member function in Ada type"));
  const char *name = dwarf2_name(die, cu.unit);
  if (!name) return;
  auto group = std::find_if(groups.begin(), groups.end(), [&](const method_group &g) {
    return std::string_view(g.name) == name;
  });
  if (group == groups.end()) group = groups.insert(groups.end(), method_group{name, {}});
  fn_field method;
  found_attribute linkage = dwarf2_attr(die, DW_AT_MIPS_linkage_name, cu.unit);
  method.physname = linkage && linkage->string ? linkage->string : "";
  type *function = read_subroutine_type(die, cu);
  type *method_type = alloc_type(cu.file);
  if (function && function->code() == TYPE_CODE_FUNC) {
    std::span<field> parameters = function->fields();
    smash_to_method_type(method_type, owner, function->target_type(), parameters,
                         function->has(TYPE_FLAG_VARARGS));
    if (parameters.empty() || !parameters[0].artificial) method.voffset = fn_field::static_voffset;
  } else {
    complaint(&symfile_complaints, _("member function type missing for '%s'"), method.physname);
  }
  method.type = method_type;
  if (dwarf2_attr(die, DW_AT_containing_type, cu.unit)) {
    method.fcontext = die_containing_type(die, cu);
  }
  if (found_attribute access = dwarf2_attr(die, DW_AT_accessibility, cu.unit)) {
    if (access->unsigned_value == DW_ACCESS_private) method.access = member_access::is_private;
    if (access->unsigned_value == DW_ACCESS_protected) method.access = member_access::is_protected;
  }
  if (found_attribute artificial = dwarf2_attr(die, DW_AT_artificial, cu.unit)) {
    method.is_artificial = artificial->unsigned_value != 0;
  }
  if (found_attribute slot = dwarf2_attr(die, DW_AT_vtable_elem_location, cu.unit)) {
    if (attr_form_is_block(slot)) {
      byte_span block = slot->block;
      bool through_pointer = !block.empty() && block[0] == DW_OP_deref;
      CORE_ADDR value = decode_locdesc(through_pointer ? block.subspan(1) : block, cu.unit);
      if (through_pointer || !method.fcontext) value /= std::max<int>(cu.unit.header.addr_size, 1);
      method.voffset = static_cast<unsigned>(value) + fn_field::first_virtual_voffset;
      if (!method.fcontext) method.fcontext = owner;
    } else {
      dwarf2_complex_location_expr_complaint();
    }
  } else if (constant_attr(die, DW_AT_virtuality, 0, cu) != 0) {
    complaint(&symfile_complaints,
              _("Member function \"%s\" (offset %d) is virtual but the vtable offset is not "
                "specified"),
              name, static_cast<int>(die->offset));
    owner->main->dynamic_state = main_type::dynamic_kind::dynamic;
  }
  group->methods.push_back(method);
}

template <typename T>
std::span<T> pool_array(const std::vector<T> &items, dwarf2_cu &cu) {
  if (items.empty()) return {};
  T *copy = static_cast<T *>(cu.file->objfile_obstack.allocate(sizeof(T) * items.size()));
  std::uninitialized_copy(items.begin(), items.end(), copy);
  return {copy, items.size()};
}

/// The field, searched from the last down to the first that is no base, whose name passes.
int last_field_named(type *t, function_ref<bool(std::string_view)> passes) {
  for (int i = t->nfields() - 1; i >= t->n_baseclasses(); --i) {
    if (const char *name = t->fields()[i].name; name && passes(name)) return i;
  }
  return -1;
}

/// One compiler names its virtual-table pointer "__vfp" and gives no containing type.
constexpr std::string_view vfp_producer = "IBM(R) XL C/C++ Advanced Edition";

/// Records which class holds the virtual-table pointer of `made`, and which field it is.
void find_vptr_field(const die_info *die, type *made, dwarf2_cu &cu) {
  if (dwarf2_attr(die, DW_AT_containing_type, cu.unit)) {
    type *holder = die_containing_type(die, cu);
    made->main->vptr_basetype = holder;
    if (holder != made) {
      made->main->vptr_fieldno = holder->main->vptr_fieldno;
      return;
    }
    bool java = cu.language == language_java;
    made->main->vptr_fieldno = last_field_named(made, [java](std::string_view name) {
      return (java && name.starts_with("vtable")) ||
             (name.starts_with("_vptr") && name.size() > 5 && is_cplus_marker(name[5]));
    });
    if (made->main->vptr_fieldno < 0) {
      complaint(&symfile_complaints,
                _("virtual function table pointer not found when defining class '%s'"),
                made->tagname() ? made->tagname() : "");
    }
    return;
  }
  found_attribute producer =
      cu.unit.root ? dwarf2_attr(cu.unit.root, DW_AT_producer, cu.unit) : nullptr;
  if (!producer || !producer->string ||
      !std::string_view(producer->string).starts_with(vfp_producer))
    return;
  int found = last_field_named(made, [](std::string_view name) { return name == "__vfp"; });
  if (found >= 0) {
    made->main->vptr_fieldno = found;
    made->main->vptr_basetype = made;
  }
}

/// One compiler describes a pointer to member function as a structure of "__pfn" and
/// "__delta"; such a structure becomes the pointer to method that it stands for.
void repair_member_function_pointer(type *made, dwarf2_cu &cu) {
  if (made->code() != TYPE_CODE_STRUCT || made->nfields() != 2) return;
  const field &pfn = made->fields()[0], &delta = made->fields()[1];
  if (!pfn.name || !delta.name || std::string_view(pfn.name) != "__pfn" ||
      std::string_view(delta.name) != "__delta" || !pfn.type) {
    return;
  }
  type *pointer = check_typedef(pfn.type);
  if (pointer->code() != TYPE_CODE_PTR) return;
  type *function = check_typedef(pointer->target_type());
  if (function->code() != TYPE_CODE_FUNC || function->nfields() == 0) return;
  type *self = check_typedef(function->fields()[0].type);
  if (self->code() != TYPE_CODE_PTR) return;
  type *method = alloc_type(cu.file);
  smash_to_method_type(method, self->target_type(), function->target_type(), function->fields(),
                       function->has(TYPE_FLAG_VARARGS));
  smash_to_methodptr_type(made, method);
}

/// The type of a declaration that names, by DW_AT_signature, the type unit that describes it;
/// null for any other DIE.
type *signatured_type(const die_info *die, dwarf2_cu &cu) {
  found_attribute signature = dwarf2_attr_no_follow(die, DW_AT_signature);
  if (!signature) return nullptr;
  const die_info *described = follow_die_ref(die, *signature, cu.unit);
  return set_die_type(die, tag_type_to_type(described, cu), cu);
}

/// The fields of the types being read, innermost last.  Types nest as they are read, and each
/// takes its fields from the end when its children are done, so that a type needs no list of
/// its own while it is made.
std::vector<field> field_stack;

/// The part of `field_stack` that one type fills; given back when the type is made.
struct field_frame {
  std::vector<field> &stack = field_stack;
  const size_t base = stack.size();

  field_frame() = default;
  field_frame(const field_frame &) = delete;
  ~field_frame() { stack.resize(base); }
  /// The fields pushed since the frame began; valid until the next push.
  std::span<field> taken() { return {stack.data() + base, stack.size() - base}; }
};

type *read_structure_type(const die_info *die, dwarf2_cu &cu) {
  if (type *described = signatured_type(die, cu)) return described;
  type *made = alloc_type(cu.file);
  made->main->code = die->tag() == DW_TAG_union_type ? TYPE_CODE_UNION : TYPE_CODE_STRUCT;
  if (dwarf2_name(die, cu.unit)) {
    if (cu.language == language_cplus || cu.language == language_java) {
      std::optional<std::string> from_methods = class_name_from_methods(die, cu);
      made->main->tagname = from_methods ? pool_copy(*from_methods, cu) : full_name(die, cu);
    } else {
      made->main->tagname = dwarf2_name(die, cu.unit);
    }
  }
  made->length = static_cast<unsigned>(constant_attr(die, DW_AT_byte_size, 0, cu));
  made->set(TYPE_STUB_SUPPORTED);
  if (die_is_declaration(die, cu)) made->set(TYPE_FLAG_STUB);
  set_descriptive_type(made, die, cu);
  set_die_type(die, made, cu);
  if (!die->child() || die_is_declaration(die, cu)) return made;

  field_frame fields;
  std::vector<field> bases;
  std::vector<method_group> groups;
  for (const die_info *child = die->child(); child; child = child->sibling()) {
    switch (child->tag()) {
    case DW_TAG_member:
    case DW_TAG_variable: add_data_member(child, die, fields.stack, cu); break;
    case DW_TAG_inheritance: add_base_class(child, die, bases, cu); break;
    case DW_TAG_subprogram: add_member_function(child, made, groups, cu); break;
    default: break;
    }
  }
  // The bases come first.
  const size_t base_count = bases.size();
  std::span<field> members = fields.taken();
  std::span<field> all = allocate_fields(made, base_count + members.size());
  std::copy(members.begin(), members.end(), std::copy(bases.begin(), bases.end(), all.begin()));
  bool non_public = std::any_of(
      all.begin(), all.end(), [](const field &f) { return f.access != member_access::is_public; });
  // Only a class with methods, bases or non-public members is more than a C structure.
  if (!groups.empty() && cu.language == language_ada) {
    error(_("unexpected member functions in Ada type"));
  }
  if (base_count || !groups.empty() || (non_public && cu.language != language_c)) {
    cplus_struct_type &cplus = allocate_cplus_struct_type(made);
    cplus.n_baseclasses = static_cast<int>(base_count);
    std::vector<fn_fieldlist> lists;
    for (method_group &group : groups) {
      lists.push_back({group.name, pool_array(group.methods, cu)});
    }
    cplus.fn_fieldlists = pool_array(lists, cu);
  }
  find_vptr_field(die, made, cu);
  repair_member_function_pointer(made, cu);
  return made;
}

/// The value of an enumerator's DW_AT_const_value, in all 64 bits. DW_FORM_sdata and
/// DW_FORM_udata carry their own sign; a fixed-size form is sign- or zero-extended by the
/// underlying type (`underlying`: 0 signed, 1 unsigned, -1 unknown); with no underlying type a
/// value that fills the enumeration's `length` is sign-extended from it and a narrower one is
/// zero-extended.
/// `negative` tells a value read as signed and below zero from one whose 64th bit is set.
struct enumerator_reading {
  LONGEST value = 0;
  bool negative = false;
};

enumerator_reading enumerator_value(const dwarf2_attribute &attr, int underlying, unsigned length) {
  int bytes = 0;
  switch (attr.form) {
  case DW_FORM_data1: bytes = 1; break;
  case DW_FORM_data2: bytes = 2; break;
  case DW_FORM_data4: bytes = 4; break;
  case DW_FORM_data8: bytes = 8; break;
  case DW_FORM_udata: return {attr.signed_value(), false};
  default: {
    const LONGEST value = dwarf2_get_attr_constant_value(attr, 0);
    return {value, value < 0};
  }
  }
  const ULONGEST raw = attr.unsigned_value;
  int sign_bits = 0;
  if (underlying == 0) {
    sign_bits = 8 * bytes;
  } else if (underlying == -1 && length > 0 && static_cast<unsigned>(bytes) >= length &&
             length <= 8) {
    sign_bits = 8 * static_cast<int>(length);
  }
  if (sign_bits == 0) return {static_cast<LONGEST>(raw), false};
  const int shift = 64 - sign_bits;
  const LONGEST value = static_cast<LONGEST>(raw << shift) >> shift;
  return {value, value < 0};
}

type *read_enumeration_type(const die_info *die, dwarf2_cu &cu) {
  if (type *described = signatured_type(die, cu)) return described;
  type *made = alloc_type(cu.file);
  made->main->code = TYPE_CODE_ENUM;
  made->main->tagname = full_name(die, cu);
  made->length = static_cast<unsigned>(constant_attr(die, DW_AT_byte_size, 0, cu));
  if (die_is_declaration(die, cu)) made->set(TYPE_FLAG_STUB);
  set_die_type(die, made, cu);
  // The underlying integer type, when the producer names one, says how a fixed-size value is
  // extended; without it a value as wide as the enumeration is taken in its own width.
  int underlying = -1;  // -1 unknown, 0 signed, 1 unsigned
  if (dwarf2_attr(die, DW_AT_type, cu.unit)) {
    type *base = check_typedef(die_type(die, cu));
    if (base->code() == TYPE_CODE_INT || base->code() == TYPE_CODE_CHAR ||
        base->code() == TYPE_CODE_BOOL) {
      underlying = base->is_unsigned() ? 1 : 0;
    }
  }
  std::vector<field> values;
  bool negative = false;
  for (const die_info *child = die->child(); child; child = child->sibling()) {
    if (child->tag() != DW_TAG_enumerator) continue;
    const char *name = dwarf2_name(child, cu.unit);
    if (!name) continue;
    field f;
    f.name = name;
    if (found_attribute attr = dwarf2_attr(child, DW_AT_const_value, cu.unit)) {
      enumerator_reading read = enumerator_value(*attr, underlying, made->length);
      f.bitpos = read.value;
      negative |= read.negative;
    }
    values.push_back(f);
  }
  std::span<field> storage = allocate_fields(made, values.size());
  std::copy(values.begin(), values.end(), storage.begin());
  if (underlying == 1 || !negative) made->set(TYPE_FLAG_UNSIGNED);
  return made;
}

type *read_range_type(const die_info *die, dwarf2_cu &cu) {
  type *index = die_type(die, cu);
  if (index->code() == TYPE_CODE_VOID) {
    complaint(&symfile_complaints, _("DW_AT_type missing from DW_TAG_subrange_type"));
    index = objfile_type(cu.file)->ot_int;
  }
  LONGEST low = constant_attr(die, DW_AT_lower_bound, cu.language == language_fortran ? 1 : 0, cu);
  LONGEST high;
  if (found_attribute upper = dwarf2_attr(die, DW_AT_upper_bound, cu.unit)) {
    high = upper->form == DW_FORM_block1 ? low - 1 : dwarf2_get_attr_constant_value(*upper, 1);
  } else if (found_attribute count = dwarf2_attr(die, DW_AT_count, cu.unit)) {
    // DWARF 3 may give the number of elements instead of the upper bound.
    high = low + dwarf2_get_attr_constant_value(*count, 0) - 1;
  } else {
    high = -1;
  }
  if (!index->is_unsigned() && index->length > 0 && index->length < 8) {
    int shift = 64 - 8 * static_cast<int>(index->length);
    low = static_cast<LONGEST>(static_cast<ULONGEST>(low) << shift) >> shift;
    high = static_cast<LONGEST>(static_cast<ULONGEST>(high) << shift) >> shift;
  }
  type *range = create_range_type(nullptr, index, low, high);
  if (const char *name = dwarf2_name(die, cu.unit)) range->main->name = name;
  if (found_attribute size = dwarf2_attr(die, DW_AT_byte_size, cu.unit)) {
    range->length = static_cast<unsigned>(size->unsigned_value);
  }
  set_descriptive_type(range, die, cu);
  return range;
}

/// DW_AT_ordering when there is one, else the language's order; but one Fortran compiler lists
/// the dimensions in reverse while laying the data out as Fortran does.
bool array_is_column_major(const die_info *die, dwarf2_cu &cu) {
  if (found_attribute ordering = dwarf2_attr(die, DW_AT_ordering, cu.unit)) {
    return dwarf2_get_attr_constant_value(*ordering, DW_ORD_row_major) == DW_ORD_col_major;
  }
  if (cu.language == language_fortran) {
    found_attribute producer =
        cu.unit.root ? dwarf2_attr_no_follow(cu.unit.root, DW_AT_producer) : nullptr;
    if (producer && producer->string && std::strstr(producer->string, "KRO F77")) return false;
  }
  const language_defn *lang = language_def(cu.language);
  return lang && lang->array_ordering == array_column_major;
}

type *read_array_type(const die_info *die, dwarf2_cu &cu) {
  type *element = die_type(die, cu);
  if (!die->child()) {
    type *range = create_range_type(nullptr, objfile_type(cu.file)->ot_int, 0, -1);
    return set_die_type(die, create_array_type(nullptr, element, range), cu);
  }
  std::vector<type *> ranges;
  for (const die_info *child = die->child(); child; child = child->sibling()) {
    if (child->tag() == DW_TAG_subrange_type) ranges.push_back(read_type_die(child, cu));
  }
  bool column_major = array_is_column_major(die, cu);
  type *result = element;
  if (column_major) {
    for (type *range : ranges) result = create_array_type(nullptr, result, range);
  } else {
    for (auto at = ranges.rbegin(); at != ranges.rend(); ++at) {
      result = create_array_type(nullptr, result, *at);
    }
  }
  if (dwarf2_attr(die, DW_AT_GNU_vector, cu.unit)) make_vector_type(result);
  if (const char *name = dwarf2_name(die, cu.unit)) result->main->name = name;
  set_descriptive_type(result, die, cu);
  return set_die_type(die, result, cu);
}

type *read_pointer_type(const die_info *die, dwarf2_cu &cu) {
  type *pointer = lookup_pointer_type(die_type(die, cu));
  LONGEST size = constant_attr(die, DW_AT_byte_size, cu.unit.header.addr_size, cu);
  LONGEST address_class = constant_attr(die, DW_AT_address_class, 0, cu);
  zoxarch *arch = get_objfile_arch(cu.file);
  if (size != pointer->length || address_class != 0) {
    if (zoxarch_address_class_type_flags_p(arch)) {
      int flags = zoxarch_address_class_type_flags(arch, static_cast<int>(size),
                                                   static_cast<int>(address_class));
      if (flags & ~TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL) {
        internal_error(__FILE__, __LINE__, "invalid address class flags");
      }
      pointer = make_type_with_address_space(pointer, flags);
    } else if (size != pointer->length) {
      complaint(&symfile_complaints, _("invalid pointer size %d"), static_cast<int>(size));
    }
  }
  pointer->length = static_cast<unsigned>(size);
  return set_die_type(die, pointer, cu);
}

type *read_base_type(const die_info *die, dwarf2_cu &cu) {
  LONGEST encoding = constant_attr(die, DW_AT_encoding, 0, cu);
  unsigned size = static_cast<unsigned>(constant_attr(die, DW_AT_byte_size, 0, cu));
  const char *name = dwarf2_name(die, cu.unit);
  if (!name) complaint(&symfile_complaints, _("DW_AT_name missing from DW_TAG_base_type"));
  bool char_language =
      cu.language == language_ada || cu.language == language_m2 || cu.language == language_pascal;
  type_code code = TYPE_CODE_INT;
  unsigned flags = 0;
  type *target = nullptr;
  switch (encoding) {
  case DW_ATE_address:
    code = TYPE_CODE_PTR;
    flags = TYPE_FLAG_UNSIGNED;
    target = init_type(TYPE_CODE_VOID, 1, 0, nullptr, cu.file);
    break;
  case DW_ATE_boolean:
    code = TYPE_CODE_BOOL;
    flags = TYPE_FLAG_UNSIGNED;
    break;
  case DW_ATE_complex_float:
    code = TYPE_CODE_COMPLEX;
    target = init_type(TYPE_CODE_FLT, size / 2, 0, nullptr, cu.file);
    break;
  case DW_ATE_float: code = TYPE_CODE_FLT; break;
  case DW_ATE_decimal_float: code = TYPE_CODE_DECFLOAT; break;
  case DW_ATE_signed: break;
  case DW_ATE_signed_char:
    if (char_language) code = TYPE_CODE_CHAR;
    break;
  case DW_ATE_unsigned: flags = TYPE_FLAG_UNSIGNED; break;
  case DW_ATE_unsigned_char:
    if (char_language) code = TYPE_CODE_CHAR;
    flags = TYPE_FLAG_UNSIGNED;
    break;
  default: {
    const char *encoding_name = dwarf_encoding_name(encoding);
    complaint(&symfile_complaints, _("unsupported DW_AT_encoding: '%s'"),
              encoding_name ? encoding_name : "DW_ATE_<unknown>");
    break;
  }
  }
  type *made = init_type(code, size, flags, name, cu.file);
  made->main->target_type = target;
  if (name && std::string_view(name) == "char") made->set(TYPE_FLAG_NOSIGN);
  return set_die_type(die, made, cu);
}

type *read_typedef(const die_info *die, dwarf2_cu &cu) {
  type *made = init_type(TYPE_CODE_TYPEDEF, 0, TYPE_FLAG_TARGET_STUB, nullptr, cu.file);
  made->main->name = full_name(die, cu);
  set_die_type(die, made, cu);
  made->main->target_type = die_type(die, cu);
  return made;
}

type *read_namespace_type(const die_info *die, dwarf2_cu &cu) {
  if (found_attribute extension = dwarf2_attr_no_follow(die, DW_AT_extension)) {
    return set_die_type(die, read_type_die(follow_die_ref(die, *extension, cu.unit), cu), cu);
  }
  const char *name = dwarf2_name(die, cu.unit);
  std::string qualified = typename_concat(determine_prefix(die, cu),
                                          name ? name : "(anonymous namespace)", cu.language);
  type *made = init_type(TYPE_CODE_NAMESPACE, 0, 0, nullptr, cu.file);
  made->main->name = made->main->tagname = pool_copy(qualified, cu);
  return set_die_type(die, made, cu);
}

type *read_member_pointer_type(const die_info *die, dwarf2_cu &cu) {
  type *target = die_type(die, cu);
  type *resolved = check_typedef(target);
  if (resolved->code() == TYPE_CODE_METHOD) {
    return set_die_type(die, lookup_methodptr_type(resolved), cu);
  }
  type *domain = die_containing_type(die, cu);
  if (resolved->code() == TYPE_CODE_FUNC) {
    // A member function: a method of the containing class.
    type *method = alloc_type(cu.file);
    smash_to_method_type(method, domain, resolved->target_type(), resolved->fields(),
                         resolved->has(TYPE_FLAG_VARARGS));
    return set_die_type(die, lookup_methodptr_type(method), cu);
  }
  return set_die_type(die, lookup_memberptr_type(target, domain), cu);
}

}  // namespace

type *read_subroutine_type(const die_info *die, dwarf2_cu &cu) {
  if (type *known = recorded_type(die, cu)) return known;
  type *function = make_function_type(die_type(die, cu), alloc_type(cu.file));
  found_attribute prototyped = dwarf2_attr(die, DW_AT_prototyped, cu.unit);
  if ((prototyped && prototyped->unsigned_value) || cu.language == language_cplus ||
      cu.language == language_java || cu.language == language_pascal) {
    function->set(TYPE_FLAG_PROTOTYPED);
  }
  function->main->set_calling_convention(
      static_cast<int>(constant_attr(die, DW_AT_calling_convention, DW_CC_normal, cu)));
  set_die_type(die, function, cu);
  field_frame parameters;
  for (const die_info *child = die->child(); child; child = child->sibling()) {
    if (child->tag() == DW_TAG_unspecified_parameters) function->set(TYPE_FLAG_VARARGS);
    if (child->tag() != DW_TAG_formal_parameter) continue;
    field parameter;
    found_attribute artificial = dwarf2_attr(child, DW_AT_artificial, cu.unit);
    parameter.artificial = artificial && artificial->unsigned_value;
    parameter.type = die_type(child, cu);
    parameters.stack.push_back(parameter);
  }
  std::span<field> taken = parameters.taken();
  std::span<field> storage = allocate_fields(function, taken.size());
  std::copy(taken.begin(), taken.end(), storage.begin());
  return function;
}

type *die_type(const die_info *die, dwarf2_cu &cu) {
  found_attribute attr = dwarf2_attr(die, DW_AT_type, cu.unit);
  if (!attr) return objfile_type(cu.file)->ot_void;
  return referred_type(die, *attr, cu);
}

type *die_containing_type(const die_info *die, dwarf2_cu &cu) {
  type *found = nullptr;
  if (found_attribute attr = dwarf2_attr(die, DW_AT_containing_type, cu.unit)) {
    const die_info *type_die = follow_die_ref(die, *attr, cu.unit);
    found = read_type_die(type_die, cu);
    if (!found) dump_die_for_error(type_die);
  }
  if (!found) {
    error(_("Dwarf Error: Problem turning containing type into zox type [in module %s]"),
          cu.unit.view.module);
  }
  return found;
}

type *tag_type_to_type(const die_info *die, dwarf2_cu &cu) {
  type *found = read_type_die(die, cu);
  if (!found) {
    dump_die_for_error(die);
    error(_("Dwarf Error: Cannot find type of die [in module %s]"), cu.unit.view.module);
  }
  return found;
}

namespace {

/// Whether the DIE is one of the unit's, so that its references resolve in that unit.
bool held_by(const die_info *die, const dwarf2_unit &unit) {
  return die->from_debug_types() == unit.from_debug_types && unit.holds(die->offset);
}

}  // namespace

type *read_type_die(const die_info *die, dwarf2_cu &cu) {
  if (type *known = recorded_type(die, cu)) return known;
  // A reference may lead into another unit, a type unit say: its DIEs are read in that unit,
  // where their own references point.
  if (!held_by(die, cu.unit) && cu.state) {
    if (dwarf2_unit *holder = dwarf2_unit_holding(*cu.state, die)) {
      dwarf2_cu there{.unit = *holder,
                      .per_cu = holder->per_cu,
                      .state = cu.state,
                      .file = cu.file,
                      .language = holder->language,
                      .text_offset = cu.text_offset,
                      .ranges = cu.ranges,
                      .loc = cu.loc,
                      .section_at_zero = cu.section_at_zero,
                      .processing_has_namespace_info = holder->has_namespace_info};
      if (holder->root) dwarf2_find_base_address(holder->root, there);
      return read_type_die(die, there);
    }
  }
  depth_guard guard(type_nesting_depth, max_type_nesting);
  if (guard.exceeded() || stack_running_out()) {
    complaint(&symfile_complaints, _("type of the DIE at offset 0x%lx refers to itself"),
              static_cast<unsigned long>(die->offset));
    return set_die_type(die, init_type(TYPE_CODE_ERROR, 0, 0, "<cyclic type>", cu.file), cu);
  }
  switch (die->tag()) {
  case DW_TAG_class_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
  case DW_TAG_interface_type: return read_structure_type(die, cu);
  case DW_TAG_enumeration_type: return read_enumeration_type(die, cu);
  case DW_TAG_array_type: return read_array_type(die, cu);
  case DW_TAG_pointer_type: return read_pointer_type(die, cu);
  case DW_TAG_reference_type: {
    type *reference = lookup_reference_type(die_type(die, cu));
    reference->length =
        static_cast<unsigned>(constant_attr(die, DW_AT_byte_size, cu.unit.header.addr_size, cu));
    return set_die_type(die, reference, cu);
  }
  case DW_TAG_ptr_to_member_type: return read_member_pointer_type(die, cu);
  case DW_TAG_const_type: {
    type *target = die_type(die, cu);
    return set_die_type(die, make_cv_type(true, target->has(TYPE_FLAG_VOLATILE), target), cu);
  }
  case DW_TAG_volatile_type: {
    type *target = die_type(die, cu);
    return set_die_type(die, make_cv_type(target->has(TYPE_FLAG_CONST), true, target), cu);
  }
  case DW_TAG_restrict_type:
    // C's restrict changes nothing that the debugger shows: the type is its target.
    return set_die_type(die, die_type(die, cu), cu);
  case DW_TAG_subroutine_type:
  case DW_TAG_subprogram:
  case DW_TAG_inlined_subroutine: return read_subroutine_type(die, cu);
  case DW_TAG_typedef: return read_typedef(die, cu);
  case DW_TAG_subrange_type: return set_die_type(die, read_range_type(die, cu), cu);
  case DW_TAG_base_type: return read_base_type(die, cu);
  case DW_TAG_namespace: return read_namespace_type(die, cu);
  case DW_TAG_set_type: return set_die_type(die, create_set_type(nullptr, die_type(die, cu)), cu);
  case DW_TAG_unspecified_type:
    return set_die_type(die, init_type(TYPE_CODE_VOID, 0, 0, dwarf2_name(die, cu.unit), cu.file),
                        cu);
  default:
    complaint(&symfile_complaints, _("unexpected tag in read_type_die: '%s'"),
              dwarf_tag_name_or_unknown(die->tag()));
    return nullptr;
  }
}

std::string determine_prefix(const die_info *die, dwarf2_cu &cu) {
  if (cu.language != language_cplus && cu.language != language_java) return "";
  return die_parent_scope(die, cu);
}
