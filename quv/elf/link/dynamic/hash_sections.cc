#include "quv/elf/link/dynamic/hash_sections.h"

#include <algorithm>
#include <climits>

#include "pallum/byte_writer.h"
#include "quv/core/queries.h"
#include "quv/elf/symbols.h"

namespace {

constexpr size_t elf_buckets[] = {1,   3,   17,   37,   67,   97,   131,   197,
                                  263, 521, 1031, 2053, 4099, 8209, 16411, 32771};

constexpr size_t assumed_page_size = 4096;

/// A bucket count that is a multiple of this would pick buckets by the bits that pick filter bits.
constexpr size_t bloom_word_bits = 32;

/// Weighs short chains against a table that spans many pages.
size_t search_bucket_count(std::span<const uint32_t> hashes, const elf_bucket_search &search) {
  const size_t count = hashes.size();
  const auto is_usable = [&](size_t size) {
    return !search.bloom_form || size % bloom_word_bits != 0;
  };
  size_t best = 2 * count + (is_usable(2 * count) ? 0 : 1);
  uint64_t best_cost = UINT64_MAX;
  const uint64_t fixed_cost = (search.symbol_count + 2) * search.entry_size;
  std::vector<uint32_t> lengths;
  for (size_t size = std::max<size_t>(count / 4, search.bloom_form ? 2 : 1); size < 2 * count;
       ++size) {
    const uint64_t pages = size / (assumed_page_size / search.entry_size) + 1;
    const uint64_t even_spread = std::max(count, count * count / size);
    if (!is_usable(size) || (fixed_cost + even_spread) * pages * pages >= best_cost) continue;

    lengths.assign(size, 0);
    uint64_t squares = 0;
    for (const uint32_t hash : hashes)
      squares += 2 * lengths[hash % static_cast<uint32_t>(size)]++ + 1;
    if (const uint64_t cost = (fixed_cost + squares) * pages * pages; cost < best_cost) {
      best_cost = cost;
      best = size;
    }
  }
  return best;
}

size_t choose_bucket_count(const quv *output, const quv_link_info &info,
                           std::span<const uint32_t> hashes, bool bloom_form) {
  return compute_bucket_count(hashes,
                              {info.optimize, bloom_form, elf_hash_table(info).dynamic_symbol_count,
                               elf_sizes(output).sizeof_hash_entry});
}

void set_contents(quv *output, quv_section *section, const byte_vector &contents) {
  section->size = contents.size();
  section->contents = output->memory.copy_array(contents).data();
}

/// The filter by which a loader rejects most names without walking a chain.
struct bloom_filter {
  bloom_filter(std::span<const uint32_t> hashes, unsigned word_bits) : word_bits(word_bits) {
    if (!hashes.empty()) shift = std::max(size_power(hashes.size()), quv_log2(word_bits));
    words.resize(std::max<size_t>((size_t{1} << shift) / word_bits, 1));
    for (const uint32_t hash : hashes) {
      words[hash / word_bits % words.size()] |=
          uint64_t{1} << hash % word_bits | uint64_t{1} << (hash >> shift) % word_bits;
    }
  }

  /// The power of two that gives each symbol between about five and eleven bits.
  static unsigned size_power(size_t count) {
    const unsigned bits = quv_log2(count) + 1;
    if (bits < 3) return 5;
    return bits + (count >> (bits - 2) & 1 ? 3 : 2);
  }

  unsigned word_bits;
  unsigned shift = 0;
  std::vector<uint64_t> words;
};

struct hashed_symbol {
  elf_link_hash_entry *entry;
  uint32_t hash;
};

/// Moves the unhashed symbols that lie among the hashed ones down in front of them.
void pack_unhashed_symbols(const quv *output, quv_link_info &info,
                           std::span<const hashed_symbol> hashed) {
  long first = LONG_MAX;
  for (const hashed_symbol &symbol : hashed) first = std::min(first, symbol.entry->dynamic_index);
  long next = first;
  elf_link_hash_traverse(info, [&](elf_link_hash_entry *entry) {
    if (entry->dynamic_index >= first && !elf_backend(output).hash_symbol(entry)) {
      entry->dynamic_index = next++;
    }
  });
}

}  // namespace

size_t compute_bucket_count(std::span<const uint32_t> hashes, const elf_bucket_search &search) {
  if (search.optimize) return hashes.empty() ? 1 : search_bucket_count(hashes, search);
  const size_t *above = std::upper_bound(elf_buckets + 1, std::end(elf_buckets), hashes.size());
  return std::max<size_t>(above[-1], search.bloom_form ? 2 : 1);
}

bool _quv_elf_hash_symbol(const elf_link_hash_entry *entry) {
  return !entry->made_local && !entry->is_undefined() &&
         !(entry->is_defined() && entry->def.section->output_section == nullptr);
}

void elf_size_hash_section(quv *output, quv_link_info &info, quv_section *section) {
  std::vector<uint32_t> hashes;
  elf_link_hash_traverse(info, [&](elf_link_hash_entry *entry) {
    if (!entry->has_dynamic_index()) return;
    entry->name_hash = quv_elf_hash(elf_unversioned_name(entry->string));
    hashes.push_back(entry->name_hash);
  });
  elf_link_hash_table &table = elf_hash_table(info);
  table.hash_bucket_count = choose_bucket_count(output, info, hashes, false);

  const size_t width = elf_data(section)->this_hdr.sh_entsize;
  byte_vector contents;
  byte_writer out(contents, quv_byte_order(output));
  out.unsigned_of_size(table.hash_bucket_count, width);
  out.unsigned_of_size(table.dynamic_symbol_count, width);
  out.fill((table.hash_bucket_count + table.dynamic_symbol_count) * width);
  set_contents(output, section, contents);
}

void elf_build_bloom_hash_section(quv *output, quv_link_info &info, quv_section *section) {
  std::vector<hashed_symbol> hashed;
  std::vector<uint32_t> hashes;
  elf_link_hash_traverse(info, [&](elf_link_hash_entry *entry) {
    if (!entry->has_dynamic_index() || !elf_backend(output).hash_symbol(entry)) return;
    hashes.push_back(quv_elf_bloom_hash(elf_unversioned_name(entry->string)));
    hashed.push_back({entry, hashes.back()});
  });
  pack_unhashed_symbols(output, info, hashed);

  std::vector<uint32_t> buckets(hashed.empty() ? 1
                                               : choose_bucket_count(output, info, hashes, true));
  const auto bucket_of = [&](const hashed_symbol &symbol) { return symbol.hash % buckets.size(); };
  std::ranges::stable_sort(hashed, {}, bucket_of);
  const size_t first_index =
      hashed.empty() ? 1 : elf_hash_table(info).dynamic_symbol_count - hashed.size();
  for (size_t i = hashed.size(); i-- > 0;) {
    buckets[bucket_of(hashed[i])] = hashed[i].entry->dynamic_index = first_index + i;
  }

  const bloom_filter filter(hashes, elf_sizes(output).arch_size);
  byte_vector contents;
  byte_writer out(contents, quv_byte_order(output));
  out.u32(buckets.size());
  out.u32(first_index);
  out.u32(filter.words.size());
  out.u32(filter.shift);
  for (const uint64_t word : filter.words) out.unsigned_of_size(word, filter.word_bits / 8);
  for (const uint32_t index : buckets) out.u32(index);
  for (size_t i = 0; i < hashed.size(); ++i) {
    const bool ends_chain =
        i + 1 == hashed.size() || bucket_of(hashed[i + 1]) != bucket_of(hashed[i]);
    out.u32((hashed[i].hash & ~1u) | ends_chain);
  }
  set_contents(output, section, contents);
}
