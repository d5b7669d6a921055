/*
 * Carries out floating-point operations in software, on numbers unpacked from their register
 * formats. A `calculation` lives for one operation: its steps pass their outcomes through `take`,
 * which gathers the status, and `finish` hands that status to the control register once.
 * Arithmetic gives its steps to `apply`, which unpacks the operands, runs the steps on the value
 * or on both halves of a pair, and packs the result. Comparisons and conversions call `finish`
 * themselves, because their operand and result formats differ.
 */
#include "sim/mips/fp_operations.h"

#include <limits>
#include <optional>

namespace mips_sim {
namespace {

// The bits of a comparison's condition.
enum : unsigned { if_unordered = 1, if_equal = 2, if_less = 4, signals_on_unordered = 8 };

// This is 1.0 with an exponent of -1, the half that `fp_rsqrt2` subtracts.
constexpr sim_fpu one_half{sim_fpu_class_number, false, sim_fpu::IMPLICIT_1, -1};

/// The sign of each value that the format has.
constexpr fp_word sign_bits(FP_formats format) {
  // A single gets the bit in its upper half as well, where it does no harm, as only the low 32
  // bits of a single are stored.
  return format == fmt_double ? fp_word{1} << 63 : pack_ps(1u << 31, 1u << 31);
}

/// The steps of one operation, and the status that they gather.
class calculation {
public:
  calculation(const fp_context &context, fp_rounding rounding)
      : context_(context), round_(rounding_mode(rounding)) {}
  explicit calculation(const fp_context &context)
      : calculation(context, current_rounding(context.cpu)) {}

  template <typename Value>
  Value take(const sim_fpu_outcome<Value> &outcome) {
    // A step's status counts only if its outcome comes through here.
    status_ |= outcome.status;
    return outcome.value;
  }

  sim_fpu round(const sim_fpu &f, FP_formats format) {
    // Every format but double rounds to 32 bits, which covers each half of a paired single.
    const auto round_to_format = format == fmt_double ? sim_fpu_round_64 : sim_fpu_round_32;
    return take(round_to_format(f, round_, denorm_mode(context_.cpu)));
  }

  /// Takes the result of a step and rounds it to the operation's format.
  sim_fpu rounded(const sim_fpu_result &step) { return round(take(step), context_.format); }

  /// The same, but the halves of a paired single are left for packing to round.
  sim_fpu rounded_unless_paired(const sim_fpu_result &step) {
    return context_.format == fmt_ps ? take(step) : rounded(step);
  }

  /// An integer that is out of range is invalid, and not inexact as well. Whatever the value, an
  /// invalid conversion gives the largest integer.
  template <typename Integer>
  Integer to_integer(const sim_fpu &f,
                     sim_fpu_outcome<Integer> (*truncate)(const sim_fpu &, sim_fpu_round)) {
    // Rounding to a whole number comes first, so the truncation has no fraction left to drop: to
    // nearest, 2.5 is already 2 when it gets there.
    const sim_fpu_result whole = sim_fpu_round_integral(f, round_);
    const sim_fpu_outcome<Integer> integer = truncate(whole.value, round_);
    // Both 3e9 and -3e9 are out of range for a word and give 2147483647. The status of the
    // rounding is left out.
    if (integer.status & sim_fpu_status_invalid_cvi) {
      return take(sim_fpu_outcome<Integer>{std::numeric_limits<Integer>::max(), integer.status});
    }
    // An inexact rounding is reported only once the integer is known to fit.
    if (integer.status == 0) take(whole);
    return take(integer);
  }

  template <typename Result>
  Result finish(Result result) {
    // The update runs once per operation, so both halves of a pair are reported together.
    update_fcsr(context_.cpu, context_.cia, status_);
    return result;
  }

  /// Applies `steps` to the unpacked operands, or to each of their halves, and finishes.
  template <typename Steps, typename... Words>
  fp_word apply(Steps steps, Words... operands) {
    if (context_.format == fmt_double) return finish(compute(true, steps, operands...));
    // A single is treated as the lower half of a pair whose upper half is not computed.
    const fp_word lower = compute(false, steps, ps_lower(operands)...);
    if (context_.format != fmt_ps) return finish(lower);
    return finish(pack_ps(compute(false, steps, ps_upper(operands)...), lower));
  }

  sim_fpu_round mode() const { return round_; }
  void keep_nan_sign() { keeps_nan_sign_ = true; }

private:
  /// Whatever the operands, a NaN result is the default NaN, except that negation and absolute
  /// value leave a quiet NaN the sign they give it. Each step's NaN rules, which make a signalling
  /// NaN invalid, are followed, so that a multiply-add raises what its product raises.
  template <typename Steps, typename... Words>
  fp_word compute(bool is_double, Steps steps, Words... bits) {
    const auto unpack = [&](fp_word word) {
      return is_double ? sim_fpu_64to(word) : sim_fpu_32to(low32(word));
    };
    const sim_fpu result = steps(unpack(bits)...);
    // One signalling operand is enough to give up the sign, and the result is then the default
    // NaN.
    const bool keeps_sign = keeps_nan_sign_ && !(sim_fpu_is_snan(unpack(bits)) || ...);
    const sim_fpu nan_made_default = sim_fpu_is_nan(result) && !keeps_sign ? sim_fpu_qnan : result;
    return is_double ? sim_fpu_to64(nan_made_default) : sim_fpu_to32(nan_made_default);
  }

  // This is a reference, so the context must outlive the calculation.
  const fp_context &context_;
  const sim_fpu_round round_;
  sim_fpu_status status_ = 0;
  bool keeps_nan_sign_ = false;
};

sim_fpu unpack(fp_word bits, FP_formats format) {
  switch (format) {
  case fmt_double: return sim_fpu_64to(bits);
  case fmt_word: return sim_fpu_i32to(static_cast<std::int32_t>(bits));
  case fmt_long: return sim_fpu_i64to(static_cast<std::int64_t>(bits));
  // Taking the low 32 bits lets a caller pass a whole pair and get its lower half, as `fp_cmp`
  // does.
  default: return sim_fpu_32to(low32(bits));
  }
}

/// The value in every half that the format has.
fp_word constant(const sim_fpu &value, FP_formats format) {
  return format == fmt_double ? sim_fpu_to64(value)
                              : pack_ps(sim_fpu_to32(value), sim_fpu_to32(value));
}

sim_fpu_outcome<bool> fp_test(sim_fpu a, sim_fpu b, bool absolute, unsigned condition) {
  if (sim_fpu_is_nan(a) || sim_fpu_is_nan(b)) {
    const bool invalid =
        (condition & signals_on_unordered) || sim_fpu_is_snan(a) || sim_fpu_is_snan(b);
    // With a NaN, equal and less are both false, and only the unordered bit decides. Condition 1
    // is then true; condition 2 is false, and invalid only if an operand is signalling.
    return {(condition & if_unordered) != 0,
            invalid ? sim_fpu_status{sim_fpu_status_invalid_snan} : 0};
  }
  // Clearing both signs compares magnitudes, so -3 is then greater than 2.
  if (absolute) a.sign = b.sign = false;
  return {((condition & if_equal) && sim_fpu_is_eq(a, b)) ||
          ((condition & if_less) && sim_fpu_is_lt(a, b))};
}

// Combines the halves within each operand rather than across them: adding with op1 = (1, 2) and
// op2 = (3, 4), written upper first, gives (3, 7).
fp_word fp_binary_r(const fp_context &context, fp_binary_function function, fp_word op1,
                    fp_word op2) {
  calculation calc(context);
  return calc.apply(
      [&](const sim_fpu &a, const sim_fpu &b) { return calc.rounded(function(a, b, calc.mode())); },
      pack_ps(ps_upper(op1), ps_upper(op2)), pack_ps(ps_lower(op1), ps_lower(op2)));
}

/// Unlike a true reciprocal, a first step takes zero to the largest finite number.
fp_word first_step(const fp_context &context, fp_unary_function function, fp_word op) {
  // Any other format yields zero and leaves the status untouched.
  if (context.format != fmt_single && context.format != fmt_double && context.format != fmt_ps)
    return 0;
  calculation calc(context);
  return calc.apply(
      [&](const sim_fpu &a) {
        if (!sim_fpu_is_zero(a)) return calc.rounded_unless_paired(function(a));
        sim_fpu largest = context.format == fmt_double ? sim_fpu_max64 : sim_fpu_max32;
        // The sign of the zero is kept, so -0 gives the most negative finite number, along with
        // the division-by-zero status.
        largest.sign = a.sign;
        return calc.take(sim_fpu_result{largest, sim_fpu_status_invalid_div0});
      },
      op);
}

sim_fpu_result inverse_square_root(const sim_fpu &a) {
  const sim_fpu_result root = sim_fpu_sqrt(a);
  const sim_fpu_result inverse = sim_fpu_inv(root.value);
  // The root's status is joined in, or the invalid root of a negative number would go unreported.
  // The root is not rounded before it is inverted, unlike in `fp_rsqrt`.
  return {inverse.value, root.status | inverse.status};
}

}  // namespace

fp_word fp_unary(const fp_context &context, fp_unary_function function, fp_word op) {
  calculation calc(context);
  return calc.apply([&](const sim_fpu &a) { return calc.rounded_unless_paired(function(a)); }, op);
}

fp_word fp_sign_operation(const fp_context &context, fp_unary_function function, fp_word op) {
  calculation calc(context);
  // This must be set before `apply`, which consults it when packing.
  calc.keep_nan_sign();
  return calc.apply([&](const sim_fpu &a) { return calc.rounded_unless_paired(function(a)); }, op);
}

fp_word fp_binary(const fp_context &context, fp_binary_function function, fp_word op1,
                  fp_word op2) {
  calculation calc(context);
  return calc.apply(
      [&](const sim_fpu &a, const sim_fpu &b) {
        // The mode goes to the function as well as to the rounding, because the sign of an exact
        // zero sum depends on it.
        return calc.rounded_unless_paired(function(a, b, calc.mode()));
      },
      op1, op2);
}

fp_word fp_mac(const fp_context &context, const fp_accumulation &how, fp_word op1, fp_word op2,
               fp_word op3) {
  calculation calc(context);
  const auto inner_mac = [&](const sim_fpu &a, const sim_fpu &b, const sim_fpu &c) {
    sim_fpu_result product = sim_fpu_mul(a, b);
    // Adding to the exponent multiplies by a power of two, so a scale of -1 halves the product.
    // Zeros, infinities and NaNs are skipped, as their exponent has no such meaning.
    if (sim_fpu_is_number(product.value)) product.value.normal_exp += how.scale;
    // The product is rounded before the addition and the sum again after it, so this is not a
    // fused multiply-add.
    return calc.rounded(how.combine(calc.rounded(product), c, calc.mode()));
  };
  const fp_word result = calc.apply(inner_mac, op1, op2, op3);
  // The sign is flipped after rounding, so a directed mode applies to the sum before negation. A
  // zero or NaN result changes sign too.
  return how.negate ? result ^ sign_bits(context.format) : result;
}

fp_word fp_rsqrt(const fp_context &context, fp_word op) {
  calculation calc(context);
  return calc.apply(
      [&](const sim_fpu &a) { return calc.rounded(sim_fpu_inv(calc.rounded(sim_fpu_sqrt(a)))); },
      op);
}

void fp_cmp(const fp_context &context, fp_word op1, fp_word op2, bool absolute, unsigned condition,
            unsigned cc) {
  calculation calc(context);
  const auto test = [&](fp_word a, fp_word b) {
    return calc.take(
        fp_test(unpack(a, context.format), unpack(b, context.format), absolute, condition));
  };
  const bool is_pair = context.format == fmt_ps;
  // The upper half is tested before `finish`, so that its status is part of the one update. Both
  // codes are written after that update.
  const bool upper = is_pair && test(ps_upper(op1), ps_upper(op2));
  set_condition_code(context.cpu, cc, calc.finish(test(op1, op2)));
  if (is_pair) set_condition_code(context.cpu, cc + 1, upper);
}

fp_word convert(const fp_context &context, fp_rounding rounding, fp_word op, FP_formats to) {
  calculation calc(context, rounding);
  const sim_fpu source = unpack(op, context.format);
  // Only 32 bits are kept, so -1 becomes 0xffffffff without a sign extension.
  if (to == fmt_word) return calc.finish(low32(calc.to_integer(source, sim_fpu_to32i)));
  if (to == fmt_long) return calc.finish(calc.to_integer(source, sim_fpu_to64i));

  sim_fpu result = calc.round(source, to);
  // A quiet NaN becomes the default NaN, as `compute` ensures for the arithmetic operations.
  if (sim_fpu_is_qnan(result)) result = sim_fpu_qnan;
  return calc.finish(to == fmt_double ? sim_fpu_to64(result) : sim_fpu_to32(result));
}

fp_word convert_ps(const fp_context &context, fp_rounding rounding, fp_word op, FP_formats to) {
  calculation calc(context, rounding);
  const auto convert_half = [&](fp_word half) -> fp_word {
    const sim_fpu source = unpack(half, context.format);
    if (to == fmt_word) return low32(calc.to_integer(source, sim_fpu_to32i));
    return sim_fpu_to32(calc.round(source, fmt_single));
  };
  // The halves may be converted in either order, since their status bits are only joined.
  return calc.finish(pack_ps(convert_half(ps_upper(op)), convert_half(ps_lower(op))));
}

fp_word fp_add_r(const fp_context &context, fp_word op1, fp_word op2) {
  return fp_binary_r(context, sim_fpu_add, op1, op2);
}

fp_word fp_mul_r(const fp_context &context, fp_word op1, fp_word op2) {
  return fp_binary_r(context, regardless_of_mode<sim_fpu_mul>, op1, op2);
}

fp_word fp_recip1(const fp_context &context, fp_word op) {
  return first_step(context, sim_fpu_inv, op);
}

fp_word fp_rsqrt1(const fp_context &context, fp_word op) {
  return first_step(context, inverse_square_root, op);
}

fp_word fp_recip2(const fp_context &context, fp_word op1, fp_word op2) {
  // Negating op1 * op2 - 1 gives 1 - op1 * op2, the error of an estimate: 0.75 and 1 give 0.25.
  return fp_mac(context, {.combine = sim_fpu_sub, .negate = true}, op1, op2,
                constant(sim_fpu_one, context.format));
}

fp_word fp_rsqrt2(const fp_context &context, fp_word op1, fp_word op2) {
  // With the product halved, the result is (1 - op1 * op2) / 2: 0.75 and 1 give -(0.375 - 0.5) =
  // 0.125.
  return fp_mac(context, {.combine = sim_fpu_sub, .negate = true, .scale = -1}, op1, op2,
                constant(one_half, context.format));
}

}  // namespace mips_sim
