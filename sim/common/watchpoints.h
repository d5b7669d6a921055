// The simulator's own watchpoints: raise an interrupt, or stop, at an address or after a time.
//
// There is an option for each pair of kind and action, generated from the processor model's list of
// interrupts. Each watchpoint is carried by an event of the queue.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "sim/common/events.h"
#include "sim/common/options.h"

enum class sim_watch_kind { pc, clock, cycles };

struct sim_watch_point {
  int ident = 0;
  sim_watch_kind type = sim_watch_kind::pc;
  std::size_t interrupt_nr = 0;  ///< One past the last interrupt means "breakpoint".
  bool is_periodic = false;
  bool is_within = true;
  std::uint64_t arg0 = 0;  ///< The first address, the milliseconds or the ticks.
  std::uint64_t arg1 = 0;  ///< The last address.
  sim_event_tag event = 0;
};

struct sim_watchpoints {
  // Set by the processor model before the modules are installed.
  std::vector<const char *> interrupt_names = {"int"};
  sim_event_handler interrupt_handler = nullptr;  ///< Its data is the index of the name.

  int last_point_nr = 0;
  std::vector<sim_watch_point> points;

  std::vector<sim_option> generated_options;
  std::deque<std::string> generated_texts;  ///< What those rows point to.
};

void sim_watchpoint_install(sim_state &sd);
