// What the reading of one unit's DIEs carries from DIE to DIE: the unit, its language, its base
// address and the offset at which the object file's text was loaded.

#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pallum/function_ref.h"
#include "zox/readers/dwarf/dies.h"

struct dwarf2_locexpr_baton;
struct dwarf2_per_cu_data;
struct dwarf2_per_objfile;
struct partial_symtab;

struct dwarf2_cu {
  dwarf2_unit &unit;
  dwarf2_per_cu_data *per_cu = nullptr;
  dwarf2_per_objfile *state = nullptr;
  objfile *file = nullptr;
  enum language language = language_c;
  CORE_ADDR base_address = 0;
  bool base_known = false;
  CORE_ADDR text_offset = 0;
  byte_span ranges;  ///< ".debug_ranges"
  byte_span loc;     ///< ".debug_loc"
  bool section_at_zero = false;
  /// Whether a namespace or import DIE has been met so far in the unit: from then on the
  /// reader, not the demangled names, says which scopes functions and classes belong to.
  bool processing_has_namespace_info = false;
  /// The class names that the methods of class DIEs gave, by DIE: each member, method and nested
  /// type of a class asks again.
  std::unordered_map<const die_info *, std::optional<std::string>> class_names_from_methods;
  /// Whether the line-program header was read, and the symtab of each of its files (null for
  /// the unit's own file until it is made).
  bool has_line_header = false;
  std::vector<symtab *> file_symtabs;
  /// Locations already made, by a hash of their expression: the variables of a unit share a few
  /// dozen frame offsets and registers, so symbols of the same expression share one.
  std::array<dwarf2_locexpr_baton *, 512> locations_made{};
};

/// DW_AT_entry_pc of the unit's DIE, else its DW_AT_low_pc.
void dwarf2_find_base_address(const die_info *die, dwarf2_cu &cu);

enum class pc_bounds_kind { none, low_high, ranges };
struct pc_bounds {
  pc_bounds_kind kind = pc_bounds_kind::none;
  CORE_ADDR low = 0;
  CORE_ADDR high = 0;  ///< Exclusive.
};

/// The covering range of a DIE, link-time addresses; `each_range` hears every range of a
/// DW_AT_ranges list.
pc_bounds dwarf2_get_pc_bounds(const die_info *die, dwarf2_cu &cu,
                               function_ref<void(CORE_ADDR, CORE_ADDR)> each_range = nullptr);

/// The covering range of a unit or namespace: its own, else that of the functions in it.
pc_bounds get_scope_pc_bounds(const die_info *die, dwarf2_cu &cu);

/// Every range of a block, with the text offset added and the end exclusive.
void dwarf2_for_each_block_range(const die_info *die, dwarf2_cu &cu,
                                 function_ref<void(CORE_ADDR, CORE_ADDR)> each_range);
