// The dinero trace: a text file of memory references for a cache simulator.
//
// Only the skipped delay slots of likely branches are recorded.
#pragma once

#include "sim/mips/cpu.h"

namespace mips_sim {

enum class dinero_access { read, write, fetch };

/// Creates the trace file, unless this instance has done so already.
void open_dinero_trace(sim_cpu &cpu);

void dotrace(sim_cpu &cpu, dinero_access type, address_word address, int width,
             const char *comment);

}  // namespace mips_sim
