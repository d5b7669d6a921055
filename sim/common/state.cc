/*
 * Takes the modules through an instance's life. Installers run from a fixed table, and the hooks
 * kept in sd.modules are then run in order of registration, except that suspend and uninstall go
 * backwards, so that later modules are wound down before the earlier ones they may build on.
 */
#include "sim/common/state.h"

#include "pallum/files.h"

namespace {

// The order shows: in the help, and in which of two options of one name wins.
constexpr void (*module_installers[])(sim_state &) = {
    standard_install, sim_events_install, sim_engine_install, trace_install,
    profile_install,  sim_core_install,   sim_memopt_install, sim_watchpoint_install,
};

void run_in_reverse(sim_state &sd, const std::vector<void (*)(sim_state &)> &hooks) {
  for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook) (*hook)(sd);
}

}  // namespace

void sim_pre_argv_init(sim_state &sd, std::string_view myname) {
  sd.my_name = lbasename(myname);
  sd.cpu->name = "cpu0";
  for (const auto install : module_installers) install(sd);
}

// Hooks that ran before the failing one are not undone here.
SIM_RC sim_post_argv_init(sim_state &sd) {
  for (const auto hook : sd.modules.init) {
    if (hook(sd) != SIM_RC_OK) return SIM_RC_FAIL;
  }
  return SIM_RC_OK;
}

void sim_module_resume(sim_state &sd) {
  for (const auto hook : sd.modules.resume) hook(sd);
}

void sim_module_suspend(sim_state &sd) { run_in_reverse(sd, sd.modules.suspend); }

void sim_module_uninstall(sim_state &sd) {
  run_in_reverse(sd, sd.modules.uninstall);
  // With the lists emptied, a second uninstall runs no hook twice.
  sd.modules = {};
}

void sim_info(SIM_DESC sd, bool verbose) {
  for (const auto hook : sd->modules.info) hook(*sd, verbose || sd->verbose);
}

sim_cpu_base *sim_cpu_lookup(sim_state &sd, std::string_view name) {
  return sd.cpu->name == name ? sd.cpu.get() : nullptr;
}
