// Sections of an ELF handle: making them from headers, mapping between sections and indexes, and
// reading string tables.
#pragma once

#include "quv/elf/object.h"

struct elf_link_hash_entry;

/// What an input's section headers tell the making of its sections, learnt in the one pass that
/// checks each header as it is read, so that no later step need go over them all again.
struct elf_header_survey {
  /// Symbol tables, ordinary and dynamic, and the first of each kind (0: none).
  unsigned symbol_table_count = 0;
  unsigned first_symbol_table = 0;
  unsigned first_dynamic_symbol_table = 0;
  unsigned first_ordinary_symbol_table = 0;
  /// Headers of SHT_SYMTAB_SHNDX: a symbol table looks for its own among them.
  unsigned extended_index_table_count = 0;
  /// Headers with SHF_LINK_ORDER, whose links are resolved once every section exists.
  unsigned link_order_headers = 0;
  /// For `elf_pool_room_for_sections`: the headers that may become sections, those of
  /// relocations, and the bytes of what a link keeps of the tables.
  size_t sections = 0;
  size_t relocation_headers = 0;
  size_t link_records = 0;

  /// Takes in the header of `index`. Headers come in index order, from 1.
  void note(const elf_internal_shdr &header, unsigned index) {
    switch (header.sh_type) {
    case SHT_NULL:
    case SHT_SHLIB: break;
    case SHT_SYMTAB_SHNDX: ++extended_index_table_count; break;
    case SHT_SYMTAB:
      if (first_ordinary_symbol_table == 0) first_ordinary_symbol_table = index;
      note_symbol_table(index);
      // A link keeps the local symbols, which come first, and a link for each global one.
      link_records +=
          std::min<quv_size_type>(header.sh_info, entries(header)) * sizeof(elf_internal_sym);
      if (header.sh_info < entries(header)) {
        link_records += (entries(header) - header.sh_info) * sizeof(elf_link_hash_entry *);
      }
      break;
    case SHT_DYNSYM:
      if (first_dynamic_symbol_table == 0) first_dynamic_symbol_table = index;
      note_symbol_table(index);
      ++sections;
      break;
    case SHT_REL:
    case SHT_RELA:
      // The header itself stays too, as that of its section's relocations.
      link_records += entries(header) * sizeof(elf_internal_rela);
      ++relocation_headers;
      break;
    default: ++sections;
    }
    if (header.sh_flags & SHF_LINK_ORDER) ++link_order_headers;
  }

private:
  void note_symbol_table(unsigned index) {
    ++symbol_table_count;
    if (first_symbol_table == 0) first_symbol_table = index;
  }
  /// The entries of a table, as far as the guess of the room goes.
  static quv_size_type entries(const elf_internal_shdr &header) {
    constexpr quv_size_type most_entries = 4096;
    return std::min(elf_entry_count(header), most_entries);
  }
};

/// Makes the sections and records the tables of every header of an input, in index order except
/// where one header needs another first. Then resolves link-order links and group membership.
bool _quv_elf_make_sections(quv *file, const elf_header_survey &survey);

/// What an input's pool is about to hold once the sections of `headers`, all of the file's as
/// read, are made: their records, and what a link keeps of the tables. It takes one block of
/// that size at once, instead of whole chunks of which the last goes mostly unused.
size_t elf_pool_room_for_sections(const quv *file, std::span<const elf_internal_shdr> headers,
                                  const elf_header_survey &survey);

/// A block for `count` section headers as they are read from a file. Files read one after another
/// have about as many, so the block that the last one gave back, once its headers had moved into
/// their records, serves the next where it is large enough.
std::unique_ptr<elf_internal_shdr, elf_free_block> elf_take_header_block(size_t count);

/// The string at `offset` of the string table with this index, in the handle's pool; null, usually
/// after a report, when there is none. Offset 0 is always "".
const char *quv_elf_string_from_elf_section(quv *file, unsigned index, uint64_t offset);

/// The same, for the common case of a table already read that is no section of the handle; null
/// where the full lookup is needed.
inline const char *elf_string_from_read_table(const quv *file, unsigned index, uint64_t offset) {
  const auto &headers = elf_tdata(file)->elf_sect_ptr;
  if (offset == 0 || index >= headers.size()) return nullptr;
  const elf_internal_shdr &table = *headers[index];
  if (table.contents == nullptr || table.quv_section != nullptr || offset >= table.sh_size) {
    return nullptr;
  }
  return reinterpret_cast<const char *>(table.contents) + offset;
}

/// Whether the bytes of the string table at section `index` lie within the file (true for an index
/// that names no section, or a table without bytes); sets `quv_error_file_truncated` if not.
bool elf_string_table_fits(quv *file, unsigned index);

bool _quv_elf_new_section_hook(quv *file, quv_section *section);

/// What the hook does once a section of the handle has its ELF data: for a back end's hook that
/// has given it a record of its own.
bool elf_set_up_section_data(quv *file, quv_section *section);

/// The first entry that matches a name. With `rela`, ".rel" matches only before a '.' or the end.
const elf_special_section *_quv_elf_get_special_section(std::string_view name,
                                                        std::span<const elf_special_section> list,
                                                        bool rela);

bool quv_elf_is_group_section(quv *file, const quv_section *section);

/// Null for an index out of range, and for a header that has no section.
inline quv_section *quv_section_from_elf_index(const quv *file, unsigned index) {
  const auto &headers = elf_tdata(file)->elf_sect_ptr;
  return index < headers.size() ? headers[index]->quv_section : nullptr;
}

/// The index of a section that has not been given one of its own: the back end's, or a reserved
/// one.
unsigned elf_other_section_index(quv *file, const quv_section *section);

/// A section's index, real or reserved; SHN_BAD, with the error set, when it has none.
inline unsigned _quv_elf_section_from_quv_section(quv *file, const quv_section *section) {
  // Inline, since a link asks it of the section of every symbol that it writes.
  const elf_section_data *data = elf_data(section);
  return data != nullptr && data->this_idx != 0 ? data->this_idx
                                                : elf_other_section_index(file, section);
}

/// The index of the section of that name, if there is one.
std::optional<unsigned> elf_index_of_section(const quv *file, std::string_view name);

/// Reports a section with SHF_LINK_ORDER that is linked to nothing.
void elf_warn_of_missing_link(quv *file, const quv_section *section);
