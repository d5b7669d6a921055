// The floating-point instructions in a chain.
//
// Where the operands and the control register allow it, an operation is done on the host's unit
// (sim/common/fpu_host.h), which then gives what the software floating point gives, and the
// registers read are known to hold the format read, so that nothing is reported. Anything else
// leaves the chain for the general path, which computes in software and reports as it must.

#include "sim/common/fpu_host.h"
#include "sim/mips/decoder.h"
#include "sim/mips/fp_registers.h"

namespace mips_sim {
namespace {

using host_fpu::operation;

template <typename Float>
constexpr FP_formats format_of = sizeof(Float) == 4 ? fmt_single : fmt_double;

/// A 32-bit value is written without a warning only when the simulator is not verbose.
template <FP_formats Format>
bool writes_quietly(const sim_cpu &cpu) {
  // Doubles and longs fill the whole register, so they have no upper half to warn about.
  return Format == fmt_double || Format == fmt_long || !cpu.sd.verbose;
}

/// What `store_fpr` does with a value of `Format`.
template <FP_formats Format>
void put(sim_cpu &cpu, unsigned reg, fp_word value) {
  constexpr bool is_wide = Format == fmt_double || Format == fmt_long;
  // The upper half of a narrow value is filled rather than left as it was, so no bits of an
  // earlier double survive there.
  cpu.fgr[reg] = is_wide ? value : upper_half_filler | low32(value);
  cpu.fpr_state[reg] = Format;
}

/// What `value_fpr` answers once `can_read_quietly` has.
template <FP_formats Format>
fp_word take(sim_cpu &cpu, unsigned reg) {
  // Reading also tags the register with the format read, whatever its tag was before. The callers
  // therefore take their operands only once the instruction is sure to complete.
  cpu.fpr_state[reg] = Format;
  const bool is_wide = Format == fmt_double || Format == fmt_long;
  return is_wide ? cpu.fgr[reg] : low32(cpu.fgr[reg]);
}

/// fd := fs op ft, or for a square root fd := sqrt(fs).
template <operation Op, typename Float>
[[gnu::always_inline]] inline bool attempt_arithmetic(sim_cpu &cpu, const instruction &insn,
                                                      std::int64_t) {
  constexpr FP_formats format = format_of<Float>;
  constexpr bool is_unary = Op == operation::sqrt;
  const unsigned fs = insn.fs(), ft = insn.ft(), fd = insn.fd();
  // Every test comes before the first change to the cpu. Returning false makes the general path
  // run the same instruction from its start, so it must find registers, tags and status untouched.
  if (!rounds_as_host(cpu) || !writes_quietly<format>(cpu) || !can_read_quietly(cpu, fs, format) ||
      (!is_unary && !can_read_quietly(cpu, ft, format))) {
    return false;
  }
  // The operands are read straight from `fgr`, since `take` would change the tags while the host
  // may still refuse. A square root passes its operand second, with zero in the unused place.
  const std::optional<host_fpu::outcome> result =
      is_unary ? host_fpu::arithmetic<Op, Float>(0, cpu.fgr[fs])
               : host_fpu::arithmetic<Op, Float>(cpu.fgr[fs], cpu.fgr[ft]);
  if (!result) return false;
  // The destination is written last because it may also be a source. In an addition where fd
  // equals fs, `take` tags the register and `put` then gives it the result; the other order would
  // still leave the right bits here, but not in conversions, where the two formats differ.
  if constexpr (!is_unary) take<format>(cpu, ft);
  take<format>(cpu, fs);
  put<format>(cpu, fd, result->bits);
  record_exactness(cpu, result->inexact);
  return true;
}

enum class sign_change { negate, clear, keep };

/// NEG, ABS and MOV, of values whose sign the software floating point changes as IEEE does.
template <sign_change Change, typename Float>
[[gnu::always_inline]] inline bool attempt_sign_operation(sim_cpu &cpu, const instruction &insn,
                                                          std::int64_t) {
  constexpr FP_formats format = format_of<Float>;
  using layout = host_fpu::format<Float>;
  // The sign is the bit just above the magnitude: in single, 0x7fffffff + 1 = 0x80000000.
  constexpr fp_word sign = layout::magnitude_mask + fp_word{1};
  // The rounding mode is not looked at, since changing a sign or copying bits rounds nothing.
  if (!writes_quietly<format>(cpu) || !can_read_quietly(cpu, insn.fs(), format)) return false;
  const auto bits = static_cast<typename layout::bits_type>(cpu.fgr[insn.fs()]);
  // NEG and ABS leave values that are not plain to the general path, while a move may copy any
  // bits.
  if (Change != sign_change::keep && !layout::is_plain(bits)) return false;
  take<format>(cpu, insn.fs());
  if constexpr (Change == sign_change::keep) put<format>(cpu, insn.fd(), bits);
  if constexpr (Change == sign_change::negate) put<format>(cpu, insn.fd(), bits ^ sign);
  if constexpr (Change == sign_change::clear) put<format>(cpu, insn.fd(), bits & ~sign);
  // A move leaves the status alone, as it does on the general path. NEG and ABS report an exact
  // result, because there they go through a calculation that updates the status.
  if constexpr (Change != sign_change::keep) record_exactness(cpu, false);
  return true;
}

template <typename From, typename To>
[[gnu::always_inline]] inline bool attempt_float_conversion(sim_cpu &cpu, const instruction &insn,
                                                            std::int64_t) {
  if (!rounds_as_host(cpu) || !writes_quietly<format_of<To>>(cpu) ||
      !can_read_quietly(cpu, insn.fs(), format_of<From>)) {
    return false;
  }
  const std::optional<host_fpu::outcome> result =
      host_fpu::convert_float<From, To>(cpu.fgr[insn.fs()]);
  if (!result) return false;
  // Source and destination may be one register, so the source's tag is set first. After CVT.D from
  // a single in the same register, the tag must read double.
  take<format_of<From>>(cpu, insn.fs());
  put<format_of<To>>(cpu, insn.fd(), result->bits);
  record_exactness(cpu, result->inexact);
  return true;
}

template <typename Integer>
constexpr FP_formats integer_format = sizeof(Integer) == 4 ? fmt_word : fmt_long;

template <typename Integer, typename To>
[[gnu::always_inline]] inline bool attempt_from_integer(sim_cpu &cpu, const instruction &insn,
                                                        std::int64_t) {
  constexpr FP_formats from = integer_format<Integer>;
  if (!rounds_as_host(cpu) || !writes_quietly<format_of<To>>(cpu) ||
      !can_read_quietly(cpu, insn.fs(), from)) {
    return false;
  }
  // Integers can be inexact too: the long 9007199254740993 has no double of its own and rounds to
  // 9007199254740992, so the conversion depends on the rounding mode.
  const std::optional<host_fpu::outcome> result =
      host_fpu::convert_integer<Integer, To>(cpu.fgr[insn.fs()]);
  if (!result) return false;
  take<from>(cpu, insn.fs());
  put<format_of<To>>(cpu, insn.fd(), result->bits);
  record_exactness(cpu, result->inexact);
  return true;
}

/// How a conversion to an integer rounds: by the control register, which must then be rounding
/// to nearest, or by a mode of its own.
enum class integer_rounding { current, nearest, to_zero };

template <typename From, typename Integer, integer_rounding Rounding>
[[gnu::always_inline]] inline bool attempt_to_integer(sim_cpu &cpu, const instruction &insn,
                                                      std::int64_t) {
  constexpr FP_formats to = integer_format<Integer>;
  // A conversion with its own mode does not care how the control register rounds, only that
  // inexact results need no further action. CVT has to find the control register set to what the
  // host does.
  const bool allowed =
      Rounding == integer_rounding::current ? rounds_as_host(cpu) : ignores_inexact(cpu);
  if (!allowed || !writes_quietly<to>(cpu) || !can_read_quietly(cpu, insn.fs(), format_of<From>))
    return false;
  // `current` and `nearest` both ask for rounding to nearest here, `current` having been checked
  // above. So 2.7 becomes 3 with CVT.W and ROUND.W, but 2 with TRUNC.W.
  const std::optional<host_fpu::outcome> result =
      host_fpu::to_integer<From, Integer, Rounding == integer_rounding::to_zero>(
          cpu.fgr[insn.fs()]);
  if (!result) return false;
  take<format_of<From>>(cpu, insn.fs());
  put<to>(cpu, insn.fd(), result->bits);
  record_exactness(cpu, result->inexact);
  return true;
}

// The bits of a comparison's condition that matter when neither operand is a NaN.
enum : unsigned { if_equal = 2, if_less = 4 };

template <typename Float>
[[gnu::always_inline]] inline bool attempt_compare(sim_cpu &cpu, const instruction &insn,
                                                   std::int64_t) {
  constexpr FP_formats format = format_of<Float>;
  // There is no test of rounding or of quiet writing, as a comparison rounds nothing and writes no
  // floating-point register.
  if (!can_read_quietly(cpu, insn.fs(), format) || !can_read_quietly(cpu, insn.ft(), format))
    return false;
  const std::optional<host_fpu::ordering> order =
      host_fpu::compare<Float>(cpu.fgr[insn.fs()], cpu.fgr[insn.ft()]);
  // Without an ordering the general path decides, so the condition bits for unordered operands are
  // not needed below.
  if (!order) return false;
  take<format>(cpu, insn.ft());
  take<format>(cpu, insn.fs());
  // The low four bits select the relations. Condition 6 is equal or less, so comparing 1.0 with
  // 2.0 sets the code and comparing 2.0 with 1.0 clears it.
  const unsigned condition = insn.field(0, 4);
  record_exactness(cpu, false);
  set_condition_code(cpu, insn.field(8, 3),
                     ((condition & if_equal) && order->equal) ||
                         ((condition & if_less) && order->less));
  return true;
}

// The moves between general and floating-point registers copy bits.

[[gnu::always_inline]] inline bool attempt_MFC1(sim_cpu &cpu, const instruction &insn,
                                                std::int64_t) {
  // The register's tag is neither tested nor changed, so this attempt cannot fail.
  cpu.registers[insn.rt()] = word_result(cpu.fgr[insn.fs()]);
  return true;
}

[[gnu::always_inline]] inline bool attempt_DMFC1(sim_cpu &cpu, const instruction &insn,
                                                 std::int64_t) {
  cpu.registers[insn.rt()] = cpu.fgr[insn.fs()];
  return true;
}

[[gnu::always_inline]] inline bool attempt_MTC1(sim_cpu &cpu, const instruction &insn,
                                                std::int64_t) {
  // The value is 32 bits wide, so a verbose simulator may have to warn about it.
  if (!writes_quietly<fmt_single>(cpu)) return false;
  put<fmt_single>(cpu, insn.fs(), cpu.registers[insn.rt()]);
  // `put` is used for its filling of the upper half. Its tag is then replaced, because the bits
  // have no format until an instruction reads them in one.
  cpu.fpr_state[insn.fs()] = fmt_uninterpreted;
  return true;
}

[[gnu::always_inline]] inline bool attempt_DMTC1(sim_cpu &cpu, const instruction &insn,
                                                 std::int64_t) {
  // All 64 bits are replaced, so there is no upper half to fill and no warning to consider.
  cpu.fgr[insn.fs()] = cpu.registers[insn.rt()];
  cpu.fpr_state[insn.fs()] = fmt_uninterpreted;
  return true;
}

/// The forms of an instruction in single and in double.
template <attempt_fn *Single, attempt_fn *Double>
chain_forms by_width(FP_formats format) {
  // Formats other than these two, paired singles among them, get no forms.
  if (format == fmt_single) return attempt_forms<Single>;
  if (format == fmt_double) return attempt_forms<Double>;
  return {};
}

// The attempts are function templates, which cannot be template arguments themselves, so each is
// wrapped in a class template whose `run` points to it.
template <template <typename> typename Attempt>
chain_forms by_float(FP_formats format) {
  return by_width<Attempt<float>::run, Attempt<double>::run>(format);
}

// Class templates for `by_float`.
template <operation Op>
struct arithmetic_of {
  // The outer template fixes the operation, leaving `form` with the single type parameter that
  // `by_float` expects.
  template <typename Float>
  struct form {
    static constexpr attempt_fn *run = attempt_arithmetic<Op, Float>;
  };
};

template <sign_change Change>
struct sign_operation_of {
  template <typename Float>
  struct form {
    static constexpr attempt_fn *run = attempt_sign_operation<Change, Float>;
  };
};

template <typename Integer, integer_rounding Rounding>
struct to_integer_of {
  template <typename Float>
  struct form {
    // `Float` is the source here; the destination's type was fixed by the outer template.
    static constexpr attempt_fn *run = attempt_to_integer<Float, Integer, Rounding>;
  };
};

template <typename Float>
struct compare_form {
  static constexpr attempt_fn *run = attempt_compare<Float>;
};

/// CVT.D and CVT.S, from the other float, a word or a long.
template <typename To>
chain_forms conversion_to(FP_formats from) {
  using other = std::conditional_t<sizeof(To) == 4, double, float>;
  // A conversion from a float to its own type matches none of these tests and gets no forms.
  if (from == format_of<other>) return attempt_forms<attempt_float_conversion<other, To>>;
  if (from == fmt_word) return attempt_forms<attempt_from_integer<std::int32_t, To>>;
  if (from == fmt_long) return attempt_forms<attempt_from_integer<std::int64_t, To>>;
  return {};
}

}  // namespace

chain_forms fp_chain(itable_index nr, const instruction &insn, byte_order) {
  // The attempts do not look at the format field themselves, so the choice made here must match
  // the type that each is instantiated for.
  const FP_formats format = insn.fmt();
  switch (nr) {
  case itable_MFC1: return attempt_forms<attempt_MFC1>;
  case itable_DMFC1: return attempt_forms<attempt_DMFC1>;
  case itable_MTC1: return attempt_forms<attempt_MTC1>;
  case itable_DMTC1: return attempt_forms<attempt_DMTC1>;
  case itable_ADD_fmt: return by_float<arithmetic_of<operation::add>::form>(format);
  case itable_SUB_fmt: return by_float<arithmetic_of<operation::sub>::form>(format);
  case itable_MUL_fmt: return by_float<arithmetic_of<operation::mul>::form>(format);
  case itable_DIV_fmt: return by_float<arithmetic_of<operation::div>::form>(format);
  case itable_SQRT_fmt: return by_float<arithmetic_of<operation::sqrt>::form>(format);
  case itable_NEG_fmt: return by_float<sign_operation_of<sign_change::negate>::form>(format);
  case itable_ABS_fmt: return by_float<sign_operation_of<sign_change::clear>::form>(format);
  case itable_MOV_fmt: return by_float<sign_operation_of<sign_change::keep>::form>(format);
  case itable_CVT_D_fmt: return conversion_to<double>(format);
  case itable_CVT_S_fmt: return conversion_to<float>(format);
  case itable_CVT_W_fmt:
    return by_float<to_integer_of<std::int32_t, integer_rounding::current>::form>(format);
  case itable_CVT_L_fmt:
    return by_float<to_integer_of<std::int64_t, integer_rounding::current>::form>(format);
  case itable_ROUND_W_fmt:
    return by_float<to_integer_of<std::int32_t, integer_rounding::nearest>::form>(format);
  case itable_ROUND_L_fmt:
    return by_float<to_integer_of<std::int64_t, integer_rounding::nearest>::form>(format);
  case itable_TRUNC_W_fmt:
    return by_float<to_integer_of<std::int32_t, integer_rounding::to_zero>::form>(format);
  case itable_TRUNC_L_fmt:
    return by_float<to_integer_of<std::int64_t, integer_rounding::to_zero>::form>(format);
  case itable_C_cond_fmt: return by_float<compare_form>(format);
  // Instructions without a case, such as CEIL, FLOOR and RECIP, get no forms and are left to the
  // general path.
  default: return {};
  }
}

}  // namespace mips_sim
