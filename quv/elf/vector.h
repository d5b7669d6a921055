// What all ELF target vectors have in common.
#pragma once

#include "quv/archive/archive.h"
#include "quv/elf/class.h"
#include "quv/elf/elf.h"
#include "quv/elf/link/elf_link.h"
#include "quv/elf/private_data.h"

/// An ELF vector that links generically; a back end replaces the operations it has its own for.
constexpr quv_target elf_vector(const char *name, quv_endian order, elf_backend_data &backend,
                                const quv_target &other_order) {
  return {
      .name = name,
      .flavour = quv_target_elf_flavour,
      .byteorder = order,
      .header_byteorder = order,
      .object_flags = HAS_RELOC | EXEC_P | HAS_LINENO | HAS_DEBUG | HAS_SYMS | HAS_LOCALS |
                      DYNAMIC | WP_TEXT | D_PAGED,
      .section_flags = SEC_ALLOC | SEC_LOAD | SEC_RELOC | SEC_READONLY | SEC_CODE | SEC_DATA |
                       SEC_HAS_CONTENTS | SEC_DEBUGGING | SEC_EXCLUDE | SEC_SORT_ENTRIES |
                       SEC_SMALL_DATA | SEC_MERGE | SEC_STRINGS | SEC_GROUP,
      .ar_pad_char = '/',
      .ar_max_namelen = 15,
      ._quv_check_format = {quv_elf_object_p, quv_generic_archive_p, quv_elf_core_file_p},
      ._quv_set_format = {quv_elf_make_generic_object, _quv_generic_mkarchive, quv_elf_mkcorefile},
      ._quv_write_contents = {_quv_elf_write_object_contents, _quv_write_archive_contents,
                              _quv_elf_write_object_contents},
      ._quv_free_cached_info = _quv_free_cached_info,
      ._new_section_hook = _quv_elf_new_section_hook,
      ._quv_copy_private_quv_data = _quv_elf_copy_private_quv_data,
      ._quv_init_private_section_data = _quv_elf_init_private_section_data,
      ._quv_copy_private_section_data = _quv_elf_copy_private_section_data,
      ._quv_copy_private_symbol_data = _quv_elf_copy_private_symbol_data,
      ._quv_copy_private_header_data = _quv_elf_copy_private_header_data,
      ._quv_print_private_quv_data = _quv_elf_print_private_quv_data,
      ._core_file_failing_command = quv_elf_core_file_failing_command,
      ._core_file_failing_signal = quv_elf_core_file_failing_signal,
      ._core_file_matches_executable_p = quv_elf_core_file_matches_executable_p,
      .archive_operations = &quv_sysv_archive_operations,
      ._quv_canonicalize_symtab = _quv_elf_canonicalize_symtab,
      ._quv_make_empty_symbol = _quv_elf_make_empty_symbol,
      ._quv_print_symbol = quv_elf_print_symbol,
      ._quv_is_local_label_name = _quv_elf_is_local_label_name,
      ._quv_find_nearest_line = _quv_elf_find_nearest_line,
      ._quv_find_line = _quv_elf_find_line,
      ._quv_find_inliner_info = _quv_elf_find_inliner_info,
      ._quv_canonicalize_reloc = _quv_elf_canonicalize_reloc,
      .reloc_type_lookup = quv_default_reloc_type_lookup,
      .reloc_name_lookup = quv_nothing,
      ._quv_set_arch_mach = _quv_elf_set_arch_mach,
      ._quv_set_section_contents = _quv_elf_set_section_contents,
      ._quv_sizeof_headers = _quv_elf_sizeof_headers,
      ._quv_link_add_symbols = quv_elf_link_add_symbols,
      ._quv_link_just_syms = _quv_elf_link_just_syms,
      ._quv_copy_link_hash_symbol_type = _quv_elf_copy_link_hash_symbol_type,
      ._quv_gc_sections = quv_elf_gc_sections,
      ._quv_merge_sections = _quv_elf_merge_sections,
      ._quv_is_group_section = quv_elf_is_group_section,
      ._section_already_linked = _quv_elf_section_already_linked,
      ._quv_canonicalize_dynamic_symtab = _quv_elf_canonicalize_dynamic_symtab,
      ._quv_get_synthetic_symtab = _quv_elf_get_synthetic_symtab,
      ._quv_canonicalize_dynamic_reloc = _quv_elf_canonicalize_dynamic_reloc,
      .alternative_target = &other_order,
      .backend_data = &backend,
  };
}
