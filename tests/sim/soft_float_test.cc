// Software floating point, against the host's unit and where it differs from that.

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>
#include <random>

#include "sim/common/fpu.h"

namespace {

// Checks the software floating point library in two ways: random operands go through it and
// through the host's unit in four rounding modes, and tables fix the results for NaNs, signed
// zeros, denormals and conversions. Values travel from raw bits to the unpacked form, through an
// operation, then through rounding and back to bits. Operations and rounding report their status
// separately, so a comparison with the host has to join the two. The host's rounding mode is
// global state, set for each pass and put back at the end.
sim_fpu number(double value) { return sim_fpu_d2(value); }

constexpr int ieee_flags = FE_INEXACT | FE_UNDERFLOW | FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

/// The host's flags for a status. The host judges tininess after rounding, as the processor does.
int host_flags(sim_fpu_status status) {
  // The library tells the kinds of invalid operation apart where the host has one flag, so they
  // are merged. Division by zero has a flag of its own, and the remaining status bits, such as
  // those for rounded and denormal, have no counterpart and are dropped.
  constexpr sim_fpu_status invalid = sim_fpu_status_invalid_snan | sim_fpu_status_invalid_isi |
                                     sim_fpu_status_invalid_idi | sim_fpu_status_invalid_zdz |
                                     sim_fpu_status_invalid_imz | sim_fpu_status_invalid_sqrt;
  return (status & sim_fpu_status_inexact ? FE_INEXACT : 0) |
         (status & sim_fpu_status_underflow ? FE_UNDERFLOW : 0) |
         (status & sim_fpu_status_overflow ? FE_OVERFLOW : 0) |
         (status & sim_fpu_status_invalid_div0 ? FE_DIVBYZERO : 0) |
         (status & invalid ? FE_INVALID : 0);
}

/// What the host computes, with the flags that it raises on the way.
template <typename Float>
std::pair<Float, int> on_host(auto operation) {
  std::feclearexcept(FE_ALL_EXCEPT);
  // Volatile makes the operation happen between clearing and reading the flags; otherwise it could
  // be moved or computed in advance, and the flags would be lost.
  const volatile Float value = operation();
  return {value, std::fetestexcept(ieee_flags)};
}

// The type that pack returns must be as wide as Float, or the bit casts do not compile. Both
// instances share the operand patterns below.
template <typename Float>
void compare_with_host(auto unpack, auto round, auto pack) {
  using bits = decltype(pack(sim_fpu_zero));
  const std::pair<int, sim_fpu_round> modes[] = {{FE_TONEAREST, sim_fpu_round_near},
                                                 {FE_TOWARDZERO, sim_fpu_round_zero},
                                                 {FE_UPWARD, sim_fpu_round_up},
                                                 {FE_DOWNWARD, sim_fpu_round_down}};
  // The fixed seed gives the same operands in each run, so a failure can be repeated.
  std::mt19937_64 random(1);
  for (const auto &[host_mode, mode] : modes) {
    std::fesetround(host_mode);
    for (int i = 0; i < 20000; ++i) {
      // Half the pairs are close in size, so that sums cancel and round; some cancel exactly.
      // Some products of a fraction of all ones with half the smallest normal number fall just
      // below the normal range, where rounding to a denormal may carry into it.
      const bool is_near_normal = i % 64 == 3;
      // For singles the near-normal value starts from 0x3fffffff, just under 2. Times 0x00400000,
      // which is 2^-127, it gives a product just under 2^-126. For doubles the shift by 2 clears
      // the sign and the top exponent bit, leaving a positive number below 2.
      const bits left = is_near_normal ? std::bit_cast<bits>(Float(2)) - 1 - random() % 4
                                       : random() >> (i % 16 == 0 ? 2 : 0);
      // The shift by 7 leaves the sign and the top six exponent bits equal to those of left, so
      // the sizes are close. The lowest bit of i / 2 then flips the sign in alternate pairs, which
      // lets both the sum and the difference cancel.
      const bits right =
          is_near_normal ? std::bit_cast<bits>(std::numeric_limits<Float>::min()) >> 1
          : i % 32 == 1  ? left
          : i % 2        ? random()
                         : left ^ (bits(random()) >> 7) ^ (bits(i / 2) << (8 * sizeof(bits) - 1));
      const volatile Float a = std::bit_cast<Float>(left), b = std::bit_cast<Float>(right);
      const sim_fpu l = unpack(left), r = unpack(right);
      const auto check = [&](const sim_fpu_result &ours, Float expected) {
        // The host's NaN patterns need not be the library's, so NaN results are left out here.
        // Invalid operations are covered by the table of special results.
        if (std::isnan(expected)) return;
        const sim_fpu rounded = round(ours.value, mode, sim_fpu_denorm_default).value;
        EXPECT_EQ(pack(rounded), std::bit_cast<bits>(expected)) << std::hex << left << " " << right;
      };
      // The same, and the flags of the operation and its rounding too.
      const auto check_flags = [&](const sim_fpu_result &ours, std::pair<Float, int> expected) {
        if (std::isnan(expected.first)) return;
        check(ours, expected.first);
        // The host rounds as part of the operation and raises the flags of both together.
        const sim_fpu_status status =
            ours.status | round(ours.value, mode, sim_fpu_denorm_default).status;
        EXPECT_EQ(host_flags(status), expected.second) << std::hex << left << " " << right;
      };
      check_flags(sim_fpu_add(l, r, mode), on_host<Float>([&] { return a + b; }));
      check_flags(sim_fpu_sub(l, r, mode), on_host<Float>([&] { return a - b; }));
      check_flags(sim_fpu_mul(l, r), on_host<Float>([&] { return a * b; }));
      check_flags(sim_fpu_div(l, r), on_host<Float>([&] { return a / b; }));
      check_flags(sim_fpu_sqrt(l), on_host<Float>([&] { return std::sqrt(a); }));
      // The rounding to an integer is compared by value alone, because nearbyint does not raise
      // the inexact flag.
      check(sim_fpu_round_integral(l, mode), std::nearbyint(a));
      // The shift varies the size from full 64-bit numbers down to 0 or -1, so some conversions
      // are exact and others must round.
      const volatile std::int64_t integer = static_cast<std::int64_t>(random()) >> i % 64;
      check({sim_fpu_i64to(integer)}, static_cast<Float>(integer));
    }
  }
  // Later tests in the same process would otherwise compute with the last mode, downward.
  std::fesetround(FE_TONEAREST);
}

TEST(soft_float, singles_agree_with_the_host) {
  compare_with_host<float>(sim_fpu_32to, sim_fpu_round_32, sim_fpu_to32);
}

TEST(soft_float, doubles_agree_with_the_host) {
  compare_with_host<double>(sim_fpu_64to, sim_fpu_round_64, sim_fpu_to64);
}

TEST(soft_float, special_results) {
  const sim_fpu infinity = number(INFINITY), one = sim_fpu_one, zero = sim_fpu_zero;
  // In this encoding a set top fraction bit marks a signalling NaN. Thus 0xffc00001 signals, while
  // 0x7fbfffff, with that bit clear, is the quiet NaN that invalid operations give.
  const sim_fpu signalling = sim_fpu_32to(0xffc00001);
  // For the denormal cases, 2^-127 is exactly 0x00400000 and so raises no underflow, while 2^-150
  // rounded up becomes the smallest denormal, 1, and does.
  const struct {
    sim_fpu_result result;
    std::uint32_t bits;
    const char *status;
  } cases[] = {
      {sim_fpu_div(zero, zero), 0x7fbfffff, "ZDZ"},
      {sim_fpu_div(infinity, infinity), 0x7fbfffff, "IDI"},
      {sim_fpu_div(number(-1), zero), 0xff800000, "/"},
      {sim_fpu_sub(infinity, infinity), 0x7fbfffff, "ISI"},
      {sim_fpu_mul(zero, infinity), 0x7fbfffff, "IMZ"},
      {sim_fpu_sqrt(number(-1)), 0x7fbfffff, "SQRT"},
      {sim_fpu_sqrt(number(-0.0)), 0x80000000, ""},
      {sim_fpu_sub(number(-0.0), zero), 0x80000000, ""},
      {sim_fpu_sub(one, one), 0, ""},
      {sim_fpu_sub(one, one, sim_fpu_round_down), 0x80000000, ""},
      {sim_fpu_add(zero, number(-0.0), sim_fpu_round_down), 0x80000000, ""},
      {sim_fpu_add(zero, zero, sim_fpu_round_down), 0, ""},
      {sim_fpu_add(one, number(0x1p-70)), 0x3f800000, "X"},
      {sim_fpu_sub(sim_fpu_qnan, signalling), 0xffbfffff, "SNaN"},
      {sim_fpu_abs(signalling), 0x7fbfffff, "SNaN"},
      {sim_fpu_neg(sim_fpu_qnan), 0x7fbfffff, ""},
      {{signalling}, 0xffc00001, ""},
      {sim_fpu_min(infinity, infinity), 0x7fbfffff, "ISI"},
      {sim_fpu_min(zero, number(-0.0)), 0x80000000, ""},
      {sim_fpu_min(number(0.5), zero), 0, ""},
      {sim_fpu_min(infinity, one), 0x3f800000, ""},
      {sim_fpu_max(number(-3), number(-2)), 0xc0000000, ""},
      {sim_fpu_round_32(number(0x1p128), sim_fpu_round_zero, sim_fpu_denorm_default), 0x7f7fffff,
       "X,O"},
      {sim_fpu_round_32(number(0x1p-150), sim_fpu_round_up, sim_fpu_denorm_default), 1, "R,X,U,D"},
      {sim_fpu_round_32(number(0x1p-127), sim_fpu_round_near, sim_fpu_denorm_default), 0x00400000,
       "D"},
      {sim_fpu_round_32(number(0x1p-127), sim_fpu_round_near, sim_fpu_denorm_zero), 0, "X,U"},
      {sim_fpu_round_32(number(0x1.ffffffp-127), sim_fpu_round_near,
                        sim_fpu_denorm_underflow_inexact),
       0x00800000, "R,X,U"},
      // Tiny however the denormal rounds, and not tiny when full precision reaches 2^-126.
      {sim_fpu_round_32(number(0x1.fffffep-127), sim_fpu_round_near, sim_fpu_denorm_default),
       0x00800000, "R,X,U"},
      {sim_fpu_round_32(number(0x1.fffffdp-127), sim_fpu_round_up, sim_fpu_denorm_default),
       0x00800000, "R,X,U"},
      {sim_fpu_round_32(number(0x1.ffffffp-127), sim_fpu_round_near, sim_fpu_denorm_default),
       0x00800000, "R,X"},
  };
  for (const auto &each : cases) {
    // The pointer difference prints the index of the failing row.
    EXPECT_EQ(sim_fpu_to32(each.result.value), each.bits) << &each - cases;
    EXPECT_EQ(sim_fpu_print_status(each.result.status), each.status) << &each - cases;
  }
  EXPECT_FALSE(sim_fpu_ne(one, sim_fpu_qnan).value);
  EXPECT_TRUE(sim_fpu_ge(zero, number(-0.0)).value);
  // The comparison gives the class of the difference: 1 - 2 is a negative number.
  EXPECT_EQ(sim_fpu_cmp(one, sim_fpu_two), SIM_FPU_IS_NNUMBER);
}

TEST(soft_float, conversion_to_integers) {
  // The fraction is cut off even when rounding up, so 2.9 gives 2. The mode matters at the limit:
  // -2^31 - 0.5 goes to -2^31 to nearest, which fits, but to -2^31 - 1 downward, which does not.
  const struct {
    double value;
    sim_fpu_round round;
    std::int32_t result;
    const char *status;
  } cases[] = {
      {2.9, sim_fpu_round_up, 2, "X"},
      {-0x1p31, sim_fpu_round_down, INT32_MIN, ""},
      {-0x1p31 - 0.5, sim_fpu_round_near, INT32_MIN, "X"},
      {-0x1p31 - 0.5, sim_fpu_round_down, INT32_MIN, "CVI"},
      {-0x1p31 - 1, sim_fpu_round_near, INT32_MIN, "CVI"},
      {0x1p31, sim_fpu_round_near, INT32_MAX, "CVI"},
      {NAN, sim_fpu_round_near, INT32_MIN, "CVI"},
  };
  for (const auto &[value, round, result, status] : cases) {
    EXPECT_EQ(sim_fpu_to32i(number(value), round).value, result) << value;
    EXPECT_EQ(sim_fpu_print_status(sim_fpu_to32i(number(value), round).status), status) << value;
  }
  // Unsigned conversions saturate at both ends.
  EXPECT_EQ(sim_fpu_to32u(number(-1)), 0);
  EXPECT_EQ(sim_fpu_to32u(number(0x1p32)), UINT32_MAX);
  // The value has 60 significant bits, more than a double's 53, so it is built from an integer
  // instead of through number().
  EXPECT_EQ(sim_fpu_to64u(sim_fpu_u64to(0xfffffffffffffff0)), 0xfffffffffffffff0);
}

TEST(soft_float, printing_and_raw_fractions) {
  EXPECT_EQ(sim_fpu_print_fpu(number(-0.75), 6), "-1.1000,00*2^-1");
  EXPECT_EQ(sim_fpu_print_fpu(sim_fpu_32to(0x7fc00000), 2), "+0.10*SignalNaN");
  // Exponent 2 with the two fraction bits 01 is binary 1.01 times 4, which is 5. The next check
  // goes back with four bits: 0100 is 4.
  EXPECT_EQ(sim_fpu_2d(sim_fpu_fractionto(false, 2, 1, 2)), 5.0);
  EXPECT_EQ(sim_fpu_tofraction(number(5), 4), 4);
  // 2^-24 is half of a single's last place at 1, so the guard bits hold 0x40 and nothing below it.
  EXPECT_EQ(sim_fpu_guard(number(1 + 0x1p-24), false), 0x40);
}

}  // namespace
