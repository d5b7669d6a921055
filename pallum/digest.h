// The MD5 (RFC 1321) and SHA-1 (FIPS 180-1) digests, and CRC-32.
//
// The two digests differ only in their block function, byte order and number of state words, so
// buffering and padding are written once.

#pragma once

#include "pallum/bytes.h"

#include <array>
#include <cstdio>
#include <optional>

constexpr size_t digest_block_size = 64;

struct md5_algorithm {
  using state = std::array<uint32_t, 4>;
  static constexpr state initial = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  static constexpr byte_order order = byte_order::little;
  static void process_block(state &chain, const uint8_t *block);
};

struct sha1_algorithm {
  using state = std::array<uint32_t, 5>;
  static constexpr state initial = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  static constexpr byte_order order = byte_order::big;
  static void process_block(state &chain, const uint8_t *block);
};

template <typename Algorithm>
class digest_context {
public:
  using digest = std::array<uint8_t, sizeof(typename Algorithm::state)>;

  void process_bytes(byte_span bytes);
  /// Pads the message; nothing can be added afterwards.
  digest finish();

  static digest of_buffer(byte_span bytes);
  /// Nothing on a read error.
  static std::optional<digest> of_stream(std::FILE *stream);

private:
  typename Algorithm::state chain_ = Algorithm::initial;
  uint64_t total_ = 0;
  uint8_t partial_block_[digest_block_size];
};

using md5_ctx = digest_context<md5_algorithm>;
using sha1_ctx = digest_context<sha1_algorithm>;

/// Continues the CRC-32 of IEEE 802.3; start with 0.
uint32_t crc32_update(uint32_t crc, byte_span bytes);

/// Continues the unreflected CRC-32 of the same polynomial, most significant bit first and with
/// no final inversion (the MPEG-2 form, which the remote protocol's "qCRC" uses); start with
/// 0xffffffff.
uint32_t crc32_msb_update(uint32_t crc, byte_span bytes);
