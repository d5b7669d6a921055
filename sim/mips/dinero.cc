/*
 * Creates the trace file on first use for a cpu and prints one line per memory reference to it, or
 * to stderr when the file could not be created.
 */
#include "sim/mips/dinero.h"

#include <utility>

#include "sim/mips/options.h"

namespace mips_sim {

void open_dinero_trace(sim_cpu &cpu) {
  // The flag is set before the open is tried, so a failure is reported once and not retried.
  if (std::exchange(cpu.dinero_opened, true)) return;
  const std::string &name = settings().tracefile;
  cpu.dinero_file = open_stream(name, "wb+");
  if (!cpu.dinero_file) {
    sim_io_eprintf(cpu.sd, "Failed to create file \"%s\", writing trace information to stderr.\n",
                   name.c_str());
  }
}

void dotrace(sim_cpu &cpu, dinero_access type, address_word address, int width,
             const char *comment) {
  open_dinero_trace(cpu);  // tracing may have been switched on by a command
  std::fprintf(cpu.dinero_file ? cpu.dinero_file.get() : stderr, "%d %08x ; width %d ; %s\n",
               static_cast<int>(type), low32(address), width, comment);
}

}  // namespace mips_sim
