#include "pallum/hashtab.h"
#include "pallum/objalloc.h"
#include "pallum/splay_tree.h"
#include "pallum/zeroed_buffer.h"

#include <gmock/gmock.h>
#include <map>
#include <random>

namespace {

struct identity_traits {
  static hashval_t hash(int value) { return value; }
  static bool equal(int a, int b) { return a == b; }
};
using int_table = htab<int, identity_traits>;

std::vector<int> slot_order(int_table &table) {
  std::vector<int> order;
  table.traverse([&](int value) {
    order.push_back(value);
    return true;
  });
  return order;
}

TEST(htab, probing_and_growth_fix_the_order) {
  int_table table;
  // 3 takes slot 3; 10 steps by 1 to slot 4; 17 steps by 3 to slot 6; 24 steps by 5 to slot 1.
  for (int value : {3, 10, 17, 24}) table.insert(value);
  EXPECT_THAT(slot_order(table), testing::ElementsAre(24, 3, 10, 17));

  table.remove(3);
  EXPECT_TRUE(table.find(17));
  EXPECT_FALSE(table.find(3));
  table.insert(31);
  EXPECT_THAT(slot_order(table), testing::ElementsAre(24, 31, 10, 17));

  for (int value : {0, 2}) table.insert(value);
  EXPECT_EQ(table.size(), 7u);
  table.insert(5);
  EXPECT_EQ(table.size(), 13u);
  EXPECT_EQ(table.elements(), 7u);
}

TEST(htab, traversal_shrinks_a_sparse_table) {
  int_table table(251);
  for (int value = 0; value < 10; ++value) table.insert(value);
  EXPECT_EQ(slot_order(table).size(), 10u);
  EXPECT_EQ(table.size(), 31u);
}

TEST(htab, hash_functions) {
  EXPECT_EQ(htab_hash_string("a"), 4294967280u);
  EXPECT_EQ(iterative_hash({}, 0), 0xbd49d10du);
}

TEST(splay_tree, agrees_with_an_ordered_map) {
  splay_tree<int, int> tree;
  std::map<int, int> model;
  std::mt19937 random;
  for (int step = 0; step < 5000; ++step) {
    int key = random() % 200;
    if (random() % 3 == 0) {
      tree.remove(key);
      model.erase(key);
    } else {
      tree.insert(key, model[key] = step);
    }
    key = random() % 200;
    auto above = model.upper_bound(key), not_below = model.lower_bound(key);
    auto *successor = tree.successor(key), *predecessor = tree.predecessor(key);
    ASSERT_EQ(successor ? successor->value : -1, above == model.end() ? -1 : above->second);
    ASSERT_EQ(predecessor ? predecessor->key : -1,
              not_below == model.begin() ? -1 : std::prev(not_below)->first);
  }
  auto expected = model.begin();
  EXPECT_FALSE(tree.for_each_until([&](auto &node) { return node.key != expected++->first; }));
  EXPECT_EQ(expected, model.end());
}

TEST(splay_tree, a_degenerate_tree_needs_no_deep_stack) {
  splay_tree<int, int> tree;
  for (int key = 0; key < 500000; ++key) tree.insert(key, key);
  EXPECT_EQ(tree.min()->key, 0);
  EXPECT_TRUE(tree.for_each_until([](auto &node) { return node.key == 499999; }));
}

TEST(objalloc, releasing_to_a_mark_destroys_what_came_later) {
  auto token = std::make_shared<int>();
  {
    objalloc pool;
    const char *kept = pool.copy_string("kept");
    pool.make<std::shared_ptr<int>>(token);
    objalloc::mark mark = pool.position();
    size_t used = pool.memory_used();
    void *first_after_mark = pool.allocate(1);
    for (int i = 0; i < 1000; ++i) pool.make<std::shared_ptr<int>>(token);
    pool.make_array<char>(100000);

    pool.release_to(mark);
    EXPECT_EQ(token.use_count(), 2);
    EXPECT_EQ(pool.memory_used(), used);
    EXPECT_EQ(pool.allocate(0), first_after_mark);
    EXPECT_STREQ(kept, "kept");
  }
  EXPECT_EQ(token.use_count(), 1);
}

TEST(objalloc, a_reserved_chunk_holds_just_what_was_asked) {
  objalloc pool;
  const objalloc::mark empty = pool.position();
  pool.reserve(1000);
  const size_t reserved = pool.memory_used();
  EXPECT_GE(reserved, 1000u);
  EXPECT_LT(reserved, 1100u);

  auto *const first = static_cast<std::byte *>(pool.allocate(8));
  for (size_t i = 1; i < 125; ++i) EXPECT_EQ(pool.allocate(8), first + 8 * i);
  pool.reserve(0);  // Room for nothing is there already.
  EXPECT_EQ(pool.memory_used(), reserved);
  pool.allocate(8);
  EXPECT_GT(pool.memory_used(), reserved);  // The reserved chunk is full.

  pool.release_to(empty);
  EXPECT_EQ(pool.memory_used(), 0u);
}

TEST(objalloc, running_over_a_reservation_takes_small_chunks_that_grow) {
  objalloc pool;
  pool.reserve(1000);
  pool.allocate(1000);
  size_t used = pool.memory_used();
  pool.allocate(64);
  EXPECT_LE(pool.memory_used() - used, 2 * objalloc::overflow_chunk_space);

  // Each further chunk is no smaller, up to an ordinary one, so a pool that keeps growing takes
  // few.
  size_t last_chunk = 0;
  for (int i = 0; i < 200; ++i) {
    used = pool.memory_used();
    pool.allocate(100);
    if (pool.memory_used() == used) continue;
    const size_t chunk = pool.memory_used() - used;
    EXPECT_GE(chunk, last_chunk);
    last_chunk = chunk;
  }
  EXPECT_GE(last_chunk, objalloc::small_chunk_space);

  // A request larger than the next small chunk still fits in the chunk made for it.
  objalloc other;
  other.reserve(8);
  other.allocate(8);
  auto *const record = static_cast<std::byte *>(other.allocate(400));
  std::fill_n(record, 400, std::byte{1});
}

TEST(zeroed_buffer, grows_keeping_its_records_and_adding_zeros) {
  zeroed_buffer<uint32_t> buffer;
  EXPECT_TRUE(buffer.empty());
  // Each record is written as soon as it is added, so a stale or uncleared byte shows.
  for (uint32_t count = 1; count <= 40; ++count) {
    const std::span<uint32_t> added = buffer.extend(count);
    ASSERT_EQ(added.data(), buffer.data() + buffer.size() - count);
    EXPECT_TRUE(std::ranges::all_of(added, [](uint32_t value) { return value == 0; }));
    std::ranges::fill(added, ~uint32_t{0} - count);
  }
  ASSERT_EQ(buffer.size(), 40u * 41 / 2);
  EXPECT_GE(buffer.capacity(), buffer.size());
  size_t position = 0;
  for (uint32_t count = 1; count <= 40; ++count) {
    for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(buffer[position++], ~uint32_t{0} - count);
  }

  buffer.reserve(10000);
  EXPECT_EQ(buffer.capacity(), 10000u);
  EXPECT_EQ(buffer[buffer.size() - 1], ~uint32_t{0} - 40);
  EXPECT_EQ(buffer.extend(1)[0], 0u);

  zeroed_buffer<uint32_t> moved = std::move(buffer);
  EXPECT_EQ(moved.size(), 40u * 41 / 2 + 1);
  buffer = zeroed_buffer<uint32_t>(3);
  EXPECT_THAT(buffer, testing::ElementsAre(0, 0, 0));
  buffer.assign(2, 7);
  EXPECT_THAT(buffer, testing::ElementsAre(7, 7));
}

TEST(zeroed_buffer, large_buffers_keep_their_records_across_every_way_of_growing) {
  // Records written in full, so that a lost page or a stale byte shows in the check.
  const auto fill = [](std::span<uint64_t> records, uint64_t first) {
    for (size_t i = 0; i < records.size(); ++i) records[i] = first + i;
  };
  const auto holds = [](const zeroed_buffer<uint64_t> &buffer, size_t count, uint64_t first) {
    for (size_t i = 0; i < count; ++i) {
      if (buffer[i] != first + i) return false;
    }
    return true;
  };
  const size_t small = 1000;
  const size_t large = 64 * 1024;  // half a megabyte of records
  ASSERT_FALSE(zeroed_buffer<uint64_t>::mapped(small));
  ASSERT_TRUE(zeroed_buffer<uint64_t>::mapped(large));

  struct growth {
    const char *name;
    size_t start;    // records at first
    size_t reserve;  // the room asked before extending, or 0
    size_t added;    // records added after the first ones
  };
  // From a small block into a large one, a large one moved to one twice its size, a large one
  // reserved to a size within its last page, and one moved twice.
  for (const growth &way :
       {growth{"small to large", small, 0, large}, growth{"large doubled", large, 0, 1},
        growth{"large reserved by a record", large + 1, large + 2, 1},
        growth{"large grown twice", large, 0, 3 * large}}) {
    SCOPED_TRACE(way.name);
    zeroed_buffer<uint64_t> buffer(way.start);
    EXPECT_TRUE(std::ranges::all_of(buffer, [](uint64_t value) { return value == 0; }));
    fill(buffer, 1);
    if (way.reserve != 0) buffer.reserve(way.reserve);
    for (size_t done = 0; done < way.added;) {
      const size_t step = std::min(way.added - done, large / 2 + 3);
      const std::span<uint64_t> added = buffer.extend(step);
      ASSERT_TRUE(std::ranges::all_of(added, [](uint64_t value) { return value == 0; }));
      fill(added, 1 + way.start + done);
      done += step;
    }
    ASSERT_EQ(buffer.size(), way.start + way.added);
    EXPECT_TRUE(holds(buffer, buffer.size(), 1));
    // The room past the end is still zero after the moves.
    const size_t spare = buffer.capacity() - buffer.size();
    if (spare != 0) {
      EXPECT_TRUE(std::ranges::all_of(buffer.extend(spare), [](uint64_t v) { return v == 0; }));
    }

    zeroed_buffer<uint64_t> moved = std::move(buffer);
    EXPECT_TRUE(holds(moved, way.start + way.added, 1));
    moved.assign(large, 5);
    EXPECT_TRUE(std::ranges::all_of(moved, [](uint64_t value) { return value == 5; }));
  }
}

}  // namespace
