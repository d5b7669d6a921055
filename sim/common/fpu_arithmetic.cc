// Software floating point: arithmetic, comparison and printing.

#include <algorithm>
#include <bit>
#include <functional>
#include <optional>
#include <tuple>

#include "pallum/text.h"
#include "sim/common/fpu.h"

namespace {

using uint128 = unsigned __int128;

// Computes on unpacked operands, where a number is worth fraction / IMPLICIT_1 times two to
// normal_exp and its fraction runs from IMPLICIT_1 up to, but not including, IMPLICIT_2. The
// arithmetic settles NaNs, infinities and zeros by class first, and then does integer arithmetic
// on the fractions. Results are not rounded to a format: lost bits are marked in a sticky low bit,
// and sim_fpu_round_32 or sim_fpu_round_64 does the rounding afterwards. The relational tests go
// through the host's double instead.
constexpr int NR_FRAC_GUARD = sim_fpu::NR_FRAC_GUARD;
constexpr std::uint64_t IMPLICIT_1 = sim_fpu::IMPLICIT_1;
constexpr std::uint64_t IMPLICIT_2 = sim_fpu::IMPLICIT_2;

sim_fpu with_sign(sim_fpu f, bool sign) {
  f.sign = sign;
  return f;
}

sim_fpu_result quieted(sim_fpu nan) {
  nan.kind = sim_fpu_class_qnan;
  return {nan, sim_fpu_status_invalid_snan};
}

/// The result of any operation on two operands of which one is a NaN.
std::optional<sim_fpu_result> nan_result(const sim_fpu &l, const sim_fpu &r) {
  // Signalling NaNs come before quiet ones on either side: with a quiet l and a signalling r, the
  // answer is r quieted plus the invalid flag. Between two of the same class, l wins.
  if (sim_fpu_is_snan(l)) return quieted(l);
  if (sim_fpu_is_snan(r)) return quieted(r);
  if (sim_fpu_is_qnan(l)) return sim_fpu_result{l};
  if (sim_fpu_is_qnan(r)) return sim_fpu_result{r};
  return std::nullopt;
}

sim_fpu_status inexact_if(bool bits_lost) {
  return bits_lost ? sim_fpu_status{sim_fpu_status_inexact} : 0;
}

/// A number whose lowest bit records that something was lost below it.
sim_fpu_result sticky_number(bool sign, std::uint64_t fraction, int exponent, bool bits_lost) {
  return {{sim_fpu_class_number, sign, fraction | bits_lost, exponent}, inexact_if(bits_lost)};
}

std::int64_t signed_fraction(bool sign, std::uint64_t fraction) {
  return static_cast<std::int64_t>(sign ? -fraction : fraction);
}

/// The sum of two zeros, or of two numbers that cancel exactly. As IEEE 754 has it, x + (-x) is
/// -0 when rounding down and +0 otherwise, while x + x keeps the sign of x.
sim_fpu zero_sum(bool l_sign, bool r_sign, sim_fpu_round round) {
  const bool down = round == sim_fpu_round_down;
  return with_sign(sim_fpu_zero, down ? l_sign || r_sign : l_sign && r_sign);
}

/// Adds two numbers; `large` has the greater or equal exponent. An addend too small to reach the
/// guard bits still leaves a sticky bit, which decides how a directed mode rounds.
sim_fpu_result add_numbers(const sim_fpu &large, const sim_fpu &small, sim_fpu_round round) {
  const int shift = large.normal_exp - small.normal_exp;
  // A shift of 64 or more would be undefined, so distant addends skip it and contribute just the
  // sticky bit.
  const bool is_below_guard = shift >= NR_FRAC_GUARD;
  const std::uint64_t aligned = is_below_guard ? 0 : small.fraction >> shift;
  const bool bits_lost = is_below_guard || aligned << shift != small.fraction;
  // The sticky bit joins before the addition, so that subtracting a lost remnant leaves the sum
  // just under the larger operand rather than equal to it.
  const std::int64_t sum = signed_fraction(large.sign, large.fraction) +
                           signed_fraction(small.sign, aligned | bits_lost);
  // This needs equal exponents and fractions: an addend shifted by one or more is below IMPLICIT_1
  // and cannot cancel the larger.
  if (sum == 0) return {zero_sum(large.sign, small.sign, round)};

  sim_fpu f{sim_fpu_class_number, sum < 0, static_cast<std::uint64_t>(std::abs(sum)),
            large.normal_exp};
  if (f.fraction >= IMPLICIT_2) {
    f.fraction = f.fraction >> 1 | (f.fraction & 1);
    ++f.normal_exp;
  } else {
    // Cancellation leaves leading zeros to shift away. For 1 - 0.75 the aligned fractions leave
    // 0.25, so cancelled is 2 and the result is 1.0 with exponent -2.
    const int cancelled = std::countl_zero(f.fraction) - std::countl_zero(IMPLICIT_1);
    f.fraction <<= cancelled;
    f.normal_exp -= cancelled;
  }
  return {f, inexact_if(bits_lost)};
}

/// Orders values that are not NaNs by magnitude.
bool magnitude_exceeds(const sim_fpu &l, const sim_fpu &r) {
  if (sim_fpu_is_zero(l) || sim_fpu_is_infinity(r)) return false;
  if (sim_fpu_is_zero(r) || sim_fpu_is_infinity(l)) return true;
  return std::tie(l.normal_exp, l.fraction) > std::tie(r.normal_exp, r.fraction);
}

/// The operand that lies further in the direction of `sign`.
sim_fpu_result extreme(const sim_fpu &l, const sim_fpu &r, bool sign) {
  if (const auto nan = nan_result(l, r)) return *nan;
  if (l.sign != r.sign) return {l.sign == sign ? l : r};
  if (sim_fpu_is_infinity(l) && sim_fpu_is_infinity(r)) {
    return {sim_fpu_qnan, sim_fpu_status_invalid_isi};
  }
  // Among negatives the larger magnitude is the smaller value. For -3 and -2 the minimum has both
  // sides of the test true and takes -3; the maximum has them differ and takes -2.
  return {magnitude_exceeds(l, r) == (l.sign == sign) ? l : r};
}

// A NaN makes the answer false whatever the relation, so with one sim_fpu_ne is not the negation
// of sim_fpu_eq; the status tells the cases apart.
template <typename Relation>
sim_fpu_outcome<bool> compare(const sim_fpu &l, const sim_fpu &r, Relation holds) {
  if (sim_fpu_is_snan(l) || sim_fpu_is_snan(r)) return {false, sim_fpu_status_invalid_snan};
  if (sim_fpu_is_qnan(l) || sim_fpu_is_qnan(r)) return {false, sim_fpu_status_invalid_qnan};
  // Operands that pack to the same double compare as equal, even if their unpacked fractions
  // differ.
  return {holds(sim_fpu_2d(l), sim_fpu_2d(r))};
}

std::string fraction_digits(std::uint64_t fraction, int digits) {
  constexpr int group_size = 4;
  const int count = digits < 0 ? NR_FRAC_GUARD : std::min(digits, NR_FRAC_GUARD);
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && i % group_size == 0) text += ',';
    text += (fraction >> (NR_FRAC_GUARD - 1 - i)) & 1 ? '1' : '0';
  }
  return text;
}

}  // namespace

sim_fpu_result sim_fpu_add(const sim_fpu &l, const sim_fpu &r, sim_fpu_round round) {
  if (const auto nan = nan_result(l, r)) return *nan;
  if (sim_fpu_is_infinity(l)) {
    if (sim_fpu_is_infinity(r) && l.sign != r.sign)
      return {sim_fpu_qnan, sim_fpu_status_invalid_isi};
    return {l};
  }
  if (sim_fpu_is_infinity(r)) return {r};
  if (sim_fpu_is_zero(l)) return {sim_fpu_is_zero(r) ? zero_sum(l.sign, r.sign, round) : r};
  if (sim_fpu_is_zero(r)) return {l};
  return l.normal_exp >= r.normal_exp ? add_numbers(l, r, round) : add_numbers(r, l, round);
}

sim_fpu_result sim_fpu_sub(const sim_fpu &l, const sim_fpu &r, sim_fpu_round round) {
  // A NaN's sign is left alone, so the NaN returned has the operand's own sign.
  return sim_fpu_add(l, sim_fpu_is_nan(r) ? r : with_sign(r, !r.sign), round);
}

sim_fpu_result sim_fpu_add(const sim_fpu &l, const sim_fpu &r) {
  return sim_fpu_add(l, r, sim_fpu_round_near);
}

sim_fpu_result sim_fpu_sub(const sim_fpu &l, const sim_fpu &r) {
  return sim_fpu_sub(l, r, sim_fpu_round_near);
}

sim_fpu_result sim_fpu_mul(const sim_fpu &l, const sim_fpu &r) {
  if (const auto nan = nan_result(l, r)) return *nan;
  const bool sign = l.sign != r.sign;
  const bool has_zero = sim_fpu_is_zero(l) || sim_fpu_is_zero(r);
  if (sim_fpu_is_infinity(l) || sim_fpu_is_infinity(r)) {
    if (has_zero) return {sim_fpu_qnan, sim_fpu_status_invalid_imz};
    return {{sim_fpu_class_infinity, sign}};
  }
  if (has_zero) return {{sim_fpu_class_zero, sign}};

  const uint128 product = uint128{l.fraction} * r.fraction;
  // Two fractions in [1, 2) have a product in [1, 4), so at most one extra shift is needed: 1.5 *
  // 1.5 is 2.25, kept as 1.125 with the exponent raised by one.
  const int carry = product >> NR_FRAC_GUARD >= IMPLICIT_2;
  const int shift = NR_FRAC_GUARD + carry;
  const auto fraction = static_cast<std::uint64_t>(product >> shift);
  return sticky_number(sign, fraction, l.normal_exp + r.normal_exp + carry,
                       uint128{fraction} << shift != product);
}

sim_fpu_result sim_fpu_div(const sim_fpu &l, const sim_fpu &r) {
  if (const auto nan = nan_result(l, r)) return *nan;
  const bool sign = l.sign != r.sign;
  if (sim_fpu_is_infinity(l) || sim_fpu_is_zero(l)) {
    if (r.kind != l.kind) return {with_sign(l, sign)};
    return {sim_fpu_qnan,
            sim_fpu_is_zero(l) ? sim_fpu_status_invalid_zdz : sim_fpu_status_invalid_idi};
  }
  if (sim_fpu_is_infinity(r)) return {{sim_fpu_class_zero, sign}};
  // Only a finite non-zero l gets this far, so neither 0 / 0 nor infinity / 0 raises this flag.
  if (sim_fpu_is_zero(r)) return {{sim_fpu_class_infinity, sign}, sim_fpu_status_invalid_div0};

  // The quotient is formed with two more bits, which are folded into the sticky bit.
  constexpr int extra_bits = 2;
  // When l's fraction is the smaller, the quotient would fall below 1, so the numerator is doubled
  // and the exponent lowered. For 1 / 1.5 this gives 1.333 with exponent -1.
  const int borrow = l.fraction < r.fraction;
  const uint128 numerator = uint128{l.fraction} << (NR_FRAC_GUARD + extra_bits + borrow);
  const auto quotient = static_cast<std::uint64_t>(numerator / r.fraction);
  const std::uint64_t fraction = quotient >> extra_bits | (quotient % (1 << extra_bits) != 0);
  return sticky_number(sign, fraction, l.normal_exp - r.normal_exp - borrow,
                       uint128{quotient} * r.fraction != numerator);
}

sim_fpu_result sim_fpu_inv(const sim_fpu &r) { return sim_fpu_div(sim_fpu_one, r); }

sim_fpu_result sim_fpu_sqrt(const sim_fpu &r) {
  if (sim_fpu_is_snan(r)) return {sim_fpu_qnan, sim_fpu_status_invalid_snan};
  if (sim_fpu_is_qnan(r)) return {sim_fpu_qnan};
  // Tested before the sign, so the root of -0 is -0 and not invalid.
  if (sim_fpu_is_zero(r)) return {r};
  if (r.sign) return {sim_fpu_qnan, sim_fpu_status_invalid_sqrt};
  if (sim_fpu_is_infinity(r)) return {r};

  // One bit of the root at a time, from the top.
  std::uint64_t remainder = r.fraction << (r.normal_exp & 1);
  std::uint64_t root = 0;
  // An odd exponent has already doubled the remainder, so what is left to halve is even. Adding
  // bit to root raises its square in proportion to 2 * root + bit, and doubling the remainder each
  // turn keeps that scale. For 2.25, held as 1.125 with exponent 1, the remainder starts at 2.25,
  // falls to 1.25, doubles to 2.5 and is used up by the trial 2.5, giving 1.5.
  for (std::uint64_t bit = IMPLICIT_1; bit != 0; bit >>= 1) {
    if (const std::uint64_t trial = 2 * root + bit; trial <= remainder) {
      remainder -= trial;
      root |= bit;
    }
    remainder *= 2;
  }
  // The shift rounds down for negative exponents, which matches the doubling above: exponent -3
  // doubles the fraction and becomes -2.
  return sticky_number(false, root, r.normal_exp >> 1, remainder != 0);
}

sim_fpu_result sim_fpu_abs(const sim_fpu &r) {
  const sim_fpu magnitude = with_sign(r, false);
  return sim_fpu_is_snan(r) ? quieted(magnitude) : sim_fpu_result{magnitude};
}

sim_fpu_result sim_fpu_neg(const sim_fpu &r) {
  if (sim_fpu_is_snan(r)) return quieted(r);
  return {sim_fpu_is_qnan(r) ? r : with_sign(r, !r.sign)};
}

sim_fpu_result sim_fpu_min(const sim_fpu &l, const sim_fpu &r) { return extreme(l, r, true); }

sim_fpu_result sim_fpu_max(const sim_fpu &l, const sim_fpu &r) { return extreme(l, r, false); }

sim_fpu_outcome<bool> sim_fpu_eq(const sim_fpu &l, const sim_fpu &r) {
  return compare(l, r, std::equal_to());
}

sim_fpu_outcome<bool> sim_fpu_ne(const sim_fpu &l, const sim_fpu &r) {
  return compare(l, r, std::not_equal_to());
}

sim_fpu_outcome<bool> sim_fpu_lt(const sim_fpu &l, const sim_fpu &r) {
  return compare(l, r, std::less());
}

sim_fpu_outcome<bool> sim_fpu_le(const sim_fpu &l, const sim_fpu &r) {
  return compare(l, r, std::less_equal());
}

sim_fpu_outcome<bool> sim_fpu_gt(const sim_fpu &l, const sim_fpu &r) { return sim_fpu_lt(r, l); }

sim_fpu_outcome<bool> sim_fpu_ge(const sim_fpu &l, const sim_fpu &r) { return sim_fpu_le(r, l); }

// Classifies the difference and drops its status. Equal finite numbers give SIM_FPU_IS_PZERO, but
// -0 against +0 gives SIM_FPU_IS_NZERO, because -0 - +0 is -0.
sim_fpu_category sim_fpu_cmp(const sim_fpu &l, const sim_fpu &r) {
  return sim_fpu_is(sim_fpu_sub(l, r).value);
}

std::string sim_fpu_print_fpu(const sim_fpu &f, int digits) {
  const std::string sign = f.sign ? "-" : "+";
  switch (f.kind) {
  case sim_fpu_class_zero: return sign + "0.0";
  case sim_fpu_class_infinity: return sign + "INF";
  case sim_fpu_class_snan: return sign + "0." + fraction_digits(f.fraction, digits) + "*SignalNaN";
  case sim_fpu_class_qnan: return sign + "0." + fraction_digits(f.fraction, digits) + "*QuietNaN";
  default:
    return sign + "1." + fraction_digits(f.fraction, digits) +
           string_printf("*2^%+d", f.normal_exp);
  }
}

std::string sim_fpu_print_status(sim_fpu_status status) {
  // One label for each flag, from bit 0 upwards.
  static constexpr const char *labels[] = {"SNaN", "QNaN", "ISI", "IDI", "ZDZ", "IMZ", "CVI", "/",
                                           "CMP",  "SQRT", "R",   "X",   "O",   "U",   "D"};
  std::string text;
  // Labels are tied to flags by position alone, so their order must follow the bits: with bits 10
  // and 11 set the text is R,X. No flags give an empty string.
  for (const char *label : labels) {
    if (status & 1) text.append(text.empty() ? "" : ",").append(label);
    status >>= 1;
  }
  return text;
}
