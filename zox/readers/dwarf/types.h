// Types from DWARF type DIEs, made on demand and kept for each DIE, so that references to a DIE
// share one type, and a type that contains itself (through a pointer or a typedef) ends.

#pragma once

#include "zox/readers/dwarf/unit_context.h"

/// The type of DW_AT_type, or void when there is none; a DIE referred to that gives no type is
/// an error.
type *die_type(const die_info *die, dwarf2_cu &cu);

/// The type of DW_AT_containing_type: the class of a member pointer or a method, or the holder
/// of a virtual-table pointer. Its absence, or a DIE that gives no type, is an error.
type *die_containing_type(const die_info *die, dwarf2_cu &cu);

/// The type a type DIE describes; null, with a complaint, for a tag that is no type.
type *read_type_die(const die_info *die, dwarf2_cu &cu);

/// As `read_type_die`, but a DIE that gives no type is an error.
type *tag_type_to_type(const die_info *die, dwarf2_cu &cu);

/// The type of a subprogram DIE.
type *read_subroutine_type(const die_info *die, dwarf2_cu &cu);

/// The scope that encloses a DIE in C++ terms: "ns::C" for a member of class C of namespace ns.
std::string determine_prefix(const die_info *die, dwarf2_cu &cu);
