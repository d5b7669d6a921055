// Address maps: ranges given in ascending order, which take a short way in, must give the same
// map as ranges given in any other order.

#include "zox/symtab/addrmap.h"

#include <gtest/gtest.h>

#include "pallum/objalloc.h"

namespace {

int a, b, c;

TEST(addrmap, later_ranges_fill_only_the_addresses_left_empty) {
  objalloc pool;
  addrmap *map = addrmap_create_mutable(pool);
  addrmap_set_empty(map, 0x100, 0x1ff, &a);
  addrmap_set_empty(map, 0x180, 0x27f, &b);
  addrmap_set_empty(map, 0x280, 0x280, &c);  // just above everything so far
  addrmap_set_empty(map, 0x100, 0x2ff, &c);  // over ranges that are all taken but the last
  addrmap *fixed = addrmap_create_fixed(map, pool);
  const struct {
    CORE_ADDR address;
    void *object;
  } cases[] = {{0, nullptr}, {0xff, nullptr}, {0x100, &a}, {0x1ff, &a}, {0x200, &b},
               {0x27f, &b},  {0x280, &c},     {0x281, &c}, {0x2ff, &c}, {0x300, nullptr}};
  for (const auto &one : cases) {
    EXPECT_EQ(addrmap_find(map, one.address), one.object) << std::hex << one.address;
    EXPECT_EQ(addrmap_find(fixed, one.address), one.object) << std::hex << one.address;
  }
}

TEST(addrmap, a_range_may_reach_the_top_of_the_address_space) {
  objalloc pool;
  addrmap *map = addrmap_create_mutable(pool);
  addrmap_set_empty(map, 0x10, 0x1f, &a);
  addrmap_set_empty(map, 0x20, ~CORE_ADDR{0}, &b);
  addrmap_set_empty(map, 0, ~CORE_ADDR{0}, &c);
  addrmap *fixed = addrmap_create_fixed(map, pool);
  EXPECT_EQ(addrmap_find(fixed, 0xf), &c);
  EXPECT_EQ(addrmap_find(fixed, 0x1f), &a);
  EXPECT_EQ(addrmap_find(fixed, ~CORE_ADDR{0}), &b);
}

}  // namespace
