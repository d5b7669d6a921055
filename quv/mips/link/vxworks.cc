// The PLT and the dynamic symbols of a MIPS VxWorks link.
//
// An entry's word of ".got.plt" starts out pointing at the entry, which passes its index in $24 to
// the header, which calls the resolver in the GOT's third word. PIC code loads the word itself; an
// executable's entry goes on to do that for callers that jump to it.

#include "quv/mips/link/dynamic.h"
#include "quv/mips/link/hooks.h"
#include "quv/mips/link/instructions.h"

using namespace mips_code;

namespace {

constexpr quv_vma word_size = 4;
constexpr quv_vma resolver_offset = 2 * word_size;

void write_plt_entry(quv_link_info &info, const mips_elf_link_hash_entry &symbol) {
  const quv *output = info.output_quv;
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  const quv_vma offset = symbol.plt_use.offset;
  // The index ties together the entry, its word in ".got.plt" and its relocation, so all three are
  // placed by it.
  const size_t index = mips_plt_index(info, symbol);
  const quv_vma slot = mips_vxworks_plt_slot(info, index);

  // A branch counts from its delay slot, so an entry at offset 24 branches by -28 from 28 to the
  // header at 0. The delay slot runs before the header does, so $24 is set in time.
  mips_store_instructions(output, table.plt_section, offset,
                          {b(-(offset + word_size)), addiu(t8, zero, index)});
  if (!info.shared) {
    // The second part loads the slot's word and jumps to it. As `addiu` extends the sign of its
    // operand, the high half must be rounded: 0x1234a000 is 0x1235 << 16 less 0x6000. The nops
    // fill the delay slots of the load and the jump.
    mips_store_instructions(
        output, table.plt_section, offset + mips_vxworks_shared_plt_entry_size,
        {lui(t9, mips_elf_high(slot)), addiu(t9, t9, slot), lw(t9, 0, t9), nop, jr(t9), nop});
  }
  mips_store_word(output, table.gotplt_section, index * word_size,
                  quv_output_address(table.plt_section) + offset);
  // The record is stored at the entry's index, not appended, so that record n belongs to the entry
  // that passes n to the resolver.
  mips_elf_output_dynamic_relocation(info, table.relplt_section, index, symbol.dynamic_index,
                                     R_MIPS_JUMP_SLOT, slot);
}

/// These let the loader move an executable. They name symbols of the ordinary table.
void write_unloaded_relocations(quv_link_info &info) {
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  const quv_vma plt = quv_output_address(table.plt_section);
  size_t number = 0;
  const auto relocate = [&](const elf_link_hash_entry *base, unsigned type, quv_vma place,
                            quv_vma target) {
    // The addend is the target's distance from the base symbol, so the relocation still holds when
    // the loader moves both together.
    mips_elf_output_dynamic_relocation(info, table.rel_plt2_section, number++, base->output_index,
                                       type, place, target - base->address());
  };
  // The pair matches the `lui` at `place` and the `addiu` in the next word. Code that changes
  // either sequence has to keep the two adjacent.
  const auto relocate_pair = [&](quv_vma place, quv_vma target) {
    relocate(table.got_symbol, R_MIPS_HI16, place, target);
    relocate(table.got_symbol, R_MIPS_LO16, place + word_size, target);
  };

  // The header's pair comes first, then three records for each entry, so two entries make 2 + 3 *
  // 2 = 8 records. The section must have room for exactly these.
  relocate_pair(plt, table.got_symbol->address());
  size_t index = 0;
  for (quv_vma offset = table.plt_header_size; offset < table.plt_section->size;
       offset += table.plt_entry_size) {
    // Entries are walked by offset while the index counts along, which relies on their lying in
    // index order and being of equal size.
    const quv_vma slot = mips_vxworks_plt_slot(info, index++);
    relocate(table.plt_symbol, R_MIPS_32, slot, plt + offset);
    relocate_pair(plt + offset + mips_vxworks_shared_plt_entry_size, slot);
  }
}

}  // namespace

quv_vma mips_vxworks_plt_slot(const quv_link_info &info, size_t plt_index) {
  // No words are reserved at the start of the section, so index 3 lies 12 bytes in.
  return quv_output_address(mips_hash_table(info).gotplt_section) + plt_index * word_size;
}

void mips_vxworks_finish_plt(quv_link_info &info) {
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  if (info.shared) {
    // A shared object finds the GOT through $gp, so its header holds no absolute address and needs
    // no relocations.
    mips_store_instructions(info.output_quv, table.plt_section, 0,
                            {lw(t9, resolver_offset, gp), nop, jr(t9), nop});
    return;
  }
  const quv_vma got = table.got_symbol->address();
  mips_store_instructions(info.output_quv, table.plt_section, 0,
                          {lui(t9, mips_elf_high(got)), addiu(t9, t9, got),
                           lw(t9, resolver_offset, t9), nop, jr(t9), nop});
  write_unloaded_relocations(info);
}

bool _quv_mips_vxworks_finish_dynamic_symbol(quv *output, quv_link_info &info,
                                             elf_link_hash_entry *entry, elf_internal_sym &sym) {
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  mips_elf_link_hash_entry &symbol = *mips_entry(entry);
  if (symbol.has_plt_offset()) {
    write_plt_entry(info, symbol);
    // The symbol has code in the PLT but no definition here, so it is written as undefined and the
    // loader looks for the real one elsewhere.
    if (!symbol.defined_regular) sym.st_shndx = SHN_UNDEF;
  }

  if (symbol.got_area != got_area_none) {
    const auto index = mips_elf_global_got_index(info, nullptr, &symbol);
    if (!index) return false;
    // The word is stored before the MIPS16 bit is cleared below, so a jump through it still
    // switches mode.
    mips_store_word(output, table.got_section, *index, sym.st_value);
    if (info.shared) {
      mips_elf_append_dynamic_relocation(info, symbol.dynamic_index, R_MIPS_32,
                                         quv_output_address(table.got_section) + *index);
    }
  }

  if (symbol.needs_copy_reloc) {
    mips_elf_output_dynamic_relocation(info, table.rel_bss_section,
                                       table.rel_bss_section->reloc_count++, symbol.dynamic_index,
                                       R_MIPS_COPY, symbol.address());
  }
  if (elf_st_is_mips16(sym.st_other)) sym.st_value &= ~quv_vma{1};
  return true;
}
