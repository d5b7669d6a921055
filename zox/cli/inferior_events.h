// What the event loop does with news of the debugged program, and the continuations through which
// an execution command finishes its work once the program has stopped.

#pragma once

#include "zox/base/continuations.h"
#include "zox/base/defs.h"

enum inferior_event_kind : int {
  INF_EVENT_QUIT_REQUEST = 0,   ///< The user interrupted a second time.
  INF_EVENT_REGISTER = 1,       ///< The target has an event to fetch.
  INF_EVENT_ERROR = 2,          ///< The connection to the target failed.
  INF_EVENT_EXEC_COMPLETE = 4,  ///< The execution command is over.
  INF_EVENT_EXEC_CONTINUE = 5,  ///< One step of a repeated execution command is over.
};

void inferior_event_handler(inferior_event_kind kind);

/// Handles `INF_EVENT_QUIT_REQUEST`; installed by the remote target.
extern void (*second_interrupt_hook)();

/// The "exec-done-display" setting.
extern bool exec_done_display_p;

/// Set while the stop of one thread is reported in non-stop mode and a foreground command still
/// waits for another: synchronous execution goes on, and the program keeps the terminal.
extern bool foreground_command_continues;

void add_continuation(thread_info *thread, continuation action);
void add_intermediate_continuation(thread_info *thread, continuation action);
/// Adds to the current inferior's chain.
void add_inferior_continuation(continuation action);

// A thread's continuations run newest first, with that thread current.
void do_all_continuations_thread(thread_info *thread);
void do_all_intermediate_continuations_thread(thread_info *thread);
void do_all_continuations();
void do_all_intermediate_continuations();
void do_all_inferior_continuations();

void discard_all_continuations_thread(thread_info *thread);
void discard_all_intermediate_continuations_thread(thread_info *thread);
void discard_all_continuations();
void discard_all_intermediate_continuations();
void discard_all_inferior_continuations(inferior *owner);
