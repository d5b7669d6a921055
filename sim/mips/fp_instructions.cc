// The floating-point instructions that compute, convert, compare and move.

#include "sim/mips/alu_trace.h"
#include "sim/mips/exceptions.h"
#include "sim/mips/fp_operations.h"
#include "sim/mips/itable.h"

namespace mips_sim {
namespace {

/// An instruction's access to the registers in its format.
struct fp_instruction : fp_context {
  fp_word read(unsigned reg) const { return value_fpr(cpu, cia, reg, format); }

  /// Ends the instruction.
  address_word write(unsigned reg, fp_word value) const {
    // The result is stored before the next address is returned, so an instruction can end with
    // this call.
    store_fpr(cpu, cia, reg, format, value);
    return cia + instruction_size;
  }
};

/// The decoder lets paired singles through, but this processor only moves them conditionally.
fp_instruction unpaired(sim_cpu &cpu, address_word cia, FP_formats format) {
  // `reserved_instruction` does not return, so the callers never compute with a paired single.
  if (format == fmt_ps) reserved_instruction(cpu, cia);
  return {{cpu, cia, format}};
}

address_word unary(sim_cpu &cpu, instruction insn, address_word cia, fp_unary_function function,
                   decltype(fp_unary) *operation = fp_unary) {
  // The sign instructions pass `fp_sign_operation` in place of the default, which would turn a
  // quiet NaN into the default one and lose its sign.
  const fp_instruction fp = unpaired(cpu, cia, insn.fmt());
  return fp.write(insn.fd(), operation(fp, function, fp.read(insn.fs())));
}

address_word binary(sim_cpu &cpu, instruction insn, address_word cia, fp_binary_function function) {
  const fp_instruction fp = unpaired(cpu, cia, insn.fmt());
  // The right operand is read in a statement of its own because C++ leaves the order of argument
  // evaluation open, and reads can report and change tags. The chained forms also take ft before
  // fs.
  const fp_word right = fp.read(insn.ft());
  return fp.write(insn.fd(), fp_binary(fp, function, fp.read(insn.fs()), right));
}

address_word multiply_add(sim_cpu &cpu, instruction insn, address_word cia,
                          const fp_accumulation &how) {
  // These instructions carry their format in the low three bits rather than in the usual field.
  const fp_instruction fp = unpaired(cpu, cia, FP_formats{insn.field(0, 3)});
  const fp_word addend = fp.read(insn.fr());
  const fp_word right = fp.read(insn.ft());
  // The operands combine as fs * ft, then plus or minus fr, though they are read in the order fr,
  // ft, fs.
  return fp.write(insn.fd(), fp_mac(fp, how, fp.read(insn.fs()), right, addend));
}

address_word conversion(sim_cpu &cpu, instruction insn, address_word cia, FP_formats to,
                        fp_rounding rounding) {
  // The context holds the source format, which `convert` needs for unpacking; the destination
  // format is passed separately.
  const fp_instruction from{{cpu, cia, insn.fmt()}};
  // `convert` is an argument of the store, so the status is updated before fd changes.
  store_fpr(cpu, cia, insn.fd(), to, convert(from, rounding, from.read(insn.fs()), to));
  return cia + instruction_size;
}

/// A destination that keeps its value is still read and written in the format.
address_word move_if(sim_cpu &cpu, instruction insn, address_word cia, bool condition) {
  const fp_instruction fp{{cpu, cia, insn.fmt()}};
  return fp.write(insn.fd(), fp.read(condition ? insn.fs() : insn.fd()));
}

}  // namespace

SEMANTIC(ADD_fmt) { return binary(cpu, insn, cia, sim_fpu_add); }
SEMANTIC(SUB_fmt) { return binary(cpu, insn, cia, sim_fpu_sub); }
// `sim_fpu_mul` and `sim_fpu_div` take no rounding mode, so they are wrapped to fit the type that
// addition and subtraction have.
SEMANTIC(MUL_fmt) { return binary(cpu, insn, cia, regardless_of_mode<sim_fpu_mul>); }
SEMANTIC(DIV_fmt) { return binary(cpu, insn, cia, regardless_of_mode<sim_fpu_div>); }
SEMANTIC(SQRT_fmt) { return unary(cpu, insn, cia, sim_fpu_sqrt); }
SEMANTIC(RECIP_fmt) { return unary(cpu, insn, cia, sim_fpu_inv); }

SEMANTIC(ABS_fmt) { return unary(cpu, insn, cia, sim_fpu_abs, fp_sign_operation); }
SEMANTIC(NEG_fmt) { return unary(cpu, insn, cia, sim_fpu_neg, fp_sign_operation); }

// The root and its inverse are each rounded, which `unary` with its one function cannot express.
SEMANTIC(RSQRT_fmt) {
  const fp_instruction fp = unpaired(cpu, cia, insn.fmt());
  return fp.write(insn.fd(), fp_rsqrt(fp, fp.read(insn.fs())));
}

SEMANTIC(MADD_fmt) { return multiply_add(cpu, insn, cia, {.combine = sim_fpu_add}); }
SEMANTIC(MSUB_fmt) { return multiply_add(cpu, insn, cia, {.combine = sim_fpu_sub}); }
// The negation applies to the whole sum: with fs = 2, ft = 3 and fr = 1, NMADD gives -7 and NMSUB
// gives -5.
SEMANTIC(NMADD_fmt) {
  return multiply_add(cpu, insn, cia, {.combine = sim_fpu_add, .negate = true});
}
SEMANTIC(NMSUB_fmt) {
  return multiply_add(cpu, insn, cia, {.combine = sim_fpu_sub, .negate = true});
}

SEMANTIC(CVT_S_fmt) { return conversion(cpu, insn, cia, fmt_single, current_rounding(cpu)); }
SEMANTIC(CVT_D_fmt) { return conversion(cpu, insn, cia, fmt_double, current_rounding(cpu)); }
SEMANTIC(CVT_W_fmt) { return conversion(cpu, insn, cia, fmt_word, current_rounding(cpu)); }
SEMANTIC(CVT_L_fmt) { return conversion(cpu, insn, cia, fmt_long, current_rounding(cpu)); }
// The modes below are fixed, whatever the control register says. From -2.5, ROUND and TRUNC give
// -2, CEIL gives -2 and FLOOR gives -3.
SEMANTIC(ROUND_W_fmt) { return conversion(cpu, insn, cia, fmt_word, round_nearest); }
SEMANTIC(ROUND_L_fmt) { return conversion(cpu, insn, cia, fmt_long, round_nearest); }
SEMANTIC(TRUNC_W_fmt) { return conversion(cpu, insn, cia, fmt_word, round_to_zero); }
SEMANTIC(TRUNC_L_fmt) { return conversion(cpu, insn, cia, fmt_long, round_to_zero); }
SEMANTIC(CEIL_W_fmt) { return conversion(cpu, insn, cia, fmt_word, round_upward); }
SEMANTIC(CEIL_L_fmt) { return conversion(cpu, insn, cia, fmt_long, round_upward); }
SEMANTIC(FLOOR_W_fmt) { return conversion(cpu, insn, cia, fmt_word, round_downward); }
SEMANTIC(FLOOR_L_fmt) { return conversion(cpu, insn, cia, fmt_long, round_downward); }

SEMANTIC(C_cond_fmt) {
  const fp_instruction fp = unpaired(cpu, cia, insn.fmt());
  const unsigned condition = insn.field(0, 4);
  const unsigned cc = insn.field(8, 3);
  const fp_word right = fp.read(insn.ft());
  fp_cmp(fp, fp.read(insn.fs()), right, false, condition, cc);
  // The value traced is the control register after the comparison, since no general register is
  // written.
  return finish_alu(cpu, cia, value_fcr(cpu, fcr_control_status));
}

SEMANTIC(MOV_fmt) {
  const fp_instruction fp = unpaired(cpu, cia, insn.fmt());
  // No calculation is involved, so a NaN is copied unchanged and the status stays as it was.
  return fp.write(insn.fd(), fp.read(insn.fs()));
}

SEMANTIC(MOVN_fmt) { return move_if(cpu, insn, cia, cpu.registers[insn.rt()] != 0); }
SEMANTIC(MOVZ_fmt) { return move_if(cpu, insn, cia, cpu.registers[insn.rt()] == 0); }

SEMANTIC(MOVtf_fmt) {
  // The instruction's tf bit says which state of the condition code causes the move.
  const bool moves_lower = condition_code(cpu, insn.cc()) == insn.tf();
  if (insn.fmt() != fmt_ps) return move_if(cpu, insn, cia, moves_lower);

  // A paired single has a code for each half, numbered as `fp_cmp` sets them: cc for the lower, cc
  // + 1 for the upper. If only the first matches tf, the lower half comes from fs and the upper
  // half of fd stays.
  const bool moves_upper = condition_code(cpu, insn.cc() + 1) == insn.tf();
  const fp_instruction fp{{cpu, cia, fmt_ps}};
  const fp_word source = fp.read(insn.fs());
  const fp_word old = fp.read(insn.fd());
  return fp.write(insn.fd(), pack_ps(ps_upper(moves_upper ? source : old),
                                     ps_lower(moves_lower ? source : old)));
}

// The moves to general registers look at the bits alone, whatever their format.
SEMANTIC(MFC1) { return write_result(cpu, cia, insn.rt(), word_result(cpu.fgr[insn.fs()])); }
SEMANTIC(DMFC1) { return write_result(cpu, cia, insn.rt(), cpu.fgr[insn.fs()]); }

SEMANTIC(MTC1) {
  // The bits are stored without a format, leaving the next read to give them one.
  store_fpr(cpu, cia, insn.fs(), fmt_uninterpreted_32, cpu.registers[insn.rt()]);
  return cia + instruction_size;
}

SEMANTIC(DMTC1) {
  store_fpr(cpu, cia, insn.fs(), fmt_uninterpreted_64, cpu.registers[insn.rt()]);
  return cia + instruction_size;
}

SEMANTIC(CFC1) {
  if (insn.fs() != fcr_implementation && insn.fs() != fcr_control_status) {
    // For other control registers rt is left unchanged, and its present value is what the trace
    // shows.
    return finish_alu(cpu, cia, cpu.registers[insn.rt()]);
  }
  const unsigned_word value = value_fcr(cpu, insn.fs());
  return write_result(cpu, cia, insn.rt(), value, value);
}

SEMANTIC(CTC1) {
  const unsigned_word value = cpu.registers[insn.rt()];
  if (cpu.is_tracing_alu()) record_alu_inputs(cpu, value);
  // Writes to other control registers have no effect, though their value is still traced.
  if (insn.fs() == fcr_control_status) store_fcr(cpu, cia, fcr_control_status, value);
  return cia + instruction_size;
}

}  // namespace mips_sim
