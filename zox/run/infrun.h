// Run control: starting the program moving with `proceed`, waiting for each event, deciding
// whether to go on or to stop, and reporting the stop with `normal_stop`.
//
// Every execution command, inferior call and reverse command resumes through `proceed`, which
// inserts the breakpoints, resumes the target and, on a synchronous target, waits until the
// program stops for good. On an asynchronous target the event loop calls `fetch_inferior_event`
// instead.

#pragma once

#include <memory>
#include <span>
#include <string>

#include "zox/arch/regcache.h"
#include "zox/base/defs.h"
#include "zox/frame/frame_id.h"
#include "zox/target/ptid.h"
#include "zox/target/signals.h"
#include "zox/target/waitstatus.h"

/// The pc of the current thread at the last stop.
extern CORE_ADDR stop_pc;

/// `EXEC_ERROR`: no direction is available.
enum exec_direction_kind : int { EXEC_FORWARD = 0, EXEC_REVERSE = 1, EXEC_ERROR = 2 };
extern exec_direction_kind execution_direction;

/// Threads stop independently of one another.
extern bool non_stop;
/// A foreground execution command is running.
extern bool sync_execution;
extern int debug_infrun;
extern bool debug_displaced;
/// Set by the stops of an inferior call at its dummy breakpoint.
extern bool stop_stack_dummy;
extern bool stopped_by_random_signal;
/// The "step-mode" setting: stop at the first instruction of a function without lines.
extern bool step_stop_if_no_debug;
/// The registers at the last stop of a "finish" or inferior call.
extern regcache_up stop_registers;

/// `addr` -1 resumes where the thread stopped. `sig` 0 delivers nothing; `TARGET_SIGNAL_DEFAULT`
/// the thread's own stop signal if it is passed. A nonzero `step` single-steps the first resume.
void proceed(CORE_ADDR addr, target_signal sig, int step);
/// Called by every execution command before it sets the stepping fields.
void clear_proceed_status();
/// Reports the current stop.
void normal_stop();
void init_wait_for_inferior();
void wait_for_inferior(int treat_exec_as_sigtrap);
/// Waits once for an event and handles it; for asynchronous targets.
void fetch_inferior_event(void *client_data);
/// Starts debugging a target whose program already runs.
void start_remote(bool from_tty);

void get_last_target_status(ptid *which, target_waitstatus *status);
void nullify_last_target_wait_ptid();
/// Whether the last event was a fork, vfork, exec or system call of `which`, and its detail.
bool inferior_has_forked(ptid which, ptid *child);
bool inferior_has_vforked(ptid which, ptid *child);
bool inferior_has_execd(ptid which, std::string *path);
bool inferior_has_called_syscall(ptid which, int *number);
/// Errors when the selected thread is running.
void ensure_not_running();
[[noreturn]] void error_is_running();
void context_switch(ptid which);
/// The bytes as "%02x " pairs and a newline, for the displaced-stepping trace.
void displaced_step_dump_bytes(ui_file *file, std::span<const zox_byte> bytes);

/// Records the stepping frame and line of the current thread.
void set_step_info(frame_info *frame, const symtab_and_line &sal);
void insert_step_resume_breakpoint_at_sal(zoxarch *arch, const symtab_and_line &sal,
                                          frame_id frame);
void delete_step_thread_step_resume_breakpoint();

enum stop_print_reason : int {
  STEP_RANGE_ENDED = 0,
  EXITED_BY_SIGNAL = 1,
  PROGRAM_EXITED = 2,
  SIGNAL_ARRIVED = 3,
  HISTORY_ENDED = 4,
};
void print_stop_reason(stop_print_reason reason, int info);

/// The run-control state of the current thread, saved around an inferior call. The records are
/// opaque outside run control, so their owners carry deleters defined there.
struct inferior_status;
struct inferior_status_deleter {
  void operator()(inferior_status *status) const;
};
using inferior_status_up = std::unique_ptr<inferior_status, inferior_status_deleter>;
inferior_status_up save_inferior_status();
void restore_inferior_status(inferior_status_up status);
void discard_inferior_status(inferior_status_up status);

/// The stop signal, stop pc and registers of the current thread.
struct inferior_thread_state;
struct inferior_thread_state_deleter {
  void operator()(inferior_thread_state *state) const;
};
using inferior_thread_state_up =
    std::unique_ptr<inferior_thread_state, inferior_thread_state_deleter>;
inferior_thread_state_up save_inferior_thread_state();
void restore_inferior_thread_state(inferior_thread_state_up state);
void discard_inferior_thread_state(inferior_thread_state_up state);
regcache *get_inferior_thread_state_regcache(inferior_thread_state &state);
