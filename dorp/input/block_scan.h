// Finding the first of a few characters in source text, sixteen bytes at a time.
//
// Long names make most of a line's bytes, and the scans that pass over them test one byte at a
// time otherwise. Only whole blocks that lie inside the text are read: what is left at its end is
// for the caller's own loop. A block's test may also stop at characters that the caller's loop
// passes over, so long as it stops at every one that the loop stops at; the loop then goes on from
// there byte by byte.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

using text_block [[gnu::vector_size(16)]] = unsigned char;

/// The first place in [at, end) where `stops`, given a block, marks a lane (all its bits set), or
/// where fewer than sixteen bytes are left before `end` with none marked so far.
template <typename stop_test>
[[gnu::always_inline]] inline const char *skip_blocks_without(const char *at, const char *end,
                                                              stop_test stops) {
  for (; end - at >= static_cast<ptrdiff_t>(sizeof(text_block)); at += sizeof(text_block)) {
    text_block block;
    std::memcpy(&block, at, sizeof block);
    const auto marked = stops(block);
#if defined(__SSE2__)
    using byte_lanes [[gnu::vector_size(16)]] = char;
    if (const unsigned lanes = __builtin_ia32_pmovmskb128(reinterpret_cast<byte_lanes>(marked))) {
      return at + std::countr_zero(lanes);
    }
#else
    uint64_t halves[2];
    std::memcpy(halves, &marked, sizeof halves);
    for (int half = 0; half < 2; ++half) {
      if (halves[half] == 0) continue;
      const int lane = std::endian::native == std::endian::little
                           ? std::countr_zero(halves[half]) / 8
                           : std::countl_zero(halves[half]) / 8;
      return at + half * sizeof(uint64_t) + lane;
    }
#endif
  }
  return at;
}
