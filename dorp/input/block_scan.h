// Finding the first of a few characters in source text, sixteen bytes at a time.
//
// Long names make most of a line's bytes, and the scans that pass over them test one byte at a
// time otherwise. Only whole blocks that lie inside the text are read: what is left at its end is
// for the caller's own loop, which tests the same characters byte by byte.

#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

/// The first character of `stops` (a constant array of characters) in [at, end), or where fewer
/// than sixteen bytes are left before `end` with none of them found so far.
template <const auto &stops>
[[gnu::always_inline]] inline const char *skip_blocks_without(const char *at, const char *end) {
  using lanes [[gnu::vector_size(16)]] = unsigned char;
  for (; end - at >= static_cast<ptrdiff_t>(sizeof(lanes)); at += sizeof(lanes)) {
    lanes block;
    std::memcpy(&block, at, sizeof block);
    // A comparison sets every bit of a lane that holds.
    const auto found = [&]<size_t... stop>(std::index_sequence<stop...>) {
      return ((block == stops[stop]) | ...);
    }
    (std::make_index_sequence<stops.size()>());
    uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    for (int half = 0; half < 2; ++half) {
      if (halves[half] == 0) continue;
      const int lane = std::endian::native == std::endian::little
                           ? std::countr_zero(halves[half]) / 8
                           : std::countl_zero(halves[half]) / 8;
      return at + half * sizeof(uint64_t) + lane;
    }
  }
  return at;
}
