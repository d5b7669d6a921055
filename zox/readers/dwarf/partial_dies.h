// Partial DIEs: the few facts of a DIE that the load-time pass needs.
//
// Reading every DIE of every unit when a program is loaded would be slow, so the load-time pass
// reads a unit's DIEs into small records and keeps only those that can give a partial symbol or
// be completed by one (the target of its DW_AT_specification), linked into a tree.  Top-level
// simple types and the enumerators of top-level enumerations become partial symbols as they are
// read, with no record kept.  A completing DIE that names a DIE that was not kept makes its unit
// be read again with every DIE kept, once.  The records live on their unit's pool.

#pragma once

#include "zox/readers/dwarf/dies.h"

enum class partial_fixup : uint8_t { none, running, done };

struct dwarf2_partial_die {
  uint64_t offset = 0;  ///< In its section.
  dwarf_tag_code tag{};
  bool has_children = false;
  bool is_external = false;
  bool is_declaration = false;
  bool has_type = false;
  bool has_specification = false;  ///< DW_AT_specification, abstract_origin or extension.
  bool has_pc_info = false;        ///< `lowpc` and `highpc` are a valid range.
  bool has_byte_size = false;
  bool has_locdesc = false;
  bool scope_set = false;                     ///< `scope` is computed.
  partial_fixup fixup = partial_fixup::none;  ///< How far `fixup_partial_die` has come.
  const char *name = nullptr;
  const char *scope = nullptr;  ///< The qualified name this DIE gives its children.
  byte_span locdesc;            ///< DW_AT_location, when it is a block.
  CORE_ADDR lowpc = 0;
  CORE_ADDR highpc = 0;
  uint64_t sibling = 0;  ///< The offset DW_AT_sibling names; 0 when none.
  uint64_t spec_offset = 0;
  dwarf2_partial_die *parent = nullptr;
  dwarf2_partial_die *child = nullptr;
  dwarf2_partial_die *next = nullptr;
};

/// Whether the tag is that of a class: a class, interface, structure or union.
inline bool is_class_like(dwarf_tag_code tag) {
  return tag == DW_TAG_class_type || tag == DW_TAG_interface_type || tag == DW_TAG_structure_type ||
         tag == DW_TAG_union_type;
}

/// Reads the partial DIEs of a unit whose unit DIE is read, from where its children start, and
/// returns the first kept DIE of the top level.  With `building`, the DIEs that are not kept add
/// their partial symbols to that objfile's lists at once.
dwarf2_partial_die *load_partial_dies(dwarf2_unit &unit, objfile *building);

/// A partial DIE and the unit that holds it.
struct partial_die_ref {
  dwarf2_partial_die *die = nullptr;
  dwarf2_unit *unit = nullptr;
};

/// The kept DIE at the offset in the unit, or null.
dwarf2_partial_die *find_partial_die_in_comp_unit(uint64_t offset, const dwarf2_unit &unit);
/// The kept DIE at the offset, loading the unit that holds it when needed; an error when no
/// DIE starts there.
partial_die_ref find_partial_die(uint64_t offset, dwarf2_unit &unit);

/// Completes a DIE's name and external flag from its specification, and names anonymous
/// classes and namespaces.
void fixup_partial_die(dwarf2_partial_die &die, dwarf2_unit &unit);
/// The qualified name of the scope that encloses the DIE, or null at the outermost level.
const char *partial_die_parent_scope(dwarf2_partial_die &die, dwarf2_unit &unit);
