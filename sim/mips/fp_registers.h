// The floating-point unit's registers and its control and status register.
//
// Each register holds a whole double and remembers the format of its value. Reading it in another
// format is reported, spoils the register and yields a NaN, since hardware would yield anything.
#pragma once

#include "sim/common/fpu.h"
#include "sim/mips/cpu.h"

namespace mips_sim {

using fp_word = std::uint64_t;

/// What the upper half of a register holding a 32-bit value is filled with.
constexpr fp_word upper_half_filler = 0xdeadc0de00000000;

// The exceptions, as they are ordered in the flag, enable and cause fields.
enum : std::uint32_t {
  fp_inexact = 1 << 0,
  fp_underflow = 1 << 1,
  fp_overflow = 1 << 2,
  fp_divide_by_zero = 1 << 3,
  fp_invalid = 1 << 4,
  fp_maskable = fp_invalid * 2 - 1,
  fp_unimplemented = 1 << 5,  // only a cause
};

// The control and status register.
constexpr unsigned flags_shift = 2;
constexpr unsigned enables_shift = 7;
constexpr unsigned cause_shift = 12;
constexpr std::uint32_t fcsr_RM_mask = 3;
constexpr std::uint32_t fcsr_cause_mask = (fp_maskable | fp_unimplemented) << cause_shift;
constexpr std::uint32_t fcsr_FS = 1 << 24;

enum fp_control_register : unsigned {
  fcr_implementation = 0,
  fcr_condition_codes = 25,  ///< This and the next two are views of `fcr_control_status`.
  fcr_exceptions = 26,
  fcr_enables = 28,
  fcr_control_status = 31,
};

/// The values of the control register's RM field.
enum fp_rounding : unsigned { round_nearest, round_to_zero, round_upward, round_downward };

const char *fpu_format_name(FP_formats format);

/// A request for `fmt_unknown` reads the register in whatever format it has.
fp_word value_fpr(sim_cpu &cpu, address_word cia, unsigned reg, FP_formats format);

/// A 32-bit value leaves a conspicuous filler in the upper half.
void store_fpr(sim_cpu &cpu, address_word cia, unsigned reg, FP_formats format, fp_word value);

unsigned_word value_fcr(sim_cpu &cpu, unsigned reg);

/// Raises the floating-point exception if the write leaves an enabled cause pending.
void store_fcr(sim_cpu &cpu, address_word cia, unsigned reg, unsigned_word value);

/// Records the outcome of an operation. An enabled exception is taken before the flags change.
void update_fcsr(sim_cpu &cpu, address_word cia, sim_fpu_status status);

// What an operation done on the host's unit needs of the control register, whose only possible
// exception is inexact (see sim/common/fpu_host.h).

constexpr std::uint32_t fcsr_inexact_enabled = fp_inexact << enables_shift;
/// Rounding to nearest, not flushing to zero, inexact not enabled.
constexpr std::uint32_t fcsr_host_conditions = fcsr_RM_mask | fcsr_FS | fcsr_inexact_enabled;

inline bool rounds_as_host(sim_cpu &cpu) { return (cpu.fcr31() & fcsr_host_conditions) == 0; }
inline bool ignores_inexact(sim_cpu &cpu) { return (cpu.fcr31() & fcsr_inexact_enabled) == 0; }

/// What `update_fcsr` does with a status that is inexact or nothing, when inexact is not enabled.
inline void record_exactness(sim_cpu &cpu, bool inexact) {
  constexpr std::uint32_t inexact_cause_and_flag =
      (fp_inexact << cause_shift) | (fp_inexact << flags_shift);
  cpu.fcr31() = (cpu.fcr31() & ~unsigned_word{fcsr_cause_mask}) |
                (-unsigned_word{inexact} & inexact_cause_and_flag);
}

/// Whether register `reg` can be read in `format` without a report, after which it holds that
/// format.
inline bool can_read_quietly(const sim_cpu &cpu, unsigned reg, FP_formats format) {
  return cpu.fpr_state[reg] == format || cpu.fpr_state[reg] == fmt_uninterpreted;
}

fp_rounding current_rounding(sim_cpu &cpu);
sim_fpu_round rounding_mode(fp_rounding rounding);
sim_fpu_denorm denorm_mode(sim_cpu &cpu);

/// Code 8, which a paired single with code 7 would need, does not exist and has no bit.
constexpr std::uint32_t condition_code_bit(unsigned cc) {
  return low32(unsigned_word{1} << (cc == 0 ? 23 : 24 + cc));
}

inline bool condition_code(sim_cpu &cpu, unsigned cc) {
  return cpu.fcr31() & condition_code_bit(cc);
}

void set_condition_code(sim_cpu &cpu, unsigned cc, bool value);

}  // namespace mips_sim
