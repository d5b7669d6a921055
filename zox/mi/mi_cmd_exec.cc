// Running and stopping the program, and the threads and thread groups (processes) it has.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "zox/cli/commands.h"
#include "zox/frame/frame.h"
#include "zox/frame/stack.h"
#include "zox/mi/mi_cmds.h"
#include "zox/output/ui_out.h"
#include "zox/run/infcmd.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/thread.h"
#include "zox/target/osdata.h"
#include "zox/target/target.h"

namespace {

/// Runs a stepping command in the background when the target can, with the first argument only.
void mi_execute_async_cli_command(std::string_view cli_command, std::span<const std::string> argv) {
  // With no argument the text is the command and a space. With one, argv {"3"} and "next" give
  // "next 3", or "next 3&" in the background form.
  std::string text(cli_command);
  (text += ' ') += argv.empty() ? "" : argv.front();
  // The answer is kept so that the suffix and the assertion below go by the same reply, whatever
  // the command does to the target in between.
  const bool async = target_can_async_p();
  if (async) text += '&';
  execute_command(text, false);
  // A background command returns while the thread still runs, so the current thread must be marked
  // running by now. In the foreground form it may have stopped again, hence the condition.
  if (async) zox_assert(is_running(inferior_ptid));
}

// Here a group id is the process id in decimal. Text without a leading number becomes 0, so it is
// the list lookup that turns it down, by an error that does not return.
int thread_group_id(const std::string &text) {
  const int pid = std::atoi(text.c_str());
  if (!in_inferior_list(pid)) error(_("Invalid thread group id '%s'"), text.c_str());
  return pid;
}

/// The threads of a process, and the one that is current, as a front end lists them. Threads the
/// target no longer knows are dropped first, so a thread that ended is not shown as running.
void print_thread_info(int requested_thread, int pid) {
  // Both filters use -1 for "no restriction". With a process id the function serves as the
  // "threads" part of a group, and with a thread number it lists that one thread.
  update_thread_list();
  // The loop switches threads as it goes, so the current one is noted first. By the end of the
  // loop inferior_ptid may name the last stopped thread listed.
  const ptid current = inferior_ptid;
  // Puts the user's thread back on every way out, also when printing a frame raises an error.
  scoped_restore_current_thread restore;
  {
    // The inner braces close this list before "current-thread-id" is written, which makes that
    // field a sibling of the list and not an element of it.
    list_scope threads(uiout, "threads");
    for (thread_info *thread = thread_list; thread; thread = thread->next) {
      if (thread->state_ == THREAD_EXITED) continue;
      if (requested_thread != -1 && thread->num != requested_thread) continue;
      if (pid != -1 && thread->id.pid != pid) continue;
      tuple_scope row(uiout);
      ui_out_field_int(uiout, "id", thread->num);
      ui_out_field_string(uiout, "target-id", target_pid_to_str(thread->id));
      if (const char *extra = current_target.to_extra_thread_info(thread))
        ui_out_field_string(uiout, "details", extra);
      // A running thread has no settled frame to print, so its row ends here, before the switch
      // below.
      if (thread->state_ == THREAD_RUNNING) {
        ui_out_field_string(uiout, "state", "running");
        continue;
      }
      // get_selected_frame takes no thread and works on the current one, so the switch must come
      // before the frame is printed.
      switch_to_thread(thread->id);
      print_stack_frame(get_selected_frame(nullptr), 1, LOC_AND_ADDRESS);
      ui_out_field_string(uiout, "state", "stopped");
      // A core of -1 means that it is not known, and the field is then left out.
      const int core = target_core_of_thread(thread->id);
      if (core != -1) ui_out_field_int(uiout, "core", core);
    }
  }
  // A current thread that has just ended is no longer in the list, and has no number to show.
  const int current_number = current == null_ptid ? 0 : pid_to_thread_id(current);
  // Written in the unfiltered listing alone, so the groups of a recursive listing do not each
  // repeat it. The value 0, for no current thread, also leaves it out.
  if (requested_thread == -1 && pid == -1 && current_number > 0)
    ui_out_field_int(uiout, "current-thread-id", current_number);
}

/// Parses an unsigned number in base 0 that must make up the whole text.
std::optional<unsigned long> whole_number(const std::string &text, int base) {
  // strtoul on empty text would stop at once on the terminator and pass the test below as the
  // number 0, so empty text is turned down first.
  if (text.empty()) return std::nullopt;
  char *end;
  errno = 0;
  const unsigned long number = std::strtoul(text.c_str(), &end, base);
  // Any unread character rejects the text: with base 0, "0x1f" gives 31 and "010" gives 8, but
  // "12x" stops at the "x" and gives nothing.
  if (*end != '\0') return std::nullopt;
  return number;
}

// Lists processes from the operating system tables of the target, whether or not they are being
// debugged. ids must be sorted, because it is searched by halving; an empty one lets every process
// through.
void list_available_thread_groups(const std::vector<unsigned long> &ids, bool recurse) {
  const std::unique_ptr<osdata> processes = get_osdata("processes");
  std::map<unsigned long, std::vector<const osdata_item *>> threads_of;
  // Declared outside the block below because threads_of keeps pointers to its items, which are
  // read in the loop over processes. The table must live until that loop is done.
  std::unique_ptr<osdata> threads;
  // The thread table is sorted into processes in one pass, so it need not be searched again for
  // each process.
  if (recurse) {
    threads = get_osdata("threads");
    for (const osdata_item &item : threads->items) {
      const std::string *pid = get_osdata_column(item, "pid");
      if (!pid) continue;
      // Keys are parsed in base 0, just as the process rows are below, so that the two tables meet
      // on the number and not on its spelling.
      threads_of[std::strtoul(pid->c_str(), nullptr, 0)].push_back(&item);
    }
  }

  list_scope groups(uiout, "groups");
  for (const osdata_item &item : processes->items) {
    const std::string *pid_text = get_osdata_column(item, "pid");
    if (!pid_text) continue;
    const unsigned long pid = std::strtoul(pid_text->c_str(), nullptr, 0);
    if (!ids.empty() && !std::binary_search(ids.begin(), ids.end(), pid)) continue;
    tuple_scope group(uiout);
    ui_out_field_string(uiout, "id", *pid_text);
    ui_out_field_string(uiout, "type", "process");
    if (const std::string *command = get_osdata_column(item, "command"))
      ui_out_field_string(uiout, "description", *command);
    if (const std::string *user = get_osdata_column(item, "user"))
      ui_out_field_string(uiout, "user", *user);
    if (const std::string *cores = get_osdata_column(item, "cores")) {
      list_scope list(uiout, "cores");
      // Splits at the commas: "0,2,5" gives the elements "0", "2" and "5". After the last comma
      // find returns npos, substr then takes all that is left, and the loop ends.
      for (std::string_view rest = *cores;;) {
        const size_t comma = rest.find(',');
        ui_out_field_string(uiout, "", rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
    }
    auto found = threads_of.find(pid);
    // A process without thread rows gets no "threads" field at all, rather than an empty list.
    if (!recurse || found == threads_of.end()) continue;
    list_scope thread_list(uiout, "threads");
    for (const osdata_item *thread : found->second) {
      tuple_scope row(uiout);
      if (const std::string *tid = get_osdata_column(*thread, "tid"))
        ui_out_field_string(uiout, "id", *tid);
      if (const std::string *core = get_osdata_column(*thread, "core"))
        ui_out_field_string(uiout, "core", *core);
    }
  }
}

// Lists the processes the debugger itself knows of, with the cores their threads run on. As in
// list_available_thread_groups, ids must be sorted and an empty one means no filter.
void list_inferior_thread_groups(const std::vector<unsigned long> &ids, bool recurse) {
  update_thread_list();
  list_scope groups(uiout, "groups");
  for (inferior *inf = inferior_list; inf; inf = inf->next) {
    const unsigned long pid = static_cast<unsigned long>(inf->pid);
    if (!ids.empty() && !std::binary_search(ids.begin(), ids.end(), pid)) continue;
    tuple_scope group(uiout);
    ui_out_field_int(uiout, "id", inf->pid);
    ui_out_field_string(uiout, "type", "process");
    ui_out_field_int(uiout, "pid", inf->pid);
    // A set gives each core once and in rising order: threads on cores 3, 1 and 3 are shown as 1,
    // 3.
    std::set<int> cores;
    for (thread_info *thread = thread_list; thread; thread = thread->next) {
      if (thread->id.pid != inf->pid) continue;
      const int core = target_core_of_thread(thread->id);
      if (core != -1) cores.insert(core);
    }
    if (!cores.empty()) {
      list_scope list(uiout, "cores");
      for (const int core : cores) ui_out_field_int(uiout, "", core);
    }
    // Writes its "threads" list inside the tuple of this group, and restores the current thread
    // before the next group is taken.
    if (recurse) print_thread_info(-1, inf->pid);
  }
}

}  // namespace

void mi_cmd_exec_next(std::string_view, std::span<const std::string> argv) {
  mi_execute_async_cli_command("next", argv);
}

void mi_cmd_exec_next_instruction(std::string_view, std::span<const std::string> argv) {
  mi_execute_async_cli_command("nexti", argv);
}

void mi_cmd_exec_step(std::string_view, std::span<const std::string> argv) {
  mi_execute_async_cli_command("step", argv);
}

void mi_cmd_exec_step_instruction(std::string_view, std::span<const std::string> argv) {
  mi_execute_async_cli_command("stepi", argv);
}

void mi_cmd_exec_finish(std::string_view, std::span<const std::string> argv) {
  mi_execute_async_cli_command("finish", argv);
}

void mi_cmd_exec_jump(std::string_view, std::span<const std::string> argv) {
  mi_execute_async_cli_command("jump", argv);
}

// Takes no argument, "--all", or "--thread-group" with an id. The first two are left to
// continue_1; the last resumes the threads of the process one by one.
void mi_cmd_exec_continue(std::string_view, std::span<const std::string> argv) {
  if (argv.empty()) return continue_1(false);
  if (argv.size() == 1 && argv[0] == "--all") return continue_1(true);
  if (argv.size() != 2 || argv[0] != "--thread-group")
    error(_("Usage: -exec-continue [--all|--thread-group id]"));

  const int pid = thread_group_id(argv[1]);
  // proceed acts on the current thread, so the loop has to switch to each one, and the user's
  // selection is put back afterwards.
  scoped_restore_current_thread restore;
  for (thread_info *thread = thread_list; thread; thread = thread->next) {
    // Threads that already run are passed over, so the command can be given to a process that is
    // partly stopped.
    if (thread->id.pid != pid || !is_stopped(thread->id)) continue;
    switch_to_thread(thread->id);
    // Clears what an earlier step or finish left behind for this thread. It has to come after the
    // switch and before proceed.
    clear_proceed_status();
    proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
  }
}

void mi_cmd_exec_interrupt(std::string_view, std::span<const std::string> argv) {
  if (argv.empty()) {
    // The null test comes first, so that is_running is asked about a real thread.
    if (inferior_ptid == null_ptid || !is_running(inferior_ptid))
      error(_("Current thread is not running."));
    return interrupt_target_1(false);
  }
  if (argv.size() == 1 && argv[0] == "--all") {
    if (!any_running()) error(_("Inferior not running."));
    return interrupt_target_1(true);
  }
  if (argv.size() != 2 || argv[0] != "--thread-group")
    error(_("Usage: -exec-interrupt [--all|--thread-group id]"));

  const int pid = thread_group_id(argv[1]);
  for (thread_info *thread = thread_list; thread; thread = thread->next) {
    // target_stop is told which thread to stop, so unlike in mi_cmd_exec_continue nothing is
    // switched and nothing needs restoring.
    if (thread->id.pid == pid && is_running(thread->id)) target_stop(thread->id);
  }
}

void mi_cmd_exec_return(std::string_view, std::span<const std::string> argv) {
  return_command(argv.empty() ? nullptr : argv[0].c_str(), false);
  // The frame is looked up after the return has taken effect, so the reply shows where the program
  // now stands.
  print_stack_frame(get_selected_frame(nullptr), 1, LOC_AND_ADDRESS);
}

void mi_cmd_target_detach(std::string_view, std::span<const std::string> argv) {
  if (argv.size() > 1) error(_("Usage: -target-detach [thread-group]"));
  if (argv.size() == 1) {
    char *end;
    const long pid = std::strtol(argv[0].c_str(), &end, 10);
    // Empty text leaves end on the terminator and would pass as 0, so it is tested apart. "12x"
    // fails on the "x".
    if (argv[0].empty() || *end != '\0')
      error(_("Cannot parse thread group id '%s'"), argv[0].c_str());
    thread_info *member = nullptr;
    // Stops at the first thread of the process that has not exited; any such thread will do to
    // stand for it.
    for (thread_info *thread = thread_list; thread && !member; thread = thread->next) {
      if (thread->id.pid == pid && !is_exited(thread->id)) member = thread;
    }
    if (!member) error(_("Thread group is empty"));
    // detach_command is given no process and works on the current one. The switch is not undone,
    // since the chosen process is the one being left.
    switch_to_thread(member->id);
  }
  detach_command("", false);
}

void mi_cmd_thread_info(std::string_view, std::span<const std::string> argv) {
  if (argv.size() > 1) error(_("Invalid MI command"));
  // The argument is the debugger's own thread number. Without it -1 lists all threads, and the
  // current thread's number follows.
  print_thread_info(argv.empty() ? -1 : std::atoi(argv[0].c_str()), -1);
}

void mi_cmd_thread_list_ids(std::string_view, std::span<const std::string> argv) {
  if (!argv.empty()) error(_("mi_cmd_thread_list_ids: No arguments required."));
  print_thread_ids(uiout);
}

void mi_cmd_thread_select(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("mi_cmd_thread_select: USAGE: threadnum."));
  execute_command("thread " + argv[0], false);
}

void mi_cmd_list_thread_groups(std::string_view, std::span<const std::string> argv) {
  enum { AVAILABLE_OPT, RECURSE_OPT };
  // The last member says whether an option takes an argument, which is why optarg is read for
  // "-recurse" and not for "-available".
  static constexpr mi_opt options[] = {{"-available", AVAILABLE_OPT, false},
                                       {"-recurse", RECURSE_OPT, true}};
  bool available = false;
  bool recurse = false;
  int optind = 0;
  const std::string *optarg;
  for (int option;
       (option = mi_getopt("list-thread-groups", argv, options, optind, optarg)) >= 0;) {
    if (option == AVAILABLE_OPT) {
      available = true;
    } else if (*optarg == "0") {
      recurse = false;
    } else if (*optarg == "1") {
      recurse = true;
    } else {
      error(_("only '0' and '1' are valid values for the '--recurse' option"));
    }
  }

  std::vector<unsigned long> ids;
  // mi_getopt has left optind at the first argument that is not an option, so the ids start there.
  for (const std::string &arg : argv.subspan(optind)) {
    std::optional<unsigned long> id = whole_number(arg, 0);
    if (!id) error(_("invalid group id '%s'"), arg.c_str());
    ids.push_back(*id);
  }
  // Both listing functions use binary_search on ids and depend on this order.
  std::sort(ids.begin(), ids.end());

  if (available) return list_available_thread_groups(ids, recurse);
  // A single id gives the threads of that process directly, without a "groups" list and whatever
  // recurse says. The test for available comes first, so with that option a single id still gives
  // a group.
  if (ids.size() == 1) {
    const int pid = static_cast<int>(ids.front());
    if (!in_inferior_list(pid)) error(_("Invalid thread group id '%d'"), pid);
    return print_thread_info(-1, pid);
  }
  // Reached with no id or with several. Here an id that matches no process is passed over without
  // an error.
  list_inferior_thread_groups(ids, recurse);
}
