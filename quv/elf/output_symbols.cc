// The symbol table of an output that is not a link's.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/elf/elf.h"
#include "quv/elf/output_steps.h"
#include "quv/elf/private_data.h"

namespace {

/// The alignment of a common symbol that states none is at most this.
constexpr quv_vma default_common_alignment = 16;

/// The symbol of another handle's section is written only if it marks an output section's start.
bool ignore_section_sym(const quv *file, const quv_symbol *symbol) {
  const quv_section *section = symbol->section;
  if (!(symbol->flags & QSF_SECTION_SYM) || section->owner == file) return false;
  return !section->output_section || section->output_section->owner != file ||
         section->output_offset != 0;
}

/// The handle's symbols, and one more for each section that has none among them.
std::vector<quv_symbol *> collect_symbols(quv *file) {
  int highest_index = 0;
  for (const quv_section *section : quv_sections(file)) {
    highest_index = std::max(highest_index, section->index);
  }
  std::vector<quv_symbol *> &section_syms = elf_tdata(file)->output().section_syms;
  section_syms.assign(highest_index + 1, nullptr);

  std::vector<quv_symbol *> symbols;
  for (quv_symbol *symbol : quv_outsymbols(file)) {
    if (ignore_section_sym(file, symbol)) continue;
    symbols.push_back(symbol);
    if (!(symbol->flags & QSF_SECTION_SYM) || symbol->value != 0) continue;
    const quv_section *section = symbol->section;
    if (section->owner != file) section = section->output_section;
    if (section->index <= highest_index) section_syms[section->index] = symbol;
  }
  for (quv_section *section : quv_sections(file)) {
    if (section_syms[section->index] != nullptr) continue;
    section_syms[section->index] = quv_section_symbol(section);
    symbols.push_back(section_syms[section->index]);
  }
  return symbols;
}

/// Puts the local symbols first and leaves each symbol's index in its `udata`.
bool map_symbols(quv *file) {
  std::vector<quv_symbol *> symbols = collect_symbols(file);
  const auto globals = std::stable_partition(
      symbols.begin(), symbols.end(), [&](auto *symbol) { return !sym_is_global(file, symbol); });
  elf_tdata(file)->num_locals = globals - symbols.begin();
  elf_tdata(file)->num_globals = symbols.end() - globals;
  for (size_t i = 0; i < symbols.size(); ++i) symbols[i]->udata.i = i + 1;
  return quv_set_symtab(file, symbols);
}

std::optional<unsigned> index_of_section(quv *file, const quv_symbol *symbol,
                                         const quv_section *section) {
  if (const unsigned index = _quv_elf_section_from_quv_section(file, section); index != SHN_BAD) {
    return index;
  }
  if (const auto namesake = elf_index_of_section(file, section->name)) return namesake;
  _quv_error_handler(
      _("Unable to find equivalent output section for symbol '%s' from section '%s'"),
      symbol->name ? symbol->name : "<Local sym>", section->name);
  quv_set_error(quv_error_invalid_operation);
  return std::nullopt;
}

/// Sets the value, size and section index.
bool locate_symbol(quv *file, const quv_symbol *symbol, const elf_internal_sym &own,
                   elf_internal_sym &sym) {
  const quv_section *section = symbol->section;
  if (!(symbol->flags & QSF_SECTION_SYM) && quv_is_com_section(section)) {
    const quv_vma natural =
        std::min(quv_vma{1} << quv_log2(symbol->value), default_common_alignment);
    sym.st_value = own.st_value != 0 ? own.st_value : natural;
    sym.st_size = symbol->value;
    sym.st_shndx = _quv_elf_section_from_quv_section(file, section);
    return true;
  }

  sym.st_value = symbol->value;
  sym.st_size = own.st_size;
  if (section->output_section != nullptr) {
    sym.st_value += section->output_offset;
    section = section->output_section;
  }
  if (elf_is_linked(file)) sym.st_value += section->vma;

  const bool keeps_index = quv_is_abs_section(section) && own.st_shndx != SHN_UNDEF;
  const auto index = keeps_index ? elf_resolve_placeholder_index(file, own.st_shndx)
                                 : index_of_section(file, symbol, section);
  sym.st_shndx = index.value_or(SHN_BAD);
  return index.has_value();
}

unsigned type_of(const quv_symbol *symbol) {
  const flagword flags = symbol->flags;
  if ((flags & QSF_THREAD_LOCAL) || (symbol->section->flags & SEC_THREAD_LOCAL)) return STT_TLS;
  if (flags & QSF_INDIRECT_FUNCTION) return STT_GNU_IFUNC;
  if (flags & QSF_FUNCTION) return STT_FUNC;
  if (flags & QSF_OBJECT) return STT_OBJECT;
  if (flags & QSF_RELC) return STT_RELC;
  if (flags & QSF_SRELC) return STT_SRELC;
  return STT_NOTYPE;
}

uint8_t info_of(const quv_symbol *symbol, unsigned type) {
  const flagword flags = symbol->flags;
  if (flags & QSF_SECTION_SYM) {
    return elf_st_info((flags & QSF_GLOBAL) ? STB_GLOBAL : STB_LOCAL, STT_SECTION);
  }
  if (quv_is_com_section(symbol->section)) return elf_st_info(STB_GLOBAL, type);
  if (quv_is_und_section(symbol->section)) {
    return elf_st_info((flags & QSF_WEAK) ? STB_WEAK : STB_GLOBAL, type);
  }
  if (flags & QSF_FILE) return elf_st_info(STB_LOCAL, STT_FILE);
  if (flags & QSF_LOCAL) return elf_st_info(STB_LOCAL, type);
  if (flags & QSF_UNIQUE) return elf_st_info(STB_GNU_UNIQUE, type);
  if (flags & QSF_WEAK) return elf_st_info(STB_WEAK, type);
  return elf_st_info((flags & QSF_GLOBAL) ? STB_GLOBAL : STB_LOCAL, type);
}

/// The symbol as it is written, but for its name.
std::optional<elf_internal_sym> convert_symbol(quv *file, const quv_symbol *symbol) {
  const elf_symbol_type *record = elf_symbol_from(symbol);
  const elf_internal_sym own = record ? record->elf_sym : elf_internal_sym{};
  unsigned type = type_of(symbol);
  const auto adjust_type = elf_backend(file).get_symbol_type;
  if (record && adjust_type) type = adjust_type(own, type);

  elf_internal_sym sym{.st_info = info_of(symbol, type), .st_other = own.st_other};
  if (!locate_symbol(file, symbol, own, sym)) return std::nullopt;
  return sym;
}

mutable_byte_span make_table(quv *file, elf_internal_shdr &header, uint32_t type, size_t entry_size,
                             size_t alignment) {
  const mutable_byte_span bytes = quv_new_array<quv_byte>(file, (file->symcount + 1) * entry_size);
  header.sh_type = type;
  header.sh_entsize = entry_size;
  header.sh_size = bytes.size();
  header.sh_addralign = alignment;
  header.contents = bytes.data();
  return bytes;
}

}  // namespace

bool sym_is_global(quv *file, const quv_symbol *symbol) {
  const auto hook = elf_backend(file).sym_is_global;
  return hook ? hook(file, symbol) : elf_symbol_is_external(symbol);
}

bool elf_symbol_is_external(const quv_symbol *symbol) {
  return (symbol->flags & (QSF_GLOBAL | QSF_WEAK | QSF_UNIQUE)) ||
         quv_is_und_section(symbol->section) || quv_is_com_section(symbol->section);
}

bool elf_build_symbol_table(quv *file, quv_strtab_hash &names) {
  if (!map_symbols(file)) return false;
  elf_obj_tdata &elf = *elf_tdata(file);
  const elf_backend_data &backend = elf_backend(file);
  const elf_size_info &sizes = *backend.size_info;
  const mutable_byte_span records =
      make_table(file, elf.symtab_hdr, SHT_SYMTAB, sizes.sizeof_sym, 1u << sizes.log_file_align);
  elf.symtab_hdr.sh_info = elf.num_locals + 1;
  mutable_byte_span indexes;
  if (elf.symtab_shndx_section != 0) {
    indexes = make_table(file, elf.symtab_shndx_hdr(), SHT_SYMTAB_SHNDX, SHNDX_ENTRY_SIZE,
                         SHNDX_ENTRY_SIZE);
  }

  const bool name_sections =
      backend.name_local_section_symbols && backend.name_local_section_symbols(file);
  names.add("");
  size_t index = 1;
  for (const quv_symbol *symbol : quv_outsymbols(file)) {
    auto sym = convert_symbol(file, symbol);
    if (!sym) return false;
    const bool is_local_section =
        (symbol->flags & (QSF_SECTION_SYM | QSF_GLOBAL)) == QSF_SECTION_SYM;
    if (symbol->name && (name_sections || !is_local_section))
      sym->st_name = names.add(symbol->name);
    sizes.swap_symbol_out(file, *sym, records.subspan(index * sizes.sizeof_sym),
                          indexes.subspan(indexes.empty() ? 0 : index * SHNDX_ENTRY_SIZE));
    ++index;
  }

  elf.strtab_hdr.sh_type = SHT_STRTAB;
  elf.strtab_hdr.sh_size = names.size();
  elf.strtab_hdr.sh_addralign = 1;
  return true;
}
