// Garbage collection of the entries of C++ virtual tables.

#include <algorithm>
#include <ranges>
#include <set>
#include <unordered_map>

#include "quv/elf/link/gc.h"

// Made on demand by whichever announcement names the table first, so a record may hold uses of a
// table whose definition was never announced.
struct elf_vtable_record {
  std::set<quv_vma> used;  ///< Numbers of entries, which are words of the file's class.
  elf_link_hash_entry *parent = nullptr;
  bool is_table = false;  ///< Its definition has been announced, so it may be pruned.
  // Set as the walk in `inherit_uses` reaches the record, so no lineage is merged twice and a
  // cycle of parents comes to an end.
  bool propagated = false;
};

namespace {

elf_vtable_record &record_of(quv *input, elf_link_hash_entry *table) {
  if (table->vtable_info == nullptr) table->vtable_info = quv_new<elf_vtable_record>(input);
  return *table->vtable_info;
}

elf_vtable_record *parent_record(const elf_vtable_record *record) {
  return record->parent != nullptr ? record->parent->vtable_info : nullptr;
}

/// A call through a base class's entry may reach the same entry of any derived table.
void inherit_uses(elf_vtable_record *record) {
  std::vector<elf_vtable_record *> lineage;
  for (; record != nullptr && !std::exchange(record->propagated, true);
       record = parent_record(record)) {
    lineage.push_back(record);
  }
  // Ancestors go first, so that along a chain without cycles a child copies a set that is already
  // full. With C derived from B and B from A, the lineage is C, B, A: B takes A's entries, then C
  // takes B's, A's among them. Had B been done earlier, the lineage would be C alone.
  for (elf_vtable_record *child : std::views::reverse(lineage)) {
    const elf_vtable_record *parent = parent_record(child);
    if (parent != nullptr && parent != child) {
      child->used.insert(parent->used.begin(), parent->used.end());
    }
  }
}

class table_pruner {
public:
  bool prune(const elf_link_hash_entry *table) {
    const auto [section, start] = table->def;
    if (!elf_has_tdata(section->owner) || elf_is_shared_object(section->owner)) return true;
    const std::vector<located_reloc> *relocs = relocations_of(section);
    if (relocs == nullptr) return false;
    const unsigned entry_shift = elf_sizes(section->owner).log_file_align;
    for (auto at = std::ranges::lower_bound(*relocs, start, {}, &located_reloc::offset);
         at != relocs->end() && at->offset - start < table->symbol_size; ++at) {
      // In a 64-bit file, a relocation at 0x58 in a table that starts at 0x40 fills entry 0x18 >>
      // 3 = 3. If 3 is unused, the relocation is blanked in the array kept with the section, where
      // later passes find it with symbol index 0, naming nothing.
      if (!table->vtable_info->used.contains((at->offset - start) >> entry_shift)) *at->reloc = {};
    }
    return true;
  }

private:
  struct located_reloc {
    // A copy, because pruning zeroes the relocation's own offset while this list must stay in
    // order for the section's next table.
    quv_vma offset;
    elf_internal_rela *reloc;
  };

  const std::vector<located_reloc> *relocations_of(quv_section *section) {
    const auto [place, is_new] = by_section_.try_emplace(section);
    if (is_new) {
      // This overload keeps the relocations with the section, so the pointers collected below
      // outlast the call.
      const auto relocs = _quv_elf_link_read_relocs(section->owner, section);
      if (!relocs) return nullptr;
      for (elf_internal_rela &reloc : *relocs) place->second.push_back({reloc.r_offset, &reloc});
      std::ranges::sort(place->second, {}, &located_reloc::offset);
    }
    return &place->second;
  }

  std::unordered_map<const quv_section *, std::vector<located_reloc>> by_section_;
};

}  // namespace

bool quv_elf_gc_record_vtinherit(quv *input, quv_section *section, elf_link_hash_entry *parent,
                                 quv_vma offset) {
  std::vector<elf_link_hash_entry *> &sorted = elf_tdata(input)->extras().sorted_definitions;
  if (sorted.empty()) sorted = elf_sorted_definitions(input);
  const auto tables = elf_definitions_at(sorted, section, offset);
  if (tables.empty()) {
    _quv_error_handler("%B: %A+%lu: No symbol found for INHERIT", input, section, offset);
    return quv_fail(quv_error_invalid_operation);
  }
  elf_vtable_record &record = record_of(input, tables.front());
  record.is_table = true;
  record.parent = parent;
  return true;
}

bool quv_elf_gc_record_vtentry(quv *input, quv_section *, elf_link_hash_entry *table,
                               quv_vma offset) {
  // Numbers entries as `prune` does, by words from the table's start. A null table records nothing
  // and is no failure.
  if (table != nullptr)
    record_of(input, table).used.insert(offset >> elf_sizes(input).log_file_align);
  return true;
}

bool elf_gc_prune_virtual_tables(quv_link_info &info) {
  table_pruner pruner;
  return elf_link_hash_traverse(info, [&](elf_link_hash_entry *entry) {
    elf_vtable_record *record = entry->vtable_info;
    if (record == nullptr || !record->is_table || !entry->is_defined()) return true;
    // Uses must all be recorded before this traversal: once a record is marked as propagated,
    // later uses of its parent no longer reach it.
    inherit_uses(record);
    return pruner.prune(entry);
  });
}
