// The code of lazy-binding stubs and of the PLT.

#include "quv/core/intl.h"
#include "quv/mips/link/dynamic.h"
#include "quv/mips/link/hooks.h"
#include "quv/mips/link/instructions.h"

using namespace mips_code;

namespace {

constexpr size_t small_lazy_stub_size = 16;
constexpr size_t big_lazy_stub_size = 20;
constexpr size_t most_symbols_for_small_stubs = 0x10000;

quv_vma load_word(const quv *output, reg to, quv_vma offset, reg base) {
  return mips_abi_64(output) ? ld(to, offset, base) : lw(to, offset, base);
}

/// The PLT code forms the addresses of ".got.plt" words from two 16-bit halves, and so reaches
/// only the sign-extended 32-bit addresses.
bool got_plt_is_in_reach(const quv_link_info &info) {
  const quv *output = info.output_quv;
  const quv_section *slots = mips_hash_table(info).gotplt_section;
  const quv_vma first = quv_output_address(slots);
  const quv_vma last = first + (slots->size ? slots->size - 1 : 0);
  if (mips_narrow(output, first) == sign_extend(first, 32) &&
      mips_narrow(output, last) == sign_extend(last, 32) && last >= first) {
    return true;
  }
  _quv_error_handler(_("`%A' at 0x%lx lies beyond the 32-bit addresses that PLT code can reach"),
                     slots->output_section, first);
  return quv_fail(quv_error_bad_value);
}

}  // namespace

bool mips_has_load_interlocks(const quv *output) {
  const flagword flags = elf_header(output).e_flags;
  return (flags & EF_MIPS_ARCH) != E_MIPS_ARCH_1 || (flags & EF_MIPS_MACH) == E_MIPS_MACH_3900;
}

size_t mips_lazy_stub_size(size_t dynamic_symbol_count) {
  return dynamic_symbol_count <= most_symbols_for_small_stubs ? small_lazy_stub_size
                                                              : big_lazy_stub_size;
}

/// The stub calls the resolver, which the loader has put in the GOT's first word, with the caller's
/// return address in $15 and the symbol's index in $24.
bool mips_write_lazy_stub(quv_link_info &info, const mips_elf_link_hash_entry &symbol) {
  const quv *output = info.output_quv;
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  const quv_vma index = symbol.dynamic_index;
  if (index > INT32_MAX) return quv_fail(quv_error_bad_value);

  const bool wide = mips_abi_64(output);
  const quv_vma load_resolver = load_word(output, t9, -mips_gp_offset, gp);
  const quv_vma save_return = wide ? daddu(t7, ra, zero) : addu(t7, ra, zero);
  if (table.lazy_stub_size == big_lazy_stub_size) {
    mips_store_instructions(
        output, table.stubs_section, symbol.plt_use.offset,
        {load_resolver, save_return, lui(t8, index >> 16), jalr(t9), ori(t8, t8, index)});
    return true;
  }
  quv_assert(index < most_symbols_for_small_stubs);
  const quv_vma add_index = wide ? daddiu(t8, zero, index) : addiu(t8, zero, index);
  mips_store_instructions(output, table.stubs_section, symbol.plt_use.offset,
                          {load_resolver, save_return, jalr(t9),
                           index <= INT16_MAX ? add_index : ori(t8, zero, index)});
  return true;
}

size_t mips_plt_index(const quv_link_info &info, const mips_elf_link_hash_entry &symbol) {
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  return (symbol.plt_use.offset - table.plt_header_size) / table.plt_entry_size;
}

/// The header turns the address of a word of ".got.plt", in $24, into that word's PLT index, and
/// calls the resolver in the section's first word.
bool mips_write_plt_header(quv_link_info &info) {
  if (!got_plt_is_in_reach(info)) return false;
  const quv *output = info.output_quv;
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  const quv_vma slots = quv_output_address(table.gotplt_section);

  // The new ABIs have the caller's gp survive a call.
  const reg base = mips_new_abi(output) ? t6 : gp;
  mips_store_instructions(output, table.plt_section, 0,
                          {lui(base, mips_elf_high(slots)), load_word(output, t9, slots, base),
                           addiu(base, base, slots), subu(t8, t8, base), addu(t7, ra, zero),
                           srl(t8, t8, elf_sizes(output).log_file_align), jalr(t9),
                           addiu(t8, t8, -mips_got_plt_reserved_words)});
  return true;
}

bool mips_write_plt_entry(quv_link_info &info, const mips_elf_link_hash_entry &symbol) {
  if (!got_plt_is_in_reach(info)) return false;
  const quv *output = info.output_quv;
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  const size_t index = mips_plt_index(info, symbol);
  const quv_vma slot_offset = (mips_got_plt_reserved_words + index) * mips_word_size(output);
  const quv_vma slot = quv_output_address(table.gotplt_section) + slot_offset;
  mips_store_word(output, table.gotplt_section, slot_offset, quv_output_address(table.plt_section));
  mips_elf_output_dynamic_relocation(info, table.relplt_section, index, symbol.dynamic_index,
                                     R_MIPS_JUMP_SLOT, slot);

  // Without interlocks the addition fills the load's delay slot, and the next entry the jump's.
  quv_vma third = jr(t9);
  quv_vma fourth = addiu(t8, t7, slot);
  if (!mips_has_load_interlocks(output)) std::swap(third, fourth);
  mips_store_instructions(
      output, table.plt_section, symbol.plt_use.offset,
      {lui(t7, mips_elf_high(slot)), load_word(output, t9, slot, t7), third, fourth});
  return true;
}

std::optional<quv_vma> _quv_mips_elf_plt_sym_val(size_t index, const quv_section *plt,
                                                 const arelent &) {
  return plt->vma + mips_plt_header_size + index * mips_plt_entry_size;
}
