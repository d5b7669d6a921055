// Relocations: between the file's records and the library's, and their targets in a link.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/elf/class.h"
#include "quv/elf/elf.h"
#include "quv/elf/link/eh_frame.h"
#include "quv/link/merge.h"
#include "quv/link/stabs.h"

namespace {

constexpr size_t most_relocs_per_record = 3;

/// The generic code for a plain field of that width.
std::optional<quv_reloc_code_real> generic_code(const reloc_howto_struct &howto) {
  struct field_kind {
    bool pc_relative;
    unsigned bits;
    quv_reloc_code_real code;
  };
  constexpr field_kind kinds[] = {
      {true, 8, QUV_RELOC_8_PCREL},   {true, 12, QUV_RELOC_12_PCREL},
      {true, 16, QUV_RELOC_16_PCREL}, {true, 24, QUV_RELOC_24_PCREL},
      {true, 32, QUV_RELOC_32_PCREL}, {true, 64, QUV_RELOC_64_PCREL},
      {false, 8, QUV_RELOC_8},        {false, 14, QUV_RELOC_14},
      {false, 16, QUV_RELOC_16},      {false, 26, QUV_RELOC_26},
      {false, 32, QUV_RELOC_32},      {false, 64, QUV_RELOC_64},
  };
  for (const field_kind &kind : kinds) {
    if (kind.pc_relative == howto.pc_relative && kind.bits == howto.bitsize) return kind.code;
  }
  return std::nullopt;
}

/// The tables that hold a section's relocations; dynamic ones are the section itself.
std::vector<const elf_internal_shdr *> reloc_tables(const quv_section *section, bool dynamic) {
  const elf_section_data &data = *elf_data(section);
  if (dynamic) return {&data.this_hdr};
  if (!(section->flags & SEC_RELOC) || section->reloc_count == 0) return {};
  if (elf_rare_data(data).rel_hdr2 == nullptr) return {&elf_rel_hdr(section)};
  return {&elf_rel_hdr(section), elf_rare_data(data).rel_hdr2};
}

bool read_reloc_table(quv *file, const elf_internal_shdr &table, quv_vma base,
                      elf_reloc_decoder decode, std::span<arelent> result) {
  const auto bytes = quv_read_bytes(file, table.sh_offset, table.sh_size);
  if (!bytes) return false;
  const elf_size_info &sizes = elf_sizes(file);
  const bool rela = table.sh_entsize == sizes.sizeof_rela;
  const auto swap_in = rela ? sizes.swap_reloca_in : sizes.swap_reloc_in;
  const size_t per_record = sizes.int_rels_per_ext_rel;

  for (size_t number = 0; number < elf_entry_count(table); ++number) {
    elf_internal_rela record[most_relocs_per_record];
    swap_in(file, byte_span(*bytes).subspan(number * table.sh_entsize), record);
    const std::span<arelent> relocs = result.subspan(number * per_record, per_record);
    for (arelent &reloc : relocs) {
      reloc.address = record[0].r_offset - base;
      reloc.addend = record[0].r_addend;
    }
    if (!decode({record, per_record}, rela, number, relocs)) return false;
  }
  return true;
}

void append_relocs(quv_reloc_list &list, const quv *file, quv_section *section, size_t records) {
  if (section->relocation == nullptr) return;
  const size_t count = records * elf_sizes(file).int_rels_per_ext_rel;
  for (arelent &reloc : std::span(section->relocation, count)) list.push_back(&reloc);
}

const sec_merge_input *merge_record(const quv_section *section) {
  if (section->sec_info_type != SEC_INFO_MERGE) return nullptr;
  return static_cast<const sec_merge_input *>(elf_rare_data(section).sec_info);
}

}  // namespace

bool elf_read_reloc_tables(quv *file, quv_section *section, bool dynamic,
                           elf_reloc_decoder decode) {
  if (section->relocation != nullptr) return true;
  const size_t per_record = elf_sizes(file).int_rels_per_ext_rel;
  const auto tables = reloc_tables(section, dynamic);
  size_t count = 0;
  for (const elf_internal_shdr *table : tables) {
    if (table->sh_size != 0 && !quv_file_holds(file, table->sh_offset, table->sh_size))
      return false;
    count += elf_entry_count(*table) * per_record;
  }
  if (count == 0) return true;

  const std::span<arelent> relocs = quv_new_array<arelent>(file, count);
  const quv_vma base = !dynamic && elf_is_linked(file) ? section->vma : 0;
  size_t done = 0;
  for (const elf_internal_shdr *table : tables) {
    if (!read_reloc_table(file, *table, base, decode, relocs.subspan(done))) return false;
    done += elf_entry_count(*table) * per_record;
  }
  section->relocation = relocs.data();
  return true;
}

bool quv_elf_slurp_reloc_table(quv *file, quv_section *section, quv_symbol_table symbols,
                               bool dynamic) {
  const elf_backend_data &backend = elf_backend(file);
  const auto decode = [&](std::span<const elf_internal_rela> record, bool rela, size_t number,
                          std::span<arelent> result) {
    const size_t index = backend.size_info->r_sym(record[0].r_info);
    if (index > symbols.size()) {
      _quv_error_handler(_("%s(%s): relocation %d has invalid symbol index %ld"), file->filename,
                         section->name, static_cast<int>(number), index);
    }
    const bool has_symbol = index != STN_UNDEF && index <= symbols.size();
    result[0].sym_ptr_ptr =
        has_symbol ? &symbols[index - 1] : quv_section_symbol_ptr_ptr(&quv_abs_section);
    const bool as_rela = (rela && backend.info_to_howto) || !backend.info_to_howto_rel;
    return (as_rela ? backend.info_to_howto : backend.info_to_howto_rel)(file, result[0],
                                                                         record[0]);
  };
  return elf_read_reloc_tables(file, section, dynamic, decode);
}

std::optional<quv_reloc_list> _quv_elf_canonicalize_reloc(quv *file, quv_section *section,
                                                          quv_symbol_table symbols) {
  quv_reloc_list list;
  if (section->reloc_count == 0) return list;
  if (!elf_sizes(file).slurp_reloc_table(file, section, symbols, false)) return std::nullopt;
  append_relocs(list, file, section, section->reloc_count);
  return list;
}

std::optional<quv_reloc_list> _quv_elf_canonicalize_dynamic_reloc(quv *file,
                                                                  quv_symbol_table dynamic) {
  const unsigned dynamic_symbols = elf_tdata(file)->dynsymtab_section;
  if (dynamic_symbols == 0) {
    quv_set_error(quv_error_invalid_operation);
    return std::nullopt;
  }
  quv_reloc_list list;
  for (quv_section *section : quv_sections(file)) {
    const elf_internal_shdr &header = elf_data(section)->this_hdr;
    if (!elf_is_reloc_header(header) || header.sh_link != dynamic_symbols) continue;
    if (!elf_sizes(file).slurp_reloc_table(file, section, dynamic, true)) return std::nullopt;
    append_relocs(list, file, section, elf_entry_count(header));
  }
  return list;
}

std::optional<unsigned> _quv_elf_symbol_from_quv_symbol(quv *output, quv_symbol *symbol) {
  // A section symbol that is not being written itself stands for the output section's.
  if (symbol->udata.i == 0 && (symbol->flags & QSF_SECTION_SYM) && symbol->section != nullptr) {
    const quv_section *section = symbol->section;
    if (section->owner != output && section->output_section) section = section->output_section;
    const auto &section_syms = elf_tdata(output)->output().section_syms;
    const size_t index = section->index;
    if (section->owner == output && index < section_syms.size() && section_syms[index]) {
      symbol->udata.i = section_syms[index]->udata.i;
    }
  }
  if (symbol->udata.i != 0) return symbol->udata.i;
  _quv_error_handler(_("%B: symbol `%s' required but not present"), output, symbol->name);
  quv_set_error(quv_error_no_symbols);
  return std::nullopt;
}

bool _quv_elf_validate_reloc(quv *output, arelent &reloc) {
  const quv *owner = (*reloc.sym_ptr_ptr)->the_quv;
  if (owner == nullptr || owner->xvec == output->xvec) return true;

  const auto code = generic_code(*reloc.howto);
  const reloc_howto_struct *howto = code ? quv_reloc_type_lookup(output, *code) : nullptr;
  if (howto == nullptr) {
    _quv_error_handler(_("%B: unsupported relocation type %s"), output, reloc.howto->name);
    return quv_fail(quv_error_bad_value);
  }
  if (reloc.howto->pc_relative && howto->pcrel_offset != reloc.howto->pcrel_offset) {
    reloc.addend += howto->pcrel_offset ? reloc.address : -reloc.address;
  }
  reloc.howto = howto;
  return true;
}

bool elf_reloc_lacks_symbol(const arelent &reloc) {
  const quv_symbol *symbol = *reloc.sym_ptr_ptr;
  return quv_is_abs_section(symbol->section) && symbol->value == 0;
}

std::optional<unsigned> elf_output_reloc_symbol(quv *file, arelent &reloc) {
  const auto index = elf_reloc_lacks_symbol(reloc)
                         ? STN_UNDEF
                         : _quv_elf_symbol_from_quv_symbol(file, *reloc.sym_ptr_ptr);
  return index && _quv_elf_validate_reloc(file, reloc) ? index : std::nullopt;
}

void elf_store_relocs(quv *file, quv_section *section, std::span<const elf_internal_rela> relocs) {
  const elf_size_info &sizes = elf_sizes(file);
  elf_internal_shdr &table = elf_rel_hdr_to_write(section);
  if (!elf_is_reloc_header(table)) _quv_abort();
  const auto swap_out = table.sh_type == SHT_RELA ? sizes.swap_reloca_out : sizes.swap_reloc_out;
  const size_t records = relocs.size() / sizes.int_rels_per_ext_rel;
  table.sh_size = records * table.sh_entsize;
  const mutable_byte_span bytes = quv_new_array<quv_byte>(file, table.sh_size);
  table.contents = bytes.data();
  for (size_t i = 0; i < records; ++i) {
    swap_out(file, &relocs[i * sizes.int_rels_per_ext_rel], bytes.subspan(i * table.sh_entsize));
  }
}

bool quv_elf_write_relocs(quv *file, quv_section *section) {
  const quv_vma base = elf_is_linked(file) ? section->vma : 0;
  std::vector<elf_internal_rela> records;
  records.reserve(section->reloc_count);
  for (arelent *reloc : std::span(section->orelocation, section->reloc_count)) {
    const auto symbol = elf_output_reloc_symbol(file, *reloc);
    if (!symbol) return false;
    records.push_back({.r_offset = reloc->address + base,
                       .r_info = elf_sizes(file).r_info(*symbol, reloc->howto->type),
                       .r_addend = static_cast<quv_signed_vma>(reloc->addend)});
  }
  elf_store_relocs(file, section, records);
  return true;
}

quv_vma _quv_elf_rel_local_sym(quv *, const elf_internal_sym &sym, quv_section *&section,
                               quv_vma addend) {
  const sec_merge_input *record = merge_record(section);
  const quv_vma offset = sym.st_value + addend;
  return record ? _quv_merged_section_offset(section, record, offset) : offset;
}

quv_vma _quv_elf_rela_local_sym(quv *output, const elf_internal_sym &sym, quv_section *&section,
                                elf_internal_rela &reloc) {
  const quv_vma address = quv_output_address(section) + sym.st_value;
  if (elf_st_type(sym.st_info) != STT_SECTION || merge_record(section) == nullptr) return address;

  quv_section *original = section;
  const quv_vma offset = _quv_elf_rel_local_sym(output, sym, section, reloc.r_addend);
  // A section that was wholly merged away must still lead relocations that are kept to its data.
  if (section != original && (original->flags & SEC_EXCLUDE)) original->kept_section = section;
  reloc.r_addend = quv_output_address(section) + offset - address;
  return address;
}

quv_vma _quv_elf_section_offset(quv *, quv_link_info &, quv_section *section, quv_vma offset) {
  switch (section->sec_info_type) {
  case SEC_INFO_STABS:
    return _quv_stab_section_offset(
        section, static_cast<const stabs_section_record *>(elf_rare_data(section).sec_info),
        offset);
  case SEC_INFO_EH_FRAME: return _quv_elf_eh_frame_section_offset(section, offset);
  default: return offset;
  }
}

elf_reloc_type_class _quv_elf_reloc_type_class(const elf_internal_rela &) {
  return reloc_class_normal;
}

quv_reloc_status quv_elf_generic_reloc(quv *, arelent *reloc, quv_symbol *symbol, quv_reloc_data,
                                       quv_section *input_section, quv *output, const char **) {
  if (output == nullptr || (symbol->flags & QSF_SECTION_SYM) ||
      (reloc->howto->partial_inplace && reloc->addend != 0)) {
    return quv_reloc_continue;
  }
  reloc->address += input_section->output_offset;
  return quv_reloc_ok;
}

quv_reloc_status _quv_elf_rel_vtable_reloc_fn(quv *, arelent *, quv_symbol *, quv_reloc_data,
                                              quv_section *, quv *, const char **) {
  return quv_reloc_ok;
}
