// Types printed as C and C++ declarations.
//
// A declaration is the base type, then the declarator around the name: a prefix ("*", "(", "&",
// "Class::*") and a suffix (array bounds, ")" and parameter lists), which nest the other way
// round from the types.  `show` above 0 expands a named structure, 0 prints names where there are
// any, and below 0 prints unnamed bodies as "{...}"; members are printed one level lower.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

/// A declaration of `name` with the type.  An empty name still gets the declarator's suffix
/// ("int [3]"); a view without data gets none.
void c_print_type(type *printed, std::string_view name, ui_file *stream, int show, int level);
void c_type_print_base(type *printed, ui_file *stream, int show, int level);
void c_type_print_varspec_prefix(type *printed, ui_file *stream, int show, bool after_pointer,
                                 bool space_after);
void c_type_print_varspec_suffix(type *printed, ui_file *stream, int show, bool after_pointer,
                                 bool args_in_name);
/// "const", "volatile" and an address space, for a variant that has them.
void c_type_print_modifier(type *printed, ui_file *stream, bool space_before, bool space_after);
void c_print_typedef(type *defined, symbol *name, ui_file *stream);

/// The part of a demangled name after its last "::" outside brackets and quotes.
std::string_view remove_qualifiers(std::string_view name);
