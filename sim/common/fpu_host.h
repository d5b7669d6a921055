// The common floating-point operations on the host's own unit, where it is known to give what the
// software floating point gives when rounding to nearest.
//
// That is when no operand is a denormal, an infinity giving an infinity, or a NaN (whose encodings
// differ), and the result is zero from an exact operation or a number well inside the normal
// range: then IEEE 754 arithmetic and the software's agree to the bit, and the only flag either
// can raise is inexact, which the host's unit records. Each operation answers nothing otherwise,
// or when the host itself is not rounding to nearest with every exception masked, and on hosts
// other than x86-64, so that the caller takes the software's way.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace host_fpu {

struct outcome {
  std::uint64_t bits;  ///< A single in the low 32.
  bool inexact;
};

enum class operation { add, sub, mul, div, sqrt };

/// The layout of an IEEE format: `Float` is float or double.
template <typename Float>
struct format {
  using bits_type = std::conditional_t<sizeof(Float) == 4, std::uint32_t, std::uint64_t>;
  static constexpr int fraction_bits = sizeof(Float) == 4 ? 23 : 52;
  static constexpr bits_type exponent_max = sizeof(Float) == 4 ? 0xff : 0x7ff;
  static constexpr bits_type magnitude_mask = ~bits_type{0} >> 1;

  static constexpr bits_type exponent(bits_type bits) {
    return (bits >> fraction_bits) & exponent_max;
  }
  /// A zero, or a number that is neither denormal nor infinite.
  static constexpr bool is_plain(bits_type bits) {
    const bits_type e = exponent(bits);
    return (bits & magnitude_mask) == 0 || (e != 0 && e != exponent_max);
  }
  /// A result that needs no further thought: zero, or a number whose exponent is above the
  /// smallest normal one, so that whatever the rule for tininess it is not tiny.
  static constexpr bool is_safe_result(bits_type bits) {
    return exponent(bits) - 2 < exponent_max - 2 || (bits & magnitude_mask) == 0;
  }
};

#if defined(__x86_64__) && defined(__GNUC__)

// The control and status register of the host's vector unit.
constexpr std::uint32_t flags_mask = 0x3f;  // invalid, denormal, by zero, over, under, inexact
constexpr std::uint32_t inexact_flag = 0x20;
constexpr std::uint32_t expected_control = 0x1f80;  // all masked, to nearest, no flushing
constexpr std::uint32_t control_mask = 0xffc0;

/// Runs `compute` with the host's flags cleared, and answers the flags that it raised, or
/// `declined` when the host is not set up as expected. The flags are left clear, so that the next
/// operation seldom has to clear them.
constexpr std::uint32_t declined = ~std::uint32_t{0};

template <typename Compute>
[[gnu::always_inline]] inline std::uint32_t with_flags(Compute compute) {
  static constexpr std::uint32_t cleared = expected_control;
  std::uint32_t before, raised;
  asm volatile("stmxcsr %0" : "=m"(before));
  if (before != expected_control) [[unlikely]] {
    if ((before & control_mask) != expected_control) return declined;
    asm volatile("ldmxcsr %0" : : "m"(cleared));
  }
  compute();
  asm volatile("stmxcsr %0" : "=m"(raised));
  if (raised != expected_control) asm volatile("ldmxcsr %0" : : "m"(cleared));
  return raised & flags_mask;
}

/// Whether the flags raised leave the result to be judged: nothing was declined, and inexact is
/// all that was raised.
[[gnu::always_inline]] inline bool at_most_inexact(std::uint32_t raised) {
  return (raised & ~inexact_flag) == 0;
}

/// The operation, done inside the asm statements so that the compiler can move it across neither.
template <operation Op, typename Float>
[[gnu::always_inline]] inline void host_operation(Float &left, Float right) {
  if constexpr (sizeof(Float) == 4) {
    if constexpr (Op == operation::add) asm volatile("addss %1, %0" : "+x"(left) : "x"(right));
    if constexpr (Op == operation::sub) asm volatile("subss %1, %0" : "+x"(left) : "x"(right));
    if constexpr (Op == operation::mul) asm volatile("mulss %1, %0" : "+x"(left) : "x"(right));
    if constexpr (Op == operation::div) asm volatile("divss %1, %0" : "+x"(left) : "x"(right));
    if constexpr (Op == operation::sqrt) asm volatile("sqrtss %1, %0" : "=x"(left) : "x"(right));
  } else {
    if constexpr (Op == operation::add) asm volatile("addsd %1, %0" : "+x"(left) : "x"(right));
    if constexpr (Op == operation::sub) asm volatile("subsd %1, %0" : "+x"(left) : "x"(right));
    if constexpr (Op == operation::mul) asm volatile("mulsd %1, %0" : "+x"(left) : "x"(right));
    if constexpr (Op == operation::div) asm volatile("divsd %1, %0" : "+x"(left) : "x"(right));
    if constexpr (Op == operation::sqrt) asm volatile("sqrtsd %1, %0" : "=x"(left) : "x"(right));
  }
}

/// `left op right`, or for a square root that of `right`; the bits of singles are the low 32.
template <operation Op, typename Float>
[[gnu::always_inline]] inline std::optional<outcome> arithmetic(std::uint64_t left_bits,
                                                                std::uint64_t right_bits) {
  using layout = format<Float>;
  using bits_type = typename layout::bits_type;
  Float left = std::bit_cast<Float>(static_cast<bits_type>(left_bits));
  const Float right = std::bit_cast<Float>(static_cast<bits_type>(right_bits));
  const std::uint32_t raised = with_flags([&] { host_operation<Op>(left, right); });
  const auto result = std::bit_cast<bits_type>(left);
  if (!at_most_inexact(raised) || !layout::is_safe_result(result)) return std::nullopt;
  return outcome{result, raised != 0};
}

/// Between single and double.
template <typename From, typename To>
[[gnu::always_inline]] inline std::optional<outcome> convert_float(std::uint64_t bits) {
  const From from = std::bit_cast<From>(static_cast<typename format<From>::bits_type>(bits));
  if (!format<From>::is_plain(std::bit_cast<typename format<From>::bits_type>(from)))
    return std::nullopt;
  if constexpr (sizeof(From) < sizeof(To)) {  // exact
    return outcome{std::bit_cast<std::uint64_t>(static_cast<To>(from)), false};
  }
  To to = 0;
  const std::uint32_t raised = with_flags([&] {
    if constexpr (sizeof(From) == 4) {
      asm volatile("cvtss2sd %1, %0" : "=x"(to) : "x"(from));
    } else {
      asm volatile("cvtsd2ss %1, %0" : "=x"(to) : "x"(from));
    }
  });
  const auto result = std::bit_cast<typename format<To>::bits_type>(to);
  if (!at_most_inexact(raised) || !format<To>::is_safe_result(result)) return std::nullopt;
  return outcome{result, raised != 0};
}

/// From a signed integer of `Integer`'s width to a `To`.
template <typename Integer, typename To>
[[gnu::always_inline]] inline std::optional<outcome> convert_integer(std::uint64_t bits) {
  const auto value = static_cast<std::int64_t>(static_cast<Integer>(bits));
  if constexpr (sizeof(Integer) < sizeof(To)) {  // exact
    return outcome{std::bit_cast<std::uint64_t>(static_cast<To>(value)), false};
  }
  To to = 0;
  const std::uint32_t raised = with_flags([&] {
    if constexpr (sizeof(To) == 4) {
      asm volatile("cvtsi2ssq %1, %0" : "=x"(to) : "r"(value));
    } else {
      asm volatile("cvtsi2sdq %1, %0" : "=x"(to) : "r"(value));
    }
  });
  if (!at_most_inexact(raised)) return std::nullopt;
  return outcome{std::bit_cast<typename format<To>::bits_type>(to), raised != 0};
}

/// To a signed integer of `Integer`'s width, truncated or else rounded to nearest, of a value
/// whose magnitude is below half the width's range, so that no rule for the edges applies.
template <typename From, typename Integer, bool Truncates>
[[gnu::always_inline]] inline std::optional<outcome> to_integer(std::uint64_t bits) {
  using layout = format<From>;
  const auto own = static_cast<typename layout::bits_type>(bits);
  constexpr int limit_exponent = (sizeof(From) == 4 ? 127 : 1023) + 8 * sizeof(Integer) - 2;
  if (!layout::is_plain(own) || static_cast<int>(layout::exponent(own)) >= limit_exponent)
    return std::nullopt;
  const From from = std::bit_cast<From>(own);
  std::int64_t value = 0;
  const std::uint32_t raised = with_flags([&] {
    if constexpr (sizeof(From) == 4) {
      if constexpr (Truncates) asm volatile("cvttss2siq %1, %0" : "=r"(value) : "x"(from));
      if constexpr (!Truncates) asm volatile("cvtss2siq %1, %0" : "=r"(value) : "x"(from));
    } else {
      if constexpr (Truncates) asm volatile("cvttsd2siq %1, %0" : "=r"(value) : "x"(from));
      if constexpr (!Truncates) asm volatile("cvtsd2siq %1, %0" : "=r"(value) : "x"(from));
    }
  });
  if (!at_most_inexact(raised)) return std::nullopt;
  return outcome{static_cast<std::uint64_t>(value), raised != 0};
}

#else

template <operation, typename>
inline std::optional<outcome> arithmetic(std::uint64_t, std::uint64_t) {
  return std::nullopt;
}
template <typename, typename>
inline std::optional<outcome> convert_float(std::uint64_t) {
  return std::nullopt;
}
template <typename, typename>
inline std::optional<outcome> convert_integer(std::uint64_t) {
  return std::nullopt;
}
template <typename, typename, bool>
inline std::optional<outcome> to_integer(std::uint64_t) {
  return std::nullopt;
}

#endif

/// Whether two values that are not NaNs are equal, and whether the first is less.
struct ordering {
  bool equal;
  bool less;
};

/// The ordering of two values, or nothing when either is a NaN. An ordered comparison raises
/// nothing, whatever the operands.
template <typename Float>
inline std::optional<ordering> compare(std::uint64_t left_bits, std::uint64_t right_bits) {
  using layout = format<Float>;
  using bits_type = typename layout::bits_type;
  const auto is_nan = [](bits_type bits) {
    return (bits & layout::magnitude_mask) > (layout::exponent_max << layout::fraction_bits);
  };
  const auto left = static_cast<bits_type>(left_bits), right = static_cast<bits_type>(right_bits);
  if (is_nan(left) || is_nan(right)) return std::nullopt;
  const Float l = std::bit_cast<Float>(left), r = std::bit_cast<Float>(right);
  return ordering{l == r, l < r};
}

}  // namespace host_fpu
