// The table that the reader looks names up in hashes and compares a key a few bytes at a time,
// in loads that overlap; every byte of every length must still count.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dorp/hash_table.h"

namespace {

TEST(hash_table, a_key_of_any_length_is_found_by_its_copy_and_by_no_other_key) {
  std::vector<std::unique_ptr<std::string>> keys;
  as_hash_table<const std::string> table;
  for (size_t length = 0; length <= 40; ++length) {
    keys.push_back(std::make_unique<std::string>(length, 'a'));
    for (size_t i = 0; i < length; ++i) (*keys.back())[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(table.insert(*keys.back(), keys.back().get()));
  }
  for (const auto &key : keys) {
    const std::string copy = *key;
    EXPECT_EQ(table.find(copy), key.get()) << copy;
    for (size_t i = 0; i < copy.size(); ++i) {
      std::string other = copy;
      other[i] = '#';
      EXPECT_EQ(table.find(other), nullptr) << other;
    }
    EXPECT_EQ(table.find(copy + "#"), nullptr) << copy;
  }
}

TEST(hash_table, keys_of_equal_hashes_are_told_apart_by_every_byte) {
  // Two keys meet in the comparison only when their hashes agree, which no small table shows.
  for (size_t length = 0; length <= 40; ++length) {
    std::string key(length, 'k');
    for (size_t i = 0; i < length; ++i) key[i] = static_cast<char>('a' + i % 26);
    const std::string copy = key;
    EXPECT_TRUE(same_bytes(key.data(), copy.data(), length)) << key;
    for (size_t i = 0; i < length; ++i) {
      std::string other = key;
      other[i] = '#';
      EXPECT_FALSE(same_bytes(key.data(), other.data(), length)) << other;
    }
  }
}

}  // namespace
