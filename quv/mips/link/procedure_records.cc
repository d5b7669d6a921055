// ".pdr": one record for each function, which goes when its function does.

#include <algorithm>

#include "quv/elf/link/relocs.h"
#include "quv/mips/link/hooks.h"
#include "quv/mips/object.h"

namespace {

constexpr std::string_view section_name = ".pdr";

}  // namespace

bool _quv_mips_elf_ignore_discarded_relocs(const quv_section *section) {
  return section->name == section_name;
}

bool _quv_mips_elf_discard_info(quv *input, elf_reloc_cookie &cookie, quv_link_info &info) {
  // Relocations that are kept would no longer find their records.
  if (info.relocatable || info.emit_relocs) return false;
  quv_section *section = quv_get_section_by_name(input, section_name);
  if (section == nullptr || section->size % MIPS_PDR_SIZE != 0 ||
      quv_is_abs_section(section->output_section) || !mips_data(section).private_bytes.empty() ||
      !(section->flags & SEC_HAS_CONTENTS) || !quv_section_size_is_sane(input, section) ||
      !cookie.select(section)) {
    return false;
  }

  byte_vector dropped(section->size / MIPS_PDR_SIZE);
  for (size_t i = 0; i < dropped.size(); ++i) {
    dropped[i] = quv_elf_reloc_symbol_deleted_p(i * MIPS_PDR_SIZE, cookie);
  }
  const size_t count = std::ranges::count(dropped, true);
  if (count == 0) return false;
  mips_data(section).private_bytes = input->memory.copy_array(dropped);
  section->rawsize = section->size;
  section->size -= count * MIPS_PDR_SIZE;
  return true;
}

bool _quv_mips_elf_write_section(quv *output, quv_link_info &, quv_section *section,
                                 mutable_byte_span contents) {
  if (section->name != section_name || !is_mips_elf(section->owner)) return false;
  const byte_span dropped = mips_data(section).private_bytes;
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
