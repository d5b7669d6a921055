// Making types.
//
// A derived type has the owner of the type it is derived from.  Where a function takes a `result`,
// a non-null one is rebuilt in place, so that what already points at it sees the new type; this is
// how readers resolve forward references.

#pragma once

#include <unordered_map>

#include "zox/value/types/type.h"

/// Where the types of architectures live, for ever.
objalloc &arch_type_pool();

// Empty types.
type *alloc_type(objfile *owner);
type *alloc_type_arch(zoxarch *owner);
type *alloc_type_copy(const type *same_owner_as);

/// `flags` are `type_flag`s.  Names may be null, and are copied.
type *init_type(type_code code, unsigned length, unsigned flags, const char *name, objfile *owner);
type *arch_type(zoxarch *owner, type_code code, unsigned length, const char *name);

type *arch_integer_type(zoxarch *owner, int bits, bool is_unsigned, const char *name);
type *arch_character_type(zoxarch *owner, int bits, bool is_unsigned, const char *name);
type *arch_boolean_type(zoxarch *owner, int bits, bool is_unsigned, const char *name);
/// With `bits` -1 the size is that of the formats; without formats they follow from the size.
type *arch_float_type(zoxarch *owner, int bits, const char *name, const floatformat_pair *formats);
type *arch_complex_type(zoxarch *owner, const char *name, type *component);

/// An empty structure or union, to be filled without padding.
type *arch_composite_type(zoxarch *owner, const char *tag, type_code code);
void append_composite_type_field(type *composite, const char *name, type *field_type);

/// A register of named bits.
type *arch_flags_type(zoxarch *owner, const char *name, unsigned length);
void append_flags_type_flag(type *flags, int bitpos, const char *name);

/// Replaces the type's fields with `count` empty ones.
std::span<field> allocate_fields(type *of, size_t count);
/// The type's C++ part, which is made if it has none.
cplus_struct_type &allocate_cplus_struct_type(type *of);
/// Makes `descriptive_type()` meaningful.
void allocate_brult_aux_type(type *of);

type *make_pointer_type(type *target, type *result);
type *make_reference_type(type *target, type *result);
type *make_function_type(type *returned, type *result);
inline type *lookup_pointer_type(type *target) { return make_pointer_type(target, nullptr); }
inline type *lookup_reference_type(type *target) { return make_reference_type(target, nullptr); }
inline type *lookup_function_type(type *returned) { return make_function_type(returned, nullptr); }

/// Empties a type, but for its owner and length.
void smash_type(type *result);
/// The parameters are not copied.
void smash_to_method_type(type *result, type *domain, type *returned, std::span<field> parameters,
                          bool varargs);
void smash_to_methodptr_type(type *result, type *method);
void smash_to_memberptr_type(type *result, type *domain, type *member);
type *lookup_methodptr_type(type *method);
type *lookup_memberptr_type(type *member, type *domain);
type *allocate_stub_method(type *returned);

/// The variant with exactly these `type_instance_flag`s; `storage` is used if it must be made.
type *make_qualified_type(type *of, unsigned instance_flags, type *storage = nullptr);
type *make_cv_type(bool is_const, bool is_volatile, type *of, type *storage = nullptr);
type *make_type_with_address_space(type *of, unsigned space_flag);
unsigned address_space_name_to_int(zoxarch *arch, std::string_view name);
/// Null for the ordinary space.
const char *address_space_int_to_name(zoxarch *arch, unsigned instance_flags);

void set_length_of_variants(type *of, unsigned length);

/// Gives `result` and all its variants the definition of `source`.
void replace_type(type *result, type *source);

/// The size of an array with those bounds; nothing if no type can be that large.
std::optional<unsigned> array_length(LONGEST low, LONGEST high, unsigned element_length);

type *create_range_type(type *result, type *index, LONGEST low, LONGEST high);
/// An array too large for a length gets length 0.
type *create_array_type(type *result, type *element, type *range);
type *create_string_type(type *result, type *character, type *range);
type *create_set_type(type *result, type *domain);
/// These two are for sizes that the user chooses, and throw for one that is too large.
type *lookup_array_range_type(type *element, LONGEST low, LONGEST high);
type *lookup_string_range_type(type *character, LONGEST low, LONGEST high);
void make_vector_type(type *array);
type *init_vector_type(type *element, int count);

/// A new main record that shares the parts of the old.
type *copy_type(const type *of);

/// The copies made so far while values are rescued from one object file.
using copied_types = std::unordered_map<const type *, type *>;

/// A deep copy that the architecture owns, if `file` owns the type; otherwise the type itself.
type *copy_type_recursive(objfile *file, type *of, copied_types &copies);
