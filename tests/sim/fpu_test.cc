// The processor's floating-point unit.

#include "sim/mips/fp_operations.h"
#include "tests/sim/machine.h"

namespace {

using namespace mips_sim;

constexpr uint64_t d(double value) { return std::bit_cast<uint64_t>(value); }
constexpr uint64_t filled(uint32_t word) { return 0xdeadc0de00000000 | word; }
constexpr uint64_t s(float value) { return filled(std::bit_cast<uint32_t>(value)); }
// The shift pushes the upper single's filler out of the 64 bits and low32 drops the other, so
// ps(1, 2) is 0x3f80000040000000.
constexpr uint64_t ps(float upper, float lower) { return s(upper) << 32 | low32(s(lower)); }

/// These take f2, f4 and f6 to f0.
constexpr uint32_t unary(FP_formats format, unsigned function) {
  return 0x46001000 | format << 21 | function;
}
constexpr uint32_t binary(FP_formats format, unsigned function) {
  return unary(format, function) | 4 << 16;
}
constexpr uint32_t fused(FP_formats format, unsigned function) {
  // The base word names f6 as the operand to add. The format sits in the low three bits here, so
  // `function` has to be a multiple of 8.
  return 0x4cc41000 | function | format;
}

// Causes with their flags, and other bits of the control register.
constexpr uint32_t inexact = 0x1004, underflow = 0x2008, overflow = 0x4010, by_zero = 0x8020,
                   invalid = 0x10040;
// Conditions 1 to 7 occupy bits 25 to 31, since flush takes bit 24 after condition 0. A compare
// into condition 3 therefore sets 1 << 27.
constexpr uint32_t cc0 = 1 << 23, flush = 1 << 24;
// A clear top fraction bit marks a quiet NaN on this processor, the reverse of the x86 convention.
// 0x7ff8000000000001 is thus a signalling one: the move copies it unchanged, while the negation
// raises invalid.
constexpr uint64_t quiet_nan = 0x7ff7ffffffffffff;

// A row holds the operands, f0 afterwards, the bits added to the control register and that
// register's starting value. Fields left out are 0: nothing raised, rounding to nearest.
TEST(fpu, instructions) {
  const struct {
    uint32_t word;
    uint64_t a, b, result;
    uint32_t raised, control;
  } cases[] = {
      {binary(fmt_single, 0), s(1), s(0x1p-30), s(1), inexact},
      {binary(fmt_double, 1), d(1), d(3), d(-2)},
      {binary(fmt_single, 2), s(0x1p100), s(0x1p100), filled(0x7f800000), inexact | overflow},
      {binary(fmt_single, 2), s(0x1p-100), s(0x1p-30), s(0x1p-130)},
      {binary(fmt_single, 2), s(0x1p-100), s(0x1p-30), s(0), inexact | underflow, flush},
      {binary(fmt_single, 3), s(1), s(3), filled(0x3eaaaaab), inexact},
      {binary(fmt_single, 3), s(1), s(3), filled(0x3eaaaaaa), inexact, round_to_zero},
      {binary(fmt_single, 3), s(0), s(0), filled(0x7fbfffff), invalid},
      {binary(fmt_double, 3), d(1), d(0), 0x7ff0000000000000, by_zero},
      {unary(fmt_double, 4), d(9), 0, d(3)},
      {unary(fmt_double, 5), d(-9), 0, d(9)},
      {unary(fmt_double, 6), 0x7ff8000000000001, 0, 0x7ff8000000000001},
      {unary(fmt_double, 7), 0x7ff8000000000001, 0, quiet_nan, invalid},
      {unary(fmt_double, 21), d(4), 0, d(0.25)},
      {unary(fmt_double, 22), d(4), 0, d(0.5)},
      {unary(fmt_double, 8), d(3.5), 0, 4, inexact},
      {unary(fmt_double, 9), d(-0x1p63), 0, 0x8000000000000000},
      {unary(fmt_single, 10), s(0.01), 0, 1, inexact},
      {unary(fmt_single, 11), s(-0.01), 0, all_ones, inexact},
      {unary(fmt_double, 12), d(-2.5), 0, filled(-2), inexact},
      {unary(fmt_double, 13), d(-2.5), 0, filled(-2), inexact},
      {unary(fmt_double, 14), d(-2.5), 0, filled(-2), inexact},
      {unary(fmt_double, 15), d(-2.5), 0, filled(-3), inexact},
      {unary(fmt_double, 36), d(2.5), 0, filled(3), inexact, round_upward},
      {unary(fmt_double, 36), d(0x1p31 - 0.25), 0, filled(0x7fffffff), invalid},
      {unary(fmt_double, 37), quiet_nan, 0, 0x7fffffffffffffff, invalid},
      {unary(fmt_double, 32), 0xfff0000000000001, 0, filled(0x7fbfffff)},
      {unary(fmt_long, 32), (1 << 24) + 1, 0, s(0x1p24), inexact},
      {unary(fmt_word, 33), filled(-7), 0, d(-7)},
      {unary(fmt_single, 33), s(0x1p-149), 0, d(0x1p-149)},
      // With -1 to add. The product is rounded first, and loses its last bit.
      {fused(fmt_single, 32), s(1 + 0x1p-12), s(1 + 0x1p-12), s(0x1p-11), inexact},
      {fused(fmt_single, 40), s(2), s(3), s(7)},
      {fused(fmt_single, 48), s(2), s(3), s(-5)},
      {fused(fmt_single, 56), s(2), s(3), s(-7)},
      {binary(fmt_double, 48 + 4), d(1), d(2), 0, cc0},
      {binary(fmt_double, 48 + 6) | 3 << 8, d(0), d(-0.0), 0, 1 << 27},
      {binary(fmt_double, 48 + 2), quiet_nan, d(2), 0},
      {binary(fmt_double, 48 + 11), quiet_nan, d(2), 0, cc0 | invalid},
      {unary(fmt_double, 18), d(5), 0, d(5)},
      {unary(fmt_single, 19), s(5), 0, s(0)},
      {unary(fmt_ps, 17) | 1 << 16, ps(1, 2), 0, ps(0, 2), 0, cc0},
  };
  for (const auto &[word, a, b, result, raised, control] : cases) {
    machine m;
    // f0 starts at 0, which a compare leaves alone. The paired conditional move in the last row
    // also keeps it in the upper half: condition 0 is set and condition 1 is not, so only the
    // lower 2 moves.
    m.cpu().fgr = {0, 0, a, 0, b, 0, s(-1)};
    m[SIM_MIPS_FCR31] = control;
    EXPECT_EQ(m.run({word}), 0);
    EXPECT_EQ(m.cpu().fgr[0], result) << std::hex << word;
    EXPECT_EQ(m[SIM_MIPS_FCR31], control | raised) << std::hex << word;
  }
}

TEST(fpu, an_enabled_exception_changes_only_the_cause) {
  machine m;
  m.cpu().fgr = {d(9), 0, d(1)};
  m[t0] = 0x400;
  EXPECT_EQ(m.run({0x44c8f800, binary(fmt_double, 3)}), sigfpe);  // ctc1 t0,$31
  EXPECT_EQ(m.position(), 1);
  // This is the enable 0x400 plus the cause 0x8000. The flag 0x20, which the untrapped division in
  // the table above also sets, stays clear.
  EXPECT_EQ(m[SIM_MIPS_FCR31], 0x8400);
  EXPECT_EQ(m.cpu().fgr[0], d(9));
  // 0x1080 holds the inexact cause, bit 12, together with its enable, bit 7, so the write to the
  // control register traps without any arithmetic.
  m[t0] = 0x1080;
  EXPECT_EQ(m.run({0x44c8f800}), sigfpe);

  machine conversion;
  conversion.cpu().fgr = {d(9), 0, quiet_nan};
  conversion[SIM_MIPS_FCR31] = 0x800;
  EXPECT_EQ(conversion.run({unary(fmt_double, 36)}), sigfpe);  // cvt.w.d
  EXPECT_EQ(conversion[SIM_MIPS_FCR31], 0x10800);
  EXPECT_EQ(conversion.cpu().fgr[0], d(9));
}

TEST(fpu, transfers_and_branches) {
  machine m("-E little");
  // Bit 31 is condition 7, set here. The likely branch on false is not taken and cancels its slot;
  // the branch on true runs its slot and skips the last addition, so a3 gets 10 alone.
  m[t0] = data_address, m[t1] = 8, m[t2] = 0x80000001, m[SIM_MIPS_FCR31] = 0x80000000;
  m.run({0x448a1000,                                           // mtc1  t2,f2
         0x4d091009,                                           // sdxc1 f2,t1(t0)
         immediate(49, t0, 4, 12),                             // lwc1  f4,12(t0)
         0x44241000, 0x44052000,                               // dmfc1 a0,f2; mfc1 a1,f4
         0x4446f800,                                           // cfc1  a2,$31
         0x451e0002, addiu(a3, a3, 1),                         // bc1fl cc7
         0x451d0002, addiu(a3, a3, 10), addiu(a3, a3, 100)});  // bc1t cc7
  EXPECT_EQ(m[a0], 0xdeadc0de80000001);
  EXPECT_EQ(m[a1], 0xffffffffdeadc0de);
  EXPECT_EQ(m[a2], 0xffffffff80000000);
  EXPECT_EQ(m[a3], 10);
}

TEST(fpu, reading_in_another_format_spoils_a_register) {
  machine m;
  m[t0] = data_address;
  // mov.d settles f2 as a double. mov.s then finds the wrong format, yields the default NaN and
  // marks f2 unknown, which the final sdc1 cannot store, so the run aborts.
  EXPECT_EQ(m.run({unary(fmt_double, 6), unary(fmt_single, 6), immediate(61, t0, 2, 0)}), sigabrt);
  EXPECT_EQ(
      m.output(),
      "FPR 2 (format double) being accessed with format single - setting to unknown (PC = 0x80001004)\n"
      "FATAL: Simulator error \"Unrecognised FP format in ValueFPR ()\"\n\n");
  EXPECT_EQ(m.cpu().fgr[0], filled(0x7fbfffff));
}

TEST(fpu, views_of_the_control_register) {
  machine m;
  store_fcr(m.cpu(), 0, fcr_condition_codes, 0x83);
  store_fcr(m.cpu(), 0, fcr_exceptions, 0x1f87);
  // Bit 2 of this view is flush, bit 24 of the whole register, so 0x106 contributes 0x01000102.
  // The exceptions view above contributes just 0x1004 of its 0x1f87.
  store_fcr(m.cpu(), 0, fcr_enables, 0x106);
  EXPECT_EQ(m[SIM_MIPS_FCR31], 0x83801106);
  EXPECT_EQ(value_fcr(m.cpu(), fcr_condition_codes), 0x83);
  EXPECT_EQ(value_fcr(m.cpu(), fcr_exceptions), 0x1004);
  EXPECT_EQ(value_fcr(m.cpu(), fcr_enables), 0x106);
}

TEST(fpu, paired_and_iterative_operations) {
  machine m;
  const fp_context pair{m.cpu(), 0, fmt_ps}, wide{m.cpu(), 0, fmt_double};
  EXPECT_EQ(fp_binary(pair, sim_fpu_sub, ps(5, 7), ps(1, 2)), ps(4, 5));
  EXPECT_EQ(fp_rsqrt(pair, ps(4, 16)), ps(0.5, 0.25));
  EXPECT_EQ(fp_add_r(pair, ps(5, 7), ps(1, 2)), ps(12, 3));
  EXPECT_EQ(fp_mul_r(pair, ps(5, 7), ps(1, 2)), ps(35, 2));
  // The second step returns a correction term: 1 - 2 * 0.25 is 0.5 and 1 - 3 * 1 is -2. The
  // square-root form on the next line also halves it.
  EXPECT_EQ(fp_recip2(pair, ps(2, 3), ps(0.25, 1)), ps(0.5, -2));
  EXPECT_EQ(fp_rsqrt2(wide, d(2), d(0.25)), d(0.25));
  EXPECT_EQ(fp_rsqrt1(wide, d(16)), d(0.25));
  EXPECT_EQ(m[SIM_MIPS_FCR31], 0);
  // The estimate for -0 is the negative single of largest magnitude, not an infinity, although
  // by_zero is still raised.
  EXPECT_EQ(fp_recip1(pair, ps(-0.0, 4)), 0xff7fffff3e800000);
  EXPECT_EQ(m[SIM_MIPS_FCR31], by_zero);
  EXPECT_EQ(convert_ps(pair, round_downward, ps(1.5, -1.5), fmt_word), 0x00000001fffffffe);
  EXPECT_EQ(convert_ps({m.cpu(), 0, fmt_word}, round_nearest, 0x00000001fffffffe, fmt_ps),
            ps(1, -2));
  // On absolute values, 1 < 2 holds in the upper half and 3 < 2 fails in the lower. The upper half
  // reports to condition 1, hence the value 2.
  fp_cmp(pair, ps(1, -3), ps(2, 2), true, 4, 0);
  EXPECT_EQ(value_fcr(m.cpu(), fcr_condition_codes), 2);
}

}  // namespace
