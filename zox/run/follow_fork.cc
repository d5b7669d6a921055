// After a fork: which process is debugged from here on, and how a step that was under way goes
// on in the child. No target of this system reports forks, so only such a target reaches this.

#include "zox/run/follow_fork.h"

#include "zox/breakpoint/breakpoint.h"
#include "zox/output/printing.h"
#include "zox/run/infrun.h"
#include "zox/run/infrun_settings.h"
#include "zox/run/thread.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"

int follow_fork() {
  const bool follow_child = follow_fork_mode_string == follow_fork_mode_child;
  bool should_resume = true;
  if (!non_stop) {
    ptid last_ptid;
    target_waitstatus last;
    get_last_target_status(&last_ptid, &last);
    if (last.kind != TARGET_WAITKIND_FORKED && last.kind != TARGET_WAITKIND_VFORKED) return 1;
    if (!ptid_equal(last_ptid, minus_one_ptid) && !ptid_equal(last_ptid, inferior_ptid)) {
      switch_to_thread(last_ptid);
      should_resume = false;
    }
  }

  thread_info *tp = inferior_thread();
  switch (tp->pending_follow.kind) {
  case TARGET_WAITKIND_SPURIOUS: return should_resume;
  case TARGET_WAITKIND_FORKED:
  case TARGET_WAITKIND_VFORKED: break;
  default:
    internal_error(__FILE__, __LINE__, _("Unexpected pending_follow.kind %d\n"),
                   tp->pending_follow.kind);
  }

  const ptid parent = inferior_ptid;
  const ptid child = tp->pending_follow.related_pid;
  breakpoint *step_resume = nullptr;
  CORE_ADDR step_range_start = 0, step_range_end = 0;
  frame_id step_frame = null_frame_id;
  if (follow_child && should_resume) {
    step_resume = clone_momentary_breakpoint(tp->step_resume_breakpoint);
    step_range_start = tp->step_range_start;
    step_range_end = tp->step_range_end;
    step_frame = tp->step_frame_id;
    if (tp->step_resume_breakpoint) delete_breakpoint(tp->step_resume_breakpoint);
    tp->step_resume_breakpoint = nullptr;
    tp->step_range_start = tp->step_range_end = 0;
    tp->step_frame_id = null_frame_id;
  }

  if (target_follow_fork(follow_child)) {
    if (step_resume) delete_breakpoint(step_resume);
    return 0;
  }
  if (thread_info *parent_thread = find_thread_ptid(parent)) {
    parent_thread->pending_follow.kind = TARGET_WAITKIND_SPURIOUS;
  }
  nullify_last_target_wait_ptid();

  if (follow_child) {
    switch_to_thread(child);
    thread_info *child_thread = inferior_thread();
    if (should_resume) {
      child_thread->step_resume_breakpoint = step_resume;
      child_thread->step_range_start = step_range_start;
      child_thread->step_range_end = step_range_end;
      child_thread->step_frame_id = step_frame;
    } else {
      if (step_resume) delete_breakpoint(step_resume);
      warning(_("Not resuming: switched threads before following fork child.\n"));
    }
    follow_inferior_reset_breakpoints();
  } else {
    switch_to_thread(parent);
  }
  return should_resume;
}

void follow_inferior_reset_breakpoints() {
  thread_info *tp = inferior_thread();
  if (tp->step_resume_breakpoint) breakpoint_re_set_thread(tp->step_resume_breakpoint);
  breakpoint_re_set();
  insert_breakpoints();
}
