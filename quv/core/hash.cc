#include "quv/core/hash.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "quv/core/error.h"

namespace {

constexpr unsigned default_size_choices[] = {251, 509, 1021, 2039, 4051, 8599, 16699, 32749};

constexpr unsigned growth_sizes[] = {127,       2039,      32749,      65521,      131071,
                                     262139,    524287,    1048573,    2097143,    4194301,
                                     8388593,   16777213,  33554393,   67108859,   134217689,
                                     268435399, 536870909, 1073741789, 2147483647, 4294967291};

unsigned default_size = 4051;

unsigned long mix(unsigned long hash, unsigned long value) {
  hash += value + (value << 17);
  return hash ^ (hash >> 2);
}

/// `value + (value << 17)` for each byte, which saves a character two of its eight instructions.
constexpr std::array<unsigned long, 256> spread_bytes = [] {
  std::array<unsigned long, 256> table{};
  for (unsigned long value = 0; value < table.size(); ++value) table[value] = value + (value << 17);
  return table;
}();

/// The same as `mix` for a character.
unsigned long mix_byte(unsigned long hash, unsigned char value) {
  hash += spread_bytes[value];
  return hash ^ (hash >> 2);
}

template <class Word>
Word load(const char *bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

/// Whether `size` bytes at `a` and `b` are equal. Keys are mostly short names, for which words
/// compared in line, the last of them overlapping the one before, cost less than a call.
[[gnu::always_inline]] inline bool same_bytes(const char *a, const char *b, size_t size) {
  if (size >= 8) {
    for (size_t at = 0; at < size - 8; at += 8) {
      if (load<uint64_t>(a + at) != load<uint64_t>(b + at)) return false;
    }
    return load<uint64_t>(a + size - 8) == load<uint64_t>(b + size - 8);
  }
  if (size >= 4) {
    return load<uint32_t>(a) == load<uint32_t>(b) &&
           load<uint32_t>(a + size - 4) == load<uint32_t>(b + size - 4);
  }
  for (size_t at = 0; at < size; ++at) {
    if (a[at] != b[at]) return false;
  }
  return true;
}

[[gnu::always_inline]] inline bool has_key(const quv_hash_entry *entry, std::string_view name) {
  return entry->length == name.size() && same_bytes(entry->string, name.data(), name.size());
}

/// Four characters a round, which is the same as one at a time but with a quarter of the loop, and
/// the one to three left over without a loop at all. Forced in line into `lookup`, which hashes
/// every name a link enters.
[[gnu::always_inline]] inline unsigned long hash_text(std::string_view text) {
  const auto *c = reinterpret_cast<const unsigned char *>(text.data());
  const unsigned char *const rounds_end = c + (text.size() & ~size_t{3});
  unsigned long hash = 0;
  for (; c != rounds_end; c += 4) {
    hash = mix_byte(mix_byte(mix_byte(mix_byte(hash, c[0]), c[1]), c[2]), c[3]);
  }
  switch (text.size() % 4) {
  case 3: hash = mix_byte(hash, *c++); [[fallthrough]];
  case 2: hash = mix_byte(hash, *c++); [[fallthrough]];
  case 1: hash = mix_byte(hash, *c); break;
  }
  return mix(hash, static_cast<uint32_t>(text.size()));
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

/// `hash_text`, taken up after the rounds that `name` shares with the last name hashed. A round's
/// hash depends only on the bytes before it, so the values are the same.
[[gnu::always_inline]] inline unsigned long quv_hash_table::hash_resuming(std::string_view name) {
  hash_memory &last = last_hashed_;
  const auto *c = reinterpret_cast<const unsigned char *>(name.data());
  const size_t name_rounds = name.size() / 4;
  const size_t comparable = std::min(name_rounds, last.kept);
  size_t round = 0;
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
    hash = mix_byte(mix_byte(mix_byte(mix_byte(hash, bytes[0]), bytes[1]), bytes[2]), bytes[3]);
    last.after[round] = hash;
    std::memcpy(last.start + 4 * round, bytes, 4);
  }
  last.kept = remembered;
  for (c += 4 * round; round < name_rounds; ++round, c += 4) {
    hash = mix_byte(mix_byte(mix_byte(mix_byte(hash, c[0]), c[1]), c[2]), c[3]);
  }
  switch (name.size() % 4) {
  case 3: hash = mix_byte(hash, *c++); [[fallthrough]];
  case 2: hash = mix_byte(hash, *c++); [[fallthrough]];
  case 1: hash = mix_byte(hash, *c); break;
  }
  return mix(hash, static_cast<uint32_t>(name.size()));
}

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
