// The steps by which one ELF object's symbols enter a link.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "quv/elf/link/elf_link.h"

/// The global symbols of the table that a link reads: .dynsym for a shared object that has one.
/// Their block, unless it is large, is left to the next such table read, so that entering input
/// after input does not allocate for each.
struct elf_global_symbols {
  elf_global_symbols(quv *input, const elf_internal_shdr &header, size_t first,
                     std::vector<elf_internal_sym> block, std::span<elf_internal_sym> symbols,
                     const elf_internal_shdr *strings);
  elf_global_symbols(elf_global_symbols &&) = default;
  elf_global_symbols &operator=(elf_global_symbols &&) = default;
  ~elf_global_symbols();

  quv *input;
  const elf_internal_shdr *header;
  size_t first;  ///< The table index of `symbols[0]`.
  std::span<elf_internal_sym> symbols;
  /// The header of the table that holds the names; null when the link field names no section.
  const elf_internal_shdr *strings = nullptr;

  /// The name table's bytes once it has been read, from which `name` takes names directly.
  mutable std::string_view names = {};

  /// Null when it cannot be read. Once the table is read, a name inside it is had directly; the
  /// rest, and every fault, go the general way.
  const char *name(const elf_internal_sym &sym) const {
    if (sym.st_name != 0 && sym.st_name < names.size()) return names.data() + sym.st_name;
    return name_from_section(sym);
  }

  /// Sets `names` if the name table has been read.
  void take_names() const;

private:
  const char *name_from_section(const elf_internal_sym &sym) const;

  std::vector<elf_internal_sym> block_;  ///< Holds `symbols`, and may be larger.
};

/// With `keep_locals`, a regular object's local symbols are read with them and kept, as
/// `elf_link_read_local_symbols` keeps them, where that can be done in the same reading.
std::optional<elf_global_symbols> elf_read_global_symbols(quv *input, bool keep_locals = false);

/// The version word of each of those symbols; empty when the input has none.
std::optional<std::vector<uint16_t>> elf_read_symbol_versions(const elf_global_symbols &globals);

/// One symbol on its way in. Resolution may change where it is, and excuse changes to its entry.
struct elf_incoming_symbol {
  quv *input;
  elf_internal_sym &sym;
  const char *name;
  quv_section *section;
  quv_vma value;
  bool is_default_alias = false;  ///< The name is a shorter form of "NAME@@VERSION".

  elf_link_hash_entry *entry = nullptr;  ///< As looked up, not followed.
  bool skip = false;
  bool override = false;  ///< An existing definition wins, so this one counts as a reference.
  bool type_change_ok = false;
  bool size_change_ok = false;
  unsigned old_alignment = 0;
};

/// Applies the ELF rules that the generic resolution does not know, before that runs.
bool _quv_elf_merge_symbol(quv_link_info &info, elf_incoming_symbol &symbol);

/// The same, once `symbol.entry` has been looked up.
bool elf_meet_entry(quv_link_info &info, elf_incoming_symbol &symbol);

/// A global symbol of default visibility that is not thread-local: from a regular object, the kind
/// that `elf_meet_plainly` takes.
inline bool elf_is_plain_global(const elf_internal_sym &sym) {
  return elf_st_bind(sym.st_info) == STB_GLOBAL && elf_st_visibility(sym.st_other) == STV_DEFAULT &&
         elf_st_type(sym.st_info) != STT_TLS;
}

/// For a plain symbol meeting an entry (followed) that is a regular object's, undefined or defined
/// and not thread-local: of all the rules only the excuses for a changed type or size can apply.
/// Answers false, having changed nothing, for any other entry. `Symbol` is an `elf_incoming_symbol`
/// or whatever else has the members that this reads and sets. Here rather than in a source file, so
/// that it is expanded in line: nearly every symbol of a plain input that meets an entry comes
/// here, where a call costs more than the test.
template <class Symbol>
[[gnu::always_inline]] inline bool elf_meet_plainly(Symbol &symbol,
                                                    const elf_link_hash_entry *entry) {
  const elf_internal_sym &sym = symbol.sym;
  const bool was_undefined = entry->type == quv_link_hash_undefined;
  if ((!was_undefined && entry->type != quv_link_hash_defined) || entry->symbol_type == STT_TLS) {
    return false;
  }
  const quv *old_file = was_undefined ? entry->undef.owner : entry->def.section->owner;
  if (old_file == nullptr || elf_is_shared_object(old_file)) return false;
  if (old_file == symbol.input) return true;

  const bool definition =
      !quv_is_und_section(symbol.section) && !quv_is_com_section(symbol.section);
  if (!(definition && was_undefined)) {
    const elf_backend_data &backend = elf_backend(symbol.input);
    symbol.type_change_ok |= backend.is_function_type(elf_st_type(sym.st_info)) &&
                             backend.is_function_type(entry->symbol_type);
  }
  symbol.type_change_ok |= definition && was_undefined;
  symbol.size_change_ok |= symbol.type_change_ok || was_undefined;
  return true;
}

/// Every rule, for a symbol whose entry (followed) is not new, once its input is known to link
/// with the output and the entry's dynamic marking is settled.
bool elf_meet_by_every_rule(quv_link_info &info, elf_incoming_symbol &symbol);

/// Gives the entry the more constraining of the two visibilities.
void elf_merge_st_other(const quv *input, elf_link_hash_entry *entry, elf_internal_sym &sym,
                        bool definition);

/// For a definition of "NAME@@VERSION", makes "NAME" and "NAME@VERSION" its aliases. Sets
/// `make_dynamic` if references to those call for a dynamic symbol.
bool elf_add_default_version_aliases(quv_link_info &info, const elf_incoming_symbol &symbol,
                                     elf_link_hash_entry *entry, bool &make_dynamic);

/// Makes "NAME" an alias of the entry "NAME@VERSION" if both are defined at one place.
void elf_adopt_unversioned_twin(quv_link_info &info, const quv *input, elf_link_hash_entry *entry);

/// Pairs a shared object's weak data symbols with the strong ones at the same addresses.
bool elf_find_weak_aliases(quv_link_info &info, const quv *input,
                           std::span<elf_link_hash_entry *const> weak_definitions);

/// What has been learnt while entering the symbols of one input.
struct elf_input_progress {
  bool needed;  ///< The output depends on the input, as it does on any regular one.
  std::vector<elf_link_hash_entry *> weak_definitions = {};
  std::vector<elf_link_hash_entry *> non_default_versions = {};
};

/// Enters the symbols, and fills the input's `sym_hashes`.
bool elf_enter_symbols(quv_link_info &info, elf_global_symbols &globals,
                       std::span<const uint16_t> versions, elf_input_progress &progress);

/// Takes in what a shared object's dynamic section says, and forgets the object's sections.
bool elf_absorb_dynamic_section(quv *input, quv_link_info &info);

/// Adds the members that define what the link lacks.
bool elf_link_add_archive_symbols(quv *archive, quv_link_info &info);
