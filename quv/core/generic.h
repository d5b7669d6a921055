// What a target vector's slots hold unless the format has something of its own.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <span>
#include <string_view>

#include "quv/core/error.h"
#include "quv/core/types.h"

// Fillers that take on the signature of the slot they are assigned to.

template <class... Arguments>
bool quv_true(Arguments...) {
  return true;
}

/// Answers false, null, zero or nothing, and sets no error.
template <class Result, class... Arguments>
Result quv_nothing(Arguments...) {
  return Result();
}

/// The same, setting `quv_error_invalid_operation`.
template <class Result, class... Arguments>
Result quv_unsupported(Arguments...) {
  quv_set_error(quv_error_invalid_operation);
  return Result();
}

/// The probe for a format that a vector does not have.
const quv_target *_quv_dummy_target(quv *file);

/// Gives the section its section symbol.
bool _quv_generic_new_section_hook(quv *file, quv_section *section);

/// Transfer bytes at the section's file position.
bool _quv_generic_get_section_contents(quv *file, quv_section *section, std::span<quv_byte> buffer,
                                       file_ptr offset);
bool _quv_generic_set_section_contents(quv *file, quv_section *section,
                                       std::span<const quv_byte> data, file_ptr offset);

quv_symbol *_quv_generic_make_empty_symbol(quv *file);
std::optional<quv_symbol_table> _quv_nosymbols_canonicalize_symtab(quv *file);
symbol_info quv_symbol_info(const quv_symbol *symbol);
symbol_info _quv_generic_get_symbol_info(quv *file, const quv_symbol *symbol);
bool quv_generic_is_local_label_name(quv *file, std::string_view name);

std::optional<quv_reloc_list> _quv_norelocs_canonicalize_reloc(quv *file, quv_section *section,
                                                               quv_symbol_table symbols);
const reloc_howto_struct *quv_default_reloc_type_lookup(quv *file, quv_reloc_code_real code);
bool quv_generic_get_relocated_section_contents(quv *output, quv_link_info &info,
                                                quv_link_order &order, std::span<quv_byte> data,
                                                bool relocatable, quv_symbol_table symbols);
bool quv_generic_relax_section(quv *file, quv_section *section, quv_link_info &info, bool &again);

/// Records the machine; an unknown one leaves the "unknown" descriptor and fails.
bool quv_default_set_arch_mach(quv *file, quv_architecture arch, unsigned long machine);

/// The date, owner, group, mode and size in an archive member's header.
std::optional<struct stat> quv_generic_stat_arch_elt(quv *member);

/// Reports and fails when both byte orders are known and differ.
bool _quv_generic_verify_endian_match(quv *input, quv *output);

/// Compares the last components of the core's command and the executable's name.
bool generic_core_file_matches_executable_p(quv *core, quv *executable);

// The generic linker, in quv/link.

/// The caller owns the table, and deletes it.
quv_link_hash_table *_quv_generic_link_hash_table_create(quv *output);
bool _quv_generic_link_add_symbols(quv *input, quv_link_info &info);
void _quv_generic_link_just_syms(quv_section *section, quv_link_info &info);
bool _quv_generic_final_link(quv *output, quv_link_info &info);
void _quv_generic_section_already_linked(quv *input, quv_section *section, quv_link_info &info);
bool quv_generic_define_common_symbol(quv *output, quv_link_info &info, quv_link_hash_entry *entry);
/// A format without a collector of its own keeps every section: says so, and goes on.
bool quv_generic_gc_sections(quv *output, quv_link_info &info);
