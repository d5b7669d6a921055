// Runs an executable on the simulator, with the console on the standard streams.
//
//   simrun [--step] [SIMULATOR-OPTION...] PROGRAM
//
// The exit status is the program's. When it stops on a signal instead, the signal and the pc are
// reported and the status is 128 plus the debugger's number of the signal. Any profile is printed
// at the end. With --step the program is run one single step at a time.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pallum/bytes.h"
#include "quv/core/quv.h"
#include "sim/sim.h"

namespace {

constexpr int simrun_failure = 125;
constexpr int signal_status_base = 128;
constexpr int trap_signal = 5;

/// Keeps the simulator's messages in order with the program's output.
class console : public host_callback {
  int write_stderr(std::span<const char> bytes) override {
    flush_stdout();
    return host_callback::write_stderr(bytes);
  }

  void evprintf_filtered(const char *format, va_list args) override {
    flush_stdout();
    host_callback::evprintf_filtered(format, args);
  }
};

const char *signal_name(int signal) {
  switch (signal) {
  case 2: return "SIGINT";
  case 4: return "SIGILL";
  case 5: return "SIGTRAP";
  case 6: return "SIGABRT";
  case 8: return "SIGFPE";
  case 10: return "SIGBUS";
  default: return "an unexpected signal";
  }
}

std::uint32_t current_pc(SIM_DESC sd, const quv *program) {
  std::uint8_t bytes[sizeof(std::uint32_t)];
  sim_fetch_register(sd, SIM_MIPS_PC, bytes);
  return load<std::uint32_t>(bytes,
                             quv_little_endian(program) ? byte_order::little : byte_order::big);
}

/// A step that gets nowhere has met a breakpoint.
sim_stop_status run(SIM_DESC sd, const quv *program, bool by_steps) {
  while (true) {
    const std::uint32_t before = current_pc(sd, program);
    sim_resume(sd, by_steps, 0);
    const sim_stop_status stop = sim_stop_reason(sd);
    const bool has_stepped = by_steps && stop.reason == sim_stopped && stop.sigrc == trap_signal;
    if (!has_stepped || current_pc(sd, program) == before) return stop;
  }
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const bool by_steps = std::erase(arguments, "--step") > 0;
  if (arguments.size() < 2) {
    std::fputs("usage: simrun [--step] [SIMULATOR-OPTION...] PROGRAM\n", stderr);
    return simrun_failure;
  }

  console host;
  host.init();
  SIM_DESC sd = sim_open(SIM_OPEN_STANDALONE, host, nullptr, arguments);
  if (!sd || sim_load(sd, arguments.back()) != SIM_RC_OK) return simrun_failure;
  const quv_ptr program(quv_openr(arguments.back(), nullptr));
  if (!program || !quv_check_format(program.get(), quv_object)) return simrun_failure;
  sim_create_inferior(sd, program.get());

  const sim_stop_status stop = run(sd, program.get(), by_steps);
  sim_info(sd, false);
  std::fflush(stdout);
  if (stop.reason != sim_exited) {
    std::fprintf(stderr, "simrun: stopped with %s at 0x%08x\n", signal_name(stop.sigrc),
                 current_pc(sd, program.get()));
  }
  sim_close(sd);
  return stop.reason == sim_exited ? stop.sigrc : signal_status_base + stop.sigrc;
}
