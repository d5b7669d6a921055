// The table from names to records that serves symbols, directives, mnemonics and macros.
//
// It is looked up several times for every source line, so it is one flat array, probed linearly.
// Keys are not copied, and the order of entries never shows in any output.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

/// Whether `size` bytes at `a` and `b` are the same, compared in line in a few loads, which
/// overlap rather than read past either text.
inline bool same_bytes(const char *a, const char *b, size_t size) {
  const auto equal_at = [&]<typename word>(size_t offset, word) {
    word left, right;
    std::memcpy(&left, a + offset, sizeof left);
    std::memcpy(&right, b + offset, sizeof right);
    return left == right;
  };
  if (size >= sizeof(uint64_t)) {
    for (size_t offset = 0; offset + sizeof(uint64_t) < size; offset += sizeof(uint64_t)) {
      if (!equal_at(offset, uint64_t{})) return false;
    }
    return equal_at(size - sizeof(uint64_t), uint64_t{});
  }
  if (size >= sizeof(uint32_t)) {
    return equal_at(0, uint32_t{}) && equal_at(size - sizeof(uint32_t), uint32_t{});
  }
  return size == 0 || (a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1]);
}

template <typename T>
class as_hash_table {
public:
  /// The value stored for `key`, or null.
  T *find(std::string_view key) const { return slots_[probe(key, hash(key))].value; }

  /// Adds an entry. Returns false, changing nothing, when `key` already has a value.
  /// The key's text must outlive the table.
  bool insert(std::string_view key, T *value) {
    slot &entry = claim(key);
    if (entry.value) return false;
    entry.value = value;
    return true;
  }

  /// Adds an entry or replaces the value of the one that exists.
  void jam(std::string_view key, T *value) { claim(key).value = value; }

  void erase(std::string_view key) { slots_[probe(key, hash(key))].value = nullptr; }

  /// Makes room for `count` entries.
  void reserve(size_t count) {
    while (slots_.size() < 2 * count) grow();
  }

  template <typename Visitor>
  void for_each(Visitor visit) const {
    for (const slot &entry : slots_) {
      if (entry.value) visit(entry.value);
    }
  }

private:
  /// An erased entry keeps its key, so that the probe sequences through it stay intact.
  struct slot {
    const char *key = nullptr;
    uint32_t length = 0;
    uint32_t hash = 0;
    T *value = nullptr;
  };

  static constexpr size_t initial_size = 16;

  /// Mixes eight bytes at a time: names are short, and a byte at a time costs more than the probe.
  static uint32_t hash(std::string_view key) {
    constexpr uint64_t multiplier = 0x9e3779b97f4a7c15;
    uint64_t value = key.size() * multiplier;
    const char *at = key.data();
    size_t left = key.size();
    for (; left >= sizeof(uint64_t); left -= sizeof(uint64_t), at += sizeof(uint64_t)) {
      uint64_t word;
      std::memcpy(&word, at, sizeof word);
      value = (value ^ word) * multiplier;
      value ^= value >> 29;
    }
    if (left != 0) value = (value ^ tail_word(at, left, key.size())) * multiplier;
    value ^= value >> 32;
    return static_cast<uint32_t>(value * multiplier >> 32);
  }

  /// The last `left` bytes of a key of `size`, fewer than eight, as a little-endian number.
  /// They are read in at most two loads, never outside the key.
  static uint64_t tail_word(const char *at, size_t left, size_t size) {
    if constexpr (std::endian::native == std::endian::little) {
      if (size >= sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, at + left - sizeof word, sizeof word);
        return word >> 8 * (sizeof word - left);
      }
      if (left >= sizeof(uint32_t)) {
        uint32_t low, high;
        std::memcpy(&low, at, sizeof low);
        std::memcpy(&high, at + left - sizeof high, sizeof high);
        // The loads overlap, and put each byte they share at the same place.
        return low | uint64_t{high} << 8 * (left - sizeof high);
      }
      const auto byte = [&](size_t i) { return uint64_t{static_cast<unsigned char>(at[i])}; };
      return byte(0) | byte(left / 2) << 8 * (left / 2) | byte(left - 1) << 8 * (left - 1);
    } else {
      uint64_t word = 0;
      for (size_t i = 0; i < left; ++i)
        word |= uint64_t{static_cast<unsigned char>(at[i])} << 8 * i;
      return word;
    }
  }

  /// The slot that holds `key`, or the empty one where it belongs.
  size_t probe(std::string_view key, uint32_t key_hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t index = key_hash & mask;; index = (index + 1) & mask) {
      const slot &entry = slots_[index];
      if (!entry.key) return index;
      if (entry.hash == key_hash && entry.length == key.size() &&
          same_bytes(entry.key, key.data(), key.size())) {
        return index;
      }
    }
  }

  slot &claim(std::string_view key) {
    reserve(used_ + 1);
    const uint32_t key_hash = hash(key);
    slot &entry = slots_[probe(key, key_hash)];
    if (!entry.key) {
      entry = {key.empty() ? "" : key.data(), static_cast<uint32_t>(key.size()), key_hash};
      ++used_;
    }
    return entry;
  }

  void grow() {
    const std::vector<slot> old = std::exchange(slots_, std::vector<slot>(2 * slots_.size()));
    for (const slot &entry : old) {
      if (entry.key) slots_[probe({entry.key, entry.length}, entry.hash)] = entry;
    }
  }

  std::vector<slot> slots_ = std::vector<slot>(initial_size);
  size_t used_ = 0;
};
