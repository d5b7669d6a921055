// Run control: the ways in which a run ends, and why the last one did.
//
// An instruction ends the run by unwinding to `sim_resume` with a private exception. An event
// handler merely returns, since unwinding would cost more than the rest of a single step.
#pragma once

#include <atomic>
#include <cstdint>

#include "pallum/text.h"
#include "sim/common/events.h"
#include "sim/sim.h"

enum sim_signal {
  sim_signal_none = 64,
  sim_signal_ill,
  sim_signal_trap,
  sim_signal_bus,
  sim_signal_segv,
  sim_signal_xcpu,
  sim_signal_int,
  sim_signal_fpe,
  sim_signal_abrt,
};

struct sim_engine {
  bool running = false;
  sim_stop_kind reason = sim_running;
  int sigrc = 0;              ///< The exit status for `sim_exited`, else a `sim_signal`.
  sim_event_tag stepper = 0;  ///< The event that will end a single step.

  /// Counts finished runs. A stop request is for the run in progress, or else the next one; one
  /// that is still pending when its run has ended for any reason is dropped, and a second request
  /// for the same run is the first one again.
  std::atomic<unsigned> run_nr = 0;
  std::atomic<unsigned> stop_requested_for = ~0u;
};

void sim_engine_install(sim_state &sd);

/// The host's and the debugger's numbers for a signal, which are the same fixed numbers, so that
/// the processor's exception hooks (given host numbers) and the debugger (which resumes with its
/// own) agree. An unknown signal is reported and gives 1.
int sim_signal_to_host(sim_state &sd, int signal);
int sim_signal_to_target(sim_state &sd, int signal);

// From within an instruction. Each leaves the program counter at `cia`.

[[noreturn]] void sim_engine_halt(sim_cpu_base &cpu, std::uint64_t cia, sim_signal signal);
[[noreturn]] void sim_engine_exit(sim_cpu_base &cpu, std::uint64_t cia, int status);

/// Abandons the instruction and goes on running at `cia`.
[[noreturn]] void sim_engine_restart(sim_cpu_base &cpu, std::uint64_t cia);

/// Prints the message and halts with the abort signal; outside a run it is a fatal error.
[[noreturn]] PRINTF_LIKE(3, 4) void sim_engine_abort(sim_cpu_base &cpu, std::uint64_t cia,
                                                     const char *format, ...);

/// From an event handler: the run stops as soon as the handler returns.
void sim_engine_halt_after_event(sim_state &sd, sim_signal signal);
