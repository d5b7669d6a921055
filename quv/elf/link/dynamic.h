// Dynamic linking, as back ends see it: the sections, the dynamic table and the dynamic symbols.
//
// The sections are made in one of the inputs, the "dynamic owner", so that the script places them
// like any others. Entries of the table whose values are not known yet hold 0 until the final link.
#pragma once

#include "quv/elf/link/hash_table.h"

// Sections.

/// Makes `file` the dynamic owner, unless there is one.
void _quv_elf_link_create_dynstrtab(quv *file, quv_link_info &info);

/// Makes .dynamic, .dynsym and the like, then the back end's sections; once for a link.
bool _quv_elf_link_create_dynamic_sections(quv *file, quv_link_info &info);

/// For a back end's hook: makes the PLT, the GOT and the room for copied data, with relocations.
bool _quv_elf_create_dynamic_sections(quv *owner, quv_link_info &info);
bool _quv_elf_create_got_section(quv *owner, quv_link_info &info);

/// Defines a hidden symbol at the start of a section; null on failure.
elf_link_hash_entry *_quv_elf_define_linkage_sym(quv *owner, quv_link_info &info,
                                                 quv_section *section, const char *name);

/// The section for the dynamic relocations of one input section, named after that section's own.
quv_section *_quv_elf_get_dynamic_reloc_section(quv *input, quv_section *section, bool is_rela);
quv_section *_quv_elf_make_dynamic_reloc_section(quv_section *section, quv *owner,
                                                 unsigned alignment_power, quv *input,
                                                 bool is_rela);

/// The dynamic owner's section of that name, or null.
quv_section *elf_dynamic_section(const quv_link_info &info, std::string_view name);

// The dynamic table.

bool _quv_elf_add_dynamic_entry(quv_link_info &info, quv_vma tag, quv_vma value);

/// Calls `edit` with each entry of the table and stores what it leaves, until it answers false.
bool elf_edit_dynamic_entries(quv_link_info &info, function_ref<bool(elf_internal_dyn &)> edit);

enum class elf_needed_tag { failed, was_absent, was_present };

/// Looks for a DT_NEEDED entry of that name, and with `add` appends one if there is none.
elf_needed_tag elf_add_dt_needed_tag(quv *file, quv_link_info &info, const char *name, bool add);

// Symbols.

/// Gives the symbol a provisional index in .dynsym; a hidden definition is made local instead.
bool quv_elf_link_record_dynamic_symbol(quv_link_info &info, elf_link_hash_entry *entry);

enum class elf_local_record { failed, recorded, discarded };

elf_local_record quv_elf_link_record_local_dynamic_symbol(quv_link_info &info, quv *input,
                                                          long input_index);
long _quv_elf_link_lookup_local_dynindx(quv_link_info &info, const quv *input, long input_index);

/// Brings the reference and definition flags up to date, now that all inputs are known.
bool _quv_elf_fix_symbol_flags(elf_link_hash_entry *entry, quv_link_info &info);

/// Lets the back end decide how a symbol that a shared object defines is to be reached.
bool _quv_elf_adjust_dynamic_symbol(elf_link_hash_entry *entry, quv_link_info &info);

/// Redefines a shared object's variable in `dynbss`, into which the loader will copy it.
bool _quv_elf_adjust_dynamic_copy(elf_link_hash_entry *entry, quv_section *dynbss);

/// Fillers of the `init_index_section` hook.
void _quv_elf_init_1_index_section(quv *output, quv_link_info &info);
void _quv_elf_init_2_index_sections(quv *output, quv_link_info &info);

struct elf_dynsym_counts {
  size_t symbols;  ///< With the null symbol; 0 when there is no other.
  size_t section_symbols;
};

/// Numbers section symbols, then local ones, then global ones.
elf_dynsym_counts _quv_elf_link_renumber_dynsyms(quv *output, quv_link_info &info);

/// Stores an entry of .dynsym. Fails, after a report, for a section index that does not fit.
bool elf_store_dynamic_symbol(quv *output, quv_section *dynsym, size_t index,
                              const elf_internal_sym &sym);
