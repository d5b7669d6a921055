// Branches and jumps.
//
// A taken branch executes its own delay slot, so a run never stops between the two. After a branch
// that is not taken, the slot is just the next instruction.

#include "sim/mips/decoder.h"
#include "sim/mips/dinero.h"
#include "sim/mips/fp_registers.h"
#include "sim/mips/memory.h"

namespace mips_sim {
namespace {

/// Branches in delay slots nest on the host's stack, and memory could be full of them.
constexpr unsigned max_delay_slot_depth = 256;

constexpr address_word jump_region_size = 1 << 28;

constexpr address_word after_delay_slot(address_word cia) { return cia + 2 * instruction_size; }

/// A branch in the slot executes its own slot, but where it would go is ignored.
address_word take_branch(sim_cpu &cpu, address_word cia, address_word target) {
  const address_word slot = cia + instruction_size;
  if (++cpu.delay_slot_depth > max_delay_slot_depth) {
    sim_engine_abort(cpu, cia, "Too many branches in one another's delay slots at PC = 0x%08x",
                     low32(cia));
  }
  sim_events_slip(cpu.sd.events, 1);
  issue_at(cpu, slot);
  --cpu.delay_slot_depth;
  return target;
}

address_word branch_target(const instruction &insn, address_word cia) {
  return cia + instruction_size + insn.signed_immediate() * instruction_size;
}

address_word jump_target(const instruction &insn, address_word cia) {
  return align_down(cia + instruction_size, jump_region_size) +
         insn.instr_index() * instruction_size;
}

address_word branch(sim_cpu &cpu, const instruction &insn, address_word cia, bool taken) {
  return taken ? take_branch(cpu, cia, branch_target(insn, cia)) : cia + instruction_size;
}

/// When it is not taken, the slot is skipped but still takes its tick.
address_word branch_likely(sim_cpu &cpu, const instruction &insn, address_word cia, bool taken) {
  if (taken) return take_branch(cpu, cia, branch_target(insn, cia));
  sim_events_slip(cpu.sd.events, 1);
  if (cpu.dinero_tracing) {
    dotrace(cpu, dinero_access::fetch, cia + instruction_size, instruction_size,
            "load instruction");
  }
  return after_delay_slot(cia);
}

signed_word rs(sim_cpu &cpu, const instruction &insn) { return cpu.registers[insn.rs()]; }
signed_word rt(sim_cpu &cpu, const instruction &insn) { return cpu.registers[insn.rt()]; }

/// Writes the return address first, so that a test of that register sees it.
signed_word link_then_rs(sim_cpu &cpu, const instruction &insn, address_word cia) {
  cpu.registers[reg_ra] = after_delay_slot(cia);
  return rs(cpu, insn);
}

}  // namespace

SEMANTIC(BEQ) { return branch(cpu, insn, cia, rs(cpu, insn) == rt(cpu, insn)); }
SEMANTIC(BNE) { return branch(cpu, insn, cia, rs(cpu, insn) != rt(cpu, insn)); }
SEMANTIC(BLEZ) { return branch(cpu, insn, cia, rs(cpu, insn) <= 0); }
SEMANTIC(BGTZ) { return branch(cpu, insn, cia, rs(cpu, insn) > 0); }
SEMANTIC(BLTZ) { return branch(cpu, insn, cia, rs(cpu, insn) < 0); }
SEMANTIC(BGEZ) { return branch(cpu, insn, cia, rs(cpu, insn) >= 0); }
SEMANTIC(BLTZAL) { return branch(cpu, insn, cia, link_then_rs(cpu, insn, cia) < 0); }
SEMANTIC(BGEZAL) { return branch(cpu, insn, cia, link_then_rs(cpu, insn, cia) >= 0); }

SEMANTIC(BEQL) { return branch_likely(cpu, insn, cia, rs(cpu, insn) == rt(cpu, insn)); }
SEMANTIC(BNEL) { return branch_likely(cpu, insn, cia, rs(cpu, insn) != rt(cpu, insn)); }
SEMANTIC(BLEZL) { return branch_likely(cpu, insn, cia, rs(cpu, insn) <= 0); }
SEMANTIC(BGTZL) { return branch_likely(cpu, insn, cia, rs(cpu, insn) > 0); }
SEMANTIC(BLTZL) { return branch_likely(cpu, insn, cia, rs(cpu, insn) < 0); }
SEMANTIC(BGEZL) { return branch_likely(cpu, insn, cia, rs(cpu, insn) >= 0); }
SEMANTIC(BLTZALL) { return branch_likely(cpu, insn, cia, link_then_rs(cpu, insn, cia) < 0); }
SEMANTIC(BGEZALL) { return branch_likely(cpu, insn, cia, link_then_rs(cpu, insn, cia) >= 0); }

SEMANTIC(BC1) {
  const bool taken = condition_code(cpu, insn.cc()) == insn.tf();
  return insn.nd() ? branch_likely(cpu, insn, cia, taken) : branch(cpu, insn, cia, taken);
}

SEMANTIC(J) { return take_branch(cpu, cia, jump_target(insn, cia)); }

SEMANTIC(JAL) {
  cpu.registers[reg_ra] = after_delay_slot(cia);
  return take_branch(cpu, cia, jump_target(insn, cia));
}

SEMANTIC(JR) { return take_branch(cpu, cia, rs(cpu, insn)); }

SEMANTIC(JALR) {
  const address_word target = rs(cpu, insn);
  cpu.registers[insn.rd()] = after_delay_slot(cia);
  return take_branch(cpu, cia, target);
}

}  // namespace mips_sim
