// The framework's part of a processor, and what it asks of the processor model.
//
// There is exactly one processor in an instance.
#pragma once

#include <cstdint>
#include <string>

#include "sim/common/core.h"
#include "sim/common/options.h"
#include "sim/common/profile.h"
#include "sim/common/trace.h"

struct sim_cpu_base {
  explicit sim_cpu_base(sim_state &instance) : sd(instance) {}
  virtual ~sim_cpu_base() = default;

  /// The program counter. It is current between runs and while event handlers run.
  virtual std::uint64_t &pc() = 0;

  /// The kinds of instruction that profiling counts.
  virtual std::size_t max_insns() const = 0;
  virtual const char *insn_name(std::size_t index) const = 0;

  /// Executes instructions, ticking the event queue after each. Returns when an event handler has
  /// ended the run; every other end unwinds through `sim_engine_halt` or `sim_engine_restart`.
  virtual void engine_run() = 0;

  /// Called when the processor halts on a signal, and before it runs again; 0 is no signal.
  virtual void exception_suspend(int signal) = 0;
  virtual void exception_resume(int signal) = 0;

  /// Reports an access that failed, and does not return. The default halts the run.
  virtual void core_signal(const sim_core_fault &fault);

  sim_state &sd;
  std::string name;
  sim_option_chain options;
  sim_trace_data trace;
  sim_profile_data profile;
};
