// ".pdr": one record for each function, which goes when its function does.

#include <algorithm>

#include "quv/elf/link/relocs.h"
#include "quv/mips/link/hooks.h"
#include "quv/mips/object.h"

namespace {

constexpr std::string_view section_name = mips_procedure_records_name;

/// The records whose relocation refers to nothing, or to a discarded section, in order: the test
/// of `quv_elf_reloc_symbol_deleted_p` for each record's offset in turn, made in one walk over
/// relocations that come in the order of their offsets.
std::vector<size_t> dropped_records(size_t record_count, elf_reloc_cookie &cookie) {
  std::vector<size_t> dropped;
  if (!cookie.is_sorted()) {
    for (size_t i = 0; i < record_count; ++i) {
      if (quv_elf_reloc_symbol_deleted_p(i * MIPS_PDR_SIZE, cookie)) dropped.push_back(i);
    }
    return dropped;
  }
  const std::span<const elf_internal_rela> relocs = cookie.rels;
  size_t position = cookie.position;
  for (size_t i = 0; i < record_count && position < relocs.size(); ++i) {
    const quv_vma offset = i * MIPS_PDR_SIZE;
    while (position < relocs.size() && relocs[position].r_offset < offset) ++position;
    if (position == relocs.size() || relocs[position].r_offset != offset) continue;
    if (cookie.names_deleted_symbol(relocs[position])) dropped.push_back(i);
  }
  cookie.position = position;
  return dropped;
}

/// Writes a shrunk ".pdr" without the records that were dropped from it; false for any other
/// section, and for one that lost no records. Only a shrunk ".pdr" has marks.
[[gnu::noinline]] bool write_kept_records(quv *output, quv_section *section,
                                          mutable_byte_span contents) {
  if (section->name != section_name || !is_mips_elf(section->owner)) return false;
  const byte_span dropped = mips_private_bytes(section);
  if (dropped.empty()) return false;

  size_t size = 0;
  for (size_t i = 0; i < dropped.size(); ++i) {
    if (dropped[i]) continue;
    std::memmove(&contents[size], &contents[i * MIPS_PDR_SIZE], MIPS_PDR_SIZE);
    size += MIPS_PDR_SIZE;
  }
  // If this fails the link writes the packed records itself, and reports why it cannot.
  return quv_set_section_contents(output, section->output_section, contents.first(size),
                                  section->output_offset);
}

}  // namespace

bool _quv_mips_elf_ignore_discarded_relocs(const quv_section *section) {
  return section->name == section_name;
}

bool _quv_mips_elf_discard_info(quv *input, quv_section *section, elf_reloc_cookie &cookie,
                                quv_link_info &info) {
  // Relocations that are kept would no longer find their records.
  if (info.relocatable || info.emit_relocs) return false;
  if (section == nullptr || section->size % MIPS_PDR_SIZE != 0 ||
      quv_is_abs_section(section->output_section) || !mips_private_bytes(section).empty() ||
      !(section->flags & SEC_HAS_CONTENTS) || !quv_section_size_is_sane(input, section) ||
      !cookie.select(section)) {
    return false;
  }

  const size_t record_count = section->size / MIPS_PDR_SIZE;
  const std::vector<size_t> dropped = dropped_records(record_count, cookie);
  if (dropped.empty()) return false;
  const mutable_byte_span marks = quv_new_array<quv_byte>(input, record_count);
  for (const size_t record : dropped) marks[record] = true;
  mips_set_private_bytes(section, marks);
  section->rawsize = section->size;
  section->size -= dropped.size() * MIPS_PDR_SIZE;
  return true;
}

bool _quv_mips_elf_write_section(quv *output, quv_link_info &, quv_section *section,
                                 mutable_byte_span contents) {
  // Asked of every input section written, so the name is told apart by its second character
  // before anything else, and the rest is kept out of line: its registers would otherwise be
  // saved and restored on every call.
  const char *name = section->name;
  if (name[0] != '.' || name[1] != section_name[1]) return false;
  return write_kept_records(output, section, contents);
}
