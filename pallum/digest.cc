/*
 * Computes MD5 and SHA-1 over messages that may arrive in pieces, and CRC-32 in two bit orders.
 * process_bytes() cuts the input into 64-byte blocks, has the algorithm fold each full one into
 * the chain and buffers what is left over. finish() sends the padding and message length down the
 * same path and then writes out the chain, so a context yields one digest. The CRC functions keep
 * nothing between calls: the caller passes the last result back in.
 */
#include "pallum/digest.h"

#include "pallum/byte_writer.h"

#include <cmath>

namespace {

/// The integer part of 2^32 times the sine of each step's number.
const std::array<uint32_t, 64> &md5_sines() {
  static const auto sines = [] {
    std::array<uint32_t, 64> table;
    // The sine is below 1 in size, so the scaled value fits in 32 bits. Entry 0 uses sin(1), about
    // 0.8415, and becomes 0xd76aa478.
    for (size_t i = 0; i < table.size(); ++i)
      table[i] = static_cast<uint32_t>(std::ldexp(std::fabs(std::sin(i + 1.0)), 32));
    return table;
  }();
  return sines;
}

constexpr int md5_rotations[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

constexpr uint32_t choose(uint32_t selector, uint32_t if_set, uint32_t if_clear) {
  return (selector & if_set) | (~selector & if_clear);
}

constexpr std::array<uint32_t, 256> crc32_table = [] {
  constexpr uint32_t reflected_polynomial = 0xedb88320;
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < table.size(); ++byte) {
    uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? reflected_polynomial : 0);
    table[byte] = crc;
  }
  return table;
}();

}  // namespace

void md5_algorithm::process_block(state &chain, const uint8_t *block) {
  const auto &sines = md5_sines();
  state v = chain;
  auto step = [&](int i, uint32_t mixed, int word) {
    uint32_t sum = v[0] + mixed + sines[i] + load<uint32_t>(block + 4 * (word % 16), order);
    // The words change places instead of the code naming them anew for each step. The braces build
    // a whole new state from the old values before v is assigned.
    v = {v[3], v[1] + std::rotl(sum, md5_rotations[i / 16][i % 4]), v[1], v[2]};
  };
  for (int i = 0; i < 16; ++i) step(i, choose(v[1], v[2], v[3]), i);
  // The word number may run past 15, because step() reduces it modulo 16: step 16 asks for 81 and
  // reads word 1.
  for (int i = 16; i < 32; ++i) step(i, choose(v[3], v[1], v[2]), 5 * i + 1);
  for (int i = 32; i < 48; ++i) step(i, v[1] ^ v[2] ^ v[3], 3 * i + 5);
  for (int i = 48; i < 64; ++i) step(i, v[2] ^ (v[1] | ~v[3]), 7 * i);
  for (size_t i = 0; i < chain.size(); ++i) chain[i] += v[i];
}

void sha1_algorithm::process_block(state &chain, const uint8_t *block) {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i) w[i] = load<uint32_t>(block + 4 * i, order);
  for (int i = 16; i < 80; ++i) w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

  state v = chain;
  auto step = [&](int i, uint32_t mixed, uint32_t constant) {
    v = {std::rotl(v[0], 5) + mixed + v[4] + w[i] + constant, v[0], std::rotl(v[1], 30), v[2],
         v[3]};
  };
  for (int i = 0; i < 20; ++i) step(i, choose(v[1], v[2], v[3]), 0x5a827999);
  for (int i = 20; i < 40; ++i) step(i, v[1] ^ v[2] ^ v[3], 0x6ed9eba1);
  // This is the bitwise majority of three words. Where v[1] has a 1, one more 1 is enough, hence
  // the OR; where it has a 0, both others are needed, hence the AND.
  for (int i = 40; i < 60; ++i) step(i, choose(v[1], v[2] | v[3], v[2] & v[3]), 0x8f1bbcdc);
  for (int i = 60; i < 80; ++i) step(i, v[1] ^ v[2] ^ v[3], 0xca62c1d6);
  for (size_t i = 0; i < chain.size(); ++i) chain[i] += v[i];
}

template <typename Algorithm>
void digest_context<Algorithm>::process_bytes(byte_span bytes) {
  while (!bytes.empty()) {
    // The fill of the buffer follows from total_ and is not stored apart. After 70 bytes 6 are
    // buffered, so up to 58 are taken next. A count of 64 is possible only with an empty buffer,
    // and such a block is read straight from the input.
    size_t buffered = total_ % digest_block_size;
    size_t count = std::min(bytes.size(), digest_block_size - buffered);
    if (count == digest_block_size) {
      Algorithm::process_block(chain_, bytes.data());
    } else {
      std::memcpy(partial_block_ + buffered, bytes.data(), count);
      if (buffered + count == digest_block_size) Algorithm::process_block(chain_, partial_block_);
    }
    total_ += count;
    bytes = bytes.subspan(count);
  }
}

template <typename Algorithm>
auto digest_context<Algorithm>::finish() -> digest {
  byte_vector padding;
  byte_writer pad(padding, Algorithm::order);
  pad.u8(0x80);
  // Fills up to a multiple of 64 after the 0x80 and the 8-byte length. A 3-byte message needs 52
  // zeros (3 + 1 + 52 + 8 = 64), and one of 60 bytes needs 59 and ends at 128. The unsigned
  // negation wraps, which does no harm since 64 divides 2^64.
  pad.fill(-(total_ + 1 + sizeof total_) % digest_block_size);
  // The length is in bits and must be written before process_bytes() takes the padding, since that
  // call adds to total_.
  pad.u64(total_ * 8);
  process_bytes(padding);

  digest result;
  byte_writer out(result, Algorithm::order);
  for (uint32_t word : chain_) out.u32(word);
  return result;
}

template <typename Algorithm>
auto digest_context<Algorithm>::of_buffer(byte_span bytes) -> digest {
  digest_context context;
  context.process_bytes(bytes);
  return context.finish();
}

template <typename Algorithm>
auto digest_context<Algorithm>::of_stream(std::FILE *stream) -> std::optional<digest> {
  digest_context context;
  uint8_t block[4096];
  while (size_t count = std::fread(block, 1, sizeof block, stream))
    context.process_bytes({block, count});
  // fread() returns 0 both at the end and on an error; only this test keeps a digest of half a
  // file from being returned.
  if (std::ferror(stream)) return std::nullopt;
  return context.finish();
}

// The member templates are defined in this source file, so code that includes only the header
// links against these two instantiations.
template class digest_context<md5_algorithm>;
template class digest_context<sha1_algorithm>;

constexpr std::array<uint32_t, 256> crc32_msb_table = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t value = byte << 24;
    for (int bit = 0; bit < 8; ++bit)
      value = value & 0x80000000 ? value << 1 ^ 0x04c11db7 : value << 1;
    table[byte] = value;
  }
  return table;
}();

uint32_t crc32_msb_update(uint32_t crc, byte_span bytes) {
  for (uint8_t byte : bytes) crc = crc << 8 ^ crc32_msb_table[(crc >> 24 ^ byte) & 0xff];
  return crc;
}

uint32_t crc32_update(uint32_t crc, byte_span bytes) {
  // Inverting on the way in undoes the inversion on the way out, so feeding a message in pieces
  // gives the same result as feeding it whole, and a start of 0 sets the register to all ones.
  crc = ~crc;
  for (uint8_t byte : bytes) crc = crc32_table[(crc ^ byte) & 0xff] ^ crc >> 8;
  return ~crc;
}
