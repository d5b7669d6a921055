// MIPS symbols as they are read and written, and the source lines of their addresses.

#include "quv/elf/symbols.h"
#include "quv/elf/output.h"
#include "quv/lines/line_lookup.h"
#include "quv/mips/mdebug.h"
#include "quv/mips/object.h"

namespace {

/// A section that, like the common one, belongs to no handle.
struct shared_section : quv_section {
  // The section is its own output section and its symbol points back at it, so code that follows
  // either pointer needs no special case. These pointers into itself also mean that the object
  // must stay where it was built.
  shared_section(const char *section_name, flagword section_flags) {
    name = section_name;
    flags = section_flags;
    output_section = this;
    own_symbol = {.name = name, .flags = QSF_SECTION_SYM, .section = this};
    symbol = &own_symbol;
  }

  quv_symbol own_symbol;
};

// Turns an address into an offset within the section: 0x400120 with `.text` at 0x400000 becomes
// 0x120. If the file has no such section, the symbol keeps both its section and its value.
void move_to_section(const quv *file, quv_symbol *symbol, std::string_view name) {
  quv_assert(mips_sgi_compat(file));
  if (quv_section *section = quv_get_section_by_name(file, name)) {
    symbol->section = section;
    symbol->value -= section->vma;
  }
}

}  // namespace

// The limit is inclusive: with a gp_size of 8, a common of 8 bytes is small and one of 9 is not.
bool mips_common_is_small(const quv *file, const elf_internal_sym &sym) {
  return sym.st_size <= elf_tdata(file)->gp_size && elf_st_type(sym.st_info) != STT_TLS &&
         mips_irix_compat(file) != ict_irix6;
}

namespace {

/// A symbol of one of the sections that have a reserved index rather than a header of their own.
void place_in_reserved_section(quv *file, quv_symbol *symbol, const elf_internal_sym &sym) {
  // Being static, the two sections are shared by the symbols of every file and outlive them all.
  static shared_section allocated_common(".acommon", SEC_ALLOC);
  static shared_section small_common(".scommon", SEC_IS_COMMON);

  // Reserved indices without a case here, such as SHN_ABS, leave the symbol as the reader set it
  // up.
  switch (sym.st_shndx) {
  case SHN_MIPS_ACOMMON: symbol->section = &allocated_common; break;
  case SHN_COMMON:
    if (!mips_common_is_small(file, sym)) break;
    [[fallthrough]];
  case SHN_MIPS_SCOMMON:
    symbol->section = &small_common;
    // ELF keeps a common symbol's alignment in st_value, so the size has to be put in its place.
    // An allocated common, above, keeps its value.
    symbol->value = sym.st_size;
    break;
  case SHN_MIPS_SUNDEFINED: symbol->section = &quv_und_section; break;
  case SHN_MIPS_TEXT: move_to_section(file, symbol, ".text"); break;
  case SHN_MIPS_DATA: move_to_section(file, symbol, ".data"); break;
  }
}

}  // namespace

void _quv_mips_elf_symbol_processing(quv *file, quv_symbol *symbol) {
  // Run for every symbol read; most are of sections with headers of their own.
  elf_internal_sym &sym = static_cast<elf_symbol_type *>(symbol)->elf_sym;
  if (sym.st_shndx >= SHN_LORESERVE) place_in_reserved_section(file, symbol, sym);

  // An odd function address denotes MIPS16 code. The bit moves into st_other, so 0x401 becomes
  // 0x400 with STO_MIPS16 set, and later arithmetic sees the true address.
  if (elf_st_type(sym.st_info) == STT_FUNC && symbol->value % 2 != 0) {
    --symbol->value;
    sym.st_other |= STO_MIPS16;
  }
}

bool _quv_mips_elf_name_local_section_symbols(quv *file) { return mips_sgi_compat(file); }

// With SGI conventions even local symbols count as global, except those of sections. This goes
// with `bad_symtab`, which mips_object_p sets for the same files because their locals may not come
// first.
bool mips_elf_sym_is_global(quv *file, const quv_symbol *symbol) {
  return mips_sgi_compat(file) ? !(symbol->flags & QSF_SECTION_SYM)
                               : elf_symbol_is_external(symbol);
}

bool mips_elf_is_local_label_name(quv *file, std::string_view name) {
  return name.starts_with('$') || _quv_elf_is_local_label_name(file, name);
}

std::optional<quv_source_location> _quv_mips_elf_find_nearest_line(quv *file, quv_section *section,
                                                                   quv_symbol_table symbols,
                                                                   quv_vma offset) {
  if (const auto found = elf_find_dwarf_line(file, section, symbols, offset)) return found;
  if (quv_section *mdebug = quv_get_section_by_name(file, ".mdebug")) {
    const mips_mdebug_answer answer = _quv_mips_elf_find_mdebug_line(file, mdebug, section, offset);
    // An unreadable `.mdebug` ends the search here, while a readable one that lacks the address
    // lets the plain ELF lookup try.
    if (!answer.readable || answer.found) return answer.found;
  }
  return _quv_elf_find_nearest_line(file, section, symbols, offset);
}

// Reads the DWARF state kept with the file, so a line found through `.mdebug` or the symbol table
// contributes nothing to it.
std::optional<quv_source_location> _quv_mips_elf_find_inliner_info(quv *file) {
  return _quv_dwarf2_find_inliner_info(elf_tdata(file)->extras().dwarf2_find_line_info);
}
