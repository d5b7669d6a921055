#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zox/base/flat_table.h"

namespace {

struct entry {
  uint64_t key = 0;
  int value = 0;
};

/// Keys that share their low bits and their high bits, so that they meet in the same slots.
struct colliding_traits {
  static uint64_t hash(uint64_t key) { return key & ~uint64_t{0xff}; }
  static uint64_t hash(const entry &e) { return hash(e.key); }
  static bool equal(const entry &e, uint64_t key) { return e.key == key; }
  static bool is_free(const entry &e) { return e.key == 0; }
};

/// Every record added is found again, with its value, through growth and collisions; a key never
/// added is not; a record found is the one that was added first.
TEST(flat_table, finds_what_was_added_as_it_grows) {
  flat_table<entry, colliding_traits> table;
  EXPECT_EQ(table.find(uint64_t{7}), nullptr);
  std::vector<uint64_t> keys;
  for (uint64_t i = 1; i <= 5000; ++i) keys.push_back(i * 0x10001 + (i % 3) * 0x100);
  int made = 0;
  for (uint64_t key : keys) {
    entry &e = table.find_or_insert(key, [&] { return entry{key, ++made}; });
    EXPECT_EQ(e.key, key);
  }
  EXPECT_EQ(table.elements(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    entry *found = table.find(keys[i]);
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->value, static_cast<int>(i + 1));
  }
  EXPECT_EQ(table.find_or_insert(keys[10], [] { return entry{1, -1}; }).value, 11);
  EXPECT_EQ(table.elements(), keys.size());
  EXPECT_EQ(table.find(uint64_t{0x10001 * 5001 + 0x100 * 5001}), nullptr);

  table.clear();
  EXPECT_EQ(table.elements(), 0u);
  EXPECT_EQ(table.find(keys[0]), nullptr);
  table.reserve(100);
  table.find_or_insert(keys[0], [&] { return entry{keys[0], 42}; });
  EXPECT_EQ(table.find(keys[0])->value, 42);
}

}  // namespace
