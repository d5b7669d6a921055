// A hash table for the records that symbol reading files by the hundred thousand: each record
// is kept in a slot of its own size, with no flag beside it, as a record whose key is unset marks
// a free slot.  Slots are a power of two in number, probed in turn, and never more than three
// quarters used, or the eighths that the table is given.  The table is never walked, so nothing can
// depend on its order; where the order shows, use `htab`.

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

/// `Traits::hash(key)` and `Traits::equal(entry, key)` take the record and any other type used
/// as a key; `Traits::is_free(entry)` is true of a value-initialised record alone.  At most
/// `full_eighths` of the slots are used: more probes for less room.
template <typename Entry, typename Traits, unsigned full_eighths = 6>
class flat_table {
  static_assert(full_eighths > 0 && full_eighths < 8);

public:
  size_t elements() const { return used_; }

  /// Makes room for that many records in all, so that adding them moves none.
  void reserve(size_t count) {
    size_t slot_count = std::max<size_t>(slots_.size(), minimum_slots);
    while (slot_count / 8 * full_eighths < count) slot_count *= 2;
    if (slot_count != slots_.size()) rebuild(slot_count);
  }

  /// The matching record or null; it stays in place until the next insertion.
  template <typename Key>
  Entry *find(const Key &key) {
    if (slots_.empty()) return nullptr;
    Entry &found = place_of(key, Traits::hash(key));
    return Traits::is_free(found) ? nullptr : &found;
  }

  /// The matching record, which is added as `make()` if there is none.
  template <typename Key, typename Make>
  Entry &find_or_insert(const Key &key, Make make) {
    if ((used_ + 1) * 8 > slots_.size() * full_eighths) [[unlikely]]
      reserve(used_ + 1);
    Entry &found = place_of(key, Traits::hash(key));
    if (Traits::is_free(found)) {
      found = make();
      ++used_;
    }
    return found;
  }

  /// Drops every record, and the room of a large table.
  void clear() {
    slots_ = std::vector<Entry>(slots_.size() > largest_kept_size ? minimum_slots : slots_.size());
    used_ = 0;
  }

private:
  static constexpr size_t minimum_slots = 16;
  static constexpr size_t largest_kept_size = 131072;

  /// The slot of the matching record, or else the free one where it would go.
  template <typename Key>
  Entry &place_of(const Key &key, uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t index = first_index(hash);; index = (index + 1) & mask) {
      Entry &here = slots_[index];
      if (Traits::is_free(here) || Traits::equal(here, key)) return here;
    }
  }

  void rebuild(size_t slot_count) {
    std::vector<Entry> old(slot_count);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Entry &from : old) {
      if (Traits::is_free(from)) continue;
      size_t index = first_index(Traits::hash(from));
      while (!Traits::is_free(slots_[index])) index = (index + 1) & mask;
      slots_[index] = from;
    }
  }

  /// The hashes are sums and products of small numbers; their high bits are spread first.
  size_t first_index(uint64_t hash) const {
    return static_cast<size_t>((hash * 0x9e3779b97f4a7c15u) >> 32) & (slots_.size() - 1);
  }

  std::vector<Entry> slots_;
  size_t used_ = 0;
};
