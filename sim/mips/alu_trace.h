// The operands and results of an instruction, for ALU tracing.
#pragma once

#include "sim/mips/cpu.h"

namespace mips_sim {

// Out of line, so that the semantic functions need no stack frame for them.

template <typename... Words>
[[gnu::cold, gnu::noinline]] void record_alu_inputs(sim_cpu &cpu, Words... inputs) {
  trace_input(cpu, TRACE_ALU_IDX, {unsigned_word{inputs}...});
}

template <typename... Words>
[[gnu::cold, gnu::noinline]] address_word record_alu_line(sim_cpu &cpu, address_word next,
                                                          unsigned_word result, Words... inputs) {
  record_alu_inputs(cpu, inputs...);
  trace_result(cpu, {result});
  return next;
}

/// Ends an instruction that has computed `result` from `inputs`. Without `Traced`, for an
/// instruction that is known not to be traced, it does not look whether it is.
template <bool Traced = true, typename... Words>
address_word finish_alu(sim_cpu &cpu, address_word cia, unsigned_word result, Words... inputs) {
  address_word next = cia + instruction_size;
  if constexpr (!Traced) {
    // Held in a register of its own from the start, the next address takes a single instruction;
    // computed at the end, it would wait for `cia`'s register to be copied before being reused.
    asm("" : "+r"(next));
    return next;
  }
  return Traced && cpu.is_tracing_alu() ? record_alu_line(cpu, next, result, inputs...) : next;
}

/// The same, after writing the result to a general register.
template <bool Traced = true, typename... Words>
address_word write_result(sim_cpu &cpu, address_word cia, unsigned reg, unsigned_word result,
                          Words... inputs) {
  cpu.registers[reg] = result;
  return finish_alu<Traced>(cpu, cia, result, inputs...);
}

}  // namespace mips_sim
