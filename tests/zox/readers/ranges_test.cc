/*
 * Feeds hand-written DWARF bytes to the range-list reader and the constant-expression decoder. The
 * fixture parses a unit with one DIE; a test sets the base in the unit context, appends address
 * pairs and then asks for the bounds, which are read through that DIE. Pairs must be added before
 * the bounds are asked for. The expression test uses the same unit for its address size and byte
 * order.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "formats/dwarf.h"
#include "zox/readers/dwarf/constant_locations.h"
#include "zox/readers/dwarf/unit_context.h"

namespace {

using bytes = std::vector<uint8_t>;

/// A bare unit of 4-byte big-endian addresses, enough for range lists and constant expressions:
/// its one DIE has DW_AT_ranges at offset 0 of the list.
struct unit_fixture {
  dwarf2_unit unit;
  bytes ranges;
  dwarf2_cu cu{.unit = unit};
  // Abbreviation 1 has no children and one attribute; the first two closing zeros end its
  // attribute list, the third ends the table.
  const bytes abbrev{1, DW_TAG_subprogram, 0, DW_AT_ranges, DW_FORM_data4, 0, 0, 0};
  const bytes info{1, 0, 0, 0, 0};

  unit_fixture() {
    unit.header.addr_size = 4;
    unit.header.length = info.size();
    unit.header.initial_length_size = 0;
    unit.view.order = byte_order::big;
    unit.view.info = info;
    unit.view.abbrev = abbrev;
    // The abbreviations come first: the DIE starts with code 1, which is looked up among them.
    dwarf2_read_abbrevs(unit);
    read_die_tree(unit);
  }
  void add_pair(uint32_t first, uint32_t second) {
    for (uint32_t v : {first, second}) {
      for (int i = 3; i >= 0; --i) ranges.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
  }
  pc_bounds bounds(std::vector<std::pair<CORE_ADDR, CORE_ADDR>> *seen = nullptr) {
    // Handed over at each call, because add_pair may move the vector's storage as it grows.
    cu.ranges = ranges;
    return dwarf2_get_pc_bounds(unit.root, cu, [&](CORE_ADDR start, CORE_ADDR end) {
      if (seen) seen->emplace_back(start, end);
    });
  }
};

TEST(ranges, lists_with_base_addresses) {
  unit_fixture f;
  f.cu.base_known = true;
  f.cu.base_address = 0x1000;
  f.add_pair(0x10, 0x20);
  f.add_pair(0xffffffff, 0x8000);  // a new base for what follows
  f.add_pair(0x0, 0x8);
  f.add_pair(0, 0);
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> seen;
  // The bounds span the gap between the ranges: the lowest start is 0x1000 + 0x10, the highest end
  // 0x8000 + 8.
  pc_bounds bounds = f.bounds(&seen);
  EXPECT_EQ(bounds.kind, pc_bounds_kind::ranges);
  EXPECT_EQ(bounds.low, 0x1010u);
  EXPECT_EQ(bounds.high, 0x8008u);
  EXPECT_EQ(seen,
            (std::vector<std::pair<CORE_ADDR, CORE_ADDR>>{{0x1010, 0x1020}, {0x8000, 0x8008}}));
}

TEST(ranges, unusable_lists_give_no_range) {
  unit_fixture no_base;
  no_base.add_pair(0x10, 0x20);
  no_base.add_pair(0, 0);
  EXPECT_EQ(no_base.bounds().kind, pc_bounds_kind::none);

  unit_fixture only_bases;
  only_bases.add_pair(0xffffffff, 0x100);
  only_bases.add_pair(0, 0);
  EXPECT_EQ(only_bases.bounds().kind, pc_bounds_kind::none);

  unit_fixture unended;
  unended.cu.base_known = true;
  unended.cu.base_address = 0x100;
  // Without a closing pair of zeros the whole list is refused, although its one range is sound.
  unended.add_pair(0x10, 0x20);
  EXPECT_EQ(unended.bounds().kind, pc_bounds_kind::none);

  // A function at address 0 was discarded by the linker, unless code may live at 0.
  unit_fixture at_zero;
  at_zero.cu.base_known = true;
  at_zero.add_pair(0x0, 0x20);
  at_zero.add_pair(0, 0);
  EXPECT_EQ(at_zero.bounds().kind, pc_bounds_kind::none);
  at_zero.cu.section_at_zero = true;
  EXPECT_EQ(at_zero.bounds().kind, pc_bounds_kind::ranges);
}

TEST(constant_locations, decode) {
  unit_fixture f;
  // Operators work on a stack that acts as if it began with 0, so plus_uconst 8 gives 8. const1s
  // 0xfe is -2, and adding 3 gives 1. A register gives its number; the eight-byte constant and the
  // empty expression give 0.
  const struct {
    bytes expression;
    CORE_ADDR value;
  } cases[] = {
      {{DW_OP_addr, 0x80, 0, 0x10, 0}, 0x80001000},
      {{DW_OP_lit4, DW_OP_lit3, DW_OP_minus}, 1},
      {{DW_OP_plus_uconst, 8}, 8},
      {{DW_OP_const1s, 0xfe, DW_OP_lit3, DW_OP_plus}, 1},
      {{DW_OP_reg0 + 5}, 5},
      {{DW_OP_const8u, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
      {{}, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(decode_locdesc(c.expression, f.unit), c.value)
        << testing::PrintToString(c.expression);
  }
}

}  // namespace
