/*
 * Turns instruction ticks into handler calls for timed events, watched conditions and requests
 * made in signal handlers. Simulated time is not stored but derived from the countdown and the
 * time it aims at, so a change to the queue is followed by `update_countdown`, which moves both
 * together. A pass moves held requests into the queue, examines the watches, issues the timed
 * events, and only then lets its ticks go by. When a handler ends the run, the lists and the tick
 * count keep the pass's progress, and `sim_events_preprocess` finishes it in the next run.
 */
#include "sim/common/events.h"

#include <sys/resource.h>

#include <algorithm>
#include <utility>

#include "sim/common/state.h"

namespace {

constexpr std::int64_t poll_interval = 4096;

// Goes through `sd.cpu`, so the processor must exist before anything is scheduled, which
// `sim_events_init` already does.
bool is_tracing(const sim_state &sd) { return sd.cpu->trace.flags[TRACE_EVENTS_IDX]; }

void trace_location(sim_state &sd, int line) {
  if (sd.cpu->trace.flags[TRACE_DEBUG_IDX])
    trace_printf(*sd.cpu, "%s:%d: ", lbasename(__FILE__), line);
}

// The arguments are evaluated only while tracing, so the strings from `describe_action` cost
// nothing otherwise.
#define TRACE_EVENT(sd, ...)                                                                       \
  (is_tracing(sd) ? (trace_location(sd, __LINE__), trace_printf(*(sd).cpu, __VA_ARGS__)) : void())

/// The end of every trace line about an event.
std::string describe_action(const sim_event &event) {
  return string_printf("handler 0x%lx, data 0x%lx%s%s",
                       reinterpret_cast<std::uintptr_t>(event.handler), event.data,
                       event.description ? ", " : "", event.description ? event.description : "");
}

/// Milliseconds of user processor time.
std::uint64_t sim_elapsed_time_get() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  // Microseconds are rounded to the nearest millisecond: 1 s and 2500 us give 1000 + 3000 / 1000 =
  // 1003.
  return usage.ru_utime.tv_sec * 1000 + (usage.ru_utime.tv_usec + 500) / 1000;
}

/// Points the countdown at the head of the queue, leaving the current time as it is.
void update_countdown(sim_state &sd) {
  sim_events &events = sd.events;
  // Read before either field changes, since the time is the difference of the two.
  const std::int64_t now = sim_events_time(events);
  // An empty queue aims one tick into the past: at time 10 the target is 9 and the countdown -1,
  // so the time still reads 10 and the next tick asks for a pass.
  events.time_of_event = events.queue.empty() ? now - 1 : events.queue.back().time_of_event;
  events.time_from_event = events.time_of_event - now;
  if (!is_tracing(sd)) return;

  int position = 0;
  for (auto event = events.queue.rbegin(); event != events.queue.rend(); ++event) {
    TRACE_EVENT(sd,
                "event time-from-event - time %ld, delta %ld - event %d, tag 0x%lx, time %ld, %s\n",
                now, events.time_from_event, position++, event->tag, event->time_of_event,
                describe_action(*event).c_str());
  }
}

// The list must not be empty. The entry is copied out and removed before its handler runs, so the
// handler is free to change the list, and an entry fires once.
sim_event take_last(std::vector<sim_event> &list) {
  const sim_event event = list.back();
  list.pop_back();
  return event;
}

bool passes(const sim_value_test &test, byte_span bytes, byte_order default_order) {
  const std::uint64_t value = load_unsigned(bytes, test.order.value_or(default_order));
  // For values narrower than 8 bytes only the low 32 bits of the bounds count, so a sign-extended
  // bound of 0xffffffff80000000 compares as 0x80000000. Both bounds are inclusive.
  const std::uint64_t mask = test.nr_bytes == sizeof value ? UINT64_MAX : UINT32_MAX;
  return test.is_within == ((test.lb & mask) <= value && value <= (test.ub & mask));
}

// Reads host memory directly at each examination, so the address must stay valid for as long as
// the watch is armed.
bool holds(sim_state &, const sim_host_watch &watch) {
  const byte_span bytes(static_cast<const std::uint8_t *>(watch.host_addr), watch.test.nr_bytes);
  return passes(watch.test, bytes, host_byte_order);
}

bool holds(sim_state &sd, const sim_core_watch &watch) {
  std::array<std::uint8_t, sizeof(std::uint64_t)> buffer;
  const auto bytes = std::span(buffer).first(watch.test.nr_bytes);
  // A short read means the condition does not hold, even for a watch that fires outside its
  // bounds; the buffer is then not looked at, as it may be partly unset.
  return sim_core_read_buffer(sd.core, watch.map, watch.address, bytes) == bytes.size() &&
         passes(watch.test, bytes, sd.config.target_order);
}

bool holds(sim_state &sd, const sim_clock_watch &watch) {
  return sim_events_elapsed_time(sd.events) >= watch.wallclock;
}

void announce_value_watch(sim_state &sd, const sim_event &event, const char *operation,
                          const void *host_addr, const sim_value_test &test) {
  // Leaves 1, 2, 4 and 8; zero has no bit set and is refused too. The buffer for core watches
  // relies on this limit.
  if (!std::has_single_bit(test.nr_bytes) || test.nr_bytes > sizeof(std::uint64_t)) {
    sim_io_error(&sd, "%s - invalid nr bytes", operation);
  }
  TRACE_EVENT(sd, "event watching host at %ld - tag 0x%lx - host-addr 0x%lx, 0x%lx..0x%lx, %s\n",
              sim_events_time(sd.events), event.tag, reinterpret_cast<std::uintptr_t>(host_addr),
              test.lb & UINT32_MAX, test.ub & UINT32_MAX, describe_action(event).c_str());
}

/// Checks and traces a new watch.
void announce_watch(sim_state &sd, const sim_event &event) {
  if (const auto *host = std::get_if<sim_host_watch>(&event.condition)) {
    announce_value_watch(sd, event, "sim_events_watch_sim", host->host_addr, host->test);
  } else if (const auto *core = std::get_if<sim_core_watch>(&event.condition)) {
    announce_value_watch(sd, event, "sim_events_watch_core", nullptr, core->test);
  } else {
    TRACE_EVENT(sd, "event watching clock at %ld - tag 0x%lx - wallclock %ld, %s\n",
                sim_events_time(sd.events), event.tag,
                std::get<sim_clock_watch>(event.condition).wallclock,
                describe_action(event).c_str());
  }
}

/// Calls the handler; false when it has ended the run.
bool issue(sim_state &sd, const sim_event &event) {
  TRACE_EVENT(sd, "event issued at %ld - tag 0x%lx - %s\n", sim_events_time(sd.events), event.tag,
              describe_action(event).c_str());
  event.handler(sd, event.data);
  // Reading the flag also clears it, so that the resumed pass does not stop again for the same
  // halt.
  return !std::exchange(sd.events.abandon_pass, false);
}

void schedule_held_requests(sim_state &sd) {
  sim_events &events = sd.events;
  while (events.nr_taken != events.nr_held) {
    const unsigned slot = events.nr_taken % events.held.size();
    // Copied out before `nr_taken` advances, because from then on a signal handler may fill the
    // slot again.
    const auto [delta, handler, data] = events.held[slot];
    ++events.nr_taken;
    TRACE_EVENT(sd, "signal scheduled at %ld - tag 0x%lx - time %ld, %s\n", sim_events_time(events),
                long{slot}, delta, describe_action({.handler = handler, .data = data}).c_str());
    sim_events_schedule(sd, delta, handler, data);
  }
}

// A watch that does not hold moves to `watchedpoints`, and one that fires is gone. If a handler
// ends the run, those not yet examined are still in `watchpoints`, so the resumed pass examines
// none twice.
bool examine_watches(sim_state &sd) {
  sim_events &events = sd.events;
  while (!events.watchpoints.empty()) {
    const sim_event watch = take_last(events.watchpoints);
    if (!std::visit([&](const auto &condition) { return holds(sd, condition); }, watch.condition)) {
      events.watchedpoints.push_back(watch);
    } else if (!issue(sd, watch)) {
      return false;
    }
  }
  return true;
}

bool issue_due_events(sim_state &sd) {
  sim_events &events = sd.events;
  // The time stands still during the pass. With one tick at time 10 the end is 11: events for 10
  // are issued, including one that a handler schedules with delta 0, and an event for 11 waits.
  const std::int64_t end_of_pass = sim_events_time(events) + events.nr_ticks_to_process;
  while (!events.queue.empty() && events.queue.back().time_of_event < end_of_pass) {
    const sim_event event = take_last(events.queue);
    update_countdown(sd);
    if (!issue(sd, event)) return false;
  }
  return true;
}

/// Keeps the queue from ever being empty, and the countdown short.
void sim_events_poll(sim_state &sd, std::uint64_t) {
  sim_events_schedule(sd, poll_interval, sim_events_poll);
  sim_io_poll_quit(sd);
}

SIM_RC sim_events_init(sim_state &sd) {
  sim_events &events = sd.events;
  events.queue.clear();
  events.watchpoints.clear();
  events.watchedpoints.clear();
  // Drops requests still held. `nr_held` belongs to the signal side, so the reader's counter
  // catches up with it instead of both being reset.
  events.nr_taken = events.nr_held.load();
  events.nr_ticks_to_process = 1;  // the first run starts with a pass
  events.time_of_event = 0;
  events.time_from_event = 0;
  events.elapsed_wallclock = 0;
  // Must follow the resets, as the event's time is worked out from them. It is due at time 0,
  // within the first run's opening pass.
  sim_events_schedule(sd, 0, sim_events_poll);
  return SIM_RC_OK;
}

void sim_events_resume(sim_state &sd) { sd.events.resume_wallclock = sim_elapsed_time_get(); }

void sim_events_suspend(sim_state &sd) {
  // The total is taken before the reset, which would otherwise lose the current run's share.
  sd.events.elapsed_wallclock = sim_events_elapsed_time(sd.events);
  sd.events.resume_wallclock.reset();
}

}  // namespace

void sim_events_install(sim_state &sd) {
  sd.modules.init.push_back(sim_events_init);
  sd.modules.resume.push_back(sim_events_resume);
  sd.modules.suspend.push_back(sim_events_suspend);
}

std::uint64_t sim_events_elapsed_time(const sim_events &events) {
  if (!events.resume_wallclock) return events.elapsed_wallclock;
  // With 300 ms from earlier runs, a start at 1000 and a reading of 1250, the result is 550.
  return events.elapsed_wallclock + (sim_elapsed_time_get() - *events.resume_wallclock);
}

std::int64_t sim_events_remain_time(const sim_events &events, sim_event_tag tag) {
  const auto event = std::ranges::find(events.queue, tag, &sim_event::tag);
  // An event due on the coming tick also gives 0, and one that a slip has passed gives a negative
  // number. Watches are not searched.
  return event == events.queue.end() ? 0 : event->time_of_event - sim_events_time(events);
}

sim_event_tag sim_events_schedule(sim_state &sd, std::int64_t delta, sim_event_handler handler,
                                  std::uint64_t data, const char *description) {
  if (delta < 0) sim_io_error(&sd, "what is past is past!\n");
  sim_events &events = sd.events;
  const std::int64_t now = sim_events_time(events);
  // The delta is cut to what still fits: at time 100 a delta of INT64_MAX gives an event at
  // INT64_MAX instead of overflowing.
  const sim_event event{++events.last_tag, handler, data, now + std::min(delta, INT64_MAX - now),
                        description};
  // The queue runs from latest to earliest. A new event for 20 in 30, 20, 10 goes before the old
  // 20, which is nearer the end and so fires first.
  const auto not_later = std::ranges::find_if(events.queue, [&](const sim_event &each) {
    return each.time_of_event <= event.time_of_event;
  });
  events.queue.insert(not_later, event);
  update_countdown(sd);
  TRACE_EVENT(sd, "event scheduled at %ld - tag 0x%lx - time %ld, %s\n", now, event.tag,
              event.time_of_event, describe_action(event).c_str());
  return event.tag;
}

// Touches only the ring and atomics, since the signal may arrive while the queue is being changed.
void sim_events_schedule_after_signal(sim_events &events, std::int64_t delta,
                                      sim_event_handler handler, std::uint64_t data) {
  const unsigned position = events.nr_held;
  // The unsigned difference is the number of requests waiting, and stays right when the counters
  // wrap.
  if (position - events.nr_taken < events.held.size()) {
    events.held[position % events.held.size()] = {delta, handler, data};
    // Published after the slot is filled, so the reader never takes a half-written request.
    events.nr_held = position + 1;
  }
  events.work_pending = true;
}

sim_event_tag sim_events_watch(sim_state &sd, const sim_watch_condition &condition,
                               sim_event_handler handler, std::uint64_t data, bool skip_this_pass) {
  sim_events &events = sd.events;
  const sim_event watch{
      .tag = ++events.last_tag, .handler = handler, .data = data, .condition = condition};
  announce_watch(sd, watch);
  (skip_this_pass ? events.watchedpoints : events.watchpoints).push_back(watch);
  // Makes the next tick a pass even if the countdown has far to go.
  events.work_pending = true;
  return watch.tag;
}

void sim_events_deschedule(sim_state &sd, sim_event_tag tag) {
  sim_events &events = sd.events;
  for (std::vector<sim_event> *list : {&events.queue, &events.watchpoints, &events.watchedpoints}) {
    const auto event = std::ranges::find(*list, tag, &sim_event::tag);
    if (event == list->end()) continue;
    // Traced before the erase, which invalidates the iterator. An event whose handler is running
    // has already left its list and is not found here.
    TRACE_EVENT(sd, "event/watch descheduled at %ld - tag 0x%lx - time %ld, %s\n",
                sim_events_time(events), tag, event->time_of_event,
                describe_action(*event).c_str());
    list->erase(event);
    update_countdown(sd);
    return;
  }
  TRACE_EVENT(sd, "event/watch descheduled at %ld - tag 0x%lx - not found\n",
              sim_events_time(events), tag);
}

bool sim_events_process(sim_state &sd) {
  sim_events &events = sd.events;
  events.work_pending = false;  // before the requests are read, so that none is missed
  schedule_held_requests(sd);
  // Held requests are already in the queue, so one with delta 0 is issued in this pass. Returning
  // early leaves `nr_ticks_to_process` nonzero, which marks the pass as unfinished.
  if (!examine_watches(sd) || !issue_due_events(sd)) return false;

  for (const sim_event &watch : events.watchedpoints) events.watchpoints.push_back(watch);
  events.watchedpoints.clear();
  // While a watch is armed, every tick has to become a pass.
  if (!events.watchpoints.empty()) events.work_pending = true;
  // Time moves only now: at time 10 with the next event at 4106, one tick takes the countdown from
  // 4096 to 4095 and the time to 11.
  events.time_from_event -= std::exchange(events.nr_ticks_to_process, 0);
  return true;
}

bool sim_events_preprocess(sim_state &sd) {
  // An unfinished pass has its tick counted already, so no second one is added.
  const bool pass_is_due = sd.events.nr_ticks_to_process != 0 || sim_events_tick(sd.events);
  return !pass_is_due || sim_events_process(sd);
}
