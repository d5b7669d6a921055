// Types from DWARF type DIEs, made on demand and kept for each DIE, so that references to a DIE
// share one type, and a type that contains itself (through a pointer or a typedef) ends.

#pragma once

#include "zox/readers/dwarf/unit_context.h"

/// The type of DW_AT_type, or void when there is none.
type *die_type(const die_info *die, dwarf2_cu &cu);

/// The type a type DIE describes; null, with a complaint, for a tag that is no type.
type *read_type_die(const die_info *die, dwarf2_cu &cu);

/// The type of a subprogram DIE.
type *read_subroutine_type(const die_info *die, dwarf2_cu &cu);

/// The scope that encloses a DIE in C++ terms: "ns::C" for a member of class C of namespace ns.
std::string determine_prefix(const die_info *die, dwarf2_cu &cu);
