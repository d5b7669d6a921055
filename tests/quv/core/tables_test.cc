#include <gmock/gmock.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <ranges>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "quv/core/hash.h"
#include "quv/core/string_table.h"
#include "quv/elf/strtab.h"
#include "quv/link/already_linked.h"
#include "tests/quv/core/scratch.h"

namespace {

TEST(hash_table, keeps_its_function_sizes_and_order) {
  EXPECT_EQ(quv_hash_string(""), 0u);
  EXPECT_EQ(quv_hash_string("a"), 0xc9a064u);
  EXPECT_EQ(quv_hash_string("__start"), 0x8370aadu);
  EXPECT_EQ(quv_hash_string("\xff\x80"
                            "function_12345\xe9"),
            0x13e00382u);  // bytes above 127

  // Every length of tail after the rounds of four hashes as one character at a time would.
  const auto one_at_a_time = [](std::string_view text) {
    unsigned long hash = 0;
    const auto mix = [&](unsigned long value) {
      hash += value + (value << 17);
      hash ^= hash >> 2;
    };
    for (const char c : text) mix(static_cast<unsigned char>(c));
    mix(static_cast<uint32_t>(text.size()));
    return hash;
  };
  const std::string text = "\xe9"
                           "function_12345";
  for (size_t size = 0; size <= text.size(); ++size) {
    EXPECT_EQ(quv_hash_string(text.substr(0, size)), one_at_a_time(text.substr(0, size))) << size;
  }

  quv_hash_table table(251);
  const quv_hash_entry *older = table.insert("twin", quv_hash_string("twin"));
  const quv_hash_entry *newer = table.insert("twin", quv_hash_string("twin"));
  while (table.count < 188) table.lookup(std::to_string(table.count), true, true);
  EXPECT_EQ(table.table.size(), 251u);
  table.lookup("one more", true, false);
  EXPECT_EQ(table.table.size(), 2039u);
  EXPECT_EQ(table.lookup("twin"), newer);
  EXPECT_EQ(newer->next, older);
  EXPECT_NE(table.lookup("187"), nullptr);
  EXPECT_EQ(table.lookup("188"), nullptr);

  EXPECT_EQ(quv_hash_set_default_size(5000), 8599u);
  EXPECT_EQ(quv_hash_set_default_size(100000), 32749u);
  EXPECT_EQ(quv_hash_set_default_size(4051), 4051u);
}

TEST(hash_table, finds_a_key_only_by_all_its_bytes_and_its_length) {
  quv_hash_table table(251);
  const std::string text = "function_12";
  const quv_hash_entry *whole = table.lookup(text, true, true);
  const quv_hash_entry *head = table.lookup(std::string_view(text).substr(0, 8), true, true);
  const quv_hash_entry *empty = table.lookup("", true, false);
  ASSERT_NE(whole, head);
  EXPECT_EQ(whole->key(), text);
  EXPECT_EQ(head->key(), "function");
  EXPECT_EQ(empty->key(), "");
  EXPECT_EQ(table.lookup("function_12"), whole);
  EXPECT_EQ(table.lookup("function"), head);
  EXPECT_EQ(table.lookup({}), empty);
  // Neither a longer name, a shorter one nor one that differs after a NUL is a key.
  for (const std::string_view name : {"function_1", "function_123", "functio", "function_1\0"}) {
    EXPECT_EQ(table.lookup(name), nullptr) << name;
  }
  EXPECT_EQ(table.lookup(std::string_view("function\0_12", 12)), nullptr);
  // An entry added by its string alone is measured once.
  const quv_hash_entry *added = table.insert("added", quv_hash_string("added"));
  EXPECT_EQ(added->key(), "added");
  EXPECT_EQ(table.lookup("added"), added);
}

TEST(hash_table, hashes_names_that_share_a_start_as_the_function_does) {
  // Each name shares a start of some length with the one before it, shorter and longer than the
  // rounds the table remembers, and ends or differs at every place within a round.
  quv_hash_table table(251);
  std::deque<std::string> names;
  const std::string stem(80, 's');
  for (size_t shared = 0; shared <= 72; ++shared) {
    for (size_t length = shared; length <= shared + 9; ++length) {
      std::string &name = names.emplace_back(stem.substr(0, shared));
      while (name.size() < length) name += static_cast<char>('a' + (length + name.size()) % 26);
      const quv_hash_entry *entry = table.lookup(name, true, false);
      ASSERT_EQ(entry->hash, quv_hash_string(name)) << shared << " " << length;
      EXPECT_EQ(entry->key(), name);
    }
  }
  for (const std::string &name : names) EXPECT_EQ(table.lookup(name)->key(), name);
  // Each name a start of the one before, the bytes after it the same as that one's.
  const std::string text = "library_component_1234_entry_point_5678_and_some_more_of_it_to_pass";
  for (size_t length = text.size() + 1; length-- > 0;) {
    const std::string_view name = std::string_view(text).substr(0, length);
    EXPECT_EQ(table.lookup(name, true, true)->hash, quv_hash_string(name)) << length;
  }
}

TEST(hash_table, tells_apart_keys_of_one_hash_and_length_by_any_byte) {
  quv_hash_table table(251);
  std::deque<std::string> keys;
  for (size_t size = 1; size <= 20; ++size) {
    for (size_t at = 0; at < size; ++at) {
      const std::string &wanted = keys.emplace_back(size, 'k');
      std::string &other = keys.emplace_back(wanted);
      other[at] = 'x';
      // The other key, met first, is filed under the same hash, so that only its bytes differ.
      const quv_hash_entry *entry = table.insert(wanted.c_str(), quv_hash_string(wanted));
      table.insert(other.c_str(), quv_hash_string(wanted));
      EXPECT_EQ(table.lookup(wanted), entry) << size << " " << at;
    }
  }
}

/// The keys of a table's entries in the order of a traversal.
std::vector<std::string> traversal_of(quv_hash_table &table) {
  std::vector<std::string> keys;
  table.traverse([&](quv_hash_entry *entry) {
    keys.emplace_back(entry->key());
    return true;
  });
  return keys;
}

TEST(hash_table, index_of_lookups_finds_what_the_chains_find) {
  // Keys of every length to past two steps of the quick hash, sharing starts and ends, many
  // enough that both the chains and the index grow several times.
  std::deque<std::string> keys;
  for (int i = 0; i < 9000; ++i) {
    const std::string number = std::to_string(i * 7919 % 9000);
    keys.push_back(std::string(i % 37, 'k') + number);
    keys.push_back(number + std::string(i % 41, '_'));
  }
  quv_hash_table plain(251);
  quv_hash_table indexed(251);
  indexed.index_lookups();
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string &key = keys[i];
    const bool create = i % 3 != 0;
    const quv_hash_entry *expected = plain.lookup(key, create, i % 2 == 0);
    const quv_hash_entry *entry =
        i % 5 == 0 ? indexed.lookup_or_add(key) : indexed.lookup(key, create, i % 2 == 0);
    if (i % 5 == 0 && expected == nullptr) expected = plain.lookup(key, true, false);
    ASSERT_EQ(entry == nullptr, expected == nullptr) << key;
    if (entry != nullptr) {
      EXPECT_EQ(entry->key(), key);
      EXPECT_EQ(entry->hash, quv_hash_string(key));
    }
  }
  EXPECT_EQ(indexed.count, plain.count);
  EXPECT_EQ(indexed.table.size(), plain.table.size());
  EXPECT_EQ(traversal_of(indexed), traversal_of(plain));
  for (const std::string &key : keys) {
    const quv_hash_entry *entry = indexed.lookup(key);
    ASSERT_EQ(entry != nullptr, plain.lookup(key) != nullptr) << key;
    if (entry != nullptr) {
      EXPECT_EQ(entry->key(), key);
    }
  }
  for (const std::string_view absent :
       std::initializer_list<std::string_view>{"", "k", "kkkk", "0_", std::string_view("1\0", 2)}) {
    EXPECT_EQ(indexed.lookup(absent) != nullptr, plain.lookup(absent) != nullptr) << absent;
  }
}

TEST(hash_table, index_of_lookups_follows_changes_to_the_chains) {
  quv_hash_table table(251);
  table.index_lookups();
  for (int i = 0; i < 1000; ++i) table.lookup("name_" + std::to_string(i), true, true);

  // A replacement is what the key finds from then on.
  quv_hash_entry *old = table.lookup("name_500");
  quv_hash_entry *replacement = table.new_entry();
  *replacement = *old;
  table.replace(old, replacement);
  EXPECT_EQ(table.lookup("name_500"), replacement);

  // An entry taken off its chain directly is gone once the index is made again.
  quv_hash_entry *newest = table.lookup_or_add("newest");
  table.table[newest->hash % table.table.size()] = newest->next;
  table.reindex();
  EXPECT_EQ(table.lookup("newest"), nullptr);
  EXPECT_EQ(table.lookup("name_999")->key(), "name_999");
  EXPECT_EQ(table.lookup("name_500"), replacement);

  // A second entry of one key, or one filed under another key's hash, is left to the chains,
  // which find the newer twin and never the misfiled entry.
  const quv_hash_entry *twin = table.insert("name_7", quv_hash_string("name_7"));
  EXPECT_EQ(table.lookup("name_7"), twin);
  quv_hash_table misfiled(251);
  misfiled.index_lookups();
  misfiled.insert("stray", quv_hash_string("other"));
  EXPECT_EQ(misfiled.lookup("stray"), nullptr);
  EXPECT_NE(misfiled.lookup("other", true, false), nullptr);
}

TEST(hash_table, index_of_lookups_tells_apart_keys_alike_in_their_index_hash) {
  // Two keys of one length that start their probe at the same slot of the first index and agree
  // in the top bits of their quick hash, which the slots keep: only their bytes tell them apart.
  constexpr uint64_t first_slots = 1024;
  const auto likeness = [](const std::string &key) {
    const uint64_t quick = quv_hashing::quick_hash(key);
    return std::pair(quick >> 48, quick % first_slots);
  };
  std::map<std::pair<uint64_t, uint64_t>, std::string> seen;
  std::string first, second;
  for (int i = 0; second.empty(); ++i) {
    std::string key = "symbol_" + std::to_string(1000000 + i);
    auto [at, fresh] = seen.emplace(likeness(key), key);
    if (!fresh) std::tie(first, second) = std::pair(at->second, key);
  }
  ASSERT_EQ(first.size(), second.size());

  quv_hash_table table(251);
  table.index_lookups();
  const quv_hash_entry *entry = table.lookup_or_add(first);
  EXPECT_EQ(table.lookup(second), nullptr);
  const quv_hash_entry *other = table.lookup_or_add(second);
  ASSERT_NE(other, entry);
  EXPECT_EQ(other->key(), second);
  EXPECT_EQ(table.lookup(first), entry);
  EXPECT_EQ(table.lookup_or_add(second), other);
  quv_hash_entry *replacement = table.new_entry();
  *replacement = *other;
  table.replace(table.lookup(second), replacement);
  EXPECT_EQ(table.lookup(second), replacement);
  EXPECT_EQ(table.lookup(first), entry);
}

/// The keys of every bucket's chain in bucket order, read without the table's own walk.
std::vector<std::string> every_bucket_of(quv_hash_table &table) {
  std::vector<std::string> keys;
  for (const quv_hash_entry *first : table.table) {
    for (const quv_hash_entry *entry = first; entry != nullptr; entry = entry->next) {
      keys.emplace_back(entry->key());
    }
  }
  return keys;
}

TEST(hash_table, walk_visits_every_bucket_in_order_through_growth_and_changed_chains) {
  // Sizes on both sides of a multiple of 64 buckets, so that the last mark is part full or full.
  for (const unsigned size : {1u, 63u, 64u, 65u, 251u}) {
    SCOPED_TRACE(size);
    quv_hash_table table(size);
    EXPECT_EQ(traversal_of(table), std::vector<std::string>());
    for (int i = 0; i < 3000; ++i) {
      table.lookup("walked_" + std::to_string(i), true, true);
      if (i == 0 || i == 40 || i == 2999) {
        EXPECT_EQ(traversal_of(table), every_bucket_of(table)) << i;
      }
    }

    // Emptied directly, as a journal rolling back does, and refilled after the marks are made
    // again from the chains.
    for (quv_hash_entry *&first : table.table) {
      if (first != nullptr && first->next == nullptr) first = nullptr;
    }
    table.reindex();
    EXPECT_EQ(traversal_of(table), every_bucket_of(table));
    for (int i = 0; i < 100; ++i) table.lookup("again_" + std::to_string(i), true, true);
    EXPECT_EQ(traversal_of(table), every_bucket_of(table));

    // Put back into the buckets it had before it grew, as a journal undoing the growth does.
    std::vector<quv_hash_entry *> entries;
    for (quv_hash_entry *first : table.table) {
      for (quv_hash_entry *entry = first; entry != nullptr; entry = entry->next) {
        entries.push_back(entry);
      }
    }
    const std::vector<std::string> before = every_bucket_of(table);
    table.table.assign(size, nullptr);
    for (quv_hash_entry *entry : std::views::reverse(entries)) {
      entry->next = std::exchange(table.table[entry->hash % size], entry);
    }
    table.reindex();
    const std::vector<std::string> after = every_bucket_of(table);
    if (size > 1) {
      EXPECT_NE(after, before);  // one bucket keeps its order
    }
    EXPECT_EQ(traversal_of(table), after);
  }
}

TEST(hash_table, walk_takes_in_a_bucket_that_a_visit_fills_ahead_of_it) {
  // A frozen table does not grow, so a visit may add entries: one put in a bucket ahead of the
  // walk is met, as a pass over every bucket would meet it, and one behind it or at its front is
  // not.
  quv_hash_table table(251);
  for (int i = 0; i < 20; ++i) table.lookup("early_" + std::to_string(i), true, true);
  const size_t buckets = table.table.size();
  std::vector<std::string> walked;
  std::vector<std::pair<std::string, bool>> added;  // key, and whether it lies ahead
  table.traverse([&](quv_hash_entry *entry) {
    walked.emplace_back(entry->key());
    if (added.size() < 200) {
      const std::string key = "added_" + std::to_string(added.size());
      const quv_hash_entry *made = table.lookup(key, true, true);
      added.emplace_back(key, made->hash % buckets > entry->hash % buckets);
    }
    return true;
  });
  ASSERT_EQ(table.table.size(), buckets);
  size_t ahead = 0;
  for (const auto &[key, is_ahead] : added) {
    EXPECT_EQ(std::ranges::find(walked, key) != walked.end(), is_ahead) << key;
    ahead += is_ahead;
  }
  EXPECT_GT(ahead, 0u);
  EXPECT_LT(ahead, added.size());
}

TEST(string_table, shares_equal_strings_across_growth) {
  // Room made beforehand, too little or plenty, changes no offset.
  for (const size_t reserved : {0, 10, 5000}) {
    SCOPED_TRACE(reserved);
    quv_strtab_hash table;
    table.reserve(reserved);
    EXPECT_EQ(table.add(""), 0u);
    EXPECT_EQ(table.add("abc"), 1u);
    EXPECT_EQ(table.add("abc", false), 5u);
    for (int i = 0; i < 1000; ++i) table.add(std::to_string(i));
    table.reserve(reserved);
    EXPECT_EQ(table.add("abc"), 1u);
    EXPECT_EQ(table.add(""), 0u);
    EXPECT_EQ(table.add("1"), 11u);
    EXPECT_EQ(table.add("999"), 9 + 2 * 10 + 3 * 90 + 4 * 899);
  }
}

TEST(string_table, lets_strings_added_unsearched_be_found_once_indexed) {
  const auto hash = [](std::string_view text) { return std::hash<std::string_view>()(text); };
  // Room made while indexing, for none, too few or plenty, changes no offset.
  for (const auto &[xcoff, expected] :
       {std::pair{false, 0}, {true, 0}, {false, 10}, {true, 3000}}) {
    SCOPED_TRACE(testing::Message() << xcoff << ' ' << expected);
    quv_strtab_hash table(xcoff);
    EXPECT_EQ(table.add(""), xcoff ? 2u : 0u);
    std::vector<quv_size_type> offsets;
    // Enough of them that indexing them grows the table.
    for (int i = 0; i < 1000; ++i) offsets.push_back(table.add_distinct(std::to_string(i)));
    EXPECT_TRUE(table.has_unindexed());
    const quv_size_type size = table.size();
    table.index_distinct(hash, expected);
    EXPECT_FALSE(table.has_unindexed());
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(table.add(std::to_string(i)), offsets[i]) << i;
    EXPECT_EQ(table.add(""), xcoff ? 2u : 0u);
    EXPECT_EQ(table.size(), size);
    EXPECT_EQ(table.add("new"), size + (xcoff ? 2 : 0));
  }
}

class string_table_output : public in_scratch_folder {};

TEST_F(string_table_output, holds_each_string_once_with_its_nul_and_length) {
  // The strings outgrow the room made for them, and move with it.
  for (const bool xcoff : {false, true}) {
    SCOPED_TRACE(xcoff);
    quv_strtab_hash table(xcoff);
    table.reserve(1);
    for (const char *text : {"", "alpha", "be", "alpha", "gamma_delta"}) table.add(text);
    quv *output = quv_openw("out", "elf32-tradbigmips");
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(table.emit(output));
    EXPECT_EQ(table.size(), xcoff ? 30u : 22u);
    ASSERT_TRUE(quv_close_all_done(output));

    std::ifstream in("out", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    using namespace std::string_literals;
    EXPECT_EQ(bytes, xcoff ? "\0\1\0\0\6alpha\0\0\3be\0\0\14gamma_delta\0"s
                           : "\0alpha\0be\0gamma_delta\0"s);
  }
}

TEST_F(string_table_output, copies_strings_of_every_short_length_whole) {
  // Each length from none to past the longest copied without a call.
  quv_strtab_hash table;
  const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string expected;
  for (size_t length = 0; length <= letters.size(); ++length) {
    const std::string text = letters.substr(letters.size() - length);
    EXPECT_EQ(table.add(text), expected.size()) << length;
    expected += text + '\0';
  }
  quv *output = quv_openw("out", "elf32-tradbigmips");
  ASSERT_NE(output, nullptr);
  ASSERT_TRUE(table.emit(output));
  ASSERT_TRUE(quv_close_all_done(output));
  std::ifstream in("out", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
}

TEST(elf_string_table, stores_each_tail_inside_the_string_it_ends) {
  elf_strtab_hash table;
  const quv_size_type bar = table.add("bar");
  const quv_size_type foobar = table.add("foobar");
  table.finalize();
  EXPECT_EQ(table.size(), 8u);
  EXPECT_EQ(table.offset(foobar), 1u);
  EXPECT_EQ(table.offset(bar), 4u);

  // Which string holds "b" depends on the order of reversed texts, bytes above 127 last.
  elf_strtab_hash ordered;
  std::vector<quv_size_type> indexes;
  for (const char *text : {"\xe9"
                           "b",
                           "zb", "cab", "gone", "ab", "b"}) {
    indexes.push_back(ordered.add(text));
  }
  ordered.delref(indexes[3]);
  EXPECT_EQ(ordered.add(""), 0u);
  ordered.finalize();
  EXPECT_EQ(ordered.size(), 11u);
  const std::vector<quv_size_type> offsets = {1, 4, 7, 8, 9};
  for (size_t i = 0; i < offsets.size(); ++i) {
    EXPECT_EQ(ordered.offset(indexes[i < 3 ? i : i + 1]), offsets[i]) << i;
  }
}

TEST(sections, may_share_a_name) {
  const quv_ptr file = new_object("elf32-tradbigmips");
  quv_section *first = quv_make_section(file.get(), ".text.1");
  EXPECT_EQ(quv_make_section(file.get(), ".text.1"), nullptr);
  EXPECT_EQ(quv_make_section(file.get(), "*ABS*"), nullptr);
  quv_section *second = quv_make_section_anyway_with_flags(file.get(), ".text.1", SEC_CODE);
  EXPECT_EQ(quv_get_section_by_name(file.get(), ".text.1"), first);
  EXPECT_EQ(quv_get_section_by_name_if(file.get(), ".text.1",
                                       [](quv_section *section) { return section->flags != 0; }),
            second);
  int count = 1;
  EXPECT_STREQ(quv_get_unique_section_name(file.get(), ".text", &count), ".text.2");
  EXPECT_EQ(count, 3);
}

TEST(sections, are_found_by_whole_name_among_many) {
  const quv_ptr file = new_object("elf32-tradbigmips");
  constexpr int count = 600;  // Enough for the index to grow several times.
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(".text." + std::to_string(i));
  std::vector<quv_section *> oldest;
  for (const std::string &name : names) {
    oldest.push_back(quv_make_section_anyway(file.get(), name.c_str()));
  }
  // Every name again, so that each has a newer section behind the oldest.
  for (const std::string &name : names) quv_make_section_anyway(file.get(), name.c_str());
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(quv_get_section_by_name(file.get(), names[i]), oldest[i]) << names[i];
    ASSERT_NE(oldest[i]->next_with_same_name, nullptr);
    EXPECT_STREQ(oldest[i]->next_with_same_name->name, names[i].c_str());
  }
  const std::string longer = names[12] + "x";
  EXPECT_EQ(quv_get_section_by_name(file.get(), std::string_view(longer).substr(0, 8)), oldest[12]);
  EXPECT_EQ(quv_get_section_by_name(file.get(), longer), nullptr);
  EXPECT_EQ(quv_get_section_by_name(file.get(), ".text."), nullptr);
  EXPECT_EQ(quv_get_section_by_name(file.get(), ""), nullptr);
  EXPECT_EQ(quv_count_sections(file.get()), 2u * count);
}

// A handle being read holds its first sections without an index; it must answer as the index
// would, before and after it grows past them, and when its list has been edited first.
TEST(sections, are_found_alike_in_a_handle_being_read) {
  for (const int distinct : {3, 9, 20}) {
    SCOPED_TRACE(distinct);
    const quv_ptr file = new_object("elf32-tradbigmips");
    file->direction = read_direction;
    std::vector<std::string> names;
    for (int i = 0; i < distinct; ++i) names.push_back(".text." + std::to_string(i));
    std::vector<quv_section *> oldest, newer;
    for (const std::string &name : names) {
      oldest.push_back(quv_make_section_anyway(file.get(), name.c_str()));
    }
    for (const std::string &name : names) {
      newer.push_back(quv_make_section_anyway_with_flags(file.get(), name.c_str(), SEC_CODE));
    }
    for (int i = 0; i < distinct; ++i)
      EXPECT_EQ(quv_get_section_by_name(file.get(), names[i]), oldest[i]);
    EXPECT_EQ(quv_get_section_by_name(file.get(), ".text."), nullptr);
    EXPECT_EQ(quv_get_section_by_name(file.get(), ".text.1x"), nullptr);
    EXPECT_EQ(quv_get_section_by_name(file.get(), std::string_view(".text.1\0", 8)), nullptr);
    EXPECT_EQ(quv_get_section_by_name(file.get(), std::string_view(".text.1x", 7)), oldest[1]);
    const auto is_code = [](const quv_section *section) { return section->flags == SEC_CODE; };
    for (int i = 0; i < distinct; ++i) {
      EXPECT_EQ(quv_get_section_by_name_if(file.get(), names[i], is_code), newer[i]);
    }
  }

  // The oldest of a name stays the one found after it has left the list.
  const quv_ptr file = new_object("elf32-tradbigmips");
  file->direction = read_direction;
  quv_section *first = quv_make_section_anyway(file.get(), ".data");
  quv_section *second = quv_make_section_anyway(file.get(), ".data");
  quv_section_list_remove(file.get(), first);
  EXPECT_EQ(quv_get_section_by_name(file.get(), ".data"), first);
  EXPECT_EQ(quv_get_section_by_name_if(
                file.get(), ".data", [&](const quv_section *section) { return section != first; }),
            second);
  quv_section *third = quv_make_section_anyway(file.get(), ".bss");
  EXPECT_EQ(quv_get_section_by_name(file.get(), ".bss"), third);
}

// Few sections are searched by their first characters before the rest: names that share those,
// that end within them or are empty are found as the index finds them.
TEST(sections, of_short_and_alike_names_are_found_alike_in_a_handle_being_read) {
  const quv_ptr file = new_object("elf32-tradbigmips");
  file->direction = read_direction;
  const char *const names[] = {".te", ".text", "x", "", ".t", ".text"};
  std::vector<quv_section *> made;
  for (const char *name : names) made.push_back(quv_make_section_anyway(file.get(), name));
  const struct {
    std::string_view sought;
    quv_section *found;
  } cases[] = {
      {".text", made[1]}, {".te", made[0]}, {".t", made[4]},        {"x", made[2]},
      {"", made[3]},      {".", nullptr},   {".tex", nullptr},      {".texts", nullptr},
      {"xy", nullptr},    {"y", nullptr},   {{".t\0", 3}, nullptr}, {{"x\0", 2}, nullptr},
  };
  for (const auto &[sought, found] : cases) {
    EXPECT_EQ(quv_get_section_by_name(file.get(), sought), found) << sought;
  }
  // Walking the sections of a name gives the handle its index, which must agree.
  for (const auto &[sought, found] : cases) {
    EXPECT_EQ(quv_get_section_chain_by_name(file.get(), sought), found) << sought;
  }
}

TEST(sections, the_shared_ones_outlive_a_handle_that_asked_for_them) {
  EXPECT_EQ(quv_make_section_old_way(new_object("elf32-big").get(), "*UND*"), &quv_und_section);
  EXPECT_EQ(quv_und_section.symbol->the_quv, nullptr);
  EXPECT_STREQ(quv_und_section.symbol->name, "*UND*");
}

TEST(architectures, are_found_by_every_form_of_name) {
  const std::pair<const char *, const char *> cases[] = {
      {"mips", "mips"},
      {"MIPS:4000", "mips:4000"},
      {"mipsisa64r2", "mips:isa64r2"},
      {"3000", "mips:3000"},
      {"mi", "mips"},
      {"5000", nullptr},
      {"i386", nullptr},
  };
  for (const auto &[name, expected] : cases) {
    const quv_arch_info *info = quv_scan_arch(name);
    EXPECT_STREQ(info != nullptr ? info->printable_name : nullptr, expected) << name;
  }
  EXPECT_EQ(quv_arch_list().size(), 34u);
  EXPECT_STREQ(quv_printable_arch_mach(quv_arch_mips, 1), "UNKNOWN!");
}

TEST(targets, are_found_by_name_or_triple) {
  const std::pair<const char *, const char *> cases[] = {
      {"default", "elf32-ntradbigmips"},
      {"mips64el-unknown-linux", "elf32-ntradlittlemips"},
      {"mipsel-sde-elf", "elf32-tradlittlemips"},
      {"mips64-kaldrunex", nullptr},
      {"elf32-bigmips", nullptr},
  };
  for (const auto &[name, expected] : cases) {
    const quv_target *target = quv_find_target(name, nullptr);
    EXPECT_STREQ(target != nullptr ? target->name : nullptr, expected) << name;
  }
}

TEST(targets, share_a_page_size_with_their_other_byte_order_only) {
  const quv_vma old_size = quv_emul_get_maxpagesize("elf32-ntradbigmips");
  quv_emul_set_maxpagesize("elf32-ntradbigmips", 64);
  EXPECT_EQ(quv_emul_get_maxpagesize("elf32-ntradlittlemips"), 64u);
  EXPECT_NE(quv_emul_get_maxpagesize("elf32-tradbigmips"), 64u);
  quv_emul_set_maxpagesize("elf32-ntradbigmips", old_size);
}

TEST(messages, take_handles_and_sections_first_and_print_their_names_literally) {
  static std::string message;
  const auto old_handler = quv_set_error_handler([](const char *format, va_list arguments) {
    message = quv_format_message(format, arguments);
  });
  const quv_ptr file = open_text("");
  const quv_section section{.name = "%s%n"};
  _quv_error_handler("%B: %d%% of %A is %s", file.get(), &section, 7, "bad");
  quv_set_error_handler(old_handler);
  EXPECT_EQ(message, "text: 7% of %s%n is bad");

  quv_set_input_error(file.get(), quv_error_malformed_archive);
  EXPECT_STREQ(quv_errmsg(quv_get_error()), "Error reading text: Malformed archive");
  EXPECT_STREQ(quv_errmsg(static_cast<quv_error_type>(-1)), "#<Invalid error code>");
}

TEST(already_linked_table, answers_each_key_its_own_sections_and_forgets_them_all) {
  const quv_ptr file = new_object("elf32-tradbigmips");
  quv_section *a = quv_make_section_anyway(file.get(), ".reginfo");
  quv_section *b = quv_make_section_anyway(file.get(), ".MIPS.abiflags");
  quv_section_already_linked_table_init();
  quv_section_already_linked_table_lookup(".reginfo").push_back(a);
  // Keys are compared by their bytes, wherever they lie, and alternating keys find their own.
  const std::string again = ".reginfo.x";
  EXPECT_THAT(quv_section_already_linked_table_lookup(std::string_view(again).substr(0, 8)),
              testing::ElementsAre(a));
  EXPECT_THAT(quv_section_already_linked_table_lookup(".reginf"), testing::IsEmpty());
  quv_section_already_linked_table_lookup(".MIPS.abiflags").push_back(b);
  EXPECT_THAT(quv_section_already_linked_table_lookup(".reginfo"), testing::ElementsAre(a));
  EXPECT_THAT(quv_section_already_linked_table_lookup(".MIPS.abiflags"), testing::ElementsAre(b));
  quv_section_already_linked_table_init();
  EXPECT_THAT(quv_section_already_linked_table_lookup(".MIPS.abiflags"), testing::IsEmpty());
  quv_section_already_linked_table_free();
}

}  // namespace
