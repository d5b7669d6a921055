// The overlay table that a target program may keep, and the `overlay_update` method that reads
// it: `_novlys` counts the entries of `_ovly_table`, each four words of the target's C long
// (VMA, SIZE, LMA, MAPPED). The table is cached; a query for one section re-reads only its entry
// while the table stays where it was.

#include <array>
#include <vector>

#include "quv/core/quv.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/target/memory.h"

namespace {

enum overlay_word { ovly_vma, ovly_size, ovly_lma, ovly_mapped_word, ovly_words };
using overlay_entry = std::array<uint32_t, ovly_words>;

struct overlay_table_cache {
  std::vector<overlay_entry> entries;
  CORE_ADDR base = 0;  ///< Target address of the table the entries were read from.
};
overlay_table_cache cache;

CORE_ADDR section_offset(const obj_section *s) {
  return s->objfile->section_offsets.at(obj_section_index(s));
}

/// Whether the entry describes the section: its run and load addresses (not its size).
bool entry_matches(const overlay_entry &entry, const obj_section *s) {
  const CORE_ADDR offset = section_offset(s);
  return entry[ovly_vma] == static_cast<uint32_t>(s->the_quv_section->vma + offset) &&
         entry[ovly_lma] == static_cast<uint32_t>(s->the_quv_section->lma + offset);
}

void read_entries(CORE_ADDR address, std::span<overlay_entry> into, int word_size,
                  byte_order order) {
  std::vector<zox_byte> bytes(into.size() * ovly_words * word_size);
  read_memory(address, bytes);
  for (size_t i = 0; i < into.size(); ++i)
    for (int w = 0; w < ovly_words; ++w) {
      const size_t at = (i * ovly_words + w) * word_size;
      into[i][w] = static_cast<uint32_t>(
          extract_unsigned_integer(byte_span(bytes).subspan(at, word_size), order));
    }
}

int word_size_of(zoxarch *arch) { return zoxarch_long_bit(arch) / 8; }

/// Re-reads the entry of the section from a table that has not moved; false when the section
/// has no entry or the entry no longer describes it.
bool update_one_section(obj_section *s) {
  minimal_symbol *table = lookup_minimal_symbol("_ovly_table", nullptr, nullptr);
  if (cache.entries.empty() || !table || table->ginfo.value.address != cache.base) return false;
  zoxarch *arch = get_objfile_arch(s->objfile);
  const int word_size = word_size_of(arch);
  for (size_t i = 0; i < cache.entries.size(); ++i) {
    if (!entry_matches(cache.entries[i], s)) continue;
    read_entries(cache.base + i * ovly_words * word_size, std::span(&cache.entries[i], 1),
                 word_size, zoxarch_byte_order(arch));
    if (!entry_matches(cache.entries[i], s)) return false;
    s->ovly_mapped = cache.entries[i][ovly_mapped_word] != 0;
    return true;
  }
  return false;
}

void read_whole_table() {
  cache.entries.clear();
  minimal_symbol *count = lookup_minimal_symbol("_novlys", nullptr, nullptr);
  if (!count)
    error(_("Error reading inferior's overlay table: couldn't find `_novlys' variable\n"
            "in inferior.  Use `overlay manual' mode."));
  minimal_symbol *table = lookup_minimal_symbol("_ovly_table", nullptr, nullptr);
  if (!table)
    error(_("Error reading inferior's overlay table: couldn't find `_ovly_table' array\n"
            "in inferior.  Use `overlay manual' mode."));
  zoxarch *arch = get_objfile_arch(msymbol_objfile(table));
  const byte_order order = zoxarch_byte_order(arch);
  const LONGEST entries = read_memory_integer(count->ginfo.value.address, 4, order);
  // A count that cannot be the table's is refused before anything is allocated for it.
  if (entries < 0 || entries > (1 << 20)) error(_("Error reading inferior's overlay table"));
  std::vector<overlay_entry> fresh(entries);
  read_entries(table->ginfo.value.address, fresh, word_size_of(arch), order);
  cache.entries = std::move(fresh);
  cache.base = table->ginfo.value.address;
}

}  // namespace

void simple_overlay_update(obj_section *section) {
  if (section && update_one_section(section)) return;
  read_whole_table();
  for (objfile *file : all_objfiles())
    for (obj_section &s : file->sections) {
      if (!section_is_overlay(&s)) continue;
      for (const overlay_entry &entry : cache.entries)
        if (entry_matches(entry, &s)) {
          s.ovly_mapped = entry[ovly_mapped_word] != 0;
          break;
        }
    }
}
