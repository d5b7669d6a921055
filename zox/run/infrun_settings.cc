// The settings of run control: stopping and scheduling threads, following forks and execs, the
// direction of execution, and its debugging traces.

#include "zox/run/infrun_settings.h"

#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/run/infrun.h"
#include "zox/target/target.h"

// Keeps the values behind the user's run-control commands and ties each command to its variable,
// its help and, where needed, a hook. A `set` command writes the bound variable first; the hook
// then accepts the value, turns it back with an error, or passes it on to the variable that run
// control reads. Two settings therefore live in pairs: `non_stop_1` with `non_stop`, and
// `exec_direction` with `execution_direction`. Word settings are pointers to named arrays and are
// compared by address, not by text, so they must hold one of those arrays.
// `register_infrun_settings` has to run before the commands exist.
bool non_stop_1 = false;
int stop_on_solib_events = 0;
// Off limits a resume to the threads of the current process; `scheduler_mode` can narrow the set
// further.
bool sched_multi = false;
bool detach_fork = true;

// Code tests the current mode by comparing pointers, so each word exists once as a named array.
// Assigning a separate literal "child" to the mode could compare unequal even though the text is
// the same.
const char follow_fork_mode_child[] = "child";
const char follow_fork_mode_parent[] = "parent";
const char *follow_fork_mode_string = follow_fork_mode_parent;

const char follow_exec_mode_new[] = "new";
const char follow_exec_mode_same[] = "same";
const char *follow_exec_mode_string = follow_exec_mode_same;

const char schedlock_off[] = "off";
const char schedlock_on[] = "on";
const char schedlock_step[] = "step";
// Starts unlocked. Read it through `schedlock_applies`, which also takes account of whether the
// thread is stepping.
const char *scheduler_mode = schedlock_off;

const char can_use_displaced_stepping_auto[] = "auto";
const char can_use_displaced_stepping_on[] = "on";
const char can_use_displaced_stepping_off[] = "off";
// With "auto" the answer is not stored here: it follows `non_stop` at the moment of use, so
// changing that setting changes the effect of this one.
const char *can_use_displaced_stepping = can_use_displaced_stepping_auto;

namespace {

const char exec_forward[] = "forward";
const char exec_reverse[] = "reverse";
// The word the user chose, kept only for the command. `set_exec_direction_func` translates it into
// `execution_direction`, the enum declared for the rest of run control.
const char *exec_direction = exec_forward;

// The tables hold the very arrays that the mode variables are compared with, and each ends in a
// null pointer. That end mark must stay last, because `words` drops the final element without
// looking at it.
const char *const follow_fork_mode_kind_names[] = {follow_fork_mode_child, follow_fork_mode_parent,
                                                   nullptr};
const char *const follow_exec_mode_names[] = {follow_exec_mode_new, follow_exec_mode_same, nullptr};
const char *const scheduler_enums[] = {schedlock_off, schedlock_on, schedlock_step, nullptr};
const char *const can_use_displaced_stepping_enum[] = {can_use_displaced_stepping_auto,
                                                       can_use_displaced_stepping_on,
                                                       can_use_displaced_stepping_off, nullptr};
const char *const exec_direction_names[] = {exec_forward, exec_reverse, nullptr};

// Cuts off the closing null, so that only real words are offered as choices: the three elements of
// `follow_fork_mode_kind_names` become a span of two. The argument must not be empty, since
// `size() - 1` would wrap around for a size of 0. The result is a view that owns nothing; the
// tables it is used on have static storage, so it stays valid after the return.
std::span<const char *const> words(std::span<const char *const> with_end) {
  return with_end.first(with_end.size() - 1);
}

// Runs once the command has already written `non_stop_1`. The new mode reaches `non_stop` only
// while nothing is being executed, so the mode can't change under a live program.
void set_non_stop(bool) {
  if (target_has_execution()) {
    // Undo the staged value before raising the error, which leaves the function. If `non_stop` is
    // false and the user asks for "on" during a run, `non_stop_1` goes from true back to false,
    // and a later "show non-stop" reports the mode really in force.
    non_stop_1 = non_stop;
    error(_("Cannot change this setting while the inferior is running."));
  }
  non_stop = non_stop_1;
}

// Checks the new mode against the target after it has been stored. Bit 0 of
// `to_thread_control_flags` must be set for locking to be accepted.
void set_schedlock_func(bool) {
  if (!(current_target.to_thread_control_flags & 1)) {
    // The fallback is "off", not the mode that was set before, which is no longer known here. It
    // must be assigned ahead of the error so that a refused mode does not remain in force.
    scheduler_mode = schedlock_off;
    error(_("Target '%s' cannot support this command."), current_target.to_shortname);
  }
}

void set_exec_direction_func(bool) {
  if (!target_can_execute_reverse()) return;
  // The comparison is by address, which works because `exec_direction_names` lists the same
  // `exec_reverse` array.
  execution_direction = exec_direction == exec_reverse ? EXEC_REVERSE : EXEC_FORWARD;
}

// Prints the direction run control is using, taken from `execution_direction`, and ignores the
// value text passed in, which comes from the user's word.
void show_exec_direction_func(ui_file *out, bool, cmd_element &, const char *) {
  switch (execution_direction) {
  case EXEC_FORWARD: fprintf_filtered(out, _("Forward.\n")); break;
  case EXEC_REVERSE: fprintf_filtered(out, _("Reverse.\n")); break;
  // Reached for `EXEC_ERROR`, the state in which no direction is available; the message names the
  // target.
  default:
    fprintf_filtered(out, _("Forward (target `%s' does not support exec-direction).\n"),
                     current_target.to_shortname);
    break;
  }
}

// For "auto" the word alone would not tell the user what happens, so the outcome is added: with
// `non_stop` true the line ends in "is auto (currently on)". It reads `non_stop`, not the staged
// `non_stop_1`, to report the mode in effect.
void show_can_use_displaced_stepping(ui_file *out, bool, cmd_element &, const char *value) {
  if (can_use_displaced_stepping == can_use_displaced_stepping_auto) {
    fprintf_filtered(out,
                     _("Debugger's willingness to use displaced stepping to step over breakpoints "
                       "is %s (currently %s).\n"),
                     value, non_stop ? "on" : "off");
  } else {
    fprintf_filtered(out,
                     _("Debugger's willingness to use displaced stepping to step over breakpoints "
                       "is %s.\n"),
                     value);
  }
}

}  // namespace

// Whether only the current thread may run on this resume. "on" gives true for either value of
// `step`, "off" gives false for either, and "step" gives back `step` itself: true for a stepping
// resume, false for a plain continue.
bool schedlock_applies(bool step) {
  return scheduler_mode == schedlock_on || (scheduler_mode == schedlock_step && step);
}

// Binds each command to its variable, so the initial values above are the defaults the user sees.
// Entries without `on_set` take effect as soon as the variable is written; those with it depend on
// their hook to check or forward the value.
void register_infrun_settings() {
  add_setshow_boolean_cmd(
      "displaced", class_maintenance, debug_displaced, setdebuglist, showdebuglist,
      {.set_doc = _("Set displaced stepping debugging."),
       .show_doc = _("Show displaced stepping debugging."),
       .help_doc = _("When non-zero, displaced stepping specific debugging is enabled."),
       .shown_as = _("Displace stepping debugging is %s.\n")});
  // Bound to the staged `non_stop_1`, not to `non_stop`. Binding `non_stop` directly would change
  // the mode before `set_non_stop` could refuse it.
  add_setshow_boolean_cmd(
      "non-stop", class_support, non_stop_1, setlist, showlist,
      {.set_doc = _("Set whether zox controls the inferior in non-stop mode."),
       .show_doc = _("Show whether zox controls the inferior in non-stop mode."),
       .help_doc = _("When debugging a multi-threaded program and this setting is\n"
                     "off (the default, also called all-stop mode), when one thread stops\n"
                     "(for a breakpoint, watchpoint, exception, or similar events), ZOX stops\n"
                     "all other threads in the program while you interact with the thread of\n"
                     "interest.  When you continue or step a thread, you can allow the other\n"
                     "threads to run, or have them remain stopped, but while you inspect any\n"
                     "thread's state, all threads stop.\n\n"
                     "In non-stop mode, when one thread stops, other threads can continue\n"
                     "to run freely.  You'll be able to step each thread independently,\n"
                     "leave it stopped or free to run as needed."),
       .shown_as = _("Controlling the inferior in non-stop mode is %s.\n"),
       .on_set = set_non_stop});

  // An integer setting rather than a boolean: 0 means don't stop, and the help promises a stop for
  // any nonzero value.
  add_setshow_zinteger_cmd(
      "stop-on-solib-events", class_support, stop_on_solib_events, setlist, showlist,
      {.set_doc = _("Set stopping for shared library events."),
       .show_doc = _("Show stopping for shared library events."),
       .help_doc = _("If nonzero, zox will give control to the user when the dynamic linker\n"
                     "notifies zox of shared library events.  The most common event of interest\n"
                     "to the user would be loading/unloading of a new library."),
       .shown_as = _("Stopping for shared library events is %s.\n")});
  add_setshow_enum_cmd(
      "follow-fork-mode", class_running, words(follow_fork_mode_kind_names),
      follow_fork_mode_string, setlist, showlist,
      {.set_doc = _("Set debugger response to a program call of fork or vfork."),
       .show_doc = _("Show debugger response to a program call of fork or vfork."),
       .help_doc = _("A fork or vfork creates a new process.  follow-fork-mode can be:\n"
                     "  parent  - the original process is debugged after a fork\n"
                     "  child   - the new process is debugged after a fork\n"
                     "The unfollowed process will continue to run.\n"
                     "By default, the debugger will follow the parent process."),
       .shown_as = _("Debugger response to a program call of fork or vfork is \"%s\".\n")});
  add_setshow_enum_cmd(
      "follow-exec-mode", class_running, words(follow_exec_mode_names), follow_exec_mode_string,
      setlist, showlist,
      {.set_doc = _("Set debugger response to a program call of exec."),
       .show_doc = _("Show debugger response to a program call of exec."),
       .help_doc = _("An exec call replaces the program image of a process.\n\n"
                     "follow-exec-mode can be:\n\n"
                     "  new - the debugger creates a new inferior and rebinds the process \n"
                     "to this new inferior.  The program the process was running before\n"
                     "the exec call can be restarted afterwards by restarting the original\n"
                     "inferior.\n\n"
                     "  same - the debugger keeps the process bound to the same inferior.\n"
                     "The new executable image replaces the previous executable loaded in\n"
                     "the inferior.  Restarting the inferior after the exec call restarts\n"
                     "the executable the process was running after the exec call.\n\n"
                     "By default, the debugger will use the same inferior."),
       .shown_as = _("Follow exec mode is \"%s\".\n")});
  // The hook is needed because support for locking depends on the current target, which the list
  // of words can't express.
  add_setshow_enum_cmd(
      "scheduler-locking", class_running, words(scheduler_enums), scheduler_mode, setlist, showlist,
      {.set_doc = _("Set mode for locking scheduler during execution."),
       .show_doc = _("Show mode for locking scheduler during execution."),
       .help_doc = _("off  == no locking (threads may preempt at any time)\n"
                     "on   == full locking (no thread except the current thread may run)\n"
                     "step == scheduler locked during every single-step operation.\n"
                     "\tIn this mode, no other thread may run during a step command.\n"
                     "\tOther threads may run while stepping over a function call ('next')."),
       .shown_as = _("Mode for locking scheduler during execution is \"%s\".\n"),
       .on_set = set_schedlock_func});
  add_setshow_boolean_cmd(
      "schedule-multiple", class_running, sched_multi, setlist, showlist,
      {.set_doc = _("Set mode for resuming threads of all processes."),
       .show_doc = _("Show mode for resuming threads of all processes."),
       .help_doc = _("When on, execution commands (such as 'continue' or 'next') resume all\n"
                     "threads of all processes.  When off (which is the default), execution\n"
                     "commands only resume the threads of the current process.  The set of\n"
                     "threads that are resumed is further refined by the scheduler-locking\n"
                     "mode (see help set scheduler-locking)."),
       .shown_as = _("Resuming the execution of threads of all processes is %s.\n")});
  add_setshow_boolean_cmd(
      "step-mode", class_running, step_stop_if_no_debug, setlist, showlist,
      {.set_doc = _("Set mode of the step operation."),
       .show_doc = _("Show mode of the step operation."),
       .help_doc = _("When set, doing a step over a function without debug line information\n"
                     "will stop at the first instruction of that function. Otherwise, the\n"
                     "function is skipped and the step command stops at a different source "
                     "line."),
       .shown_as = _("Mode of the step operation is %s.\n")});
  // Uses `on_show` in place of a fixed `shown_as` text, since what "auto" amounts to has to be
  // worked out when the user asks.
  add_setshow_enum_cmd(
      "displaced-stepping", class_running, words(can_use_displaced_stepping_enum),
      can_use_displaced_stepping, setlist, showlist,
      {.set_doc = _("Set debugger's willingness to use displaced stepping."),
       .show_doc = _("Show debugger's willingness to use displaced stepping."),
       .help_doc =
           _("If on, zox will use displaced stepping to step over breakpoints if it is\n"
             "supported by the target architecture.  If off, zox will not use displaced\n"
             "stepping to step over breakpoints, even if such is supported by the target\n"
             "architecture.  If auto (which is the default), zox will use displaced stepping\n"
             "if the target architecture supports it and non-stop mode is active, but will "
             "not\nuse it in all-stop mode (see help set non-stop)."),
       .on_show = show_can_use_displaced_stepping});
  // Needs both hooks: `on_set` turns the word into the enum, and `on_show` reports the enum, so
  // the answer reflects `execution_direction` and not merely the last word typed.
  add_setshow_enum_cmd("exec-direction", class_running, words(exec_direction_names), exec_direction,
                       setlist, showlist,
                       {.set_doc = _("Set direction of execution.\n"
                                     "Options are 'forward' or 'reverse'."),
                        .show_doc = _("Show direction of execution (forward/reverse)."),
                        .help_doc = _("Tells zox whether to execute forward or backward."),
                        .on_set = set_exec_direction_func,
                        .on_show = show_exec_direction_func});
  add_setshow_boolean_cmd("detach-on-fork", class_running, detach_fork, setlist, showlist,
                          {.set_doc = _("Set whether zox will detach the child of a fork."),
                           .show_doc = _("Show whether zox will detach the child of a fork."),
                           .help_doc = _("Tells zox whether to detach the child of a fork.")});
}
