// Event handling: what each event from the target means for the thread it names, and whether
// the program goes on or stops. A thread's stop is analysed in a fixed order; the first check that
// decides ends the analysis.

#include "zox/run/infrun.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/base/observers.h"
#include "zox/base/options.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/script.h"
#include "zox/cli/settings.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/special_frames.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/displaced_step.h"
#include "zox/run/follow_exec.h"
#include "zox/run/follow_fork.h"
#include "zox/run/infcmd.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun_internal.h"
#include "zox/run/infrun_settings.h"
#include "zox/run/jit.h"
#include "zox/run/progspace.h"
#include "zox/run/solib.h"
#include "zox/run/thread.h"
#include "zox/target/memory.h"
#include "zox/target/record.h"
#include "zox/target/target.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

/// What a breakpoint stop asks for, then the stepping tests.
void process_breakpoint_actions(event_context &ecs) {
  thread_info *tp = ecs.event_thread;
  const bpstat_what_result what = bpstat_what(tp->stop_bpstat);
  if (what.call_dummy) stop_stack_dummy = true;
  switch (what.main_action) {
  case BPSTAT_WHAT_STOP_SILENT:
    infrun_log("infrun: BPSTAT_WHAT_STOP_SILENT\n");
    wait_state.stop_print_frame = false;
    stop_stepping(ecs);
    return;
  case BPSTAT_WHAT_STOP_NOISY:
    infrun_log("infrun: BPSTAT_WHAT_STOP_NOISY\n");
    wait_state.stop_print_frame = true;
    stop_stepping(ecs);
    return;
  case BPSTAT_WHAT_SINGLE:
    infrun_log("infrun: BPSTAT_WHAT_SINGLE\n");
    tp->stepping_over_breakpoint = true;
    break;
  case BPSTAT_WHAT_SET_LONGJMP_RESUME:
    infrun_log("infrun: BPSTAT_WHAT_SET_LONGJMP_RESUME\n");
    {
      tp->stepping_over_breakpoint = true;
      frame_info *frame = get_current_frame();
      zoxarch *arch = get_frame_arch(frame);
      CORE_ADDR jmp_buf_pc = 0;
      if (zoxarch_get_longjmp_target_p(arch) &&
          zoxarch_get_longjmp_target(arch, frame, &jmp_buf_pc)) {
        if (tp->step_resume_breakpoint) {
          delete_breakpoint(tp->step_resume_breakpoint);
          tp->step_resume_breakpoint = nullptr;
        }
        insert_longjmp_resume_breakpoint(arch, jmp_buf_pc);
      } else {
        infrun_log("infrun: BPSTAT_WHAT_SET_LONGJMP_RESUME (!zoxarch_get_longjmp_target)\n");
      }
      keep_going(ecs);
      return;
    }
  case BPSTAT_WHAT_CLEAR_LONGJMP_RESUME:
    infrun_log("infrun: BPSTAT_WHAT_CLEAR_LONGJMP_RESUME\n");
    if (!tp->step_resume_breakpoint) {
      assertion_failed(__FILE__, __LINE__, __func__,
                       "ecs->event_thread->step_resume_breakpoint != NULL");
    }
    delete_breakpoint(tp->step_resume_breakpoint);
    tp->step_resume_breakpoint = nullptr;
    finish_step(ecs);
    return;
  case BPSTAT_WHAT_STEP_RESUME:
    infrun_log("infrun: BPSTAT_WHAT_STEP_RESUME\n");
    delete_breakpoint(tp->step_resume_breakpoint);
    tp->step_resume_breakpoint = nullptr;
    if (tp->step_after_step_resume_breakpoint) {
      tp->step_after_step_resume_breakpoint = false;
      tp->stepping_over_breakpoint = true;
      keep_going(ecs);
      return;
    }
    break;
  case BPSTAT_WHAT_CHECK_SHLIBS:
    infrun_log("infrun: BPSTAT_WHAT_CHECK_SHLIBS\n");
    target_terminal_ours_for_output();
    solib_add(nullptr, false, &current_target, auto_solib_add);
    target_terminal_inferior();
    if (stop_on_solib_events || stop_stack_dummy) {
      stop_stepping(ecs);
      return;
    }
    tp->stepping_over_breakpoint = true;
    break;
  case BPSTAT_WHAT_CHECK_JIT:
    infrun_log("infrun: BPSTAT_WHAT_CHECK_JIT\n");
    target_terminal_ours_for_output();
    jit_event_handler(get_frame_arch(get_current_frame()));
    target_terminal_inferior();
    tp->stepping_over_breakpoint = true;
    break;
  case BPSTAT_WHAT_KEEP_CHECKING:
  case BPSTAT_WHAT_LAST: break;
  }
  process_stepping(ecs);
}

void handle_random_signal(event_context &ecs, stop_kind stop_soon) {
  thread_info *tp = ecs.event_thread;
  infrun_log("infrun: random signal %d\n", tp->stop_signal);
  stopped_by_random_signal = true;
  if (signal_print_state(tp->stop_signal)) {
    target_terminal_ours_for_output();
    print_stop_reason(SIGNAL_ARRIVED, tp->stop_signal);
  }
  if (stop_soon != NO_STOP_QUIETLY || tp->stop_requested || signal_stop_state(tp->stop_signal)) {
    stop_stepping(ecs);
    return;
  }
  if (signal_print_state(tp->stop_signal)) target_terminal_inferior();
  if (!signal_pass_state(tp->stop_signal)) tp->stop_signal = TARGET_SIGNAL_0;
  if (tp->prev_pc == stop_pc && tp->trap_expected && !tp->step_resume_breakpoint) {
    infrun_log("infrun: signal arrived while stepping over breakpoint\n");
    insert_step_resume_breakpoint_at_frame(get_current_frame());
    tp->step_after_step_resume_breakpoint = true;
  } else if (tp->step_range_end != 0 && tp->stop_signal != TARGET_SIGNAL_0 &&
             stop_pc >= tp->step_range_start && stop_pc < tp->step_range_end &&
             frame_id_eq(get_stack_frame_id(get_current_frame()), tp->step_stack_frame_id) &&
             !tp->step_resume_breakpoint) {
    infrun_log("infrun: signal may take us out of single-step range\n");
    insert_step_resume_breakpoint_at_frame(get_current_frame());
  }
  keep_going(ecs);
}

/// The pc of the stop, and what the trace says of it.
void note_stop_pc(event_context &ecs) {
  stop_pc = regcache_read_pc(get_thread_regcache(ecs.id));
  if (!debug_infrun) return;
  scoped_restore_current_thread restore;
  inferior_ptid = ecs.id;
  infrun_log("infrun: stop_pc = %s\n", paddress(target_zoxarch, stop_pc));
  if (target_stopped_by_watchpoint()) {
    infrun_log("infrun: stopped by watchpoint\n");
    CORE_ADDR address = 0;
    if (current_target.to_stopped_data_address &&
        current_target.to_stopped_data_address(&current_target, &address)) {
      infrun_log("infrun: stopped data address = %s\n", paddress(target_zoxarch, address));
    } else {
      infrun_log("infrun: (no data address available)\n");
    }
  }
}

/// This thread was stepped off another thread's single-step breakpoint; go back to the
/// thread that planted it. Answers whether that decided.
bool finish_stepping_past_singlestep_breakpoint(event_context &ecs) {
  if (!stepping_past_singlestep_breakpoint) return false;
  zox_assert(singlestep_breakpoints_inserted_p);
  if (!ptid_equal(singlestep_ptid, ecs.id)) {
    assertion_failed(__FILE__, __LINE__, __func__, "ptid_equal (singlestep_ptid, ecs->ptid)");
  }
  zox_assert(!ptid_equal(singlestep_ptid, saved_singlestep_ptid));
  stepping_past_singlestep_breakpoint = false;
  if (ecs.event_thread->stop_signal != TARGET_SIGNAL_TRAP) return false;
  infrun_log("infrun: stepping_past_singlestep_breakpoint\n");
  remove_inserted_single_step_breakpoints();
  ecs.signal_is_random = false;
  ecs.event_thread->trap_expected = false;
  context_switch(saved_singlestep_ptid);
  if (deprecated_context_hook) deprecated_context_hook(pid_to_thread_id(saved_singlestep_ptid));
  resume(true, TARGET_SIGNAL_0);
  prepare_to_wait(ecs);
  return true;
}

/// The thread that had to step off its breakpoint did; now step the one that was asked
/// to. Answers whether that decided.
bool handle_deferred_step(event_context &ecs) {
  if (ptid_equal(wait_state.deferred_step_ptid, null_ptid)) return false;
  zox_assert(!non_stop);
  if (ecs.event_thread->stop_signal != TARGET_SIGNAL_TRAP) {
    wait_state.deferred_step_ptid = null_ptid;
    ecs.signal_is_random = true;
    return false;
  }
  infrun_log("infrun: handling deferred step\n");
  remove_inserted_single_step_breakpoints();
  switch_to_thread(wait_state.deferred_step_ptid);
  wait_state.previous_inferior_ptid = wait_state.deferred_step_ptid;
  wait_state.deferred_step_ptid = null_ptid;
  resume(true, TARGET_SIGNAL_0);
  prepare_to_wait(ecs);
  return true;
}

/// A breakpoint that belongs to another thread was hit; step this one past it alone.
/// Answers whether that decided.
bool hop_over_other_threads_breakpoint(event_context &ecs) {
  thread_info *tp = ecs.event_thread;
  if (tp->stop_signal != TARGET_SIGNAL_TRAP) {
    ecs.signal_is_random = true;
    return false;
  }
  address_space *aspace = get_regcache_aspace(get_thread_regcache(ecs.id));
  bool hop_needed = false;
  if (regular_breakpoint_inserted_here_p(aspace, stop_pc)) {
    ecs.signal_is_random = false;
    hop_needed = !breakpoint_thread_match(aspace, stop_pc, ecs.id);
  } else if (singlestep_breakpoints_inserted_p) {
    zox_assert(ptid_equal(inferior_ptid, singlestep_ptid));
    infrun_log("infrun: software single step trap for %s\n", target_pid_to_str(ecs.id).c_str());
    ecs.signal_is_random = false;
    if (!ptid_equal(singlestep_ptid, ecs.id) && in_thread_list(singlestep_ptid)) {
      thread_info *owner = find_thread_ptid(singlestep_ptid);
      if (regcache_read_pc(get_thread_regcache(singlestep_ptid)) != singlestep_pc) {
        infrun_log("infrun: unexpected thread, but expected thread advanced also\n");
        owner->stop_signal = tp->stop_signal;
        tp->stop_signal = TARGET_SIGNAL_0;
        ecs.id = singlestep_ptid;
        ecs.event_thread = owner;
        stop_pc = regcache_read_pc(get_thread_regcache(ecs.id));
      } else {
        infrun_log("infrun: unexpected thread\n");
        hop_needed = true;
        stepping_past_singlestep_breakpoint = true;
        saved_singlestep_ptid = singlestep_ptid;
      }
    }
  }
  if (!hop_needed) return false;
  infrun_log("infrun: thread_hop_needed\n");
  context_switch(ecs.id);
  remove_inserted_single_step_breakpoints();
  if (!use_displaced_stepping(get_regcache_arch(get_current_regcache())) &&
      remove_breakpoints() != 0) {
    error(_("Cannot step over breakpoint hit in wrong thread"));
  }
  if (!non_stop) {
    wait_state.waiton_ptid = ecs.id;
    wait_state.infwait_state = infwait_thread_hop_state;
  }
  ecs.event_thread->stepping_over_breakpoint = true;
  keep_going(ecs);
  return true;
}

/// A non-steppable watchpoint triggered; step past the writing instruction first.
bool step_past_watchpoint(event_context &ecs) {
  if (ecs.completes_watchpoint_step || !watchpoints_triggered()) return false;
  const bool steppable = current_target.to_watchpoint_step_flag != 0;
  if (!steppable && !zoxarch_have_nonsteppable_watchpoint(target_zoxarch)) return false;
  if (!steppable) remove_breakpoints();
  const bool hardware_step = maybe_software_singlestep(target_zoxarch, stop_pc);
  resume_threads(ecs.id, hardware_step, TARGET_SIGNAL_0, stop_pc);
  wait_state.waiton_ptid = ecs.id;
  wait_state.infwait_state = steppable ? infwait_step_watch_state : infwait_nonstep_watch_state;
  prepare_to_wait(ecs);
  return true;
}

/// The function of the stop, and a fresh start of the event's state.
void note_stop_function(event_context &ecs) {
  thread_info *tp = ecs.event_thread;
  partial_function function;
  if (find_pc_partial_function(stop_pc, &function)) {
    ecs.func_start = function.start + zoxarch_deprecated_function_start_offset(target_zoxarch);
    ecs.func_end = function.end;
    ecs.func_name = function.name;
  } else {
    ecs.func_start = ecs.func_end = 0;
    ecs.func_name = nullptr;
  }
  tp->stepping_over_breakpoint = false;
  tp->stop_bpstat.clear();
  tp->stop_step = false;
  wait_state.stop_print_frame = true;
  ecs.signal_is_random = false;
  stopped_by_random_signal = false;
  // Inlined functions that begin at the pc are hidden, so that a stop where a function's first
  // code is an inlined call reports that function; `step` reveals them one at a time. Stepping by
  // instructions shows every frame.
  if (tp->step_range_end != 1) skip_inline_frames(ecs.id);
}

/// An instruction in a branch's delay slot must be stepped with its branch. Answers
/// whether that decided.
bool step_through_delay(event_context &ecs, frame_info *frame) {
  thread_info *tp = ecs.event_thread;
  zoxarch *arch = get_frame_arch(frame);
  if (tp->stop_signal != TARGET_SIGNAL_TRAP || !tp->trap_expected ||
      !zoxarch_single_step_through_delay_p(arch) || !currently_stepping(tp)) {
    return false;
  }
  if (!zoxarch_single_step_through_delay(arch, frame)) return false;
  infrun_log("infrun: step through delay\n");
  tp->stepping_over_breakpoint = true;
  if (tp->step_range_end == 0) {
    keep_going(ecs);
    return true;
  }
  return false;
}

/// The address of the breakpoint that can explain a trap. A breakpoint in a taken branch's
/// delay slot traps with the pc left on the branch, so that resuming runs both again: a trap on
/// a branch with nothing inserted there but a breakpoint in its slot was that breakpoint, unless
/// a step merely ended on the branch. Branches with delay slots are 4 bytes long.
CORE_ADDR trap_address(const event_context &ecs, frame_info *frame) {
  constexpr CORE_ADDR delay_slot_offset = 4;
  thread_info *tp = ecs.event_thread;
  address_space *aspace = get_regcache_aspace(get_current_regcache());
  if (tp->stop_signal != TARGET_SIGNAL_TRAP || breakpoint_inserted_here_p(aspace, stop_pc) ||
      (currently_stepping(tp) && tp->prev_pc != stop_pc)) {
    return stop_pc;
  }
  zoxarch *arch = get_frame_arch(frame);
  if (!zoxarch_single_step_through_delay_p(arch) ||
      !breakpoint_inserted_here_p(aspace, stop_pc + delay_slot_offset) ||
      !zoxarch_single_step_through_delay(arch, frame)) {
    return stop_pc;
  }
  return stop_pc + delay_slot_offset;
}

/// Whether a trap that ended a step was raised by the instruction at the pc rather than by the
/// step: no breakpoint of ours stops there, the pc has not moved, and the instruction is not a
/// branch (which may lead back to itself). Resuming runs it again, so taking it for the end of a
/// step would step for ever.
bool trap_raised_by_program(const event_context &ecs, frame_info *frame) {
  thread_info *tp = ecs.event_thread;
  const auto &links = tp->stop_bpstat.links;
  return tp->stop_signal == TARGET_SIGNAL_TRAP && currently_stepping(tp) && !tp->trap_expected &&
         tp->prev_pc == stop_pc &&
         std::none_of(links.begin(), links.end(), [](const bpstat_link &l) { return l.stop; }) &&
         !zox_insn_may_branch(get_frame_arch(frame), stop_pc);
}

/// A random signal is settled by the signal tables; anything else by the stop chain's action.
void process_event_stop_test(event_context &ecs, stop_kind stop_soon) {
  if (ecs.signal_is_random) {
    handle_random_signal(ecs, stop_soon);
    return;
  }
  process_breakpoint_actions(ecs);
}

/// Why a thread stopped, and what to do about it.
void handle_stopped_thread(event_context &ecs, stop_kind stop_soon) {
  thread_info *tp = ecs.event_thread;
  if (ecs.is_new_thread) {
    if (non_stop) {
      internal_error(__FILE__, __LINE__,
                     _("targets should add new threads to the thread list themselves in "
                       "non-stop mode."));
    }
    switch_to_thread(ecs.id);
    resume_threads(minus_one_ptid, false, TARGET_SIGNAL_0, std::nullopt);
    prepare_to_wait(ecs);
    return;
  }
  displaced_step_fixup(ecs.id, tp->stop_signal);
  if (tp->stop_requested && tp->stop_signal == TARGET_SIGNAL_TRAP)
    tp->stop_signal = TARGET_SIGNAL_0;
  note_stop_pc(ecs);
  if (finish_stepping_past_singlestep_breakpoint(ecs)) return;
  if (handle_deferred_step(ecs)) return;
  if (hop_over_other_threads_breakpoint(ecs)) return;
  tp = ecs.event_thread;
  if (ecs.id != inferior_ptid) {
    infrun_log("infrun: context switch\n");
    context_switch(ecs.id);
    if (deprecated_context_hook) deprecated_context_hook(pid_to_thread_id(ecs.id));
  }
  frame_info *frame = get_current_frame();
  remove_inserted_single_step_breakpoints();
  if (step_past_watchpoint(ecs)) return;
  note_stop_function(ecs);
  frame = get_current_frame();
  if (step_through_delay(ecs, frame)) return;

  if (tp->stop_signal == TARGET_SIGNAL_TRAP && wait_state.stop_after_trap) {
    infrun_log("infrun: stopped\n");
    wait_state.stop_print_frame = false;
    stop_stepping(ecs);
    return;
  }
  if (stop_soon == STOP_QUIETLY || stop_soon == STOP_QUIETLY_REMOTE) {
    infrun_log("infrun: quietly stopped\n");
    stop_stepping(ecs);
    return;
  }
  if (stop_soon == STOP_QUIETLY_NO_SIGSTOP &&
      (tp->stop_signal == TARGET_SIGNAL_STOP || tp->stop_signal == TARGET_SIGNAL_TRAP ||
       tp->stop_signal == TARGET_SIGNAL_0)) {
    stop_stepping(ecs);
    tp->stop_signal = TARGET_SIGNAL_0;
    return;
  }
  if (tp->stop_signal == TARGET_SIGNAL_TRAP || stop_soon != NO_STOP_QUIETLY) {
    // After the step past a watchpoint's access the target reports a plain step; the trigger
    // found at the first stop stands.
    const bool watchpoint_triggered =
        !ecs.completes_watchpoint_step && watchpoints_triggered() != 0;
    tp->stop_bpstat = bpstat_stop_status(get_regcache_aspace(get_current_regcache()),
                                         trap_address(ecs, frame), ecs.id);
    wait_state.stop_print_frame = true;
    if (tp->stop_signal == TARGET_SIGNAL_TRAP) {
      ecs.signal_is_random =
          !(!tp->stop_bpstat.empty() || watchpoint_triggered || tp->trap_expected ||
            (tp->step_range_end != 0 && !tp->step_resume_breakpoint)) ||
          (!watchpoint_triggered && trap_raised_by_program(ecs, frame));
      if (tp->stop_bpstat.empty() && watchpoint_triggered) {
        infrun_log("infrun: no user watchpoint explains watchpoint SIGTRAP, ignoring\n");
      }
    } else {
      ecs.signal_is_random = tp->stop_bpstat.empty();
      if (!ecs.signal_is_random) tp->stop_signal = TARGET_SIGNAL_TRAP;
    }
  } else {
    ecs.signal_is_random = true;
  }
  process_event_stop_test(ecs, stop_soon);
}

/// The event thread is current from here on, with a fresh frame cache.
void switch_to_event_thread(event_context &ecs) {
  if (ecs.id == inferior_ptid) return;
  context_switch(ecs.id);
  reinit_frame_cache();
}

/// A fork, vfork, exec or system call that a catchpoint explains: the stop goes on as a trap.
void report_event_catch(event_context &ecs, stop_kind stop_soon) {
  ecs.event_thread->stop_signal = TARGET_SIGNAL_TRAP;
  ecs.signal_is_random = false;
  process_event_stop_test(ecs, stop_soon);
}

/// Makes `which` the event thread, current.
void take_event_thread(event_context &ecs, ptid which) {
  switch_to_thread(which);
  ecs.id = which;
  ecs.event_thread = inferior_thread();
}

void handle_fork_event(event_context &ecs, stop_kind stop_soon) {
  infrun_log("infrun: TARGET_WAITKIND_FORKED\n");
  switch_to_event_thread(ecs);
  thread_info *tp = ecs.event_thread;
  const ptid parent = ecs.id;
  const ptid child = ecs.status.related_pid;
  // A forked child has a copy of the parent's memory, planted breakpoints included; a vforked one
  // shares the parent's, whose breakpoints must stay.
  if (ecs.status.kind == TARGET_WAITKIND_FORKED) detach_breakpoints(child.pid);
  tp->pending_follow = ecs.status;
  stop_pc = regcache_read_pc(get_thread_regcache(ecs.id));
  tp->stop_bpstat =
      bpstat_stop_status(get_regcache_aspace(get_current_regcache()), stop_pc, ecs.id);
  if (bpstat_causes_stop(tp->stop_bpstat)) {
    report_event_catch(ecs, stop_soon);
    return;
  }
  tp->stop_signal = TARGET_SIGNAL_0;
  const bool follow_child = follow_fork_mode_string == follow_fork_mode_child;
  const bool should_resume = follow_fork() != 0;
  if (non_stop && !detach_fork) {
    take_event_thread(ecs, follow_child ? parent : child);
    keep_going(ecs);
  }
  take_event_thread(ecs, follow_child ? child : parent);
  if (should_resume) {
    keep_going(ecs);
  } else {
    stop_stepping(ecs);
  }
}

void handle_exec_event(event_context &ecs, stop_kind stop_soon) {
  infrun_log("infrun: TARGET_WAITKIND_EXECD\n");
  switch_to_event_thread(ecs);
  stop_pc = regcache_read_pc(get_thread_regcache(ecs.id));
  handle_vfork_child_exec_or_exit(true);
  follow_exec(ecs.status.execd_pathname);
  // With "follow-exec-mode new" the thread's record was made again for the new inferior.
  take_event_thread(ecs, inferior_ptid);
  thread_info *tp = ecs.event_thread;
  tp->stop_bpstat =
      bpstat_stop_status(get_regcache_aspace(get_current_regcache()), stop_pc, ecs.id);
  if (tp->stop_bpstat.empty()) {
    tp->stop_signal = TARGET_SIGNAL_0;
    keep_going(ecs);
    return;
  }
  report_event_catch(ecs, stop_soon);
}

/// The vfork child no longer borrows the parent's memory: breakpoints may go in again.
void handle_vfork_done_event(event_context &ecs) {
  infrun_log("infrun: TARGET_WAITKIND_VFORK_DONE\n");
  switch_to_event_thread(ecs);
  inferior *inf = current_inferior();
  inf->waiting_for_vfork_done = false;
  inf->pspace->breakpoints_not_allowed = false;
  keep_going(ecs);
}

/// No system call can be caught on this architecture, so each one only resumes the program.
void handle_syscall_event(event_context &ecs) {
  infrun_log(ecs.status.kind == TARGET_WAITKIND_SYSCALL_ENTRY
                 ? "infrun: TARGET_WAITKIND_SYSCALL_ENTRY\n"
                 : "infrun: TARGET_WAITKIND_SYSCALL_RETURN\n");
  switch_to_event_thread(ecs);
  stop_pc = regcache_read_pc(get_thread_regcache(ecs.id));
  ecs.event_thread->stop_signal = TARGET_SIGNAL_0;
  keep_going(ecs);
}

void handle_library_event(event_context &ecs, stop_kind stop_soon) {
  infrun_log("infrun: TARGET_WAITKIND_LOADED\n");
  switch (stop_soon) {
  case NO_STOP_QUIETLY:
    target_terminal_ours_for_output();
    solib_add(nullptr, false, &current_target, auto_solib_add);
    target_terminal_inferior();
    if (stop_on_solib_events) {
      wait_state.stop_print_frame = true;
      stop_stepping(ecs);
      return;
    }
    if (!breakpoints_always_inserted_mode()) insert_breakpoints();
    resume(false, TARGET_SIGNAL_0);
    prepare_to_wait(ecs);
    return;
  case STOP_QUIETLY:
    resume(false, TARGET_SIGNAL_0);
    prepare_to_wait(ecs);
    return;
  case STOP_QUIETLY_REMOTE:
  case STOP_QUIETLY_NO_SIGSTOP: handle_stopped_thread(ecs, stop_soon); return;
  }
}

/// On an architecture whose breakpoint trap leaves the pc past the instruction, a trap at a
/// planted breakpoint (or, in non-stop mode, at one lifted meanwhile) puts the pc back on it. A
/// hardware single-step that merely ended after such a place is left alone.
void adjust_pc_after_break(const event_context &ecs) {
  if (ecs.status.kind != TARGET_WAITKIND_STOPPED || ecs.status.sig != TARGET_SIGNAL_TRAP) return;
  if (execution_direction == EXEC_REVERSE) return;
  regcache *regs = get_thread_regcache(ecs.id);
  const CORE_ADDR decrement = zoxarch_decr_pc_after_break(get_regcache_arch(regs));
  if (decrement == 0) return;
  const CORE_ADDR breakpoint_pc = regcache_read_pc(regs) - decrement;
  address_space *aspace = get_regcache_aspace(regs);
  if (!software_breakpoint_inserted_here_p(aspace, breakpoint_pc) &&
      !(non_stop && moribund_breakpoint_here_p(aspace, breakpoint_pc))) {
    return;
  }
  std::optional<record_operation_disabled> record_quiet;
  if (record_is_pushed()) record_quiet.emplace();
  const bool stepped_past = !singlestep_breakpoints_inserted_p && ecs.id == inferior_ptid &&
                            ecs.event_thread && currently_stepping(ecs.event_thread) &&
                            ecs.event_thread->prev_pc != breakpoint_pc;
  if (!stepped_past) regcache_write_pc(regs, breakpoint_pc);
}

/// The process ended: its inferior and program space are current while the end is reported.
void switch_to_exited_process(const event_context &ecs) {
  if (ecs.id.pid <= 0) return;
  inferior *inf = find_inferior_pid(ecs.id.pid);
  if (!inf) return;
  inferior_ptid = ecs.id;
  set_current_inferior(inf);
  set_current_program_space(inf->pspace);
  handle_vfork_child_exec_or_exit(false);
}

}  // namespace

void handle_inferior_event(event_context &ecs) {
  if (ecs.status.kind == TARGET_WAITKIND_IGNORE) {
    infrun_log("infrun: TARGET_WAITKIND_IGNORE\n");
    prepare_to_wait(ecs);
    return;
  }
  const bool exit_event =
      ecs.status.kind == TARGET_WAITKIND_EXITED || ecs.status.kind == TARGET_WAITKIND_SIGNALLED;
  stop_kind stop_soon = NO_STOP_QUIETLY;
  if (!exit_event) {
    inferior *inf = find_inferior_pid(ecs.id.pid);
    zox_assert(inf);
    stop_soon = inf->stop_soon;
  }
  wait_state.last_wait_ptid = ecs.id;
  wait_state.last_waitstatus = ecs.status;
  stop_stack_dummy = false;
  ecs.is_new_thread =
      ecs.id != inferior_ptid && ecs.id != minus_one_ptid && !in_thread_list(ecs.id);
  if (!exit_event && ecs.is_new_thread) add_thread(ecs.id);
  ecs.event_thread = find_thread_ptid(ecs.id);
  adjust_pc_after_break(ecs);
  reinit_frame_cache();
  breakpoint_retire_moribund();
  if (ecs.status.kind == TARGET_WAITKIND_STOPPED &&
      (ecs.status.sig == TARGET_SIGNAL_ILL || ecs.status.sig == TARGET_SIGNAL_SEGV ||
       ecs.status.sig == TARGET_SIGNAL_EMT) &&
      breakpoint_inserted_here_p(get_regcache_aspace(get_current_regcache()),
                                 regcache_read_pc(get_thread_regcache(ecs.id)))) {
    infrun_log("infrun: Treating signal as SIGTRAP\n");
    ecs.status.sig = TARGET_SIGNAL_TRAP;
  }
  if (!non_stop) {
    set_executing(minus_one_ptid, false);
  } else if (!exit_event) {
    set_executing(ecs.id, false);
  }
  // Whether this event ends a step past a watchpoint's access belongs to this event alone:
  // carried over, the next trigger in the same wait would resume onto the access again.
  ecs.completes_watchpoint_step = false;
  switch (wait_state.infwait_state) {
  case infwait_normal_state: infrun_log("infrun: infwait_normal_state\n"); break;
  case infwait_thread_hop_state: infrun_log("infrun: infwait_thread_hop_state\n"); break;
  case infwait_step_watch_state:
    infrun_log("infrun: infwait_step_watch_state\n");
    ecs.completes_watchpoint_step = true;
    break;
  case infwait_nonstep_watch_state:
    infrun_log("infrun: infwait_nonstep_watch_state\n");
    insert_breakpoints();
    ecs.completes_watchpoint_step = true;
    break;
  default: internal_error(__FILE__, __LINE__, _("bad switch"));
  }
  wait_state.infwait_state = infwait_normal_state;
  wait_state.waiton_ptid = minus_one_ptid;

  switch (ecs.status.kind) {
  case TARGET_WAITKIND_EXITED:
    infrun_log("infrun: TARGET_WAITKIND_EXITED\n");
    switch_to_exited_process(ecs);
    target_terminal_ours();
    print_stop_reason(PROGRAM_EXITED, ecs.status.integer);
    set_internalvar_integer(lookup_internalvar("_exitcode"), ecs.status.integer);
    zox_flush(zox_stdout);
    target_mourn_inferior();
    singlestep_breakpoints_inserted_p = false;
    wait_state.stop_print_frame = false;
    stop_stepping(ecs);
    return;
  case TARGET_WAITKIND_SIGNALLED:
    infrun_log("infrun: TARGET_WAITKIND_SIGNALLED\n");
    switch_to_exited_process(ecs);
    wait_state.stop_print_frame = false;
    target_terminal_ours();
    target_mourn_inferior();
    print_stop_reason(EXITED_BY_SIGNAL, ecs.status.sig);
    singlestep_breakpoints_inserted_p = false;
    stop_stepping(ecs);
    return;
  case TARGET_WAITKIND_SPURIOUS:
    infrun_log("infrun: TARGET_WAITKIND_SPURIOUS\n");
    resume(false, TARGET_SIGNAL_0);
    prepare_to_wait(ecs);
    return;
  case TARGET_WAITKIND_NO_HISTORY:
    stop_pc = regcache_read_pc(get_thread_regcache(ecs.id));
    print_stop_reason(HISTORY_ENDED, 0);
    stop_stepping(ecs);
    return;
  case TARGET_WAITKIND_STOPPED:
    infrun_log("infrun: TARGET_WAITKIND_STOPPED\n");
    ecs.event_thread->stop_signal = ecs.status.sig;
    handle_stopped_thread(ecs, stop_soon);
    return;
  case TARGET_WAITKIND_LOADED: handle_library_event(ecs, stop_soon); return;
  case TARGET_WAITKIND_FORKED:
  case TARGET_WAITKIND_VFORKED: handle_fork_event(ecs, stop_soon); return;
  case TARGET_WAITKIND_EXECD: handle_exec_event(ecs, stop_soon); return;
  case TARGET_WAITKIND_VFORK_DONE: handle_vfork_done_event(ecs); return;
  case TARGET_WAITKIND_SYSCALL_ENTRY:
  case TARGET_WAITKIND_SYSCALL_RETURN: handle_syscall_event(ecs); return;
  case TARGET_WAITKIND_IGNORE: break;  // handled before anything was recorded
  }
}

namespace {

void infrun_thread_ptid_changed(const ptid &old_ptid, const ptid &new_ptid) {
  if (ptid_equal(inferior_ptid, old_ptid)) inferior_ptid = new_ptid;
  if (ptid_equal(singlestep_ptid, old_ptid)) singlestep_ptid = new_ptid;
  if (ptid_equal(wait_state.deferred_step_ptid, old_ptid)) {
    wait_state.deferred_step_ptid = new_ptid;
  }
  displaced_step_ptid_changed(old_ptid, new_ptid);
}

/// Threads held back from running (the user sees them running, the target does not run them)
/// stop at once, as if the target had reported it.
void infrun_thread_stop_requested(const ptid &which) {
  displaced_step_forget_requests(which);
  std::vector<ptid> held;
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    if (ptid_match(tp->id, which) && is_running(tp->id) && !is_executing(tp->id)) {
      held.push_back(tp->id);
    }
  }
  if (held.empty()) return;
  scoped_restore_current_thread restore;
  for (const ptid &id : held) {
    thread_info *tp = find_thread_ptid(id);
    if (!tp) continue;
    switch_to_thread(id);
    event_context ecs;
    ecs.id = id;
    ecs.event_thread = tp;
    ecs.status.kind = TARGET_WAITKIND_STOPPED;
    ecs.status.sig = TARGET_SIGNAL_0;
    handle_inferior_event(ecs);
    if (ecs.keep_waiting || !in_thread_list(id)) continue;
    normal_stop();
    if (thread_info *stopped = find_thread_ptid(id)) {
      do_all_intermediate_continuations_thread(stopped);
      do_all_continuations_thread(stopped);
    }
  }
}

void infrun_thread_thread_exit(thread_info *thread, bool) {
  if (ptid_equal(thread->id, wait_state.last_wait_ptid)) nullify_last_target_wait_ptid();
}

}  // namespace

void attach_run_control_observers() {
  observer_attach_thread_ptid_changed(infrun_thread_ptid_changed);
  observer_attach_thread_stop_requested(infrun_thread_stop_requested);
  observer_attach_thread_exit(infrun_thread_thread_exit);
}
