// A string section being built for an output file: each distinct string gets one offset.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/function_ref.h"
#include "pallum/zeroed_buffer.h"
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

  /// Appends a string, which has no NUL in it, without looking for an equal one: for a caller that
  /// knows it to differ from every string present and every one it adds after. Other strings meet
  /// it only once `index_distinct` has been called, which must come before any shared `add`.
  // Inlined, with `append`, since it is the whole of adding a name to an output's symbol table;
  // neither alone gains anything.
  [[gnu::always_inline]] quv_size_type add_distinct(std::string_view text) {
    if (first_unindexed_ == no_offset) first_unindexed_ = bytes_.size();
    return append(text);
  }

  /// Whether some string was added by `add_distinct` and has yet to be indexed.
  bool has_unindexed() const { return first_unindexed_ != no_offset; }

  /// Lets later strings meet those added by `add_distinct`, whose hash values `hash` gives, and
  /// makes room to find `expected` strings in all without growing. The strings are only looked
  /// for once this is called, so the room is made here rather than by `reserve`: a table whose
  /// strings are all added unsearched never has it.
  void index_distinct(function_ref<size_t(std::string_view)> hash, size_t expected = 0);

  /// Makes room for the bytes of `count` strings, so that adding them copies nothing unless they
  /// are longer than most.
  void reserve(size_t count);

  /// The byte length that the section will have.
  quv_size_type size() const { return bytes_.size(); }

  /// Writes the section at the handle's position.
  bool emit(quv *file) const;

private:
  struct slot {
    size_t end;  ///< The offset after the string's NUL; 0 for a free slot.
    uint32_t hash;
    uint32_t length;
  };
  /// The longest string that a slot can describe; a longer one is given a place of its own.
  static constexpr size_t longest_shared = UINT32_MAX;

  /// Copies a string after the others, with its NUL and, for xcoff, room for its length prefix,
  /// which `emit` fills in.
  // Inlined into `add_distinct`, as said there.
  [[gnu::always_inline]] size_t append(std::string_view text) {
    const size_t prefix_size = prefix_bytes();
    const size_t needed = prefix_size + text.size() + 1;
    const size_t offset = bytes_.size() + prefix_size;
    // Every member is read before the bytes are written, since those writes may alias them all.
    char *const place = bytes_.extend(needed).data() + prefix_size;
    place[text.size()] = '\0';
    if (prefix_size != 0) std::memset(place - prefix_size, 0, prefix_size);
    copy_short(place, text);
    return offset;
  }
  /// Copies `size` bytes, at least one word and at most two, as the first and the last word,
  /// which overlap when the size is under two words.
  template <typename Word>
  static void copy_ends(char *place, const char *from, size_t size) {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
    std::memcpy(place, &head, sizeof head);
    std::memcpy(place + size - sizeof tail, &tail, sizeof tail);
  }
  /// Most names are short; copying them without a call keeps adding one a leaf.
  static void copy_short(char *place, std::string_view text) {
    const char *const from = text.data();
    const size_t size = text.size();
    if (size > 16) {
      std::memcpy(place, from, size);
    } else if (size >= 8) {
      copy_ends<uint64_t>(place, from, size);
    } else if (size >= 4) {
      copy_ends<uint32_t>(place, from, size);
    } else if (size != 0) {
      place[0] = from[0];
      place[size / 2] = from[size / 2];
      place[size - 1] = from[size - 1];
    }
  }
  size_t prefix_bytes() const { return xcoff_ ? length_prefix_size : 0; }
  void grow() { resize(std::max(first_slot_count, slots_.size() * 2)); }
  void resize(size_t slot_count);
  /// Makes the slots enough for `count` strings, since a table is kept at most half full.
  void reserve_slots(size_t count);

  void insert_slot(const slot &known);

  static constexpr size_t no_offset = ~size_t{0};
  static constexpr size_t first_slot_count = 256;
  static constexpr size_t length_prefix_size = 2;
  /// The room that `reserve` makes for each string, NUL included.
  static constexpr size_t usual_string_size = 16;

  zeroed_buffer<char> bytes_;  ///< The section.
  zeroed_buffer<slot> slots_;
  size_t used_slots_ = 0;
  /// Where the strings that `add_distinct` appended begin, if they are not yet indexed.
  size_t first_unindexed_ = no_offset;
  bool xcoff_;
};
