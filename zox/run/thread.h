// The threads of every inferior, as the targets report them, with the per-thread stepping and
// stop state of run control.
//
// A thread's user-visible state (stopped, running, exited) is separate from its `executing` flag:
// a thread is executing from the resume until the target reports it stopped, but stays shown as
// running until the stop is committed (`finish_thread_state`). A record that a saved current
// thread refers to is never freed.

#pragma once

#include <optional>

#include "zox/base/continuations.h"
#include "zox/base/defs.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/frame/frame_id.h"
#include "zox/target/ptid.h"
#include "zox/target/signals.h"
#include "zox/target/waitstatus.h"

enum thread_state : int { THREAD_STOPPED = 0, THREAD_RUNNING = 1, THREAD_EXITED = 2 };

struct thread_info {
  thread_info *next = nullptr;
  ptid id;
  int num = 0;
  bool executing_ = false;
  thread_state state_ = THREAD_STOPPED;
  int refcount = 0;

  // Stepping: see "zox/run/infrun.h".
  breakpoint *step_resume_breakpoint = nullptr;
  CORE_ADDR step_range_start = 0;
  CORE_ADDR step_range_end = 0;  ///< 0: not stepping; (1, 1): one instruction.
  frame_id step_frame_id;
  frame_id step_stack_frame_id;
  int current_line = 0;
  symtab *current_symtab = nullptr;
  /// The step began in code of no line of its own function, where no statement is under way, or
  /// has run into such code in its own frame: the first row of another line that it reaches ends
  /// it, though that row is no statement.
  bool step_from_no_line = false;
  CORE_ADDR prev_pc = 0;
  /// The pc the thread was last resumed from, when it was resumed for one instruction.
  std::optional<CORE_ADDR> stepped_from;
  bool trap_expected = false;
  bool stepping_over_breakpoint = false;
  bool step_after_step_resume_breakpoint = false;
  bool stepping_through_solib_after_catch = false;
  bpstat stepping_through_solib_catchpoints;
  cleanup_chain continuations;
  cleanup_chain intermediate_continuations;
  bool proceed_to_finish = false;
  bool in_infcall = false;
  /// 0: into calls (stepi); 1: over every call (next); 2: over calls without line information.
  int step_over_calls = 2;
  bool stop_step = false;
  bool step_multi = false;
  target_waitstatus pending_follow;
  target_signal stop_signal = TARGET_SIGNAL_0;
  bpstat stop_bpstat;
  bool stop_requested = false;
};

extern thread_info *thread_list;
extern bool print_thread_events;

/// Frees every record and numbers from 1 again.
void init_thread_list();
thread_info *add_thread(ptid id);
thread_info *add_thread_silent(ptid id);
void delete_thread(ptid id);
void delete_thread_silent(ptid id);
thread_info *find_thread_ptid(ptid id);
thread_info *find_thread_id(int num);
thread_info *any_thread_of_process(int pid);
thread_info *any_live_thread_of_process(int pid);
/// The record of `inferior_ptid`, which must exist.
thread_info *inferior_thread();
bool in_thread_list(ptid id);
int pid_to_thread_id(ptid id);
ptid thread_id_to_pid(int num);
bool valid_thread_id(int num);
int thread_count();
thread_info *iterate_over_threads(bool (*callback)(thread_info *thread, void *data), void *data);

/// Makes the thread, its inferior and its program space current and flushes the frame cache.
void switch_to_thread(ptid id);

bool is_running(ptid id);
bool is_exited(ptid id);
bool is_stopped(ptid id);
bool is_executing(ptid id);
bool any_running();
/// The user-visible state of every thread that `which` names.
void set_running(ptid which, bool running);
void set_executing(ptid which, bool executing);
void set_stop_requested(ptid which, bool requested);
/// Commits the stopped state of the threads that the target has stopped.
void finish_thread_state(ptid which);
void prune_threads();
void update_thread_list();
/// The thread table of "info threads"; the machine interface asks for one thread or process
/// (-1 meaning any).
void print_thread_info(ui_out *out, int requested_thread, int pid);
/// The machine interface's list of thread numbers, with the current one and the count.
void print_thread_ids(ui_out *out);

/// Restores the current thread and selected frame when it goes out of scope.
class scoped_restore_current_thread {
public:
  scoped_restore_current_thread();
  ~scoped_restore_current_thread();
  scoped_restore_current_thread(const scoped_restore_current_thread &) = delete;
  scoped_restore_current_thread &operator=(const scoped_restore_current_thread &) = delete;

private:
  /// By level, else by id; else the innermost frame, with a warning.
  void restore_selected_frame() const;

  ptid saved_ptid_;
  frame_id selected_frame_;
  int selected_level_ = -1;
  inferior *saved_inferior_ = nullptr;
  program_space *saved_pspace_ = nullptr;
};

/// Continuations of a thread; see "zox/cli/inferior_events.h".
bool current_thread_is_running();
