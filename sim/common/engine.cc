#include "sim/common/engine.h"

#include <utility>

#include "pallum/scope.h"
#include "sim/common/state.h"

namespace {

/// What unwinds an instruction to `sim_resume`.
struct engine_jump {
  bool is_restart;
};

void record_halt(sim_state &sd, sim_stop_kind reason, int sigrc) {
  if (!sd.engine.running) sim_io_error(&sd, "sim_halt - bad long jump");
  sd.engine.reason = reason;
  sd.engine.sigrc = sigrc;
}

void has_stepped(sim_state &sd, std::uint64_t) {
  sd.engine.stepper = 0;
  sim_engine_halt_after_event(sd, sim_signal_trap);
}

/// `run` is the run that the request was made for: a request left over from an earlier run, which
/// has stopped already, does nothing.
void control_c_simulation(sim_state &sd, std::uint64_t run) {
  if (run == sd.engine.run_nr) sim_engine_halt_after_event(sd, sim_signal_int);
}

/// Runs until a halt (false) or a restart (true).
bool enter_processor(sim_state &sd, int signal) {
  try {
    if (sim_events_preprocess(sd)) {
      sd.cpu->exception_resume(signal);
      sd.cpu->engine_run();
    }
    return false;
  } catch (const engine_jump &jump) {
    return jump.is_restart;
  }
}

SIM_RC sim_engine_init(sim_state &sd) {
  sim_engine &engine = sd.engine;
  engine.running = false;
  engine.reason = sim_running;
  engine.sigrc = 0;
  engine.stepper = 0;
  // The counter goes on, so that no request made before the reset can match a later run.
  engine.run_nr = engine.run_nr + 1;
  engine.stop_requested_for = ~0u;
  return SIM_RC_OK;
}

}  // namespace

void sim_engine_install(sim_state &sd) { sd.modules.init.push_back(sim_engine_init); }

namespace {

/// The debugger and the host number signals alike here; `caller` names the mapping in complaints.
int signal_number(sim_state &sd, int signal, const char *caller) {
  switch (signal) {
  case sim_signal_none: return 0;
  case sim_signal_int: return 2;
  case sim_signal_ill: return 4;
  case sim_signal_trap: return 5;
  case sim_signal_abrt: return 6;
  case sim_signal_fpe: return 8;
  case sim_signal_bus: return 10;
  case sim_signal_segv: return 11;
  case sim_signal_xcpu: return 24;
  default: sim_io_eprintf(sd, "%s: unknown signal: %d\n", caller, signal); return 1;
  }
}

}  // namespace

int sim_signal_to_host(sim_state &sd, int signal) {
  return signal_number(sd, signal, "sim_signal_to_host");
}

int sim_signal_to_target(sim_state &sd, int signal) {
  return signal_number(sd, signal, "sim_signal_to_target");
}

void sim_engine_halt(sim_cpu_base &cpu, std::uint64_t cia, sim_signal signal) {
  record_halt(cpu.sd, sim_stopped, signal);
  cpu.pc() = cia;
  cpu.exception_suspend(sim_signal_to_host(cpu.sd, signal));
  throw engine_jump{.is_restart = false};
}

void sim_engine_exit(sim_cpu_base &cpu, std::uint64_t cia, int status) {
  record_halt(cpu.sd, sim_exited, status);
  cpu.pc() = cia;
  throw engine_jump{.is_restart = false};
}

void sim_engine_restart(sim_cpu_base &cpu, std::uint64_t cia) {
  if (!cpu.sd.engine.running) sim_io_error(&cpu.sd, "sim_restart - bad long jump");
  cpu.pc() = cia;
  throw engine_jump{.is_restart = true};
}

void sim_engine_abort(sim_cpu_base &cpu, std::uint64_t cia, const char *format, ...) {
  va_list args;
  va_start(args, format);
  const std::string message = string_vprintf(format, args);
  va_end(args);
  sim_io_eprintf(cpu.sd, "%s\n", message.c_str());
  if (!cpu.sd.engine.running) sim_io_error(&cpu.sd, "Quit Simulator");
  sim_engine_halt(cpu, cia, sim_signal_abrt);
}

void sim_engine_halt_after_event(sim_state &sd, sim_signal signal) {
  record_halt(sd, sim_stopped, signal);
  sd.events.abandon_pass = true;
}

void sim_resume(SIM_DESC sd, bool step, int signal) {
  sim_engine &engine = sd->engine;
  if (engine.stepper) sim_events_deschedule(*sd, std::exchange(engine.stepper, 0));
  if (step) engine.stepper = sim_events_schedule(*sd, 1, has_stepped);

  sim_module_resume(*sd);
  engine.running = true;
  const scope_exit suspend([&] {
    engine.running = false;
    sim_module_suspend(*sd);
    ++engine.run_nr;  // last, so that a request made while the run was ending counts for it
  });
  while (enter_processor(*sd, signal)) signal = 0;
}

bool sim_stop(SIM_DESC sd) { return sim_stop_run(sd, sim_run_number(sd)); }

unsigned sim_run_number(SIM_DESC sd) { return sd->engine.run_nr; }

bool sim_stop_run(SIM_DESC sd, unsigned run) {
  sim_engine &engine = sd->engine;
  if (run != engine.run_nr) return true;
  // Should the run end between the test and the request, `control_c_simulation` drops it.
  if (engine.stop_requested_for.exchange(run) != run) {
    sim_events_schedule_after_signal(sd->events, 0, control_c_simulation, run);
  }
  return true;
}

bool sim_stop_pending(SIM_DESC sd) { return sd->engine.stop_requested_for == sd->engine.run_nr; }

sim_stop_status sim_stop_reason(SIM_DESC sd) {
  const sim_engine &engine = sd->engine;
  const bool has_signal = engine.reason == sim_stopped || engine.reason == sim_signalled;
  return {engine.reason, has_signal ? sim_signal_to_target(*sd, engine.sigrc) : engine.sigrc};
}
