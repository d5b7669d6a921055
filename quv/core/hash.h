// The chained string hash table behind link symbols, merged strings and output string tables.
//
// The hash function, the bucket counts and the way the table grows decide the order of a
// traversal, and that order shows in linked files, so none of them may change. A table owns a pool
// that holds its entries and copied keys; entries never move and are destroyed with the table.
//
// Entries derive from `quv_hash_entry`. A table whose entry type is fixed is a
// `quv_typed_hash_table<Entry>`; one that subclasses extend overrides `new_entry`.
//
// A table that is looked up far more often than it gains entries, as a link's symbols are, may
// also keep an index by a second hash that reads a word at a time (`index_lookups`). Lookups then
// go through the index, and the table's own hash is computed only for an entry being added; the
// chains stay as they would be without it, so traversals keep their order.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "pallum/objalloc.h"
#include "pallum/zeroed_buffer.h"
#include "quv/core/hash_function.h"
#include "quv/core/types.h"

struct quv_hash_entry {
  quv_hash_entry *next = nullptr;  ///< The next entry of the same bucket.
  const char *string = nullptr;
  unsigned long hash = 0;
  size_t length = 0;  ///< The length of `string`, without its NUL.

  std::string_view key() const { return {string, length}; }
};

unsigned long quv_hash_string(std::string_view text);

/// Sets the bucket count of tables made from now on to the nearest usable size, which it answers.
unsigned quv_hash_set_default_size(unsigned long size);

struct quv_hash_table {
  /// A table of `size` buckets; 0 asks for the default size.
  explicit quv_hash_table(unsigned size = 0);
  quv_hash_table(const quv_hash_table &) = delete;
  quv_hash_table &operator=(const quv_hash_table &) = delete;
  virtual ~quv_hash_table();

  /// Makes a blank entry in `memory`. The table fills in the base fields afterwards.
  virtual quv_hash_entry *new_entry();

  /// The entry for `name`; when there is none, null or with `create` a new one. A new entry keeps
  /// `name.data()` as its key unless `copy`, so that must be NUL-terminated and outlive the table.
  quv_hash_entry *lookup(std::string_view name, bool create = false, bool copy = false) {
    if (is_indexed()) return lookup_indexed(name, create, copy);
    // A short name costs less to hash than to compare; it leaves the last long one remembered.
    return name.size() < shortest_remembered ? lookup_short(name, create, copy)
                                             : lookup_long(name, create, copy);
  }

  /// `lookup(name, true)` for the caller that enters every symbol of a link: the name is hashed
  /// and sought in line, which costs it less than the call.
  [[gnu::always_inline]] quv_hash_entry *lookup_or_add(std::string_view name) {
    if (name.empty()) name = "";
    if (is_indexed()) {
      const uint64_t quick = quv_hashing::quick_hash(name);
      const size_t slot = find_slot(name, quick);
      if (const uintptr_t held = index_.slots[slot]) return entry_in(held);
      return add_indexed(name, slot, quick, false);
    }
    const unsigned long hash =
        name.size() < shortest_remembered ? quv_hashing::hash_text(name) : hash_resuming(name);
    for (quv_hash_entry *entry = chain(hash); entry != nullptr; entry = entry->next) {
      if (entry->hash == hash && entry->length == name.size() &&
          quv_hashing::same_bytes(entry->string, name.data(), name.size())) {
        return entry;
      }
    }
    return insert(name, hash);
  }

  /// Adds an entry without looking for an equal one, for callers that hash their own keys.
  /// `string` must be NUL-terminated.
  quv_hash_entry *insert(const char *string, unsigned long hash);
  quv_hash_entry *insert(std::string_view string, unsigned long hash);

  /// The first entry of the chain on which an entry with this hash value would be.
  quv_hash_entry *chain(unsigned long hash) const { return table[hash % table.size()]; }

  /// Whether one more entry makes the table grow.
  bool is_full() const { return count >= table.size() * 3 / 4; }

  /// Puts `replacement`, whose base fields the caller has set, in the place of `entry`.
  void replace(quv_hash_entry *entry, quv_hash_entry *replacement);

  /// Keeps the index of lookups described above from now on.
  void index_lookups();

  /// Makes the index and the marks of buckets in use again from the chains, for one who has
  /// changed them directly.
  void reindex();

  /// Lets the index go, for a table whose lookups from now on are few, and gives its memory back.
  void forget_index() { index_ = {}; }

  /// Calls `visit(Entry *)` for each entry until it answers false, and answers whether the walk
  /// reached the end. The table does not grow meanwhile.
  template <class Entry = quv_hash_entry, class Visitor>
  bool traverse(Visitor &&visit) {
    const freeze_guard guard(*this);
    // A frozen table does not grow, so its buckets stay where they are for the whole walk. Only
    // the buckets marked in use are read, most of a large table's being empty; the marks are read
    // afresh for each, so that one that a visit fills is walked as it would be in a full pass.
    // Buckets made again directly, and not marked since, are marked now.
    if (in_use_.size() != marks_for(table.size())) mark_buckets_in_use();
    for (size_t mark = 0; mark < in_use_.size(); ++mark) {
      for (uint64_t bits = in_use_[mark]; bits != 0;) {
        const unsigned bit = std::countr_zero(bits);
        for (quv_hash_entry *entry = table[mark * buckets_a_mark + bit]; entry != nullptr;
             entry = entry->next) {
          if (!visit(static_cast<Entry *>(entry))) return false;
        }
        bits = in_use_[mark] & (~uint64_t{1} << bit);
      }
    }
    return true;
  }

  objalloc memory;
  zeroed_buffer<quv_hash_entry *> table;  ///< The buckets.
  unsigned count = 0;
  bool frozen = false;

private:
  struct freeze_guard {
    explicit freeze_guard(quv_hash_table &table) : owner(table) { owner.frozen = true; }
    ~freeze_guard() { owner.frozen = false; }
    quv_hash_table &owner;
  };

  /// The last name that `lookup` hashed and the hash after each four of its first bytes: names
  /// entered one after another mostly share a long start, over which the next one resumes.
  struct hash_memory {
    static constexpr size_t rounds = 16;
    unsigned long after[rounds];
    char start[4 * rounds];
    size_t kept = 0;  ///< Rounds of `start` and `after` that hold the last name's.
  };

  /// The shortest name whose hash is remembered for the next to resume from.
  static constexpr size_t shortest_remembered = 16;

  /// Open addressing over the entries by `quv_hashing::quick_hash`, at most half full; no slots
  /// when the table keeps no index. It holds one entry of each key, so a table given two entries
  /// of one key drops it: the chains alone say which of them a lookup finds.
  struct lookup_index {
    zeroed_buffer<uintptr_t> slots;  ///< Tagged entries, 0 for an empty slot.
    size_t used = 0;
  };

  /// A slot holds its entry's address and, in the bits above it that no user-space address of
  /// the host uses, the top bits of the key's quick hash. A probe passes over a slot of another
  /// tag without reading its entry: in a large link every entry read is a likely cache miss, and
  /// those of other names met on the way were a good part of what a lookup waited for.
  /// An entry whose address reaches into those bits cannot be tagged; the table then lets its
  /// index go and finds names through the chains alone.
  static constexpr unsigned tag_shift = sizeof(uintptr_t) == 8 ? 48 : 0;
  static constexpr uintptr_t address_mask =
      tag_shift != 0 ? (uintptr_t{1} << tag_shift) - 1 : ~uintptr_t{0};
  static uintptr_t tag_of(uint64_t quick) {
    return tag_shift != 0 ? static_cast<uintptr_t>(quick) & ~address_mask : 0;
  }
  static bool can_tag(const quv_hash_entry *entry) {
    return (reinterpret_cast<uintptr_t>(entry) & ~address_mask) == 0;
  }
  static uintptr_t tagged(const quv_hash_entry *entry, uint64_t quick) {
    return reinterpret_cast<uintptr_t>(entry) | tag_of(quick);
  }
  static quv_hash_entry *entry_in(uintptr_t slot) {
    return reinterpret_cast<quv_hash_entry *>(slot & address_mask);
  }

  bool is_indexed() const { return !index_.slots.empty(); }

  /// A bit for each bucket, set once the bucket has held an entry since the buckets were last
  /// made: a clear bit is an empty bucket, so a walk need read no other.
  static constexpr size_t buckets_a_mark = 64;
  static size_t marks_for(size_t buckets) {
    return (buckets + buckets_a_mark - 1) / buckets_a_mark;
  }
  void mark_in_use(size_t bucket) {
    in_use_[bucket / buckets_a_mark] |= uint64_t{1} << (bucket % buckets_a_mark);
  }
  void mark_buckets_in_use();

  /// The slot that holds the entry for `name`, or the empty one where it would go.
  [[gnu::always_inline]] size_t find_slot(std::string_view name, uint64_t quick) const {
    const size_t mask = index_.slots.size() - 1;
    const uintptr_t tag = tag_of(quick);
    for (size_t slot = quick & mask;; slot = (slot + 1) & mask) {
      const uintptr_t held = index_.slots[slot];
      if (held == 0) return slot;
      if ((held & ~address_mask) != tag) continue;
      const quv_hash_entry *entry = entry_in(held);
      if (entry->length == name.size() &&
          quv_hashing::same_bytes(entry->string, name.data(), name.size())) {
        return slot;
      }
    }
  }

  quv_hash_entry *lookup_indexed(std::string_view name, bool create, bool copy);
  /// Adds the entry for `name`, which is not in the table, at `slot` of the index; `quick` is
  /// the name's quick hash.
  quv_hash_entry *add_indexed(std::string_view name, size_t slot, uint64_t quick, bool copy);
  quv_hash_entry *insert_chained(std::string_view string, unsigned long hash);
  /// Puts an entry added without a lookup into the index, unless its key is there already.
  void index_added(quv_hash_entry *entry);
  void fill_index(size_t slot_count);
  void grow_index();

  quv_hash_entry *lookup_short(std::string_view name, bool create, bool copy);
  quv_hash_entry *lookup_long(std::string_view name, bool create, bool copy);
  quv_hash_entry *find_or_add(std::string_view name, unsigned long hash, bool create, bool copy);
  unsigned long hash_resuming(std::string_view name);
  void grow();

  hash_memory last_hashed_;
  lookup_index index_;
  zeroed_buffer<uint64_t> in_use_;
};

/// `hash_text`, taken up after the rounds that `name` shares with the last name hashed. A round's
/// hash depends only on the bytes before it, so the values are the same.
[[gnu::always_inline]] inline unsigned long quv_hash_table::hash_resuming(std::string_view name) {
  hash_memory &last = last_hashed_;
  const auto *c = reinterpret_cast<const unsigned char *>(name.data());
  const size_t name_rounds = name.size() / 4;
  const size_t comparable = std::min(name_rounds, last.kept);
  size_t round = 0;
  using quv_hashing::load;
  while (round + 2 <= comparable &&
         load<uint64_t>(last.start + 4 * round) == load<uint64_t>(name.data() + 4 * round)) {
    round += 2;
  }
  if (round < comparable &&
      load<uint32_t>(last.start + 4 * round) == load<uint32_t>(name.data() + 4 * round)) {
    ++round;
  }
  unsigned long hash = round != 0 ? last.after[round - 1] : 0;
  const size_t remembered = std::min(name_rounds, hash_memory::rounds);
  for (; round < remembered; ++round) {
    const unsigned char *bytes = c + 4 * round;
    hash = quv_hashing::mix_round(hash, bytes);
    last.after[round] = hash;
    std::memcpy(last.start + 4 * round, bytes, 4);
  }
  last.kept = remembered;
  for (c += 4 * round; round < name_rounds; ++round, c += 4) hash = quv_hashing::mix_round(hash, c);
  switch (name.size() % 4) {
  case 3: hash = quv_hashing::mix_byte(hash, *c++); [[fallthrough]];
  case 2: hash = quv_hashing::mix_byte(hash, *c++); [[fallthrough]];
  case 1: hash = quv_hashing::mix_byte(hash, *c); break;
  }
  return quv_hashing::mix(hash, static_cast<uint32_t>(name.size()));
}

template <class Entry>
struct quv_typed_hash_table : quv_hash_table {
  using quv_hash_table::quv_hash_table;

  Entry *new_entry() override { return memory.template make<Entry>(); }

  Entry *lookup(std::string_view name, bool create = false, bool copy = false) {
    return static_cast<Entry *>(quv_hash_table::lookup(name, create, copy));
  }

  Entry *insert(const char *string, unsigned long hash) {
    return static_cast<Entry *>(quv_hash_table::insert(string, hash));
  }
  Entry *insert(std::string_view string, unsigned long hash) {
    return static_cast<Entry *>(quv_hash_table::insert(string, hash));
  }

  template <class Visitor>
  bool traverse(Visitor &&visit) {
    return quv_hash_table::traverse<Entry>(visit);
  }
};
