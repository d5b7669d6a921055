// The steps of preparing an output file. Private to the ELF writer.
#pragma once

#include "quv/core/string_table.h"
#include "quv/elf/output.h"

/// Builds one section's header, and that of its relocations. Until the sections are numbered, a
/// header's `sh_name` is an index of the section-name table.
bool elf_fake_sections(quv *file, quv_section *section);

/// Numbers the sections, fills `elf_sect_ptr` and sets the links between the headers.
bool elf_assign_section_numbers(quv *file, quv_link_info *info);

/// Whether the file gets a symbol table.
bool elf_wants_symbol_table(const quv *file, const quv_link_info *info);

/// Orders the handle's symbols, local ones first, and builds the tables' headers and contents.
bool elf_build_symbol_table(quv *file, quv_strtab_hash &names);

/// Whether anything is left of a group being written.
bool elf_group_has_members(const quv *file, const quv_section *group);
