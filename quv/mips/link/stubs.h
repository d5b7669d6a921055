// Stubs between kinds of code that call each other differently.
//
// The compiler emits MIPS16 stubs in sections of their own, of which the link keeps those that are
// needed. The link itself makes "la25" stubs, for PIC functions that non-PIC code jumps to.
#pragma once

#include "quv/mips/link/table.h"

/// Whether a section of the name holds MIPS16 stubs or procedure records.
bool mips_names_mips16_refs_section(std::string_view name);

/// Whether references from the section go to MIPS16 functions themselves, never to their stubs.
/// Asked of every section with relocations, so the first two characters turn most away at once.
inline bool section_allows_mips16_refs_p(const quv_section *section) {
  const char *const name = section->name;
  return name[0] == '.' && (name[1] == 'm' || name[1] == 'p') &&
         mips_names_mips16_refs_section(name);
}

/// If the section is a MIPS16 stub, attaches it to its function or excludes it from the link.
bool mips16_register_stub(quv *input, quv_link_info &info, quv_section *section,
                          std::span<const elf_internal_rela> relocs);

/// Whether a relocation of an input, PIC or not, reaches its target without loading $25.
constexpr bool mips_relocation_needs_la25_stub(bool input_is_pic, unsigned type) {
  return (type == R_MIPS_26 || type == R_MIPS_PC16 || type == R_MIPS16_26) && !input_is_pic;
}
inline bool mips_elf_relocation_needs_la25_stub(const quv *input, unsigned type) {
  return mips_relocation_needs_la25_stub(mips_is_pic(input), type);
}

/// Drops the MIPS16 stubs of global symbols that are not needed, and makes room for la25 stubs.
bool mips_elf_size_stubs(quv *output, quv_link_info &info);

void mips_elf_write_la25_stubs(quv_link_info &info);
