// Giving symbols a section: commons, symbols-only inputs, and those of removed output sections.

#include <algorithm>

#include "quv/core/target.h"
#include "quv/link/generic_link.h"

namespace {

bool survives(const quv *output, const quv_section *section) {
  return !(section->flags & SEC_EXCLUDE) && !quv_section_removed_from_list(output, section);
}

/// The neighbour of `removed` that is likeliest to share a segment with a symbol at `address`.
quv_section *choose_neighbour(quv *output, const quv_section *removed, flagword symbol_flags,
                              quv_vma address) {
  quv_section *before = removed->prev;
  while (before != nullptr && !survives(output, before)) before = before->prev;
  // Starts from what now follows `prev` in the list, or from the head if `removed` had nothing
  // before it.
  quv_section *after = removed->prev != nullptr ? removed->prev->next : output->sections;
  while (after != nullptr && !survives(output, after)) after = after->next;

  if (before == nullptr) return after != nullptr ? after : &quv_abs_section;
  if (after == nullptr) return before;

  // Only a flag in which the candidates differ can decide, and the first group that differs does.
  // If none differs, the address decides: below `after->vma` means `before`.
  const flagword difference = before->flags ^ after->flags;
  const auto after_agrees = [&](flagword mask) { return !((after->flags ^ symbol_flags) & mask); };
  bool take_after = address >= after->vma;
  if (difference & (SEC_ALLOC | SEC_LOAD | SEC_THREAD_LOCAL)) {
    // The symbol's own SEC_LOAD is not compared; `after` just may not be unloaded while `before`
    // is loaded.
    take_after = after_agrees(SEC_ALLOC | SEC_THREAD_LOCAL) &&
                 (!(before->flags & SEC_LOAD) || (after->flags & SEC_LOAD));
  } else if (difference & SEC_READONLY) {
    // The candidates differ in this bit, so exactly one agrees with the symbol.
    take_after = after_agrees(SEC_READONLY);
  } else if (difference & SEC_CODE) {
    take_after = after_agrees(SEC_CODE);
  }
  return take_after ? after : before;
}

}  // namespace

bool quv_generic_define_common_symbol(quv *, quv_link_info &, quv_link_hash_entry *entry) {
  quv_assert(entry->type == quv_link_hash_common);
  // Copied out first, because `define` turns the entry into another kind.
  const auto [size, section] = entry->common;
  const unsigned alignment_power = entry->common_alignment_power;
  // With 10 bytes used and a power of 3, the symbol lands at 16; its size of 4 then leaves the
  // section at 20.
  section->size = align_up(section->size, quv_vma{1} << alignment_power);
  section->alignment_power = std::max(section->alignment_power, alignment_power);
  entry->define(section, section->size);
  section->size += size;
  section->flags = (section->flags | SEC_ALLOC) & ~SEC_IS_COMMON;
  return true;
}

// Symbols keep their input addresses: one 0x10 into a section at 0x4000 resolves to 0x4010.
void _quv_generic_link_just_syms(quv_section *section, quv_link_info &) {
  section->output_section = &quv_abs_section;
  section->output_offset = section->vma;
}

void _quv_fix_excluded_sec_syms(quv *output, quv_link_info &info) {
  quv_link_hash_traverse(info.hash, [output](quv_link_hash_entry *entry) {
    entry = quv_link_skip_warning(entry);
    if (!entry->is_defined()) return true;
    const quv_section *placed = entry->def.section->output_section;
    if (placed != nullptr && (placed->flags & SEC_EXCLUDE) &&
        quv_section_removed_from_list(output, placed)) {
      // Taken before `def` is replaced, since it depends on the old section.
      const quv_vma address = entry->address();
      quv_section *neighbour = choose_neighbour(output, placed, entry->def.section->flags, address);
      // A neighbour that starts above the address makes the difference wrap, and adding its `vma`
      // wraps it back: 0x1ff0 against 0x2000 stores -0x10.
      entry->def = {neighbour, address - neighbour->vma};
    }
    return true;
  });
}
