// The event queue: simulated time, and handlers that run at a point in it.
//
// Time is counted in ticks, one for each instruction, and is kept as a countdown to the next timed
// event so that a tick is one decrement. When the countdown runs out or `work_pending` is set, the
// tick is instead consumed by a processing pass. A handler that ends the run leaves its pass
// unfinished, and the next run begins by completing it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "pallum/bytes.h"
#include "sim/common/core.h"

/// A plain function, so that a signal handler can pass one. `data` is the scheduler's own.
using sim_event_handler = void (*)(sim_state &sd, std::uint64_t data);

/// Names an event or a watch. None is 0, and none is used twice.
using sim_event_tag = std::uint64_t;

/// A condition on an unsigned value of 1, 2, 4 or 8 bytes.
struct sim_value_test {
  unsigned nr_bytes;
  std::optional<byte_order> order;  ///< By default that of the memory watched.
  bool is_within;                   ///< Whether to fire inside or outside the bounds.
  std::uint64_t lb;
  std::uint64_t ub;
};

struct sim_host_watch {
  const void *host_addr;
  sim_value_test test;
};

struct sim_core_watch {
  sim_core_map_nr map;
  std::uint64_t address;
  sim_value_test test;
};

struct sim_clock_watch {
  std::uint64_t wallclock;  ///< When to fire, on the scale of `sim_events_elapsed_time`.
};

using sim_watch_condition = std::variant<sim_host_watch, sim_core_watch, sim_clock_watch>;

struct sim_event {
  sim_event_tag tag = 0;
  sim_event_handler handler = nullptr;
  std::uint64_t data = 0;
  std::int64_t time_of_event = 0;
  const char *description = nullptr;  ///< Static text for the trace.
  sim_watch_condition condition;      ///< Only of a watch.
};

struct sim_events {
  std::int64_t time_from_event = 0;  ///< The countdown; negative after a slip past the event.
  std::int64_t time_of_event = 0;
  std::int64_t nr_ticks_to_process = 0;  ///< Not 0 exactly while a pass is due or unfinished.
  std::atomic<bool> work_pending = false;
  bool abandon_pass = false;  ///< Set by a handler that has ended the run.

  // In all three, the next one to be looked at is the last.
  std::vector<sim_event> queue;
  std::vector<sim_event> watchpoints;
  std::vector<sim_event> watchedpoints;  ///< Already examined in this pass.
  sim_event_tag last_tag = 0;

  /// A ring of requests from signal handlers. Each side advances only its own counter.
  struct held_request {
    std::int64_t delta;
    sim_event_handler handler;
    std::uint64_t data;
  };
  std::array<held_request, 2> held = {};
  std::atomic<unsigned> nr_held = 0;
  std::atomic<unsigned> nr_taken = 0;

  std::uint64_t elapsed_wallclock = 0;            ///< Milliseconds spent in earlier runs.
  std::optional<std::uint64_t> resume_wallclock;  ///< When the current run began.
};

void sim_events_install(sim_state &sd);

inline std::int64_t sim_events_time(const sim_events &events) {
  return events.time_of_event - events.time_from_event;
}

/// The milliseconds of host processor time spent in runs.
std::uint64_t sim_events_elapsed_time(const sim_events &events);

/// The ticks until a timed event is due; 0 when it is not in the queue.
std::int64_t sim_events_remain_time(const sim_events &events, sim_event_tag tag);

/// Events of equal time fire in the order they were scheduled.
sim_event_tag sim_events_schedule(sim_state &sd, std::int64_t delta, sim_event_handler handler,
                                  std::uint64_t data = 0, const char *description = nullptr);

/// Safe in a signal handler. A third request before the next pass is dropped.
void sim_events_schedule_after_signal(sim_events &events, std::int64_t delta,
                                      sim_event_handler handler, std::uint64_t data = 0);

/// Arms a watch, which is examined on every tick until it fires, once. One that is armed by a
/// handler is examined in the same pass, unless `skip_this_pass` is set.
sim_event_tag sim_events_watch(sim_state &sd, const sim_watch_condition &condition,
                               sim_event_handler handler, std::uint64_t data,
                               bool skip_this_pass = false);

/// Removes an event or a watch, if it has not fired.
void sim_events_deschedule(sim_state &sd, sim_event_tag tag);

/// Lets `n` ticks pass. When the answer is true, `sim_events_process` must follow.
[[nodiscard]] inline bool sim_events_tickn(sim_events &events, std::int64_t n) {
  if (events.work_pending.load(std::memory_order_relaxed) || events.time_from_event < n) {
    events.nr_ticks_to_process += n;
    return true;
  }
  events.time_from_event -= n;
  return false;
}

[[nodiscard]] inline bool sim_events_tick(sim_events &events) {
  return sim_events_tickn(events, 1);
}

/// Lets ticks pass in the middle of an instruction. Events that fall due wait for the next tick.
inline void sim_events_slip(sim_events &events, std::int64_t amount) {
  events.time_from_event -= amount;
}

/// Runs a processing pass; false when a handler has ended the run.
[[nodiscard]] bool sim_events_process(sim_state &sd);

/// Catches up before the processor runs: completes an unfinished pass, or else counts the tick of
/// the instruction that halted. False when a handler has ended the run.
[[nodiscard]] bool sim_events_preprocess(sim_state &sd);
