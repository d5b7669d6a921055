// An open-addressing hash table whose order of traversal is part of its contract.
//
// Sizes are primes from a fixed list and probing is by double hashing, so the order of the slots
// follows from the hashes and the order of insertion alone.  Use it where that order shows in the
// output; elsewhere the standard containers will do.

#pragma once

#include "pallum/bytes.h"

#include <optional>
#include <utility>

using hashval_t = uint32_t;

constexpr hashval_t htab_hash_string(std::string_view text) {
  hashval_t hash = 0;
  for (unsigned char c : text) hash = hash * 67 + c - 113;
  return hash;
}

/// Folds bytes into a hash; pass the hash so far as the seed.
hashval_t iterative_hash(byte_span bytes, hashval_t seed);

template <std::integral T>
hashval_t iterative_hash_value(T value, hashval_t seed) {
  return iterative_hash({reinterpret_cast<const uint8_t *>(&value), sizeof value}, seed);
}

/// The smallest table size that is at least `request`.
uint32_t htab_size_for(uint64_t request);

/// Holds elements of type `T`, usually pointers.  `Traits::hash(key)` and
/// `Traits::equal(element, key)` must take `T` itself and any other type used as a key.
template <typename T, typename Traits>
class htab {
public:
  explicit htab(size_t size = 0) : slots_(htab_size_for(size)) {}

  /// The number of slots, and of elements.
  size_t size() const { return slots_.size(); }
  size_t elements() const { return used_ - deleted_; }

  /// Extra probes for each search so far.
  double collisions() const { return searches_ == 0 ? 0 : double(collisions_) / searches_; }

  /// The matching element or null.  It stays in place until the next insertion or `traverse`.
  template <typename Key>
  T *find(const Key &key) {
    return find_with_hash(key, Traits::hash(key));
  }
  template <typename Key>
  T *find_with_hash(const Key &key, hashval_t hash) {
    slot &found = probe(key, hash);
    return found.element ? &*found.element : nullptr;
  }

  /// The matching element, which is added as `make()` if there is none.
  template <typename Key, typename Make>
  T &find_or_insert(const Key &key, Make make) {
    if (used_ * 4 >= size() * 3) rebuild();
    slot &found = probe(key, Traits::hash(key));
    if (found.element) return *found.element;
    found.element.emplace(make());
    if (std::exchange(found.deleted, false))
      --deleted_;
    else
      ++used_;
    return *found.element;
  }

  /// Adds the element unless it has an equal; answers whichever is then in the table.
  T &insert(T element) {
    return find_or_insert(element, [&] { return std::move(element); });
  }

  template <typename Key>
  void remove(const Key &key) {
    slot &found = probe(key, Traits::hash(key));
    if (!found.element) return;
    found = {.deleted = true};
    ++deleted_;
  }

  void clear() {
    slots_ = std::vector<slot>(size() > largest_kept_size ? htab_size_for(128) : size());
    used_ = deleted_ = 0;
  }

  /// Calls `visit(element)` in slot order until it answers false.
  template <typename Visit>
  void traverse_noresize(Visit visit) {
    for (slot &each : slots_)
      if (each.element && !visit(*each.element)) return;
  }

  /// The same, after shrinking a table that is mostly empty.
  template <typename Visit>
  void traverse(Visit visit) {
    if (too_sparse()) rebuild();
    traverse_noresize(visit);
  }

private:
  struct slot {
    std::optional<T> element;
    bool deleted = false;
  };

  static constexpr size_t largest_kept_size = 131072;

  bool too_sparse() const { return elements() * 8 < size() && size() > 32; }

  size_t next_index(size_t index, hashval_t hash) const {
    index += 1 + hash % static_cast<uint32_t>(size() - 2);
    return index >= size() ? index - size() : index;
  }

  /// The slot of the matching element, or else the one where it would go.
  template <typename Key>
  slot &probe(const Key &key, hashval_t hash) {
    ++searches_;
    slot *reusable = nullptr;
    for (size_t index = hash % static_cast<uint32_t>(size());; index = next_index(index, hash)) {
      slot &here = slots_[index];
      if (here.element && Traits::equal(*here.element, key)) return here;
      if (!here.element && !here.deleted) return reusable ? *reusable : here;
      if (here.deleted && !reusable) reusable = &here;
      ++collisions_;
    }
  }

  void rebuild() {
    bool resize = size() < elements() * 2 || too_sparse();
    std::vector<slot> old(resize ? htab_size_for(elements() * 2) : size());
    old.swap(slots_);
    used_ -= std::exchange(deleted_, 0);
    for (slot &from : old) {
      if (!from.element) continue;
      hashval_t hash = Traits::hash(*from.element);
      size_t index = hash % static_cast<uint32_t>(size());
      while (slots_[index].element) index = next_index(index, hash);
      slots_[index] = std::move(from);
    }
  }

  std::vector<slot> slots_;
  size_t used_ = 0;  ///< Slots that hold an element, or did.
  size_t deleted_ = 0;
  size_t searches_ = 0;
  size_t collisions_ = 0;
};

/// For a table of strings.
struct htab_string_traits {
  static hashval_t hash(std::string_view text) { return htab_hash_string(text); }
  static bool equal(std::string_view a, std::string_view b) { return a == b; }
};

/// For a table of identities.  Its order depends on addresses and must not reach any output.
struct htab_pointer_traits {
  static hashval_t hash(const void *pointer) { return reinterpret_cast<uintptr_t>(pointer) >> 3; }
  static bool equal(const void *a, const void *b) { return a == b; }
};
