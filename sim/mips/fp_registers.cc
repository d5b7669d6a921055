/*
 * Reads and writes floating-point registers together with the format of their values, and keeps
 * the control and status register in step with its narrower views. A store sets both value and
 * format; a read checks the format first and answers a NaN pattern when the two disagree.
 * Operations report through `update_fcsr`, which shares with control-register writes the test that
 * raises the exception. The state is held in the `sim_cpu` passed in.
 */
#include "sim/mips/fp_registers.h"

#include "sim/mips/exceptions.h"

namespace mips_sim {
namespace {

// Bits 18 to 22 are left out, so they read as zero and a write to the whole register clears them.
constexpr std::uint32_t fcsr_defined_mask = 0xff83ffff;
constexpr unsigned nr_condition_codes = 8;

// Its views.
constexpr std::uint32_t exceptions_view_mask = fcsr_cause_mask | fp_maskable << flags_shift;
constexpr std::uint32_t enables_view_mask = fp_maskable << enables_shift | fcsr_RM_mask;
// FS is bit 24 of the register but bit 2 of this view, so it is moved separately in both
// directions. Bit 2 of the register itself is the inexact flag, which `enables_view_mask` leaves
// out.
constexpr std::uint32_t enables_view_FS = 1 << 2;

constexpr sim_fpu_status invalid_statuses =
    sim_fpu_status_invalid_snan | sim_fpu_status_invalid_isi | sim_fpu_status_invalid_idi |
    sim_fpu_status_invalid_zdz | sim_fpu_status_invalid_imz | sim_fpu_status_invalid_cvi |
    sim_fpu_status_invalid_cmp | sim_fpu_status_invalid_sqrt;

bool is_32_bit(FP_formats format) {
  return format == fmt_single || format == fmt_word || format == fmt_uninterpreted_32;
}

bool is_64_bit(FP_formats format) {
  return format == fmt_double || format == fmt_long || format == fmt_ps ||
         format == fmt_uninterpreted || format == fmt_uninterpreted_64;
}

std::optional<fp_word> quiet_nan(FP_formats format) {
  switch (format) {
  case fmt_single: return 0x7fbfffff;
  case fmt_double: return 0x7ff7ffffffffffff;
  case fmt_word: return INT32_MAX;
  case fmt_long: return INT64_MAX;
  case fmt_ps: return 0x7fbfffff7fbfffff;
  default: return std::nullopt;
  }
}

// An uninterpreted register adopts the first format it is read in. After a mismatch the state
// stays `fmt_unknown`, so later reads in a definite format are reported too, until a store gives
// the register a format again.
void track_format(sim_cpu &cpu, address_word cia, unsigned reg, FP_formats format) {
  FP_formats &state = cpu.fpr_state[reg];
  if (state == fmt_uninterpreted) state = format;
  if (state == format) return;
  sim_io_eprintf(
      cpu.sd,
      "FPR %d (format %s) being accessed with format %s - setting to unknown (PC = 0x%08x)\n", reg,
      fpu_format_name(state), fpu_format_name(format), low32(cia));
  state = fmt_unknown;
}

// The mask is widened before it is inverted; a 32-bit complement would clear the upper half of the
// register's word. Bits outside `mask` are ignored, so callers may pass unmasked values.
void replace_fcsr_bits(sim_cpu &cpu, std::uint32_t mask, std::uint32_t bits) {
  cpu.fcr31() = (cpu.fcr31() & ~unsigned_word{mask}) | (bits & mask);
}

// Shifting both fields down to bit 0 lines each cause up with its enable. The unimplemented cause
// has no enable bit, so it is added as one that traps regardless.
void test_fcsr(sim_cpu &cpu, address_word cia) {
  const std::uint32_t enabled = ((cpu.fcr31() >> enables_shift) & fp_maskable) | fp_unimplemented;
  if ((cpu.fcr31() >> cause_shift) & enabled) signal_exception(cpu, cia, FPE);
}

}  // namespace

const char *fpu_format_name(FP_formats format) {
  switch (format) {
  case fmt_single: return "single";
  case fmt_double: return "double";
  case fmt_word: return "word";
  case fmt_long: return "long";
  case fmt_ps: return "ps";
  case fmt_unknown: return "<unknown>";
  case fmt_uninterpreted: return "<uninterpreted>";
  case fmt_uninterpreted_32: return "<uninterpreted_32>";
  case fmt_uninterpreted_64: return "<uninterpreted_64>";
  }
  return "<format error>";
}

fp_word value_fpr(sim_cpu &cpu, address_word cia, unsigned reg, FP_formats format) {
  if (format == fmt_unknown) format = cpu.fpr_state[reg];
  if (format < fmt_uninterpreted) track_format(cpu, cia, reg, format);

  // Looks at the state afresh, since `track_format` may just have spoiled it.
  if (cpu.fpr_state[reg] == fmt_unknown) {
    if (const std::optional<fp_word> nan = quiet_nan(format)) return *nan;
  } else if (is_32_bit(format)) {
    return low32(cpu.fgr[reg]);
  } else if (is_64_bit(format)) {
    return cpu.fgr[reg];
  }
  simulator_fault(cpu, cia, "Unrecognised FP format in ValueFPR ()");
}

void store_fpr(sim_cpu &cpu, address_word cia, unsigned reg, FP_formats format, fp_word value) {
  if (is_32_bit(format)) {
    if (cpu.sd.verbose)
      sim_io_eprintf(cpu.sd, "Warning: PC 0x%08x: store_fpr DEADCODE\n", low32(cia));
    value = upper_half_filler | low32(value);
  } else if (!is_64_bit(format)) {
    cpu.fpr_state[reg] = fmt_unknown;
    simulator_fault(cpu, cia, "Unrecognised FP format in StoreFPR ()");
  }
  cpu.fgr[reg] = value;
  // Formats ordered above `fmt_uninterpreted` are remembered as that one, leaving the next read
  // free to choose its own.
  cpu.fpr_state[reg] = std::min(format, fmt_uninterpreted);
}

unsigned_word value_fcr(sim_cpu &cpu, unsigned reg) {
  switch (reg) {
  case fcr_implementation: return word_result(cpu.registers[SIM_MIPS_FCR0]);
  case fcr_condition_codes: {
    unsigned_word codes = 0;
    // Gathers codes that are not adjacent in the register: code 0 sits in bit 23 and codes 1 to 7
    // in bits 25 to 31, so code 3 moves from bit 27 to bit 3.
    for (unsigned cc = 0; cc < nr_condition_codes; ++cc) codes |= condition_code(cpu, cc) << cc;
    return codes;
  }
  case fcr_exceptions: return cpu.fcr31() & exceptions_view_mask;
  case fcr_enables:
    return (cpu.fcr31() & enables_view_mask) | (cpu.fcr31() & fcsr_FS ? enables_view_FS : 0);
  case fcr_control_status: return word_result(cpu.fcr31() & fcsr_defined_mask);
  default: return 0;
  }
}

void store_fcr(sim_cpu &cpu, address_word cia, unsigned reg, unsigned_word value) {
  switch (reg) {
  case fcr_condition_codes:
    for (unsigned cc = 0; cc < nr_condition_codes; ++cc)
      set_condition_code(cpu, cc, (value >> cc) & 1);
    return;
  case fcr_exceptions: replace_fcsr_bits(cpu, exceptions_view_mask, low32(value)); break;
  case fcr_enables:
    replace_fcsr_bits(cpu, enables_view_mask, low32(value));
    replace_fcsr_bits(cpu, fcsr_FS, value & enables_view_FS ? fcsr_FS : 0);
    break;
  case fcr_control_status: cpu.fcr31() = value & fcsr_defined_mask; break;
  default: return;
  }
  test_fcsr(cpu, cia);
}

void update_fcsr(sim_cpu &cpu, address_word cia, sim_fpu_status status) {
  std::uint32_t cause = 0;
  if (status & sim_fpu_status_inexact) cause |= fp_inexact;
  if (status & sim_fpu_status_underflow) cause |= fp_underflow;
  // A denormal result is tiny. Untrapped, underflow also needs a loss of precision; with its trap
  // enabled, tininess alone signals it, as IEEE 754 has it.
  const bool traps_underflow = (cpu.fcr31() >> enables_shift) & fp_underflow;
  if ((status & sim_fpu_status_denorm) && traps_underflow) cause |= fp_underflow;
  if (status & sim_fpu_status_overflow) cause |= fp_overflow;
  if (status & sim_fpu_status_invalid_div0) cause |= fp_divide_by_zero;
  if (status & invalid_statuses) cause |= fp_invalid;
  // Causes describe the latest operation and are replaced, while flags accumulate. An inexact
  // overflow gives cause 5, which is 0x5000 in this field and 0x14 in the flags.
  replace_fcsr_bits(cpu, fcsr_cause_mask, cause << cause_shift);
  test_fcsr(cpu, cia);
  cpu.fcr31() |= cause << flags_shift;
}

fp_rounding current_rounding(sim_cpu &cpu) {
  return fp_rounding{low32(cpu.fcr31()) & fcsr_RM_mask};
}

sim_fpu_round rounding_mode(fp_rounding rounding) {
  // Indexed by the RM field, so the order must follow `fp_rounding`.
  constexpr sim_fpu_round modes[] = {sim_fpu_round_near, sim_fpu_round_zero, sim_fpu_round_up,
                                     sim_fpu_round_down};
  return modes[rounding];
}

sim_fpu_denorm denorm_mode(sim_cpu &cpu) {
  return cpu.fcr31() & fcsr_FS ? sim_fpu_denorm_zero : sim_fpu_denorm_default;
}

void set_condition_code(sim_cpu &cpu, unsigned cc, bool value) {
  // The mask cuts the all-ones value down to the code's own bit; for code 8 the mask is zero and
  // nothing changes.
  replace_fcsr_bits(cpu, condition_code_bit(cc), value ? UINT32_MAX : 0);
}

}  // namespace mips_sim
