// Symbols and relocations of an ELF handle, both in the file's terms and in the library's.
#pragma once

#include "quv/core/reloc.h"
#include "quv/elf/object.h"

/// Reads `count` symbols of a symbol table, from index `first` on.
std::optional<std::vector<elf_internal_sym>>
quv_elf_get_elf_syms(quv *file, const elf_internal_shdr &symtab, size_t count, size_t first = 0);

/// The same into the first `count` records of `symbols`, which grows to hold them but is never
/// shrunk, so that a reader of table after table reuses one block. False, with the error set, when
/// they cannot be read.
bool quv_elf_read_elf_syms(quv *file, const elf_internal_shdr &symtab, size_t count, size_t first,
                           std::vector<elf_internal_sym> &symbols);

/// The same for every symbol of the file's .symtab, for a reader that wants the locals as well as
/// the globals. False, with nothing reported and the error left as it was, where any part of the
/// table cannot be read or it has extended section indexes: its parts, read apart, then give the
/// reports that each of them calls for.
bool quv_elf_read_whole_symtab(quv *file, std::vector<elf_internal_sym> &symbols);

/// Never null. A symbol without a name takes that of `section`, if one is given.
const char *quv_elf_sym_name(quv *file, const elf_internal_shdr &symtab,
                             const elf_internal_sym &sym, const quv_section *section);

/// A few recently read symbols of one handle.
struct elf_symbol_cache {
  static constexpr size_t size = 32;
  struct slot {
    std::optional<unsigned long> index;
    elf_internal_sym sym;
  };

  const quv *file = nullptr;
  std::array<slot, size> slots;
};
const elf_internal_sym *quv_sym_from_r_symndx(elf_symbol_cache &cache, quv *file,
                                              unsigned long index);

/// A symbol's index in the output's symbol table; nothing, after a report, when it is not there.
std::optional<unsigned> _quv_elf_symbol_from_quv_symbol(quv *output, quv_symbol *symbol);

/// Gives a relocation against a symbol of another format the output's equivalent howto.
bool _quv_elf_validate_reloc(quv *output, arelent &reloc);

/// A local symbol's value plus the addend, within `section`, which merging may change.
quv_vma _quv_elf_rel_local_sym(quv *output, const elf_internal_sym &sym, quv_section *&section,
                               quv_vma addend);

/// A local symbol's address. Against a merged section the addend is rewritten so that the sum
/// still finds the data, and `section` becomes the one that now holds it.
quv_vma _quv_elf_rela_local_sym(quv *output, const elf_internal_sym &sym, quv_section *&section,
                                elf_internal_rela &reloc);

/// Answers of `_quv_elf_section_offset`: the field is gone, or no longer needs relocating.
inline constexpr quv_vma elf_offset_deleted = ~quv_vma{0};
inline constexpr quv_vma elf_offset_made_relative = ~quv_vma{1};

/// Where an offset of an input section lies after the link has edited the section.
quv_vma _quv_elf_section_offset(quv *output, quv_link_info &info, quv_section *section,
                                quv_vma offset);

/// The hash functions of .hash and .gnu.hash.
uint32_t quv_elf_hash(std::string_view name);
uint32_t quv_elf_bloom_hash(std::string_view name);

// Special functions of howtos that need no processing.

quv_reloc_status quv_elf_generic_reloc(quv *, arelent *, quv_symbol *, quv_reloc_data,
                                       quv_section *input_section, quv *output, const char **);
quv_reloc_status _quv_elf_rel_vtable_reloc_fn(quv *, arelent *, quv_symbol *, quv_reloc_data,
                                              quv_section *, quv *, const char **);

// Operations of the ELF vectors.

std::optional<quv_symbol_table> _quv_elf_canonicalize_symtab(quv *file);
/// `_quv_elf_canonicalize_symtab` with the symbols' records and the table of them in `records`
/// rather than in the file's pool, for a reader that is done with them long before the file
/// goes: it frees them with the pool.  The names, sections and string tables stay the file's.
std::optional<quv_symbol_table> quv_elf_canonicalize_symtab_in(quv *file, objalloc &records);
std::optional<quv_symbol_table> _quv_elf_canonicalize_dynamic_symtab(quv *file);
std::optional<std::span<quv_symbol>>
_quv_elf_get_synthetic_symtab(quv *file, quv_symbol_table symbols, quv_symbol_table dynamic);
quv_symbol *_quv_elf_make_empty_symbol(quv *file);
void quv_elf_print_symbol(quv *file, FILE *stream, const quv_symbol *symbol,
                          quv_print_symbol_type level);
bool _quv_elf_is_local_label_name(quv *file, std::string_view name);

/// Each record of the file gives `int_rels_per_ext_rel` relocations.
std::optional<quv_reloc_list> _quv_elf_canonicalize_reloc(quv *file, quv_section *section,
                                                          quv_symbol_table symbols);
std::optional<quv_reloc_list> _quv_elf_canonicalize_dynamic_reloc(quv *file,
                                                                  quv_symbol_table dynamic);

std::optional<quv_source_location> _quv_elf_find_nearest_line(quv *file, quv_section *section,
                                                              quv_symbol_table symbols,
                                                              quv_vma offset);
std::optional<quv_source_location> _quv_elf_find_line(quv *file, quv_symbol_table symbols,
                                                      quv_symbol *symbol);
std::optional<quv_source_location> _quv_elf_find_inliner_info(quv *file);

/// The part of the line lookup that consults DWARF alone.
std::optional<quv_source_location> elf_find_dwarf_line(quv *file, quv_section *section,
                                                       quv_symbol_table symbols, quv_vma offset);
