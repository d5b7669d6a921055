// What VxWorks adds to ELF, whatever the processor.
//
// Its loader supplies two symbols through which a module finds its GOT, relocates an executable's
// PLT from a section that is not loaded, and learns of thread-local data from tags of its own.
#pragma once

#include "quv/elf/object.h"

/// Whether the name is that of the table of GOTs, or of the module's index in it.
bool elf_vxworks_gott_symbol_p(const quv *file, std::string_view name);

/// Makes those two symbols weak where nothing can define them, and strong again in the output.
bool elf_vxworks_add_symbol_hook(quv *input, quv_link_info &info, const elf_added_symbol &symbol);
elf_symbol_output elf_vxworks_link_output_symbol_hook(quv_link_info &info, const char *name,
                                                      elf_internal_sym &sym, quv_section *section,
                                                      elf_link_hash_entry *entry);

/// For an executable, `unloaded_relocs` becomes the section for the PLT's own relocations.
bool elf_vxworks_create_dynamic_sections(quv *owner, quv_link_info &info,
                                         quv_section *&unloaded_relocs);

bool elf_vxworks_add_dynamic_entries(quv *output, quv_link_info &info);

/// Fills in the value of one of those entries; false for any other tag.
bool elf_vxworks_finish_dynamic_entry(const quv *output, elf_internal_dyn &entry);

void elf_vxworks_final_write_processing(quv *file, bool linker);

/// Turns relocations against what only shared objects define into ones against output sections.
bool elf_vxworks_emit_relocs(quv *output, quv_section *input_section,
                             const elf_internal_shdr &input_rel_hdr,
                             std::span<elf_internal_rela> relocs,
                             std::span<elf_link_hash_entry *> rel_hashes);
