// Sorting the dynamic relocations for the loader's sake: the relative ones first, since they need
// no lookup, and the others by symbol, so that one lookup serves a run.

#include <algorithm>
#include <array>
#include <tuple>

#include "quv/core/intl.h"
#include "quv/elf/link/final/final_link.h"

namespace {

// Reorders the records of .rela.dyn or .rel.dyn in place, inside the memory that holds their input
// pieces. elf_link_sort_relocs picks the section, collect_records lists a view of each record in
// it, and the records are all decoded into entries before sort_entries orders them. The entries
// are then encoded back over the same views, and the answer carries the section and the number of
// relative relocations at its front.
constexpr size_t max_parts_per_record = 3;

struct dynamic_reloc_sort_entry {
  // One record may decode to several relocations, so they travel together and are encoded again as
  // a unit; only the first supplies the sort keys.
  std::array<elf_internal_rela, max_parts_per_record> relocs;
  elf_reloc_type_class reloc_class = reloc_class_normal;
  uint32_t symbol = 0;
  quv_vma run_start = 0;  ///< The lowest offset among the relocations of its symbol.

  quv_vma offset() const { return relocs[0].r_offset; }
  bool is_relative() const { return reloc_class == reloc_class_relative; }
};

quv_section *filled_section(const quv *output, std::string_view name) {
  quv_section *section = quv_get_section_by_name(output, name);
  return section != nullptr && section->size != 0 ? section : nullptr;
}

/// With both sections present, the sizes of their pieces tell which form is in use.
std::optional<bool> pieces_have_addends(quv *output, quv_section *rela, quv_section *rel) {
  const elf_size_info &sizes = elf_sizes(output);
  std::optional<bool> verdict;
  for (const quv_section *section : {rela, rel}) {
    for (const quv_link_order *order : quv_link_orders(section)) {
      if (!order->is_indirect()) continue;
      const bool fits_rela = order->section->size % sizes.sizeof_rela == 0;
      const bool fits_rel = order->section->size % sizes.sizeof_rel == 0;
      // A size that divides both ways decides nothing: with records of 24 and 16 bytes, a piece of
      // 48 bytes passes for either, while 72 can only be rela and 32 only rel.
      if (fits_rela && fits_rel) continue;
      if (fits_rela == fits_rel) {
        _quv_error_handler(_("%B: Unable to sort relocs - they are of an unknown size"), output);
      } else if (verdict == fits_rel) {
        _quv_error_handler(_("%B: Unable to sort relocs - they are in more than one size"), output);
      } else {
        verdict = fits_rela;
        continue;
      }
      quv_set_error(quv_error_invalid_operation);
      return std::nullopt;
    }
  }
  // When no piece decides, the form with addends is taken.
  return verdict.value_or(true);
}

/// The section's records in file order; none unless the linker holds them all in memory.
std::vector<mutable_byte_span> collect_records(const quv_section *section, size_t record_size) {
  std::vector<mutable_byte_span> records;
  for (const quv_link_order *order : quv_link_orders(section)) {
    if (!order->is_indirect()) continue;
    const quv_section *piece = order->section;
    if (piece->size != 0 && piece->contents == nullptr) return {};
    for (size_t offset = 0; offset + record_size <= piece->size; offset += record_size) {
      records.emplace_back(piece->contents + offset, record_size);
    }
  }
  // The views must cover the section exactly. If a piece ends in a fragment, or some bytes come
  // from an order that is not indirect, nothing is sorted.
  if (records.size() * record_size != section->size) return {};
  return records;
}

/// Answers the number of relative relocations.
size_t sort_entries(std::vector<dynamic_reloc_sort_entry> &entries) {
  std::ranges::stable_sort(entries, {}, [](const dynamic_reloc_sort_entry &entry) {
    return std::tuple(!entry.is_relative(), entry.symbol, entry.offset());
  });
  const auto others = std::ranges::find_if_not(entries, &dynamic_reloc_sort_entry::is_relative);
  // The entries are in order of symbol and offset here, so the first of each run has its lowest
  // offset. Symbol 5 at 0x10 and 0x40 and symbol 7 at 0x20 get run starts of 0x10, 0x10 and 0x20,
  // and the second sort keeps the two of symbol 5 together.
  for (auto entry = others, run = others; entry != entries.end(); ++entry) {
    if (entry->symbol != run->symbol) run = entry;
    entry->run_start = run->offset();
  }
  std::ranges::stable_sort(others, entries.end(), {}, [](const dynamic_reloc_sort_entry &entry) {
    return std::tuple(entry.run_start, entry.reloc_class, entry.offset());
  });
  return others - entries.begin();
}

}  // namespace

elf_sorted_relocs elf_link_sort_relocs(quv *output) {
  quv_section *rela = filled_section(output, ".rela.dyn");
  quv_section *rel = filled_section(output, ".rel.dyn");
  if (rela == nullptr && rel == nullptr) return {};
  const std::optional<bool> addends =
      rela != nullptr && rel != nullptr ? pieces_have_addends(output, rela, rel) : rela != nullptr;
  if (!addends) return {};

  const elf_size_info &sizes = elf_sizes(output);
  const quv_section *section = *addends ? rela : rel;
  // An empty list leaves the contents untouched, and the answer then names the section with a
  // count of zero.
  const auto records = collect_records(section, *addends ? sizes.sizeof_rela : sizes.sizeof_rel);
  const auto swap_in = *addends ? sizes.swap_reloca_in : sizes.swap_reloc_in;
  const auto swap_out = *addends ? sizes.swap_reloca_out : sizes.swap_reloc_out;

  std::vector<dynamic_reloc_sort_entry> entries(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    dynamic_reloc_sort_entry &entry = entries[i];
    swap_in(output, records[i], entry.relocs.data());
    entry.reloc_class = elf_backend(output).reloc_type_class(entry.relocs[0]);
    entry.symbol = sizes.r_sym(entry.relocs[0].r_info);
  }
  const size_t relative_count = sort_entries(entries);
  // Writing can start only now that every record is decoded, since each view is overwritten with
  // what may be another record's entry.
  for (size_t i = 0; i < records.size(); ++i)
    swap_out(output, entries[i].relocs.data(), records[i]);
  return {section, relative_count};
}
