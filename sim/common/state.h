// A simulator instance, and the modules that take part in its life.
//
// The processor model opens an instance in three steps: `sim_pre_argv_init` installs the modules,
// the options are parsed, and `sim_post_argv_init` runs the modules' init hooks. Every resource is
// owned by a member, so an instance can be destroyed at any point of that.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/common/config.h"
#include "sim/common/cpu_base.h"
#include "sim/common/engine.h"
#include "sim/common/events.h"
#include "sim/common/io.h"
#include "sim/common/memory_options.h"
#include "sim/common/program.h"
#include "sim/common/watchpoints.h"
#include "sim/sim.h"

/// The hooks that the modules have registered, in the order of registration. The uninstall and
/// suspend hooks run in reverse.
struct sim_module_list {
  std::vector<SIM_RC (*)(sim_state &)> init;
  std::vector<void (*)(sim_state &)> uninstall;
  std::vector<void (*)(sim_state &)> resume;
  std::vector<void (*)(sim_state &)> suspend;
  std::vector<void (*)(sim_state &, bool verbose)> info;
};

struct sim_state {
  sim_state(SIM_OPEN_KIND kind, host_callback &host) : open_kind(kind), callback(host) {}

  const SIM_OPEN_KIND open_kind;
  host_callback &callback;
  std::string my_name;  ///< The prefix of the loader's messages.
  bool verbose = false;
  int calls_since_quit_poll = 0;

  sim_module_list modules;
  sim_option_chain options;
  sim_configuration config;
  sim_program program;
  sim_core core;
  sim_memory_options memory;
  sim_events events;
  sim_engine engine;
  sim_watchpoints watchpoints;
  std::unique_ptr<sim_cpu_base> cpu;
};

/// Names the instance and its processor, which must exist by now, and installs the modules.
void sim_pre_argv_init(sim_state &sd, std::string_view myname);

/// Runs the init hooks, up to the first that fails.
SIM_RC sim_post_argv_init(sim_state &sd);

void sim_module_resume(sim_state &sd);
void sim_module_suspend(sim_state &sd);

/// Runs the uninstall hooks and forgets all hooks.
void sim_module_uninstall(sim_state &sd);

/// The processor of exactly that name, or null.
sim_cpu_base *sim_cpu_lookup(sim_state &sd, std::string_view name);
