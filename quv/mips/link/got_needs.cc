// Recording what the inputs need of the GOT.

#include <algorithm>

#include "quv/mips/link/table.h"

namespace {

// Collects, input by input, the GOT entries and page entries that relocations call for.
// mips_got_needs_of gives the record of the input being scanned, and the recording functions add
// symbols and page addends to it. Those functions merge repeated uses, so the counts reflect
// distinct needs rather than relocations. mips_elf_settle_paged_symbols then revisits each
// record's paged symbols and adds a global entry for those that do not bind locally.
constexpr unsigned got_alignment_power = 4;

/// An offset from a page entry reaches this far.
constexpr quv_signed_vma page_reach = 0xffff;

/// The most page entries that the range can need, wherever its symbol ends up.
size_t pages_for_range(const mips_got_page_range &range) {
  // A single addend gives 0x1ffff >> 16, one page; addends 0 and 1 give 0x20000 >> 16, two, since
  // a page boundary may fall between them.
  return (quv_vma(range.max_addend) - range.min_addend + 2 * page_reach + 1) >> 16;
}

bool is_far_below(quv_signed_vma low, quv_signed_vma high) {
  // The signed comparison comes first because the unsigned difference would wrap to a huge
  // distance if low were above high.
  return low < high && quv_vma(high) - low > page_reach;
}

}  // namespace

size_t mips_got_key::hasher::operator()(const mips_got_key &key) const {
  if (key.symbol != nullptr) return key.symbol->hash;
  constexpr size_t spread = 0x9e3779b1;
  return ((key.input ? key.input->id : 0) * spread + key.symbol_index) * spread + key.addend;
}

mips_elf_got_entry *mips_got_entries::find(const mips_got_key &key) {
  const auto found = positions_.find(key);
  return found != positions_.end() ? &entries_[found->second] : nullptr;
}

void mips_got_entries::add(const mips_got_key &key, uint8_t tls_kinds) {
  // The index is taken before the entry is appended, so it is the new entry's position. A repeated
  // key keeps its entry and only gains TLS kinds.
  const auto [found, is_new] = positions_.try_emplace(key, entries_.size());
  if (is_new) entries_.push_back({key});
  entries_[found->second].tls_kinds |= tls_kinds;
}

bool mips_elf_create_got_section(quv *owner, quv_link_info &info) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  if (table.got_section != nullptr) return true;
  quv_section *got = mips_make_linker_section(owner, ".got", mips_linker_section_flags);
  if (got == nullptr) return false;
  got->alignment_power = got_alignment_power;
  elf_section_flags(got) |= SHF_ALLOC | SHF_WRITE | SHF_MIPS_GPREL;
  table.got_section = got;
  table.got_symbol =
      mips_define_symbol(owner, info, "_GLOBAL_OFFSET_TABLE_", got, 0, STT_OBJECT, info.shared);
  table.gotplt_section =
      quv_make_section_anyway_with_flags(owner, ".got.plt", mips_linker_section_flags);
  return table.got_symbol != nullptr && table.gotplt_section != nullptr;
}

mips_got_needs &mips_got_needs_of(quv_link_info &info, const quv *input) {
  // The sections of one input are scanned together.
  std::deque<mips_got_needs> &needs = mips_hash_table(info).gots.needs;
  // Only the newest record is compared. Appending to a deque leaves references to earlier records
  // valid.
  if (needs.empty() || needs.back().input != input) needs.push_back({.input = input});
  return needs.back();
}

bool mips_elf_record_global_got_symbol(quv_link_info &info, mips_got_needs &needs,
                                       mips_elf_link_hash_entry *symbol, uint8_t tls_kind) {
  if (!symbol->has_dynamic_index()) {
    // Hiding comes first because it can make the symbol local, and a local symbol gets no dynamic
    // index.
    if (symbol->is_invisible()) _quv_elf_link_hash_hide_symbol(info, symbol, true);
    if (!symbol->made_local && !quv_elf_link_record_dynamic_symbol(info, symbol)) return false;
  }
  needs.entries.add({.symbol = symbol}, tls_kind);
  symbol->tls_kinds |= tls_kind;
  if (tls_kind == got_tls_none) symbol->got_area = got_area_normal;
  return true;
}

void mips_elf_record_got_page(mips_got_needs &needs, size_t symbol_index, quv_signed_vma addend) {
  std::vector<mips_got_page_range> &ranges = needs.page_ranges[symbol_index];
  // Ranges are kept sorted and more than page_reach apart, so this finds the one range that the
  // addend could join, or the place for a new one.
  const auto range = std::ranges::partition_point(
      ranges, [&](const auto &other) { return is_far_below(other.max_addend, addend); });
  if (range == ranges.end() || is_far_below(addend, range->min_addend)) {
    ranges.insert(range, {addend, addend});
    ++needs.page_count;
    return;
  }

  // The old counts come off before the ranges change. With ranges at 0 and 0x18000, addend 0xc000
  // reaches both: two pages come off, and the merged range adds three.
  needs.page_count -= pages_for_range(*range);
  const auto next = range + 1;
  if (addend > range->max_addend && next != ranges.end() &&
      !is_far_below(addend, next->min_addend)) {
    needs.page_count -= pages_for_range(*next);
    range->max_addend = next->max_addend;
    ranges.erase(next);
  }
  range->min_addend = std::min(range->min_addend, addend);
  range->max_addend = std::max(range->max_addend, addend);
  needs.page_count += pages_for_range(*range);
}

bool mips_elf_settle_paged_symbols(quv_link_info &info) {
  for (mips_got_needs &needs : mips_hash_table(info).gots.needs) {
    for (const mips_elf_got_entry &use : needs.paged_symbols) {
      mips_elf_link_hash_entry *symbol = quv_link_follow(use.key.symbol);
      if (_quv_elf_symbol_refs_local_p(symbol, info, true)) continue;
      if (!mips_elf_record_global_got_symbol(info, needs, symbol, got_tls_none)) return false;
    }
  }
  return true;
}
