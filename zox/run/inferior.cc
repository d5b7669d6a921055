// Inferiors and their commands.

#include "zox/run/inferior.h"

#include "quv/core/io.h"
#include "zox/base/errors.h"
#include "zox/base/observers.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/stack.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/infcmd.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/symtab/symfile.h"
#include "zox/target/exec.h"
#include "zox/target/target.h"

// Keeps the table of inferiors, the debugger's slots for programs, and implements the commands
// that list, add, clone, switch, detach, kill and remove them. The list headed here links entries
// newest first and is what lookups walk, while a separate vector of unique pointers owns the
// objects, so adding and deleting must update both. A process id of 0 marks a slot without a
// process: exiting resets an entry to that state and keeps it, whereas deleting unlinks and frees
// it. Other modules attach private data through registered keys, whose slots are sized when an
// inferior is created. Start-up must run the initializer once a current program space exists,
// because the first inferior borrows it.
inferior *inferior_list;
bool print_inferior_events;

namespace {

// Null until start-up creates the first inferior; the setter refuses null after that. The remove
// and prune paths skip this entry, since freeing it would leave the pointer dangling.
inferior *current_inferior_;
// Only ever incremented, so the number of a deleted inferior is not handed out again: after
// removing 2 from 1, 2 and 3, the next one is 4.
int highest_inferior_num;
// Sole owner of the inferior objects; the pointers in the linked list are plain borrowed ones.
std::vector<std::unique_ptr<inferior>> owned_inferiors;
// A key's position here equals its index, which is also its slot in an inferior's data vector.
// Keys are never removed, so indexes stay valid.
std::vector<std::unique_ptr<inferior_data_key>> inferior_keys;

// Compares addresses without dereferencing the argument, so a pointer that is no longer listed can
// be tested.
bool in_list(inferior *inf) {
  for (inferior *each = inferior_list; each; each = each->next) {
    if (each == inf) return true;
  }
  return false;
}

// Process id 0 means there is no process, hence nothing to delete. With silent set, the quiet
// variant of thread deletion is used.
void delete_threads_of(int pid, bool silent) {
  if (pid == 0) return;
  for (thread_info *thread = thread_list, *next; thread; thread = next) {
    // Read before the deletion, which may take this thread off the list and invalidate its link.
    next = thread->next;
    if (thread->id.pid != pid) continue;
    if (silent) {
      delete_thread_silent(thread->id);
    } else {
      delete_thread(thread->id);
    }
  }
}

// Ends the process but keeps the slot, with its number, program space and registered data, for
// another run. Null or an unlisted inferior is ignored, so callers can pass a failed lookup
// straight in.
void exit_inferior_1(inferior *inf, bool silent) {
  if (!inf || !in_list(inf)) return;
  delete_threads_of(inf->pid, silent);
  // Observers receive the process id, so this has to come before the id is reset; until then they
  // can still look the inferior up by it.
  observer_notify_inferior_exit(inf->pid);
  inf->pid = 0;
  // A vfork child that exits is unhooked from both sides, so the parent no longer points at a
  // child without a process.
  if (inf->vfork_parent) {
    inf->vfork_parent->vfork_child = nullptr;
    inf->vfork_parent = nullptr;
  }
}

// Runs on deletion only, not when a process exits. Cleanups are called just for slots that hold a
// datum and whose key supplied a function; afterwards all slots are null.
void clear_inferior_data(inferior *inf) {
  for (std::size_t i = 0; i < inferior_keys.size() && i < inf->data.size(); ++i) {
    if (inf->data[i] && inferior_keys[i]->cleanup) inferior_keys[i]->cleanup(inf, inf->data[i]);
  }
  std::fill(inf->data.begin(), inf->data.end(), nullptr);
}

// The order matters: threads go first, while the process id is known, then the entry leaves the
// list, then its data is cleaned up while the object still exists, and the owner frees it last.
void delete_inferior_1(inferior *inf, bool silent) {
  if (!inf || !in_list(inf)) return;
  delete_threads_of(inf->pid, silent);
  // Walks the links rather than the nodes, so removing the head needs no special case: the link
  // found is then the list head itself.
  for (inferior **link = &inferior_list; *link; link = &(*link)->next) {
    if (*link == inf) {
      *link = inf->next;
      break;
    }
  }
  inf->continuations.discard();
  clear_inferior_data(inf);
  // Destroys the object, so the caller's pointer is invalid from here on.
  std::erase_if(owned_inferiors, [&](const auto &owned) { return owned.get() == inf; });
}

// Null when there is no program space or it has no executable. The text belongs to the program
// space and is valid only while its file name stays unchanged.
const char *executable_of(const inferior *inf) {
  if (!inf->pspace || inf->pspace->exec_filename.empty()) return nullptr;
  return inf->pspace->exec_filename.c_str();
}

void info_inferiors_command(std::string_view args, bool) {
  // Negative stands for no filter. A typed negative number cannot be mistaken for it, because
  // numbers start at 1 and the lookup below rejects it.
  int wanted = -1;
  if (!args.empty()) {
    wanted = static_cast<int>(parse_and_eval_long(args));
    if (!find_inferior_id(wanted)) error(_("Inferior ID %d not known."), wanted);
  }
  // The table needs its row count up front, so the filter is applied once for counting and again
  // for printing. With inferiors 1 to 3 and argument 2, one row is counted and the second loop
  // skips the other two.
  int rows = 0;
  for (inferior *inf = inferior_list; inf; inf = inf->next) {
    if (wanted < 0 || inf->num == wanted) ++rows;
  }
  if (rows == 0) {
    ui_out_message(uiout, 0, "No inferiors.\n");
    return;
  }
  table_scope table(uiout, 4, rows, "inferiors");
  ui_out_table_header(uiout, 1, align_left, "current", "");
  ui_out_table_header(uiout, 4, align_left, "number", "Num");
  ui_out_table_header(uiout, 17, align_left, "target-id", "Description");
  ui_out_table_header(uiout, 17, align_left, "exec", "Executable");
  ui_out_table_body(uiout);
  for (inferior *inf = inferior_list; inf; inf = inf->next) {
    if (wanted >= 0 && inf->num != wanted) continue;
    tuple_scope row(uiout);
    if (inf == current_inferior_) {
      ui_out_field_string(uiout, "current", "*");
    } else {
      ui_out_field_skip(uiout, "current");
    }
    ui_out_field_int(uiout, "number", inf->num);
    if (inf->pid) {
      ui_out_field_string(uiout, "target-id", target_pid_to_str(pid_to_ptid(inf->pid)));
    } else {
      ui_out_field_string(uiout, "target-id", "<null>");
    }
    if (const char *exec = executable_of(inf)) {
      ui_out_field_string(uiout, "exec", exec);
    } else {
      ui_out_field_skip(uiout, "exec");
    }
    // The vfork relations are written inside the same row, before its closing newline, as extra
    // lines below the columns.
    if (inf->vfork_parent) {
      ui_out_text(uiout, _("\n\tis vfork child of inferior "));
      ui_out_field_int(uiout, "vfork-parent", inf->vfork_parent->num);
    }
    if (inf->vfork_child) {
      ui_out_text(uiout, _("\n\tis vfork parent of inferior "));
      ui_out_field_int(uiout, "vfork-child", inf->vfork_child->num);
    }
    ui_out_text(uiout, "\n");
  }
}

void inferior_command(std::string_view args, bool) {
  const int num = static_cast<int>(parse_and_eval_long(args));
  inferior *inf = find_inferior_id(num);
  if (!inf) error(_("Inferior ID %d not known."), num);
  const char *exec = executable_of(inf);
  printf_filtered(_("[Switching to inferior %d [%s] (%s)]\n"), inf->num,
                  target_pid_to_str(pid_to_ptid(inf->pid)).c_str(), exec ? exec : "<noexec>");
  if (inf->pid != 0) {
    // If the selected thread already belongs to this process it stays selected; otherwise some
    // thread of the process is chosen.
    if (inf->pid != inferior_ptid.pid) {
      thread_info *thread = any_thread_of_process(inf->pid);
      if (!thread) error(_("Inferior has no threads."));
      switch_to_thread(thread->id);
    }
    printf_filtered(_("[Switching to thread %d (%s)] "), pid_to_thread_id(inferior_ptid),
                    target_pid_to_str(inferior_ptid).c_str());
    // A running thread is only labelled as such; the selected frame is printed just for a stopped
    // one.
    if (is_running(inferior_ptid)) {
      ui_out_text(uiout, "(running)\n");
    } else {
      ui_out_text(uiout, "\n");
      print_stack_frame(get_selected_frame(nullptr), 1, SRC_AND_LOC);
    }
  } else {
    // Without a process there is no thread to switch to, so the inferior and its program space are
    // selected directly and the thread selection is cleared.
    set_current_inferior(inf);
    switch_to_thread(null_ptid);
    set_current_program_space(inf->pspace);
  }
}

/// A new inferior with a program space and an address space of its own.
inferior *add_inferior_with_spaces() {
  // The inferior takes its address space from the new program space, so the two agree from the
  // start. It is added with process id 0, and so no appearance is announced to observers.
  program_space *pspace = add_program_space(nullptr);
  inferior *inf = add_inferior(0);
  inf->pspace = pspace;
  inf->aspace = pspace->aspace;
  return inf;
}

void add_inferior_command(std::string_view args, bool from_tty) {
  int copies = 1;
  std::optional<std::string> exec;
  const std::vector<std::string> words = zox_buildargv(args);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].empty() || words[i][0] != '-') error(_("Invalid argument"));
    if (words[i] == "-copies") {
      // Steps onto the option's value, so the loop's own increment then moves past it; an option
      // at the end of the line has no value and is an error.
      if (++i == words.size()) error(_("No argument to -copies"));
      copies = static_cast<int>(parse_and_eval_long(words[i]));
    } else if (words[i] == "-exec") {
      if (++i == words.size()) error(_("No argument to -exec"));
      exec = words[i];
    }
  }
  // Loading an executable below changes the current selection. The destructor puts the user's
  // thread back, also when an error leaves the loop; inferiors added by then remain.
  scoped_restore_current_thread restore;
  for (int i = 0; i < copies; ++i) {
    inferior *inf = add_inferior_with_spaces();
    program_space *pspace = inf->pspace;
    printf_unfiltered(_("Added inferior %d\n"), inf->num);
    // Attaching the file and reading symbols act on the current inferior and program space, so the
    // new one is made current first.
    if (exec) {
      set_current_inferior(inf);
      set_current_program_space(pspace);
      switch_to_thread(null_ptid);
      exec_file_attach(*exec, from_tty);
      symbol_file_add_main(*exec, from_tty);
    }
  }
}

void clone_inferior_command(std::string_view args, bool) {
  int copies = 1;
  inferior *source = nullptr;
  const std::vector<std::string> words = zox_buildargv(args);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].empty() || words[i][0] != '-') {
      // Only one ID is accepted, so a second plain word is an error: "-copies 2 1" makes two
      // clones of inferior 1, while "1 2" is refused.
      if (source) error(_("Invalid argument"));
      const int num = static_cast<int>(parse_and_eval_long(words[i]));
      source = find_inferior_id(num);
      if (!source) error(_("Inferior ID %d not known."), num);
    } else if (words[i] == "-copies") {
      if (++i == words.size()) error(_("No argument to -copies"));
      copies = static_cast<int>(parse_and_eval_long(words[i]));
      if (copies < 0) error(_("Invalid copies number"));
    }
  }
  // Fixed before the loop, which makes each clone current; reading the current inferior inside it
  // would copy the previous clone instead of the source.
  if (!source) source = current_inferior_;
  scoped_restore_current_thread restore;
  for (int i = 0; i < copies; ++i) {
    inferior *inf = add_inferior_with_spaces();
    program_space *pspace = inf->pspace;
    printf_filtered(_("Added inferior %d.\n"), inf->num);
    set_current_inferior(inf);
    switch_to_thread(null_ptid);
    clone_program_space(pspace, source->pspace);
  }
}

/// The inferior an argument names, switched to one of its threads.
inferior *switch_to_inferior_argument(std::string_view args, const char *missing) {
  if (args.empty()) error("%s", missing);
  const int num = static_cast<int>(parse_and_eval_long(args));
  inferior *inf = find_inferior_id(num);
  if (!inf) error(_("Inferior ID %d not known."), num);
  thread_info *thread = inf->pid != 0 ? any_thread_of_process(inf->pid) : nullptr;
  if (!thread) error(_("Inferior has no threads."));
  switch_to_thread(thread->id);
  return inf;
}

void detach_inferior_command(std::string_view args, bool from_tty) {
  switch_to_inferior_argument(args, _("Requires argument (inferior id to detach)"));
  detach_command({}, from_tty);
}

void kill_inferior_command(std::string_view args, bool) {
  switch_to_inferior_argument(args, _("Requires argument (inferior id to kill)"));
  target_kill();
  quv_cache_close_all();
}

void remove_inferior_command(std::string_view args, bool) {
  const int num = static_cast<int>(parse_and_eval_long(args));
  inferior *inf = find_inferior_id(num);
  if (!inf) error(_("Inferior ID %d not known."), num);
  // Deleting the current entry would leave the current pointer referring to a freed object.
  if (inf == current_inferior_) error(_("Can not remove current symbol inferior."));
  delete_inferior_1(inf, true);
}

}  // namespace

inferior *current_inferior() { return current_inferior_; }

void set_current_inferior(inferior *inf) {
  zox_assert(inf != nullptr);
  current_inferior_ = inf;
}

// Links the new entry at the head, so it becomes the first one lookups meet. The raw pointer in
// the list stays good when ownership moves into the vector, because only the unique pointer moves,
// not the object.
inferior *add_inferior_silent(int pid) {
  auto inf = std::make_unique<inferior>();
  inf->pid = pid;
  inf->num = ++highest_inferior_num;
  inf->environment = inferior_environ::from_host();
  // One slot per key registered so far, all null. A key registered later has no slot in this
  // inferior, and using it here trips the accessors' assertion, so keys must be registered before
  // inferiors are created.
  inf->data.resize(inferior_keys.size());
  inf->next = inferior_list;
  inferior_list = inf.get();
  owned_inferiors.push_back(std::move(inf));
  // Comes after linking, so observers that look up the process id find the entry.
  if (pid) inferior_appeared(inferior_list, pid);
  return inferior_list;
}

inferior *add_inferior(int pid) {
  inferior *inf = add_inferior_silent(pid);
  if (print_inferior_events) printf_unfiltered(_("[New inferior %d]\n"), pid);
  return inf;
}

// Unlike the exit functions, this removes the entry altogether. The id must not be 0, which the
// lookup asserts.
void delete_inferior(int pid) {
  delete_inferior_1(find_inferior_pid(pid), false);
  if (print_inferior_events) printf_unfiltered(_("[Inferior %d exited]\n"), pid);
}

void delete_inferior_silent(int pid) { delete_inferior_1(find_inferior_pid(pid), true); }

void inferior_appeared(inferior *inf, int pid) {
  inf->pid = pid;
  observer_notify_inferior_appeared(pid);
}

void exit_inferior(int pid) {
  exit_inferior_1(find_inferior_pid(pid), false);
  if (print_inferior_events) printf_unfiltered(_("[Inferior %d exited]\n"), pid);
}

void exit_inferior_silent(int pid) { exit_inferior_1(find_inferior_pid(pid), true); }

void exit_inferior_num_silent(int num) { exit_inferior_1(find_inferior_id(num), true); }

// Ends the entry like an exit, but with quiet thread deletion and its own message.
void detach_inferior(int pid) {
  exit_inferior_1(find_inferior_pid(pid), true);
  if (print_inferior_events) printf_unfiltered(_("[Inferior %d detached]\n"), pid);
}

inferior *find_inferior_id(int num) {
  for (inferior *inf = inferior_list; inf; inf = inf->next) {
    if (inf->num == num) return inf;
  }
  return nullptr;
}

inferior *find_inferior_pid(int pid) {
  // Several slots may have id 0 at once, so a search for it would return an arbitrary one.
  zox_assert(pid != 0);
  for (inferior *inf = inferior_list; inf; inf = inf->next) {
    if (inf->pid == pid) return inf;
  }
  return nullptr;
}

inferior *find_inferior_for_program_space(program_space *pspace) {
  for (inferior *inf = inferior_list; inf; inf = inf->next) {
    if (inf->pspace == pspace) return inf;
  }
  return nullptr;
}

bool in_inferior_list(int pid) {
  for (inferior *inf = inferior_list; inf; inf = inf->next) {
    if (inf->pid == pid) return true;
  }
  return false;
}

bool valid_zox_inferior_id(int num) { return find_inferior_id(num) != nullptr; }

// Stops at the first inferior for which the callback returns true and returns it, or null if none
// does. The next link is read beforehand, so the callback may delete the inferior it is given.
inferior *iterate_over_inferiors(bool (*callback)(inferior *, void *), void *data) {
  for (inferior *inf = inferior_list, *next; inf; inf = next) {
    next = inf->next;
    if (callback(inf, data)) return inf;
  }
  return nullptr;
}

bool have_inferiors() {
  for (inferior *inf = inferior_list; inf; inf = inf->next) {
    if (inf->pid) return true;
  }
  return false;
}

// Takes both an inferior with a process id and a target layer at the process stratum; either alone
// gives false.
bool have_live_inferiors() {
  if (!have_inferiors()) return false;
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    if (layer->to_stratum == stratum_process) return true;
  }
  return false;
}

int number_of_inferiors() {
  int count = 0;
  for (inferior *inf = inferior_list; inf; inf = inf->next) ++count;
  return count;
}

// Deletes entries that are marked removable, have no process and are not current. Program spaces
// are pruned afterwards, when the deleted inferiors no longer refer to theirs.
void prune_inferiors() {
  for (inferior *inf = inferior_list, *next; inf; inf = next) {
    next = inf->next;
    if (inf != current_inferior_ && inf->removable && inf->pid == 0) delete_inferior_1(inf, true);
  }
  prune_program_spaces();
}

const inferior_data_key *register_inferior_data() {
  return register_inferior_data_with_cleanup(nullptr);
}

const inferior_data_key *register_inferior_data_with_cleanup(void (*cleanup)(inferior *, void *)) {
  // Allocated separately so that the pointer handed out stays valid when the vector grows.
  auto key = std::make_unique<inferior_data_key>();
  key->index = inferior_keys.size();
  key->cleanup = cleanup;
  inferior_keys.push_back(std::move(key));
  return inferior_keys.back().get();
}

void *inferior_data(inferior *inf, const inferior_data_key *key) {
  zox_assert(key->index < inf->data.size());
  return inf->data[key->index];
}

void set_inferior_data(inferior *inf, const inferior_data_key *key, void *datum) {
  zox_assert(key->index < inf->data.size());
  // Replaces the old datum without calling the key's cleanup, so a caller that overwrites one must
  // release it itself.
  inf->data[key->index] = datum;
}

void initialize_inferiors() {
  // Receives number 1 and becomes current without a process, so commands have an inferior to work
  // on before any program runs.
  current_inferior_ = add_inferior(0);
  current_inferior_->pspace = current_program_space;
  current_inferior_->aspace = current_program_space->aspace;
  add_info("inferiors", info_inferiors_command, _("IDs of currently known inferiors."));
  add_com("add-inferior", class_none, add_inferior_command,
          _("Add a new inferior.\nUsage: add-inferior [-copies <N>] [-exec <FILENAME>]\n"
            "N is the optional number of inferior to add, default is 1.\n"
            "FILENAME is the file name of the executable to use\nas main program."));
  add_com("remove-inferior", class_none, remove_inferior_command,
          _("Remove inferior ID.\nUsage: remove-inferior ID"));
  add_com("clone-inferior", class_none, clone_inferior_command,
          _("Clone inferior ID.\n"
            "Usage: clone-inferior [-copies <N>] [ID]\n"
            "Add N copies of inferior ID.  The new inferior has the same\n"
            "executable loaded as the copied inferior.  If -copies is not specified,\n"
            "adds 1 copy.  If ID is not specified, it is the current inferior\n"
            "that is cloned."));
  add_cmd("inferior", class_running, detach_inferior_command, _("Detach from inferior ID."),
          detachlist);
  add_cmd("inferior", class_running, kill_inferior_command, _("Kill inferior ID."), killlist);
  add_com("inferior", class_running, inferior_command,
          _("Use this command to switch between inferiors.\n"
            "The new inferior ID must be currently known."));
  add_setshow_boolean_cmd(
      "inferior-events", class_none, print_inferior_events, setprintlist, showprintlist,
      {.set_doc = _("Set printing of inferior events (e.g., inferior start and exit)."),
       .show_doc = _("Show printing of inferior events (e.g., inferior start and exit)."),
       .shown_as = _("Printing of inferior events is %s.\n")});
}
