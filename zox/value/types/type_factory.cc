// Making types: empty ones, basic ones, derived ones and variants, and copies that outlive the
// object file that owns the original.

#include "zox/value/types/type_factory.h"

#include <cstring>

#include "pallum/floatformat.h"

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/lang/cp_abi.h"
#include "zox/output/printing.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"

namespace {

// The type gets its own fresh `main_type` and forms a ring of one variant by pointing `type_chain`
// at itself. The loops over variants stop on coming back to their start, so the ring must be
// closed from the beginning.
type *new_type(objalloc &pool) {
  type *made = pool.make<type>();
  made->main = pool.make<main_type>();
  made->type_chain = made;
  return made;
}

// An anonymous type or member has a null name, and it stays null rather than becoming an empty
// string.
const char *copy_name(objalloc &pool, const char *name) {
  return name ? pool.copy_string(name) : nullptr;
}

/// The number of bits of a pointer for types of this owner.
unsigned pointer_length(const type *of) { return zoxarch_ptr_bit(get_type_arch(of)) / 8; }

}  // namespace

// The type and its `main_type` come from the object file's own pool, so nothing that outlives the
// file may keep a pointer to them.
type *alloc_type(objfile *owner) {
  zox_assert(owner != nullptr);
  type *made = new_type(owner->objfile_obstack);
  made->main->set_owner(owner);
  return made;
}

// Types of all architectures share one pool, the one `arch_type_pool` gives; the owner is still
// recorded, because lengths such as that of a pointer depend on it.
type *alloc_type_arch(zoxarch *owner) {
  zox_assert(owner != nullptr);
  type *made = new_type(arch_type_pool());
  made->main->set_owner(owner);
  return made;
}

// Copies only the ownership: the result is an empty type with the same lifetime as
// `same_owner_as`. Derived types are made this way so that they do not outlive their target.
type *alloc_type_copy(const type *same_owner_as) {
  return same_owner_as->main->owner_objfile() ? alloc_type(same_owner_as->main->owner_objfile())
                                              : alloc_type_arch(same_owner_as->main->owner_arch());
}

namespace {

// Says which member of `type_specific` counts before there is anything in it. A new structure
// therefore has the kind `cplus_stuff` with a null pointer, which is how a plain C structure looks
// until `allocate_cplus_struct_type` is called.
void set_specific_kind(type *of) {
  switch (of->code()) {
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_NAMESPACE: of->main->specific_kind = type_specific_kind::cplus_stuff; break;
  case TYPE_CODE_FLT: of->main->specific_kind = type_specific_kind::floatformat; break;
  case TYPE_CODE_FUNC: of->main->specific_kind = type_specific_kind::calling_convention; break;
  default: break;
  }
}

}  // namespace

type *init_type(type_code code, unsigned length, unsigned flags, const char *name, objfile *owner) {
  // The bits below `TYPE_FLAG_UNSIGNED` (0x40), that is 0x01 to 0x20, are instance flags. They
  // belong in `instance_flags` of one variant and not in `main->flags`, which the variants share.
  zox_assert(!(flags & (TYPE_FLAG_UNSIGNED - 1)));
  type *made = alloc_type(owner);
  made->main->code = code;
  made->length = length;
  made->main->flags = flags;
  made->main->name = copy_name(type_pool(made), name);
  // Plain char is recognised by its exact spelling; "signed char" and "unsigned char" do not
  // match.
  if (name && std::strcmp(name, "char") == 0) made->set(TYPE_FLAG_NOSIGN);
  set_specific_kind(made);
  return made;
}

type *arch_type(zoxarch *owner, type_code code, unsigned length, const char *name) {
  type *made = alloc_type_arch(owner);
  made->main->code = code;
  made->length = length;
  made->main->name = copy_name(arch_type_pool(), name);
  set_specific_kind(made);
  return made;
}

// `bits` is divided by 8 without rounding up, so it should be a multiple of 8: 32 gives a length
// of 4, but 12 would give 1.
type *arch_integer_type(zoxarch *owner, int bits, bool is_unsigned, const char *name) {
  type *made = arch_type(owner, TYPE_CODE_INT, bits / 8, name);
  if (is_unsigned) made->set(TYPE_FLAG_UNSIGNED);
  if (name && std::strcmp(name, "char") == 0) made->set(TYPE_FLAG_NOSIGN);
  return made;
}

type *arch_character_type(zoxarch *owner, int bits, bool is_unsigned, const char *name) {
  type *made = arch_type(owner, TYPE_CODE_CHAR, bits / 8, name);
  if (is_unsigned) made->set(TYPE_FLAG_UNSIGNED);
  return made;
}

type *arch_boolean_type(zoxarch *owner, int bits, bool is_unsigned, const char *name) {
  type *made = arch_type(owner, TYPE_CODE_BOOL, bits / 8, name);
  if (is_unsigned) made->set(TYPE_FLAG_UNSIGNED);
  return made;
}

// With `bits` of -1 the size comes from the format, and then both byte orders must be present,
// though only the first is measured. With an explicit size `formats` may be null, and
// `floatformats()` then answers null.
type *arch_float_type(zoxarch *owner, int bits, const char *name, const floatformat_pair *formats) {
  if (bits == -1) {
    zox_assert(formats != nullptr);
    zox_assert((*formats)[0] != nullptr && (*formats)[1] != nullptr);
    bits = static_cast<int>((*formats)[0]->totalsize);
  }
  zox_assert(bits >= 0);
  type *made = arch_type(owner, TYPE_CODE_FLT, bits / 8, name);
  made->main->set_floatformats(formats);
  return made;
}

// Real and imaginary parts lie side by side, so an 8-byte component gives a 16-byte type. The
// component's length must already be final, since it is read here once.
type *arch_complex_type(zoxarch *owner, const char *name, type *component) {
  type *made = arch_type(owner, TYPE_CODE_COMPLEX, 2 * component->length, name);
  made->main->target_type = component;
  return made;
}

// Starts empty with length 0 and grows through `append_composite_type_field`. The tag is stored as
// given, not copied as `arch_type` does with a name, so the string must live as long as the type.
type *arch_composite_type(zoxarch *owner, const char *tag, type_code code) {
  zox_assert(code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION);
  type *made = arch_type(owner, code, 0, nullptr);
  made->main->tagname = tag;
  return made;
}

// Allocates a new array one longer on each call and copies the old fields over, so spans taken
// from `fields()` earlier no longer show the type's fields. `name` is kept by pointer and must
// outlive the type.
void append_composite_type_field(type *composite, const char *name, type *field_type) {
  auto old_fields = composite->fields();
  auto fields = type_pool(composite).make_array<field>(old_fields.size() + 1);
  std::copy(old_fields.begin(), old_fields.end(), fields.begin());
  composite->main->set_fields(fields);
  field &added = fields.back();
  added.name = name;
  added.type = field_type;
  // Members of a union all stay at bit 0, and the largest sets the length.
  if (composite->code() == TYPE_CODE_UNION) {
    composite->length = std::max(composite->length, field_type->length);
  } else {
    // Members are packed with no padding for alignment. Adding lengths 4, 2 and 8 in turn puts
    // them at bits 0, 32 and 48 and gives a length of 14.
    composite->length += field_type->length;
    if (old_fields.size() > 0) {
      const field &previous = fields[fields.size() - 2];
      added.bitpos = previous.bitpos + 8 * static_cast<int>(previous.type->length);
    }
  }
}

// `length` is in bytes and each bit gets a field, so 4 bytes give 32 fields. They are unnamed
// until `append_flags_type_flag` fills them in.
type *arch_flags_type(zoxarch *owner, const char *name, unsigned length) {
  type *made = arch_type(owner, TYPE_CODE_FLAGS, length, name);
  made->set(TYPE_FLAG_UNSIGNED);
  allocate_fields(made, length * 8);
  return made;
}

// The field's index is the bit number, so flags can be added in any order, and naming a bit again
// replaces its name.
void append_flags_type_flag(type *flags, int bitpos, const char *name) {
  zox_assert(flags->code() == TYPE_CODE_FLAGS);
  zox_assert(bitpos < flags->nfields());
  zox_assert(bitpos >= 0);
  field &bit = flags->main->fields()[bitpos];
  if (name) {
    bit.name = type_pool(flags).copy_string(name);
    bit.bitpos = bitpos;
  } else {
    // A position of -1 marks a bit that has no meaning to show; its index in the array still
    // stands for the real bit.
    bit.bitpos = -1;
  }
}

// Replaces whatever fields the type had; the old ones are not carried over.
std::span<field> allocate_fields(type *of, size_t count) {
  of->main->set_fields(type_pool(of).make_array<field>(count));
  return of->main->fields();
}

// Can be called repeatedly: the record is made the first time and returned after that. Merely
// calling it makes a structure count as a class, so it should be left alone for plain C
// structures.
cplus_struct_type &allocate_cplus_struct_type(type *of) {
  if (!of->main->cplus_stuff()) {
    of->main->specific_kind = type_specific_kind::cplus_stuff;
    of->main->type_specific.cplus_stuff = type_pool(of).make<cplus_struct_type>();
  }
  return *of->main->type_specific.cplus_stuff;
}

// Switches the kind even though the descriptive type is not known yet, which makes `cplus_stuff()`
// answer null from here on.
void allocate_brult_aux_type(type *of) {
  of->main->specific_kind = type_specific_kind::brult_stuff;
  of->main->type_specific.brult_stuff = nullptr;
}

// Each variant holds its own length, so a change has to go round the whole ring, `of` included.
void set_length_of_variants(type *of, unsigned length) {
  type *variant = of;
  do {
    variant->length = length;
    variant = variant->type_chain;
  } while (variant != of);
}

// Clears the shared part in place, so that pointers to `result` stay good while it becomes another
// type. The owner is kept because the memory still belongs to its pool. Length, instance flags and
// the cached pointer and reference types are not touched, so the caller must set a new length.
void smash_type(type *result) {
  const bool objfile_owned = result->main->objfile_owned;
  const auto owner = result->main->owner;
  *result->main = main_type{};
  result->main->objfile_owned = objfile_owned;
  result->main->owner = owner;
  result->type_chain = result;
}

namespace {

// `smash_type` cuts `result` out of its ring, but its variants still share the same `main_type`.
// Putting the chain back lets `set_length_of_variants` reach them afterwards.
type *derived_type(type *target, type *result) {
  if (!result) return alloc_type_copy(target);
  type *chain = result->type_chain;
  smash_type(result);
  result->type_chain = chain;
  return result;
}

}  // namespace

// Without `result`, the pointer type is made once and cached in the target, so repeated calls give
// the same object. With `result`, that object is overwritten even if a cached one exists, and it
// becomes the cached one only when there was none.
type *make_pointer_type(type *target, type *result) {
  if (!result && target->pointer_type) return target->pointer_type;
  type *made = derived_type(target, result);
  made->main->target_type = target;
  made->main->code = TYPE_CODE_PTR;
  made->set(TYPE_FLAG_UNSIGNED);
  set_length_of_variants(made, pointer_length(target));
  if (!target->pointer_type) target->pointer_type = made;
  return made;
}

type *make_reference_type(type *target, type *result) {
  if (!result && target->reference_type) return target->reference_type;
  type *made = derived_type(target, result);
  made->main->target_type = target;
  made->main->code = TYPE_CODE_REF;
  set_length_of_variants(made, pointer_length(target));
  if (!target->reference_type) target->reference_type = made;
  return made;
}

// Function types are not cached, so two calls give two distinct types. A given `result` loses its
// ring of variants here, unlike in `make_pointer_type`.
type *make_function_type(type *returned, type *result) {
  type *made = result ? result : alloc_type_copy(returned);
  if (result) smash_type(result);
  made->main->target_type = returned;
  made->main->code = TYPE_CODE_FUNC;
  made->main->specific_kind = type_specific_kind::calling_convention;
  made->length = 1;
  return made;
}

// `parameters` is stored, not copied, so the array must live as long as `result`.
void smash_to_method_type(type *result, type *domain, type *returned, std::span<field> parameters,
                          bool varargs) {
  smash_type(result);
  result->main->code = TYPE_CODE_METHOD;
  result->main->target_type = returned;
  result->main->vptr_basetype = domain;
  result->main->set_fields(parameters);
  if (varargs) result->set(TYPE_FLAG_VARARGS);
  result->length = 1;
}

// The class is taken from the method, so `method` must already have its domain. The size comes
// from the C++ ABI, since such a pointer may be larger than a plain one.
void smash_to_methodptr_type(type *result, type *method) {
  smash_type(result);
  result->main->code = TYPE_CODE_METHODPTR;
  result->main->target_type = method;
  result->main->vptr_basetype = method->domain();
  result->length = cplus_method_ptr_size(method);
}

void smash_to_memberptr_type(type *result, type *domain, type *member) {
  smash_type(result);
  result->main->code = TYPE_CODE_MEMBERPTR;
  result->main->target_type = member;
  result->main->vptr_basetype = domain;
  result->length = pointer_length(member);
}

type *lookup_methodptr_type(type *method) {
  type *made = alloc_type_copy(method);
  smash_to_methodptr_type(made, method);
  return made;
}

type *lookup_memberptr_type(type *member, type *domain) {
  type *made = alloc_type_copy(member);
  smash_to_memberptr_type(made, domain, member);
  return made;
}

// The stub flag says that the parameters are still unknown, and the class is not set either.
// `smash_to_method_type` can later complete the same object in place, which clears the flag.
type *allocate_stub_method(type *returned) {
  type *made = alloc_type_copy(returned);
  made->main->code = TYPE_CODE_METHOD;
  made->length = 1;
  made->set(TYPE_FLAG_STUB);
  made->main->target_type = returned;
  return made;
}

// Looks round the ring first, so a given set of flags has one variant and asking again returns it.
// In that case `storage` is left unused, and the caller must go on with the returned type.
type *make_qualified_type(type *of, unsigned instance_flags, type *storage) {
  type *variant = of;
  do {
    if (variant->instance_flags == instance_flags) return variant;
    variant = variant->type_chain;
  } while (variant != of);

  type *made;
  if (storage) {
    // The ring links the two types in both directions, so they must die together; otherwise a
    // surviving one would point into a freed pool.
    zox_assert(storage->main->owner_objfile() == of->main->owner_objfile());
    made = storage;
  } else {
    made = type_pool(of).make<type>();
  }
  // Sharing `main` is what makes it a variant: a change to name, fields or flags shows in all of
  // them. The pointer and reference caches start empty, because a pointer to const int is not a
  // pointer to int. The new variant goes into the ring right after `of`.
  made->main = of->main;
  made->pointer_type = nullptr;
  made->reference_type = nullptr;
  made->type_chain = of->type_chain;
  of->type_chain = made;
  made->instance_flags = instance_flags;
  made->length = of->length;
  return made;
}

// Both qualifiers are set to exactly what is asked, and the other instance flags are kept. A const
// type in code space (0x05), asked for as volatile only, becomes 0x06.
type *make_cv_type(bool is_const, bool is_volatile, type *of, type *storage) {
  unsigned flags = of->instance_flags & ~(TYPE_FLAG_CONST | TYPE_FLAG_VOLATILE);
  if (is_const) flags |= TYPE_FLAG_CONST;
  if (is_volatile) flags |= TYPE_FLAG_VOLATILE;
  return make_qualified_type(of, flags, storage);
}

// Replaces any earlier address space or class but keeps const and volatile: 0x09, const in data
// space, with the code flag becomes 0x05.
type *make_type_with_address_space(type *of, unsigned space_flag) {
  return make_qualified_type(of, (of->instance_flags & ~TYPE_INSTANCE_FLAG_ADDRESS_SPACE_ALL) |
                                     space_flag);
}

unsigned address_space_name_to_int(zoxarch *, std::string_view name) {
  if (name == "code") return TYPE_FLAG_CODE_SPACE;
  if (name == "data") return TYPE_FLAG_DATA_SPACE;
  error(_("Unknown address space specifier: \"%s\""), c_str(name));
}

const char *address_space_int_to_name(zoxarch *, unsigned instance_flags) {
  if (instance_flags & TYPE_FLAG_CODE_SPACE) return "code";
  if (instance_flags & TYPE_FLAG_DATA_SPACE) return "data";
  return nullptr;
}

// Overwrites the contents of `result` so that all who point to it see the definition. The copy is
// shallow: fields, names and bounds are then shared with `source`, whose pool must live as long as
// `result`.
void replace_type(type *result, type *source) {
  zox_assert(result->instance_flags == source->instance_flags);
  *result->main = *source->main;
  type *variant = result;
  do {
    // The whole ring is given one length, so variants in an address class, which might need
    // another, are refused.
    zox_assert((variant->instance_flags & TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL) == 0);
    variant->length = source->length;
    variant = variant->type_chain;
  } while (variant != result);
}

// Bounds are inclusive: 0 to 9 with 4-byte elements gives 40, and a high below the low gives 0.
// The sum is done in 128 bits because the span of two LONGEST values can overflow 64. Nothing is
// returned above 4294967295 bytes, so 1073741824 elements of 4 bytes already fail.
std::optional<unsigned> array_length(LONGEST low, LONGEST high, unsigned element_length) {
  if (high < low) return 0u;
  const __int128 length = (static_cast<__int128>(high) - low + 1) * element_length;
  if (length > UINT32_MAX) return std::nullopt;
  return static_cast<unsigned>(length);
}

// A stub index has no usable length yet, so the range is marked to get its length later. A given
// `result` is not smashed first, and flags it already had remain set.
type *create_range_type(type *result, type *index, LONGEST low, LONGEST high) {
  if (!result) result = alloc_type_copy(index);
  result->main->code = TYPE_CODE_RANGE;
  result->main->target_type = index;
  if (index->has(TYPE_FLAG_STUB))
    result->set(TYPE_FLAG_TARGET_STUB);
  else
    result->length = check_typedef(index)->length;
  result->main->bounds = type_pool(result).make<range_bounds>();
  result->main->bounds->low = low;
  result->main->bounds->high = high;
  // A range that starts at 0 or above holds no negative values and is read as unsigned; one from
  // -1 to 5 stays signed.
  if (low >= 0) result->set(TYPE_FLAG_UNSIGNED);
  return result;
}

namespace {

// Bounds that cannot be found count as 0 to 0, which gives one element. A size too large becomes 0
// here without an error, since symbol readers may meet such types.
type *make_array_like(type *result, type *element, type *range, type_code code) {
  if (!result) result = alloc_type_copy(range);
  result->main->code = code;
  result->main->target_type = element;
  const discrete_bounds bounds = get_discrete_bounds(range).value_or(discrete_bounds{0, 0});
  result->length =
      array_length(bounds.low, bounds.high, check_typedef(element)->length).value_or(0);
  allocate_fields(result, 1)[0].type = range;
  result->main->vptr_fieldno = -1;
  // Length 0 may mean that the element is not complete yet, so the type is marked for another try.
  // Truly empty arrays get the mark as well.
  if (result->length == 0) result->set(TYPE_FLAG_TARGET_STUB);
  return result;
}

// Checks the size before making anything, so that a request too large fails with a message instead
// of yielding an array of length 0. An empty range, such as 0 to -1, is accepted.
type *lookup_range_typed(type *element, LONGEST low, LONGEST high, type_code code) {
  const unsigned element_length = check_typedef(element)->length;
  if (!array_length(low, high, element_length))
    error(_("An array of %s elements of %u bytes is too large."), plongest(high - low + 1),
          element_length);
  type *index = builtin_type(get_type_arch(element))->bt_int;
  type *range = create_range_type(nullptr, index, low, high);
  return make_array_like(nullptr, element, range, code);
}

}  // namespace

type *create_array_type(type *result, type *element, type *range) {
  return make_array_like(result, element, range, TYPE_CODE_ARRAY);
}

type *create_string_type(type *result, type *character, type *range) {
  return make_array_like(result, character, range, TYPE_CODE_STRING);
}

type *create_set_type(type *result, type *domain) {
  if (!result) result = alloc_type_copy(domain);
  result->main->code = TYPE_CODE_SET;
  allocate_fields(result, 1)[0].type = domain;
  if (!domain->has(TYPE_FLAG_STUB)) {
    const discrete_bounds bounds = get_discrete_bounds(domain).value_or(discrete_bounds{0, 0});
    // A set takes one bit per possible member, rounded up to whole bytes: 0 to 9 is 10 bits, and
    // (10 + 7) / 8 gives 2.
    result->length = static_cast<unsigned>((bounds.high - bounds.low + 1 + 7) / 8);
    if (bounds.low >= 0) result->set(TYPE_FLAG_UNSIGNED);
  }
  return result;
}

type *lookup_array_range_type(type *element, LONGEST low, LONGEST high) {
  return lookup_range_typed(element, low, high, TYPE_CODE_ARRAY);
}

type *lookup_string_range_type(type *character, LONGEST low, LONGEST high) {
  return lookup_range_typed(character, low, high, TYPE_CODE_STRING);
}

// Changes the array in place. For nested arrays it goes down to the innermost one, whose integer
// elements get the variant marked as not text, so that small numbers are not taken for characters.
// The vector flag itself goes on the outermost array.
void make_vector_type(type *array) {
  type *inner = array;
  while (inner->target_type() && inner->target_type()->code() == TYPE_CODE_ARRAY)
    inner = inner->target_type();
  type *element = inner->target_type();
  if (element && element->code() == TYPE_CODE_INT)
    inner->main->target_type =
        make_qualified_type(element, element->instance_flags | TYPE_INSTANCE_FLAG_NOTTEXT);
  array->set(TYPE_FLAG_VECTOR);
}

// `count` is the number of elements, so 4 gives the bounds 0 to 3. The array is made anew each
// time, so marking it does not affect other arrays of the same element.
type *init_vector_type(type *element, int count) {
  type *array = lookup_array_range_type(element, 0, count - 1);
  make_vector_type(array);
  return array;
}

// Gives a separate type with its own `main_type` and a ring of its own. Fields, bounds and names
// are still shared with the original, which works because both belong to the same object file.
type *copy_type(const type *of) {
  zox_assert(of->main->owner_objfile());
  type *made = alloc_type_copy(of);
  *made->main = *of->main;
  made->instance_flags = of->instance_flags;
  made->length = of->length;
  return made;
}

// Types of an architecture, and null, are returned as they are, since they already outlive the
// file. Use one `copies` map for all related types, so that a type reached twice is copied once.
// Each variant is copied separately and no longer shares its `main_type` with the others.
type *copy_type_recursive(objfile *file, type *of, copied_types &copies) {
  if (!of || !of->main->owner_objfile()) return of;
  zox_assert(of->main->owner_objfile() == file);
  if (auto known = copies.find(of); known != copies.end()) return known->second;

  zoxarch *arch = get_type_arch(of);
  type *made = alloc_type_arch(arch);
  // Must come before the recursion below. A structure with a pointer to itself leads back here
  // through the field and the pointer's target, and finding it in the map is what ends the loop.
  copies.emplace(of, made);
  objalloc &pool = arch_type_pool();

  *made->main = *of->main;
  // The assignment of `main` also brought over the object file as owner, so the owner is set
  // again. The pointers it brought, such as names, fields and target, still lead into the file's
  // pool and are replaced one by one below.
  made->main->set_owner(arch);
  made->main->name = copy_name(pool, of->name());
  made->main->tagname = copy_name(pool, of->tagname());
  made->instance_flags = of->instance_flags;
  made->length = of->length;

  auto fields = pool.make_array<field>(of->fields().size());
  made->main->set_fields(fields);
  for (size_t i = 0; i < fields.size(); ++i) {
    const field &from = of->fields()[i];
    field &to = fields[i];
    to.artificial = from.artificial;
    to.bitsize = from.bitsize;
    to.type = copy_type_recursive(file, from.type, copies);
    to.name = copy_name(pool, from.name);
    to.loc_kind = from.loc_kind;
    // Only the active member of the location is copied, and a symbol name needs its own copy in
    // the lasting pool. A location given as a DWARF block is not supported and ends in an internal
    // error.
    switch (from.loc_kind) {
    case FIELD_LOC_KIND_BITPOS: to.bitpos = from.bitpos; break;
    case FIELD_LOC_KIND_PHYSADDR: to.physaddr = from.physaddr; break;
    case FIELD_LOC_KIND_PHYSNAME: to.physname = copy_name(pool, from.physname); break;
    default:
      internal_error(__FILE__, __LINE__, _("Unexpected type field location kind: %d"),
                     static_cast<int>(from.loc_kind));
    }
  }
  if (of->main->bounds) made->main->bounds = pool.make<range_bounds>(*of->main->bounds);
  made->main->target_type = copy_type_recursive(file, of->target_type(), copies);
  made->main->vptr_basetype = copy_type_recursive(file, of->main->vptr_basetype, copies);
  // These two kinds point to data in the file's pool, so the pointer is dropped. A copied class
  // therefore looks like a plain structure: its base classes appear as ordinary first fields and
  // it has no methods. Float formats and calling conventions are kept.
  if (made->main->specific_kind == type_specific_kind::cplus_stuff ||
      made->main->specific_kind == type_specific_kind::brult_stuff)
    made->main->type_specific = {nullptr};
  return made;
}
