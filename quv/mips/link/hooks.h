// The operations that the MIPS vectors give the ELF linker, in the order in which it calls them.
#pragma once

#include "quv/elf/backend.h"

quv_link_hash_table *_quv_mips_elf_link_hash_table_create(quv *output);
quv_link_hash_table *_quv_mips_vxworks_link_hash_table_create(quv *output);

// Reading the inputs.

bool _quv_mips_elf_add_symbol_hook(quv *input, quv_link_info &info, const elf_added_symbol &symbol);
bool _quv_mips_elf_common_definition(const elf_internal_sym &sym);
void _quv_mips_elf_merge_symbol_attribute(elf_link_hash_entry *entry, const elf_internal_sym &sym,
                                          bool definition, bool dynamic);
void _quv_mips_elf_copy_indirect_symbol(quv_link_info &info, elf_link_hash_entry *direct,
                                        elf_link_hash_entry *indirect);
bool _quv_mips_elf_create_dynamic_sections(quv *owner, quv_link_info &info);

/// Works out what a section's relocations will need: GOT entries, stubs, dynamic relocations.
bool _quv_mips_elf_check_relocs(quv *input, quv_link_info &info, quv_section *section,
                                std::span<const elf_internal_rela> relocs);
quv_section *_quv_mips_elf_gc_mark_hook(quv_section *section, quv_link_info &info,
                                        const elf_internal_rela &reloc, elf_link_hash_entry *entry,
                                        const elf_internal_sym *sym);

// Sizing.

bool _quv_mips_elf_always_size_sections(quv *output, quv_link_info &info);
bool _quv_mips_elf_adjust_dynamic_symbol(quv_link_info &info, elf_link_hash_entry *entry);
bool _quv_mips_elf_size_dynamic_sections(quv *output, quv_link_info &info);

/// Turns register jumps to near, known targets into branches.
bool _quv_mips_relax_section(quv *input, quv_section *section, quv_link_info &info, bool &again);

/// The section of a record for each function, which goes when its function does.
inline constexpr std::string_view mips_procedure_records_name = ".pdr";

/// Drops the ".pdr" records of discarded functions; `records` is the input's ".pdr", or null.
bool _quv_mips_elf_discard_info(quv *input, quv_section *records, elf_reloc_cookie &cookie,
                                quv_link_info &info);

// Writing the output.

bool _quv_mips_elf_final_link(quv *output, quv_link_info &info);
void _quv_mips_post_process_headers(quv *output, quv_link_info *info);
bool _quv_mips_elf_ignore_discarded_relocs(const quv_section *section);
elf_relocate_result _quv_mips_elf_relocate_section(quv *output, quv_link_info &info,
                                                   const elf_relocation_input &input);
bool _quv_mips_elf_write_section(quv *output, quv_link_info &info, quv_section *section,
                                 mutable_byte_span contents);
bool _quv_mips_elf_ignore_undef_symbol(const elf_link_hash_entry *entry);
elf_symbol_output _quv_mips_elf_link_output_symbol_hook(quv_link_info &info, const char *name,
                                                        elf_internal_sym &sym, quv_section *section,
                                                        elf_link_hash_entry *entry);
bool _quv_mips_elf_finish_dynamic_symbol(quv *output, quv_link_info &info,
                                         elf_link_hash_entry *entry, elf_internal_sym &sym);
bool _quv_mips_vxworks_finish_dynamic_symbol(quv *output, quv_link_info &info,
                                             elf_link_hash_entry *entry, elf_internal_sym &sym);
bool _quv_mips_elf_finish_dynamic_sections(quv *output, quv_link_info &info);

/// For readers of a linked file: the address of a PLT entry.
std::optional<quv_vma> _quv_mips_elf_plt_sym_val(size_t index, const quv_section *plt,
                                                 const arelent &reloc);
