// Inferiors: the programs being debugged, whether or not a process runs for each.
//
// Exactly one inferior is current; execution commands, the arguments, environment and terminal
// address it. Each is bound to one program space. Numbered from 1, listed newest first.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zox/base/continuations.h"
#include "zox/base/defs.h"
#include "zox/run/environment.h"

enum stop_kind : int {
  NO_STOP_QUIETLY = 0,
  STOP_QUIETLY = 1,
  STOP_QUIETLY_REMOTE = 2,
  STOP_QUIETLY_NO_SIGSTOP = 3,
};

struct address_space;

struct inferior {
  inferior *next = nullptr;
  int num = 0;
  int pid = 0;  ///< 0 when no process runs.
  bool removable = false;
  address_space *aspace = nullptr;
  program_space *pspace = nullptr;
  std::optional<std::string> args;  ///< For the next run.
  std::vector<std::string> argv;    ///< From the command line; rebuilt into `args` when used.
  std::optional<std::string> terminal;
  inferior_environ environment;
  stop_kind stop_soon = NO_STOP_QUIETLY;
  bool attach_flag = false;
  inferior *vfork_parent = nullptr;
  inferior *vfork_child = nullptr;
  bool pending_detach = false;
  bool waiting_for_vfork_done = false;
  cleanup_chain continuations;
  int any_syscall_count = 0;
  std::vector<int> syscalls_counts;
  int total_syscalls_count = 0;
  std::vector<void *> data;
};

extern inferior *inferior_list;
extern bool print_inferior_events;

/// Creates inferior 1 bound to the current program space, and the inferior commands.
void initialize_inferiors();

inferior *current_inferior();
void set_current_inferior(inferior *inf);
inferior *add_inferior(int pid);
inferior *add_inferior_silent(int pid);
void delete_inferior(int pid);
void delete_inferior_silent(int pid);
void detach_inferior(int pid);
/// Records that the inferior now runs as `pid`.
void inferior_appeared(inferior *inf, int pid);
/// Marks the inferior's process gone: its threads are deleted and its pid becomes 0.
void exit_inferior(int pid);
void exit_inferior_silent(int pid);
/// Exit handling of the inferior numbered `num`, which need not be the one `find_inferior_pid`
/// finds for its pid.
void exit_inferior_num_silent(int num);
inferior *find_inferior_id(int num);
inferior *find_inferior_pid(int pid);
inferior *find_inferior_for_program_space(program_space *pspace);
bool in_inferior_list(int pid);
bool valid_zox_inferior_id(int num);
/// Calls `callback` on each until it answers true; that one is the result.
inferior *iterate_over_inferiors(bool (*callback)(inferior *inf, void *data), void *data);
bool have_inferiors();
bool have_live_inferiors();
int number_of_inferiors();
/// Deletes removable inferiors that no longer run.
void prune_inferiors();

struct inferior_data_key {
  unsigned index = 0;
  void (*cleanup)(inferior *inf, void *datum) = nullptr;
};
const inferior_data_key *register_inferior_data();
const inferior_data_key *register_inferior_data_with_cleanup(void (*cleanup)(inferior *, void *));
void *inferior_data(inferior *inf, const inferior_data_key *key);
void set_inferior_data(inferior *inf, const inferior_data_key *key, void *datum);
