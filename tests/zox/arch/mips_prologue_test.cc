// Prologue analysis over instruction sequences, with and without a frame to read registers from.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "zox/arch/mips/mips_tdep.h"

namespace {

constexpr int sp = 29, fp = 30, ra = 31, at = 1, s0 = 16, s1 = 17;

uint32_t i_type(unsigned op, int rs, int rt, int imm) {
  return op << 26 | rs << 21 | rt << 16 | (imm & 0xffff);
}
uint32_t addiu(int rt, int rs, int imm) { return i_type(011, rs, rt, imm); }
uint32_t daddiu(int rt, int rs, int imm) { return i_type(031, rs, rt, imm); }
uint32_t sw(int rt, int off, int base) { return i_type(053, base, rt, off); }
uint32_t sd(int rt, int off, int base) { return i_type(077, base, rt, off); }
uint32_t lui(int rt, int imm) { return i_type(017, 0, rt, imm); }
uint32_t ori(int rt, int rs, int imm) { return i_type(015, rs, rt, imm); }
uint32_t subu(int rd, int rs, int rt) { return rs << 21 | rt << 16 | rd << 11 | 043; }
uint32_t move_fp_sp() { return 0x03a0f021; }
uint32_t jr_ra() { return 0x03e00008; }
constexpr uint32_t nop = 0;
constexpr uint32_t lw_v0 = 0x8fc20000;  // lw v0,0(s8): the body

/// A function at `start` and the registers of a frame stopped inside it.
struct fixture {
  CORE_ADDR start = 0x80001000;
  std::vector<uint32_t> code;
  std::map<int, LONGEST> registers;
  int regsize = 4;

  mips_scan_source source(bool with_frame) const {
    mips_scan_source s;
    s.fetch = [this](CORE_ADDR addr) -> ULONGEST {
      size_t index = (addr - start) / 4;
      return index < code.size() ? code[index] : nop;
    };
    if (with_frame) s.frame_register = [this](int regnum) { return registers.at(regnum); };
    s.abi_regsize = regsize;
    return s;
  }
  mips_prologue scan(bool with_frame, size_t stop_after = 100) const {
    return mips32_analyze_prologue(source(with_frame), start, start + 4 * stop_after);
  }
};

TEST(mips32_prologue, frame_pointer_set_from_the_stack_pointer) {
  fixture f;
  f.code = {addiu(sp, sp, -32), sw(ra, 28, sp), sw(fp, 24, sp), move_fp_sp(), lw_v0, jr_ra()};
  f.registers = {{sp, 0x7fff0000}, {fp, 0x7fff0000}};
  mips_prologue p = f.scan(true, 5);
  EXPECT_EQ(p.frame_size, 32);
  EXPECT_EQ(p.frame_reg, fp);
  EXPECT_EQ(p.base, 0x7fff0020u);
  EXPECT_EQ(p.saved[ra], 0x7fff001c);
  EXPECT_EQ(p.saved[fp], 0x7fff0018);
  EXPECT_EQ(p.saved[s0], -1);
  EXPECT_EQ(p.end, f.start + 16);
}

TEST(mips32_prologue, grown_stack_restarts_from_the_frame_pointer) {
  // After an alloca the stack pointer is 16 bytes below the frame pointer.
  fixture f;
  f.code = {addiu(sp, sp, -32), sw(ra, 28, sp), sw(fp, 24, sp), move_fp_sp(), lw_v0};
  f.registers = {{sp, 0x7fff0000}, {fp, 0x7fff0010}};
  mips_prologue p = f.scan(true, 5);
  EXPECT_EQ(p.base, 0x7fff0030u);
  EXPECT_EQ(p.saved[ra], 0x7fff002c);
  EXPECT_EQ(p.saved[fp], 0x7fff0028);
}

TEST(mips32_prologue, first_save_of_a_register_wins) {
  fixture f;
  f.code = {addiu(sp, sp, -40), sw(ra, 36, sp), sw(ra, 4, sp), lw_v0};
  f.registers = {{sp, 0x1000}};
  mips_prologue p = f.scan(true);
  EXPECT_EQ(p.saved[ra], 0x1024);
  EXPECT_EQ(p.base, 0x1028u);
}

TEST(mips32_prologue, sixty_four_bit_saves_need_the_wide_abi) {
  fixture f;
  f.code = {daddiu(sp, sp, -48), sd(ra, 40, sp), sd(s0, 32, sp), sw(s1, 28, sp), lw_v0};
  f.registers = {{sp, 0x2000}};
  f.regsize = 8;
  mips_prologue p = f.scan(true);
  EXPECT_EQ(p.frame_size, 48);
  EXPECT_EQ(p.saved[ra], 0x2028);
  EXPECT_EQ(p.saved[s0], 0x2020);
  // A 32-bit store ends the prologue of a 64-bit ABI and saves nothing.
  EXPECT_EQ(p.saved[s1], -1);
  EXPECT_EQ(p.end, f.start + 12);
}

TEST(mips32_prologue, a_positive_stack_adjustment_is_the_epilogue) {
  fixture f;
  f.code = {addiu(sp, sp, 32), sw(ra, 28, sp), jr_ra()};
  f.registers = {{sp, 0x3000}};
  mips_prologue p = f.scan(true);
  EXPECT_EQ(p.frame_size, 0);
  EXPECT_EQ(p.saved[ra], -1);
  EXPECT_EQ(p.end, f.start);
}

TEST(mips32_prologue, large_frames_count_their_load_immediates) {
  fixture f;
  f.code = {lui(at, 1), ori(at, at, 0x10), subu(sp, sp, at), sw(ra, 0, sp), lw_v0};
  mips_prologue p = f.scan(false);
  // The subu is no stack adjustment the scan knows, so it ends the prologue.
  EXPECT_EQ(p.end, f.start + 8 - 8);

  // Without any stack adjustment the loads are taken back out of the prologue.
  fixture g;
  g.code = {lui(at, 0x1234), lw_v0, jr_ra()};
  EXPECT_EQ(g.scan(false).end, g.start + 4 - 4);
  fixture h;
  h.code = {addiu(sp, sp, -16), lui(at, 0x1234), lw_v0};
  EXPECT_EQ(h.scan(false).end, h.start + 4);

  // The same loads after the prologue's end are the body's constants, not a frame size.
  fixture body;
  body.code = {lw_v0, lui(8, 0x1234), ori(8, 8, 0x5678), jr_ra(), nop};
  EXPECT_EQ(body.scan(false).end, body.start);
}

TEST(mips32_prologue, without_a_frame_only_the_end_is_known) {
  fixture f;
  f.code = {addiu(sp, sp, -32), sw(ra, 28, sp), move_fp_sp(), lw_v0, jr_ra(), nop};
  mips_prologue p = f.scan(false);
  EXPECT_EQ(p.end, f.start + 12);
  EXPECT_EQ(p.frame_reg, sp);
  EXPECT_EQ(p.saved[ra], 28);  // relative to a stack pointer of 0
}

TEST(mips32_prologue, a_jump_through_a_register_stops_the_scan) {
  fixture f;
  f.code = {addiu(sp, sp, -8), jr_ra(), sw(ra, 4, sp)};
  f.registers = {{sp, 0x4000}};
  mips_prologue p = f.scan(true);
  EXPECT_EQ(p.end, f.start + 4);
  EXPECT_EQ(p.saved[ra], -1);
}

/// MIPS16 code: 16-bit instructions.
struct fixture16 {
  CORE_ADDR start = 0x80002000;
  std::vector<uint16_t> code;
  std::map<int, LONGEST> registers;

  mips_prologue scan() const {
    mips_scan_source s;
    s.fetch = [this](CORE_ADDR addr) -> ULONGEST {
      size_t index = (addr - start) / 2;
      return index < code.size() ? code[index] : 0x6500;
    };
    s.frame_register = [this](int regnum) { return registers.at(regnum); };
    s.abi_regsize = 4;
    return mips16_analyze_prologue(s, start, start + 2 * code.size());
  }
};

TEST(mips16_prologue, save_of_ra_and_s0) {
  // save 32,ra,s0 without EXTEND: frame field 4, ra bit 0x40, s0 bit 0x20.
  fixture16 f;
  f.code = {0x6400 | 0x80 | 0x40 | 0x20 | 4, 0xb300 /* lw v1,0(pc) */};
  f.registers = {{sp, 0x5000}};
  mips_prologue p = f.scan();
  EXPECT_EQ(p.frame_size, 32);
  EXPECT_EQ(p.base, 0x5020u);
  EXPECT_EQ(p.saved[ra], 0x5020 - 4);
  EXPECT_EQ(p.saved[s0], 0x5020 - 8);
  EXPECT_EQ(p.end, f.start + 2);
}

TEST(mips16_prologue, stack_adjustment_and_stores) {
  // addiu sp,-32 (8-bit immediate -4, scale 8); sw ra,28(sp) as 0x6200|7; sw s1,4(sp).
  fixture16 f;
  f.code = {0x6300 | 0xfc, 0x6200 | 7, uint16_t(0xd000 | 1 << 8 | 1), 0xb300};
  f.registers = {{sp, 0x6000}};
  mips_prologue p = f.scan();
  EXPECT_EQ(p.frame_size, 32);
  EXPECT_EQ(p.base, 0x6020u);
  EXPECT_EQ(p.saved[ra], 0x601c);
  EXPECT_EQ(p.saved[s1], 0x6004);
  EXPECT_EQ(p.end, f.start + 6);
}

TEST(mips16_prologue, extended_stack_adjustment) {
  // EXTEND then addiu sp: the immediate comes whole from the pair, here -1024.
  int imm = -1024;
  uint16_t extend = 0xf000 | ((imm >> 11) & 0x1f) | (imm & 0x7e0);
  fixture16 f;
  f.code = {extend, uint16_t(0x6300 | (imm & 0x1f)), 0xb300};
  f.registers = {{sp, 0x10000}};
  mips_prologue p = f.scan();
  EXPECT_EQ(p.frame_size, 1024);
  EXPECT_EQ(p.base, 0x10400u);
  EXPECT_EQ(p.end, f.start + 4);
}

TEST(mips16_prologue, entry_saves_arguments_ra_and_statics) {
  // entry a0-a1,ra,s0: aregs 2 (bits 8-10), sregs 1 (bits 6-7), ra bit 0x20.
  fixture16 f;
  f.code = {uint16_t(0xe809 | 2 << 8 | 1 << 6 | 0x20), 0xb300};
  f.registers = {{sp, 0x7000}};
  mips_prologue p = f.scan();
  EXPECT_EQ(p.frame_size, 32);
  EXPECT_EQ(p.base, 0x7020u);
  EXPECT_EQ(p.saved[4], 0x7020);
  EXPECT_EQ(p.saved[5], 0x7024);
  EXPECT_EQ(p.saved[ra], 0x701c);
  EXPECT_EQ(p.saved[s0], 0x7018);
}

}  // namespace
