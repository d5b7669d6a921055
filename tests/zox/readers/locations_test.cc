/*
 * Feeds small hand-built inputs to three parts of DWARF location handling: cutting a value into
 * pieces, finding the location list entry that covers an address, and reducing a location
 * expression to a register or a register plus offset. The helpers found and plan turn each result,
 * or the message of the zox_error thrown instead, into one string, so the tests of lists and
 * expressions compare successes and failures alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/dwarf.h"
#include "zox/base/exceptions.h"
#include "zox/readers/dwarf/location_lists.h"
#include "zox/readers/dwarf/pieces.h"
#include "zox/readers/dwarf/tracepoint_locations.h"

namespace {

using bytes = std::vector<uint8_t>;

dwarf_expr_piece register_piece(int regnum, ULONGEST size) {
  return {
      .location = DWARF_VALUE_REGISTER, .entry = {static_cast<CORE_ADDR>(regnum)}, .size = size};
}

TEST(pieces, only_the_wanted_bytes_are_moved) {
  // A structure of two 4-byte members in two registers.
  std::vector<dwarf_expr_piece> pieces = {register_piece(2, 4), register_piece(3, 4)};
  auto whole = piece_parts(pieces, 0, 8);
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole[1].piece_offset, 0u);
  EXPECT_EQ(whole[1].value_offset, 4u);
  EXPECT_EQ(whole[1].length, 4u);

  // Its second member alone comes from the second register only.
  auto member = piece_parts(pieces, 4, 4);
  ASSERT_EQ(member.size(), 1u);
  // A part points into the caller's vector of pieces, so that vector must outlive it. value_offset
  // counts from the start of the wanted bytes, so the member at byte 4 still goes to offset 0.
  EXPECT_EQ(member[0].piece, &pieces[1]);
  EXPECT_EQ(member[0].value_offset, 0u);
  EXPECT_EQ(member[0].length, 4u);

  // A part that straddles the two.
  auto middle = piece_parts(pieces, 2, 4);
  // Bytes 2 to 5 are wanted: bytes 2 and 3 of the first piece become bytes 0 and 1 of the result,
  // and bytes 0 and 1 of the second become bytes 2 and 3.
  ASSERT_EQ(middle.size(), 2u);
  EXPECT_EQ(middle[0].piece_offset, 2u);
  EXPECT_EQ(middle[0].length, 2u);
  EXPECT_EQ(middle[1].value_offset, 2u);
  EXPECT_EQ(middle[1].length, 2u);

  // Pieces longer than the type give no more than the type's bytes.
  auto short_type = piece_parts(pieces, 0, 3);
  ASSERT_EQ(short_type.size(), 1u);
  EXPECT_EQ(short_type[0].length, 3u);
  EXPECT_TRUE(piece_parts(pieces, 8, 4).empty());
}

// A piece narrower than the 4-byte value takes its least significant bytes: two bytes of
// 0x01020304 are 0x0304, stored as 3, 4 or 4, 3 by byte order. A piece of 8 bytes gets just the 4
// that exist, without padding.
TEST(pieces, stack_values_keep_their_low_order_end) {
  EXPECT_EQ(stack_value_bytes(7, 4, 1, byte_order::big), bytes{7});
  EXPECT_EQ(stack_value_bytes(0x01020304, 4, 2, byte_order::big), (bytes{3, 4}));
  EXPECT_EQ(stack_value_bytes(0x01020304, 4, 2, byte_order::little), (bytes{4, 3}));
  EXPECT_EQ(stack_value_bytes(0x01020304, 4, 8, byte_order::big), (bytes{1, 2, 3, 4}));
}

// Addresses are four bytes, big-endian. The builder does not close a list: a test adds the pair of
// zero addresses itself or leaves it out on purpose.
struct list_bytes {
  bytes data;
  list_bytes &address(uint32_t a) {
    for (int i = 3; i >= 0; --i) data.push_back(static_cast<uint8_t>(a >> (8 * i)));
    return *this;
  }
  list_bytes &entry(uint32_t low, uint32_t high, bytes expression) {
    address(low).address(high);
    data.push_back(static_cast<uint8_t>(expression.size() >> 8));
    data.push_back(static_cast<uint8_t>(expression.size()));
    data.insert(data.end(), expression.begin(), expression.end());
    return *this;
  }
};

std::string found(const list_bytes &list, CORE_ADDR base, CORE_ADDR pc, CORE_ADDR offset = 0) {
  try {
    byte_span e = find_location_list_entry(list.data, base, pc, {.base_offset = offset});
    // The expressions in these lists are a single DW_OP_reg0 + n, so the first byte gives n.
    return e.empty() ? "none" : std::to_string(e[0] - DW_OP_reg0);
  } catch (const zox_error &error) {
    return error.what();
  }
}

TEST(location_lists, find_the_entry_for_an_address) {
  list_bytes list;
  list.entry(0x10, 0x20, {DW_OP_reg0 + 4}).entry(0x20, 0x30, {DW_OP_reg0 + 5});
  // A low address of 0xffffffff marks a new base, here 0x1000, so the entry 0x0 to 0x8 covers
  // 0x1000 to 0x1007. Hence 0x1004 finds register 6 and plain 0x8 finds nothing.
  list.address(0xffffffff).address(0x1000).entry(0x0, 0x8, {DW_OP_reg0 + 6}).address(0).address(0);
  const struct {
    CORE_ADDR pc;
    const char *reg;
  } cases[] = {{0x10, "4"},   {0x1f, "4"},      {0x20, "5"},  {0x30, "none"},
               {0x1004, "6"}, {0x1008, "none"}, {0x8, "none"}};
  for (auto [pc, reg] : cases) EXPECT_EQ(found(list, 0, pc), reg) << pc;
  // Relocated: the base of the unit and of each base-address entry move with the text.
  EXPECT_EQ(found(list, 0, 0x5010, 0x5000), "4");
  // The base becomes 0x1000 + 0x5000 = 0x6000, which puts 0x6004 at offset 4 of the last entry.
  EXPECT_EQ(found(list, 0, 0x6004, 0x5000), "6");
}

TEST(location_lists, damaged_lists_are_errors) {
  list_bytes truncated;
  truncated.entry(0x10, 0x20, {DW_OP_reg0 + 4});
  // Removes the one expression byte that the entry's length still promises.
  truncated.data.resize(truncated.data.size() - 1);
  EXPECT_EQ(found(truncated, 0, 0x40), "find_location_expression: Corrupted DWARF expression.");
  list_bytes unended;
  unended.entry(0x10, 0x20, {DW_OP_reg0 + 4});
  // The entry is whole but does not cover 0x40, so the search runs on into the end of the data.
  // That must be an error, not "none".
  EXPECT_EQ(found(unended, 0, 0x40), "find_location_expression: Corrupted DWARF expression.");
}

std::string plan(bytes expression, bytes frame_base = {DW_OP_breg0 + 29, 8}) {
  try {
    tracepoint_location where =
        plan_tracepoint_location("v", expression, [&]() { return byte_span(frame_base); });
    if (where.in_register) return "reg " + std::to_string(where.regnum);
    return "reg " + std::to_string(where.base_register) + " + " + std::to_string(where.offset);
  } catch (const zox_error &error) {
    return error.what();
  }
}

TEST(tracepoint_locations, translate_simple_forms) {
  // The operand of DW_OP_fbreg is signed LEB128: 0x70 means 0x70 - 0x80 = -16, and with the frame
  // base at register 29 + 8 the offset is -8. A plan holds one register and at most one offset, so
  // a further operation is refused.
  const struct {
    bytes expression;
    bytes frame_base;
    std::string result;
  } cases[] = {
      {{DW_OP_reg0 + 5}, {}, "reg 5"},
      {{DW_OP_regx, 40}, {}, "reg 40"},
      {{DW_OP_fbreg, 0x70}, {DW_OP_breg0 + 29, 8}, "reg 29 + -8"},
      {{DW_OP_breg0 + 3, 4}, {}, "reg 3 + 4"},
      {{}, {}, "Symbol \"v\" has been optimized out."},
      {{DW_OP_reg0 + 5, DW_OP_piece, 4},
       {},
       "Unsupported DWARF opcode 0x55 in the location of \"v\"."},
      {{DW_OP_fbreg, 0},
       {DW_OP_call_frame_cfa},
       "Cannot generate expression to collect symbol \"v\"; DWARF 2 encoding not handled"},
      {{DW_OP_fbreg, 0},
       {DW_OP_breg0 + 29, 0, DW_OP_deref},
       "Unexpected opcode after DW_OP_breg29 for symbol \"v\"."},
      {{DW_OP_fbreg, 0, DW_OP_deref},
       {DW_OP_breg0 + 29, 0},
       "Unexpected opcode after DW_OP_fbreg for symbol \"v\"."},
      {{DW_OP_breg0 + 3, 4, DW_OP_deref},
       {},
       "Unexpected opcode after DW_OP_breg3 for symbol \"v\"."},
  };
  for (const auto &c : cases) EXPECT_EQ(plan(c.expression, c.frame_base), c.result);
}

}  // namespace
