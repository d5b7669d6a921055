// Names of DIEs: the name a DIE gives itself, the scope its parents give it, and the unit's
// language.

#pragma once

#include <optional>
#include <string>

#include "zox/readers/dwarf/unit_context.h"

/// The language of a DW_AT_language code; a unit without one is C.
enum language dwarf_language(ULONGEST code);

/// DW_AT_name alone: in a C++ unit brought to canonical form.
const char *dwarf2_canonical_name(const die_info *die, dwarf2_unit &unit);
inline const char *dwarf2_name(const die_info *die, dwarf2_unit &unit) {
  if (unit.language == language_cplus) return dwarf2_canonical_name(die, unit);
  return dwarf2_attr_string(die, DW_AT_name, unit);
}

/// DW_AT_MIPS_linkage_name when there is one, else DW_AT_name; null when it has neither.  The
/// mangled name is what C++ lookups need, whichever order the two come in.
inline const char *dwarf2_linkage_or_name(const die_info *die, dwarf2_unit &unit) {
  found_attribute linkage = dwarf2_attr(die, DW_AT_MIPS_linkage_name, unit);
  if (linkage && linkage->string) return linkage->string;
  return dwarf2_name(die, unit);
}

/// The name a DIE has, looking through its specification, with the names given to anonymous
/// classes and namespaces.
const char *partial_die_name(const die_info *die, dwarf2_cu &cu);
bool die_is_declaration(const die_info *die, dwarf2_cu &cu);

/// Without namespace DIEs the scope of a C++ or Java class shows only in the mangled names of its
/// methods: the class name of the first that gives one, once a namespace DIE has been met none.
std::optional<std::string> class_name_from_methods(const die_info *die, dwarf2_cu &cu);

/// The qualified name of the scope that encloses a DIE, "" at the outermost level.
std::string die_parent_scope(const die_info *die, dwarf2_cu &cu);

/// `prefix`, "::" (or "." in Java) and `suffix`, the separator only between two non-empty parts.
std::string typename_concat(std::string_view prefix, std::string_view suffix, enum language lang);

/// The canonical C++ form of a name of a C++ unit, on the pool when it differs; otherwise, and
/// in other languages, the name itself.
const char *dwarf2_canonicalize_name(const char *name, enum language lang, objalloc &pool);

/// Where the names that the reader makes for a unit's DIEs are kept: the objfile's pool, as the
/// types and symbols that take them outlive the unit.
objalloc &dwarf2_name_pool(dwarf2_unit &unit);

/// Whether symbols of DIEs of this tag are qualified by their scope.
bool pdi_needs_namespace(dwarf_tag_code tag);
