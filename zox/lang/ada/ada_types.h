// What the Ada compiler's types mean beyond their DWARF shape: character and string types,
// fixed-point types (whose small and delta are written into the type's name after "___XF_"),
// range types seen through to their base, aligner wrappers, and the kinds of record fields
// that encode parents, representations and variant parts.
//
// Every test here takes a type that may be null and answers false or null for it.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <span>

#include "pallum/bytes.h"
#include "zox/base/defs.h"

/// `check_typedef`; null for null.
type *ada_check_typedef(type *of);
/// The type's name, else its tag name.
const char *ada_type_name(type *of);
/// An integer as the compiler writes it in names: decimal digits, then "m" when negative.
/// Advances `at` past it.
std::optional<LONGEST> ada_scan_number(std::string_view text, size_t &at);
/// Follows range types to the type they range over.
type *base_type(type *of);

bool ada_is_character_type(type *of);
bool ada_is_system_address_type(type *of);
/// A one-dimensional array of characters.
bool ada_is_string_type(type *of);

bool ada_is_fixed_point_type(type *of);
/// The delta of a fixed-point type; −1 when its name does not give one.
long double ada_delta(type *of);
/// The small: what one step of the stored integer is worth.
long double scaling_factor(type *of);
long double ada_fixed_to_float(type *of, LONGEST stored);
/// The stored integer nearest to `real`.
LONGEST ada_float_to_fixed(type *of, long double real);

/// The value converted to a fixed-point type, through its real value.
value *cast_to_fixed(type *to, value *from);
/// A fixed-point value's real value as a value of the (floating) type.
value *cast_from_fixed(type *to, value *from);

/// A record whose one field "F" holds the real object at some alignment.
bool ada_is_aligner_type(type *of);
/// The parallel type named by the type's name and `suffix` ("___XVS", "___XA"...), or null.
type *ada_find_parallel_type(type *of, std::string_view suffix);
/// The parallel type of exactly that name: from the chain of descriptive types the reader left
/// with the type, or by name when it left none.
type *ada_find_parallel_type_with_name(type *of, std::string_view name);
/// The real type of a record that a parallel "___XVS" type names; else the type itself.
type *ada_get_base_type(type *of);
/// The type inside all aligner wrappers.
type *ada_aligned_type(type *of);
/// How far inside all aligner wrappers the real object starts, in bytes.
LONGEST ada_aligned_offset(type *of);

// Record fields, by number.
bool ada_is_parent_field(type *record, int field);
/// A parent part or representation clause, whose components count as the enclosing record's.
bool ada_is_wrapper_field(type *record, int field);
bool ada_is_variant_part(type *record, int field);
/// Compiler-made fields that printing leaves out.
bool ada_is_ignored_field(type *record, int field);
/// The discriminant a variant part's type names after "___XVN"; empty when none.
std::string ada_variant_discrim_name(type *variant);
/// The branch of `variant` that the discriminant in `outer_contents` selects, else −1.
int ada_which_variant_applies(type *variant, type *outer, byte_span outer_contents);

// Arrays reached through a fat pointer: a record of "P_ARRAY", the data, and "P_BOUNDS", a
// record of "LB0", "UB0", "LB1", ... one pair for each dimension.

/// A fat pointer (or a pointer or reference to one) with an array behind it and at least one
/// dimension of bounds.
bool ada_is_array_descriptor_type(type *of);
/// A pointer at an array's data whose bounds are stored just before it (its record's name
/// ends in "___XUT").
bool ada_is_thin_pointer_type(type *of);
/// The number of dimensions of an array, a pointer to one, or a descriptor; 0 for others.
int ada_array_arity(type *of);
/// The array type a descriptor's data has, without its bounds.
type *ada_descriptor_data_type(type *of);
/// The record of bounds that a descriptor (or a pointer to one) leads to, or null.
type *ada_descriptor_bounds_type(type *of);
/// The array a descriptor describes, with its bounds; other values as they are.
value *ada_coerce_to_simple_array(value *descriptor);
/// A record with a "P_BOUNDS" or "P_ARRAY" field that is no valid descriptor.
bool ada_is_bogus_array_descriptor(type *of);
/// The array a descriptor points to, typed with the bounds it holds; nothing when either of
/// its pointers is null.
std::optional<CORE_ADDR> ada_descriptor_array(type *descriptor, byte_span contents, type *&array);

// Packed arrays: the compiler names the packed type after its unpacked shape, with "___XP" and
// the element size in bits after it.

/// The element size in bits of a packed array type, else 0.
long decode_packed_array_bitsize(type *of);
/// The unpacked shape of a packed array that has no descriptor, found by its name; null when
/// there is none.
type *decode_constrained_packed_array_type(type *of);

// The kinds of operands the built-in operators take; a range counts as what it ranges over.
bool numeric_type_p(type *of);
bool integer_type_p(type *of);
bool scalar_type_p(type *of);
bool discrete_type_p(type *of);

/// A packed array that holds its elements directly, without a descriptor.
bool ada_is_constrained_packed_array_type(type *of);

/// The first field of the record whose name denotes `name`; -1 when none does and it
/// `may_be_missing`, else an error.
int ada_get_field_index(type *record, std::string_view name, bool may_be_missing);

/// The position number of a discrete value: an enumeration literal's index, else the number.
LONGEST pos_atr(value *discrete);

/// The element of `element` type held in `bit_size` bits, `bit_offset` bits into the byte
/// `byte_offset` of `object` (or of `contents` when there is none).
value *ada_value_primitive_packed_val(value *object, byte_span contents, LONGEST byte_offset,
                                      int bit_offset, int bit_size, type *element);
/// The element at the indexes, of a simple, described or packed array.
value *ada_value_subscript(value *array, std::span<value *const> indexes);

/// The bounds of a discrete type: a range's own, an enumeration's first and last literals, a
/// boolean's 0 and 1, an integer's by its size and sign.
LONGEST ada_discrete_type_low_bound(type *of);
LONGEST ada_discrete_type_high_bound(type *of);
