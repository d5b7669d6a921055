// Sections of an ELF handle: making them from headers, mapping between sections and indexes, and
// reading string tables.
#pragma once

#include "quv/elf/object.h"

/// Makes the sections and records the tables of every header of an input, in index order except
/// where one header needs another first. Then resolves link-order links and group membership.
bool _quv_elf_make_sections(quv *file);

/// What an input's pool is about to hold once the sections of `headers`, all of the file's as
/// read, are made: their records, and what a link keeps of the tables. It takes one block of
/// that size at once, instead of whole chunks of which the last goes mostly unused.
size_t elf_pool_room_for_sections(const quv *file, std::span<const elf_internal_shdr> headers);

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
