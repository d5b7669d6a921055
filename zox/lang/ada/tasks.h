// Ada tasks, as the Ada run time describes them: "info tasks", "task N", and which task runs on
// a thread.
//
// The run time keeps an array of up to 1000 pointers to task control blocks; the list is read
// from it again after every stop, so its numbering (a task's position among the non-null
// entries, from 1) is that of the last stop. A task's thread is found through the target, from
// the low-level identities that the control block records.

#pragma once

#include <string>

#include "zox/base/defs.h"
#include "zox/target/ptid.h"

struct ada_task_info {
  ptid thread;            ///< Null for a terminated task.
  CORE_ADDR task_id = 0;  ///< The address of its control block.
  std::string name;       ///< At most 256 characters; empty for none.
  int state = 0;
  int priority = 0;
  CORE_ADDR parent = 0;       ///< Its parent's control block, 0 for none.
  CORE_ADDR called_task = 0;  ///< The task whose entry it calls, 0 for none.
  CORE_ADDR caller_task = 0;  ///< The task whose rendezvous it accepts, 0 for none.
};

/// Reads the list again if a stop made it stale. True when there is a list (it may be empty);
/// else false, after saying so when `warn`. Errors without a running program.
bool ada_build_task_list(bool warn);
/// Whether task `number` exists.
bool valid_task_id(int number);
/// The number of the first task that runs on the thread, 0 for none; the list is not re-read.
int ada_get_task_number(ptid thread);
/// The number of the task whose control block is at `task_id`, 0 for none.
int get_task_number_from_id(CORE_ADDR task_id);
bool ada_task_is_alive(const ada_task_info &task);

void _initialize_tasks();
