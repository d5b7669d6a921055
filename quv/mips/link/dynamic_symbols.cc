// Deciding how each dynamic symbol is reached, and completing that once addresses are known.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/mips/link/dynamic.h"
#include "quv/mips/link/hooks.h"

namespace {

constexpr unsigned plt_alignment_power = 5;

void start_plt(quv_link_info &info) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  const quv *output = info.output_quv;
  table.plt_section->size = table.plt_header_size;
  table.gotplt_section->alignment_power = elf_sizes(output).log_file_align;
  if (!table.vxworks_mode) {
    table.plt_section->alignment_power = plt_alignment_power;
    table.gotplt_section->size = mips_got_plt_reserved_words * mips_word_size(output);
  } else if (!info.shared) {
    table.rel_plt2_section->size = mips_vxworks_plt_header_relocs * mips_dynamic_reloc_size(info);
  }
}

void add_plt_entry(quv_link_info &info, mips_elf_link_hash_entry &symbol) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  if (table.plt_section->size == 0) start_plt(info);
  symbol.plt_use.offset = table.plt_section->size;
  table.plt_section->size += table.plt_entry_size;
  table.gotplt_section->size += mips_word_size(info.output_quv);
  table.relplt_section->size += mips_dynamic_reloc_size(info);
  if (table.vxworks_mode && !info.shared) {
    table.rel_plt2_section->size += mips_vxworks_plt_entry_relocs * mips_dynamic_reloc_size(info);
  }

  // The entry becomes the function's address, for every module.
  if (!info.shared && !symbol.defined_regular) {
    const quv_vma lead_in = table.vxworks_mode ? mips_vxworks_shared_plt_entry_size : 0;
    symbol.def = {table.plt_section, symbol.plt_use.offset + lead_in};
  }
  symbol.dynamic_reloc_count = 0;
}

bool add_copy(quv_link_info &info, mips_elf_link_hash_entry &symbol) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  if (!table.plts_and_copy_relocs_allowed || info.shared) {
    _quv_error_handler(_("non-dynamic relocations refer to dynamic symbol %s"), symbol.string);
    return quv_fail(quv_error_bad_value);
  }
  if (!symbol.is_defined()) return true;
  if (symbol.def.section->flags & SEC_ALLOC) {
    // The loader copies as many bytes as the symbol's size; with none known, the program would
    // have its own empty copy, overlapping whatever follows it.
    if (symbol.symbol_size == 0) {
      _quv_error_handler(_("%B: dynamic symbol `%s' has no size, so it cannot be copied"),
                         symbol.def.section->owner, symbol.string);
      return quv_fail(quv_error_bad_value);
    }
    if (table.vxworks_mode) {
      table.rel_bss_section->size += mips_dynamic_reloc_size(info);
    } else if (!mips_elf_allocate_dynamic_relocations(info, 1)) {
      return false;
    }
    symbol.needs_copy_reloc = true;
  }
  symbol.dynamic_reloc_count = 0;
  return _quv_elf_adjust_dynamic_copy(&symbol, table.dynbss_section);
}

/// Writes the symbol's PLT entry or lazy-binding stub.
bool finish_call_code(quv_link_info &info, const mips_elf_link_hash_entry &symbol,
                      elf_internal_sym &sym) {
  sym.st_shndx = SHN_UNDEF;
  if (symbol.wants_lazy_stub) {
    // The loader puts this value back in the GOT when it unloads the function's module.
    sym.st_value = quv_output_address(mips_hash_table(info).stubs_section) + symbol.plt_use.offset;
    return mips_write_lazy_stub(info, symbol);
  }
  if (!mips_write_plt_entry(info, symbol)) return false;
  if (symbol.address_equality_needed) {
    sym.st_other = STO_MIPS_PLT;
  } else {
    sym.st_value = 0;
  }
  return true;
}

bool fill_got_words(quv_link_info &info, mips_elf_link_hash_entry &symbol, quv_vma address) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  const quv *output = info.output_quv;
  const auto primary_index = mips_elf_global_got_index(info, nullptr, &symbol);
  if (!primary_index) return false;
  mips_store_word(output, table.got_section, *primary_index, address);

  for (mips_elf_got &got : table.gots.tables) {
    if (&got == &table.gots.primary()) continue;
    const mips_elf_got_entry *entry = got.entries.find({.symbol = &symbol});
    if (entry == nullptr || entry->tls_kinds != got_tls_none) continue;
    const quv_vma index = entry->word * mips_word_size(output);
    std::optional<quv_vma> word = address;
    if (mips_address_is_left_to_loader(info, symbol)) {
      word = mips_elf_create_dynamic_relocation(
          info, {table.got_section, index, R_MIPS_32, &symbol, symbol.def.section, address});
    }
    if (!word) return false;
    mips_store_word(output, table.got_section, index, *word);
  }
  return true;
}

void make_section_symbol(elf_internal_sym &sym, uint32_t index) {
  sym.st_info = elf_st_info(STB_GLOBAL, STT_SECTION);
  sym.st_shndx = index;
}

void make_protected_section_symbol(elf_internal_sym &sym, uint32_t index) {
  make_section_symbol(sym, index);
  sym.st_other = STV_PROTECTED;
}

void adjust_irix_symbol(const quv_link_info &info, const elf_link_hash_entry &symbol,
                        elf_internal_sym &sym) {
  const std::string_view name = symbol.string;
  if (name == "_procedure_table" || name == "_procedure_string_table") {
    make_protected_section_symbol(sym, SHN_MIPS_DATA);
    sym.st_value = 0;
  } else if (name == "_procedure_table_size") {
    make_protected_section_symbol(sym, SHN_ABS);
    sym.st_value = mips_hash_table(info).rtproc_count;
  } else if (sym.st_shndx != SHN_UNDEF && sym.st_shndx != SHN_ABS) {
    if (symbol.symbol_type == STT_FUNC) sym.st_shndx = SHN_MIPS_TEXT;
    if (symbol.symbol_type == STT_OBJECT) sym.st_shndx = SHN_MIPS_DATA;
  }
}

void adjust_irix6_symbol(std::string_view name, elf_internal_sym &sym) {
  constexpr std::string_view text_names[] = {"_ftext", "_etext", "__dso_displacement",
                                             "__elf_header", "__program_header_table"};
  constexpr std::string_view data_names[] = {"_fdata", "_edata", "_end", "_fbss"};
  if (std::ranges::count(text_names, name)) make_protected_section_symbol(sym, SHN_MIPS_TEXT);
  if (std::ranges::count(data_names, name)) make_protected_section_symbol(sym, SHN_MIPS_DATA);
}

void adjust_special_symbol(const quv_link_info &info, const elf_link_hash_entry &symbol,
                           elf_internal_sym &sym) {
  const quv *output = info.output_quv;
  const std::string_view name = symbol.string;
  if (name == "_DYNAMIC" || &symbol == mips_hash_table(info).got_symbol) {
    sym.st_shndx = SHN_ABS;
  } else if (name == "_DYNAMIC_LINK" || name == "_DYNAMIC_LINKING") {
    make_section_symbol(sym, SHN_ABS);
    sym.st_value = 1;
  } else if (name == "_gp_disp" && !mips_new_abi(output)) {
    make_section_symbol(sym, SHN_ABS);
    sym.st_value = elf_tdata(output)->gp;
  } else if (mips_sgi_compat(output)) {
    adjust_irix_symbol(info, symbol, sym);
  }
  if (mips_irix_compat(output) == ict_irix6) adjust_irix6_symbol(name, sym);
}

/// Notes the symbol of the word in which the loader publishes its list of modules.
void note_rld_map(quv_link_info &info, std::string_view name, elf_internal_sym &sym) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  if (table.rld_obj_head_seen) {
    if (name == "__rld_obj_head") table.rld_map_value = sym.st_value;
  } else if (name == "__rld_map" || name == "__RLD_MAP") {
    const quv_section *map = elf_dynamic_section(info, ".rld_map");
    if (map != nullptr) sym.st_value = quv_output_address(map);
    if (table.rld_map_value == 0) table.rld_map_value = sym.st_value;
  }
}

}  // namespace

bool _quv_mips_elf_adjust_dynamic_symbol(quv_link_info &info, elf_link_hash_entry *entry) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  mips_elf_link_hash_entry &symbol = *mips_entry(entry);
  if (!table.dynamic_sections_made) return true;

  const bool is_only_called = symbol.needs_plt_entry && !symbol.non_call_reference;
  const bool needs_address = symbol.symbol_type == STT_FUNC && symbol.needs_static_resolution;
  if (is_only_called && !table.vxworks_mode) {
    if (!symbol.defined_regular) {
      symbol.wants_lazy_stub = true;
      ++table.lazy_stub_count;
      return true;
    }
  } else if ((is_only_called || needs_address) && table.plts_and_copy_relocs_allowed &&
             !_quv_elf_symbol_refs_local_p(&symbol, info, true) &&
             !symbol.is_invisible_undefweak()) {
    add_plt_entry(info, symbol);
    return true;
  }

  if (symbol.weak_alias != nullptr) {
    symbol.def = symbol.weak_alias->def;
    return true;
  }
  return symbol.defined_regular || !symbol.needs_static_resolution || add_copy(info, symbol);
}

bool _quv_mips_elf_finish_dynamic_symbol(quv *, quv_link_info &info, elf_link_hash_entry *entry,
                                         elf_internal_sym &sym) {
  mips_elf_link_hash_entry &symbol = *mips_entry(entry);
  if (symbol.has_plt_offset() && !finish_call_code(info, symbol, sym)) return false;

  if (const quv_section *stub =
          symbol.has_dynamic_index() ? symbol.rare().fn_stub_section : nullptr) {
    sym.st_value = quv_output_address(stub);
    sym.st_size = stub->size;
    sym.st_other = elf_st_visibility(sym.st_other);
  }
  if (symbol.got_area != got_area_none && !fill_got_words(info, symbol, sym.st_value)) return false;
  if (symbol.needs_copy_reloc) {
    mips_elf_append_dynamic_relocation(info, symbol.dynamic_index, R_MIPS_COPY, symbol.address());
  }

  adjust_special_symbol(info, symbol, sym);
  if (!info.shared) note_rld_map(info, symbol.string, sym);
  // To the loader a MIPS16 function is just one with an odd address.
  if (elf_st_is_mips16(sym.st_other)) sym.st_other &= ~STO_MIPS16;
  return true;
}
