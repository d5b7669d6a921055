// Run control: resuming through `proceed`, handling each event, and reporting the stop.

#include "zox/run/infrun.h"

#include <algorithm>

#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/base/observers.h"
#include "zox/base/options.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/pending.h"
#include "zox/cli/script.h"
#include "zox/cli/settings.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/displaced_step.h"
#include "zox/run/follow_fork.h"
#include "zox/run/infcmd.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun_internal.h"
#include "zox/run/infrun_settings.h"
#include "zox/run/jit.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

ptid inferior_ptid;
CORE_ADDR stop_pc = ~CORE_ADDR{0};
exec_direction_kind execution_direction = EXEC_FORWARD;
bool non_stop;
int debug_infrun;
bool debug_displaced;
bool stop_stack_dummy;
bool stopped_by_random_signal;
bool step_stop_if_no_debug;
regcache_up stop_registers;

void initialize_signal_tables();

symbol *step_start_function;

namespace {

bool stop_after_trap;
bool stop_print_frame;
ptid previous_inferior_ptid;
ptid target_last_wait_ptid = minus_one_ptid;
target_waitstatus target_last_waitstatus;
ptid waiton_ptid = minus_one_ptid;
cmd_element *stop_command;
/// The thread to step once the current thread is past its breakpoint (all-stop only).
ptid deferred_step_ptid;
/// The event thread was resumed alone to step past a watchpoint trigger.
bool watchpoint_step_pending = false;

}  // namespace

void infrun_log(const char *format, ...) {
  if (!debug_infrun) return;
  va_list args;
  va_start(args, format);
  vfprintf_unfiltered(zox_stdlog, format, args);
  va_end(args);
}

void prepare_to_wait(event_context &ecs) {
  infrun_log("infrun: prepare_to_wait\n");
  ecs.keep_waiting = true;
}

void stop_stepping(event_context &ecs) {
  infrun_log("infrun: stop_stepping\n");
  ecs.keep_waiting = false;
}

bool currently_stepping(thread_info *tp) {
  return (tp->step_range_end != 0 && !tp->step_resume_breakpoint) || tp->trap_expected ||
         bpstat_should_step();
}

namespace {

/// Runs `normal_stop` if an error escapes before the target is resumed.
class normal_stop_guard {
public:
  ~normal_stop_guard() {
    if (!armed_) return;
    try {
      normal_stop();
    } catch (const exception_record &) {
    }
  }
  void dismiss() { armed_ = false; }

private:
  bool armed_ = true;
};

}  // namespace

void resume(bool step, target_signal sig) {
  normal_stop_guard guard;
  regcache *regs = get_current_regcache();
  zoxarch *arch = get_regcache_arch(regs);
  thread_info *tp = inferior_thread();
  const CORE_ADDR pc = regcache_read_pc(regs);
  address_space *aspace = get_regcache_aspace(regs);
  poll_quit();
  infrun_log("infrun: resume (step=%d, signal=%d), trap_expected=%d\n", step ? 1 : 0, sig,
             tp->trap_expected ? 1 : 0);
  if (breakpoint_here_p(aspace, pc) == permanent_breakpoint_here) {
    if (!zoxarch_skip_permanent_breakpoint_p(arch)) {
      error(_("The program is stopped at a permanent breakpoint, but ZOX does not know\n"
              "how to step past a permanent breakpoint on this architecture.  Try using\n"
              "a command like `return' or `jump' to continue execution."));
    }
    zoxarch_skip_permanent_breakpoint(arch, regs);
  }

  if (use_displaced_stepping(arch) &&
      (tp->trap_expected || (step && zoxarch_software_single_step_p(arch))) &&
      sig == TARGET_SIGNAL_0) {
    if (!displaced_step_prepare(inferior_ptid)) {
      set_running(inferior_ptid, true);
      guard.dismiss();
      return;
    }
    step = zoxarch_displaced_step_hw_singlestep(arch, displaced_step_current_closure()) != 0;
  } else if (step) {
    step = maybe_software_singlestep(arch, pc);
  }
  zox_assert(!(singlestep_breakpoints_inserted_p && step));

  ptid resume_ptid = minus_one_ptid;
  if (!sched_multi && target_supports_multi_process()) resume_ptid = pid_to_ptid(inferior_ptid.pid);
  const bool stepping = step || singlestep_breakpoints_inserted_p;
  if ((singlestep_breakpoints_inserted_p && stepping_past_singlestep_breakpoint) ||
      (stepping && tp->trap_expected) || non_stop || schedlock_applies(stepping)) {
    resume_ptid = inferior_ptid;
  }
  if (zoxarch_cannot_step_breakpoint(arch) && step && breakpoint_inserted_here_p(aspace, pc)) {
    step = false;
  }
  if (debug_displaced && use_displaced_stepping(arch) && tp->trap_expected) {
    regcache *resumed = get_thread_regcache(resume_ptid);
    const CORE_ADDR actual = regcache_read_pc(resumed);
    zox_byte bytes[4];
    read_memory(actual, bytes);
    fprintf_unfiltered(zox_stdlog, "displaced: run %s: ", paddress(arch, actual));
    displaced_step_dump_bytes(zox_stdlog, bytes);
  }
  target_terminal_inferior();
  tp->stop_signal = TARGET_SIGNAL_0;
  target_resume(resume_ptid, step, sig);
  guard.dismiss();
}

void keep_going(event_context &ecs) {
  normal_stop_guard guard;
  thread_info *tp = ecs.event_thread;
  tp->prev_pc = regcache_read_pc(get_current_regcache());
  if (!(tp->trap_expected && tp->stop_signal != TARGET_SIGNAL_TRAP)) {
    if (tp->stepping_over_breakpoint) {
      if (!use_displaced_stepping(get_regcache_arch(get_current_regcache()))) {
        remove_breakpoints();
      }
    } else {
      try {
        insert_breakpoints();
      } catch (const zox_error &e) {
        exception_print(zox_stderr, e);
        stop_stepping(ecs);
        guard.dismiss();
        return;
      }
    }
    tp->trap_expected = tp->stepping_over_breakpoint;
    if (tp->stop_signal == TARGET_SIGNAL_TRAP && !signal_pass_state(TARGET_SIGNAL_TRAP)) {
      tp->stop_signal = TARGET_SIGNAL_0;
    }
  }
  guard.dismiss();
  resume(currently_stepping(tp), tp->stop_signal);
  prepare_to_wait(ecs);
}

void finish_step(event_context &ecs) {
  ecs.event_thread->stop_step = true;
  print_stop_reason(STEP_RANGE_ENDED, 0);
  stop_stepping(ecs);
}

void insert_longjmp_resume_breakpoint(zoxarch *arch, CORE_ADDR pc) {
  thread_info *tp = inferior_thread();
  zox_assert(tp->step_resume_breakpoint == nullptr);
  infrun_log("infrun: inserting longjmp-resume breakpoint at %s\n", paddress(arch, pc));
  tp->step_resume_breakpoint = set_momentary_breakpoint_at_pc(arch, pc, bp_longjmp_resume);
}

void insert_step_resume_breakpoint_at_address(zoxarch *arch, CORE_ADDR address) {
  symtab_and_line sal;
  sal.pc = address;
  sal.pspace = current_program_space;
  insert_step_resume_breakpoint_at_sal(arch, sal, null_frame_id);
}

void insert_step_resume_breakpoint_at_caller(frame_info *next_frame) {
  const frame_id caller = frame_unwind_caller_id(next_frame);
  zox_assert(frame_id_p(caller));
  symtab_and_line sal;
  sal.pc = frame_unwind_caller_pc(next_frame);
  sal.pspace = current_program_space;
  insert_step_resume_breakpoint_at_sal(get_frame_arch(next_frame), sal, caller);
}

void insert_step_resume_breakpoint_at_frame(frame_info *frame) {
  zox_assert(frame != nullptr);
  symtab_and_line sal;
  sal.pc = get_frame_pc(frame);
  sal.pspace = current_program_space;
  insert_step_resume_breakpoint_at_sal(get_frame_arch(frame), sal, get_stack_frame_id(frame));
}

namespace {

/// What a breakpoint stop asks for, then the stepping tests.
void process_breakpoint_actions(event_context &ecs) {
  thread_info *tp = ecs.event_thread;
  const bpstat_what_result what = bpstat_what(tp->stop_bpstat);
  if (what.call_dummy) stop_stack_dummy = true;
  switch (what.main_action) {
  case BPSTAT_WHAT_STOP_SILENT:
    infrun_log("infrun: BPSTAT_WHAT_STOP_SILENT\n");
    stop_print_frame = false;
    stop_stepping(ecs);
    return;
  case BPSTAT_WHAT_STOP_NOISY:
    infrun_log("infrun: BPSTAT_WHAT_STOP_NOISY\n");
    stop_print_frame = true;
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
    zox_assert(tp->step_resume_breakpoint != nullptr);
    delete_step_thread_step_resume_breakpoint();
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
    if (stop_stack_dummy) {
      stop_stepping(ecs);
      return;
    }
    tp->stepping_over_breakpoint = true;
    break;
  case BPSTAT_WHAT_CHECK_JIT:
    infrun_log("infrun: BPSTAT_WHAT_CHECK_JIT\n");
    jit_event_handler(get_frame_arch(get_current_frame()));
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

/// Step 3: the pc of the stop, and what the trace says of it.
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

/// Step 4: this thread was stepped off another thread's single-step breakpoint; go back to the
/// thread that planted it. Answers whether that decided.
bool finish_stepping_past_singlestep_breakpoint(event_context &ecs) {
  if (!stepping_past_singlestep_breakpoint) return false;
  zox_assert(singlestep_breakpoints_inserted_p);
  zox_assert(ptid_equal(singlestep_ptid, ecs.id));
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

/// Step 5: the thread that had to step off its breakpoint did; now step the one that was asked
/// to. Answers whether that decided.
bool handle_deferred_step(event_context &ecs) {
  if (ptid_equal(deferred_step_ptid, null_ptid)) return false;
  zox_assert(!non_stop);
  if (ecs.event_thread->stop_signal != TARGET_SIGNAL_TRAP) {
    deferred_step_ptid = null_ptid;
    ecs.signal_is_random = true;
    return false;
  }
  infrun_log("infrun: handling deferred step\n");
  remove_inserted_single_step_breakpoints();
  switch_to_thread(deferred_step_ptid);
  previous_inferior_ptid = deferred_step_ptid;
  deferred_step_ptid = null_ptid;
  resume(true, TARGET_SIGNAL_0);
  prepare_to_wait(ecs);
  return true;
}

/// Step 6: a breakpoint that belongs to another thread was hit; step this one past it alone.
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
  if (!non_stop) waiton_ptid = ecs.id;
  ecs.event_thread->stepping_over_breakpoint = true;
  keep_going(ecs);
  return true;
}

/// Step 8: a non-steppable watchpoint triggered; step past the writing instruction first.
bool step_past_watchpoint(event_context &ecs) {
  if (ecs.completes_watchpoint_step || !watchpoints_triggered()) return false;
  const bool steppable = current_target.to_watchpoint_step_flag != 0;
  if (!steppable && !zoxarch_have_nonsteppable_watchpoint(target_zoxarch)) return false;
  if (!steppable) remove_breakpoints();
  const bool hardware_step = maybe_software_singlestep(target_zoxarch, stop_pc);
  target_resume(ecs.id, hardware_step, TARGET_SIGNAL_0);
  waiton_ptid = ecs.id;
  watchpoint_step_pending = true;
  prepare_to_wait(ecs);
  return true;
}

/// Step 9: the function of the stop, and a fresh start of the event's state.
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
  stop_print_frame = true;
  ecs.signal_is_random = false;
  stopped_by_random_signal = false;
  // Hidden only for a step: a stop at a breakpoint in an inlined function reports that function.
  if (tp->step_range_end > 1) skip_inline_frames(ecs.id);
}

/// Step 10: an instruction in a branch's delay slot must be stepped with its branch. Answers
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
    target_resume(minus_one_ptid, false, TARGET_SIGNAL_0);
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

  if (tp->stop_signal == TARGET_SIGNAL_TRAP && stop_after_trap) {
    infrun_log("infrun: stopped\n");
    stop_print_frame = false;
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
    stop_print_frame = true;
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
  if (ecs.signal_is_random) {
    handle_random_signal(ecs, stop_soon);
    return;
  }
  process_breakpoint_actions(ecs);
}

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
  target_last_wait_ptid = ecs.id;
  target_last_waitstatus = ecs.status;
  stop_stack_dummy = false;
  ecs.is_new_thread =
      ecs.id != inferior_ptid && ecs.id != minus_one_ptid && !in_thread_list(ecs.id);
  if (!exit_event && ecs.is_new_thread) add_thread(ecs.id);
  ecs.event_thread = find_thread_ptid(ecs.id);
  reinit_frame_cache();
  if (ecs.status.kind == TARGET_WAITKIND_STOPPED &&
      (ecs.status.sig == TARGET_SIGNAL_ILL || ecs.status.sig == TARGET_SIGNAL_SEGV ||
       ecs.status.sig == TARGET_SIGNAL_EMT) &&
      breakpoint_inserted_here_p(get_regcache_aspace(get_current_regcache()),
                                 regcache_read_pc(get_thread_regcache(ecs.id)))) {
    infrun_log("infrun: Treating signal as SIGTRAP\n");
    ecs.status.sig = TARGET_SIGNAL_TRAP;
  }
  set_executing(non_stop ? ecs.id : minus_one_ptid, false);
  if (watchpoint_step_pending) {
    infrun_log("infrun: infwait_nonstep_watch_state\n");
    ecs.completes_watchpoint_step = true;
    watchpoint_step_pending = false;
  } else {
    infrun_log("infrun: infwait_normal_state\n");
  }
  waiton_ptid = minus_one_ptid;

  switch (ecs.status.kind) {
  case TARGET_WAITKIND_EXITED:
    infrun_log("infrun: TARGET_WAITKIND_EXITED\n");
    target_terminal_ours();
    print_stop_reason(PROGRAM_EXITED, ecs.status.integer);
    set_internalvar_integer(lookup_internalvar("_exitcode"), ecs.status.integer);
    zox_flush(zox_stdout);
    target_mourn_inferior();
    singlestep_breakpoints_inserted_p = false;
    stop_print_frame = false;
    stop_stepping(ecs);
    return;
  case TARGET_WAITKIND_SIGNALLED:
    infrun_log("infrun: TARGET_WAITKIND_SIGNALLED\n");
    stop_print_frame = false;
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
  default:
    // Forks, execs, system calls and library events: no target of this system reports them.
    resume(false, TARGET_SIGNAL_0);
    prepare_to_wait(ecs);
    return;
  }
}

void print_target_wait_results(ptid waited, ptid result, const target_waitstatus &status) {
  std::string text = string_printf("infrun: target_wait (%d", waited.pid);
  if (waited.pid != -1) text += string_printf(" [%s]", target_pid_to_str(waited).c_str());
  text += ", status) =\n";
  text += string_printf("infrun:   %d [%s],\n", result.pid, target_pid_to_str(result).c_str());
  text += string_printf("infrun:   %s\n", target_waitstatus_to_string(status).c_str());
  fputs_unfiltered(text, zox_stdlog);
}

void stop_hook_command(std::string_view, bool) {}

/// Whatever went wrong while the program ran, no breakpoint instruction stays in its memory.
void lift_breakpoints_after_error() {
  if (breakpoints_always_inserted_mode() || !target_has_execution()) return;
  try {
    remove_breakpoints();
  } catch (const exception_record &) {
  }
}

}  // namespace

void clear_proceed_status() {
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    if (non_stop && tp->id != inferior_ptid) continue;
    if (tp->state_ == THREAD_EXITED) continue;
    tp->trap_expected = false;
    tp->step_range_start = tp->step_range_end = 0;
    tp->step_frame_id = tp->step_stack_frame_id = null_frame_id;
    tp->step_over_calls = 2;
    tp->stop_requested = false;
    tp->stop_step = false;
    tp->proceed_to_finish = false;
    tp->stop_bpstat.clear();
    infrun_log("infrun: clear_proceed_status_thread (%s)\n", target_pid_to_str(tp->id).c_str());
  }
  if (inferior_ptid != null_ptid) current_inferior()->stop_soon = NO_STOP_QUIETLY;
  stop_after_trap = false;
  observer_notify_about_to_proceed();
  stop_registers.reset();
}

namespace {

/// A thread other than the selected one last stopped at a breakpoint: it steps off it first, or
/// it would report the same breakpoint again. Answers whether it was made current for that.
bool prepare_to_proceed(bool step) {
  ptid wait_ptid;
  target_waitstatus wait_status;
  get_last_target_status(&wait_ptid, &wait_status);
  if (wait_status.kind != TARGET_WAITKIND_STOPPED) return false;
  switch (wait_status.sig) {
  case TARGET_SIGNAL_TRAP:
  case TARGET_SIGNAL_ILL:
  case TARGET_SIGNAL_SEGV:
  case TARGET_SIGNAL_EMT: break;
  default: return false;
  }
  if (schedlock_applies(step)) return false;
  if (!sched_multi && wait_ptid.pid != inferior_ptid.pid) return false;
  if (ptid_equal(wait_ptid, minus_one_ptid) || ptid_equal(wait_ptid, inferior_ptid)) return false;
  if (!in_thread_list(wait_ptid)) return false;
  regcache *regs = get_thread_regcache(wait_ptid);
  if (!breakpoint_here_p(get_regcache_aspace(regs), regcache_read_pc(regs))) return false;
  if (step) deferred_step_ptid = inferior_ptid;
  switch_to_thread(wait_ptid);
  return true;
}

}  // namespace

void proceed(CORE_ADDR addr, target_signal sig, int step) {
  if (!follow_fork()) {
    normal_stop();
    return;
  }
  regcache *regs = get_current_regcache();
  zoxarch *arch = get_regcache_arch(regs);
  const CORE_ADDR pc = regcache_read_pc(regs);
  if (step > 0) step_start_function = find_pc_function(pc);
  if (step < 0) stop_after_trap = true;
  bool oneproc = false;
  if (addr == static_cast<CORE_ADDR>(-1)) {
    if (pc == stop_pc && breakpoint_here_p(get_regcache_aspace(regs), pc) &&
        execution_direction != EXEC_REVERSE) {
      oneproc = true;
    } else if (zoxarch_single_step_through_delay_p(arch) &&
               zoxarch_single_step_through_delay(arch, get_current_frame())) {
      oneproc = true;
    }
  } else {
    regcache_write_pc(regs, addr);
  }
  infrun_log("infrun: proceed (addr=%s, signal=%d, step=%d)\n", paddress(target_zoxarch, addr), sig,
             step);

  if (!non_stop && prepare_to_proceed(step != 0)) oneproc = true;
  thread_info *tp = inferior_thread();
  const bool displaced = use_displaced_stepping(get_regcache_arch(get_current_regcache()));
  if (oneproc) {
    tp->trap_expected = true;
    if (!displaced) remove_breakpoints();
  }
  if (!tp->trap_expected || displaced) insert_breakpoints();

  if (!non_stop && !ptid_equal(target_last_wait_ptid, inferior_ptid) &&
      !ptid_equal(target_last_wait_ptid, null_ptid) &&
      !ptid_equal(target_last_wait_ptid, minus_one_ptid)) {
    if (thread_info *last = find_thread_ptid(target_last_wait_ptid)) {
      tp->stop_signal = last->stop_signal;
      last->stop_signal = TARGET_SIGNAL_0;
    }
  }
  if (sig != TARGET_SIGNAL_DEFAULT) {
    tp->stop_signal = sig;
  } else if (!signal_pass_state(tp->stop_signal)) {
    tp->stop_signal = TARGET_SIGNAL_0;
  }
  annotate_starting();
  zox_flush(zox_stdout);
  tp->prev_pc = regcache_read_pc(get_current_regcache());
  tp->stepping_over_breakpoint = false;
  tp->step_after_step_resume_breakpoint = false;
  tp->stepping_through_solib_after_catch = false;
  tp->stepping_through_solib_catchpoints.clear();
  waiton_ptid = minus_one_ptid;
  resume(oneproc || step != 0 || bpstat_should_step(), tp->stop_signal);
  if (target_can_async_p()) return;
  wait_for_inferior(0);
  normal_stop();
}

void init_wait_for_inferior() {
  breakpoint_init_inferior(inf_starting);
  clear_proceed_status();
  stepping_past_singlestep_breakpoint = false;
  deferred_step_ptid = null_ptid;
  target_last_wait_ptid = minus_one_ptid;
  previous_inferior_ptid = null_ptid;
  waiton_ptid = minus_one_ptid;
  displaced_step_clear();
  displaced_step_forget_queue();
  clear_inline_frame_state(minus_one_ptid);
}

void wait_for_inferior(int treat_exec_as_sigtrap) {
  infrun_log("infrun: wait_for_inferior (treat_exec_as_sigtrap=%d)\n", treat_exec_as_sigtrap);
  struct step_resume_cleanup {
    ~step_resume_cleanup() {
      try {
        delete_step_thread_step_resume_breakpoint();
      } catch (const exception_record &) {
      }
    }
  } cleanup;
  event_context ecs;
  previous_inferior_ptid = inferior_ptid;
  do {
    registers_changed();
    try {
      if (deprecated_target_wait_hook) {
        ecs.id = deprecated_target_wait_hook(waiton_ptid, ecs.status, 0);
      } else {
        ecs.id = target_wait(waiton_ptid, ecs.status, 0);
      }
    } catch (...) {
      // The target gave up on this run; the program stands where it stopped.
      set_executing(minus_one_ptid, false);
      finish_thread_state(minus_one_ptid);
      lift_breakpoints_after_error();
      throw;
    }
    if (debug_infrun) print_target_wait_results(waiton_ptid, ecs.id, ecs.status);
    if (treat_exec_as_sigtrap && ecs.status.kind == TARGET_WAITKIND_EXECD) {
      ecs.status.kind = TARGET_WAITKIND_STOPPED;
      ecs.status.sig = TARGET_SIGNAL_TRAP;
    }
    try {
      handle_inferior_event(ecs);
    } catch (...) {
      finish_thread_state(minus_one_ptid);
      lift_breakpoints_after_error();
      throw;
    }
  } while (ecs.keep_waiting);
}

void fetch_inferior_event(void *) {
  event_context ecs;
  previous_inferior_ptid = inferior_ptid;
  registers_changed();
  ecs.id = target_wait(waiton_ptid, ecs.status, 1);
  if (debug_infrun) print_target_wait_results(waiton_ptid, ecs.id, ecs.status);
  try {
    handle_inferior_event(ecs);
  } catch (...) {
    finish_thread_state(minus_one_ptid);
    throw;
  }
  if (ecs.keep_waiting) return;
  delete_step_thread_step_resume_breakpoint();
  normal_stop();
}

void start_remote(bool from_tty) {
  init_wait_for_inferior();
  current_inferior()->stop_soon = STOP_QUIETLY_REMOTE;
  wait_for_inferior(0);
  post_create_inferior(&current_target, from_tty);
  normal_stop();
}

void get_last_target_status(ptid *which, target_waitstatus *status) {
  *which = target_last_wait_ptid;
  *status = target_last_waitstatus;
}

void nullify_last_target_wait_ptid() { target_last_wait_ptid = minus_one_ptid; }

void ensure_not_running() {
  if (inferior_ptid != null_ptid && is_running(inferior_ptid)) error_is_running();
}

void error_is_running() {
  error(_("Cannot execute this command while the selected thread is running."));
}

void context_switch(ptid which) {
  infrun_log("infrun: Switching context from %s ", target_pid_to_str(inferior_ptid).c_str());
  if (debug_infrun) fprintf_unfiltered(zox_stdlog, "to %s\n", target_pid_to_str(which).c_str());
  switch_to_thread(which);
}

void displaced_step_dump_bytes(ui_file *file, std::span<const zox_byte> bytes) {
  for (zox_byte b : bytes) fprintf_unfiltered(file, "%02x ", b);
  fputs_unfiltered("\n", file);
}

void set_step_info(frame_info *frame, const symtab_and_line &sal) {
  thread_info *tp = inferior_thread();
  tp->step_frame_id = get_frame_id(frame);
  tp->step_stack_frame_id = get_stack_frame_id(frame);
  tp->current_symtab = sal.symtab;
  tp->current_line = sal.line;
}

void insert_step_resume_breakpoint_at_sal(zoxarch *arch, const symtab_and_line &sal,
                                          frame_id frame) {
  thread_info *tp = inferior_thread();
  zox_assert(tp->step_resume_breakpoint == nullptr);
  infrun_log("infrun: inserting step-resume breakpoint at %s\n", paddress(arch, sal.pc));
  tp->step_resume_breakpoint = set_momentary_breakpoint(arch, sal, frame, bp_step_resume);
}

void delete_step_thread_step_resume_breakpoint() {
  if (!target_has_execution() || inferior_ptid == null_ptid) return;
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    if (tp->state_ == THREAD_EXITED) continue;
    if (non_stop && tp->id != inferior_ptid) continue;
    if (tp->step_resume_breakpoint) {
      delete_breakpoint(tp->step_resume_breakpoint);
      tp->step_resume_breakpoint = nullptr;
    }
  }
}

void normal_stop() {
  ptid last_ptid;
  target_waitstatus last;
  get_last_target_status(&last_ptid, &last);
  const bool exited = last.kind == TARGET_WAITKIND_EXITED || last.kind == TARGET_WAITKIND_SIGNALLED;
  struct commit_threads {
    bool armed = true;
    ~commit_threads() {
      if (armed && !non_stop) finish_thread_state(minus_one_ptid);
    }
  } commit;

  if (!non_stop && previous_inferior_ptid != inferior_ptid && target_has_execution() && !exited) {
    target_terminal_ours_for_output();
    printf_filtered(_("[Switching to %s]\n"), target_pid_to_str(inferior_ptid).c_str());
    annotate_thread_changed();
    previous_inferior_ptid = inferior_ptid;
  }
  if (!breakpoints_always_inserted_mode() && target_has_execution()) {
    if (remove_breakpoints()) {
      target_terminal_ours_for_output();
      printf_filtered(_("Cannot remove breakpoints because program is no longer writable.\n"
                        "Further execution is probably impossible.\n"));
    }
  }
  thread_info *tp = inferior_ptid != null_ptid ? find_thread_ptid(inferior_ptid) : nullptr;
  bool report = true;
  if (target_has_execution() && !exited && tp && tp->step_multi && tp->stop_step) {
    commit.armed = false;
    report = false;
  }
  if (report) {
    target_terminal_ours();
    if (has_stack_frames() && !stop_stack_dummy) {
      set_current_sal_from_frame(get_current_frame(), 1);
    }
    if (commit.armed && !non_stop) finish_thread_state(minus_one_ptid);
    commit.armed = false;
    if (stop_command && stop_command->prehook) {
      catch_errors([] { execute_cmd_pre_hook(stop_command); }, "Error while running hook_stop:\n");
    }
    if (has_stack_frames() && !exited && tp) {
      if (!stop_stack_dummy) {
        frame_info *frame = get_current_frame();
        select_frame(frame);
        if (stop_print_frame && !batch_silent) {
          const print_stop_action action = bpstat_print(tp->stop_bpstat);
          print_what what = SRC_AND_LOC;
          switch (action) {
          case PRINT_UNKNOWN:
            if (last.kind == TARGET_WAITKIND_LOADED) {
              printf_filtered(_("Stopped due to shared library event\n"));
              what = LOCATION;
              break;
            }
            what = tp->stop_step && frame_id_eq(tp->step_frame_id, get_frame_id(frame)) &&
                           step_start_function == find_pc_function(stop_pc)
                       ? SRC_LINE
                       : SRC_AND_LOC;
            break;
          case PRINT_SRC_AND_LOC: what = SRC_AND_LOC; break;
          case PRINT_SRC_ONLY: what = SRC_LINE; break;
          case PRINT_NOTHING: what = LOCATION; break;
          }
          if (action != PRINT_NOTHING) print_stack_frame(get_selected_frame(nullptr), 0, what);
          // Displays follow the frame, and only where a frame was shown.
          do_displays();
        }
      }
      if (tp->proceed_to_finish) stop_registers.reset(regcache_dup(get_current_regcache()));
      if (stop_stack_dummy) {
        // The call is over: popping its dummy frame puts back the registers from before it.
        frame_info *frame = get_current_frame();
        if (get_frame_type(frame) != DUMMY_FRAME) {
          assertion_failed(__FILE__, __LINE__, __func__, "get_frame_type (frame) == DUMMY_FRAME");
        }
        frame_pop(frame);
        select_frame(get_current_frame());
      }
    }
  }
  annotate_stopped();
  if (!target_has_execution() || exited || !tp ||
      !(tp->step_multi || (!tp->stop_bpstat.empty() && tp->proceed_to_finish) || tp->in_infcall)) {
    observer_notify_normal_stop(inferior_ptid != null_ptid && tp ? &tp->stop_bpstat : nullptr,
                                stop_print_frame);
  }
  if (target_has_execution() && !exited && tp) breakpoint_auto_delete(tp->stop_bpstat);
  prune_inferiors();
}

struct inferior_thread_state {
  target_signal stop_signal = TARGET_SIGNAL_0;
  CORE_ADDR stop_pc = 0;
  regcache_up registers;
};

void inferior_thread_state_deleter::operator()(inferior_thread_state *state) const { delete state; }

inferior_thread_state_up save_inferior_thread_state() {
  inferior_thread_state_up state(new inferior_thread_state);
  state->stop_signal = inferior_thread()->stop_signal;
  state->stop_pc = stop_pc;
  state->registers.reset(regcache_dup(get_current_regcache()));
  return state;
}

void restore_inferior_thread_state(inferior_thread_state_up state) {
  inferior_thread()->stop_signal = state->stop_signal;
  stop_pc = state->stop_pc;
  if (target_has_execution()) regcache_cpy(get_current_regcache(), state->registers.get());
}

void discard_inferior_thread_state(inferior_thread_state_up) {}

regcache *get_inferior_thread_state_regcache(inferior_thread_state &state) {
  return state.registers.get();
}

struct inferior_status {
  bpstat stop_bpstat;
  bool stop_step = false;
  bool stop_stack_dummy = false;
  bool stopped_by_random_signal = false;
  bool trap_expected = false;
  CORE_ADDR step_range_start = 0;
  CORE_ADDR step_range_end = 0;
  frame_id step_frame_id;
  frame_id step_stack_frame_id;
  int step_over_calls = 2;
  bool stop_after_trap = false;
  stop_kind stop_soon = NO_STOP_QUIETLY;
  bool proceed_to_finish = false;
  bool in_infcall = false;
  frame_id selected_frame_id;
};

void inferior_status_deleter::operator()(inferior_status *status) const { delete status; }

inferior_status_up save_inferior_status() {
  thread_info *tp = inferior_thread();
  inferior_status_up status(new inferior_status);
  status->stop_bpstat = tp->stop_bpstat;
  status->stop_step = tp->stop_step;
  status->stop_stack_dummy = stop_stack_dummy;
  status->stopped_by_random_signal = stopped_by_random_signal;
  status->trap_expected = tp->trap_expected;
  status->step_range_start = tp->step_range_start;
  status->step_range_end = tp->step_range_end;
  status->step_frame_id = tp->step_frame_id;
  status->step_stack_frame_id = tp->step_stack_frame_id;
  status->step_over_calls = tp->step_over_calls;
  status->stop_after_trap = stop_after_trap;
  status->stop_soon = current_inferior()->stop_soon;
  status->proceed_to_finish = tp->proceed_to_finish;
  status->in_infcall = tp->in_infcall;
  if (has_stack_frames()) status->selected_frame_id = get_frame_id(get_selected_frame(nullptr));
  return status;
}

void restore_inferior_status(inferior_status_up status) {
  thread_info *tp = inferior_thread();
  tp->stop_step = status->stop_step;
  stop_stack_dummy = status->stop_stack_dummy;
  stopped_by_random_signal = status->stopped_by_random_signal;
  tp->trap_expected = status->trap_expected;
  tp->step_range_start = status->step_range_start;
  tp->step_range_end = status->step_range_end;
  tp->step_frame_id = status->step_frame_id;
  tp->step_stack_frame_id = status->step_stack_frame_id;
  tp->step_over_calls = status->step_over_calls;
  stop_after_trap = status->stop_after_trap;
  current_inferior()->stop_soon = status->stop_soon;
  tp->proceed_to_finish = status->proceed_to_finish;
  tp->in_infcall = status->in_infcall;
  tp->stop_bpstat = std::move(status->stop_bpstat);
  if (!target_has_stack()) return;
  bool selected = false;
  catch_errors(
      [&] {
        if (frame_info *frame = frame_find_by_id(status->selected_frame_id)) {
          select_frame(frame);
          selected = true;
        } else {
          warning(_("Unable to restore previously selected frame."));
        }
      },
      "Unable to restore previously selected frame:\n", CATCH_MASK_ERROR);
  if (!selected) select_frame(get_current_frame());
}

void discard_inferior_status(inferior_status_up) {}

void print_stop_reason(stop_print_reason reason, int info) {
  switch (reason) {
  case STEP_RANGE_ENDED:
    if (ui_out_is_mi_like_p(uiout)) {
      thread_info *tp = find_thread_ptid(inferior_ptid);
      if (!tp || !(tp->step_multi && tp->stop_step)) {
        ui_out_field_string(uiout, "reason", "end-stepping-range");
      }
    }
    break;
  case EXITED_BY_SIGNAL:
    annotate_signalled();
    if (ui_out_is_mi_like_p(uiout)) ui_out_field_string(uiout, "reason", "exited-signalled");
    ui_out_text(uiout, "\nProgram terminated with signal ");
    ui_out_field_string(uiout, "signal-name", target_signal_to_name(info));
    ui_out_text(uiout, ", ");
    ui_out_field_string(uiout, "signal-meaning", target_signal_to_string(info));
    ui_out_text(uiout, ".\n");
    ui_out_text(uiout, "The program no longer exists.\n");
    break;
  case PROGRAM_EXITED:
    annotate_exited(info);
    if (info) {
      if (ui_out_is_mi_like_p(uiout)) ui_out_field_string(uiout, "reason", "exited");
      ui_out_text(uiout, "\nProgram exited with code ");
      ui_out_field_fmt(uiout, "exit-code", "0%o", static_cast<unsigned>(info));
      ui_out_text(uiout, ".\n");
    } else {
      if (ui_out_is_mi_like_p(uiout)) ui_out_field_string(uiout, "reason", "exited-normally");
      ui_out_text(uiout, "\nProgram exited normally.\n");
    }
    return_child_result_value = info;
    break;
  case SIGNAL_ARRIVED:
    annotate_signal();
    if (info == TARGET_SIGNAL_0 && !ui_out_is_mi_like_p(uiout)) {
      ui_out_text(uiout, "\n[");
      ui_out_field_string(uiout, "thread-name", target_pid_to_str(inferior_ptid));
      ui_out_field_fmt(uiout, "thread-id", "] #%d", pid_to_thread_id(inferior_ptid));
      ui_out_text(uiout, " stopped");
    } else {
      ui_out_text(uiout, "\nProgram received signal ");
      if (ui_out_is_mi_like_p(uiout)) ui_out_field_string(uiout, "reason", "signal-received");
      ui_out_field_string(uiout, "signal-name", target_signal_to_name(info));
      ui_out_text(uiout, ", ");
      ui_out_field_string(uiout, "signal-meaning", target_signal_to_string(info));
    }
    ui_out_text(uiout, ".\n");
    break;
  case HISTORY_ENDED: ui_out_text(uiout, "\nNo more reverse-execution history.\n"); break;
  default: internal_error(__FILE__, __LINE__, _("print_stop_reason: unrecognized enum value"));
  }
}

namespace {

/// The signal information of the current thread, read and written through the target.
class siginfo_location : public lval_funcs {
public:
  void read(value *into) override {
    const mutable_byte_span contents = value_contents_all_raw(into);
    const LONGEST length = static_cast<LONGEST>(check_typedef(value_type(into))->length);
    if (target_read(&current_target, TARGET_OBJECT_SIGNAL_INFO, nullptr, contents.data(),
                    static_cast<ULONGEST>(into->offset), length) != length) {
      error(_("Unable to read siginfo"));
    }
  }
  void write(value *to, value *from) override {
    const byte_span contents = value_contents(from);
    const LONGEST length = static_cast<LONGEST>(check_typedef(value_type(from))->length);
    if (target_write(&current_target, TARGET_OBJECT_SIGNAL_INFO, nullptr, contents.data(),
                     static_cast<ULONGEST>(to->offset), length) != length) {
      error(_("Unable to write siginfo"));
    }
  }
};

/// `$_siginfo`: of the architecture's type when a thread has a stack, else void.
value *siginfo_make_value(zoxarch *arch) {
  if (target_has_stack() && !ptid_equal(inferior_ptid, null_ptid) &&
      zoxarch_get_siginfo_type_p(arch)) {
    return allocate_computed_value(zoxarch_get_siginfo_type(arch),
                                   std::make_shared<siginfo_location>());
  }
  return allocate_value(builtin_type(arch)->bt_void);
}

}  // namespace

void _initialize_infrun() {
  initialize_signal_tables();
  stop_command = add_cmd("stop", class_obscure, stop_hook_command,
                         _("There is no `stop' command, but you can set a hook on `stop'.\n"
                           "This allows you to set a list of commands to be run each time "
                           "execution\nof the program stops."),
                         cmdlist);
  add_setshow_zinteger_cmd("infrun", class_maintenance, debug_infrun, setdebuglist, showdebuglist,
                           {.set_doc = _("Set inferior debugging."),
                            .show_doc = _("Show inferior debugging."),
                            .help_doc = _("When non-zero, inferior specific debugging is enabled."),
                            .shown_as = _("Inferior debugging is %s.\n")});
  register_infrun_settings();
  create_internalvar_type_lazy("_siginfo", siginfo_make_value);
  (void)stop_print_frame;
}
