// Starting, attaching to and letting go of the program: run, start, attach, detach,
// disconnect and kill, and what follows a process that a target created or found.

#include <optional>
#include <string>
#include <vector>

#include "pallum/scope.h"
#include "quv/core/quv.h"
#include "zox/arch/regcache.h"
#include "zox/arch/target_desc.h"
#include "zox/base/errors.h"
#include "zox/base/observers.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/input.h"
#include "zox/frame/frame.h"
#include "zox/frame/stack.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/infcmd.h"
#include "zox/run/infcmd_internal.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/solib.h"
#include "zox/run/thread.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symfile.h"
#include "zox/symtab/symtab.h"
#include "zox/target/exec.h"
#include "zox/target/target.h"

namespace {

// Carries the program from not running, or not yet debugged, to a stopped or running process and
// back. run and start share run_command_1, which kills an old process, refreshes the executable
// and symbols, creates the new process and lets it go. attach_command and notice_new_inferior both
// end in attach_command_post_wait, either directly or as a continuation run once the process has
// stopped. New and attached processes alike pass through post_create_inferior, which must see a
// stopped process because it reads registers.
void run_command_1(std::string_view args, bool from_tty, bool tbreak_at_main) {
  dont_repeat();
  if (inferior_ptid != null_ptid && target_has_execution()) {
    target_require_runnable();
    if (from_tty && !query(_("The program being debugged has been started already.\n"
                             "Start it from the beginning? "))) {
      error(_("Program not restarted."));
    }
    target_kill();
  }
  init_wait_for_inferior();
  for (breakpoint *b = breakpoint_chain; b; b = b->next) b->hit_count = 0;
  target_pre_inferior(from_tty);
  // The executable may have been rebuilt since the last run. Symbols are re-read before the
  // temporary breakpoint is set, so that main is looked up in the current file.
  reopen_exec_file();
  reread_symbols();
  if (tbreak_at_main) tbreak_command(main_name(), false);
  const char *exec_file = get_exec_file(false);
  if (non_stop && !target_supports_non_stop()) {
    error(_("The target does not support running in non-stop mode."));
  }
  if (!args.empty()) {
    prepare_execution(args);
    // Tested again after prepare_execution: if nothing is left of the text by then, the arguments
    // set earlier stay in force.
    if (!args.empty()) set_inferior_args(args);
  } else if (target_can_async_p()) {
    async_disable_stdin();
  }
  if (from_tty) {
    ui_out_field_string(uiout, {}, "Starting program");
    ui_out_text(uiout, ": ");
    if (exec_file) ui_out_field_string(uiout, "execfile", exec_file);
    ui_out_spaces(uiout, 1);
    ui_out_field_string(uiout, "infargs", get_inferior_args());
    ui_out_text(uiout, "\n");
    ui_out_flush(uiout);
  }
  target_create_inferior(exec_file ? exec_file : "", get_inferior_args(),
                         current_inferior()->environment.vector(), from_tty);
  try {
    post_create_inferior(&current_target, false);
    proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_0, 0);
  } catch (...) {
    // Brings the thread states shown to the user back in line when start-up fails half way: this
    // process's threads in non-stop mode, all threads otherwise.
    finish_thread_state(non_stop ? pid_to_ptid(inferior_ptid.pid) : minus_one_ptid);
    throw;
  }
}

/// An attach in the background lets the process run on: every thread that stopped only because
/// it was attached (non-stop), or the current one (all-stop).
void resume_attached_threads() {
  if (!non_stop) {
    // A thread that stopped with a real signal is left stopped for the user to look at.
    if (inferior_thread()->stop_signal == TARGET_SIGNAL_0) {
      clear_proceed_status();
      proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
    }
    return;
  }
  // Ids are gathered before anything is resumed, because proceed can change the thread list under
  // a walk. For the same reason each id is checked again before use, as its thread may be gone by
  // then.
  std::vector<ptid> stopped;
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    if (tp->id.pid == inferior_ptid.pid && !is_exited(tp->id) && !is_executing(tp->id) &&
        !tp->stop_requested && tp->stop_signal == TARGET_SIGNAL_0) {
      stopped.push_back(tp->id);
    }
  }
  scoped_restore_current_thread restore;
  for (const ptid &id : stopped) {
    if (!in_thread_list(id)) continue;
    switch_to_thread(id);
    clear_proceed_status();
    proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
  }
}

}  // namespace

void start_command(std::string_view args, bool from_tty) {
  // The temporary breakpoint goes on the main function, whose name can only be found with a symbol
  // file or an executable.
  if (!current_program_space->symfile_object_file && !current_program_space->exec_handle) {
    error(_("No symbol table loaded.  Use the \"file\" command."));
  }
  run_command_1(args, from_tty, true);
}

void kill_command_1(std::string_view, bool) {
  if (inferior_ptid == null_ptid) error(_("The program is not being run."));
  if (!query(_("Kill the program being debugged? "))) error(_("Not confirmed."));
  target_kill();
  // Other processes may still be debugged, and their threads must stay listed. If the target still
  // has a stack after the kill, its selected frame is shown as the new context.
  if (!have_inferiors()) {
    init_thread_list();
    if (target_has_stack()) {
      printf_filtered(_("In %s,\n"), target_stack->to_longname);
      print_stack_frame(get_selected_frame(nullptr), 1, SRC_AND_LOC);
    }
  }
  quv_cache_close_all();
}

void detach_command_1(std::string_view args, bool from_tty) { detach_command(args, from_tty); }

void run_command(std::string_view args, bool from_tty) { run_command_1(args, from_tty, false); }

void detach_command(std::string_view args, bool from_tty) {
  dont_repeat();
  if (inferior_ptid == null_ptid) error(_("The program is not being run."));
  disconnect_or_stop_tracing(from_tty);
  target_detach(args, from_tty);
  no_shared_libraries({}, from_tty);
  // Kept when other processes remain, whereas disconnect_command drops the whole list
  // unconditionally.
  if (!have_inferiors()) init_thread_list();
}

void disconnect_command(std::string_view args, bool from_tty) {
  dont_repeat();
  target_disconnect(args, from_tty);
  no_shared_libraries({}, from_tty);
  init_thread_list();
}

void kill_command(std::string_view args, bool from_tty) { kill_command_1(args, from_tty); }

void attach_command(std::string_view args, bool from_tty) {
  dont_repeat();
  if (target_has_execution()) {
    if (query(_("A program is being debugged already.  Kill it? "))) {
      target_kill();
    } else {
      error(_("Not killed."));
    }
  }
  target_pre_inferior(from_tty);
  if (non_stop && !target_supports_non_stop()) {
    error(_("Cannot attach to this target in non-stop mode"));
  }
  const bool background = !args.empty() && strip_bg_char(args);
  if (background && !target_can_async_p()) {
    error(_("Asynchronous execution not supported on this target."));
  }
  // Gives the terminal input back if anything below throws. It is dismissed once
  // attach_command_post_wait has run or is queued, since that function enables input itself;
  // firing on the queued path would bring the prompt back before the process has stopped.
  std::optional<scope_exit<void (*)()>> leave_sync;
  if (!background && target_can_async_p()) {
    async_disable_stdin();
    leave_sync.emplace(async_enable_stdin);
  }
  target_attach(args, from_tty);
  target_terminal_init();
  init_wait_for_inferior();
  clear_proceed_status();
  // A background attach stops just the one thread, while a foreground attach stops every thread of
  // the process.
  if (non_stop) target_stop(background ? inferior_ptid : pid_to_ptid(inferior_ptid.pid));
  if (!current_target.to_attach_no_wait) {
    // Set before any stop is handled, so that the stop caused by attaching is kept quiet;
    // attach_command_post_wait resets it.
    current_inferior()->stop_soon = STOP_QUIETLY_NO_SIGSTOP;
    if (target_can_async_p()) {
      // The text is copied into a string because the continuation runs after this command has
      // returned, when the view's characters may be gone.
      add_inferior_continuation([text = std::string(args), from_tty, background] {
        attach_command_post_wait(text, from_tty, background);
      });
      if (leave_sync) leave_sync->dismiss();
      return;
    }
    wait_for_inferior(0);
  }
  attach_command_post_wait(args, from_tty, background);
  if (leave_sync) leave_sync->dismiss();
}

void attach_command_post_wait(std::string_view, bool from_tty, bool background) {
  current_inferior()->stop_soon = NO_STOP_QUIETLY;
  // An executable the user has chosen is kept and only refreshed. Without one, the target is asked
  // which file the process runs, and that file supplies both the executable and the symbols.
  if (get_exec_file(false)) {
    reopen_exec_file();
    reread_symbols();
  } else if (current_target.to_pid_to_exec_file) {
    if (const char *running = current_target.to_pid_to_exec_file(inferior_ptid.pid)) {
      std::string file = running;
      std::string found;
      if (source_full_path_of(file, &found)) file = found;
      exec_file_attach(file, from_tty);
      symbol_file_add_main(file, from_tty);
    }
  }
  current_target.to_post_attach(inferior_ptid.pid);
  post_create_inferior(&current_target, from_tty);
  target_terminal_inferior();
  if (background) {
    resume_attached_threads();
    // Threads left stopped are shown so; nothing else would report them, having stopped quietly.
    finish_thread_state(non_stop ? pid_to_ptid(inferior_ptid.pid) : minus_one_ptid);
    return;
  }
  if (target_can_async_p()) async_enable_stdin();
  // In non-stop mode the other threads may still be running, so the whole process is asked to stop
  // before the stop is reported.
  if (non_stop) target_stop(pid_to_ptid(inferior_ptid.pid));
  normal_stop();
}

void post_create_inferior(target_ops *target, bool from_tty) {
  target_terminal_ours();
  // Comes before the first register access, because the description the target gives can change
  // the register layout through which the pc is read.
  target_find_description();
  stop_pc = regcache_read_pc(get_current_regcache());
  if (current_program_space->exec_handle) {
    solib_create_inferior_hook(from_tty);
    // Tested again because the hook above may have changed the executable.
    if (current_program_space->exec_handle) {
      solib_add(nullptr, false, target, auto_solib_add);
    }
  }
  // Follows the loading of libraries so that breakpoints in them can be resolved. The observers
  // come last and find symbols and breakpoints in place; the run-time code support in jit.cc is
  // one of them.
  breakpoint_re_set();
  observer_notify_inferior_created(target, from_tty);
}

void notice_new_inferior(ptid which, bool leave_running, bool from_tty) {
  const bool background = non_stop;
  scoped_restore_current_thread restore;
  switch_to_thread(which);
  // A process that is already stopped needs no wait and goes straight to the post-attach work,
  // where leave_running decides whether it is resumed. The deferred path goes by non_stop instead.
  if (is_executing(inferior_ptid)) {
    target_stop(inferior_ptid);
    current_inferior()->stop_soon = STOP_QUIETLY_REMOTE;
    // A target not yet reporting through the event loop (a connection still shaking hands) is
    // waited for here, so that the stop that takes the process over is not confused with those
    // the connection goes on to collect.
    if (target_is_async_p()) {
      add_inferior_continuation(
          [from_tty, background] { attach_command_post_wait({}, from_tty, background); });
      return;
    }
    wait_for_inferior(0);
  }
  attach_command_post_wait({}, from_tty, leave_running);
}
