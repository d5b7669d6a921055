#include "quv/core/hash.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "quv/core/error.h"
#include "quv/core/hash_function.h"

namespace {

constexpr unsigned default_size_choices[] = {251, 509, 1021, 2039, 4051, 8599, 16699, 32749};

constexpr unsigned growth_sizes[] = {127,       2039,      32749,      65521,      131071,
                                     262139,    524287,    1048573,    2097143,    4194301,
                                     8388593,   16777213,  33554393,   67108859,   134217689,
                                     268435399, 536870909, 1073741789, 2147483647, 4294967291};

unsigned default_size = 4051;

using quv_hashing::hash_text;
using quv_hashing::quick_hash;
using quv_hashing::same_bytes;

[[gnu::always_inline]] inline bool has_key(const quv_hash_entry *entry, std::string_view name) {
  return entry->length == name.size() && same_bytes(entry->string, name.data(), name.size());
}

}  // namespace

unsigned long quv_hash_string(std::string_view text) { return hash_text(text); }

unsigned quv_hash_set_default_size(unsigned long size) {
  default_size =
      *std::lower_bound(std::begin(default_size_choices), std::end(default_size_choices) - 1, size);
  return default_size;
}

quv_hash_table::quv_hash_table(unsigned size)
    : table(size != 0 ? size : default_size), in_use_(marks_for(table.size())) {}

quv_hash_table::~quv_hash_table() = default;

quv_hash_entry *quv_hash_table::new_entry() { return memory.make<quv_hash_entry>(); }

[[gnu::always_inline]] inline quv_hash_entry *
quv_hash_table::find_or_add(std::string_view name, unsigned long hash, bool create, bool copy) {
  for (quv_hash_entry *entry = chain(hash); entry != nullptr; entry = entry->next) {
    if (entry->hash == hash && has_key(entry, name)) return entry;
  }
  if (!create) return nullptr;
  return insert(copy ? std::string_view(memory.copy_string(name), name.size()) : name, hash);
}

quv_hash_entry *quv_hash_table::lookup_short(std::string_view name, bool create, bool copy) {
  if (name.empty()) name = "";
  return find_or_add(name, hash_text(name), create, copy);
}

quv_hash_entry *quv_hash_table::lookup_long(std::string_view name, bool create, bool copy) {
  return find_or_add(name, hash_resuming(name), create, copy);
}

quv_hash_entry *quv_hash_table::insert(const char *string, unsigned long hash) {
  return insert(std::string_view(string), hash);
}

quv_hash_entry *quv_hash_table::insert(std::string_view string, unsigned long hash) {
  quv_hash_entry *entry = insert_chained(string, hash);
  if (is_indexed()) index_added(entry);
  return entry;
}

// In line in `add_indexed`, by which a link adds each of its names: the call and the registers it
// saved cost a third as much as the step's own work.
[[gnu::always_inline]] inline quv_hash_entry *
quv_hash_table::insert_chained(std::string_view string, unsigned long hash) {
  quv_hash_entry *entry = new_entry();
  entry->string = string.data();
  entry->length = string.size();
  entry->hash = hash;
  const size_t bucket = hash % table.size();
  entry->next = std::exchange(table[bucket], entry);
  if (entry->next == nullptr) mark_in_use(bucket);
  if (++count > table.size() * 3 / 4 && !frozen) grow();
  return entry;
}

void quv_hash_table::replace(quv_hash_entry *entry, quv_hash_entry *replacement) {
  quv_hash_entry **link = &table[entry->hash % table.size()];
  while (*link != nullptr && *link != entry) link = &(*link)->next;
  if (*link == nullptr) _quv_abort();
  *link = replacement;
  if (!is_indexed()) return;
  if (!can_tag(replacement)) {
    index_ = {};
    return;
  }
  const uint64_t quick = quick_hash(entry->key());
  uintptr_t &slot = index_.slots[find_slot(entry->key(), quick)];
  if (entry_in(slot) == entry) slot = tagged(replacement, quick);
}

namespace {

constexpr size_t first_index_slots = 1024;
/// The index grows fourfold once it is half full, so that its entries then fill an eighth of it,
/// and the entries of a large table are put in it again a third of a time each on average, not
/// once.
constexpr size_t index_growth = 4;

}  // namespace

void quv_hash_table::index_lookups() {
  if (!is_indexed()) fill_index(std::max(first_index_slots, std::bit_ceil(size_t{2} * count + 1)));
}

void quv_hash_table::reindex() {
  mark_buckets_in_use();
  if (is_indexed()) fill_index(index_.slots.size());
}

void quv_hash_table::mark_buckets_in_use() {
  in_use_ = decltype(in_use_)(marks_for(table.size()));
  for (size_t bucket = 0; bucket < table.size(); ++bucket) {
    if (table[bucket] != nullptr) mark_in_use(bucket);
  }
}

/// Makes the index of `slot_count` slots, a power of two, from the chains. An entry of a key met
/// before it on its chain is one that a lookup would not find.
void quv_hash_table::fill_index(size_t slot_count) {
  index_ = {.slots = decltype(index_.slots)(slot_count)};
  for (quv_hash_entry *first : table) {
    for (quv_hash_entry *entry = first; entry != nullptr; entry = entry->next) {
      if (!can_tag(entry)) {
        index_ = {};
        return;
      }
      const uint64_t quick = quick_hash(entry->key());
      uintptr_t &slot = index_.slots[find_slot(entry->key(), quick)];
      if (slot != 0) continue;
      slot = tagged(entry, quick);
      ++index_.used;
    }
  }
}

void quv_hash_table::grow_index() {
  lookup_index larger{.slots = decltype(index_.slots)(index_growth * index_.slots.size()),
                      .used = index_.used};
  const size_t mask = larger.slots.size() - 1;
  for (const uintptr_t held : index_.slots) {
    if (held == 0) continue;
    // The keys are distinct, so the first free slot is the entry's. The tag moves with it.
    size_t slot = quick_hash(entry_in(held)->key()) & mask;
    while (larger.slots[slot] != 0) slot = (slot + 1) & mask;
    larger.slots[slot] = held;
  }
  index_ = std::move(larger);
}

quv_hash_entry *quv_hash_table::lookup_indexed(std::string_view name, bool create, bool copy) {
  if (name.empty()) name = "";
  const uint64_t quick = quick_hash(name);
  const size_t slot = find_slot(name, quick);
  if (index_.slots[slot] != 0 || !create) return entry_in(index_.slots[slot]);
  return add_indexed(name, slot, quick, copy);
}

quv_hash_entry *quv_hash_table::add_indexed(std::string_view name, size_t slot, uint64_t quick,
                                            bool copy) {
  const unsigned long hash =
      name.size() < shortest_remembered ? hash_text(name) : hash_resuming(name);
  if (copy) name = {memory.copy_string(name), name.size()};
  quv_hash_entry *entry = insert_chained(name, hash);
  if (!can_tag(entry)) {
    index_ = {};
    return entry;
  }
  index_.slots[slot] = tagged(entry, quick);
  if (++index_.used * 2 > index_.slots.size()) grow_index();
  return entry;
}

void quv_hash_table::index_added(quv_hash_entry *entry) {
  const uint64_t quick = quick_hash(entry->key());
  uintptr_t &slot = index_.slots[find_slot(entry->key(), quick)];
  // Which of two entries of one key a lookup finds depends on how the chains have grown, and an
  // entry filed under another key's hash is found by none.
  if (slot != 0 || entry->hash != hash_text(entry->key()) || !can_tag(entry)) {
    index_ = {};
    return;
  }
  slot = tagged(entry, quick);
  if (++index_.used * 2 > index_.slots.size()) grow_index();
}

/// Neighbours of equal hash move as one run, so that entries of one name keep their order.
void quv_hash_table::grow() {
  const unsigned *size = std::ranges::upper_bound(growth_sizes, table.size());
  if (size == std::end(growth_sizes)) {
    frozen = true;
    return;
  }
  decltype(table) larger(*size);
  in_use_ = decltype(in_use_)(marks_for(*size));
  for (quv_hash_entry *first : table) {
    while (first != nullptr) {
      quv_hash_entry *last = first;
      while (last->next != nullptr && last->next->hash == first->hash) last = last->next;
      quv_hash_entry *rest = last->next;
      const size_t bucket = first->hash % *size;
      last->next = std::exchange(larger[bucket], first);
      mark_in_use(bucket);
      first = rest;
    }
  }
  table = std::move(larger);
}
