// The hash function of the string hash tables, and the comparison of their keys.
//
// A table's hash values and bucket counts decide the order of its traversal, which shows in
// linked files, so the function never changes. It lives here, in line, for the lookups of hot
// paths, which cost less without a call.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quv_hashing {

inline unsigned long mix(unsigned long hash, unsigned long value) {
  hash += value + (value << 17);
  return hash ^ (hash >> 2);
}

/// `value + (value << 17)` for each byte, which saves a character two of its eight instructions.
inline constexpr std::array<unsigned long, 256> spread_bytes = [] {
  std::array<unsigned long, 256> table{};
  for (unsigned long value = 0; value < table.size(); ++value) table[value] = value + (value << 17);
  return table;
}();

/// The same as `mix` for a character.
inline unsigned long mix_byte(unsigned long hash, unsigned char value) {
  hash += spread_bytes[value];
  return hash ^ (hash >> 2);
}

template <class Word>
Word load(const char *bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

/// Whether `size` bytes at `a` and `b` are equal. Keys are mostly short names, for which words
/// compared in line, the last of them overlapping the one before, cost less than a call.
[[gnu::always_inline]] inline bool same_bytes(const char *a, const char *b, size_t size) {
  if (size >= 8) {
    for (size_t at = 0; at < size - 8; at += 8) {
      if (load<uint64_t>(a + at) != load<uint64_t>(b + at)) return false;
    }
    return load<uint64_t>(a + size - 8) == load<uint64_t>(b + size - 8);
  }
  if (size >= 4) {
    return load<uint32_t>(a) == load<uint32_t>(b) &&
           load<uint32_t>(a + size - 4) == load<uint32_t>(b + size - 4);
  }
  for (size_t at = 0; at < size; ++at) {
    if (a[at] != b[at]) return false;
  }
  return true;
}

/// Four characters, the round of `hash_text`.
inline unsigned long mix_round(unsigned long hash, const unsigned char *c) {
  return mix_byte(mix_byte(mix_byte(mix_byte(hash, c[0]), c[1]), c[2]), c[3]);
}

/// Four characters a round, which is the same as one at a time but with a quarter of the loop, and
/// the one to three left over without a loop at all.
[[gnu::always_inline]] inline unsigned long hash_text(std::string_view text) {
  const auto *c = reinterpret_cast<const unsigned char *>(text.data());
  const unsigned char *const rounds_end = c + (text.size() & ~size_t{3});
  unsigned long hash = 0;
  for (; c != rounds_end; c += 4) hash = mix_round(hash, c);
  switch (text.size() % 4) {
  case 3: hash = mix_byte(hash, *c++); [[fallthrough]];
  case 2: hash = mix_byte(hash, *c++); [[fallthrough]];
  case 1: hash = mix_byte(hash, *c); break;
  }
  return mix(hash, static_cast<uint32_t>(text.size()));
}

}  // namespace quv_hashing
