// The DWARF reader's state for one object file: its sections, its units and the units whose DIEs
// are loaded.  Attached to the objfile; the global `dwarf2_per_objfile` is the file being read.

#pragma once

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pallum/hashtab.h"
#include "zox/base/flat_table.h"
#include "zox/readers/dwarf/dies.h"
#include "zox/readers/dwarf/sections.h"

/// One type unit of ".debug_types".
struct dwarf2_type_unit {
  uint64_t signature = 0;
  uint64_t offset = 0;
  uint64_t type_offset = 0;
  dwarf2_per_cu_data per_cu;
};

/// The state of a unit whose DIEs are loaded.
struct dwarf2_cu_state {
  std::unique_ptr<dwarf2_unit> unit;
  int last_used = 0;  ///< How many agings ago the unit was last needed.
  /// The units its references lead into, which stay cached as long as it does.
  std::vector<dwarf2_per_cu_data *> dependencies;
  bool mark = false;  ///< Kept by the aging under way.
};

struct dwarf2_per_objfile {
  objfile *file = nullptr;
  dwarf2_section_info info, abbrev, line, pubnames, aranges, loc, macinfo, str, ranges, types,
      frame, eh_frame;
  std::deque<dwarf2_per_cu_data> units;              ///< Stable addresses.
  std::vector<dwarf2_per_cu_data *> all_comp_units;  ///< By offset.
  std::deque<dwarf2_type_unit> type_unit_storage;
  /// Every unit whose DIEs were loaded since the last aging, and the units the aging kept: the
  /// aging walks these rather than all the file's units.  An entry whose DIEs were freed in
  /// between is dropped by the next aging.
  std::vector<dwarf2_per_cu_data *> cache_chain;
  std::unordered_map<uint64_t, dwarf2_type_unit *> type_units;  ///< By signature.
  bool section_at_zero = false;
  /// Whether the load-time pass has complained of a unit whose version it does not read.
  bool told_of_unread_version = false;
  /// While a unit is expanded: the units its references reached, to expand with it.
  bool expanding = false;
  std::vector<dwarf2_per_cu_data *> queue;
  /// The type made for each type DIE whose unit was unloaded, and for the DIEs without a type
  /// slot, by its offset with the top bit set for ".debug_types": while a unit is loaded, its DIEs
  /// keep their types themselves.  No DIE starts at offset 0, which marks a free slot.
  struct die_type_entry {
    uint64_t key = 0;
    type *made = nullptr;
  };
  struct die_type_traits {
    static uint64_t hash(uint64_t key) { return key; }
    static uint64_t hash(const die_type_entry &entry) { return entry.key; }
    static bool equal(const die_type_entry &entry, uint64_t key) { return entry.key == key; }
    static bool is_free(const die_type_entry &entry) { return entry.key == 0; }
  };
  flat_table<die_type_entry, die_type_traits> die_types;
  /// The key of the DIE in `die_types`: DIEs of ".debug_info" and ".debug_types" share it.
  static uint64_t die_type_key(const die_info *die) {
    return die->offset | (die->from_debug_types() ? uint64_t{1} << 63 : 0);
  }
  /// Files the type of the DIE in `die_types`, in place of any it had there.
  void file_die_type(const die_info *die, type *made) {
    const uint64_t key = die_type_key(die);
    die_types.find_or_insert(key, [&] { return die_type_entry{key, nullptr}; }).made = made;
  }
  std::vector<std::unique_ptr<zox_byte[]>> buffers;  ///< Contents read or inflated.
  struct section_mapping {
    void *start;
    size_t length;
  };
  std::vector<section_mapping> mappings;  ///< Of the sections mapped rather than read.

  ~dwarf2_per_objfile();
};

/// The state of the file being read.
extern dwarf2_per_objfile *dwarf2_per_objfile_current;

/// The state attached to the file, or null.
dwarf2_per_objfile *dwarf2_objfile_state(objfile *file);

/// Reads a section's contents once, inflating a "ZLIB" section.
void dwarf2_read_section(dwarf2_per_objfile &state, dwarf2_section_info &info);

/// How the units of `.debug_info` (or `.debug_types`) of the file are read.
dwarf2_file_view dwarf2_view(const dwarf2_per_objfile &state, bool types = false);

/// The unit record that holds the offset, by binary search.
dwarf2_per_cu_data *dwarf2_find_containing_comp_unit(uint64_t offset, dwarf2_per_objfile &state);

/// The loaded unit that holds the DIE, or null.
dwarf2_unit *dwarf2_unit_holding(dwarf2_per_objfile &state, const die_info *die);

/// The unit's whole DIE tree, loaded if need be and kept in the unit cache.
dwarf2_unit &load_comp_unit(dwarf2_per_cu_data &per_cu, dwarf2_per_objfile &state);
/// A fresh state for the unit in the cache, replacing any it had: its header and abbreviations,
/// with the DIEs left for the caller to read.
dwarf2_unit &open_unit_state(dwarf2_per_cu_data &per_cu, dwarf2_per_objfile &state);
/// Unlinks the unit's loaded state and frees it, keeping in the file's table the types that its
/// DIEs were given.
void free_one_comp_unit(dwarf2_per_cu_data &per_cu);

/// Drops the units not needed for the last `dwarf2_max_cache_age` agings, unless a unit that
/// was needed since refers into them.
void age_cached_comp_units(dwarf2_per_objfile &state);
/// Frees the units that the queue of the expansion under way loaded; for an expansion that
/// failed.
void free_queued_comp_units(dwarf2_per_objfile &state);
void free_cached_comp_units(dwarf2_per_objfile &state);
/// Frees every cached unit without keeping their types: for a file whose symbols go.
void drop_cached_comp_units(dwarf2_per_objfile &state);

/// The "max-cache-age" setting.
extern int dwarf2_max_cache_age;
