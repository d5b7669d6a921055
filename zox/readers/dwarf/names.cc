// Naming DIEs.

#include "zox/readers/dwarf/names.h"

#include "pallum/objalloc.h"
#include "zox/lang/language.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/sections.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/objfiles.h"

// Works out what a DIE is called: its own name, the scope around it, and the two joined in the
// style of the unit's language. In a C++ unit a name is brought to canonical form and copied to a
// pool only when that changes it. The scope is found by following specifications to the place of
// declaration and then reading the parents from the outermost inwards. Where a C++ or Java unit
// has shown no namespace DIE, a class may take its full name from the mangled name of a method,
// and the answer is remembered per class.
enum language dwarf_language(ULONGEST code) {
  switch (code) {
  case DW_LANG_C89:
  case DW_LANG_C:
  case DW_LANG_C99: return language_c;
  case DW_LANG_C_plus_plus: return language_cplus;
  case DW_LANG_ObjC: return language_objc;
  case DW_LANG_Java: return language_java;
  case DW_LANG_Fortran77:
  case DW_LANG_Fortran90:
  case DW_LANG_Fortran95: return language_fortran;
  case DW_LANG_Pascal83: return language_pascal;
  case DW_LANG_Modula2: return language_m2;
  case DW_LANG_Ada83:
  case DW_LANG_Ada95: return language_ada;
  case DW_LANG_Mips_Assembler: return language_asm;
  default: return language_minimal;
  }
}

const char *dwarf2_canonical_name(const die_info *die, dwarf2_unit &unit) {
  found_attribute found = dwarf2_attr(die, DW_AT_name, unit);
  if (!found) return nullptr;
  // Enumerations and enumerators have plain identifiers and a compile unit has a file name, so
  // there is nothing to canonicalize.
  if (unit.language != language_cplus || die->tag() == DW_TAG_enumeration_type ||
      die->tag() == DW_TAG_compile_unit || die->tag() == DW_TAG_enumerator) {
    return found->string;
  }
  // The canonical form is kept by the unit, so that each name is brought to it once.
  if (found->canonical) return found->string;
  const char *text = dwarf2_canonicalize_name(found->string, unit.language, dwarf2_name_pool(unit));
  dwarf2_set_canonical_name(found, text);
  return text;
}

// Can return null, for instance for an unnamed union. `die_parent_scope` turns that into "", so
// the union adds nothing to the scope of its members.
const char *partial_die_name(const die_info *die, dwarf2_cu &cu) {
  if (const char *name = dwarf2_linkage_or_name(die, cu.unit)) return name;
  switch (die->tag()) {
  case DW_TAG_class_type:
  case DW_TAG_structure_type: return "(anonymous class)";
  case DW_TAG_namespace: return "(anonymous namespace)";
  default: return nullptr;
  }
}

bool die_is_declaration(const die_info *die, dwarf2_cu &) {
  // A DIE that completes a specification is the definition, whatever it says.
  found_attribute attr = dwarf2_attr_no_follow(die, DW_AT_declaration);
  // A flag that is present with value 0 does not make a declaration.
  return attr && attr->unsigned_value && !dwarf2_attr_no_follow(die, DW_AT_specification);
}

// Dropping the separator beside an empty part lets a scope grow from nothing: "" and "N" give "N",
// then "N" and "S" give "N::S", or "N.S" in Java.
std::string typename_concat(std::string_view prefix, std::string_view suffix, enum language lang) {
  if (prefix.empty()) return std::string(suffix);
  if (suffix.empty()) return std::string(prefix);
  std::string joined(prefix);
  joined += lang == language_java ? "." : "::";
  joined += suffix;
  return joined;
}

objalloc &dwarf2_name_pool(dwarf2_unit &unit) {
  // Without an objfile the names go on the unit's own pool and last only as long as it does.
  return unit.per_cu && unit.per_cu->file ? unit.per_cu->file->objfile_obstack : unit.pool;
}

const char *dwarf2_canonicalize_name(const char *name, enum language lang, objalloc &pool) {
  if (lang != language_cplus || !name) return name;
  std::optional<std::string> canonical = cp_canonicalize_string(name);
  // The caller's own pointer comes back here, not a copy, so the result lives only as long as
  // `name` does.
  if (!canonical || *canonical == name) return name;
  return pool.copy_string(*canonical);
}

bool pdi_needs_namespace(dwarf_tag_code tag) {
  switch (tag) {
  case DW_TAG_namespace:
  case DW_TAG_typedef:
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
  case DW_TAG_enumeration_type:
  case DW_TAG_enumerator: return true;
  default: return false;
  }
}

namespace {

// Looks at direct children only, and passes over methods that have no linkage name or whose name
// gives no class.
std::optional<std::string> first_method_class_name(const die_info *die, dwarf2_cu &cu) {
  for (const die_info *child = die->child(); child; child = child->sibling()) {
    if (child->tag() != DW_TAG_subprogram) continue;
    found_attribute linkage = dwarf2_attr(child, DW_AT_MIPS_linkage_name, cu.unit);
    if (!linkage || !linkage->string) continue;
    if (auto name = language_class_name_from_physname(language_def(cu.language), linkage->string)) {
      return name;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> class_name_from_methods(const die_info *die, dwarf2_cu &cu) {
  // Tested ahead of the stored answers, so those found before the first namespace DIE was met are
  // not used after it.
  if (cu.processing_has_namespace_info) return std::nullopt;
  if (cu.language != language_cplus && cu.language != language_java) return std::nullopt;
  // An empty answer is stored as well, so a class whose methods reveal nothing is searched only
  // once.
  auto [known, added] = cu.class_names_from_methods.try_emplace(die);
  if (added) known->second = first_method_class_name(die, cu);
  return known->second;
}

// For a method defined outside its class S in namespace N, the specification leads to the
// declaration inside S. Its parents are S, N and the compile unit; read backwards, the unit adds
// nothing, N gives "N" and S gives "N::S".
std::string die_parent_scope(const die_info *die, dwarf2_cu &cu) {
  // Follow the specifications to the DIE that sits in the scope; a cycle stops at the limit.
  const die_info *placed = die;
  for (int hops = 0; hops < max_die_depth; ++hops) {
    found_attribute spec = dwarf2_attr_no_follow(placed, DW_AT_specification);
    if (!spec) break;
    placed = follow_die_ref(placed, *spec, cu.unit);
  }
  std::string scope;
  std::vector<const die_info *> parents;
  for (const die_info *parent = placed->parent(); parent && parents.size() < max_die_depth;
       parent = parent->parent()) {
    parents.push_back(parent);
  }
  for (auto at = parents.rbegin(); at != parents.rend(); ++at) {
    const die_info *parent = *at;
    switch (parent->tag()) {
    case DW_TAG_namespace:
    case DW_TAG_structure_type:
    case DW_TAG_class_type:
    case DW_TAG_interface_type:
    case DW_TAG_union_type: {
      // A class named by its methods is named in full, as its type is.
      if (dwarf2_name(parent, cu.unit)) {
        if (std::optional<std::string> qualified = class_name_from_methods(parent, cu)) {
          // Replaces the scope instead of extending it, because the name is already qualified:
          // appending "T::S" to "T" would give "T::T::S".
          scope = std::move(*qualified);
          break;
        }
      }
      const char *name = partial_die_name(parent, cu);
      scope = typename_concat(scope, name ? name : "", cu.language);
      break;
    }
    // An enumeration does not qualify its enumerators, so those of E in N have the scope "N".
    case DW_TAG_enumeration_type:
    case DW_TAG_compile_unit:
    case DW_TAG_partial_unit: break;
    default:
      // An unexpected container is reported and passed over, and the scope keeps what the outer
      // levels gave it.
      complaint(&symfile_complaints, _("unhandled containing DIE tag %d for DIE at %d"),
                parent->tag(), static_cast<int>(die->offset));
      break;
    }
  }
  return scope;
}
