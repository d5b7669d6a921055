// The continuations of threads and inferiors, and the event handler that runs them when an
// execution command completes on an asynchronous target.

#include "zox/base/exceptions.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/input.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/thread.h"
#include "zox/target/target.h"

bool exec_done_display_p;
bool foreground_command_continues;
void (*second_interrupt_hook)();

namespace {

/// Runs one chain of every live thread, each with its thread current.
void for_each_thread_chain(cleanup_chain thread_info::*chain) {
  std::vector<ptid> threads;
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    if (!((*tp).*chain).empty()) threads.push_back(tp->id);
  }
  scoped_restore_current_thread restore;
  for (const ptid &id : threads) {
    thread_info *tp = find_thread_ptid(id);
    if (!tp) continue;
    switch_to_thread(id);
    (tp->*chain).run();
  }
}

/// The execution command is over: what it left for the stop runs, then the breakpoint commands.
void complete_execution_command() {
  if (!non_stop && target_has_execution() && current_target.to_async) {
    current_target.to_async(nullptr, nullptr);
  }
  const bool was_sync = sync_execution;
  if (!foreground_command_continues) async_enable_stdin();
  if (inferior_ptid != null_ptid) current_inferior()->continuations.run();
  if (non_stop && target_has_execution() && inferior_ptid != null_ptid) {
    do_all_intermediate_continuations_thread(inferior_thread());
    do_all_continuations_thread(inferior_thread());
  } else {
    do_all_intermediate_continuations();
    do_all_continuations();
  }
  // A foreground command's stop leaves the language check to the command loop, as when the
  // command waits for the stop itself.
  if (!was_sync && current_language != expected_language && language_mode == language_mode_auto) {
    language_info(true);
  }
  try {
    bpstat_do_actions();
  } catch (const exception_record &) {
    // A failing breakpoint command ends only itself.
  }
  if (!was_sync && exec_done_display_p &&
      (inferior_ptid == null_ptid || !is_running(inferior_ptid))) {
    printf_unfiltered(_("completed.\n"));
  }
}

}  // namespace

void add_continuation(thread_info *thread, continuation action) {
  thread->continuations.add(std::move(action));
}

void add_intermediate_continuation(thread_info *thread, continuation action) {
  thread->intermediate_continuations.add(std::move(action));
}

void add_inferior_continuation(continuation action) {
  current_inferior()->continuations.add(std::move(action));
}

void do_all_continuations_thread(thread_info *thread) {
  scoped_restore_current_thread restore;
  switch_to_thread(thread->id);
  thread->continuations.run();
}

void do_all_intermediate_continuations_thread(thread_info *thread) {
  scoped_restore_current_thread restore;
  switch_to_thread(thread->id);
  thread->intermediate_continuations.run();
}

void do_all_continuations() { for_each_thread_chain(&thread_info::continuations); }

void do_all_intermediate_continuations() {
  for_each_thread_chain(&thread_info::intermediate_continuations);
}

void do_all_inferior_continuations() {
  for (inferior *inf = inferior_list; inf; inf = inf->next) inf->continuations.run();
}

void discard_all_continuations_thread(thread_info *thread) { thread->continuations.discard(); }

void discard_all_intermediate_continuations_thread(thread_info *thread) {
  thread->intermediate_continuations.discard();
}

void discard_all_continuations() {
  for (thread_info *tp = thread_list; tp; tp = tp->next) tp->continuations.discard();
}

void discard_all_intermediate_continuations() {
  for (thread_info *tp = thread_list; tp; tp = tp->next) tp->intermediate_continuations.discard();
}

void discard_all_inferior_continuations(inferior *owner) { owner->continuations.discard(); }

void inferior_event_handler(inferior_event_kind kind) {
  switch (kind) {
  case INF_EVENT_QUIT_REQUEST:
    if (second_interrupt_hook) second_interrupt_hook();
    break;
  case INF_EVENT_REGISTER: try { fetch_inferior_event(nullptr);
    } catch (const exception_record &) {
      // The target cannot go on: take it away, and the program's pending work with it.
      pop_all_targets_above(stratum_file, false);
      discard_all_intermediate_continuations();
      discard_all_continuations();
      throw;
    }
    break;
  case INF_EVENT_ERROR:
    printf_unfiltered(_("error detected from target.\n"));
    pop_all_targets_above(stratum_file, false);
    discard_all_intermediate_continuations();
    discard_all_continuations();
    async_enable_stdin();
    break;
  case INF_EVENT_EXEC_COMPLETE: complete_execution_command(); break;
  case INF_EVENT_EXEC_CONTINUE:
    if (non_stop && inferior_ptid != null_ptid) {
      do_all_intermediate_continuations_thread(inferior_thread());
    } else {
      do_all_intermediate_continuations();
    }
    break;
  default: printf_unfiltered(_("Event type not recognized.\n")); break;
  }
}
