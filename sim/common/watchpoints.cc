/*
 * Turns watchpoint options into events and acts when they fire. `generate_options` makes a row for
 * each pair of action and kind, and `watch_create` decodes the row's code, parses the argument,
 * schedules an event and stores the point. The event carries only the point's number, by which
 * `handle_watchpoint` finds it again, rearms or deletes it, and then halts or raises the
 * interrupt. Scheduling is repeated at initialization for the points already stored.
 */
#include "sim/common/watchpoints.h"

#include <algorithm>

#include "sim/common/state.h"

namespace {

// The order is part of the encoding: a generated row's code modulo 3 is an index into this array.
constexpr sim_watch_kind all_kinds[] = {sim_watch_kind::pc, sim_watch_kind::clock,
                                        sim_watch_kind::cycles};
constexpr int nr_kinds = std::size(all_kinds);

const char *kind_name(sim_watch_kind kind) {
  // Indexed by the enumerator's value, so the order must be that of `sim_watch_kind`. The names
  // also form the option names and are what `watch-delete` accepts.
  constexpr const char *names[] = {"pc", "clock", "cycles"};
  return names[static_cast<int>(kind)];
}

const char *action_name(const sim_watchpoints &watch, std::size_t interrupt_nr) {
  return interrupt_nr < watch.interrupt_names.size() ? watch.interrupt_names[interrupt_nr]
                                                     : "breakpoint";
}

/// Answers whether any point was selected.
template <typename Predicate>
bool delete_points(sim_state &sd, Predicate selected) {
  for (const sim_watch_point &point : sd.watchpoints.points) {
    // The event's tag is stored only in the point, so it has to be used before the point is
    // erased.
    if (selected(point)) sim_events_deschedule(sd, point.event);
  }
  return std::erase_if(sd.watchpoints.points, selected) > 0;
}

bool delete_point(sim_state &sd, int ident) {
  return delete_points(sd, [&](const sim_watch_point &point) { return point.ident == ident; });
}

void handle_watchpoint(sim_state &sd, std::uint64_t ident);

/// A point that has just fired must let an instruction run before it can fire again.
void schedule_watchpoint(sim_state &sd, sim_watch_point &point, bool has_just_fired) {
  // A periodic point with a count of 0 gets a delay of 1, so it is not due again in the same
  // instant; a one-time point keeps 0.
  const std::uint64_t delay = std::max<std::uint64_t>(point.arg0, point.is_periodic ? 1 : 0);
  const auto arm = [&](const sim_watch_condition &condition) {
    return sim_events_watch(sd, condition, handle_watchpoint, point.ident, has_just_fired);
  };
  switch (point.type) {
  case sim_watch_kind::pc: {
    const std::uint64_t &pc = sd.cpu->pc();
    // The watch is on the host's own copy of the PC, by address. It covers `arg0` to `arg1`, which
    // are equal for a single address, or what lies outside them when `is_within` is false.
    point.event = arm(
        sim_host_watch{&pc, {sizeof pc, std::nullopt, point.is_within, point.arg0, point.arg1}});
    break;
  }
  case sim_watch_kind::clock:
    // A clock watch takes a point in time, so the delay is added to the time elapsed so far; the
    // cycles case below passes the delay itself.
    point.event = arm(sim_clock_watch{sim_events_elapsed_time(sd.events) + delay});
    break;
  case sim_watch_kind::cycles:
    point.event =
        sim_events_schedule(sd, static_cast<std::int64_t>(delay), handle_watchpoint, point.ident);
    break;
  }
}

void handle_watchpoint(sim_state &sd, std::uint64_t ident) {
  sim_watchpoints &watch = sd.watchpoints;
  const auto point =
      std::ranges::find(watch.points, static_cast<int>(ident), &sim_watch_point::ident);
  SIM_ASSERT(&sd, point != watch.points.end());
  // Copied now, since deleting a one-time point below makes `point` invalid.
  const std::size_t interrupt_nr = point->interrupt_nr;
  if (point->is_periodic) {
    schedule_watchpoint(sd, *point, true);
  } else {
    delete_point(sd, point->ident);
  }

  // One past the last name stands for the breakpoint. The list and the queue are already up to
  // date when either action runs.
  if (interrupt_nr == watch.interrupt_names.size()) {
    sim_engine_halt_after_event(sd, sim_signal_int);
  } else {
    watch.interrupt_handler(sd, interrupt_nr);
  }
}

/// The row's code is its index in the generated table.
SIM_RC watch_create(const sim_option_call &call) {
  sim_watchpoints &watch = call.sd.watchpoints;
  // With the single name `int`, code 5 gives 5 % 3 = 2, cycles, and 5 / 3 = 1, one past the last
  // name: a breakpoint. Numbers start at 1 and are not reused after a deletion.
  sim_watch_point point{.ident = ++watch.last_point_nr,
                        .type = all_kinds[call.code % nr_kinds],
                        .interrupt_nr = static_cast<std::size_t>(call.code / nr_kinds)};
  std::string_view text = call.arg;
  // The marks may come in either order, as in `+!0x100,0x1ff`.
  const std::string_view marks = consume_while(text, [](char c) { return c == '+' || c == '!'; });
  point.is_periodic = contains(marks, '+');
  point.is_within = !contains(marks, '!');
  point.arg0 = sim_consume_number(text);
  point.arg1 = consume(text, ',') ? sim_consume_number(text) : point.arg0;
  // Scheduled before it is stored, so that the copy in the list has the event's tag.
  schedule_watchpoint(call.sd, point, false);
  watch.points.push_back(point);
  return SIM_RC_OK;
}

SIM_RC watch_delete(const sim_option_call &call) {
  std::string_view text = call.arg;
  if (is_digit(char_at(text, 0))) {
    const auto ident = static_cast<int>(sim_consume_number(text));
    if (delete_point(call.sd, ident)) return SIM_RC_OK;
    return sim_option_error(call, "Watchpoint %d not found\n", ident);
  }
  if (equal_ignoring_case(text, "all")) {
    // Succeeds even when there are no points, whereas a number or a kind that matches none is an
    // error.
    delete_points(call.sd, [](const sim_watch_point &) { return true; });
    return SIM_RC_OK;
  }
  for (const sim_watch_kind kind : all_kinds) {
    if (!equal_ignoring_case(text, kind_name(kind))) continue;
    if (delete_points(call.sd, [&](const sim_watch_point &point) { return point.type == kind; })) {
      return SIM_RC_OK;
    }
    return sim_option_error(call, "No %s watchpoints found\n", upper_case(text).c_str());
  }
  return sim_option_error(call, "Unknown watchpoint type `%s'\n", call.arg);
}

SIM_RC watch_info(const sim_option_call &call) {
  sim_state &sd = call.sd;
  sim_io_printf(sd, "Watchpoints:\n");
  for (const sim_watch_point &point : sd.watchpoints.points) {
    // Arguments print in hexadecimal whatever the kind: a clock point of 500 milliseconds shows
    // 0x1f4.
    sim_io_printf(sd, "%3d: watch %s %s %s%s0x%lx", point.ident, kind_name(point.type),
                  action_name(sd.watchpoints, point.interrupt_nr), point.is_periodic ? "+" : "",
                  point.is_within ? "" : "!", point.arg0);
    if (point.arg1 != point.arg0) sim_io_printf(sd, ",0x%lx", point.arg1);
    sim_io_printf(sd, "\n");
  }
  return SIM_RC_OK;
}

constexpr sim_option watchpoint_options[] = {
    {.name = "watch-delete",
     .argument = sim_argument::required,
     .argument_name = "IDENT|all|pc|cycles|clock",
     .help = "Delete a watchpoint",
     .handler = watch_delete},
    {.name = "watch-info", .help = "List scheduled watchpoints", .handler = watch_info},
};

void set_help(sim_option &row, const char *name, const char *argument_name, const char *help) {
  row.help_name = name;
  row.argument_name = argument_name;
  row.help = help;
}

/// The rows are hidden from the help but for the first three, which speak for all.
void generate_options(sim_watchpoints &watch) {
  const auto keep = [&](std::string text) {
    // The rows keep bare pointers into these strings. A deque leaves its elements in place as it
    // grows; a vector would move them and their short texts.
    return watch.generated_texts.emplace_back(std::move(text)).c_str();
  };
  std::vector<sim_option> &rows = watch.generated_options;
  std::string cycles_help =
      "Watch the simulator, take ACTION in COUNT cycles (`+' for every COUNT cycles), ACTION is";
  // The extra pass, at an index equal to the size, makes the breakpoint rows.
  for (std::size_t action = 0; action <= watch.interrupt_names.size(); ++action) {
    cycles_help.append(" ").append(action_name(watch, action));
    for (const sim_watch_kind kind : all_kinds) {
      rows.push_back(
          {.name = keep(concat("watch-", kind_name(kind), "-", action_name(watch, action))),
           .argument = sim_argument::required,
           .help = "",
           .help_name = "",
           .handler = watch_create,
           .code = static_cast<int>(rows.size())});
    }
  }
  // The loop above ran at least once, so three rows exist. Each only carries its text: row 0
  // itself creates a PC watchpoint.
  set_help(rows[0], "watch-cycles-ACTION", "[+]COUNT", keep(cycles_help));
  set_help(
      rows[1], "watch-pc-ACTION", "[!]ADDRESS",
      "Watch the PC, take ACTION when matches ADDRESS (in range ADDRESS,ADDRESS), `!' negates test");
  set_help(rows[2], "watch-clock-ACTION", "[+]MILLISECONDS",
           "Watch the clock, take ACTION after MILLISECONDS (`+' for every MILLISECONDS)");
}

/// The event queue has just been emptied of the points given as options.
SIM_RC sim_watchpoint_init(sim_state &sd) {
  for (sim_watch_point &point : sd.watchpoints.points) schedule_watchpoint(sd, point, false);
  return SIM_RC_OK;
}

}  // namespace

void sim_watchpoint_install(sim_state &sd) {
  sd.modules.init.push_back(sim_watchpoint_init);
  sim_add_option_table(sd.options, watchpoint_options);
  // The names are fixed into rows and codes here; an interrupt added later would take over the
  // index that means breakpoint.
  generate_options(sd.watchpoints);
  sim_add_option_table(sd.options, sd.watchpoints.generated_options);
}
