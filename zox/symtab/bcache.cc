// Storing byte strings once.

#include "zox/symtab/bcache.h"

#include <algorithm>
#include <cstring>

#include "zox/output/printing.h"

/// One stored string: its chain link, length and hash, then its bytes. The hash is kept whole so
/// that a growing table moves its strings without reading them again.
struct bstring {
  bstring *next;
  size_t length;
  uint64_t hash;
  alignas(8) std::byte bytes[];  // partial symbols are stored here as records
};

namespace {

/// The part of a string's hash that a chain's mask and its entries are checked against.
unsigned short half_hash_of(uint64_t full_hash) {
  // Bits 16 to 31: a hash of 0x610098D1 gives 0x6100.
  return static_cast<unsigned short>(full_hash >> 16);
}

// Must stay ascending, since growth takes the first size above the current one.
constexpr unsigned long bucket_sizes[] = {
    1021,     2053,      4099,      8191,      16381,      32771,        65537,    131071,
    262144,   524287,    1048573,   2097143,   4194301,    8388617,      16777213, 33554467,
    67108859, 134217757, 268435459, 536870923, 1073741827, 2147483659UL,
};

// Folds the half hash onto one of 64 bits: 0x6100 is 24832, a multiple of 64, and gives bit 0.
// Half hashes 3 and 67 share bit 3, so a set bit says that a match is possible, not that there is
// one.
uint64_t half_hash_bit(unsigned short half_hash) { return uint64_t{1} << (half_hash % 64); }

// Relinks the stored strings into a larger table without moving their bytes, so copies handed out
// earlier stay valid. The bucket vector itself is replaced, and no reference to a bucket may be
// kept across the call.
void expand_hash_table(bcache &cache) {
  size_t old_size = cache.bucket.size(), new_size = 0;
  for (unsigned long size : bucket_sizes) {
    if (size > old_size) {
      new_size = size;
      break;
    }
  }
  // Beyond the listed sizes the table doubles. The old size cannot be 0 here, as an empty table
  // has already been given 1021.
  if (new_size == 0) new_size = old_size * 2;
  ++cache.expand_count;
  cache.expand_hash_count += cache.unique_count;
  // The memory shown counts a pointer for each bucket, whatever else the bucket holds.
  cache.structure_size += static_cast<long>((new_size - old_size) * sizeof(bstring *));
  std::vector<bcache_bucket> fresh(new_size);
  for (const bcache_bucket &old : cache.bucket) {
    for (bstring *chain = old.chain; chain;) {
      // Read before the link is overwritten, or the rest of the old chain would be lost.
      bstring *next = chain->next;
      bcache_bucket &to = fresh[chain->hash % new_size];
      chain->next = to.chain;
      to.chain = chain;
      // Masks are rebuilt rather than copied, because the strings of one old chain may land in
      // different buckets.
      to.half_hashes |= half_hash_bit(half_hash_of(chain->hash));
      chain = next;
    }
  }
  cache.bucket = std::move(fresh);
}

}  // namespace

// The bytes 0x61 0x62 give first 0x61, then 0x61 * 16777619 ^ 0x62 = 0x610098D1. Starting from 0,
// leading zero bytes change nothing: one zero byte and two both hash to 0, so equal hashes do not
// prove equal strings.
uint64_t bcache_hash(std::span<const std::byte> bytes) {
  // Every partial symbol passes through here, so the loop takes eight bytes a turn.
  uint64_t hash = 0;
  auto step = [&hash](std::byte b) { hash = (hash * 16777619) ^ static_cast<uint64_t>(b); };
  size_t i = 0;
  // Takes the same steps in the same order as the byte loop below, so the result does not depend
  // on the split; 11 bytes take one turn here and three there.
  for (; i + 8 <= bytes.size(); i += 8) {
    step(bytes[i]);
    step(bytes[i + 1]);
    step(bytes[i + 2]);
    step(bytes[i + 3]);
    step(bytes[i + 4]);
    step(bytes[i + 5]);
    step(bytes[i + 6]);
    step(bytes[i + 7]);
  }
  for (; i < bytes.size(); ++i) step(bytes[i]);
  return hash;
}

// Returns the stored copy of the bytes, adding one if there is none; `added` tells which happened.
// The copy must not be modified, since its stored hash and later comparisons depend on its bytes.
bcache_result bcache_full(std::span<const std::byte> bytes, bcache &cache) {
  // An empty cache passes this test as well (0 >= 0) and so has buckets before the modulo below.
  // With 1021 buckets the next growth comes at 5105 unique strings. It has to happen before the
  // bucket reference is taken.
  if (static_cast<size_t>(cache.unique_count) >= cache.bucket.size() * 5) expand_hash_table(cache);
  ++cache.total_count;
  cache.total_size += static_cast<long>(bytes.size());
  uint64_t full_hash = bcache_hash(bytes);
  const unsigned short half_hash = half_hash_of(full_hash);
  bcache_bucket &bucket = cache.bucket[full_hash % cache.bucket.size()];
  const uint64_t bit = half_hash_bit(half_hash);
  // Nearly every partial symbol is new; the chain is walked only when an entry may match.
  if (bucket.half_hashes & bit) {
    for (bstring *s = bucket.chain; s; s = s->next) {
      // The half hash is tested on its own so that the statistics still count the entries
      // that share it with a different string.
      if (half_hash_of(s->hash) != half_hash) continue;
      // The whole hash and the length are compared first, so that the bytes are read just for a
      // likely match.
      if (s->hash == full_hash && s->length == bytes.size() &&
          std::memcmp(s->bytes, bytes.data(), bytes.size()) == 0)
        return {s->bytes, false};
      ++cache.half_hash_miss_count;
    }
  }
  auto *fresh = static_cast<bstring *>(cache.cache.allocate(sizeof(bstring) + bytes.size()));
  fresh->length = bytes.size();
  fresh->hash = full_hash;
  if (!bytes.empty()) std::memcpy(fresh->bytes, bytes.data(), bytes.size());
  fresh->next = bucket.chain;
  bucket.chain = fresh;
  // Without this bit a later lookup of the same string could skip the chain and store it a second
  // time.
  bucket.half_hashes |= bit;
  ++cache.unique_count;
  cache.unique_size += static_cast<long>(bytes.size());
  cache.structure_size += static_cast<long>(sizeof(bstring) + bytes.size());
  return {fresh->bytes, true};
}

// The terminator is stored as part of the string: "ab" takes three bytes and is a different entry
// from the two bytes passed to bcache_full.
const char *bcache_string(std::string_view text, struct bcache &cache) {
  std::string with_null(text);
  auto bytes = std::as_bytes(std::span(with_null.c_str(), with_null.size() + 1));
  return static_cast<const char *>(bcache_full(bytes, cache).copy);
}

// The running total of bucket pointers, entry headers and string bytes, not the size of the pool's
// own blocks.
long bcache_memory_used(const struct bcache &cache) {
  return cache.total_count > 0 ? cache.structure_size : 0;
}

namespace {
// Sorts the caller's vector in place. An even count gives the upper of the middle values, so 1, 2,
// 3, 4 gives 3; an empty vector gives 0.
template <typename T>
T median_of(std::vector<T> &values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
}  // namespace

void print_bcache_statistics(const struct bcache &c, const char *type) {
  std::vector<long> chain_lengths, entry_sizes;
  long occupied = 0;
  for (const bcache_bucket &bucket : c.bucket) {
    long length = 0;
    for (bstring *s = bucket.chain; s; s = s->next) {
      ++length;
      entry_sizes.push_back(static_cast<long>(s->length));
    }
    // Empty buckets are recorded too, so a table less than half occupied has a median chain length
    // of 0.
    chain_lengths.push_back(length);
    occupied += length > 0;
  }
  long max_chain =
      chain_lengths.empty() ? 0 : *std::max_element(chain_lengths.begin(), chain_lengths.end());
  long max_entry =
      entry_sizes.empty() ? 0 : *std::max_element(entry_sizes.begin(), entry_sizes.end());
  long median_chain = median_of(chain_lengths), median_entry = median_of(entry_sizes);
  // The fraction is cut off, not rounded: 2 of 3 prints 66%.
  auto print_percentage = [](long portion, long total) {
    if (total == 0)
      printf_filtered(_("(not applicable)\n"));
    else
      printf_filtered("%3d%%\n", static_cast<int>(portion * 100.0 / total));
  };

  printf_filtered(_("  Cached '%s' statistics:\n"), type);
  printf_filtered(_("    Total object count:  %ld\n"), c.total_count);
  printf_filtered(_("    Unique object count: %lu\n"), static_cast<unsigned long>(c.unique_count));
  printf_filtered(_("    Percentage of duplicates, by count: "));
  print_percentage(c.total_count - c.unique_count, c.total_count);
  printf_filtered("\n");
  printf_filtered(_("    Total object size:   %ld\n"), c.total_size);
  printf_filtered(_("    Unique object size:  %ld\n"), c.unique_size);
  printf_filtered(_("    Percentage of duplicates, by size:  "));
  print_percentage(c.total_size - c.unique_size, c.total_size);
  printf_filtered("\n");
  printf_filtered(_("    Max entry size:     %d\n"), static_cast<int>(max_entry));
  printf_filtered(_("    Average entry size: "));
  if (c.unique_count > 0)
    printf_filtered("%ld\n", c.unique_size / c.unique_count);
  else
    printf_filtered(_("(not applicable)\n"));
  printf_filtered(_("    Median entry size:  %d\n"), static_cast<int>(median_entry));
  printf_filtered("\n");
  printf_filtered(_("    Total memory used by bcache, including overhead: %ld\n"),
                  c.structure_size);
  printf_filtered(_("    Percentage memory overhead: "));
  // Overhead is relative to the unique bytes: 300 bytes of structure for 200 of strings is 50%.
  print_percentage(c.structure_size - c.unique_size, c.unique_size);
  printf_filtered(_("    Net memory savings:         "));
  // Negative while buckets and headers cost more than sharing saves; with 8-byte pointers the
  // first 1021 buckets alone count 8168 bytes.
  print_percentage(c.total_size - c.structure_size, c.total_size);
  printf_filtered("\n");
  printf_filtered(_("    Hash table size:           %3d\n"), static_cast<int>(c.bucket.size()));
  printf_filtered(_("    Hash table expands:        %lu\n"),
                  static_cast<unsigned long>(c.expand_count));
  printf_filtered(_("    Hash table hashes:         %lu\n"),
                  static_cast<unsigned long>(c.total_count + c.expand_hash_count));
  printf_filtered(_("    Half hash misses:          %lu\n"),
                  static_cast<unsigned long>(c.half_hash_miss_count));
  printf_filtered(_("    Hash table population:     "));
  print_percentage(occupied, static_cast<long>(c.bucket.size()));
  printf_filtered(_("    Median hash chain length:  %3d\n"), static_cast<int>(median_chain));
  printf_filtered(_("    Average hash chain length: "));
  // Whole-number division over all buckets, occupied or not: 3000 strings in 1021 buckets print 2.
  if (!c.bucket.empty())
    printf_filtered(
        "%3lu\n", static_cast<unsigned long>(c.unique_count / static_cast<long>(c.bucket.size())));
  else
    printf_filtered(_("(not applicable)\n"));
  printf_filtered(_("    Maximum hash chain length: %3d\n"), static_cast<int>(max_chain));
  printf_filtered("\n");
}
