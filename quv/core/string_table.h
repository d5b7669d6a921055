// A string section being built for an output file: each distinct string gets one offset.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quv/core/types.h"

class quv_strtab_hash {
public:
  /// With `xcoff` every string is preceded by a two-byte length.
  explicit quv_strtab_hash(bool xcoff = false) : xcoff_(xcoff) {}

  /// The offset of `text`, which is copied. Unless `share`, it gets a place of its own even when
  /// an equal string is present.
  quv_size_type add(std::string_view text, bool share = true);

  /// The same, shared, for a caller that already has the string's hash value. Every string of a
  /// table is then given with the value of one function, so that equal strings meet.
  quv_size_type add_hashed(std::string_view text, size_t hash);

  /// Makes room for `count` distinct strings, so that adding them rehashes and copies nothing
  /// unless they are longer than most.
  void reserve(size_t count);

  /// The byte length that the section will have.
  quv_size_type size() const { return size_; }

  /// Writes the section at the handle's position.
  bool emit(quv *file) const;

private:
  struct slot {
    size_t hash = 0;
    size_t end = 0;  ///< The offset after the string's NUL; 0 for a free slot.
    size_t length = 0;
  };

  /// Copies a string after the others. Room that has not been used is all zeros, which gives the
  /// string its NUL and its length prefix the value that `emit` replaces.
  size_t append(std::string_view text) {
    const size_t prefix_size = xcoff_ ? length_prefix_size : 0;
    const size_t needed = prefix_size + text.size() + 1;
    if (bytes_.size() - size_ < needed) bytes_.resize(std::max(2 * bytes_.size(), size_ + needed));
    const size_t offset = size_ + prefix_size;
    if (!text.empty()) std::memcpy(bytes_.data() + offset, text.data(), text.size());
    size_ += needed;
    return offset;
  }
  void grow() { resize(std::max(first_slot_count, slots_.size() * 2)); }
  void resize(size_t slot_count);

  static constexpr size_t first_slot_count = 256;
  static constexpr size_t length_prefix_size = 2;
  /// The room that `reserve` makes for each string, NUL included.
  static constexpr size_t usual_string_size = 16;

  std::vector<char> bytes_;  ///< Grown by doubling; the first `size_` bytes are the section.
  size_t size_ = 0;
  std::vector<slot> slots_;
  size_t used_slots_ = 0;
  bool xcoff_;
};
