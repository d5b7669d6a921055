// The stop chain: which breakpoints explain a stop, what run control is to do about it, the
// stop message, and running the commands of the breakpoints that stopped the program.

#include "zox/breakpoint/bpstat.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "pallum/scope.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/breakpoint_internal.h"
#include "zox/breakpoint/catchpoint.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/cli/script.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/frame_id.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/thread.h"
#include "zox/target/ptid.h"
#include "zox/target/target.h"

bool executing_breakpoint_commands;

namespace {

bool breakpoint_proceeded;

/// The stop-chain class of a link, for folding.
int link_class(const bpstat_link &link, bool &call_dummy) {
  if (!link.location && !link.breakpoint_at) return -1;
  breakpoint *b = link.location ? link.location->owner : link.breakpoint_at;
  if (!b) return 3;
  switch (b->type) {
  case bp_none: return -1;
  case bp_breakpoint:
  case bp_hardware_breakpoint:
  case bp_until:
  case bp_finish: return link.stop ? (link.print ? 5 : 4) : 3;
  case bp_watchpoint:
  case bp_hardware_watchpoint:
  case bp_read_watchpoint:
  case bp_access_watchpoint: return link.stop ? (link.print ? 2 : 1) : 0;
  case bp_longjmp: return 6;
  case bp_longjmp_resume: return 7;
  case bp_step_resume: return link.stop ? 8 : 3;
  case bp_call_dummy:
    // Reached in a frame other than the call's (a called function that left the stack pointer
    // moved, say), the return address is an ordinary stop: the call has not returned.
    if (!link.stop) return 5;
    call_dummy = true;
    return 4;
  case bp_shlib_event: return 9;
  case bp_catchpoint: return link.stop ? (link.print ? 5 : 4) : 0;
  case bp_jit_event: return 10;
  case bp_watchpoint_scope:
  case bp_thread_event:
  case bp_overlay_event:
  case bp_longjmp_master: return 3;
  case bp_tracepoint:
  case bp_fast_tracepoint:
    internal_error(__FILE__, __LINE__, _("bpstat_what: tracepoint encountered"));
  }
  return -1;
}

constexpr bpstat_what_main_action what_table[11][9] = {
#define A(n) static_cast<bpstat_what_main_action>(n)
    {A(0), A(1), A(2), A(3), A(4), A(5), A(6), A(7), A(8)},
    {A(1), A(1), A(2), A(1), A(1), A(1), A(6), A(7), A(8)},
    {A(2), A(2), A(2), A(2), A(2), A(2), A(6), A(7), A(8)},
    {A(3), A(1), A(2), A(3), A(4), A(4), A(6), A(7), A(8)},
    {A(1), A(1), A(2), A(1), A(1), A(1), A(6), A(7), A(8)},
    {A(2), A(2), A(2), A(2), A(2), A(2), A(6), A(7), A(8)},
    {A(4), A(1), A(2), A(4), A(4), A(2), A(6), A(7), A(8)},
    {A(5), A(1), A(2), A(2), A(2), A(2), A(6), A(7), A(8)},
    {A(6), A(6), A(6), A(6), A(6), A(6), A(6), A(6), A(6)},
    {A(7), A(7), A(7), A(7), A(7), A(7), A(6), A(7), A(7)},
    {A(8), A(8), A(8), A(8), A(8), A(8), A(6), A(8), A(8)},
#undef A
};

print_stop_action print_breakpoint_stop(const bpstat_link &link) {
  breakpoint *b = link.location ? link.location->owner : link.breakpoint_at;
  if (!b) return PRINT_UNKNOWN;
  if (b->ops && b->ops->print_it) return b->ops->print_it(b);
  if (is_watchpoint(b)) return print_watchpoint_stop(link);
  const bool mi = ui_out_is_mi_like_p(uiout);
  switch (b->type) {
  case bp_breakpoint:
  case bp_hardware_breakpoint:
    if (const bp_location *loc = link.location; loc && loc->address != loc->requested_address) {
      breakpoint_adjustment_warning(loc->requested_address, loc->address, b->number, true);
    }
    annotate_breakpoint(b->number);
    ui_out_text(uiout, b->disposition == disp_del ? "\nTemporary breakpoint " : "\nBreakpoint ");
    if (mi) {
      ui_out_field_string(uiout, "reason", "breakpoint-hit");
      ui_out_field_string(uiout, "disp", bpdisp_text(b->disposition));
    }
    ui_out_field_int(uiout, "bkptno", b->number);
    ui_out_text(uiout, ", ");
    return PRINT_SRC_AND_LOC;
  case bp_until:
    if (mi) ui_out_field_string(uiout, "reason", "location-reached");
    return PRINT_UNKNOWN;
  case bp_finish:
    if (mi) ui_out_field_string(uiout, "reason", "function-finished");
    return PRINT_UNKNOWN;
  case bp_shlib_event:
    printf_filtered(_("Stopped due to shared library event\n"));
    return PRINT_NOTHING;
  case bp_thread_event:
    printf_filtered(_("Thread Event Breakpoint: zox should not stop!\n"));
    return PRINT_NOTHING;
  case bp_overlay_event:
    printf_filtered(_("Overlay Event Breakpoint: zox should not stop!\n"));
    return PRINT_NOTHING;
  case bp_longjmp_master:
    printf_filtered(_("Longjmp Master Breakpoint: zox should not stop!\n"));
    return PRINT_NOTHING;
  default: return PRINT_UNKNOWN;
  }
}

bool condition_is_false(const std::shared_ptr<expression> &cond) {
  return !evaluate_condition(*cond);
}

/// The tests after the location matched: frame, condition, thread and ignore count, then the
/// bookkeeping of a hit.
void check_breakpoint_conditions(bpstat_link &link, breakpoint *b, bp_location *loc, ptid which) {
  if (b->type == bp_thread_event || b->type == bp_overlay_event || b->type == bp_longjmp_master) {
    link.stop = false;
  } else if (frame_id_p(b->frame)) {
    if (!frame_id_eq(b->frame, get_stack_frame_id(get_current_frame()))) link.stop = false;
  } else {
    if (loc && loc->cond && b->disposition != disp_del_at_next_stop) {
      select_frame(get_current_frame());
      bool is_false = false;
      if (catch_errors([&] { is_false = condition_is_false(loc->cond); },
                       "Error in testing breakpoint condition:\n", CATCH_MASK_ERROR)) {
        if (is_false) link.stop = false;
      }
    }
    if (link.stop && b->thread != -1 && b->thread != pid_to_thread_id(which)) {
      link.stop = false;
    } else if (link.stop && b->task != 0 && b->task != ada_breakpoints.get_task_number(which)) {
      // Another breakpoint at this place may be this task's; this one is not.
      link.stop = false;
    } else if (link.stop && b->ignore_count > 0) {
      --b->ignore_count;
      annotate_ignore_count_change();
      ++b->hit_count;
      link.stop = false;
    }
  }
  if (b->type == bp_watchpoint_scope && b->related_breakpoint && frame_id_p(b->frame) &&
      link.stop) {
    b->related_breakpoint->watchpoint_triggered_state = watch_triggered_yes;
  }
  if (link.stop) {
    ++b->hit_count;
    if (b->disposition == disp_disable) {
      if (b->enable_state != bp_permanent) b->enable_state = bp_disabled;
      update_global_location_list(false);
    }
    if (b->silent) link.print = false;
    if (b->commands) {
      command_lines lines = *b->commands;
      if (!lines.empty() && lines.front().control_type == control_simple &&
          lines.front().line == "silent") {
        link.print = false;
        lines.erase(lines.begin());
      }
      link.commands = std::make_shared<const command_lines>(std::move(lines));
    }
  }
  if (!link.stop || !link.print) link.print_it = print_it_noop;
}

}  // namespace

void breakpoint_about_to_proceed() {
  if (inferior_ptid != null_ptid) {
    thread_info *tp = find_thread_ptid(inferior_ptid);
    if (tp && tp->in_infcall) return;
  }
  breakpoint_proceeded = true;
}

void breakpoint_auto_delete(const bpstat &chain) {
  for (const bpstat_link &link : chain.links) {
    if (link.stop && link.breakpoint_at && link.breakpoint_at->disposition == disp_del) {
      if (breakpoint *b = link.breakpoint_at) delete_breakpoint(b);
    }
  }
  delete_breakpoints_if([](breakpoint *b) { return b->disposition == disp_del_at_next_stop; });
}

bpstat bpstat_stop_status(address_space *aspace, CORE_ADDR pc, ptid which) {
  bpstat chain;
  // The owners of the locations at the pc, found through the sorted list; the chain is still
  // walked so that its links come in the order the breakpoints were made.
  // A condition may call a function in the program, which changes the list; so the owners are
  // copied (nothing is allocated at a pc without breakpoints, as at most steps).
  refresh_locations();
  std::vector<const breakpoint *> at_pc;
  for (const bp_location *loc : locations_at(pc)) at_pc.push_back(loc->owner);
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (b->enable_state != bp_enabled && b->enable_state != bp_permanent) continue;
    if (is_tracepoint(b)) continue;
    if (!is_watchpoint(b) && b->type != bp_catchpoint &&
        std::find(at_pc.begin(), at_pc.end(), b) == at_pc.end()) {
      continue;
    }
    if (is_watchpoint(b)) {
      // A watchpoint is checked as a whole, even one without a range to watch.
      if (is_hardware_watchpoint(b) && b->watchpoint_triggered_state == watch_triggered_no) {
        continue;
      }
      bpstat_link link{.location = b->loc, .breakpoint_at = b, .print = true, .stop = true};
      bpstat_check_watchpoint(link);
      if (link.stop) check_breakpoint_conditions(link, b, b->loc, which);
      chain.links.push_back(std::move(link));
      continue;
    }
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->shlib_disabled || !loc->enabled) continue;
      if (b->type == bp_hardware_breakpoint) {
        if (loc->address != pc || in_unmapped_overlay(loc)) continue;
      } else if (b->type == bp_catchpoint) {
        zox_assert(b->ops != nullptr && b->ops->breakpoint_hit != nullptr);
        if (!b->ops->breakpoint_hit(b)) continue;
      } else if (!address_match(location_aspace(loc), loc->address, aspace, pc) ||
                 in_unmapped_overlay(loc)) {
        continue;
      }
      bpstat_link link{.location = loc, .breakpoint_at = b, .print = true, .stop = true};
      check_breakpoint_conditions(link, b, loc, which);
      chain.links.push_back(std::move(link));
      break;  // one link per breakpoint
    }
  }
  // A trap on a breakpoint deleted meanwhile is explained, and the program simply goes on.
  for (const auto &loc : moribund_locations) {
    if (!address_match(location_aspace(loc.get()), loc->address, aspace, pc)) continue;
    chain.links.push_back({.location = loc.get(), .print_it = print_it_noop});
  }
  return chain;
}

bpstat_what_result bpstat_what(const bpstat &chain) {
  bpstat_what_result result;
  for (const bpstat_link &link : chain.links) {
    const int row = link_class(link, result.call_dummy);
    if (row < 0) continue;
    result.main_action = what_table[row][result.main_action];
  }
  return result;
}

namespace {

/// A watchpoint's report of the stop: a link that prints through the watchpoint printer.
bool reports_watchpoint_trigger(const bpstat_link &link) {
  if (link.print_it != print_it_normal) return false;
  const breakpoint *b = link.location ? link.location->owner : link.breakpoint_at;
  return b && !(b->ops && b->ops->print_it) && is_watchpoint(b);
}

}  // namespace

print_stop_action bpstat_print(const bpstat &chain) {
  // A watchpoint's message ends in a line of its own, while a breakpoint's leads into the frame
  // that follows it; and the walk below ends at the first breakpoint. So the watchpoints that
  // triggered at this stop report first, whatever their place in the chain: a store that
  // completes on arriving at a breakpoint (one in a branch's delay slot) is not lost behind it.
  for (const bpstat_link &link : chain.links) {
    if (reports_watchpoint_trigger(link)) print_watchpoint_stop(link);
  }
  for (const bpstat_link &link : chain.links) {
    if (reports_watchpoint_trigger(link)) continue;
    switch (link.print_it) {
    case print_it_noop: continue;
    case print_it_done: return PRINT_SRC_AND_LOC;
    case print_it_normal: {
      const print_stop_action action = print_breakpoint_stop(link);
      if (action != PRINT_UNKNOWN) return action;
      continue;
    }
    }
    internal_error(__FILE__, __LINE__, _("print_bp_stop_message: unrecognized enum value"));
  }
  return PRINT_UNKNOWN;
}

bool bpstat_causes_stop(const bpstat &chain) {
  return std::any_of(chain.links.begin(), chain.links.end(),
                     [](const bpstat_link &link) { return link.stop; });
}

int bpstat_find_breakpoint(const bpstat &chain, const breakpoint *b) {
  for (std::size_t i = 0; i < chain.links.size(); ++i) {
    if (chain.links[i].breakpoint_at == b) return static_cast<int>(i);
  }
  return -1;
}

breakpoint *bpstat_find_step_resume_breakpoint(const bpstat &chain) {
  const int current_thread = pid_to_thread_id(inferior_ptid);
  for (const bpstat_link &link : chain.links) {
    breakpoint *b = link.location ? link.location->owner : nullptr;
    if (b && b->type == bp_step_resume && (b->thread == -1 || b->thread == current_thread)) {
      return b;
    }
  }
  internal_error(__FILE__, __LINE__, _("No step_resume breakpoint found."));
}

int bpstat_num(const bpstat &chain, std::size_t &index) {
  if (index >= chain.links.size()) return 0;
  const breakpoint *b = chain.links[index++].breakpoint_at;
  return b ? b->number : -1;
}

void bpstat_clear_actions(bpstat &chain) {
  for (bpstat_link &link : chain.links) {
    link.commands.reset();
    link.old_val.reset();
  }
}

bool bpstat_should_step() {
  for (const breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (breakpoint_enabled(b) && b->type == bp_watchpoint) return true;
  }
  return false;
}

void bpstat_remove_breakpoint_references(breakpoint *b) {
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    for (bpstat_link &link : tp->stop_bpstat.links) {
      if (link.breakpoint_at == b) {
        link.breakpoint_at = nullptr;
        link.location = nullptr;
      }
    }
  }
}

void bpstat_do_actions() {
  while (inferior_ptid != null_ptid && target_has_execution() && !is_exited(inferior_ptid) &&
         !is_executing(inferior_ptid)) {
    if (executing_breakpoint_commands) return;
    scoped_restore executing(executing_breakpoint_commands, true);
    breakpoint_proceeded = false;
    bool resumed = false;
    // Each link's commands are taken out of it before they run, so a stop they cause starts a
    // fresh round here instead of nesting.
    std::vector<std::shared_ptr<const command_lines>> lists;
    for (bpstat_link &link : inferior_thread()->stop_bpstat.links) {
      if (link.commands) lists.push_back(std::exchange(link.commands, nullptr));
    }
    for (const auto &list : lists) {
      for (const script_line &line : *list) {
        execute_control_command(line);
        if (breakpoint_proceeded) break;
      }
      if (breakpoint_proceeded) {
        resumed = true;
        break;
      }
    }
    if (!resumed || target_can_async_p()) return;
  }
}
