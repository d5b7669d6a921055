// The ROM monitor through which a program reaches the console and the host's files.
//
// There is no monitor code. Its entry points are reserved instructions that carry a service number,
// and executing one performs the service on the host. Arguments are in a0 upwards, the result in
// v0.
#pragma once

#include "sim/mips/cpu.h"

namespace mips_sim {

/// Writes the entry points, the tables that point to them, and exception handlers that exit.
void install_monitor(sim_state &sd);

/// Performs the service for an entry point's code field; false when there is no such service.
bool sim_monitor(sim_cpu &cpu, unsigned reason);

/// The printf service: the format is at a0 and each conversion takes the next register.
void monitor_printf(sim_cpu &cpu);

/// Reads a text in simulated memory a character at a time.
class text_cursor {
public:
  text_cursor(sim_state &sd, address_word address) : sd_(sd), address_(low32(address)) {}

  /// NUL at the terminator and from then on; memory's end counts as one.
  char next();

private:
  sim_state &sd_;
  std::uint64_t address_;
};

}  // namespace mips_sim
