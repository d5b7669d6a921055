// Exceptions: those that go to the program's handler, and those that stop the run.
//
// A stop should show the program as it was before the exception. So the registers are saved when an
// exception is raised and swapped back in when the run halts. Resuming with the stop's signal
// swaps again and continues in the handler; resuming without it retries the instruction.
#pragma once

#include "sim/mips/cpu.h"

namespace mips_sim {

/// The values of the Cause register's ExcCode field.
enum ExceptionCause {
  Interrupt = 0,
  TLBModification = 1,
  TLBLoad = 2,
  TLBStore = 3,
  AddressLoad = 4,
  AddressStore = 5,
  InstructionFetch = 6,
  DataReference = 7,
  SystemCall = 8,
  BreakPoint = 9,
  ReservedInstruction = 10,
  CoProcessorUnusable = 11,
  IntegerOverflow = 12,
  Trap = 13,
  FPE = 15,
};

/// The number of the coprocessor 0 register that holds the address of the last bad access.
constexpr unsigned cop0_bad_address = 8;

/// Raises an exception for the instruction at `cia`.
[[noreturn]] void signal_exception(sim_cpu &cpu, address_word cia, ExceptionCause cause);

/// Reports the instruction and raises `ReservedInstruction`.
[[noreturn]] void reserved_instruction(sim_cpu &cpu, address_word cia);

/// Raises `BreakPoint` so that a stop in a delay slot shows the branch, which can then be retried.
[[noreturn]] void debugger_breakpoint(sim_cpu &cpu, address_word cia);

/// Aborts the run for something that the model cannot represent.
[[noreturn]] void simulator_fault(sim_cpu &cpu, address_word cia, const char *message);

/// An event handler that raises an interrupt on the first tick at which interrupts are enabled.
void interrupt_event(sim_state &sd, std::uint64_t data);

}  // namespace mips_sim
