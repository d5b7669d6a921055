// Relocations and local symbols of an input, in host form, for the passes of a link.
//
// One record of the file gives `int_rels_per_ext_rel` host relocations. Their symbol indexes have
// been checked against the symbol table; their offsets have not been checked.
#pragma once

#include <optional>
#include <span>

#include "quv/core/reloc.h"
#include "quv/elf/link/hash_table.h"

/// Reads the relocations of one input's sections, with what holds for all of them found once:
/// for a pass that reads those of section after section.
class elf_input_reloc_reader {
public:
  explicit elf_input_reloc_reader(quv *input);

  /// The relocations of a section that keeps none, read as `_quv_elf_link_read_relocs` reads them.
  std::optional<std::span<elf_internal_rela>>
  read(quv_section *section, std::vector<elf_internal_rela> &buffer, bool keep_memory) const;

private:
  using table_swapper = size_t (*)(byte_span bytes, size_t size, size_t count,
                                   elf_internal_rela *relocs, size_t index_limit);

  template <class Allocator>
  bool read_table(quv_section *section, const elf_internal_shdr &header, Allocator allocate) const;

  quv *input_;
  const elf_size_info *sizes_;
  size_t index_limit_;  ///< Symbol indexes from here on are bad.
  /// Converters of whole tables of the class's own REL and RELA records; null where there are none.
  table_swapper rel_swapper_;
  table_swapper rela_swapper_;
};

/// The relocations of a section that keeps none, read as `_quv_elf_link_read_relocs` reads them.
std::optional<std::span<elf_internal_rela>>
elf_link_read_section_relocs(quv *input, quv_section *section,
                             std::vector<elf_internal_rela> &buffer, bool keep_memory);

/// A section's relocations: those kept with it, or else newly read. With `keep_memory` they are
/// kept from now on, changes included; without, they last as long as `buffer` is left alone. In
/// line, since the passes after the first ask again for every section's.
inline std::optional<std::span<elf_internal_rela>>
_quv_elf_link_read_relocs(quv *input, quv_section *section, std::vector<elf_internal_rela> &buffer,
                          bool keep_memory) {
  const elf_section_data *data = elf_data(section);
  if (!data->relocs.empty() || section->reloc_count == 0) return data->relocs;
  return elf_link_read_section_relocs(input, section, buffer, keep_memory);
}

/// The same, with a reader prepared for the section's input.
inline std::optional<std::span<elf_internal_rela>>
_quv_elf_link_read_relocs(const elf_input_reloc_reader &reader, quv_section *section,
                          std::vector<elf_internal_rela> &buffer, bool keep_memory) {
  const elf_section_data *data = elf_data(section);
  if (!data->relocs.empty() || section->reloc_count == 0) return data->relocs;
  return reader.read(section, buffer, keep_memory);
}

/// The same, always keeping them.
std::optional<std::span<elf_internal_rela>> _quv_elf_link_read_relocs(quv *input,
                                                                      quv_section *section);

/// The symbols below this index may be local. With `bad_symtab` that is all of them.
size_t elf_local_symbol_count(const quv *input);

/// The index of the symbol that `sym_hashes` starts with.
size_t elf_first_global_symbol(const quv *input);

/// The symbols that may be local, read and kept by the same rules as relocations.
std::optional<std::span<elf_internal_sym>>
elf_link_read_local_symbols(quv *input, std::vector<elf_internal_sym> &buffer, bool keep_memory);

/// The link symbols that the symbol indexes of one input name, with the input's part of the table
/// found once: for a pass over many relocations.
class elf_link_symbol_finder {
public:
  elf_link_symbol_finder() = default;
  explicit elf_link_symbol_finder(const quv *input) {
    const elf_obj_tdata *data = elf_tdata(input);
    first_ = data->bad_symtab ? 0 : data->symtab_hdr.sh_info;
    hashes_ = data->sym_hashes;
  }

  /// The link symbol that `index` names, followed to its end; null if it has none.
  elf_link_hash_entry *operator()(size_t index) const {
    const size_t slot = index - first_;
    elf_link_hash_entry *entry = slot < hashes_.size() ? hashes_[slot] : nullptr;
    return entry != nullptr ? quv_link_follow(entry) : nullptr;
  }

private:
  size_t first_ = 0;
  std::span<elf_link_hash_entry *const> hashes_;
};

/// The link symbol that a symbol index names, followed to its end; null if it has none.
inline elf_link_hash_entry *elf_global_symbol(const quv *input, size_t index) {
  return elf_link_symbol_finder(input)(index);
}

/// A walk over the relocations of one section of an input, with the input's symbols at hand.
struct elf_reloc_cookie {
  elf_reloc_cookie() = default;
  elf_reloc_cookie(const elf_reloc_cookie &) = delete;

  /// Reads the input's local symbols; a failure is reported.
  bool open(quv_link_info &info, quv *input);

  /// Starts on the relocations of one of the input's sections.
  bool select(quv_section *section);

  /// The local symbol that a relocation names; null for a global one.
  const elf_internal_sym *local_symbol(const elf_internal_rela &reloc) const {
    const size_t index = symbol_index(reloc);
    const bool is_local =
        index < locsyms.size() && elf_st_bind(locsyms[index].st_info) == STB_LOCAL;
    return is_local ? &locsyms[index] : nullptr;
  }

  /// Whether a relocation refers to nothing, or to a symbol of a discarded section.
  bool names_deleted_symbol(const elf_internal_rela &reloc) const {
    const size_t index = symbol_index(reloc);
    if (index == STN_UNDEF) return true;
    if (const elf_internal_sym *local = local_symbol(reloc)) return is_in_discarded_section(*local);
    const elf_link_hash_entry *entry = global_symbol(index);
    return entry != nullptr && entry->is_defined() && quv_is_discarded_section(entry->def.section);
  }

  size_t symbol_index(const elf_internal_rela &reloc) const {
    return is_64_ ? elf64_r_sym(reloc.r_info) : elf32_r_sym(reloc.r_info);
  }

  /// Whether the owner's relocations can be taken to come in the order of their offsets.
  bool is_sorted() const { return is_sorted_; }

  /// As `elf_global_symbol` for the owner.
  elf_link_hash_entry *global_symbol(size_t index) const { return symbols_(index); }

  quv *owner = nullptr;
  std::span<elf_internal_sym> locsyms;
  std::span<elf_internal_rela> rels;
  size_t position = 0;  ///< In `rels`.

private:
  bool is_in_discarded_section(const elf_internal_sym &local) const;

  bool keep_memory_ = false;
  bool is_64_ = false;
  bool is_sorted_ = true;
  elf_link_symbol_finder symbols_;
  std::vector<elf_internal_sym> symbol_buffer_;
  std::vector<elf_internal_rela> reloc_buffer_;
};

/// Whether the relocation at `offset` refers to nothing, or to a discarded section. The cookie
/// keeps its place, so ask about ascending offsets.
bool quv_elf_reloc_symbol_deleted_p(quv_vma offset, elf_reloc_cookie &cookie);

/// A `relocs_compatible` hook for back ends whose vectors can all be mixed.
bool _quv_elf_relocs_compatible(const quv_target *input, const quv_target *output);

/// Patches the bit field that the relocation's addend describes. A description that makes no sense
/// gives `quv_reloc_notsupported`.
quv_reloc_status quv_elf_perform_complex_relocation(const quv *input, mutable_byte_span contents,
                                                    const elf_internal_rela &reloc, quv_vma value);
