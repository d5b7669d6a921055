/*
 * Chooses prime table sizes and hashes runs of bytes for the hash table template. iterative_hash
 * mixes whole 12-byte blocks, then one last block holding the leftover bytes and the length, and
 * returns the word c, which can seed a further call.
 */
#include "pallum/hashtab.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

/// The largest prime below each power of two from 2^3 to 2^32.
constexpr uint32_t prime_tab[] = {
    7,         13,        31,        61,         127,        251,       509,      1021,
    2039,      4093,      8191,      16381,      32749,      65521,     131071,   262139,
    524287,    1048573,   2097143,   4194301,    8388593,    16777213,  33554393, 67108859,
    134217689, 268435399, 536870909, 1073741789, 2147483647, 4294967291};

/// The state of the lookup2 hash.
struct hash_mixer {
  static constexpr uint32_t golden_ratio = 0x9e3779b9;
  static constexpr size_t block_size = 12;

  uint32_t a = golden_ratio;
  uint32_t b = golden_ratio;
  uint32_t c;

  // Each line uses the words just changed by the lines before it, so their order is part of the
  // hash.
  void round(int first, int second, int third) {
    a = (a - b - c) ^ (c >> first);
    b = (b - c - a) ^ (a << second);
    c = (c - a - b) ^ (b >> third);
  }

  void add(const uint8_t *block, int last_word_shift) {
    a += load<uint32_t>(block, byte_order::little);
    b += load<uint32_t>(block + 4, byte_order::little);
    c += load<uint32_t>(block + 8, byte_order::little) << last_word_shift;
    round(13, 8, 13);
    round(12, 16, 5);
    round(3, 10, 15);
  }
};

}  // namespace

uint32_t htab_size_for(uint64_t request) {
  // The first entry not below the request: 8 gives 13, 7 gives 7 and 0 gives 7.
  const uint32_t *prime = std::ranges::lower_bound(prime_tab, request);
  if (prime != std::end(prime_tab)) return *prime;
  std::fprintf(stderr, "Cannot find prime bigger than %lu\n", request);
  std::abort();
}

hashval_t iterative_hash(byte_span bytes, hashval_t seed) {
  hash_mixer mixer{.c = seed};
  const size_t length = bytes.size();
  for (; bytes.size() >= mixer.block_size; bytes = bytes.subspan(mixer.block_size))
    mixer.add(bytes.data(), 0);

  // In the last block the low byte of the third word is kept for the length.
  uint8_t tail[hash_mixer::block_size] = {};
  std::ranges::copy(bytes, tail);
  // The tail is padded with zeros, so only the length distinguishes a final zero byte from
  // padding.
  mixer.c += length;
  mixer.add(tail, 8);
  return mixer.c;
}
