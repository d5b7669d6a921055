// Fixing Ada's dynamic types against one object.
//
// A record whose layout depends on its discriminants is described by a template (a parallel
// "___XVE" type whose "___XVL" fields point at their real types), a variant part by a union
// whose branches are named by their choices, an object's real size by a "___XVZ" variable, and
// a tagged object's real type by its tag.  Before such a value is printed or taken apart, its
// type is replaced by an ordinary type built for that object and marked as a fixed instance,
// which fixing then leaves alone.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pallum/bytes.h"
#include "zox/base/defs.h"
#include "zox/base/errors.h"

/// The type of the object at `contents` (may be empty) and `address` (may be 0); `record_value`
/// is the enclosing record that discriminants are read from, when there is one.
type *ada_to_fixed_type(type *of, byte_span contents, CORE_ADDR address, value *record_value,
                        bool check_tag);
/// The type as far as it can be laid out without an object: a record by its template, with
/// each dynamic component's declared type.
type *to_static_fixed_type(type *of);
/// The value retyped by its fixed type.
value *ada_to_fixed_value(value *of);
/// Without aligner wrappers, and by its real type.
value *unwrap_value(value *of);
/// Dereferenced, unwrapped and fixed.
value *ada_value_ind(value *pointer);

/// The range type that an "___XD" name describes, its bounds read from the name, from
/// discriminants of `record_value`, or from the program's "___L" and "___U" variables.
type *to_fixed_range_type(std::string_view name, value *record_value, type *given);

/// A pointer to the run time's dispatch table.
bool ada_is_tag_type(type *of);
/// A record with a "_tag" component.
bool ada_is_tagged_type(type *of, bool follow_references);
/// The "_tag" component of a tagged object.
value *ada_value_tag(value *object);
/// The name the run time keeps for a tag's type, in lower case; nothing when it cannot be read.
std::optional<std::string> ada_tag_name(value *tag);
/// The type a tag names, or null.
type *type_from_tag(value *tag);

/// The component `name` of a record value, found through its wrapper parts; null when absent.
value *ada_search_struct_field(std::string_view name, value *record);

/// The type of the component `name` as the record's declaration (or its template) gives it,
/// before any object is seen; null when it has none.
type *ada_static_component_type(type *record, std::string_view name);

/// The type of the component `name` of a record type (through pointers and references when
/// `follow_references`), found through wrappers and every branch of its variant parts. A missing
/// component or a type that is not a record fails, or gives null with `no_error`.
type *ada_lookup_struct_elt_type(type *of, std::string_view name, bool follow_references,
                                 bool no_error);

/// Prints a warning about a badly encoded type, at most twice an expression.
PRINTF_LIKE(1, 2) void lim_warning(const char *format, ...);
/// A new expression: its warnings count from none again.
void ada_reset_limited_warnings();
