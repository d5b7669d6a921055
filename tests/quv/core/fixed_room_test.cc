#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "quv/core/handle.h"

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
