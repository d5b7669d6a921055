// After an exec: the process runs a new program image, in the same inferior or, with
// "follow-exec-mode new", in a new one that has the pid while the old inferior keeps the program
// it ran before. A vfork child shares its parent's memory until it execs or exits; only then may
// breakpoints go into the parent again, or the parent be detached.
//
// No target of this system reports execs or vforks, so only such a target reaches this.

#include "zox/run/follow_exec.h"

#include <string>
#include <vector>

#include "pallum/scope.h"
#include "zox/base/exceptions.h"
#include "zox/base/options.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/output/printing.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/infrun_internal.h"
#include "zox/run/infrun_settings.h"
#include "zox/run/jit.h"
#include "zox/run/progspace.h"
#include "zox/run/solib.h"
#include "zox/run/thread.h"
#include "zox/symtab/symfile.h"
#include "zox/target/exec.h"
#include "zox/target/target.h"

namespace {

/// The current thread's step is over: the code it stepped through is gone.
void forget_the_step() {
  thread_info *tp = inferior_thread();
  tp->step_resume_breakpoint = nullptr;  // deleted with the old image's breakpoints
  tp->step_range_start = tp->step_range_end = 0;
  tp->stop_requested = false;
}

/// Gives the process's pid to a new inferior with spaces of its own; the old inferior keeps the
/// old program for a later "run". The exec'd thread goes on in the new inferior.
void move_process_to_new_inferior() {
  inferior *old = current_inferior();
  const ptid thread = inferior_ptid;
  program_space *pspace = add_program_space(nullptr);
  // The thread's record goes with the old inferior and is made again; the event stays its own.
  const ptid last_event = wait_state.last_wait_ptid;
  exit_inferior_num_silent(old->num);
  inferior *inf = add_inferior(thread.pid);
  inf->pspace = pspace;
  inf->aspace = pspace->aspace;
  set_current_inferior(inf);
  set_current_program_space(pspace);
  add_thread_silent(thread);
  inferior_ptid = thread;
  wait_state.last_wait_ptid = last_event;
}

/// In non-stop mode the parent's threads that the vfork held back run on.
void resume_vfork_parent(int pid) {
  infrun_log("infrun: resuming vfork parent process %d\n", pid);
  std::vector<ptid> held;
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    if (tp->id.pid == pid && is_running(tp->id) && !is_executing(tp->id) && !tp->stop_requested &&
        tp->stop_signal == TARGET_SIGNAL_0) {
      held.push_back(tp->id);
    }
  }
  scoped_restore_current_thread restore;
  // Resuming one thread may end others; each is looked up again when its turn comes.
  for (const ptid &id : held) {
    if (!in_thread_list(id)) continue;
    infrun_log("infrun: resuming vfork parent thread %s\n", target_pid_to_str(id).c_str());
    switch_to_thread(id);
    clear_proceed_status();
    proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
  }
}

}  // namespace

void follow_exec(std::string_view path) {
  mark_breakpoints_out();
  update_breakpoints_after_exec();
  forget_the_step();

  printf_unfiltered(_("%s is executing new program: %s\n"),
                    target_pid_to_str(inferior_ptid).c_str(), std::string(path).c_str());
  zox_flush(zox_stdout);
  breakpoint_init_inferior(inf_execd);

  std::string file(path);
  if (!zox_sysroot.empty()) file = zox_sysroot + file;
  no_shared_libraries({}, false);

  if (follow_exec_mode_string == follow_exec_mode_new) move_process_to_new_inferior();
  if (current_program_space != current_inferior()->pspace) {
    assertion_failed(__FILE__, __LINE__, __func__, "current_program_space == inf->pspace");
  }

  exec_file_attach(file, false);
  symbol_file_add_main(file, false);
  solib_create_inferior_hook(false);
  jit_inferior_created_hook();
  insert_breakpoints();
}

void handle_vfork_child_exec_or_exit(bool exec) {
  inferior *inf = current_inferior();
  inferior *parent = inf->vfork_parent;
  if (!parent) return;
  bool resume_parent = false;

  if (parent->pending_detach) {
    scoped_restore_current_thread restore_thread;
    thread_info *live = any_live_thread_of_process(parent->pid);
    zox_assert(live != nullptr);
    switch_to_thread(live->id);
    // The child's spaces are the parent's too; detaching must not free them.
    scoped_restore keep_pspace(inf->pspace, nullptr);
    scoped_restore keep_aspace(inf->aspace, nullptr);
    if (debug_infrun || info_verbose) {
      target_terminal_ours();
      if (exec) {
        fprintf_filtered(zox_stdlog, _("Detaching vfork parent process %d after child exec.\n"),
                         parent->pid);
      } else {
        fprintf_filtered(zox_stdlog, _("Detaching vfork parent process %d after child exit.\n"),
                         parent->pid);
      }
    }
    target_detach({}, false);
    parent->vfork_child = nullptr;
  } else if (exec) {
    program_space *pspace = add_program_space(nullptr);
    inf->pspace = pspace;
    inf->aspace = pspace->aspace;
    set_current_program_space(pspace);
    resume_parent = true;
    parent->vfork_child = nullptr;
  } else {
    scoped_restore no_thread(inferior_ptid, null_ptid);
    program_space *pspace = add_program_space(nullptr);
    set_current_program_space(pspace);
    inf->pspace = pspace;
    inf->aspace = pspace->aspace;
    clone_program_space(pspace, parent->pspace);
    resume_parent = true;
    parent->vfork_child = nullptr;
  }
  inf->vfork_parent = nullptr;
  if (current_program_space != inf->pspace) {
    assertion_failed(__FILE__, __LINE__, __func__, "current_program_space == inf->pspace");
  }

  if (non_stop && resume_parent) resume_vfork_parent(parent->pid);
}
