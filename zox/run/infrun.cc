// Run control: resuming through `proceed`, waiting for events, and reporting the stop.

#include "zox/run/infrun.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "pallum/scope.h"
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
#include "zox/cli/input.h"
#include "zox/cli/script.h"
#include "zox/cli/settings.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/special_frames.h"
#include "zox/frame/stack.h"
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
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

// Drives the stop-and-go cycle of the debugged program. `proceed` prepares the current thread and
// calls `resume`, which tells the target what to run; events then come back either in the loop of
// `wait_for_inferior` or, with an async target, one per call of `fetch_inferior_event`. Both pass
// the event to `handle_inferior_event` and read `keep_waiting` afterwards: `keep_going` resumes
// and sets it, `stop_stepping` clears it. `normal_stop` then reports the stop and settles what the
// user sees of the threads. State travels in `inferior_ptid`, `stop_pc`, `wait_state` and the
// fields of each thread, so `clear_proceed_status` has to run before a command fills those in.
ptid inferior_ptid;
// `proceed` compares the pc with this to tell whether the thread still stands where it stopped.
// All ones is the value before the first stop.
CORE_ADDR stop_pc = ~CORE_ADDR{0};
exec_direction_kind execution_direction = EXEC_FORWARD;
bool non_stop;
int debug_infrun;
bool debug_displaced;
bool stop_stack_dummy;
bool stopped_by_random_signal;
bool step_stop_if_no_debug;
// A copy of the registers, taken by `normal_stop` for a thread with `proceed_to_finish` set, and
// dropped by the next `clear_proceed_status`.
regcache_up stop_registers;

void initialize_signal_tables();

// The function `proceed` started from when asked for a positive `step`. `print_stop_frame`
// compares it with the function at `stop_pc` to choose between the line alone and the line with
// its location.
symbol *step_start_function;

run_control_state wait_state;

namespace {

// Stays null when `dbx_commands` is set, so it must be tested before its hook is looked up.
cmd_element *stop_command;

}  // namespace

void infrun_log(const char *format, ...) {
  if (!debug_infrun) return;
  va_list args;
  va_start(args, format);
  vfprintf_unfiltered(zox_stdlog, format, args);
  va_end(args);
}

// Sets the flag and nothing more: the target must already have been resumed, as `keep_going` does,
// or the loop would wait on a program that stands still.
void prepare_to_wait(event_context &ecs) {
  infrun_log("infrun: prepare_to_wait\n");
  ecs.keep_waiting = true;
}

void stop_stepping(event_context &ecs) {
  infrun_log("infrun: stop_stepping\n");
  ecs.keep_waiting = false;
}

// A step range counts only while no step-resume breakpoint is set; with one, the thread runs
// freely until it gets there. For example, a non-zero `step_range_end` with such a breakpoint, and
// `trap_expected` false, answers false unless `bpstat_should_step` asks for stepping.
bool currently_stepping(thread_info *tp) {
  return (tp->step_range_end != 0 && !tp->step_resume_breakpoint) || tp->trap_expected ||
         bpstat_should_step();
}

namespace {

/// Runs `normal_stop` if an error escapes before the target is resumed.
class normal_stop_guard {
public:
  // Exceptions are swallowed because this usually runs while another one is unwinding, and a
  // second one leaving a destructor would terminate the debugger.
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

// `stepped_from` is the address a thread was stepped from. The threads just resumed lose their old
// one first, then the current thread gets the new one, or none when it was not stepped. The order
// matters because the current thread is normally among those cleared.
void resume_threads(const ptid &resumed, bool step, target_signal sig,
                    std::optional<CORE_ADDR> stepped_from) {
  target_resume(resumed, step, sig);
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    if (ptid_match(tp->id, resumed)) tp->stepped_from = std::nullopt;
  }
  if (thread_info *tp = find_thread_ptid(inferior_ptid)) tp->stepped_from = stepped_from;
}

// Settles three things before handing over to the target: how the thread gets past what lies at
// its pc, whether a step is done by the target or by temporary breakpoints, and which threads run
// along. `step` is rewritten on the way. An error before the target is resumed leaves through the
// guard, so the user still gets a stop report.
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
  // The thread gets past a permanent breakpoint by having the architecture adjust its registers,
  // not by lifting the breakpoint. An architecture that cannot do this ends the command with an
  // error.
  if (breakpoint_here_p(aspace, pc) == permanent_breakpoint_here) {
    if (!zoxarch_skip_permanent_breakpoint_p(arch)) {
      error(_("The program is stopped at a permanent breakpoint, but ZOX does not know\n"
              "how to step past a permanent breakpoint on this architecture.  Try using\n"
              "a command like `return' or `jump' to continue execution."));
    }
    zoxarch_skip_permanent_breakpoint(arch, regs);
  }

  // Displaced stepping executes a copy of the instruction elsewhere, so breakpoints can stay
  // inserted meanwhile. A signal to deliver rules it out, since the thread could enter a handler
  // instead of executing the copy.
  if (use_displaced_stepping(arch) &&
      (tp->trap_expected || (step && zoxarch_software_single_step_p(arch))) &&
      sig == TARGET_SIGNAL_0) {
    // When preparation answers false nothing is resumed now. The thread is only marked as running,
    // and the guard is dismissed because there is no stop to report.
    if (!displaced_step_prepare(inferior_ptid)) {
      set_running(inferior_ptid, true);
      guard.dismiss();
      return;
    }
    step = zoxarch_displaced_step_hw_singlestep(arch, displaced_step_current_closure()) != 0;
  } else if (step) {
    step = maybe_software_singlestep(arch, pc);
  }
  // A step is done either by the target or by single-step breakpoints, not by both. From here on
  // `step` means a step by the target, while `stepping` below covers both ways.
  zox_assert(!(singlestep_breakpoints_inserted_p && step));

  // Starts with the widest set and narrows it. With `sched_multi` off and a multi-process target,
  // a current thread of process 500 gives all threads of 500. If that thread is stepping with
  // `trap_expected` set, only it runs: breakpoints may be lifted for that step, and other threads
  // could run past them unnoticed.
  ptid resume_ptid = minus_one_ptid;
  if (!sched_multi && target_supports_multi_process()) resume_ptid = pid_to_ptid(inferior_ptid.pid);
  const bool stepping = step || singlestep_breakpoints_inserted_p;
  if ((singlestep_breakpoints_inserted_p && stepping_past_singlestep_breakpoint) ||
      (stepping && tp->trap_expected) || non_stop || schedlock_applies(stepping)) {
    resume_ptid = inferior_ptid;
  }
  // Here the target is told to continue instead of step, because the breakpoint inserted at the pc
  // stops the thread at once anyway. `stepping` was computed earlier and stays true, so
  // `stepped_from` is still recorded.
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
  // The signal travels in `sig` from here. Left in the thread, it would be delivered a second time
  // by the next resume.
  tp->stop_signal = TARGET_SIGNAL_0;
  resume_threads(resume_ptid, step, sig, stepping ? std::optional(pc) : std::nullopt);
  guard.dismiss();
}

// Resumes the event thread after an event that does not end the command, then asks for another
// wait. If breakpoints cannot be inserted it turns into a stop instead, and nothing is resumed.
void keep_going(event_context &ecs) {
  normal_stop_guard guard;
  thread_info *tp = ecs.event_thread;
  tp->prev_pc = regcache_read_pc(get_current_regcache());
  // A thread stepping off a breakpoint that stops with another signal has not finished that step.
  // Breakpoints and `trap_expected` are then left alone: with SIGALRM, for instance, the block is
  // skipped, `currently_stepping` still answers true, and the thread is resumed stepping with the
  // signal delivered.
  if (!(tp->trap_expected && tp->stop_signal != TARGET_SIGNAL_TRAP)) {
    if (tp->stepping_over_breakpoint) {
      // Without displaced stepping the original instruction has to execute in place, so the
      // breakpoints come out until the step is done.
      if (!use_displaced_stepping(get_regcache_arch(get_current_regcache()))) {
        remove_breakpoints();
      }
    } else {
      try {
        insert_breakpoints();
      } catch (const zox_error &e) {
        // Running on without breakpoints would let the program pass them silently, so the error is
        // shown and the wait ends. The guard is dismissed since the caller reports this stop.
        exception_print(zox_stderr, e);
        stop_stepping(ecs);
        guard.dismiss();
        return;
      }
    }
    // Must be set before `resume` below, because `currently_stepping` reads it to decide on a
    // single step.
    tp->trap_expected = tp->stepping_over_breakpoint;
    // A trap usually comes from the debugger's own breakpoints and steps, so the program receives
    // it only if the user asked for traps to be passed.
    if (tp->stop_signal == TARGET_SIGNAL_TRAP && !signal_pass_state(TARGET_SIGNAL_TRAP)) {
      tp->stop_signal = TARGET_SIGNAL_0;
    }
  }
  // `resume` has a guard of its own. Were this one still armed, an error there would report the
  // stop twice.
  guard.dismiss();
  resume(currently_stepping(tp), tp->stop_signal);
  prepare_to_wait(ecs);
}

void finish_step(event_context &ecs) {
  // Set before the reason is printed: `print_stop_reason` looks at `stop_step` together with
  // `step_multi` to keep quiet about the intermediate steps of a repeated command.
  ecs.event_thread->stop_step = true;
  print_stop_reason(STEP_RANGE_ENDED, 0);
  stop_stepping(ecs);
}

// Uses the same slot as the step-resume breakpoint, so a thread can have one or the other.
// `currently_stepping` therefore lets the thread run freely to it, and
// `delete_step_thread_step_resume_breakpoint` removes it too.
void insert_longjmp_resume_breakpoint(zoxarch *arch, CORE_ADDR pc) {
  thread_info *tp = inferior_thread();
  if (tp->step_resume_breakpoint) {
    assertion_failed(__FILE__, __LINE__, __func__,
                     "inferior_thread ()->step_resume_breakpoint == NULL");
  }
  infrun_log("infrun: inserting longjmp-resume breakpoint at %s\n", paddress(arch, pc));
  tp->step_resume_breakpoint = set_momentary_breakpoint_at_pc(arch, pc, bp_longjmp_resume);
}

// Stops the thread when the function of `next_frame` returns to its caller. The caller's frame id
// goes with the address, so that in a recursive function a deeper call returning to the same
// address can be told from the wanted one. A caller must exist.
void insert_step_resume_breakpoint_at_caller(frame_info *next_frame) {
  const frame_id caller = frame_unwind_caller_id(next_frame);
  if (!frame_id_p(caller)) {
    assertion_failed(__FILE__, __LINE__, __func__,
                     "frame_id_p (frame_unwind_caller_id (next_frame))");
  }
  symtab_and_line sal;
  sal.pc = frame_unwind_caller_pc(next_frame);
  sal.pspace = current_program_space;
  insert_step_resume_breakpoint_at_sal(get_frame_arch(next_frame), sal, caller);
}

// Stops where `frame` itself will continue, unlike the variant above, which looks one call further
// out.
void insert_step_resume_breakpoint_at_frame(frame_info *frame) {
  if (!frame) assertion_failed(__FILE__, __LINE__, __func__, "return_frame != NULL");
  symtab_and_line sal;
  sal.pc = get_frame_pc(frame);
  sal.pspace = current_program_space;
  insert_step_resume_breakpoint_at_sal(get_frame_arch(frame), sal, get_stack_frame_id(frame));
}

namespace {

// The text is put together first and written with one call, so that other log output cannot land
// in the middle. A pid of -1 waits for anything and so has no name to show.
void print_target_wait_results(ptid waited, ptid result, const target_waitstatus &status) {
  std::string text = string_printf("infrun: target_wait (%d", waited.pid);
  if (waited.pid != -1) text += string_printf(" [%s]", target_pid_to_str(waited).c_str());
  text += ", status) =\n";
  text += string_printf("infrun:   %d [%s],\n", result.pid, target_pid_to_str(result).c_str());
  text += string_printf("infrun:   %s\n", target_waitstatus_to_string(status).c_str());
  fputs_unfiltered(text, zox_stdlog);
}

// Does nothing by itself. The command exists so that a hook can be attached to it, which
// `normal_stop` runs.
void stop_hook_command(std::string_view, bool) {}

/// Whatever went wrong while the program ran, no breakpoint instruction stays in its memory.
void lift_breakpoints_after_error() {
  if (breakpoints_always_inserted_mode() || !target_has_execution()) return;
  // Callers are in the middle of handling an error that they rethrow. A failure here is dropped so
  // that it does not replace the original one.
  try {
    remove_breakpoints();
  } catch (const exception_record &) {
  }
}

}  // namespace

// Wipes what the previous command left in the threads: ranges, frames, flags and the breakpoint
// status of the stop. Call it before setting up a new step, not after, or the new settings are
// lost. `set_step_info`, for instance, writes frame ids that are reset here.
void clear_proceed_status() {
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    // In non-stop mode the other threads may be in the middle of commands of their own, whose
    // stepping state must survive.
    if (non_stop && tp->id != inferior_ptid) continue;
    if (tp->state_ == THREAD_EXITED) continue;
    tp->trap_expected = false;
    tp->step_range_start = tp->step_range_end = 0;
    tp->step_frame_id = tp->step_stack_frame_id = null_frame_id;
    tp->step_over_calls = 2;
    tp->step_from_no_line = false;
    tp->stop_requested = false;
    tp->stop_step = false;
    tp->proceed_to_finish = false;
    tp->stop_bpstat.clear();
    infrun_log("infrun: clear_proceed_status_thread (%s)\n", target_pid_to_str(tp->id).c_str());
  }
  if (inferior_ptid != null_ptid) current_inferior()->stop_soon = NO_STOP_QUIETLY;
  wait_state.stop_after_trap = false;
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
  // Depending on the platform, a breakpoint instruction can be reported as any of these signals.
  // After another signal the thread is not taken to have stopped at a breakpoint.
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
  // The step the user asked for has to wait, so its thread is noted before the switch overwrites
  // `inferior_ptid`. For example, thread 1 hit a breakpoint and the user selects thread 2 and
  // steps: thread 2 is deferred, thread 1 becomes current, and `proceed` steps it off its
  // breakpoint first.
  if (step) wait_state.deferred_step_ptid = inferior_ptid;
  switch_to_thread(wait_ptid);
  return true;
}

}  // namespace

// Resumes the current thread. An `addr` of -1 means from where it stands, and
// TARGET_SIGNAL_DEFAULT means with the signal it stopped with, if that is passed. A positive
// `step` steps, a negative one steps and also sets `stop_after_trap`, and 0 continues. With an
// async target it returns as soon as the program runs; otherwise it returns after the stop has
// been reported.
void proceed(CORE_ADDR addr, target_signal sig, int step) {
  // Comes before the registers are read, because following a fork can change which process is
  // current. If it answers false nothing is resumed and the present state is reported as a stop.
  if (!follow_fork()) {
    normal_stop();
    return;
  }
  regcache *regs = get_current_regcache();
  zoxarch *arch = get_regcache_arch(regs);
  const CORE_ADDR pc = regcache_read_pc(regs);
  if (step > 0) step_start_function = find_pc_function(pc);
  if (step < 0) wait_state.stop_after_trap = true;
  bool oneproc = false;
  if (addr == static_cast<CORE_ADDR>(-1)) {
    // A breakpoint at the pc is stepped over only if the thread stopped there. With `stop_pc`
    // 0x4000 and a breakpoint at 0x4000 it is; if the user has since moved the pc to a breakpoint
    // at 0x4080, the two differ and that breakpoint is hit. In reverse the instruction at the pc
    // is not the next one to execute.
    if (pc == stop_pc && breakpoint_here_p(get_regcache_aspace(regs), pc) &&
        execution_direction != EXEC_REVERSE) {
      oneproc = true;
    } else if (zoxarch_single_step_through_delay_p(arch) &&
               zoxarch_single_step_through_delay(arch, get_current_frame())) {
      oneproc = true;
    }
  } else {
    // An explicit address does not ask for a step over a breakpoint there, so jumping onto one
    // reports it.
    regcache_write_pc(regs, addr);
  }
  infrun_log("infrun: proceed (addr=%s, signal=%d, step=%d)\n", paddress(target_zoxarch, addr), sig,
             step);

  // This may make another thread current. `tp` is therefore fetched only afterwards, and the
  // register cache is asked for again below instead of using `regs`, which belongs to the thread
  // from before.
  if (!non_stop && prepare_to_proceed(step != 0)) oneproc = true;
  thread_info *tp = inferior_thread();
  const bool displaced = use_displaced_stepping(get_regcache_arch(get_current_regcache()));
  // Stepping off a breakpoint in place needs the breakpoints out, and `keep_going` puts them back
  // after the step. With displaced stepping they stay in, so they are inserted in that case too.
  if (oneproc) {
    tp->trap_expected = true;
    if (!displaced) remove_breakpoints();
  }
  if (!tp->trap_expected || displaced) insert_breakpoints();

  // If the user selected another thread since the last event, the signal reported then moves to
  // the thread now resumed. When A stopped with SIGINT and B is resumed, B takes over SIGINT and A
  // is left with none, so that it is not delivered twice.
  if (!non_stop && !ptid_equal(wait_state.last_wait_ptid, inferior_ptid) &&
      !ptid_equal(wait_state.last_wait_ptid, null_ptid) &&
      !ptid_equal(wait_state.last_wait_ptid, minus_one_ptid)) {
    if (thread_info *last = find_thread_ptid(wait_state.last_wait_ptid)) {
      tp->stop_signal = last->stop_signal;
      last->stop_signal = TARGET_SIGNAL_0;
    }
  }
  // An explicit signal is used without asking whether it is passed, so TARGET_SIGNAL_0 drops a
  // pending one. Only the signal the thread already has is subject to the user's pass settings.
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
  init_infwait_state();
  resume(oneproc || step != 0 || bpstat_should_step(), tp->stop_signal);
  // The event loop takes over from here: events arrive through `fetch_inferior_event`, which also
  // reports the stop.
  if (target_can_async_p()) return;
  wait_for_inferior(0);
  normal_stop();
}

// Forgets what is known of an earlier program before a new one is waited for. With
// `last_wait_ptid` at `minus_one_ptid`, the next `proceed` neither takes over an old signal nor
// tries to step an old thread off a breakpoint.
void init_wait_for_inferior() {
  breakpoint_init_inferior(inf_starting);
  clear_proceed_status();
  stepping_past_singlestep_breakpoint = false;
  wait_state.deferred_step_ptid = null_ptid;
  wait_state.last_wait_ptid = minus_one_ptid;
  wait_state.previous_inferior_ptid = null_ptid;
  init_infwait_state();
  displaced_step_clear();
  displaced_step_forget_queue();
  clear_inline_frame_state(minus_one_ptid);
}

// Blocks until an event ends the command, and leaves reporting the stop to the caller. A non-zero
// `treat_exec_as_sigtrap` shows an exec to the handler as an ordinary SIGTRAP stop.
void wait_for_inferior(int treat_exec_as_sigtrap) {
  infrun_log("infrun: wait_for_inferior (treat_exec_as_sigtrap=%d)\n", treat_exec_as_sigtrap);
  // Removes the step-resume breakpoint however the loop is left, by an error as well. On a normal
  // return this happens before the caller gets to `normal_stop`.
  struct step_resume_cleanup {
    ~step_resume_cleanup() {
      try {
        delete_step_thread_step_resume_breakpoint();
      } catch (const exception_record &) {
      }
    }
  } cleanup;
  event_context ecs;
  // Taken once for the whole wait, not for each event, so that `normal_stop` announces a thread
  // switch only if the final thread differs from the one the user started with.
  wait_state.previous_inferior_ptid = inferior_ptid;
  do {
    // The program has run since the registers were cached, so they must be dropped before each
    // wait.
    registers_changed();
    try {
      if (deprecated_target_wait_hook) {
        ecs.id = deprecated_target_wait_hook(wait_state.waiton_ptid, ecs.status, 0);
      } else {
        ecs.id = target_wait(wait_state.waiton_ptid, ecs.status, 0);
      }
    } catch (...) {
      // The target gave up on this run; the program stands where it stopped.
      set_executing(minus_one_ptid, false);
      finish_thread_state(minus_one_ptid);
      lift_breakpoints_after_error();
      throw;
    }
    if (debug_infrun) print_target_wait_results(wait_state.waiton_ptid, ecs.id, ecs.status);
    // The handler reads the number of a system call from the architecture.
    if (ecs.status.kind == TARGET_WAITKIND_SYSCALL_ENTRY ||
        ecs.status.kind == TARGET_WAITKIND_SYSCALL_RETURN) {
      ecs.status.integer = -1;
    }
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

namespace {

/// The wait is over: the stop is reported, then the event loop hears whether the execution
/// command is complete or only one of its steps is.
void finish_wait(const event_context &ecs) {
  const bool exit_event =
      ecs.status.kind == TARGET_WAITKIND_EXITED || ecs.status.kind == TARGET_WAITKIND_SIGNALLED;
  // Null after an exit, or when the event names no process; the stop is then reported. Otherwise a
  // `stop_soon` other than NO_STOP_QUIETLY suppresses the report.
  inferior *inf = exit_event || ecs.id.pid <= 0 ? nullptr : find_inferior_pid(ecs.id.pid);
  delete_step_thread_step_resume_breakpoint();
  if (!inf || inf->stop_soon == NO_STOP_QUIETLY) normal_stop();
  // Looked up only after `normal_stop`, and only if the thread is still listed, since the pointer
  // in `ecs` may outlive its thread.
  thread_info *tp = ecs.event_thread && in_thread_list(ecs.id) ? ecs.event_thread : nullptr;
  // For a command such as `step 3`, the end of the first step asks for the next one instead of
  // completing the command. `normal_stop` leaves out most of its report under the same condition.
  if (target_has_execution() && !exit_event && tp && tp->step_multi && tp->stop_step) {
    inferior_event_handler(INF_EVENT_EXEC_CONTINUE);
  } else {
    inferior_event_handler(INF_EVENT_EXEC_COMPLETE);
  }
}

/// In non-stop mode a foreground command waits for the thread it resumed, which is the selected
/// one: the stop of another thread is reported, and the command goes on waiting.
bool ends_foreground_command(bool was_sync, ptid user_thread, ptid event) {
  if (!non_stop || !was_sync || event == user_thread) return true;
  // If the user's thread is gone or no longer runs, there is nothing left for the command to wait
  // for, so it ends whichever thread reported.
  return user_thread == null_ptid || !in_thread_list(user_thread) || !is_running(user_thread);
}

}  // namespace

// Handles one event and returns to the event loop even when the command goes on; the next event
// brings another call. `sync_execution` and the selected thread are noted first, as handling the
// event may change both.
void fetch_inferior_event(void *) {
  const bool was_sync = sync_execution;
  const ptid user_thread = inferior_ptid;
  event_context ecs;
  wait_state.previous_inferior_ptid = inferior_ptid;
  // In non-stop mode the user's thread and frame stay selected whatever thread reported.
  std::optional<scoped_restore_current_thread> restore_user_thread;
  if (non_stop) restore_user_thread.emplace();
  registers_changed();
  if (deprecated_target_wait_hook) {
    ecs.id = deprecated_target_wait_hook(wait_state.waiton_ptid, ecs.status, 1);
  } else {
    ecs.id = target_wait(wait_state.waiton_ptid, ecs.status, 1);
  }
  if (debug_infrun) print_target_wait_results(wait_state.waiton_ptid, ecs.id, ecs.status);
  const bool exit_event =
      ecs.status.kind == TARGET_WAITKIND_EXITED || ecs.status.kind == TARGET_WAITKIND_SIGNALLED;
  // The handler works on the current thread, so in non-stop mode the one that reported is selected
  // first. An ignored event names no thread to switch to, and an exited process has none left.
  if (non_stop && ecs.status.kind != TARGET_WAITKIND_IGNORE && !exit_event) context_switch(ecs.id);
  try {
    handle_inferior_event(ecs);
  } catch (...) {
    finish_thread_state(non_stop ? ecs.id : minus_one_ptid);
    throw;
  }
  if (!ecs.keep_waiting) {
    // Holds only while the stop is reported: `normal_stop` reads the flag to leave the terminal
    // with a command that is still waiting.
    scoped_restore hold(foreground_command_continues,
                        !ends_foreground_command(was_sync, user_thread, ecs.id));
    finish_wait(ecs);
  }
  if (was_sync && !sync_execution && !foreground_stop_awaited) display_zox_prompt();
}

void start_remote(bool from_tty) {
  init_wait_for_inferior();
  // Must follow `init_wait_for_inferior`, which goes through `clear_proceed_status` and can reset
  // `stop_soon`.
  current_inferior()->stop_soon = STOP_QUIETLY_REMOTE;
  wait_for_inferior(0);
  post_create_inferior(&current_target, from_tty);
  normal_stop();
}

void init_infwait_state() {
  wait_state.waiton_ptid = minus_one_ptid;
  wait_state.infwait_state = infwait_normal_state;
}

namespace {

/// The last event, when it was of `kind` and reported by `which`.
const target_waitstatus *last_event_of(ptid which, target_waitkind kind) {
  if (wait_state.last_waitstatus.kind != kind || wait_state.last_wait_ptid != which) return nullptr;
  return &wait_state.last_waitstatus;
}

}  // namespace

bool inferior_has_forked(ptid which, ptid *child) {
  const target_waitstatus *last = last_event_of(which, TARGET_WAITKIND_FORKED);
  if (last) *child = last->related_pid;
  return last != nullptr;
}

bool inferior_has_vforked(ptid which, ptid *child) {
  const target_waitstatus *last = last_event_of(which, TARGET_WAITKIND_VFORKED);
  if (last) *child = last->related_pid;
  return last != nullptr;
}

bool inferior_has_execd(ptid which, std::string *path) {
  const target_waitstatus *last = last_event_of(which, TARGET_WAITKIND_EXECD);
  if (last) *path = last->execd_pathname;
  return last != nullptr;
}

bool inferior_has_called_syscall(ptid which, int *number) {
  const target_waitstatus *last = last_event_of(which, TARGET_WAITKIND_SYSCALL_ENTRY);
  // Entry and return both count, and either way the number is the one kept with the event.
  if (!last) last = last_event_of(which, TARGET_WAITKIND_SYSCALL_RETURN);
  if (last) *number = last->integer;
  return last != nullptr;
}

void get_last_target_status(ptid *which, target_waitstatus *status) {
  *which = wait_state.last_wait_ptid;
  *status = wait_state.last_waitstatus;
}

// Only the thread is forgotten; the status stays as it was. `proceed` and `prepare_to_proceed`
// both check for this value and then pay no attention to the last event.
void nullify_last_target_wait_ptid() { wait_state.last_wait_ptid = minus_one_ptid; }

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

// Records the frame and line a step starts from, so that `print_stop_frame` can later tell whether
// it ended in the same frame.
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
  // A thread has room for one such breakpoint. Overwriting the pointer would leave the old one in
  // the program with nothing here to delete it.
  if (tp->step_resume_breakpoint) {
    assertion_failed(__FILE__, __LINE__, __func__,
                     "inferior_thread ()->step_resume_breakpoint == NULL");
  }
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
      // Cleared so that a later insertion does not trip over the check for an existing breakpoint.
      tp->step_resume_breakpoint = nullptr;
    }
  }
}

namespace {

/// What a stop shows of the frame, as its breakpoints decide: a step that ends in the line's
/// own function shows the line alone. Displays follow, even when nothing of the frame is shown.
void print_stop_frame(thread_info *tp, frame_info *frame, const target_waitstatus &last) {
  const print_stop_action action = bpstat_print(tp->stop_bpstat);
  std::optional<print_what> what;
  switch (action) {
  case PRINT_UNKNOWN:
    if (last.kind == TARGET_WAITKIND_LOADED) {
      printf_filtered(_("Stopped due to shared library event\n"));
      break;
    }
    // A step that starts and ends in the same frame of the same function shows the line alone. One
    // that ends in a called function has another frame id, so the location is shown as well.
    what = tp->stop_step && frame_id_eq(tp->step_frame_id, get_frame_id(frame)) &&
                   step_start_function == find_pc_function(stop_pc)
               ? SRC_LINE
               : SRC_AND_LOC;
    break;
  case PRINT_SRC_AND_LOC: what = SRC_AND_LOC; break;
  case PRINT_SRC_ONLY: what = SRC_LINE; break;
  case PRINT_NOTHING: break;
  default: internal_error(__FILE__, __LINE__, _("Unknown value."));
  }
  if (what) print_stack_frame(get_selected_frame(nullptr), 0, *what);
  do_displays();
}

/// A called function returned: popping its dummy frame puts back the registers from before it.
void pop_finished_call() {
  frame_info *frame = get_current_frame();
  if (get_frame_type(frame) != DUMMY_FRAME) {
    assertion_failed(__FILE__, __LINE__, __func__, "get_frame_type (frame) == DUMMY_FRAME");
  }
  frame_pop(frame);
  // Popping changes the registers, so the frames are worked out anew and the innermost one is
  // selected.
  select_frame(get_current_frame());
}

}  // namespace

// Reports a stop in an order later steps rely on: breakpoints out, terminal back, threads shown as
// stopped, hook, frame, observers, and only then the deletion of breakpoints and inferiors that
// are done with. It also runs from the guards when resuming fails, so the program may be gone and
// there may be no current thread.
void normal_stop() {
  ptid last_ptid;
  target_waitstatus last;
  get_last_target_status(&last_ptid, &last);
  const bool exited = last.kind == TARGET_WAITKIND_EXITED || last.kind == TARGET_WAITKIND_SIGNALLED;
  // What the user sees of the threads is made true once the stop is reported, or if reporting
  // it fails: all of them in all-stop mode, the stopped one in non-stop mode (an exited process
  // has none left to show).
  struct commit_threads {
    std::optional<ptid> which;
    void operator()() {
      // Emptying `which` first makes this happen at most once: after the explicit call below, the
      // destructor finds nothing to do.
      if (which) finish_thread_state(*std::exchange(which, std::nullopt));
    }
    ~commit_threads() { (*this)(); }
  } commit;
  if (!non_stop) {
    commit.which = minus_one_ptid;
  } else if (!exited && inferior_ptid != null_ptid) {
    commit.which = inferior_ptid;
  }

  if (!non_stop && wait_state.previous_inferior_ptid != inferior_ptid && target_has_execution() &&
      !exited) {
    target_terminal_ours_for_output();
    printf_filtered(_("[Switching to %s]\n"), target_pid_to_str(inferior_ptid).c_str());
    annotate_thread_changed();
    wait_state.previous_inferior_ptid = inferior_ptid;
  }
  if (!breakpoints_always_inserted_mode() && target_has_execution()) {
    if (remove_breakpoints()) {
      target_terminal_ours_for_output();
      printf_filtered(_("Cannot remove breakpoints because program is no longer writable.\n"
                        "Further execution is probably impossible.\n"));
    }
  }
  // A display whose evaluation raised the signal must not raise it again.
  if (stopped_by_random_signal) disable_current_display();
  thread_info *tp = inferior_ptid != null_ptid ? find_thread_ptid(inferior_ptid) : nullptr;
  bool report = true;
  if (target_has_execution() && !exited && tp && tp->step_multi && tp->stop_step) {
    commit.which.reset();  // the step goes on: the threads stay shown as running
    report = false;
  }
  if (report) {
    // A foreground command still waiting for another thread leaves it the terminal, and the
    // interrupt key with it.
    if (!foreground_command_continues) target_terminal_ours();
    if (has_stack_frames() && !stop_stack_dummy) {
      set_current_sal_from_frame(get_current_frame(), 1);
    }
    // Done before the hook runs, since its commands may refuse to work on a thread still shown as
    // running, as `ensure_not_running` does.
    commit();
    if (stop_command && stop_command->prehook) {
      catch_errors([] { execute_cmd_pre_hook(stop_command); }, "Error while running hook_stop:\n");
    }
    if (has_stack_frames() && !exited && tp) {
      if (!stop_stack_dummy) {
        frame_info *frame = get_current_frame();
        select_frame(frame);
        if (wait_state.stop_print_frame && !batch_silent) print_stop_frame(tp, frame, last);
      }
      // Copied before the dummy frame is popped, because popping overwrites the registers that
      // hold the called function's result.
      if (tp->proceed_to_finish) stop_registers.reset(regcache_dup(get_current_regcache()));
      if (stop_stack_dummy) pop_finished_call();
    }
  }
  annotate_stopped();
  // Observers hear of the stop if the program or its thread is gone. Otherwise they are not told
  // in the middle of a repeated step, when a finishing command stopped with a breakpoint status,
  // or during a call made by the debugger.
  if (!target_has_execution() || exited || !tp ||
      !(tp->step_multi || (!tp->stop_bpstat.empty() && tp->proceed_to_finish) || tp->in_infcall)) {
    observer_notify_normal_stop(inferior_ptid != null_ptid && tp ? &tp->stop_bpstat : nullptr,
                                wait_state.stop_print_frame);
  }
  // Comes after the frame is printed and the observers are told, since both use the status that
  // refers to these breakpoints.
  if (target_has_execution() && !exited && tp) breakpoint_auto_delete(tp->stop_bpstat);
  prune_inferiors();
}

// Where a thread stands: its signal, pc, registers and hidden inline frames. How it is being
// controlled is kept apart, in `inferior_status`, so the two can be saved and restored separately.
struct inferior_thread_state {
  target_signal stop_signal = TARGET_SIGNAL_0;
  CORE_ADDR stop_pc = 0;
  regcache_up registers;
  std::optional<hidden_inline_frames> inline_frames;
};

// The type is complete only in this source file, so holders of the pointer elsewhere need a
// deleter defined here.
void inferior_thread_state_deleter::operator()(inferior_thread_state *state) const { delete state; }

inferior_thread_state_up save_inferior_thread_state() {
  inferior_thread_state_up state(new inferior_thread_state);
  state->stop_signal = inferior_thread()->stop_signal;
  state->stop_pc = stop_pc;
  state->registers.reset(regcache_dup(get_current_regcache()));
  state->inline_frames = save_inline_frame_state(inferior_ptid);
  return state;
}

void restore_inferior_thread_state(inferior_thread_state_up state) {
  inferior_thread()->stop_signal = state->stop_signal;
  stop_pc = state->stop_pc;
  // The signal and `stop_pc` come back even if the program has ended meanwhile, but then there are
  // no registers to write to.
  if (!target_has_execution()) return;
  regcache_cpy(get_current_regcache(), state->registers.get());
  // The frames are those of the stop again, with the same inlined functions hidden.
  restore_inline_frame_state(inferior_ptid, std::move(state->inline_frames));
}

// Taking the pointer by value is enough: the state is freed when the parameter is destroyed.
void discard_inferior_thread_state(inferior_thread_state_up) {}

// The result still belongs to `state` and is valid only as long as it is.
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
  bool step_from_no_line = false;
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
  status->step_from_no_line = tp->step_from_no_line;
  status->stop_after_trap = wait_state.stop_after_trap;
  status->stop_soon = current_inferior()->stop_soon;
  status->proceed_to_finish = tp->proceed_to_finish;
  status->in_infcall = tp->in_infcall;
  // Kept as an id because frame objects do not survive the program running;
  // `restore_inferior_status` looks the frame up again.
  if (has_stack_frames()) status->selected_frame_id = get_frame_id(get_selected_frame(nullptr));
  return status;
}

// Puts the fields back into whichever thread is current, so the caller must have selected the
// thread they were saved from. `status` is used up: its breakpoint status is moved out, not
// copied.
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
  tp->step_from_no_line = status->step_from_no_line;
  wait_state.stop_after_trap = status->stop_after_trap;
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
  // Reached with nothing selected both when the frame no longer exists and when looking it up
  // failed; the innermost frame is the fallback.
  if (!selected) select_frame(get_current_frame());
}

void discard_inferior_status(inferior_status_up) {}

namespace {

/// The signal's name, after its opening marker, and its description, each closed by its marker.
void print_signal_fields(int signal) {
  ui_out_field_string(uiout, "signal-name", target_signal_to_name(signal));
  annotate_signal_name_end();
  ui_out_text(uiout, ", ");
  annotate_signal_string();
  ui_out_field_string(uiout, "signal-meaning", target_signal_to_string(signal));
  annotate_signal_string_end();
}

}  // namespace

// `info` is a signal number for the two signal reasons and the exit code for PROGRAM_EXITED. The
// other reasons do not use it.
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
    annotate_signal_name();
    print_signal_fields(info);
    ui_out_text(uiout, ".\n");
    ui_out_text(uiout, "The program no longer exists.\n");
    break;
  case PROGRAM_EXITED:
    annotate_exited(info);
    if (info) {
      if (ui_out_is_mi_like_p(uiout)) ui_out_field_string(uiout, "reason", "exited");
      ui_out_text(uiout, "\nProgram exited with code ");
      // The code is shown in octal with a leading zero, so an exit code of 10 appears as 012.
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
    // A stop without a signal names the thread instead, as in `[Thread 1] #1 stopped.`, but only
    // on the command line. Machine interfaces take the other branch, so that they get a reason
    // field.
    if (info == TARGET_SIGNAL_0 && !ui_out_is_mi_like_p(uiout)) {
      ui_out_text(uiout, "\n[");
      ui_out_field_string(uiout, "thread-name", target_pid_to_str(inferior_ptid));
      ui_out_field_fmt(uiout, "thread-id", "] #%d", pid_to_thread_id(inferior_ptid));
      ui_out_text(uiout, " stopped");
    } else {
      ui_out_text(uiout, "\nProgram received signal ");
      annotate_signal_name();
      if (ui_out_is_mi_like_p(uiout)) ui_out_field_string(uiout, "reason", "signal-received");
      print_signal_fields(info);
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
  // Reads just the part `into` covers: a field of 8 bytes at offset 16 fetches 8 bytes from 16. A
  // shorter transfer counts as a failure.
  void read(value *into) override {
    const mutable_byte_span contents = value_contents_all_raw(into);
    const LONGEST length = static_cast<LONGEST>(check_typedef(value_type(into))->length);
    if (target_read(&current_target, TARGET_OBJECT_SIGNAL_INFO, nullptr, contents.data(),
                    static_cast<ULONGEST>(into->offset), length) != length) {
      error(_("Unable to read siginfo"));
    }
  }
  // The position comes from `to` and the length from `from`, so assigning to one field leaves the
  // rest of the signal information alone.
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
  // With the dbx command set, "stop" sets breakpoints.
  if (!dbx_commands) {
    stop_command = add_cmd("stop", class_obscure, stop_hook_command,
                           _("There is no `stop' command, but you can set a hook on `stop'.\n"
                             "This allows you to set a list of commands to be run each time "
                             "execution\nof the program stops."),
                           cmdlist);
  }
  add_setshow_zinteger_cmd("infrun", class_maintenance, debug_infrun, setdebuglist, showdebuglist,
                           {.set_doc = _("Set inferior debugging."),
                            .show_doc = _("Show inferior debugging."),
                            .help_doc = _("When non-zero, inferior specific debugging is enabled."),
                            .shown_as = _("Inferior debugging is %s.\n")});
  register_infrun_settings();
  attach_run_control_observers();
  // Registers the function and not a value, so that `$_siginfo` follows the thread and
  // architecture current when it is used.
  create_internalvar_type_lazy("_siginfo", siginfo_make_value);
}
