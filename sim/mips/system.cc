// Traps, breakpoints, the system coprocessor, and the instructions that manage absent hardware.

#include <functional>

#include "sim/mips/alu_trace.h"
#include "sim/mips/exceptions.h"
#include "sim/mips/itable.h"
#include "sim/mips/memory.h"
#include "sim/mips/monitor.h"

namespace mips_sim {
namespace {

// Codes of BREAK that the simulator reserves. Assemblers differ in which half of the field they
// fill.
enum : unsigned {
  // The field has 20 bits, and a code of 1023 in its upper half reads as 1023 << 10 = 0xffc00. The
  // `break 1023` that install_monitor() places at the exception vectors is encoded that way; the
  // debugger's code 5 likewise becomes 0x01400.
  break_halt_high = 0xffc00,
  break_halt_low = 0x003ff,
  break_debugger_high = 0x01400,
  break_debugger_low = 0x00005,
};

enum : unsigned { cop0_status = 12, cop0_cause = 13, cop0_epc = 14, cop0_config = 16 };

// The only bits of the configuration register that a program can change.
constexpr unsigned_word config_K0_mask = 7;

/// Config1 to Config3, which are read-only.
constexpr std::uint32_t further_config_banks[] = {0x80000025, 0x80000000, 2};

// The relation sees the registers as unsigned words unless it names `signed_word`, which is how
// the signed and unsigned traps differ. When it holds, signal_exception() does not come back.
template <typename Relation>
address_word trap_on_registers(sim_cpu &cpu, const instruction &insn, address_word cia,
                               Relation holds) {
  if (holds(cpu.registers[insn.rs()], cpu.registers[insn.rt()])) signal_exception(cpu, cia, Trap);
  return cia + instruction_size;
}

// The immediate is sign-extended even for the unsigned relations, so TLTIU with -1 compares
// against 0xffffffffffffffff.
template <typename Relation>
address_word trap_on_immediate(sim_cpu &cpu, const instruction &insn, address_word cia,
                               Relation holds) {
  if (holds(cpu.registers[insn.rs()], insn.signed_immediate())) signal_exception(cpu, cia, Trap);
  return cia + instruction_size;
}

unsigned_word read_cop0(sim_cpu &cpu, unsigned reg) {
  switch (reg) {
  case cop0_status: return cpu.status();
  case cop0_cause: return cpu.registers[SIM_MIPS_CAUSE];
  case cop0_epc: return cpu.registers[SIM_MIPS_EPC];
  case cop0_config: return cpu.c0_config_reg;
  default: return word_result(cpu.cop0_gpr[reg]);
  }
}

void write_cop0(sim_cpu &cpu, unsigned reg, unsigned_word value) {
  switch (reg) {
  case cop0_status:
    cpu.status() = value;
    // Given nothing but the processor, this needs the new status to be stored already.
    refresh_page_cache(cpu);
    break;
  case cop0_cause: cpu.registers[SIM_MIPS_CAUSE] = value; break;
  case cop0_epc: cpu.registers[SIM_MIPS_EPC] = value; break;
  case cop0_config:
    // Merges the low three bits into the old value: writing 0xff sets those three and leaves the
    // others alone.
    cpu.c0_config_reg = (cpu.c0_config_reg & ~config_K0_mask) | (value & config_K0_mask);
    break;
  default: cpu.cop0_gpr[reg] = value;
  }
}

unsigned_word read_config_bank(const sim_cpu &cpu, unsigned bank) {
  if (bank == 0) return word_result(cpu.c0_config_reg);
  // Banks 1 to 3 map to elements 0 to 2, and higher ones read as 0.
  return bank <= std::size(further_config_banks) ? word_result(further_config_banks[bank - 1]) : 0;
}

// Only prints a message. The callers carry on with the next instruction.
void report_no_handler(sim_cpu &cpu, const instruction &insn, address_word cia, const char *what) {
  sim_io_eprintf(cpu.sd, "%s instruction 0x%08X at PC = 0x%08x : No handler present\n", what,
                 insn.word, low32(cia));
}

// Being `noreturn`, it lets the instructions that call it do without a return value.
[[noreturn]] void unimplemented(sim_cpu &cpu, address_word cia, itable_index nr) {
  const itable_info &entry = itable[nr];
  sim_engine_abort(cpu, cia, "%s:%d:0x%08lx:%s unimplemented\n", entry.file, entry.line_nr(), cia,
                   entry.name);
}

bool is_valid_cache_operation(unsigned field) {
  enum : unsigned {
    instruction_cache,
    data_cache,
    secondary_instruction_cache,
    secondary_data_cache
  };
  constexpr unsigned create_dirty_exclusive = 3;
  constexpr unsigned hit_set_virtual = 7;
  // The low two bits of the field select the cache and the rest the operation. Field 13 is
  // operation 3 on the data cache, which is valid; field 12 is the same operation on the
  // instruction cache, which is not.
  const unsigned cache = field % 4;
  const unsigned operation = field / 4;
  if (cache == secondary_instruction_cache || operation == hit_set_virtual) return false;
  return cache != instruction_cache || operation != create_dirty_exclusive;
}

}  // namespace

SEMANTIC(TEQ) { return trap_on_registers(cpu, insn, cia, std::equal_to()); }
SEMANTIC(TNE) { return trap_on_registers(cpu, insn, cia, std::not_equal_to()); }
SEMANTIC(TGE) { return trap_on_registers(cpu, insn, cia, std::greater_equal<signed_word>()); }
SEMANTIC(TGEU) { return trap_on_registers(cpu, insn, cia, std::greater_equal()); }
SEMANTIC(TLT) { return trap_on_registers(cpu, insn, cia, std::less<signed_word>()); }
SEMANTIC(TLTU) { return trap_on_registers(cpu, insn, cia, std::less()); }
SEMANTIC(TEQI) { return trap_on_immediate(cpu, insn, cia, std::equal_to()); }
SEMANTIC(TNEI) { return trap_on_immediate(cpu, insn, cia, std::not_equal_to()); }
SEMANTIC(TGEI) { return trap_on_immediate(cpu, insn, cia, std::greater_equal<signed_word>()); }
SEMANTIC(TGEIU) { return trap_on_immediate(cpu, insn, cia, std::greater_equal()); }
SEMANTIC(TLTI) { return trap_on_immediate(cpu, insn, cia, std::less<signed_word>()); }
SEMANTIC(TLTIU) { return trap_on_immediate(cpu, insn, cia, std::less()); }

// No return is needed, as signal_exception() leaves the instruction for good.
SEMANTIC(SYSCALL) { signal_exception(cpu, cia, SystemCall); }

SEMANTIC(BREAK) {
  // None of these calls returns, so the cases do not run into each other. The exit status is a0,
  // which the sequence at the exception vectors sets to 47: an exception that reaches it ends the
  // run with that status.
  switch (insn.code()) {
  case break_halt_high:
  case break_halt_low: sim_engine_exit(cpu, cia, static_cast<int>(cpu.registers[reg_a0]));
  case break_debugger_high:
  case break_debugger_low: debugger_breakpoint(cpu, cia);
  default: signal_exception(cpu, cia, BreakPoint);
  }
}

/// A call of the ROM monitor, which counts as an exception and returns to the caller.
SEMANTIC(RSVD) {
  // Clearing the link makes a store-conditional after the call fail, as it would after an
  // exception.
  cpu.llbit = false;
  // The services rely on this: start_of_call() takes the pc as the entry point and compares it
  // with the register that the calling `jalr` jumped through.
  cpu.pc() = cia;
  // The code is the index of the instruction word in the entry block, and there are two words per
  // service: code 14 is service 7, the read.
  if (!sim_monitor(cpu, insn.code())) {
    sim_io_error(&cpu.sd, "sim_monitor: unhandled reason = %d, pc = 0x%08x\n", insn.code(),
                 low32(cia));
  }
  // A service may have waited for the host, so a stop request made meanwhile is served at once.
  if (cpu.in_delay_slot() || cpu.sd.events.work_pending)
    sim_engine_restart(cpu, cpu.registers[reg_ra]);
  // Read after the service has run, in place of the next sequential address.
  return cpu.registers[reg_ra];
}

SEMANTIC(MFC0) {
  // A reference, so in the unrecognised case the register keeps its old value and that is what
  // finish_alu() receives.
  unsigned_word &target = cpu.registers[insn.rt()];
  // A nonzero function field selects a further bank, which only the configuration register has.
  if (insn.function() == 0) {
    target = read_cop0(cpu, insn.rd());
  } else if (insn.rd() == cop0_config) {
    target = read_config_bank(cpu, insn.field(0, 3));
  } else {
    report_no_handler(cpu, insn, cia, "Unrecognised COP0");
  }
  return finish_alu(cpu, cia, target);
}

SEMANTIC(DMFC0) {
  cpu.registers[insn.rt()] = read_cop0(cpu, insn.rd());
  return cia + instruction_size;
}

SEMANTIC(MTC0) {
  // The whole register is passed on, so the 32-bit and 64-bit moves store the same value.
  if (insn.function() == 0) return semantic_DMTC0(cpu, insn, cia);
  report_no_handler(cpu, insn, cia, "Unrecognised COP0");
  return cia + instruction_size;
}

SEMANTIC(DMTC0) {
  write_cop0(cpu, insn.rd(), cpu.registers[insn.rt()]);
  return cia + instruction_size;
}

SEMANTIC(ERET) {
  // ERL takes precedence over EXL, and only one of them is cleared per instruction. The return
  // address is EPC in both cases.
  if (cpu.status() & status_ERL) {
    sim_io_eprintf(cpu.sd, "Warning: ERET when SR[ERL] set not supported");
    cpu.status() &= ~status_ERL;
  } else {
    cpu.status() &= ~status_EXL;
  }
  return cpu.registers[SIM_MIPS_EPC];
}

SEMANTIC(COPz) {
  report_no_handler(cpu, insn, cia, "COP2");
  return cia + instruction_size;
}

SEMANTIC(CACHE) {
  // No cache is touched here: a valid operation does nothing, and an invalid one raises the
  // reserved instruction exception.
  if (!is_valid_cache_operation(insn.rt())) reserved_instruction(cpu, cia);
  return cia + instruction_size;
}

// This and the next three have no effect in the model beyond moving on to the next instruction.
SEMANTIC(RFE) { return cia + instruction_size; }
SEMANTIC(SYNC) { return cia + instruction_size; }
SEMANTIC(PREF) { return cia + instruction_size; }
SEMANTIC(PREFX) { return cia + instruction_size; }

// From here on, executing the instruction stops the run with a message that names it and its table
// entry.
SEMANTIC(BC0F) { unimplemented(cpu, cia, itable_BC0F); }
SEMANTIC(BC0FL) { unimplemented(cpu, cia, itable_BC0FL); }
SEMANTIC(BC0T) { unimplemented(cpu, cia, itable_BC0T); }
SEMANTIC(BC0TL) { unimplemented(cpu, cia, itable_BC0TL); }
SEMANTIC(TLBP) { unimplemented(cpu, cia, itable_TLBP); }
SEMANTIC(TLBR) { unimplemented(cpu, cia, itable_TLBR); }
SEMANTIC(TLBWI) { unimplemented(cpu, cia, itable_TLBWI); }
SEMANTIC(TLBWR) { unimplemented(cpu, cia, itable_TLBWR); }

}  // namespace mips_sim
