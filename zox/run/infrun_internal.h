// What run control's event handling shares with its stepping decisions.

#pragma once

#include "pallum/text.h"
#include "zox/base/defs.h"
#include "zox/run/infrun.h"
#include "zox/run/thread.h"
#include "zox/target/waitstatus.h"

/// One event while it is handled.
struct event_context {
  ptid id;
  thread_info *event_thread = nullptr;
  target_waitstatus status;
  bool signal_is_random = false;
  CORE_ADDR func_start = 0;
  CORE_ADDR func_end = 0;
  const char *func_name = nullptr;
  bool is_new_thread = false;
  bool keep_waiting = false;
  bool completes_watchpoint_step = false;  ///< This event ends a step past a watchpoint trigger.
};

/// Why the event thread alone was resumed, which its next event settles.
enum infwait_kind : int {
  infwait_normal_state = 0,
  infwait_thread_hop_state = 1,     ///< Stepping past a breakpoint meant for another thread.
  infwait_step_watch_state = 2,     ///< Stepping past a trigger of steppable watchpoints.
  infwait_nonstep_watch_state = 3,  ///< The same with every breakpoint lifted.
};

/// What the wait loop, `proceed` and the event handling carry from one event to the next.
struct run_control_state {
  bool stop_after_trap = false;   ///< Stop quietly at the next trap (`proceed` with step < 0).
  bool stop_print_frame = false;  ///< The stop prints its frame.
  ptid previous_inferior_ptid;    ///< The thread current when the wait began.
  ptid last_wait_ptid = minus_one_ptid;
  target_waitstatus last_waitstatus;
  ptid waiton_ptid = minus_one_ptid;  ///< The thread the next wait is for, or all of them.
  /// The thread to step once the current thread is past its breakpoint (all-stop only).
  ptid deferred_step_ptid;
  /// What the next event completes.
  infwait_kind infwait_state = infwait_normal_state;
};

extern run_control_state wait_state;

/// The next wait is for any thread, and its event means nothing special.
void init_infwait_state();

/// The function of the pc where the last step began.
extern symbol *step_start_function;

/// A line of the run-control trace, under "set debug infrun".
PRINTF_LIKE(1, 2) void infrun_log(const char *format, ...);

/// Decides what the event in `ecs` means; `ecs.keep_waiting` says whether the program goes on.
void handle_inferior_event(event_context &ecs);

/// The thread observers of run control: ptid changes, stop requests and exits.
void attach_run_control_observers();

void prepare_to_wait(event_context &ecs);
void stop_stepping(event_context &ecs);
bool currently_stepping(thread_info *tp);
void resume(bool step, target_signal sig);
/// Resumes the threads that RESUMED matches, the one at inferior_ptid for one instruction when
/// STEP, and notes in each where it is stepped from: STEPPED_FROM for the thread at
/// inferior_ptid, nothing for a thread let run.
void resume_threads(const ptid &resumed, bool step, target_signal sig,
                    std::optional<CORE_ADDR> stepped_from);
/// Inserts the breakpoints, resumes the event thread and waits again.
void keep_going(event_context &ecs);
/// The step is done: the thread stops with the step's report.
void finish_step(event_context &ecs);
void insert_step_resume_breakpoint_at_caller(frame_info *next_frame);
void insert_step_resume_breakpoint_at_frame(frame_info *frame);
/// Where a longjmp lands, in place of the thread's step-resume breakpoint.
void insert_longjmp_resume_breakpoint(zoxarch *arch, CORE_ADDR pc);

/// Whether the stepping thread has finished its step, once nothing else has decided to stop.
void process_stepping(event_context &ecs);
