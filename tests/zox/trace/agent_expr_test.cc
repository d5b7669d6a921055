// Agent bytecode: the shortest constants, jump patching, the listing, and the checks that a
// program's jumps and stack heights are consistent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zox/base/exceptions.h"
#include "zox/output/stream.h"
#include "zox/trace/agent_expr.h"

namespace {

// Builds agent bytecode through the ax_ emitters or from raw bytes, then compares it with literal
// byte vectors, with the printed listing and with what ax_reqs works out. The emitters append to
// one expression, so the order of calls in a test fixes the offsets that its jumps and expected
// bytes rely on.
std::vector<zox_byte> constant_bytes(LONGEST value) {
  agent_expr_up ax = new_agent_expr(0);
  ax_const_l(ax.get(), value);
  return ax->bytes;
}

std::string listing(const agent_expr &ax) {
  mem_file out;
  ax_print(&out, &ax);
  return out.release();
}

agent_expr program(std::vector<zox_byte> bytes) {
  agent_expr ax;
  ax.bytes = std::move(bytes);
  return ax;
}

TEST(agent_expr, table_has_every_opcode_up_to_trace16) {
  // aop_last is one past trace16 at 0x30. Codes 0x00 and 0x2f are gaps below it, marked by a null
  // name, so a range check alone does not prove an opcode valid.
  EXPECT_EQ(aop_last, 0x31);
  EXPECT_EQ(aop_map[0x00].name, nullptr);
  EXPECT_EQ(aop_map[0x2f].name, nullptr);
  EXPECT_STREQ(aop_map[0x27].name, "end");
  EXPECT_STREQ(aop_map[0x30].name, "trace16");
  EXPECT_EQ(aop_map[aop_const32].op_size, 4);
  EXPECT_EQ(aop_map[aop_ref16].data_size, 16);
  EXPECT_EQ(aop_map[aop_swap].consumed, 2);
  EXPECT_EQ(aop_map[aop_dup].produced, 2);
}

TEST(agent_expr, constants_take_the_narrowest_width_and_extend_negatives) {
  struct row {
    LONGEST value;
    std::vector<zox_byte> bytes;
  };
  // The signed range picks the width: 127 fits const8, while 128 moves to const16. A narrow
  // negative needs a sign extension after it, so -129 is 0x23 ff 7f followed by 0x16 with the
  // width 16; the 64-bit form has no higher bits to fill and goes without.
  const row rows[] = {
      {0, {0x22, 0x00}},
      {127, {0x22, 0x7f}},
      {128, {0x23, 0x00, 0x80}},
      {-1, {0x22, 0xff, 0x16, 8}},
      {-128, {0x22, 0x80, 0x16, 8}},
      {-129, {0x23, 0xff, 0x7f, 0x16, 16}},
      {32768, {0x24, 0x00, 0x00, 0x80, 0x00}},
      {LONGEST(1) << 31, {0x25, 0, 0, 0, 0, 0x80, 0, 0, 0}},
      {-(LONGEST(1) << 40), {0x25, 0xff, 0xff, 0xff, 0x00, 0, 0, 0, 0}},
  };
  for (const row &r : rows) EXPECT_EQ(constant_bytes(r.value), r.bytes) << r.value;
}

TEST(agent_expr, operands_are_big_endian_and_range_checked) {
  agent_expr_up ax = new_agent_expr(0x1234);
  EXPECT_EQ(agent_expr_scope(ax.get()), 0x1234u);
  ax_reg(ax.get(), 0x0102);
  ax_tsv(ax.get(), aop_getv, 3);
  ax_trace_quick(ax.get(), 4);
  ax_zero_ext(ax.get(), 12);
  EXPECT_EQ(ax->bytes, (std::vector<zox_byte>{0x26, 1, 2, 0x2c, 0, 3, 0x0d, 4, 0x2a, 12}));
  EXPECT_THROW(ax_reg(ax.get(), 65536), zox_error);
  EXPECT_THROW(ax_trace_quick(ax.get(), 256), zox_error);
  EXPECT_THROW(ax_ext(ax.get(), 256), zox_error);
  EXPECT_THROW(ax_const_d(ax.get(), 1), zox_error);
  EXPECT_THROW(read_const(ax.get(), 9, 2), zox_error);
  // The refused emitters left no partial instruction behind: the length is still 3 + 3 + 2 + 2 =
  // 10.
  EXPECT_EQ(ax->length(), 10);
}

TEST(agent_expr, a_patched_forward_jump_lists_and_checks) {
  // if (x) 1 else 2, with x in register 3.
  agent_expr_up ax = new_agent_expr(0);
  ax_reg(ax.get(), 3);
  const int to_else = ax_goto(ax.get(), aop_if_goto);
  ax_const_l(ax.get(), 2);
  const int to_end = ax_goto(ax.get(), aop_goto);
  // Has to run before the branch is emitted, because the length at this moment, 3 + 3 + 2 + 3 =
  // 11, is the offset of its first instruction.
  ax_label(ax.get(), to_else, ax->length());
  ax_const_l(ax.get(), 1);
  ax_label(ax.get(), to_end, ax->length());
  ax_simple(ax.get(), aop_end);
  EXPECT_EQ(listing(*ax), "  0  reg 3\n"
                          "  3  if_goto 11\n"
                          "  6  const8 2\n"
                          "  8  goto 13\n"
                          " 11  const8 1\n"
                          " 13  end\n");
  const agent_requirements reqs = ax_reqs(ax.get());
  EXPECT_EQ(reqs.flaw, flaw_none);
  // if_goto pops the condition, taking the height from 1 to 0, and either branch pushes one
  // constant, so both paths reach the end with 1.
  EXPECT_EQ(reqs.final_height, 1);
  EXPECT_EQ(reqs.max_height, 1);
  EXPECT_EQ(reqs.min_height, 0);
  EXPECT_EQ(reqs.max_data_bits, 8);
  EXPECT_EQ(reqs.reg_mask, std::vector<zox_byte>{0x08});
  EXPECT_THROW(ax_label(ax.get(), to_end, 65535), zox_error);
}

TEST(agent_expr, listing_marks_bad_and_cut_short_instructions) {
  // A bad opcode counts as one byte and the listing picks up again at the next; const16 wants two
  // operand bytes and finds one.
  EXPECT_EQ(listing(program({0x00, 0x2f, 0x31, 0x02, 0x23, 0x01})),
            "  0  <bad opcode 00>\n"
            "  1  <bad opcode 2f>\n"
            "  2  <bad opcode 31>\n"
            "  3  add\n"
            "  4  <incomplete opcode const16>\n");
  EXPECT_EQ(listing(program({0x23, 0xff, 0xfe})), "  0  const16 65534\n");
}

TEST(agent_expr, requirements_find_each_kind_of_flaw) {
  struct row {
    std::vector<zox_byte> bytes;
    agent_flaw flaw;
  };
  // In the hole row the goto at 0 lands on 4, so nothing reaches the pop at 3.
  const row rows[] = {
      {{0x22, 1, 0x31}, flaw_bad_instruction},
      {{0x24, 0, 0}, flaw_incomplete_instruction},
      {{0x21, 0, 9}, flaw_bad_jump},
      {{0x22, 1, 0x20, 0, 1, 0x27}, flaw_bad_jump},                  // into an operand
      {{0x22, 1, 0x20, 0, 7, 0x22, 2, 0x27}, flaw_height_mismatch},  // 0 and 1 items at "end"
      {{0x21, 0, 4, 0x29, 0x27}, flaw_hole},
      {{0x29}, flaw_none},
  };
  for (const row &r : rows) {
    const agent_expr ax = program(r.bytes);
    const agent_requirements reqs = ax_reqs(&ax);
    EXPECT_EQ(reqs.flaw, r.flaw) << listing(ax);
    if (reqs.flaw != flaw_none) {
      EXPECT_TRUE(reqs.reg_mask.empty());
    }
  }
  const agent_expr pops = program({0x29});
  // Dropping below the starting height is not a flaw; it shows as a negative min_height.
  EXPECT_EQ(ax_reqs(&pops).min_height, -1);
}

TEST(agent_expr, register_mask_grows_to_the_highest_register) {
  agent_expr_up ax = new_agent_expr(0);
  ax_reg(ax.get(), 0);
  ax_reg(ax.get(), 17);
  const agent_requirements reqs = ax_reqs(ax.get());
  // Register n is bit n % 8 of byte n / 8, so 17 sets bit 1 of byte 2, and byte 1 is zero filler.
  EXPECT_EQ(reqs.reg_mask, (std::vector<zox_byte>{0x01, 0x00, 0x02}));
  EXPECT_EQ(reqs.max_height, 2);
}

}  // namespace
