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
    // Most names have 8 to 16 bytes: two words, without the loop's count.
    if (size <= 16) {
      return load<uint64_t>(a) == load<uint64_t>(b) &&
             load<uint64_t>(a + size - 8) == load<uint64_t>(b + size - 8);
    }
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

/// The two halves of the full product of `a` and `b`, folded into one word: each bit of the result
/// depends on every bit of both.
inline uint64_t fold_product(uint64_t a, uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

/// A hash of sixteen bytes a step, for an index that only finds keys: unlike `hash_text` it decides
/// no order, so it is free to be cheap. The last step overlaps the one before it, and a key shorter
/// than a step is read as two overlapping halves, or as three of its bytes.
[[gnu::always_inline]] inline uint64_t quick_hash(std::string_view text) {
  constexpr uint64_t spread = 0x9e3779b97f4a7c15;
  constexpr uint64_t first_stir = 0xa0761d6478bd642f;
  constexpr uint64_t second_stir = 0xe7037ed1a0b428db;
  const char *c = text.data();
  const size_t size = text.size();
  uint64_t hash = size * spread;
  uint64_t first = 0;
  uint64_t second = 0;
  if (size > 16) {
    const char *const last = c + size - 16;
    for (; c < last; c += 16) {
      hash =
          fold_product(load<uint64_t>(c) ^ first_stir ^ hash, load<uint64_t>(c + 8) ^ second_stir);
    }
    first = load<uint64_t>(last);
    second = load<uint64_t>(last + 8);
  } else if (size >= 8) {
    first = load<uint64_t>(c);
    second = load<uint64_t>(c + size - 8);
  } else if (size >= 4) {
    first = load<uint32_t>(c);
    second = load<uint32_t>(c + size - 4);
  } else if (size != 0) {
    const auto byte = [&](size_t at) { return uint64_t{static_cast<unsigned char>(c[at])}; };
    first = byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16;
  }
  return fold_product(first ^ first_stir ^ hash, second ^ second_stir);
}

}  // namespace quv_hashing
