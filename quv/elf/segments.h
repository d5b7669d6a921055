// Program headers: which sections go into which segment, and where everything lies in the file.
//
// The link information is null when the handle is not a link's output.
#pragma once

#include "quv/elf/object.h"

/// Builds the default segment map unless the handle has one, and prunes it.
bool _quv_elf_map_sections_to_segments(quv *file, quv_link_info *info);

/// The bytes that file header and program headers will take; an estimate until there is a map.
int _quv_elf_sizeof_headers(quv *file, quv_link_info &info);

/// The order of sections within segments.
bool elf_section_precedes(const quv_section *a, const quv_section *b);

/// Places a section at `offset`, or with `align` at its next aligned one, and answers its end.
file_ptr _quv_elf_assign_file_position_for_section(elf_internal_shdr &header, file_ptr offset,
                                                   bool align);

/// Places everything but the relocation sections and the symbol tables, and writes the program
/// headers. False, with the error "File too big", when a position or size does not fit its field.
bool assign_file_positions_except_relocs(quv *file, quv_link_info *info);

/// Places the relocation sections from `next_file_pos` on. False, with the error "File too big",
/// when a position or size, these or those placed before, does not fit its field.
bool _quv_elf_assign_file_positions_for_relocs(quv *file);

/// The largest offset or size the file's fields hold: 32 bits in a 32-bit file, and in a 64-bit
/// one what a file's offsets reach.
ufile_ptr quv_elf_largest_field(const quv *file);

/// Whether the file, as far as it is placed, ends within reach of its offsets; else the error
/// "File too big". A layout past them is refused before anything is written at it, since its
/// offsets would wrap.
bool quv_elf_positions_fit(quv *file);

/// Whether the section's bytes and addresses lie within the segment's.
bool elf_section_in_segment(const elf_internal_shdr &section, const elf_internal_phdr &segment);

/// A handle's program headers; nothing, with `quv_error_wrong_format`, unless it is ELF.
std::optional<std::span<const elf_internal_phdr>> quv_get_elf_phdrs(const quv *file);

const elf_internal_phdr *_quv_elf_find_segment_containing_section(const quv *file,
                                                                  const quv_section *section);

/// "LOAD" and so on; null for a type without a name.
const char *get_segment_type(uint32_t p_type);
