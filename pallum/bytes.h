// Integers in a given byte order, and the spans that hold them.
//
// These functions trust their pointer.  Bytes from outside go through `byte_reader`.

#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

enum class byte_order : uint8_t { big, little };

constexpr byte_order host_byte_order =
    std::endian::native == std::endian::big ? byte_order::big : byte_order::little;

using byte_span = std::span<const uint8_t>;
using mutable_byte_span = std::span<uint8_t>;
using byte_vector = std::vector<uint8_t>;

inline byte_span bytes_of(std::string_view text) {
  return {reinterpret_cast<const uint8_t *>(text.data()), text.size()};
}

inline std::string_view text_of(byte_span bytes) {
  return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

template <std::unsigned_integral T>
constexpr T swap_bytes(T value) {
  if constexpr (sizeof(T) == 2) return __builtin_bswap16(value);
  if constexpr (sizeof(T) == 4) return __builtin_bswap32(value);
  if constexpr (sizeof(T) == 8) return __builtin_bswap64(value);
  return value;
}

template <std::unsigned_integral T>
inline T load(const uint8_t *from, byte_order order) {
  T value;
  std::memcpy(&value, from, sizeof value);
  return order == host_byte_order ? value : swap_bytes(value);
}

template <std::unsigned_integral T>
inline void store(uint8_t *to, std::type_identity_t<T> value, byte_order order) {
  if (order != host_byte_order) value = swap_bytes(value);
  std::memcpy(to, &value, sizeof value);
}

/// The integer that fills `bytes`; of more than eight bytes, its low 64 bits.
inline uint64_t load_unsigned(byte_span bytes, byte_order order) {
  if (bytes.size() == 4) return load<uint32_t>(bytes.data(), order);
  if (bytes.size() == 8) return load<uint64_t>(bytes.data(), order);
  uint64_t value = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    value = value << 8 | bytes[order == byte_order::big ? i : bytes.size() - 1 - i];
  return value;
}

/// Fills `bytes` with the value, cut or extended with zeros.
inline void store_unsigned(mutable_byte_span bytes, uint64_t value, byte_order order) {
  if (bytes.size() == 4) return store<uint32_t>(bytes.data(), value, order);
  for (size_t i = 0; i < bytes.size(); ++i, value >>= 8)
    bytes[order == byte_order::big ? bytes.size() - 1 - i : i] = static_cast<uint8_t>(value);
}

/// A word whose low `bits` bits are set; all of them from 64 up.
constexpr uint64_t low_bits_mask(unsigned bits) {
  return bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
}

/// The low `bits` bits of the value, read as a two's complement number.
constexpr int64_t sign_extend(uint64_t value, unsigned bits) {
  if (bits == 0) return 0;
  if (bits >= 64) return static_cast<int64_t>(value);
  return static_cast<int64_t>(value << (64 - bits)) >> (64 - bits);
}

inline int64_t load_signed(byte_span bytes, byte_order order) {
  return sign_extend(load_unsigned(bytes, order), bytes.size() >= 8 ? 64 : bytes.size() * 8);
}

/// Rounds up to a multiple of `alignment`, a power of two.
constexpr uint64_t align_up(uint64_t value, uint64_t alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}

constexpr uint64_t align_down(uint64_t value, uint64_t alignment) {
  return value & ~(alignment - 1);
}

/// Whether `size` units at `offset` lie within `limit`, however large the two are.
constexpr bool range_fits(uint64_t offset, uint64_t size, uint64_t limit) {
  return offset <= limit && size <= limit - offset;
}
