// Target vectors: one static table of operations for each file format and byte order.
//
// Everything that depends on the format is a call through the handle's vector. Each slot defaults
// to the generic operation, so a vector names only what its format does differently.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "quv/core/generic.h"
#include "quv/core/symbol.h"

struct quv_archive_operations;

enum quv_flavour {
  quv_target_unknown_flavour,
  quv_target_aout_flavour,
  quv_target_coff_flavour,
  quv_target_ecoff_flavour,
  quv_target_xcoff_flavour,
  quv_target_elf_flavour,
  quv_target_ieee_flavour,
  quv_target_nlm_flavour,
  quv_target_oasys_flavour,
  quv_target_tekhex_flavour,
  quv_target_srec_flavour,
  quv_target_verilog_flavour,
  quv_target_ihex_flavour,
  quv_target_som_flavour,
  quv_target_os9k_flavour,
  quv_target_versados_flavour,
  quv_target_msdos_flavour,
  quv_target_ovax_flavour,
  quv_target_evax_flavour,
  quv_target_mmo_flavour,
  quv_target_mach_o_flavour,
  quv_target_pef_flavour,
  quv_target_pef_xlib_flavour,
  quv_target_sym_flavour,
};

enum quv_endian { QUV_ENDIAN_BIG, QUV_ENDIAN_LITTLE, QUV_ENDIAN_UNKNOWN };

/// How much of a symbol to print.
enum quv_print_symbol_type { quv_print_symbol_name, quv_print_symbol_more, quv_print_symbol_all };

/// One operation in its three forms, indexed by format.
template <class Operation, Operation Missing>
struct quv_format_slots {
  Operation object = Missing;
  Operation archive = Missing;
  Operation core = Missing;

  Operation operator[](quv_format format) const {
    if (format == quv_object) return object;
    if (format == quv_archive) return archive;
    return format == quv_core ? core : Missing;
  }
};

using quv_probe_slots = quv_format_slots<const quv_target *(*)(quv *), _quv_dummy_target>;
using quv_output_slots = quv_format_slots<bool (*)(quv *), quv_unsupported<bool, quv *>>;

struct quv_target {
  const char *name = nullptr;
  quv_flavour flavour = quv_target_unknown_flavour;
  quv_endian byteorder = QUV_ENDIAN_UNKNOWN;
  quv_endian header_byteorder = QUV_ENDIAN_UNKNOWN;
  flagword object_flags = 0;   ///< The file flags that the format can represent.
  flagword section_flags = 0;  ///< The section flags that it can represent.
  char symbol_leading_char = 0;
  char ar_pad_char = ' ';
  unsigned short ar_max_namelen = 16;

  /// Recognises a file, positioned at 0, and answers the matching vector; or sets the error
  /// (`quv_error_wrong_format` for "not mine") and answers null. A probe starts from a handle with
  /// no sections or private data, and need undo nothing: identification drops what it made.
  quv_probe_slots _quv_check_format = {};
  /// Makes the private data of a new output handle.
  quv_output_slots _quv_set_format = {};
  /// Writes the whole file.
  quv_output_slots _quv_write_contents = {};

  bool (*_close_and_cleanup)(quv *) = quv_true;
  bool (*_quv_free_cached_info)(quv *) = quv_true;
  bool (*_new_section_hook)(quv *, quv_section *) = _quv_generic_new_section_hook;
  bool (*_quv_get_section_contents)(quv *, quv_section *, std::span<quv_byte> buffer,
                                    file_ptr offset) = _quv_generic_get_section_contents;

  // Private data, from an input to an output.
  bool (*_quv_copy_private_quv_data)(quv *input, quv *output) = quv_true;
  bool (*_quv_merge_private_quv_data)(quv *input, quv *output) = quv_true;
  bool (*_quv_init_private_section_data)(quv *input, quv_section *, quv *output, quv_section *,
                                         quv_link_info *info_or_null) = quv_true;
  bool (*_quv_copy_private_section_data)(quv *input, quv_section *, quv *output,
                                         quv_section *) = quv_true;
  bool (*_quv_copy_private_symbol_data)(quv *input, quv_symbol *, quv *output,
                                        quv_symbol *) = quv_true;
  bool (*_quv_copy_private_header_data)(quv *input, quv *output) = quv_true;
  bool (*_quv_set_private_flags)(quv *, flagword) = quv_true;
  bool (*_quv_print_private_quv_data)(quv *, FILE *) = quv_true;

  const char *(*_core_file_failing_command)(quv *) = quv_unsupported;
  int (*_core_file_failing_signal)(quv *) = quv_unsupported;
  bool (*_core_file_matches_executable_p)(quv *core, quv *executable) = quv_unsupported;

  /// How archives are indexed (quv/archive/archive.h); null for a format without archives.
  const quv_archive_operations *archive_operations = nullptr;

  /// The file's symbols, in a new table in the handle's pool.
  std::optional<quv_symbol_table> (*_quv_canonicalize_symtab)(quv *) =
      _quv_nosymbols_canonicalize_symtab;
  quv_symbol *(*_quv_make_empty_symbol)(quv *) = _quv_generic_make_empty_symbol;
  void (*_quv_print_symbol)(quv *, FILE *, const quv_symbol *, quv_print_symbol_type) = quv_nothing;
  symbol_info (*_quv_get_symbol_info)(quv *, const quv_symbol *) = _quv_generic_get_symbol_info;
  bool (*_quv_is_local_label_name)(quv *, std::string_view) = quv_generic_is_local_label_name;
  bool (*_quv_is_target_special_symbol)(quv *, const quv_symbol *) = quv_nothing;
  std::optional<quv_source_location> (*_quv_find_nearest_line)(quv *, quv_section *,
                                                               quv_symbol_table,
                                                               quv_vma offset) = quv_unsupported;
  std::optional<quv_source_location> (*_quv_find_line)(quv *, quv_symbol_table,
                                                       quv_symbol *) = quv_nothing;
  /// The caller of the inlined function that the last lookup found.
  std::optional<quv_source_location> (*_quv_find_inliner_info)(quv *) = quv_unsupported;

  std::optional<quv_reloc_list> (*_quv_canonicalize_reloc)(quv *, quv_section *, quv_symbol_table) =
      _quv_norelocs_canonicalize_reloc;
  const reloc_howto_struct *(*reloc_type_lookup)(quv *, quv_reloc_code_real) = quv_unsupported;
  const reloc_howto_struct *(*reloc_name_lookup)(quv *, std::string_view) = quv_unsupported;

  bool (*_quv_set_arch_mach)(quv *, quv_architecture, unsigned long) = quv_default_set_arch_mach;
  bool (*_quv_set_section_contents)(quv *, quv_section *, std::span<const quv_byte> data,
                                    file_ptr offset) = _quv_generic_set_section_contents;

  int (*_quv_sizeof_headers)(quv *, quv_link_info &) = quv_nothing;
  bool (*_quv_get_relocated_section_contents)(
      quv *output, quv_link_info &, quv_link_order &, std::span<quv_byte> data, bool relocatable,
      quv_symbol_table) = quv_generic_get_relocated_section_contents;
  bool (*_quv_relax_section)(quv *, quv_section *, quv_link_info &,
                             bool &again) = quv_generic_relax_section;
  /// The caller owns the table, and deletes it.
  quv_link_hash_table *(*_quv_link_hash_table_create)(quv *) = _quv_generic_link_hash_table_create;
  bool (*_quv_link_add_symbols)(quv *, quv_link_info &) = _quv_generic_link_add_symbols;
  void (*_quv_link_just_syms)(quv_section *, quv_link_info &) = _quv_generic_link_just_syms;
  void (*_quv_copy_link_hash_symbol_type)(quv *, quv_link_hash_entry *destination,
                                          quv_link_hash_entry *source) = quv_nothing;
  bool (*_quv_final_link)(quv *, quv_link_info &) = _quv_generic_final_link;
  bool (*_quv_link_split_section)(quv *, quv_section *) = quv_nothing;
  bool (*_quv_gc_sections)(quv *, quv_link_info &) = quv_generic_gc_sections;
  bool (*_quv_merge_sections)(quv *, quv_link_info &) = quv_true;
  bool (*_quv_is_group_section)(quv *, const quv_section *) = quv_nothing;
  bool (*_quv_discard_group)(quv *, quv_section *) = quv_true;
  void (*_section_already_linked)(quv *, quv_section *,
                                  quv_link_info &) = _quv_generic_section_already_linked;
  bool (*_quv_define_common_symbol)(quv *, quv_link_info &,
                                    quv_link_hash_entry *) = quv_generic_define_common_symbol;

  /// Nothing, with `quv_error_invalid_operation`, when the file has no dynamic symbols.
  std::optional<quv_symbol_table> (*_quv_canonicalize_dynamic_symtab)(quv *) = quv_unsupported;
  /// Symbols that the file implies, such as "name@plt"; the records are in the handle's pool.
  std::optional<std::span<quv_symbol>> (*_quv_get_synthetic_symtab)(
      quv *, quv_symbol_table symbols, quv_symbol_table dynamic_symbols) = quv_unsupported;
  std::optional<quv_reloc_list> (*_quv_canonicalize_dynamic_reloc)(
      quv *, quv_symbol_table dynamic_symbols) = quv_unsupported;

  const quv_target *alternative_target = nullptr;  ///< The same format in the other byte order.
  void *backend_data = nullptr;                    ///< For ELF, the `elf_backend_data`.
};

// The built-in vectors.
extern const quv_target quv_elf32_ntradbigmips_vec, quv_elf32_ntradlittlemips_vec;
extern const quv_target quv_elf32_nbigmips_vec, quv_elf32_nlittlemips_vec;
extern const quv_target quv_elf32_tradbigmips_vec, quv_elf32_tradlittlemips_vec;
extern const quv_target quv_elf32_bigmips_vec, quv_elf32_littlemips_vec;
extern const quv_target quv_elf32_bigmips_vxworks_vec, quv_elf32_littlemips_vxworks_vec;
extern const quv_target quv_elf64_tradbigmips_vec, quv_elf64_tradlittlemips_vec;
extern const quv_target quv_elf64_bigmips_vec, quv_elf64_littlemips_vec;
extern const quv_target quv_elf32_big_generic_vec, quv_elf32_little_generic_vec;
extern const quv_target quv_elf64_big_generic_vec, quv_elf64_little_generic_vec;
extern const quv_target srec_vec, symbolsrec_vec, tekhex_vec, ihex_vec, verilog_vec, binary_vec;

/// The vectors that can be named or found by identification, in search order.
extern const std::span<const quv_target *const> quv_target_vector;

const quv_target *quv_default_vector();

/// The vector of a name or configuration triple, recorded in `file` unless that is null.
/// A null name means KROTARGET; that unset, or "default", means the default vector.
const quv_target *quv_find_target(const char *name, quv *file);
bool quv_set_default_target(const char *name);
std::vector<const char *> quv_target_list();

/// The first selectable vector that `accept(vector)` holds of.
template <class Predicate>
const quv_target *quv_search_for_target(Predicate &&accept) {
  for (const quv_target *target : quv_target_vector) {
    if (accept(target)) return target;
  }
  return nullptr;
}

struct quv_target_info {
  const quv_target *target;
  bool is_bigendian;
  int underscoring;
  const char *default_arch;  ///< The architecture that the vector's name mentions, or null.
};
std::optional<quv_target_info> quv_get_target_info(const char *name, quv *file);

/// Identifies a read handle as being of `format`, settling its vector. A failure leaves the handle
/// as it was; when it is for ambiguity, `matching` receives the candidates' names.
bool quv_check_format_matches(quv *file, quv_format format, std::vector<const char *> *matching);
bool quv_check_format(quv *file, quv_format format);

/// Gives an output handle its format.
bool quv_set_format(quv *file, quv_format format);
const char *quv_format_string(quv_format format);

inline quv_flavour quv_get_flavour(const quv *file) { return file->xvec->flavour; }
inline const char *quv_get_target(const quv *file) { return file->xvec->name; }
inline bool quv_is_elf(const quv *file) { return file->xvec->flavour == quv_target_elf_flavour; }
inline bool quv_big_endian(const quv *file) { return file->xvec->byteorder == QUV_ENDIAN_BIG; }
inline bool quv_little_endian(const quv *file) {
  return file->xvec->byteorder == QUV_ENDIAN_LITTLE;
}

// Calls through the handle's vector.

inline std::optional<quv_symbol_table> quv_canonicalize_symtab(quv *file) {
  return file->xvec->_quv_canonicalize_symtab(file);
}
inline std::optional<quv_symbol_table> quv_canonicalize_dynamic_symtab(quv *file) {
  return file->xvec->_quv_canonicalize_dynamic_symtab(file);
}
inline std::optional<std::span<quv_symbol>>
quv_get_synthetic_symtab(quv *file, quv_symbol_table symbols, quv_symbol_table dynamic) {
  return file->xvec->_quv_get_synthetic_symtab(file, symbols, dynamic);
}
inline std::optional<quv_reloc_list> quv_canonicalize_dynamic_reloc(quv *file,
                                                                    quv_symbol_table dynamic) {
  return file->xvec->_quv_canonicalize_dynamic_reloc(file, dynamic);
}
inline quv_symbol *quv_make_empty_symbol(quv *file) {
  return file->xvec->_quv_make_empty_symbol(file);
}
inline void quv_print_symbol(quv *file, FILE *stream, const quv_symbol *symbol,
                             quv_print_symbol_type level) {
  file->xvec->_quv_print_symbol(file, stream, symbol, level);
}
inline symbol_info quv_get_symbol_info(quv *file, const quv_symbol *symbol) {
  return file->xvec->_quv_get_symbol_info(file, symbol);
}
inline bool quv_is_local_label_name(quv *file, std::string_view name) {
  return file->xvec->_quv_is_local_label_name(file, name);
}
inline bool quv_is_target_special_symbol(quv *file, const quv_symbol *symbol) {
  return file->xvec->_quv_is_target_special_symbol(file, symbol);
}
inline std::optional<quv_source_location>
quv_find_nearest_line(quv *file, quv_section *section, quv_symbol_table symbols, quv_vma offset) {
  return file->xvec->_quv_find_nearest_line(file, section, symbols, offset);
}
inline std::optional<quv_source_location> quv_find_line(quv *file, quv_symbol_table symbols,
                                                        quv_symbol *symbol) {
  return file->xvec->_quv_find_line(file, symbols, symbol);
}
inline const reloc_howto_struct *quv_reloc_type_lookup(quv *file, quv_reloc_code_real code) {
  return file->xvec->reloc_type_lookup(file, code);
}
inline const reloc_howto_struct *quv_reloc_name_lookup(quv *file, std::string_view name) {
  return file->xvec->reloc_name_lookup(file, name);
}
inline bool quv_set_arch_mach(quv *file, quv_architecture arch, unsigned long machine) {
  return file->xvec->_quv_set_arch_mach(file, arch, machine);
}

// These check the handle's format first.
const char *quv_core_file_failing_command(quv *core);
int quv_core_file_failing_signal(quv *core);
bool core_file_matches_executable_p(quv *core, quv *executable);
