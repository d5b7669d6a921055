// The link's table, and the hooks that deal with one symbol at a time.

#include "quv/mips/link/table.h"

#include "pallum/byte_writer.h"
#include "quv/elf/vxworks.h"
#include "quv/link/generic_link.h"
#include "quv/mips/link/hooks.h"

namespace {

/// An IRIX shared object's symbols name their sections by class, not by index.
quv_section *stand_in_section(quv *input, quv_section *&section, const char *name) {
  if (section != nullptr) return section;
  section = quv_new<quv_section>(input);
  section->name = name;
  section->owner = input;
  section->symbol = quv_make_empty_symbol(input);
  section->symbol->name = name;
  section->symbol->flags = QSF_SECTION_SYM | QSF_DYNAMIC;
  section->symbol->section = section;
  return section;
}

bool is_ignored_symbol(const quv *input, const elf_added_symbol &symbol) {
  // The name is compared only for shared objects of SGI-compatible inputs; in other inputs a
  // symbol of that name is kept.
  if ((input->flags & DYNAMIC) && mips_sgi_compat(input)) {
    if (std::string_view(symbol.name) == "_rld_new_interface") return true;
  }
  // Shared objects export a value for this, but every reference needs one of its own.
  return symbol.sym.st_shndx == SHN_ABS && !mips_new_abi(input) &&
         std::string_view(symbol.name) == "_gp_disp";
}

// Replaces the section, and for small commons the value, of a symbol whose index stands for a
// class of storage. Indices not listed leave both as the caller passed them. The result is false
// only when ".scommon" cannot be made.
bool resolve_reserved_index(quv *input, const elf_added_symbol &symbol) {
  switch (symbol.sym.st_shndx) {
  case SHN_COMMON:
    // A common symbol too large for small data keeps the generic treatment. A small one falls
    // through and is handled as if its input had marked it SHN_MIPS_SCOMMON.
    if (!mips_common_is_small(input, symbol.sym)) break;
    [[fallthrough]];
  case SHN_MIPS_SCOMMON:
    symbol.section = quv_make_section_old_way(input, ".scommon");
    if (symbol.section == nullptr) return false;
    symbol.section->flags |= SEC_IS_COMMON;
    // A common symbol carries its size as its value until it is allocated, so one with an st_size
    // of 8 gets the value 8. In ELF its st_value holds the alignment instead.
    symbol.value = symbol.sym.st_size;
    break;
  case SHN_MIPS_TEXT:
    symbol.section = stand_in_section(input, mips_tdata(input).elf_text_section, ".text");
    break;
  case SHN_MIPS_ACOMMON:
  case SHN_MIPS_DATA:
    symbol.section = stand_in_section(input, mips_tdata(input).elf_data_section, ".data");
    break;
  case SHN_MIPS_SUNDEFINED: symbol.section = &quv_und_section; break;
  }
  return true;
}

/// An odd address makes a jump through a register switch to MIPS16 mode.
void adjust_mips16_value(const elf_added_symbol &symbol) {
  // A MIPS16 function at 0x400100 is entered as 0x400101. The link works with the odd value, and
  // the output hooks clear the bit again when the symbol is written.
  if (elf_st_is_mips16(symbol.sym.st_other)) ++symbol.value;
}

void move_stub(quv_section *&to, quv_section *&from) {
  // A missing stub must not overwrite one that the target already has. Clearing the source leaves
  // each stub section with one owner.
  if (from != nullptr) to = std::exchange(from, nullptr);
}

/// Both symbols get fresh records, so that taking back a library on trial, which puts the entries
/// back as they were, finds their old records untouched.
void move_stubs(mips_elf_link_hash_table &table, mips_elf_link_hash_entry &to,
                mips_elf_link_hash_entry &from) {
  const mips_elf_rare_entry_data &given = from.rare();
  // Most symbols have no stubs, and leaving early spares them two new records. The test also
  // covers a symbol without rare data, for which `given` is the shared empty record.
  if (!given.fn_stub_section && !given.call_stub_section && !given.call_fp_stub_section) return;
  // The whole records are copied, so the ECOFF data and the la25 stub of either symbol stay with
  // it, and only the three MIPS16 stub sections change hands.
  mips_elf_rare_entry_data to_data = to.rare();
  mips_elf_rare_entry_data from_data = given;
  move_stub(to_data.fn_stub_section, from_data.fn_stub_section);
  move_stub(to_data.call_stub_section, from_data.call_stub_section);
  move_stub(to_data.call_fp_stub_section, from_data.call_fp_stub_section);
  to.replace_rare(table, to_data);
  from.replace_rare(table, from_data);
}

}  // namespace

quv_link_hash_table *_quv_mips_elf_link_hash_table_create(quv *output) {
  // Ownership passes to the caller as a plain pointer.
  return std::make_unique<mips_elf_link_hash_table>(output).release();
}

quv_link_hash_table *_quv_mips_vxworks_link_hash_table_create(quv *output) {
  auto table = std::make_unique<mips_elf_link_hash_table>(output);
  table->vxworks_mode = true;
  table->plts_and_copy_relocs_allowed = true;
  return table.release();
}

void _quv_mips_elf_init_stubs(quv_link_info &info, mips_stub_section_maker add_stub_section) {
  mips_hash_table(info).add_stub_section = std::move(add_stub_section);
}

void _quv_mips_elf_use_plts_and_copy_relocs(quv_link_info &info) {
  mips_hash_table(info).plts_and_copy_relocs_allowed = true;
}

void _quv_mips_post_process_headers(quv *output, quv_link_info *info) {
  if (info == nullptr) return;
  // Loaders that know no PLT must refuse the file.
  const mips_elf_link_hash_table &table = mips_hash_table(*info);
  // A VxWorks table allows PLTs too, from its creation, so the mode has to be tested as well to
  // leave the header of such an output alone.
  if (table.plts_and_copy_relocs_allowed && !table.vxworks_mode) {
    elf_header(output).e_ident[EI_ABIVERSION] = 1;
  }
}

quv_section *mips_make_linker_section(quv *owner, const char *name, flagword flags) {
  quv_section *section = quv_make_section_anyway_with_flags(owner, name, flags);
  // The alignment is a power of two: 2 stands for 4 bytes in a 32-bit file, 3 for 8 bytes in a
  // 64-bit one. A failure to make the section is passed on as null.
  if (section != nullptr) section->alignment_power = elf_sizes(owner).log_file_align;
  return section;
}

void mips_store_word(const quv *output, quv_section *section, quv_vma offset, quv_vma value) {
  // A section whose contents are not allocated yet gives an empty span, in which no offset fits.
  // Sections must therefore be sized and allocated before anything is stored in them.
  byte_writer out(mips_section_bytes(section), quv_byte_order(output));
  out.seek(offset);
  out.unsigned_of_size(value, mips_word_size(output));
  quv_assert(!out.overran());
}

void mips_store_instructions(const quv *output, quv_section *section, quv_vma offset,
                             std::initializer_list<quv_vma> instructions) {
  byte_writer out(mips_section_bytes(section), quv_byte_order(output));
  out.seek(offset);
  // Each value takes four bytes whatever the address size, so the third instruction lands 8 bytes
  // after `offset`.
  for (quv_vma instruction : instructions) out.u32(instruction);
  quv_assert(!out.overran());
}

mips_elf_link_hash_entry *mips_define_symbol(quv *owner, quv_link_info &info, const char *name,
                                             quv_section *section, quv_vma value, uint8_t type,
                                             bool dynamic) {
  quv_link_hash_entry *added = nullptr;
  if (!_quv_generic_link_add_one_symbol(info, owner, name, QSF_GLOBAL, section, value, nullptr,
                                        false, elf_backend(owner).collect, &added)) {
    return nullptr;
  }
  // The table may answer with a warning entry that wraps the real symbol. The marks below have to
  // go on the real one, since that is what the rest of the link reads.
  mips_elf_link_hash_entry *entry = mips_entry(quv_link_skip_warning(added));
  // The generic routine knows nothing of ELF, so the marks of a regular ELF definition are set by
  // hand.
  entry->seen_non_elf = false;
  entry->defined_regular = true;
  entry->symbol_type = type;
  // Without `dynamic` the entry is returned as it is. With it, null means that the symbol could
  // not be recorded as dynamic, though it is already in the table by then.
  return !dynamic || quv_elf_link_record_dynamic_symbol(info, entry) ? entry : nullptr;
}

namespace {

/// The hook for a symbol in a reserved section or with a name that starts with an underscore,
/// kept out of line so that the usual symbol's call does not pay for it.
[[gnu::noinline]] bool add_special_symbol(quv *input, quv_link_info &info,
                                          const elf_added_symbol &symbol) {
  // A null name tells the caller to skip the symbol. This comes first so that an ignored symbol
  // causes no section to be made.
  if (is_ignored_symbol(input, symbol)) {
    symbol.name = nullptr;
    return true;
  }
  // The section and value must be settled before the definition below, which passes both on.
  if (!resolve_reserved_index(input, symbol)) return false;

  if (symbol.name[0] == '_' && mips_sgi_compat(input) && !info.shared &&
      input->xvec == info.output_quv->xvec && std::string_view(symbol.name) == "__rld_obj_head") {
    if (!mips_define_symbol(input, info, symbol.name, symbol.section, symbol.value, STT_OBJECT,
                            true)) {
      return false;
    }
    mips_hash_table(info).rld_obj_head_seen = true;
  }

  adjust_mips16_value(symbol);
  return true;
}

}  // namespace

bool _quv_mips_elf_add_symbol_hook(quv *input, quv_link_info &info,
                                   const elf_added_symbol &symbol) {
  // An undefined symbol says nothing about the code of this input, so only definitions set the
  // flag.
  if (elf_st_is_mips_pic(symbol.sym.st_other) && symbol.sym.st_shndx != SHN_UNDEF) {
    mips_tdata(input).has_pic_symbols = true;
  }
  // Only a reserved section index or a name that starts with an underscore can ask for more.
  if (symbol.sym.st_shndx < SHN_LORESERVE && symbol.name[0] != '_') {
    adjust_mips16_value(symbol);
    return true;
  }
  return add_special_symbol(input, info, symbol);
}

bool _quv_mips_elf_common_definition(const elf_internal_sym &sym) {
  return sym.st_shndx == SHN_COMMON || sym.st_shndx == SHN_MIPS_ACOMMON ||
         sym.st_shndx == SHN_MIPS_SCOMMON;
}

void _quv_mips_elf_merge_symbol_attribute(elf_link_hash_entry *entry, const elf_internal_sym &sym,
                                          bool definition, bool) {
  // A definition's marks replace the old ones but keep the entry's merged visibility: 0xf0 on an
  // entry of visibility 2 gives 0xf2. A definition without marks changes nothing, and a reference
  // can add no more than the optional mark.
  const uint8_t marks = sym.st_other & ~STV_MASK;
  if (definition && marks != 0) entry->st_other = marks | entry->visibility();
  if (!definition) entry->st_other |= marks & STO_OPTIONAL;
}

void _quv_mips_elf_copy_indirect_symbol(quv_link_info &info, elf_link_hash_entry *direct,
                                        elf_link_hash_entry *indirect) {
  _quv_elf_link_hash_copy_indirect(info, direct, indirect);
  mips_elf_link_hash_entry &to = *mips_entry(direct);
  mips_elf_link_hash_entry &from = *mips_entry(indirect);
  to.needs_static_resolution |= from.needs_static_resolution;
  // The hook is also called for symbols that stay in use themselves. Those keep their counts,
  // stubs and GOT needs; the rest is for a name that now merely leads to `direct`.
  if (from.type != quv_link_hash_indirect) return;

  to.dynamic_reloc_count += std::exchange(from.dynamic_reloc_count, 0);
  to.has_readonly_dynamic_reloc |= from.has_readonly_dynamic_reloc;
  to.non_call_reference |= from.non_call_reference;
  to.nonpic_branch_reference |= from.nonpic_branch_reference;
  move_stubs(mips_hash_table(info), to, from);
  to.needs_mips16_fn_stub |= from.needs_mips16_fn_stub;
  from.needs_mips16_fn_stub = false;
  // The areas are numbered from the most demanding, so the smaller one serves both: none (2)
  // merged with reloc_only (1) gives reloc_only. The old name is reset to none and asks for no
  // entry of its own.
  to.got_area = std::min(to.got_area, std::exchange(from.got_area, got_area_none));
  if (to.tls_kinds == 0) to.tls_kinds = from.tls_kinds;
}

quv_section *_quv_mips_elf_gc_mark_hook(quv_section *section, quv_link_info &info,
                                        const elf_internal_rela &reloc, elf_link_hash_entry *entry,
                                        const elf_internal_sym *sym) {
  const unsigned type = elf_sizes(section->owner).r_type(reloc.r_info);
  // These two relocations describe C++ vtables and do not use their target, so they must not keep
  // its section alive.
  if (entry && (type == R_MIPS_GNU_VTINHERIT || type == R_MIPS_GNU_VTENTRY)) return nullptr;
  return _quv_elf_gc_mark_hook(section, info, reloc, entry, sym);
}

bool _quv_mips_elf_ignore_undef_symbol(const elf_link_hash_entry *entry) {
  return (entry->st_other & STO_OPTIONAL) != 0;
}

elf_symbol_output _quv_mips_elf_link_output_symbol_hook(quv_link_info &, const char *,
                                                        elf_internal_sym &sym, quv_section *section,
                                                        elf_link_hash_entry *) {
  // A common symbol still unallocated on output gets its small-data index back, undoing what
  // `resolve_reserved_index` did on input.
  if (sym.st_shndx == SHN_COMMON && section && std::string_view(section->name) == ".scommon") {
    sym.st_shndx = SHN_MIPS_SCOMMON;
  }
  // The mark in st_other already tells the mode, so the file holds the even address: 0x400101
  // becomes 0x400100.
  if (elf_st_is_mips16(sym.st_other)) sym.st_value &= ~quv_vma{1};
  return elf_symbol_output::written;
}
