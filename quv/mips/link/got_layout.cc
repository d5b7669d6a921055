// Laying out the GOTs, and ordering the dynamic symbols to match.

#include <algorithm>

#include "quv/mips/link/dynamic.h"
#include "quv/mips/link/table.h"

namespace {

/// The bytes that a 16-bit offset from gp reaches.
constexpr quv_size_type largest_got = mips_gp_offset + 0x7fff;

// The two module kinds share one pair of words: got_tls_gd with got_tls_ie takes 3 words,
// got_tls_gd with got_tls_ldm takes 2.
size_t tls_words(uint8_t kinds) {
  return ((kinds & (got_tls_gd | got_tls_ldm)) ? 2 : 0) + ((kinds & got_tls_ie) ? 1 : 0);
}

// Depends on got_area, so classify_symbols must have run.
bool is_global_word(const mips_elf_got_entry &entry) {
  return entry.key.symbol != nullptr && entry.key.symbol->got_area != got_area_none;
}

/// Adds an entry to a GOT and counts the words that this adds.
void add_entry(mips_elf_got &got, const mips_elf_got_entry &entry) {
  // Only growth is counted. An entry held for got_tls_ie (1 word) that now also needs got_tls_gd
  // goes to 3 words, which adds 2. The lookup must precede the final add, which merges the kinds.
  const mips_elf_got_entry *present = got.entries.find(entry.key);
  const uint8_t old_kinds = present ? present->tls_kinds : uint8_t{got_tls_none};
  got.tls_count += tls_words(old_kinds | entry.tls_kinds) - tls_words(old_kinds);
  if (present == nullptr && is_global_word(entry)) {
    ++got.global_count;
  } else if (present == nullptr && entry.tls_kinds == got_tls_none) {
    ++got.local_count;
  }
  got.entries.add(entry.key, entry.tls_kinds);
}

void add_needs(mips_elf_got &got, mips_got_needs &needs) {
  // Entries are copied so that the needs stay as recorded, since a split reads them again.
  // Following links lets names that lead to one symbol share a word.
  for (mips_elf_got_entry entry : needs.entries) {
    if (entry.key.symbol != nullptr) entry.key.symbol = quv_link_follow(entry.key.symbol);
    add_entry(got, entry);
  }
  got.page_count += needs.page_count;
}

/// However the page relocations are spread, the program itself has only so many pages.
size_t most_pages(const quv_link_info &info) {
  constexpr size_t section_alignment = 16;
  constexpr size_t pages_for_segment_ends = 5;
  quv_size_type size = 0;
  for (const quv *input : quv_link_inputs(info)) {
    for (const quv_section *section : quv_sections(input)) {
      if (section->flags & SEC_ALLOC) size += align_up(section->size, section_alignment);
    }
  }
  // One page for each 64 KB: 0x250000 bytes give 37, plus 5 makes 42.
  return (size >> 16) + pages_for_segment_ends;
}

// Counts the whole link as a single GOT, splits it if it is too large, then places each GOT and
// reserves its relocations. Totals in gots_ are built by adding, so lay_out must run just once per
// link.
class got_planner {
public:
  got_planner(quv *output, quv_link_info &info)
      : info_(info), table_(mips_hash_table(info)), gots_(table_.gots),
        word_size_(mips_word_size(output)),
        most_pages_(table_.vxworks_mode ? 0 : most_pages(info)) {}

  bool lay_out() {
    gots_.reserved_count = table_.vxworks_mode ? 3 : 2;
    // Must precede add_needs, which tells global words from local ones by got_area.
    classify_symbols();
    mips_elf_got &whole = gots_.tables.emplace_back();
    for (mips_got_needs &needs : gots_.needs) add_needs(whole, needs);
    // The primary GOT has a word for each symbol with a GOT area, whether or not an entry asks for
    // it, so the count made from entries is replaced.
    whole.global_count = gots_.global_count;
    if (!table_.vxworks_mode && (gots_.reserved_count + words(whole)) * word_size_ > largest_got) {
      partition();
    }

    size_t next_word = 0;
    size_t relocations = 0;
    for (mips_elf_got &got : gots_.tables) {
      // GOTs lie end to end, the primary at word 0. Relocations are counted after placing because
      // the count uses the local range set there.
      next_word = assign_words(got, next_word);
      relocations += count_relocations(got);
    }
    table_.got_section->size = next_word * word_size_;
    return relocations == 0 || mips_elf_allocate_dynamic_relocations(info_, relocations);
  }

private:
  // Summed estimates may count one page several times, so the program's limit caps them. On
  // VxWorks the limit is 0 and no page words are set aside.
  size_t pages(size_t estimate) const { return std::min(estimate, most_pages_); }
  size_t words(const mips_elf_got &got) const {
    return pages(got.page_count) + got.local_count + got.global_count + got.tls_count;
  }
  // With 4-byte words and 2 reserved, this is 65519 / 4 - 2 = 16377.
  size_t capacity() const { return largest_got / word_size_ - gots_.reserved_count; }
  bool is_primary(const mips_elf_got &got) const { return &got == &gots_.primary(); }

  /// A symbol that the loader will not see gets a local word instead.
  void classify_symbols() {
    mips_link_hash_traverse(info_, [&](mips_elf_link_hash_entry *symbol) {
      if (symbol->made_local || !symbol->has_dynamic_index()) symbol->got_area = got_area_none;
      gots_.global_count += symbol->got_area != got_area_none;
      gots_.reloc_only_count += symbol->got_area == got_area_reloc_only;
    });
  }

  /// Whether `got` has room for `more`, even if they share no entry. In the primary GOT the
  /// thread-local words come after those of every global symbol of the link.
  bool has_room(const mips_elf_got &got, const mips_elf_got &more) const {
    const size_t tls = got.tls_count + more.tls_count;
    // Without thread-local words, only the globals that the GOT's own inputs use must be within
    // reach, as they come first.
    const size_t globals =
        is_primary(got) && tls != 0 ? gots_.global_count : got.global_count + more.global_count;
    return pages(got.page_count + more.page_count) + got.local_count + more.local_count + globals +
               tls <=
           capacity();
  }

  /// Each input joins the primary GOT if it can, else the newest one, else starts another.
  void partition() {
    gots_.tables.clear();
    // A deque that grows at its end leaves its elements in place, so this reference and the
    // pointers in input_map stay valid.
    mips_elf_got &primary = gots_.tables.emplace_back();
    for (mips_got_needs &needs : gots_.needs) {
      mips_elf_got own;
      // Measures the input by itself; entries shared with the chosen GOT are merged when the needs
      // are added there.
      add_needs(own, needs);
      mips_elf_got *got = has_room(primary, own) ? &primary : &gots_.tables.back();
      // While the primary is the only GOT it is also the newest, so an input it has no room for
      // fails here again and starts a second one.
      if (!has_room(*got, own)) got = &gots_.tables.emplace_back();
      add_needs(*got, needs);
      gots_.input_map[needs.input] = got;
    }
    order_primary_symbols();
  }

  /// The primary GOT has a word for every global symbol; those that its own inputs use come first.
  void order_primary_symbols() {
    mips_elf_got &primary = gots_.primary();
    // The order of the loops matters: a symbol used both here and by another GOT is first marked
    // reloc-only, then set back to normal.
    for (mips_elf_got &got : gots_.tables) {
      if (is_primary(got)) continue;
      for (const mips_elf_got_entry &entry : got.entries) {
        if (!is_global_word(entry)) continue;
        entry.key.symbol->got_area = got_area_reloc_only;
        forbid_lazy_stub(*entry.key.symbol);
      }
    }
    for (const mips_elf_got_entry &entry : primary.entries) {
      if (is_global_word(entry)) entry.key.symbol->got_area = got_area_normal;
    }
    // Must come before the next line, while the primary's count covers only its own inputs. With
    // 500 global symbols, 300 of them used there, 200 are reloc-only.
    gots_.reloc_only_count = gots_.global_count - primary.global_count;
    primary.global_count = gots_.global_count;
  }

  /// Lazy binding works through the primary GOT's gp, and updates only that GOT.
  void forbid_lazy_stub(mips_elf_link_hash_entry &symbol) {
    // Clearing the flag keeps a symbol found in several GOTs from lowering the count twice.
    if (symbol.wants_lazy_stub) --table_.lazy_stub_count;
    symbol.wants_lazy_stub = false;
  }

  /// Places a GOT at `first_word` and answers its end.
  size_t assign_words(mips_elf_got &got, size_t first_word) const {
    // From word 0 with 2 reserved, 5 local, 3 page and 4 global words, local_next is 2, local_end
    // is 10, globals take 10 to 13 and thread-local words start at 14.
    got.first_word = first_word;
    got.local_next = first_word + gots_.reserved_count;
    got.local_end = got.local_next + got.local_count + pages(got.page_count);
    size_t next_global = got.local_end;
    size_t next_tls = got.local_end + got.global_count;
    for (mips_elf_got_entry &entry : got.entries) {
      if (entry.tls_kinds != got_tls_none) {
        entry.word = std::exchange(next_tls, next_tls + tls_words(entry.tls_kinds));
      } else if (is_global_word(entry) && !is_primary(got)) {
        entry.word = next_global++;
      }
    }
    return next_tls;
  }

  size_t count_relocations(mips_elf_got &got) const {
    const size_t local_words = got.local_end - got.local_next;
    if (table_.vxworks_mode) return info_.shared ? local_words + got.global_count : 0;

    // local_next has not moved yet, so this covers each local and page word, used or not.
    size_t count = info_.shared && !is_primary(got) ? local_words : 0;
    for (const mips_elf_got_entry &entry : got.entries) {
      if (entry.tls_kinds != got_tls_none) {
        count += mips_tls_got_relocs(info_, entry);
      } else if (is_global_word(entry) && !is_primary(got)) {
        count += mips_address_is_left_to_loader(info_, *entry.key.symbol);
      }
    }
    return count;
  }

  quv_link_info &info_;
  mips_elf_link_hash_table &table_;
  mips_got_set &gots_;
  size_t word_size_;
  size_t most_pages_;
};

}  // namespace

bool mips_elf_lay_out_got(quv *output, quv_link_info &info) {
  return mips_hash_table(info).got_section == nullptr || got_planner(output, info).lay_out();
}

size_t count_section_dynsyms(quv *output, quv_link_info &info) {
  if (!info.shared && !mips_hash_table(info).relocatable_executable) return 0;
  size_t count = 0;
  for (quv_section *section : quv_sections(output)) {
    count += (section->flags & (SEC_ALLOC | SEC_EXCLUDE)) == SEC_ALLOC &&
             !elf_backend(output).omit_section_dynsym(output, info, section);
  }
  return count;
}

void mips_elf_sort_dynamic_symbols(quv *output, quv_link_info &info) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  mips_got_set &gots = table.gots;
  const long total = table.dynamic_symbol_count;
  if (total == 0 || gots.tables.empty()) return;

  // Index 0 is the null symbol and section symbols follow it. With a total of 20, 3 section
  // symbols, 5 normal and 2 reloc-only, the others take 4 to 12, the normal ones 17 down to 13,
  // and the reloc-only ones 18 and 19.
  long next_other = count_section_dynsyms(output, info) + 1;
  long next_reloc_only = total - gots.reloc_only_count;
  long last_normal = next_reloc_only;
  mips_link_hash_traverse(info, [&](mips_elf_link_hash_entry *symbol) {
    if (!symbol->has_dynamic_index()) return;
    switch (symbol->got_area) {
    case got_area_none: symbol->dynamic_index = next_other++; break;
    case got_area_normal: symbol->dynamic_index = --last_normal; break;
    case got_area_reloc_only: symbol->dynamic_index = next_reloc_only++; break;
    }
  });
  // The groups must not overlap, and the tail must match the global words one to one, or the
  // loader would fill words from the wrong symbols.
  quv_assert(next_other <= last_normal && next_reloc_only == total);
  quv_assert(static_cast<size_t>(total - last_normal) == gots.global_count);
  gots.first_global_index = last_normal;
}
