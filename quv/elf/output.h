// Writing an ELF file.
//
// The first write of any contents prepares the whole file: headers, section numbers, offsets and,
// outside a link, the symbol table. Relocations and headers are written when the handle is closed.
#pragma once

#include "quv/elf/object.h"

/// The `sh_info` of an output group whose signature is a global symbol that has no index yet.
inline constexpr uint32_t elf_group_signature_pending = -2u;

/// Prepares the file unless output has begun. `info` is null outside a link.
bool _quv_elf_compute_section_file_positions(quv *file, quv_link_info *info);

bool _quv_elf_write_object_contents(quv *file);
bool _quv_elf_set_section_contents(quv *file, quv_section *section, byte_span data,
                                   file_ptr offset);

/// Fills in the header of a section's relocations, but for size and offset.
void _quv_elf_init_reloc_shdr(quv *file, elf_internal_shdr &header, const quv_section *section,
                              bool use_rela);

/// SHT_PROGBITS or SHT_NOBITS.
uint32_t quv_elf_get_default_section_type(flagword flags);

/// Fills in a group section's member indexes and signature; leaves other sections alone.
bool quv_elf_set_group_contents(quv *file, quv_section *section);

/// Whether the symbol is written among the global ones.
bool sym_is_global(quv *file, const quv_symbol *symbol);

/// The rule for that unless the back end has its own.
bool elf_symbol_is_external(const quv_symbol *symbol);

/// Sets the header's OS ABI from the back end and the symbols written.
void _quv_elf_set_osabi(quv *file);
