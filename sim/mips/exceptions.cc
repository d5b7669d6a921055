/*
 * Raises exceptions in a fixed order: the registers are saved with the pc to be shown, then Cause,
 * EPC, Status and the pc change as on the hardware, and then the run halts or restarts. Saving
 * must come first, or a stop would show the handler's state. `exception_suspend` later exchanges
 * the saved copy for the live registers, and `exception_resume` undoes that when a signal is
 * given. `exc_suspended` links the two, being above zero only between a stop and its resumption.
 */
#include "sim/mips/exceptions.h"

#include <utility>

namespace mips_sim {
namespace {

constexpr address_word bootstrap_vector = 0xffffffffbfc00380;
constexpr address_word general_vector = 0xffffffff80000180;
constexpr unsigned cause_code_shift = 2;
constexpr unsigned_word cause_BD = 0x80000000;

void save_trigger_state(sim_cpu &cpu, address_word shown_pc) {
  if (cpu.exc_suspended > 0) {
    sim_io_eprintf(cpu.sd, "Warning, nested exception triggered (%d)\n", cpu.exc_suspended);
  }
  cpu.llbit = false;
  // The pc is set before the copy is taken, so the copy holds it; `enter_exception` then
  // overwrites only the live pc.
  cpu.pc() = shown_pc;
  cpu.exc_trigger_registers = cpu.registers;
  cpu.exc_suspended = 0;
}

// A slot at 0x1004 restarts at its branch at 0x1000, since restarting in the slot would lose the
// jump.
address_word restart_address(const sim_cpu &cpu, address_word cia) {
  return cpu.in_delay_slot() ? cia - instruction_size : cia;
}

/// Does what the hardware does, which leaves the pc at the vector.
void enter_exception(sim_cpu &cpu, address_word cia, ExceptionCause cause) {
  cpu.registers[SIM_MIPS_CAUSE] = cause << cause_code_shift;
  // With EXL already set, EPC keeps the return address of the first exception.
  if (!(cpu.status() & status_EXL)) {
    if (cpu.in_delay_slot()) cpu.registers[SIM_MIPS_CAUSE] |= cause_BD;
    cpu.registers[SIM_MIPS_EPC] = restart_address(cpu, cia);
  }
  cpu.status() |= status_EXL;
  cpu.pc() = cpu.status() & status_BEV ? bootstrap_vector : general_vector;
}

}  // namespace

void signal_exception(sim_cpu &cpu, address_word cia, ExceptionCause cause) {
  save_trigger_state(cpu, cia);
  enter_exception(cpu, cia, cause);
  // The halts do not return, so no case runs into the next. Causes without a case, such as
  // `SystemCall`, restart at the vector and run the program's handler.
  switch (cause) {
  case AddressLoad:
  case AddressStore:
  case InstructionFetch:
  case DataReference: sim_engine_halt(cpu, cpu.pc(), sim_signal_bus);
  case BreakPoint: sim_engine_halt(cpu, cpu.pc(), sim_signal_trap);
  case ReservedInstruction: sim_engine_halt(cpu, cpu.registers[SIM_MIPS_EPC], sim_signal_ill);
  case IntegerOverflow:
  case FPE: sim_engine_halt(cpu, cpu.pc(), sim_signal_fpe);
  default: sim_engine_restart(cpu, cpu.pc());
  }
}

void reserved_instruction(sim_cpu &cpu, address_word cia) {
  sim_io_eprintf(cpu.sd, "ReservedInstruction at PC = 0x%08x\n", low32(cia));
  signal_exception(cpu, cia, ReservedInstruction);
}

void debugger_breakpoint(sim_cpu &cpu, address_word cia) {
  save_trigger_state(cpu, restart_address(cpu, cia));
  // This takes `cia` itself, because `enter_exception` steps back to the branch on its own; an
  // adjusted address would be moved twice.
  enter_exception(cpu, cia, BreakPoint);
  sim_engine_halt(cpu, cpu.pc(), sim_signal_trap);
}

void simulator_fault(sim_cpu &cpu, address_word cia, const char *message) {
  save_trigger_state(cpu, cia);
  sim_engine_abort(cpu, cia, "FATAL: Simulator error \"%s\"\n", message);
}

void interrupt_event(sim_state &sd, std::uint64_t data) {
  sim_cpu &cpu = cpu_of(sd);
  if (!(cpu.status() & status_IE)) {
    // The event is queued again one tick later until IE is set, so the interrupt is delayed and
    // not lost.
    sim_events_schedule(sd, 1, interrupt_event, data);
    return;
  }
  cpu.delay_slot_depth = 0;  // the last run may have ended in a delay slot
  save_trigger_state(cpu, cpu.pc());
  enter_exception(cpu, cpu.pc(), Interrupt);
}

void sim_cpu::exception_suspend(int signal) {
  if (exc_suspended > 0) {
    sim_io_eprintf(sd, "Warning, nested exception signal (%d then %d)\n", exc_suspended, signal);
  }
  exc_suspend_registers = registers;
  const bool is_abort = signal == sim_signal_to_host(sd, sim_signal_abrt);
  if (!is_abort) registers = exc_trigger_registers;  // an abort has no exception to undo
  exc_suspended = signal;
}

void sim_cpu::exception_resume(int signal) {
  const int suspended = std::exchange(exc_suspended, 0);
  // The handler's registers come back even when the signals differ; that only adds a warning.
  // Without a signal the trigger registers stay, and the instruction is retried.
  if (signal != 0 && suspended > 0) {
    registers = exc_suspend_registers;
    if (signal != suspended) {
      sim_io_eprintf(sd, "Warning, resuming with mismatched exception signal (%d vs %d)\n",
                     suspended, signal);
    }
  } else if (signal != 0) {
    sim_io_eprintf(sd, "Warning, ignoring spontanous exception signal (%d)\n", signal);
  } else if (suspended > 0 && suspended != sim_signal_to_host(sd, sim_signal_trap)) {
    sim_io_eprintf(sd, "Warning, resuming but ignoring pending exception signal (%d)\n", suspended);
  }
}

void sim_cpu::core_signal(const sim_core_fault &fault) {
  const bool unmapped = fault.cause == sim_core_signals::unmapped;
  sim_io_eprintf(sd,
                 unmapped ? "mips-core: %d byte %s to unmapped address 0x%lx at 0x%lx\n"
                          : "mips-core: %d byte %s to unaligned address 0x%lx at 0x%lx\n",
                 fault.nr_bytes, transfer_to_str(fault.transfer), fault.address, fault.cia);
  // The address is stored first because `signal_exception` does not return, which is also why the
  // unmapped case needs no else.
  cop0_gpr[cop0_bad_address] = fault.address;
  if (unmapped) signal_exception(*this, fault.cia, DataReference);
  signal_exception(*this, fault.cia,
                   fault.transfer == sim_transfer::read ? AddressLoad : AddressStore);
}

}  // namespace mips_sim
