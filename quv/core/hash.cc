#include "quv/core/hash.h"

#include <algorithm>
#include <array>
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

quv_hash_table::quv_hash_table(unsigned size) : table(size != 0 ? size : default_size) {}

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
  quv_hash_entry *entry = new_entry();
  entry->string = string.data();
  entry->length = string.size();
  entry->hash = hash;
  entry->next = std::exchange(table[hash % table.size()], entry);
  if (++count > table.size() * 3 / 4 && !frozen) grow();
  return entry;
}

void quv_hash_table::replace(quv_hash_entry *entry, quv_hash_entry *replacement) {
  quv_hash_entry **link = &table[entry->hash % table.size()];
  while (*link != nullptr && *link != entry) link = &(*link)->next;
  if (*link == nullptr) _quv_abort();
  *link = replacement;
}

/// Neighbours of equal hash move as one run, so that entries of one name keep their order.
void quv_hash_table::grow() {
  const unsigned *size = std::ranges::upper_bound(growth_sizes, table.size());
  if (size == std::end(growth_sizes)) {
    frozen = true;
    return;
  }
  decltype(table) larger(*size);
  for (quv_hash_entry *first : table) {
    while (first != nullptr) {
      quv_hash_entry *last = first;
      while (last->next != nullptr && last->next->hash == first->hash) last = last->next;
      quv_hash_entry *rest = last->next;
      last->next = std::exchange(larger[first->hash % *size], first);
      first = rest;
    }
  }
  table = std::move(larger);
}
