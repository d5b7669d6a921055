// The floating-point unit's operations, from register contents to register contents.
//
// Each unpacks its operands, computes in software, rounds as the control register says, and records
// the outcome there, which may raise the floating-point exception. The format is single, double or
// paired single; no instruction of this processor does arithmetic on the last.
#pragma once

#include "sim/mips/fp_registers.h"

namespace mips_sim {

/// The instruction on whose behalf an operation is done.
struct fp_context {
  sim_cpu &cpu;
  address_word cia;
  FP_formats format;
};

using fp_unary_function = sim_fpu_result (*)(const sim_fpu &);
/// Takes the mode in which the result is to be rounded, which decides the sign of a zero sum.
using fp_binary_function = sim_fpu_result (*)(const sim_fpu &, const sim_fpu &, sim_fpu_round);

/// An operation whose result before rounding does not depend on the mode.
template <sim_fpu_result (*Operation)(const sim_fpu &, const sim_fpu &)>
sim_fpu_result regardless_of_mode(const sim_fpu &l, const sim_fpu &r, sim_fpu_round) {
  return Operation(l, r);
}

constexpr fp_word ps_upper(fp_word pair) { return pair >> 32; }
constexpr fp_word ps_lower(fp_word pair) { return low32(pair); }
/// Joins two singles as they stand: moving a paired single interprets neither half.
constexpr fp_word pack_ps(fp_word upper, fp_word lower) { return upper << 32 | low32(lower); }

fp_word fp_unary(const fp_context &context, fp_unary_function function, fp_word op);
/// Negation or absolute value. Unlike other operations, they keep the sign that the software
/// floating point gives a quiet NaN: its own under negation, plus under absolute value.
fp_word fp_sign_operation(const fp_context &context, fp_unary_function function, fp_word op);
fp_word fp_binary(const fp_context &context, fp_binary_function function, fp_word op1, fp_word op2);

/// What to do with a rounded product: the operation is not fused.
struct fp_accumulation {
  fp_binary_function combine;  ///< Takes the product, then the third operand.
  bool negate = false;         ///< Flips the sign of the rounded result, even of a NaN.
  int scale = 0;               ///< Added to the product's exponent.
};

fp_word fp_mac(const fp_context &context, const fp_accumulation &how, fp_word op1, fp_word op2,
               fp_word op3);
fp_word fp_rsqrt(const fp_context &context, fp_word op);

/// Sets condition code `cc` and, for the upper halves of paired singles, the next one.
void fp_cmp(const fp_context &context, fp_word op1, fp_word op2, bool absolute, unsigned condition,
            unsigned cc);

/// From the context's format, which may also be word or long.
fp_word convert(const fp_context &context, fp_rounding rounding, fp_word op, FP_formats to);

/// Between paired singles and, for `fmt_word`, paired words.
fp_word convert_ps(const fp_context &context, fp_rounding rounding, fp_word op, FP_formats to);

/// Reductions of paired singles: each operand's two halves give one half of the result.
fp_word fp_add_r(const fp_context &context, fp_word op1, fp_word op2);
fp_word fp_mul_r(const fp_context &context, fp_word op1, fp_word op2);

/// The first step, and the correction, of an iterated reciprocal or reciprocal square root.
fp_word fp_recip1(const fp_context &context, fp_word op);
fp_word fp_rsqrt1(const fp_context &context, fp_word op);
fp_word fp_recip2(const fp_context &context, fp_word op1, fp_word op2);
fp_word fp_rsqrt2(const fp_context &context, fp_word op1, fp_word op2);

}  // namespace mips_sim
