#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "quv/core/handle.h"

#if defined(__SANITIZE_ADDRESS__)
#define ROOM_TEST_ADDRESS_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROOM_TEST_ADDRESS_CHECKER 1
#endif
#endif
#ifdef ROOM_TEST_ADDRESS_CHECKER
#include <sanitizer/asan_interface.h>
#endif
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#define ROOM_TEST_MEMORY_CHECKER 1
#endif

namespace {

// Slots come from several blocks, each aligned as asked (and for the link that a free slot holds)
// and holding its own bytes however the others are written; a slot given back is the next one
// taken, and the rest keep their bytes.
TEST(fixed_room, slots_are_aligned_disjoint_and_reused) {
  struct room_case {
    size_t size;
    size_t alignment;
  };
  for (const room_case shape : {room_case{40, 32}, room_case{3, 1}}) {
    const size_t alignment = std::max(shape.alignment, alignof(void *));
    const size_t size = shape.size;
    constexpr size_t count = 300;  // More than one block holds.
    fixed_room room(size, shape.alignment);
    std::vector<unsigned char *> slots;
    for (size_t i = 0; i < count; ++i) {
      auto *slot = static_cast<unsigned char *>(room.take());
      EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % alignment, 0u) << size << " " << i;
      std::memset(slot, static_cast<int>(i & 0xff), size);
      slots.push_back(slot);
    }
    const auto holds_its_own = [&](size_t i) {
      for (size_t at = 0; at < size; ++at) {
        if (slots[i][at] != (i & 0xff)) return false;
      }
      return true;
    };

    room.give_back(slots[7]);
    room.give_back(slots[200]);
    EXPECT_EQ(room.take(), slots[200]);
    EXPECT_EQ(room.take(), slots[7]);
    std::memset(slots[7], 7, size);
    std::memset(slots[200], 200, size);
    for (size_t i = 0; i < count; ++i) EXPECT_TRUE(holds_its_own(i)) << size << " " << i;
  }
}

// Threads that take and give back slots at once never share one: each finds in its slot what it
// wrote there for as long as it holds it.
TEST(fixed_room, threads_at_once_never_share_a_slot) {
  fixed_room room(sizeof(uint64_t), alignof(uint64_t));
  constexpr unsigned threads = 4;
  constexpr unsigned rounds = 20'000;
  std::vector<unsigned> clashes(threads);
  std::vector<std::thread> takers;
  for (unsigned t = 0; t < threads; ++t) {
    takers.emplace_back([&room, &clashes, t] {
      std::vector<uint64_t *> held;
      for (unsigned round = 0; round < rounds; ++round) {
        auto *slot = static_cast<uint64_t *>(room.take());
        *slot = uint64_t{t} << 32 | round;
        held.push_back(slot);
        if (held.size() == 8 || round + 1 == rounds) {
          for (size_t i = 0; i < held.size(); ++i) {
            if (*held[i] != (uint64_t{t} << 32 | (round + 1 - held.size() + i))) ++clashes[t];
            room.give_back(held[i]);
          }
          held.clear();
        }
      }
    });
  }
  for (std::thread &taker : takers) taker.join();
  EXPECT_THAT(clashes, testing::Each(0u));
}

#ifdef ROOM_TEST_MEMORY_CHECKER
/// What the memory checker answers when asked for the validity of a slot's bytes: 1 when they
/// may be read, 3 when they are out of bounds.
int addressable(const unsigned char *slot) {
  unsigned char bits[48];
  return VALGRIND_GET_VBITS(slot, bits, sizeof bits);
}
#endif

// A slot given back is out of bounds for the memory checkers until it is taken again, so that a
// handle or stream used after it is freed is caught as it would be in the general allocator.
TEST(fixed_room, slots_given_back_are_out_of_bounds_for_the_checkers) {
  bool checked = false;
  fixed_room room(48, 16);
  auto *slot = static_cast<unsigned char *>(room.take());
  auto *neighbour = static_cast<unsigned char *>(room.take());
  room.give_back(slot);
#ifdef ROOM_TEST_ADDRESS_CHECKER
  checked = true;
  EXPECT_TRUE(__asan_address_is_poisoned(slot));
  EXPECT_TRUE(__asan_address_is_poisoned(slot + 47));
  EXPECT_FALSE(__asan_address_is_poisoned(neighbour));
#endif
#ifdef ROOM_TEST_MEMORY_CHECKER
  if (RUNNING_ON_VALGRIND) {
    checked = true;
    EXPECT_EQ(addressable(slot), 3) << "the checker's code for bytes out of bounds";
    EXPECT_EQ(addressable(neighbour), 1);
  }
#endif
  EXPECT_EQ(room.take(), slot);
#ifdef ROOM_TEST_ADDRESS_CHECKER
  EXPECT_FALSE(__asan_address_is_poisoned(slot));
#endif
#ifdef ROOM_TEST_MEMORY_CHECKER
  if (RUNNING_ON_VALGRIND) {
    EXPECT_EQ(addressable(slot), 1);
  }
#endif
  slot[47] = 1;
  if (!checked) GTEST_SKIP() << "no memory checker watches this run";
}

struct counted {
  explicit counted(int &alive) : alive(alive) { ++alive; }
  ~counted() { --alive; }
  int &alive;
  std::byte payload[100];
};

// Objects made by `allocate_shared` are destroyed once, and their room serves the next.
TEST(fixed_room, shared_objects_are_made_and_freed_in_their_room) {
  int alive = 0;
  const fixed_room_allocator<counted> allocator;
  const counted *first = nullptr;
  {
    const auto object = std::allocate_shared<counted>(allocator, alive);
    first = object.get();
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
  const auto again = std::allocate_shared<counted>(allocator, alive);
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(alive, 1);

  // Arrays are not of the room's size, and go to the general allocator.
  fixed_room_allocator<counted> arrays;
  counted *many = arrays.allocate(3);
  ASSERT_NE(many, nullptr);
  arrays.deallocate(many, 3);
}

}  // namespace
