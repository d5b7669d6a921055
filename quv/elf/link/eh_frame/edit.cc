// Deciding which entries of .eh_frame stay, and where they go.

#include <algorithm>
#include <unordered_map>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/link/eh_frame/entries.h"
#include "quv/elf/sections.h"
#include "quv/elf/symbols.h"

/// The CIEs that are kept, by everything that makes two of them interchangeable.
struct eh_frame_merge_state {
  // The first CIE seen with a key is the one kept. The pointers stay valid because the vectors of
  // entries are never resized.
  std::unordered_map<std::string, eh_cie_fde *> kept;
};

namespace {

struct personality_routine {
  std::string identity;
  bool resolves_locally;
};

// The identity is text, so that it can be part of the merge key. A local routine with value 0x30
// and addend 0x10 in section 12 gives "local 40 12". No answer means that the CIE is kept but not
// merged.
std::optional<personality_routine> identify_personality(const quv_link_info &info,
                                                        const elf_reloc_cookie &cookie,
                                                        const elf_internal_rela &reloc) {
  const elf_internal_sym *sym = cookie.local_symbol(reloc);
  if (sym == nullptr) {
    const elf_link_hash_entry *entry = elf_global_symbol(cookie.owner, cookie.symbol_index(reloc));
    if (entry == nullptr) return std::nullopt;
    return personality_routine{string_printf("global %lx %s", reloc.r_addend, entry->string),
                               _quv_elf_symbol_refs_local_p(entry, info, false)};
  }
  const quv_section *home = quv_section_from_elf_index(cookie.owner, sym->st_shndx);
  // A section dropped in favour of another stands for the one kept, so local routines in either
  // can count as the same.
  if (home != nullptr && home->kept_section != nullptr) home = home->kept_section;
  if (home == nullptr || home->output_section == nullptr) return std::nullopt;
  return personality_routine{
      string_printf("local %lx %d", sym->st_value + reloc.r_addend, home->id), true};
}

/// The CIE that is to serve the FDEs of `cie` in the output.
eh_cie_fde *retain_cie(quv_link_info &info, quv_section *section, const elf_reloc_cookie &cookie,
                       eh_cie_fde *cie) {
  if (cie->merged_with != nullptr) return cie->merged_with;
  eh_frame_hdr_info &state = elf_hash_table(info).eh_frame_state;
  // `removed` starts out true. The exchange keeps the CIE and also tells whether this is its first
  // live FDE; a later one gets the same CIE back without another lookup.
  if (!std::exchange(cie->removed, false) || !state.merge_cies || cie->identity.empty() ||
      section->output_section == nullptr) {
    return cie;
  }
  // An FDE refers to its CIE by a distance within the section, so only CIEs of the same output
  // section may merge.
  std::string key = std::to_string(section->output_section->id);
  if (cie->personality_offset != 0) {
    const auto routine = identify_personality(info, cookie, cookie.rels[cie->personality_reloc]);
    if (!routine) return cie;
    key += routine->identity;
    cie->make_per_encoding_relative =
        routine->resolves_locally && info.shared &&
        eh_application(cie->per_encoding) == DW_EH_PE_absptr &&
        elf_backend(cookie.owner).can_make_relative_eh_frame(cookie.owner, info, section);
  }
  // The separator keeps the end of a personality's name from running into the raw bytes of the
  // identity.
  key += '\0';
  key += cie->identity;

  if (state.cies == nullptr) state.cies = info.hash->memory.make<eh_frame_merge_state>();
  const auto [place, is_first] = state.cies->kept.try_emplace(std::move(key), cie);
  if (!is_first) {
    cie->removed = true;
    cie->merged_with = place->second;
    // FDEs of the dropped CIE consult the kept one from now on, so its LSDA decision has to move
    // there.
    cie->merged_with->make_lsda_relative |= cie->make_lsda_relative;
  }
  return place->second;
}

/// The table cannot list an address that only the loader will know.
void check_table_encoding(quv_link_info &info, quv_section *section, const eh_cie_fde &fde) {
  const uint8_t application = eh_application(fde.fde_encoding);
  if (info.shared &&
      ((application == DW_EH_PE_absptr && !fde.make_relative) || application == DW_EH_PE_aligned)) {
    elf_hash_table(info).eh_frame_state.table_refused = true;
    info.callbacks->einfo(
        _("%P: fde encoding in %B(%A) prevents .eh_frame_hdr table being created.\n"),
        section->owner, section);
  }
}

bool becomes_relative(const eh_cie_fde &entry, quv_vma field) {
  // Absent fields are stored as 0. Without this test the length word of an FDE that has no LSDA
  // would match `lsda_offset`.
  if (field == 0) return false;
  if (entry.kind != eh_cie_fde::fde) {
    return entry.make_per_encoding_relative && field == entry.personality_offset;
  }
  if (field == entry.lsda_offset) return entry.cie_inf->make_lsda_relative;
  // The binary search needs `set_loc` in ascending order.
  return entry.make_relative &&
         (field == eh_entry_header_size || std::ranges::binary_search(entry.set_loc, field));
}

}  // namespace

uint32_t eh_output_size(const eh_cie_fde &entry, unsigned address_size) {
  if (entry.removed) return 0;
  if (entry.kind == eh_cie_fde::terminator) return eh_terminator_size;
  // An FDE of 21 bytes that gains one comes to 22, and takes 24 when addresses have 8 bytes.
  return align_up(entry.size + entry.inserted_bytes(), address_size);
}

// This has to run before CIEs are merged: afterwards `cie_inf` may belong to another section, and
// its `reloc_index` would not fit `relocs`.
void _quv_elf_gc_mark_fdes(const quv_section *code, std::span<const elf_internal_rela> relocs,
                           function_ref<void(const elf_internal_rela &)> mark) {
  const auto mark_entry = [&](const eh_cie_fde &entry) {
    for (const elf_internal_rela &reloc : relocs.subspan(entry.reloc_index)) {
      // Relocations are in order of offset, so the first one past the entry ends its share.
      if (reloc.r_offset >= entry.offset + entry.size) break;
      mark(reloc);
    }
  };
  for (const eh_cie_fde *fde = elf_rare_data(code).fde_list; fde; fde = fde->next_for_section) {
    mark_entry(*fde);
    if (!std::exchange(fde->cie_inf->gc_mark, true)) mark_entry(*fde->cie_inf);
  }
}

bool _quv_elf_discard_section_eh_frame(quv *, quv_link_info &info, quv_section *section,
                                       elf_reloc_cookie &cookie) {
  eh_frame_sec_info *frames = eh_frame_info(section);
  // A second call must change nothing, or the FDEs would be counted twice and the original size
  // lost.
  if (frames == nullptr || std::exchange(frames->edited, true)) return false;
  for (eh_cie_fde &entry : frames->entries) {
    // A terminator anywhere but at the very end would hide what follows it.
    if (entry.kind == eh_cie_fde::terminator) entry.removed = section->map_head.s != nullptr;
    if (entry.kind != eh_cie_fde::fde) continue;
    cookie.position = entry.reloc_index;
    // The relocation on the start address, just after the entry's header, tells whether the code
    // was discarded. Such an FDE stays removed, and so does a CIE that no live FDE asks for.
    if (quv_elf_reloc_symbol_deleted_p(entry.offset + eh_entry_header_size, cookie)) continue;
    check_table_encoding(info, section, entry);
    entry.removed = false;
    entry.cie_inf = retain_cie(info, section, cookie, entry.cie_inf);
    ++elf_hash_table(info).eh_frame_state.fde_count;
  }
  // Offsets are given out in a second pass, because a CIE comes before its FDEs and only they
  // decide whether it stays.
  section->rawsize = std::exchange(section->size, 0);
  for (eh_cie_fde &entry : frames->entries) {
    entry.new_offset = section->size;
    section->size += eh_output_size(entry, frames->address_size);
  }
  return section->size != section->rawsize;
}

quv_vma _quv_elf_eh_frame_section_offset(const quv_section *section, quv_vma offset) {
  const eh_frame_sec_info *frames = eh_frame_info(section);
  if (frames == nullptr || !frames->edited) return offset;
  // Offsets at or past the old end keep their distance from the end: if the section shrank from
  // 100 to 80 bytes, 104 becomes 84.
  if (offset >= section->rawsize) return offset - section->rawsize + section->size;
  // The last entry that starts at or before the offset holds it. With entries at 0, 24 and 56,
  // offset 32 is field 8 of the second.
  const eh_cie_fde &entry =
      *--std::ranges::upper_bound(frames->entries, offset, {}, &eh_cie_fde::offset);
  if (entry.removed) return elf_offset_deleted;
  const quv_vma field = offset - entry.offset;
  if (becomes_relative(entry, field)) return elf_offset_made_relative;
  return entry.new_offset + field + entry.inserted_bytes();
}
