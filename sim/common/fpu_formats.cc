// Software floating point: packing, rounding and conversion to and from integers.

#include <bit>
#include <limits>

#include "sim/common/fpu.h"
#include "sim/common/io.h"

namespace {

// Moves values between packed IEEE bits, integers and the unpacked form used for arithmetic. The
// templates take the layout from ieee_format, so single and double share the same steps. The usual
// path is unpack, an operation, round_to, then pack; rounding has to come before packing, because
// pack reports no status, rounds normal numbers to nearest and cuts off numbers below the normal
// range. round_fraction does the rounding for formats and for whole numbers alike, while the
// conversions to integer types truncate without it.
constexpr int NR_FRAC_GUARD = sim_fpu::NR_FRAC_GUARD;
constexpr std::uint64_t IMPLICIT_1 = sim_fpu::IMPLICIT_1;
constexpr std::uint64_t IMPLICIT_2 = sim_fpu::IMPLICIT_2;

constexpr std::uint64_t bit(int position) { return std::uint64_t{1} << position; }
constexpr std::uint64_t low_bits(int count) { return bit(count) - 1; }

template <int FractionBits, int ExponentBits>
struct ieee_format {
  static constexpr int fraction_bits = FractionBits;
  static constexpr int guard_bits = NR_FRAC_GUARD - FractionBits;
  static constexpr int sign_position = FractionBits + ExponentBits;
  static constexpr int EXPMAX = (1 << ExponentBits) - 1;
  static constexpr int bias = EXPMAX / 2;
  static constexpr int min_exponent = 1 - bias;
  static constexpr int max_exponent = bias;
  static constexpr std::uint64_t infinity = std::uint64_t{EXPMAX} << FractionBits;
  // A set top fraction bit marks a signalling NaN here, the reverse of x86, so NaN bits from such
  // a host change class when unpacked.
  static constexpr std::uint64_t signalling_bit = bit(FractionBits - 1);
};

using single_format = ieee_format<23, 8>;
using double_format = ieee_format<52, 11>;

/// How far a non-zero value's leading one lies below where a number has it.
int distance_to_leading_one(std::uint64_t value) {
  return std::countl_zero(value) - std::countl_zero(IMPLICIT_1);
}

template <typename Format>
sim_fpu unpack(std::uint64_t bits) {
  const bool sign = (bits >> Format::sign_position) & 1;
  const int exponent = (bits >> Format::fraction_bits) & Format::EXPMAX;
  const std::uint64_t fraction = (bits & low_bits(Format::fraction_bits)) << Format::guard_bits;
  if (exponent == Format::EXPMAX) {
    if (fraction == 0) return {sim_fpu_class_infinity, sign};
    return {bits & Format::signalling_bit ? sim_fpu_class_snan : sim_fpu_class_qnan, sign,
            fraction};
  }
  if (exponent != 0) {
    return {sim_fpu_class_number, sign, fraction | IMPLICIT_1, exponent - Format::bias};
  }
  if (fraction == 0) return {sim_fpu_class_zero, sign};
  // Denormals are normalised, so the exponent may go below min_exponent. The smallest single has
  // its one 23 places down and becomes IMPLICIT_1 with exponent -126 - 23 = -149.
  const int shift = distance_to_leading_one(fraction);
  return {sim_fpu_class_denorm, sign, fraction << shift, Format::min_exponent - shift};
}

/// Whether a directed mode rounds away from zero for this sign.
bool directed_away(sim_fpu_round round, bool sign) {
  return round == (sign ? sim_fpu_round_down : sim_fpu_round_up);
}

/// Rounds off the low `guard_bits` bits. The fraction becomes 0 when all of it is rounded off.
sim_fpu_status round_fraction(sim_fpu &f, int guard_bits, sim_fpu_round round) {
  // guard_bits may be as large as NR_FRAC_GUARD + 1; then the whole fraction is lost, and rounding
  // away brings it back as IMPLICIT_1 with the exponent one higher.
  const std::uint64_t lost = f.fraction & low_bits(guard_bits);
  if (lost == 0 || round == sim_fpu_round_default) return 0;

  const std::uint64_t unit = bit(guard_bits);
  const std::uint64_t half = unit / 2;
  // Ties go to even: with two guard bits, low bits 110 round up to 1000 while 010 round down to
  // 000.
  const bool away = round == sim_fpu_round_near
                        ? lost > half || (lost == half && (f.fraction & unit))
                        : directed_away(round, f.sign);
  f.fraction -= lost;
  if (!away) return sim_fpu_status_inexact;
  f.fraction += unit;
  // Rounding 1.11...1 up reaches 2.0, so the fraction is halved to stay in range. Callers must
  // check the exponent again.
  if (f.fraction >= IMPLICIT_2) {
    f.fraction >>= 1;
    ++f.normal_exp;
  }
  return sim_fpu_status_inexact | sim_fpu_status_rounded;
}

template <typename Format>
std::uint64_t pack_number(sim_fpu f) {
  SIM_ASSERT(nullptr, f.fraction >= IMPLICIT_1 && f.fraction < IMPLICIT_2);
  // Bits that do not fit the denormal are cut off, not rounded. An exponent of -149 in a single
  // shifts the leading one down 23 places to the last bit.
  if (f.normal_exp < Format::min_exponent) {
    const int shift = Format::min_exponent - f.normal_exp;
    return shift > Format::fraction_bits ? 0 : f.fraction >> Format::guard_bits >> shift;
  }
  // Changes nothing when the number was already rounded to this format. A carry may raise the
  // exponent, so the overflow test comes after.
  round_fraction(f, Format::guard_bits, sim_fpu_round_near);
  if (f.normal_exp > Format::max_exponent) return Format::infinity;
  const std::uint64_t exponent = f.normal_exp + Format::bias;
  return exponent << Format::fraction_bits | (f.fraction - IMPLICIT_1) >> Format::guard_bits;
}

template <typename Format>
std::uint64_t pack(const sim_fpu &f) {
  const std::uint64_t sign = std::uint64_t{f.sign} << Format::sign_position;
  switch (f.kind) {
  case sim_fpu_class_zero: return sign;
  case sim_fpu_class_infinity: return sign | Format::infinity;
  // The fraction of a quiet NaN is not kept; the bits below the signalling bit are set instead,
  // which for a positive single gives 0x7fbfffff. Some fraction bit must be set, or the pattern
  // would be an infinity.
  case sim_fpu_class_qnan: return sign | Format::infinity | (Format::signalling_bit - 1);
  case sim_fpu_class_snan:
    return sign | Format::infinity | Format::signalling_bit | f.fraction >> Format::guard_bits;
  default: return sign | pack_number<Format>(f);
  }
}

/// Makes `f` zero or, when the mode rounds away, the smallest denormal.
template <typename Format>
sim_fpu_status underflow(sim_fpu &f, sim_fpu_round round) {
  if (round == sim_fpu_round_default) return 0;
  if (!directed_away(round, f.sign)) f.kind = sim_fpu_class_zero;
  f.normal_exp = Format::min_exponent - Format::fraction_bits;
  f.fraction = IMPLICIT_1;
  return sim_fpu_status_inexact | sim_fpu_status_underflow;
}

/// Makes `f` infinite or, when the mode rounds towards zero, the largest finite number.
template <typename Format>
sim_fpu_status overflow(sim_fpu &f, sim_fpu_round round) {
  if (round == sim_fpu_round_default) return 0;
  if (round == sim_fpu_round_near || directed_away(round, f.sign)) f.kind = sim_fpu_class_infinity;
  f.normal_exp = Format::max_exponent;
  // All ones at the format's precision: one unit in the last place below 2.0.
  f.fraction = IMPLICIT_2 - bit(Format::guard_bits);
  return sim_fpu_status_inexact | sim_fpu_status_overflow;
}

/// Whether a value below the normal range stays there when rounded to the format's precision as
/// though the exponent had no lower bound. IEEE 754 leaves the choice of when a result counts as
/// tiny open; the processor judges it after rounding so, which can differ from rounding to a
/// denormal: that may carry up to the smallest normal number where full precision does not.
template <typename Format>
bool is_tiny_after_rounding(sim_fpu f, sim_fpu_round round) {
  // f is a copy, so the caller's number stays unrounded.
  round_fraction(f, Format::guard_bits, round);
  return f.normal_exp < Format::min_exponent;
}

template <typename Format>
sim_fpu_status round_below_range(sim_fpu &f, sim_fpu_round round, sim_fpu_denorm denorm) {
  // Each step below min_exponent costs one more bit: a single at exponent -130 has 4 extra guard
  // bits and keeps 19 of its 23.
  const int guard_bits = Format::guard_bits + (Format::min_exponent - f.normal_exp);
  // Beyond NR_FRAC_GUARD + 1 the value is less than half the smallest denormal, for a single an
  // exponent below -150, so rounding to nearest gives zero.
  if (guard_bits > NR_FRAC_GUARD + 1 || (denorm & sim_fpu_denorm_zero)) {
    return underflow<Format>(f, round);
  }
  // Has to run before round_fraction changes f.
  const bool is_tiny = is_tiny_after_rounding<Format>(f, round);
  const sim_fpu_status status = round_fraction(f, guard_bits, round);
  if (f.fraction == 0) return status | underflow<Format>(f, round);

  const sim_fpu_status lost_precision =
      status & sim_fpu_status_inexact ? status | sim_fpu_status_underflow : status;
  // Still below the range means a denormal, flagged even when exact; underflow is added only if
  // bits were lost. A carry up to min_exponent skips this and leaves the class alone.
  if (f.normal_exp < Format::min_exponent) {
    f.kind = sim_fpu_class_denorm;
    return lost_precision | sim_fpu_status_denorm;
  }
  return is_tiny || (denorm & sim_fpu_denorm_underflow_inexact) ? lost_precision : status;
}

template <typename Format>
sim_fpu_status round_to(sim_fpu &f, sim_fpu_round round, sim_fpu_denorm denorm) {
  if (sim_fpu_is_snan(f)) {
    f.kind = sim_fpu_class_qnan;
    return sim_fpu_status_invalid_snan;
  }
  if (!sim_fpu_is_number(f)) return 0;
  SIM_ASSERT(nullptr, f.fraction >= IMPLICIT_1 && f.fraction < IMPLICIT_2);
  if (f.normal_exp < Format::min_exponent) return round_below_range<Format>(f, round, denorm);
  if (f.normal_exp > Format::max_exponent) return overflow<Format>(f, round);

  const sim_fpu_status status = round_fraction(f, Format::guard_bits, round);
  // Rounding can carry past max_exponent, as when the largest fraction rounds up, so the range is
  // tested again.
  return f.normal_exp > Format::max_exponent ? status | overflow<Format>(f, round) : status;
}

sim_fpu from_magnitude(bool sign, std::uint64_t magnitude) {
  if (magnitude == 0) return sim_fpu_zero;
  const int shift = distance_to_leading_one(magnitude);
  const std::uint64_t fraction =
      shift >= 0 ? magnitude << shift : magnitude >> -shift | ((magnitude & low_bits(-shift)) != 0);
  // The exponent is the position of the leading one: 5 has it at bit 2 and becomes 1.25 with
  // exponent 2.
  return {sim_fpu_class_number, sign, fraction, NR_FRAC_GUARD - shift};
}

/// The whole part of a number whose exponent is from 0 to 63.
std::uint64_t whole_part(const sim_fpu &f) {
  const int shift = f.normal_exp - NR_FRAC_GUARD;
  return shift >= 0 ? f.fraction << shift : f.fraction >> -shift;
}

// Truncates towards zero whatever the mode; round matters just at the most negative value.
template <typename Integer>
sim_fpu_outcome<Integer> to_signed(const sim_fpu &f, sim_fpu_round round) {
  using limits = std::numeric_limits<Integer>;
  if (sim_fpu_is_zero(f)) return {0};
  if (sim_fpu_is_nan(f)) return {limits::min(), sim_fpu_status_invalid_cvi};

  const sim_fpu_outcome<Integer> saturated{f.sign ? limits::min() : limits::max(),
                                           sim_fpu_status_invalid_cvi};
  // limits::digits is 31 for a 32-bit result. An exponent equal to it passes for now, because
  // -2^31 still fits.
  if (sim_fpu_is_infinity(f) || f.normal_exp > limits::digits) return saturated;
  if (f.normal_exp < 0) return {0, sim_fpu_status_inexact};

  const std::uint64_t magnitude = whole_part(f);
  const bool exact =
      f.normal_exp >= NR_FRAC_GUARD || (f.fraction & low_bits(NR_FRAC_GUARD - f.normal_exp)) == 0;
  if (f.normal_exp == limits::digits) {
    const bool is_most_negative = f.sign && magnitude == bit(limits::digits);
    // -2147483648.5 truncates to the most negative 32-bit value and is accepted as inexact, except
    // when rounding down, which would need -2147483649.
    if (!is_most_negative || (!exact && round == sim_fpu_round_down)) return saturated;
  }
  // Negating as unsigned keeps the most negative value from overflowing.
  return {static_cast<Integer>(f.sign ? -magnitude : magnitude),
          exact ? 0 : sim_fpu_status{sim_fpu_status_inexact}};
}

template <typename Integer>
Integer to_unsigned(const sim_fpu &f) {
  using limits = std::numeric_limits<Integer>;
  // Out-of-range input is clamped without a status: negatives and NaNs give 0, and values of
  // 2^digits or more give the maximum.
  if (sim_fpu_is_zero(f) || sim_fpu_is_nan(f) || f.sign) return 0;
  if (sim_fpu_is_infinity(f) || f.normal_exp >= limits::digits) return limits::max();
  return f.normal_exp < 0 ? 0 : static_cast<Integer>(whole_part(f));
}

}  // namespace

sim_fpu_category sim_fpu_is(const sim_fpu &f) {
  switch (f.kind) {
  case sim_fpu_class_snan: return SIM_FPU_IS_SNAN;
  case sim_fpu_class_qnan: return SIM_FPU_IS_QNAN;
  case sim_fpu_class_infinity: return f.sign ? SIM_FPU_IS_NINF : SIM_FPU_IS_PINF;
  case sim_fpu_class_number: return f.sign ? SIM_FPU_IS_NNUMBER : SIM_FPU_IS_PNUMBER;
  case sim_fpu_class_denorm: return f.sign ? SIM_FPU_IS_NDENORM : SIM_FPU_IS_PDENORM;
  default: return f.sign ? SIM_FPU_IS_NZERO : SIM_FPU_IS_PZERO;
  }
}

sim_fpu sim_fpu_32to(std::uint32_t bits) { return unpack<single_format>(bits); }

sim_fpu sim_fpu_64to(std::uint64_t bits) { return unpack<double_format>(bits); }

sim_fpu sim_fpu_232to(sim_fpu_words words) {
  return sim_fpu_64to(std::uint64_t{words.high} << 32 | words.low);
}

sim_fpu sim_fpu_d2(double value) { return sim_fpu_64to(std::bit_cast<std::uint64_t>(value)); }

std::uint32_t sim_fpu_to32(const sim_fpu &f) {
  return static_cast<std::uint32_t>(pack<single_format>(f));
}

std::uint64_t sim_fpu_to64(const sim_fpu &f) { return pack<double_format>(f); }

sim_fpu_words sim_fpu_to232(const sim_fpu &f) {
  const std::uint64_t bits = sim_fpu_to64(f);
  return {static_cast<std::uint32_t>(bits >> 32), static_cast<std::uint32_t>(bits)};
}

double sim_fpu_2d(const sim_fpu &f) {
  return std::bit_cast<double>(
      sim_fpu_to64(sim_fpu_is_snan(f) ? sim_fpu{sim_fpu_class_qnan, f.sign} : f));
}

// precision is the number of fraction bits supplied; the leading one is added here, and
// sim_fpu_tofraction strips it again.
sim_fpu sim_fpu_fractionto(bool sign, int normal_exp, std::uint64_t fraction, int precision) {
  const int shift = NR_FRAC_GUARD - precision;
  const std::uint64_t aligned = shift >= 0 ? fraction << shift : fraction >> -shift;
  return {sim_fpu_class_number, sign, aligned | IMPLICIT_1, normal_exp};
}

std::uint64_t sim_fpu_tofraction(const sim_fpu &f, int precision) {
  const int shift = NR_FRAC_GUARD - precision;
  const std::uint64_t fraction = f.fraction & ~IMPLICIT_1;
  return shift >= 0 ? fraction >> shift : fraction << -shift;
}

std::uint64_t sim_fpu_guard(const sim_fpu &f, bool is_double) {
  constexpr int single_bits_shown = 7;
  if (is_double) return f.fraction & low_bits(double_format::guard_bits);
  // For a single, just the top 7 guard bits are returned; the lower ones, sticky bit included, are
  // dropped.
  return (f.fraction & low_bits(single_format::guard_bits)) >>
         (single_format::guard_bits - single_bits_shown);
}

sim_fpu_result sim_fpu_round_32(sim_fpu f, sim_fpu_round round, sim_fpu_denorm denorm) {
  const sim_fpu_status status = round_to<single_format>(f, round, denorm);
  return {f, status};
}

sim_fpu_result sim_fpu_round_64(sim_fpu f, sim_fpu_round round, sim_fpu_denorm denorm) {
  const sim_fpu_status status = round_to<double_format>(f, round, denorm);
  return {f, status};
}

sim_fpu_result sim_fpu_round_integral(sim_fpu f, sim_fpu_round round) {
  // From exponent NR_FRAC_GUARD upwards the fraction has no bits below the units place.
  if (!sim_fpu_is_number(f) || f.normal_exp >= NR_FRAC_GUARD || round == sim_fpu_round_default) {
    return {f};
  }
  // Handled apart because round_fraction would otherwise be asked for more than NR_FRAC_GUARD + 1
  // guard bits.
  if (f.normal_exp < -1) {  // less than one half
    if (!directed_away(round, f.sign))
      return {{sim_fpu_class_zero, f.sign}, sim_fpu_status_inexact};
    return {{sim_fpu_class_number, f.sign, IMPLICIT_1, 0},
            sim_fpu_status_inexact | sim_fpu_status_rounded};
  }
  // The units bit becomes the rounding unit. To nearest, 2.5 is a tie beside an even 2 and gives
  // 2, while 0.75 loses its whole fraction and comes back as 1.
  const sim_fpu_status status = round_fraction(f, NR_FRAC_GUARD - f.normal_exp, round);
  return {f.fraction == 0 ? sim_fpu{sim_fpu_class_zero, f.sign} : f, status};
}

sim_fpu sim_fpu_i32to(std::int32_t value) { return sim_fpu_i64to(value); }

sim_fpu sim_fpu_u32to(std::uint32_t value) { return sim_fpu_u64to(value); }

sim_fpu sim_fpu_i64to(std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  // The magnitude is formed unsigned, so the lowest 64-bit integer gives 2^63 without overflow.
  return from_magnitude(value < 0, value < 0 ? -bits : bits);
}

sim_fpu sim_fpu_u64to(std::uint64_t value) { return from_magnitude(false, value); }

sim_fpu_outcome<std::int32_t> sim_fpu_to32i(const sim_fpu &f, sim_fpu_round round) {
  return to_signed<std::int32_t>(f, round);
}

sim_fpu_outcome<std::int64_t> sim_fpu_to64i(const sim_fpu &f, sim_fpu_round round) {
  return to_signed<std::int64_t>(f, round);
}

std::uint32_t sim_fpu_to32u(const sim_fpu &f) { return to_unsigned<std::uint32_t>(f); }

std::uint64_t sim_fpu_to64u(const sim_fpu &f) { return to_unsigned<std::uint64_t>(f); }
