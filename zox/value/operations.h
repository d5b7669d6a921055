// What the operators of expressions do with values, apart from arithmetic.

#pragma once

#include "zox/expr/opcodes.h"
#include "zox/lang/cp_abi.h"
#include "zox/value/value.h"

/// Stores `from` where `to` lives, and answers what is then there.
value *value_assign(value *to, value *from);

// Casts.

value *value_cast(type *to, value *from);
value *value_cast_pointers(type *to, value *pointer);
value *value_dynamic_cast(type *to, value *from);
value *value_reinterpret_cast(type *to, value *from);
value *value_literal_complex(value *real, value *imaginary, type *complex);

/// Whether the object holds exactly one part of class `base`.
bool is_unique_ancestor(type *base, value *object);

// Addresses and variables.

value *value_ind(value *pointer);
value *value_addr(value *object);
value *value_ref(value *object);
value *value_coerce_array(value *array);
value *value_coerce_function(value *function);

/// Widens the enclosing type to the object's run-time type, if it has one.
value *value_full_object(value *object);
value *value_full_object(value *object, const run_time_type &known);
std::optional<run_time_type> value_rtti_target_type(value *pointer);
/// Where the whole object begins.
CORE_ADDR full_object_address(value *object, const run_time_type &known);

/// Read in the innermost frame that is executing `scope`, or else the selected frame.
value *value_of_variable(symbol *variable, const block *scope);
value *address_of_variable(symbol *variable, const block *scope);
value *value_of_local(std::string_view name, if_missing missing);
/// Null in a language without methods.
value *value_of_this(if_missing missing);

// Arrays and strings.

value *value_repeat(value *first, LONGEST count);
/// There is one element for each index.
value *value_array(LONGEST low, LONGEST high, std::span<value *const> elements);
/// Of a string type, and of an array type.
value *value_string(byte_span bytes, type *character);
value *value_cstring(byte_span bytes, type *character);
value *value_bitstring(byte_span bytes, int bit_count, type *index);
value *value_slice(value *array, LONGEST low, LONGEST length);

value *value_subscript(value *array, LONGEST index);
/// An element that must lie within the array, whose first index is `low`.
value *value_subscripted_rvalue(value *array, LONGEST index, LONGEST low);
value *value_bitstring_subscript(type *result, value *bitstring, LONGEST index);
/// Nothing if the set's type has no such member.
std::optional<bool> value_bit_index(type *set, byte_span bytes, LONGEST index);
bool value_in(value *element, value *set);
value *value_concat(value *left, value *right);

// The program's memory and functions.

/// Whether it is an array or string that exists only in the debugger.
bool value_must_coerce_to_target(value *of);
/// Copies such a value into memory from the program's `malloc`.
value *value_coerce_to_target(value *of);
value *value_allocate_space_in_inferior(LONGEST length);

struct inferior_function {
  value *function;
  objfile *file;
};
inferior_function find_function_in_inferior(std::string_view name);

bool using_struct_return(zoxarch *arch, type *function, type *returned);
