// Section garbage collection, as back ends see it.
//
// A relocation inside a virtual table keeps its target only if some call uses that entry, of the
// table itself or of a base class's. The compiler says so with two kinds of marker relocation,
// which the back end passes on here while it scans relocations.
#pragma once

#include "quv/elf/link/relocs.h"

/// The table defined at `offset` of `section` derives from `parent`, which is null for a root.
bool quv_elf_gc_record_vtinherit(quv *input, quv_section *section, elf_link_hash_entry *parent,
                                 quv_vma offset);

/// Some code uses the entry at `offset` of `table`.
bool quv_elf_gc_record_vtentry(quv *input, quv_section *section, elf_link_hash_entry *table,
                               quv_vma offset);

/// Removes the relocations of the virtual-table entries that nothing uses.
bool elf_gc_prune_virtual_tables(quv_link_info &info);

/// Marks a section and all that it leads to.
bool _quv_elf_gc_mark(quv_link_info &info, quv_section *section, elf_gc_mark_hook_fn hook);

/// The section that a relocation of `section` keeps alive, or null.
quv_section *_quv_elf_gc_mark_rsec(quv_link_info &info, quv_section *section,
                                   elf_gc_mark_hook_fn hook, const elf_reloc_cookie &cookie,
                                   const elf_internal_rela &reloc);

/// For back ends that count GOT references: turns the counts into offsets.
bool quv_elf_gc_common_finalize_got_offsets(quv *output, quv_link_info &info);

/// The same, and then the final link.
bool quv_elf_gc_common_final_link(quv *output, quv_link_info &info);
