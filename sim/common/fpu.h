// Software floating point, bit-exact whatever the host's unit does.
//
// Singles and doubles are unpacked into one working record with guard bits to spare. An operation
// never rounds and never traps: it returns status flags, and the caller rounds the result to its
// precision and packs it. NaNs follow the MIPS legacy rule: top fraction bit set means signalling.
#pragma once

#include <cstdint>
#include <string>

enum sim_fpu_class {
  sim_fpu_class_zero,
  sim_fpu_class_snan,
  sim_fpu_class_qnan,
  sim_fpu_class_number,
  sim_fpu_class_denorm,
  sim_fpu_class_infinity,
};

struct sim_fpu {
  static constexpr int NR_FRAC_GUARD = 60;  ///< The position of a number's leading one.
  static constexpr std::uint64_t IMPLICIT_1 = std::uint64_t{1} << NR_FRAC_GUARD;
  static constexpr std::uint64_t IMPLICIT_2 = IMPLICIT_1 << 1;

  sim_fpu_class kind = sim_fpu_class_zero;
  bool sign = false;  ///< Set when negative.
  /// Of a number or denormal: in [IMPLICIT_1, IMPLICIT_2), bit 0 being sticky. Of a NaN: the
  /// payload, aligned the same way.
  std::uint64_t fraction = 0;
  int normal_exp = 0;  ///< Unbiased; denormals are normalised too.
};

inline constexpr sim_fpu sim_fpu_zero{};
inline constexpr sim_fpu sim_fpu_qnan{sim_fpu_class_qnan};
inline constexpr sim_fpu sim_fpu_one{sim_fpu_class_number, false, sim_fpu::IMPLICIT_1, 0};
inline constexpr sim_fpu sim_fpu_two{sim_fpu_class_number, false, sim_fpu::IMPLICIT_1, 1};
inline constexpr sim_fpu sim_fpu_max32{sim_fpu_class_number, false, 0x1fffffe000000000, 127};
inline constexpr sim_fpu sim_fpu_max64{sim_fpu_class_number, false, 0x1fffffffffffff00, 1023};

enum sim_fpu_round {
  sim_fpu_round_default,  ///< Do not round.
  sim_fpu_round_near,     ///< Ties go to even.
  sim_fpu_round_zero,
  sim_fpu_round_up,
  sim_fpu_round_down,
};

/// Flags that say what becomes of results below the normal range.
enum sim_fpu_denorm {
  sim_fpu_denorm_default = 0,
  sim_fpu_denorm_underflow_inexact = 1,  ///< Underflow even when rounded back into range.
  sim_fpu_denorm_zero = 2,               ///< Flush to zero.
};

/// A set of the flags below.
using sim_fpu_status = unsigned;

enum : sim_fpu_status {
  sim_fpu_status_invalid_snan = 0x1,
  sim_fpu_status_invalid_qnan = 0x2,
  sim_fpu_status_invalid_isi = 0x4,   ///< Infinity minus infinity.
  sim_fpu_status_invalid_idi = 0x8,   ///< Infinity divided by infinity.
  sim_fpu_status_invalid_zdz = 0x10,  ///< Zero divided by zero.
  sim_fpu_status_invalid_imz = 0x20,  ///< Infinity times zero.
  sim_fpu_status_invalid_cvi = 0x40,  ///< No integer has this value.
  sim_fpu_status_invalid_div0 = 0x80,
  sim_fpu_status_invalid_cmp = 0x100,
  sim_fpu_status_invalid_sqrt = 0x200,
  sim_fpu_status_rounded = 0x400,  ///< Rounded away from zero.
  sim_fpu_status_inexact = 0x800,
  sim_fpu_status_overflow = 0x1000,
  sim_fpu_status_underflow = 0x2000,
  sim_fpu_status_denorm = 0x4000,
};

template <typename Value>
struct sim_fpu_outcome {
  Value value;
  sim_fpu_status status = 0;
};

using sim_fpu_result = sim_fpu_outcome<sim_fpu>;

// Classification.

enum sim_fpu_category {
  SIM_FPU_IS_SNAN = 1,
  SIM_FPU_IS_QNAN,
  SIM_FPU_IS_NINF,
  SIM_FPU_IS_PINF,
  SIM_FPU_IS_NNUMBER,
  SIM_FPU_IS_PNUMBER,
  SIM_FPU_IS_NDENORM,
  SIM_FPU_IS_PDENORM,
  SIM_FPU_IS_NZERO,
  SIM_FPU_IS_PZERO,
};

inline bool sim_fpu_is_snan(const sim_fpu &f) { return f.kind == sim_fpu_class_snan; }
inline bool sim_fpu_is_qnan(const sim_fpu &f) { return f.kind == sim_fpu_class_qnan; }
inline bool sim_fpu_is_nan(const sim_fpu &f) { return sim_fpu_is_snan(f) || sim_fpu_is_qnan(f); }
inline bool sim_fpu_is_zero(const sim_fpu &f) { return f.kind == sim_fpu_class_zero; }
inline bool sim_fpu_is_infinity(const sim_fpu &f) { return f.kind == sim_fpu_class_infinity; }
inline bool sim_fpu_is_denorm(const sim_fpu &f) { return f.kind == sim_fpu_class_denorm; }
inline bool sim_fpu_is_number(const sim_fpu &f) {
  return f.kind == sim_fpu_class_number || sim_fpu_is_denorm(f);
}
sim_fpu_category sim_fpu_is(const sim_fpu &f);

// Unpacking and packing. Packing rounds any guard bits to nearest and gives every quiet NaN the
// canonical payload.

struct sim_fpu_words {
  std::uint32_t high;
  std::uint32_t low;
};

sim_fpu sim_fpu_32to(std::uint32_t bits);
sim_fpu sim_fpu_64to(std::uint64_t bits);
sim_fpu sim_fpu_232to(sim_fpu_words words);
sim_fpu sim_fpu_d2(double value);
std::uint32_t sim_fpu_to32(const sim_fpu &f);
std::uint64_t sim_fpu_to64(const sim_fpu &f);
sim_fpu_words sim_fpu_to232(const sim_fpu &f);
double sim_fpu_2d(const sim_fpu &f);

/// Make a number from, and give back, the `precision` bits that follow the leading one.
sim_fpu sim_fpu_fractionto(bool sign, int normal_exp, std::uint64_t fraction, int precision);
std::uint64_t sim_fpu_tofraction(const sim_fpu &f, int precision);
/// The top guard bits: eight of a double, seven of a single.
std::uint64_t sim_fpu_guard(const sim_fpu &f, bool is_double);
inline bool sim_fpu_sign(const sim_fpu &f) { return f.sign; }
inline int sim_fpu_exp(const sim_fpu &f) { return f.normal_exp; }
inline std::uint64_t sim_fpu_fraction(const sim_fpu &f) { return f.fraction; }

// Rounding, to a value that the format holds exactly or to a whole number. A value below the
// normal range that loses bits underflows when it is tiny, which is judged after rounding at the
// format's full precision, as though the exponent had no lower bound.

sim_fpu_result sim_fpu_round_32(sim_fpu f, sim_fpu_round round, sim_fpu_denorm denorm);
sim_fpu_result sim_fpu_round_64(sim_fpu f, sim_fpu_round round, sim_fpu_denorm denorm);
sim_fpu_result sim_fpu_round_integral(sim_fpu f, sim_fpu_round round);

// Integers. Conversion to an integer truncates and saturates; `round` only decides whether a
// value just below the most negative 32-bit integer is inexact or invalid.

sim_fpu sim_fpu_i32to(std::int32_t value);
sim_fpu sim_fpu_u32to(std::uint32_t value);
sim_fpu sim_fpu_i64to(std::int64_t value);
sim_fpu sim_fpu_u64to(std::uint64_t value);
sim_fpu_outcome<std::int32_t> sim_fpu_to32i(const sim_fpu &f, sim_fpu_round round);
sim_fpu_outcome<std::int64_t> sim_fpu_to64i(const sim_fpu &f, sim_fpu_round round);
std::uint32_t sim_fpu_to32u(const sim_fpu &f);
std::uint64_t sim_fpu_to64u(const sim_fpu &f);

// Arithmetic. Unlike IEEE 754, the minimum or maximum of equal infinities is a NaN.

/// The sign of an exact zero sum depends on the mode in which the sum is to be rounded: x + (-x)
/// is -0 when rounding down. Without a mode, the sum is to be rounded to nearest.
sim_fpu_result sim_fpu_add(const sim_fpu &l, const sim_fpu &r, sim_fpu_round round);
sim_fpu_result sim_fpu_sub(const sim_fpu &l, const sim_fpu &r, sim_fpu_round round);
sim_fpu_result sim_fpu_add(const sim_fpu &l, const sim_fpu &r);
sim_fpu_result sim_fpu_sub(const sim_fpu &l, const sim_fpu &r);
sim_fpu_result sim_fpu_mul(const sim_fpu &l, const sim_fpu &r);
sim_fpu_result sim_fpu_div(const sim_fpu &l, const sim_fpu &r);
sim_fpu_result sim_fpu_min(const sim_fpu &l, const sim_fpu &r);
sim_fpu_result sim_fpu_max(const sim_fpu &l, const sim_fpu &r);
sim_fpu_result sim_fpu_inv(const sim_fpu &r);
sim_fpu_result sim_fpu_sqrt(const sim_fpu &r);
sim_fpu_result sim_fpu_abs(const sim_fpu &r);
sim_fpu_result sim_fpu_neg(const sim_fpu &r);

// Comparison, at double precision. With a NaN every answer is false, that of "ne" included.

sim_fpu_outcome<bool> sim_fpu_eq(const sim_fpu &l, const sim_fpu &r);
sim_fpu_outcome<bool> sim_fpu_ne(const sim_fpu &l, const sim_fpu &r);
sim_fpu_outcome<bool> sim_fpu_lt(const sim_fpu &l, const sim_fpu &r);
sim_fpu_outcome<bool> sim_fpu_le(const sim_fpu &l, const sim_fpu &r);
sim_fpu_outcome<bool> sim_fpu_gt(const sim_fpu &l, const sim_fpu &r);
sim_fpu_outcome<bool> sim_fpu_ge(const sim_fpu &l, const sim_fpu &r);
// The answers alone.
inline bool sim_fpu_is_eq(const sim_fpu &l, const sim_fpu &r) { return sim_fpu_eq(l, r).value; }
inline bool sim_fpu_is_ne(const sim_fpu &l, const sim_fpu &r) { return sim_fpu_ne(l, r).value; }
inline bool sim_fpu_is_lt(const sim_fpu &l, const sim_fpu &r) { return sim_fpu_lt(l, r).value; }
inline bool sim_fpu_is_le(const sim_fpu &l, const sim_fpu &r) { return sim_fpu_le(l, r).value; }
inline bool sim_fpu_is_gt(const sim_fpu &l, const sim_fpu &r) { return sim_fpu_gt(l, r).value; }
inline bool sim_fpu_is_ge(const sim_fpu &l, const sim_fpu &r) { return sim_fpu_ge(l, r).value; }
/// The category of l - r.
sim_fpu_category sim_fpu_cmp(const sim_fpu &l, const sim_fpu &r);

// Printing.

/// The value in binary, with at most `digits` fraction bits.
std::string sim_fpu_print_fpu(const sim_fpu &f, int digits = sim_fpu::NR_FRAC_GUARD);
std::string sim_fpu_print_status(sim_fpu_status status);
