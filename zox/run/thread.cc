// The thread list and its commands.

#include "zox/run/thread.h"

#include <memory>

#include <cctype>

#include "zox/arch/regcache.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/observers.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/execution.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/stack.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/target/target.h"

// Keeps a record of each thread the debugger knows and implements the commands that list threads,
// switch between them and run a command in several. `thread_list` links the records that lookups
// can find, newest first, while `owned_threads` holds their memory, so a record can leave the list
// before it is freed. `inferior_ptid` names the current thread, and switch_to_thread changes it
// together with the inferior, the program space, the cached frames and registers, and `stop_pc`.
// Code that switches for a while holds a scoped_restore_current_thread, whose count on the record
// lets it outlast the thread's exit while it is current.
thread_info *thread_list;
bool print_thread_events = true;

namespace {

int highest_thread_num;
cmd_list thread_cmd_list;
std::vector<std::unique_ptr<thread_info>> owned_threads;

// Destroys the record, so the caller must have unlinked it and must not use the pointer
// afterwards.
void free_thread(thread_info *thread) {
  std::erase_if(owned_threads, [&](const auto &owned) { return owned.get() == thread; });
}

// Walks the links rather than the records, so the head is removed in the same way as any other.
// The record itself stays allocated.
void unlink_thread(thread_info *thread) {
  for (thread_info **link = &thread_list; *link; link = &(*link)->next) {
    if (*link == thread) {
      *link = thread->next;
      return;
    }
  }
}

void delete_thread_1(ptid id, bool silent) {
  thread_info *thread = find_thread_ptid(id);
  if (!thread) return;
  // The breakpoint is marked for removal at the next stop, not deleted here.
  if (thread->step_resume_breakpoint)
    thread->step_resume_breakpoint->disposition = disp_del_at_next_stop;
  if (thread->refcount > 0 && thread->id == inferior_ptid) {
    // A saved current thread still names it; keep the record until it is let go.
    if (thread->state_ != THREAD_EXITED) {
      observer_notify_thread_exit(thread, silent);
      thread->state_ = THREAD_EXITED;
    }
    return;
  }
  // Observers run between the unlinking and the freeing: lookups no longer find the thread, but
  // the pointer they are given is still valid.
  unlink_thread(thread);
  observer_notify_thread_exit(thread, silent);
  free_thread(thread);
}

// Reads the next link after the change, so `change` may alter fields but must not remove the
// record.
template <typename Change>
void for_matching(ptid which, Change change) {
  for (thread_info *thread = thread_list; thread; thread = thread->next) {
    if (ptid_match(thread->id, which)) change(thread);
  }
}

void print_thread_banner(thread_info *thread) {
  printf_filtered(_("\nThread %d (%s):\n"), thread->num, target_pid_to_str(thread->id).c_str());
}

// The target is asked only about threads not already marked as exited.
bool thread_alive(thread_info *thread) {
  return thread->state_ != THREAD_EXITED && target_thread_alive(thread->id);
}

void info_threads_command(std::string_view, bool) { print_thread_info(uiout, -1, -1); }

void thread_command(std::string_view args, bool) {
  if (args.empty()) {
    if (inferior_ptid == null_ptid) error(_("No thread selected"));
    if (target_has_stack()) {
      thread_info *thread = inferior_thread();
      if (is_exited(inferior_ptid)) {
        printf_filtered(_("[Current thread is %d (%s) (exited)]\n"), thread->num,
                        target_pid_to_str(inferior_ptid).c_str());
      } else {
        printf_filtered(_("[Current thread is %d (%s)]\n"), thread->num,
                        target_pid_to_str(inferior_ptid).c_str());
      }
      return;
    }
    error(_("No stack."));
  }
  // The argument is evaluated as an expression, so `thread 1+2` selects thread 3.
  const int num = static_cast<int>(parse_and_eval_long(args));
  thread_info *thread = find_thread_id(num);
  if (!thread) error(_("Thread ID %d not known."), num);
  if (!thread_alive(thread)) error(_("Thread ID %d has terminated."), num);
  switch_to_thread(thread->id);
  annotate_thread_changed();
  ui_out_text(uiout, "[Switching to thread ");
  ui_out_field_int(uiout, "new-thread-id", thread->num);
  ui_out_text(uiout, " (");
  ui_out_text(uiout, target_pid_to_str(inferior_ptid));
  ui_out_text(uiout, ")]");
  // A running thread has no frame to show, so only its state is printed.
  if (thread->state_ == THREAD_RUNNING) {
    ui_out_text(uiout, "(running)\n");
  } else {
    ui_out_text(uiout, "\n");
    print_stack_frame(get_selected_frame(nullptr), 1, SRC_AND_LOC);
  }
  // Comes last because it may free records, and `thread` is not used after it.
  prune_threads();
}

cmd_list thread_apply_list;

void thread_apply_all_command(std::string_view command, bool from_tty) {
  if (command.empty()) error(_("Please specify a command following the thread ID list"));
  update_thread_list();
  scoped_restore_current_thread restore;
  // Walk the numbers, not the records: the command may free them ("kill", a run to the end).
  std::vector<int> numbers;
  for (thread_info *thread = thread_list; thread; thread = thread->next) {
    numbers.push_back(thread->num);
  }
  const std::string saved(command);
  for (int number : numbers) {
    // Looked up again for each number, since the command run for an earlier thread may have ended
    // this one. Threads that appear during the loop are not visited.
    thread_info *thread = find_thread_id(number);
    if (!thread || !thread_alive(thread)) continue;
    switch_to_thread(thread->id);
    print_thread_banner(thread);
    execute_command(saved, from_tty);
  }
}

void thread_apply_command(std::string_view args, bool from_tty) {
  if (args.empty()) error(_("Please specify a thread ID list"));
  std::size_t command_at = 0;
  // The first letter ends the thread list and begins the command: "1 3-5 bt 2" splits into "1 3-5
  // " and "bt 2".
  while (command_at < args.size() && !std::isalpha(static_cast<unsigned char>(args[command_at]))) {
    ++command_at;
  }
  if (command_at == args.size()) {
    error(_("Please specify a command following the thread ID list"));
  }
  const std::string command(args.substr(command_at));
  std::string_view list = args.substr(0, command_at);
  // Takes one number off the front of `list`, with the blanks after it. Dropping the blanks lets a
  // range be written with spaces: from "1 - 3 " it returns 1 and leaves "- 3 ", so the test for
  // '-' below still sees the range.
  auto number = [&]() {
    std::size_t digits = 0;
    while (digits < list.size() && std::isdigit(static_cast<unsigned char>(list[digits]))) {
      ++digits;
    }
    if (digits == 0) error(_("Error parsing %s"), c_str(list));
    const int value = leading_int(list.substr(0, digits));
    list = skip_blanks(list.substr(digits));
    return value;
  };
  // Each pass consumes a number or a range, or raises an error, so the loop ends once only blanks
  // remain.
  while (!(list = skip_blanks(list)).empty()) {
    const int start = number();
    int end = start;
    if (list.starts_with('-')) {
      list = skip_blanks(list.substr(1));
      end = number();
    }
    // Made anew for each number or range, so the user's thread is selected again before the next
    // one is parsed.
    scoped_restore_current_thread restore;
    // A range that runs down, such as 5-3, does nothing. A missing or dead thread gives a warning
    // and the rest of the range goes on.
    for (int n = start; n <= end; ++n) {
      thread_info *thread = find_thread_id(n);
      if (!thread) {
        warning(_("Unknown thread %d."), n);
      } else if (!thread_alive(thread)) {
        warning(_("Thread %d has terminated."), n);
      } else {
        switch_to_thread(thread->id);
        print_thread_banner(thread);
        execute_command(command, from_tty);
      }
    }
  }
}

}  // namespace

// Forgets every thread without announcing exits, and numbering starts again at 1. Records still
// counted on are marked exited and stay allocated outside the list; the others are freed at the
// end, once the list no longer points to them.
void init_thread_list() {
  highest_thread_num = 0;
  for (thread_info *thread = thread_list, *next; thread; thread = next) {
    next = thread->next;
    if (thread->refcount > 0) {
      thread->state_ = THREAD_EXITED;
    }
  }
  thread_list = nullptr;
  std::erase_if(owned_threads, [](const auto &owned) { return owned->refcount == 0; });
}

thread_info *add_thread_silent(ptid id) {
  if (thread_info *old = find_thread_ptid(id)) {
    // The ptid is reused: the old record goes, or is marked exited if something still names it.
    if (id == inferior_ptid && old->refcount > 0) {
      unlink_thread(old);
      old->state_ = THREAD_EXITED;
      // Takes the reused ptid away from the old record, so that it no longer passes for the new
      // thread.
      old->id = minus_one_ptid;
    } else {
      delete_thread_1(id, true);
    }
  }
  auto thread = std::make_unique<thread_info>();
  thread->id = id;
  // The first thread is number 1, which leaves 0 free for pid_to_thread_id to mean "not known".
  // Numbers of deleted threads are not used again until init_thread_list.
  thread->num = ++highest_thread_num;
  thread->pending_follow.kind = TARGET_WAITKIND_SPURIOUS;
  thread->next = thread_list;
  thread_list = thread.get();
  // Moving the owner does not move the record, so the pointer already in the list stays valid,
  // also when the vector grows.
  owned_threads.push_back(std::move(thread));
  observer_notify_new_thread(thread_list);
  return thread_list;
}

thread_info *add_thread(ptid id) {
  if (print_thread_events) printf_unfiltered(_("[New %s]\n"), target_pid_to_str(id).c_str());
  return add_thread_silent(id);
}

void delete_thread(ptid id) { delete_thread_1(id, false); }
void delete_thread_silent(ptid id) { delete_thread_1(id, true); }

// Also finds threads marked as exited, as long as they are in the list; callers that need a live
// one must check the state.
thread_info *find_thread_ptid(ptid id) {
  for (thread_info *thread = thread_list; thread; thread = thread->next) {
    if (thread->id == id) return thread;
  }
  return nullptr;
}

thread_info *find_thread_id(int num) {
  for (thread_info *thread = thread_list; thread; thread = thread->next) {
    if (thread->num == num) return thread;
  }
  return nullptr;
}

thread_info *any_thread_of_process(int pid) {
  for (thread_info *thread = thread_list; thread; thread = thread->next) {
    if (thread->id.pid == pid) return thread;
  }
  return nullptr;
}

thread_info *any_live_thread_of_process(int pid) {
  for (thread_info *thread = thread_list; thread; thread = thread->next) {
    if (thread->id.pid == pid && thread->state_ != THREAD_EXITED) return thread;
  }
  return nullptr;
}

// For callers that know a thread is selected: having no record for `inferior_ptid` fails the
// assertion instead of returning null.
thread_info *inferior_thread() {
  thread_info *thread = find_thread_ptid(inferior_ptid);
  zox_assert(thread != nullptr);
  return thread;
}

bool in_thread_list(ptid id) { return find_thread_ptid(id) != nullptr; }

int pid_to_thread_id(ptid id) {
  thread_info *thread = find_thread_ptid(id);
  return thread ? thread->num : 0;
}

// An unknown number gives the ptid made from process ID -1, not null_ptid.
ptid thread_id_to_pid(int num) {
  thread_info *thread = find_thread_id(num);
  return thread ? thread->id : pid_to_ptid(-1);
}

bool valid_thread_id(int num) { return find_thread_id(num) != nullptr; }

int thread_count() {
  int count = 0;
  for (thread_info *thread = thread_list; thread; thread = thread->next) ++count;
  return count;
}

// Returns the first thread the callback accepts, or null. The next link is read before the call,
// so the callback may delete the thread it is given, but not the one after it.
thread_info *iterate_over_threads(bool (*callback)(thread_info *, void *), void *data) {
  for (thread_info *thread = thread_list, *next; thread; thread = next) {
    next = thread->next;
    if (callback(thread, data)) return thread;
  }
  return nullptr;
}

// The inferior and program space are set even when the thread is already current, since they may
// have been changed separately. A null ptid leaves both as they are.
void switch_to_thread(ptid id) {
  if (id != null_ptid) {
    if (inferior *inf = find_inferior_pid(id.pid)) {
      set_current_inferior(inf);
      if (inf->pspace) set_current_program_space(inf->pspace);
    }
  }
  if (id == inferior_ptid) return;
  inferior_ptid = id;
  // Cached frames and registers describe the previous thread, so they are dropped before the new
  // thread's pc is read.
  reinit_frame_cache();
  registers_changed();
  // Registers are read only from a known thread that has neither exited nor is executing.
  // Otherwise `stop_pc` becomes the address with all bits set, so the previous thread's pc does
  // not linger.
  if (id != null_ptid && !is_exited(id) && !is_executing(id)) {
    stop_pc = regcache_read_pc(get_thread_regcache(id));
  } else {
    stop_pc = ~CORE_ADDR{0};
  }
}

bool is_running(ptid id) {
  thread_info *thread = find_thread_ptid(id);
  return thread && thread->state_ == THREAD_RUNNING;
}

// An unknown thread counts as exited, whereas the other state tests answer false for it.
bool is_exited(ptid id) {
  thread_info *thread = find_thread_ptid(id);
  return !thread || thread->state_ == THREAD_EXITED;
}

bool is_stopped(ptid id) {
  thread_info *thread = find_thread_ptid(id);
  return thread && thread->state_ == THREAD_STOPPED;
}

bool is_executing(ptid id) {
  thread_info *thread = find_thread_ptid(id);
  return thread && thread->executing_;
}

bool any_running() {
  for (thread_info *thread = thread_list; thread; thread = thread->next) {
    if (thread->state_ == THREAD_RUNNING) return true;
  }
  return false;
}

// Changes the state shown to the user, not `executing_`, which set_executing keeps. Exited threads
// stay exited. Observers are told once for the whole set, after every state is updated, and only
// if some thread went from stopped to running.
void set_running(ptid which, bool running) {
  bool started = false;
  for_matching(which, [&](thread_info *thread) {
    if (thread->state_ == THREAD_EXITED) return;
    if (thread->state_ == THREAD_STOPPED && running) started = true;
    thread->state_ = running ? THREAD_RUNNING : THREAD_STOPPED;
  });
  if (started) observer_notify_target_resumed(which);
}

void set_executing(ptid which, bool executing) {
  for_matching(which, [&](thread_info *thread) { thread->executing_ = executing; });
}

void set_stop_requested(ptid which, bool requested) {
  for_matching(which, [&](thread_info *thread) { thread->stop_requested = requested; });
  if (requested) observer_notify_thread_stop_requested(which);
}

void finish_thread_state(ptid which) {
  // The user sees what the target does: a thread still executing shows as running.
  bool started = false;
  for_matching(which, [&](thread_info *thread) {
    if (thread->state_ == THREAD_EXITED) return;
    // Compared before the state is overwritten below. A stopped thread that is executing becomes
    // running and counts as started; a running one that is not executing becomes stopped without a
    // notice.
    if (thread->executing_ && thread->state_ == THREAD_STOPPED) started = true;
    thread->state_ = thread->executing_ ? THREAD_RUNNING : THREAD_STOPPED;
  });
  if (started) observer_notify_target_resumed(which);
}

void prune_threads() {
  for (thread_info *thread = thread_list, *next; thread; thread = next) {
    // Read first, because either branch below may free the record.
    next = thread->next;
    if (thread->state_ == THREAD_EXITED && thread->refcount == 0 && thread->id != inferior_ptid) {
      unlink_thread(thread);
      free_thread(thread);
    } else if (!thread_alive(thread)) {
      // A death that only the target knows of so far goes through delete_thread, which announces
      // it; the branch above frees without a notice.
      delete_thread(thread->id);
    }
  }
}

// Dead records go first, and then the target reports the threads it has now.
void update_thread_list() {
  prune_threads();
  target_find_new_threads();
}

bool current_thread_is_running() { return inferior_ptid != null_ptid && is_running(inferior_ptid); }

scoped_restore_current_thread::scoped_restore_current_thread()
    : saved_ptid_(inferior_ptid), saved_inferior_(current_inferior()),
      saved_pspace_(current_program_space) {
  // With this count, delete_thread_1 marks the current thread as exited instead of freeing its
  // record.
  if (thread_info *thread = find_thread_ptid(inferior_ptid)) ++thread->refcount;
  if (inferior_ptid != null_ptid && is_stopped(inferior_ptid) && target_has_registers() &&
      has_stack_frames()) {
    frame_info *frame = get_selected_frame(nullptr);
    // The frame is kept as an ID and a level, not as a pointer, because switching threads rebuilds
    // the frame cache.
    selected_frame_ = get_frame_id(frame);
    selected_level_ = frame_relative_level(frame);
  }
}

void scoped_restore_current_thread::restore_selected_frame() const {
  int count = selected_level_;
  frame_info *frame = find_relative_frame(get_current_frame(), &count);
  // A count of 0 means the walk reached the saved level. The ID must match as well, since the
  // stack may have changed and another frame may now stand at that level; if it does not, the
  // frame is searched for by ID alone.
  if (count == 0 && frame && frame_id_eq(get_frame_id(frame), selected_frame_)) {
    select_frame(frame);
    return;
  }
  if (frame_info *found = frame_find_by_id(selected_frame_)) {
    select_frame(found);
    return;
  }
  select_frame(get_current_frame());
  // Falling back to the innermost frame is worth a warning only if another one was selected; for
  // level 0 the user is where they were.
  if (selected_level_ != 0 && !ui_out_is_mi_like_p(uiout)) {
    warning(_("Couldn't restore frame #%d in current thread, at reparsed frame #0\n"),
            selected_level_);
    print_stack_frame(get_selected_frame(nullptr), 1, SRC_LINE);
  }
}

scoped_restore_current_thread::~scoped_restore_current_thread() {
  // Destructors are noexcept by default, so an exception that escaped here would end the debugger.
  try {
    thread_info *thread = find_thread_ptid(saved_ptid_);
    if (thread) --thread->refcount;
    if (thread && thread->state_ != THREAD_EXITED) {
      switch_to_thread(saved_ptid_);
    } else {
      // The thread has gone, so none is selected. The saved inferior is set separately, because
      // switching to null_ptid does not touch it.
      switch_to_thread(null_ptid);
      set_current_inferior(saved_inferior_);
    }
    // After the switch, which may have set the inferior's own program space instead of the one
    // saved.
    set_current_program_space(saved_pspace_);
    if (selected_level_ >= 0 && inferior_ptid != null_ptid && is_stopped(inferior_ptid) &&
        target_has_registers() && target_has_stack() && target_has_memory()) {
      restore_selected_frame();
    }
  } catch (const exception_record &) {
    // Nothing better can be done while unwinding.
  }
}

// An argument of -1 means no restriction. Asking for both a thread and a process the thread is not
// in is an error.
void print_thread_info(ui_out *out, int requested_thread, int pid) {
  update_thread_list();
  // Kept because the loop switches threads to print their frames, so `inferior_ptid` does not stay
  // on the user's thread.
  const ptid current = inferior_ptid;
  int current_thread = -1;
  bool current_exited = false;
  {
    scoped_restore_current_thread restore;
    list_scope threads(out, "threads");
    for (thread_info *thread = thread_list; thread; thread = thread->next) {
      if (requested_thread != -1 && thread->num != requested_thread) continue;
      if (pid != -1 && thread->id.pid != pid) {
        if (requested_thread != -1) error(_("Requested thread not found in requested process"));
        continue;
      }
      // Tested before exited threads are skipped, so that the closing message can say that the
      // current thread has terminated.
      if (ptid_equal(thread->id, current)) {
        current_thread = thread->num;
        current_exited = thread->state_ == THREAD_EXITED;
      }
      if (thread->state_ == THREAD_EXITED) continue;
      tuple_scope row(out, {});
      ui_out_text(out, ptid_equal(thread->id, current) ? "* " : "  ");
      ui_out_field_int(out, "id", thread->num);
      ui_out_text(out, " ");
      ui_out_field_string(out, "target-id", target_pid_to_str(thread->id));
      if (const char *extra = current_target.to_extra_thread_info(thread)) {
        ui_out_text(out, " (");
        ui_out_field_string(out, "details", extra);
        ui_out_text(out, ")");
      }
      ui_out_text(out, "  ");
      if (thread->state_ == THREAD_RUNNING) {
        ui_out_text(out, "(running)\n");
      } else {
        // The frame printed is the selected one of the current thread, so each row needs its own
        // switch; `restore` undoes them at the end of the block.
        switch_to_thread(thread->id);
        print_stack_frame(get_selected_frame(nullptr), ui_out_is_mi_like_p(out) ? 1 : 0, LOCATION);
      }
      if (ui_out_is_mi_like_p(out)) {
        ui_out_field_string(out, "state", thread->state_ == THREAD_RUNNING ? "running" : "stopped");
        const int core = target_core_of_thread(thread->id);
        if (core != -1) ui_out_field_int(out, "core", core);
      }
    }
  }
  // The closing remarks about the current thread belong to the full list only.
  if (requested_thread != -1 || pid != -1) return;
  if (current_thread != -1) {
    if (ui_out_is_mi_like_p(out)) ui_out_field_int(out, "current-thread-id", current_thread);
    if (current_exited) {
      ui_out_message(out, 0,
                     "\nThe current thread <Thread ID %d> has terminated.  See `help thread'.\n",
                     current_thread);
    }
  } else if (thread_list && ptid_equal(current, null_ptid)) {
    ui_out_message(out, 0, "\nNo selected thread.  See `help thread'.\n");
  } else {
    // Reached with an empty list, or when the thread current at the start was not found in it; in
    // the second case none may be selected by now.
    zox_assert(!thread_list || ptid_equal(inferior_ptid, null_ptid));
  }
}

// Exited threads are neither listed nor counted, and the current thread's number is left out when
// it has exited or none is selected.
void print_thread_ids(ui_out *out) {
  update_thread_list();
  int current_thread = -1;
  int count = 0;
  {
    tuple_scope ids(out, "thread-ids");
    for (thread_info *thread = thread_list; thread; thread = thread->next) {
      if (thread->state_ == THREAD_EXITED) continue;
      if (ptid_equal(thread->id, inferior_ptid)) current_thread = thread->num;
      ++count;
      ui_out_field_int(out, "thread-id", thread->num);
    }
  }
  if (current_thread != -1) ui_out_field_int(out, "current-thread-id", current_thread);
  ui_out_field_int(out, "number-of-threads", count);
}

void _initialize_thread() {
  add_info("threads", info_threads_command, _("IDs of currently known threads."));
  // Unknown words are accepted because the argument is often a thread number, as in `thread 3`,
  // and not a subcommand such as `apply`.
  add_prefix_cmd("thread", class_running, thread_command,
                 _("Use this command to switch between threads.\n"
                   "The new thread ID must be currently known."),
                 thread_cmd_list, "thread ", unknown_words::accept, cmdlist);
  add_prefix_cmd("apply", class_running, thread_apply_command,
                 _("Apply a command to a list of threads."), thread_apply_list, "thread apply ",
                 unknown_words::accept, thread_cmd_list);
  add_cmd("all", class_running, thread_apply_all_command, _("Apply a command to all threads."),
          thread_apply_list);
  add_com_alias("t", "thread", class_running, alias_kind::listed);
  add_setshow_boolean_cmd(
      "thread-events", class_none, print_thread_events, setprintlist, showprintlist,
      {.set_doc = _("Set printing of thread events (such as thread start and exit)."),
       .show_doc = _("Show printing of thread events (such as thread start and exit)."),
       .shown_as = _("Printing of thread events is %s.\n")});
}
