// Editing .eh_frame, and building the search table in .eh_frame_hdr.
//
// Each input section is parsed into entries. The FDEs of discarded code go, and so do the CIEs that
// are unused or repeat an earlier one; in a shared object absolute pointers become relative.
// Relocations are applied to the section as it was read, and the edits are made as it is written.
// A section that cannot be parsed is copied whole, and then there is no table.
#pragma once

#include "quv/elf/link/relocs.h"

void _quv_elf_begin_eh_frame_parsing(quv_link_info &info);

/// The cookie must be on the section's relocations.
void _quv_elf_parse_eh_frame(quv *input, quv_link_info &info, quv_section *section,
                             const elf_reloc_cookie &cookie);

/// Later calls to parse do nothing.
void _quv_elf_end_eh_frame_parsing(quv_link_info &info);

/// Shows `mark` the relocations of the FDEs that describe `code`, and once each those of their
/// CIEs. `relocs` are those of the input's .eh_frame.
void _quv_elf_gc_mark_fdes(const quv_section *code, std::span<const elf_internal_rela> relocs,
                           function_ref<void(const elf_internal_rela &)> mark);

/// Decides which entries stay and where. Answers whether the section's size changed.
bool _quv_elf_discard_section_eh_frame(quv *input, quv_link_info &info, quv_section *section,
                                       elf_reloc_cookie &cookie);

/// Sizes the header; answers whether there is one.
bool _quv_elf_discard_section_eh_frame_hdr(quv *output, quv_link_info &info);

/// Drops the header unless some input has frames for it to describe.
void _quv_elf_maybe_strip_eh_frame_hdr(quv_link_info &info);

/// Where an offset of the input went; also `elf_offset_deleted` or `elf_offset_made_relative`.
quv_vma _quv_elf_eh_frame_section_offset(const quv_section *section, quv_vma offset);

bool _quv_elf_write_section_eh_frame(quv *output, quv_link_info &info, quv_section *section,
                                     byte_span contents);
bool _quv_elf_write_section_eh_frame_hdr(quv *output, quv_link_info &info);
