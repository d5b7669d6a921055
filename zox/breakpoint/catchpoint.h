// Catchpoints: breakpoints that stop on events rather than at addresses.
//
// Fork, vfork, exec and system-call catchpoints have one location that is never planted; they act
// only through their operation tables, which ask the target to report the event. Exception
// catchpoints are ordinary breakpoints on the run time's throw and catch functions whose tables
// supply only their printing.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zox/base/defs.h"
#include "zox/symtab/symtab.h"
#include "zox/target/ptid.h"

struct breakpoint_ops;

bool ep_is_catchpoint(const breakpoint *b);
breakpoint *create_catchpoint_without_mention(zoxarch *arch, bool temporary,
                                              std::optional<std::string> cond_string,
                                              const breakpoint_ops *ops);
breakpoint *create_catchpoint(zoxarch *arch, bool temporary, std::optional<std::string> cond_string,
                              const breakpoint_ops *ops);

extern const breakpoint_ops catch_fork_breakpoint_ops;
extern const breakpoint_ops catch_vfork_breakpoint_ops;
extern const breakpoint_ops catch_exec_breakpoint_ops;
extern const breakpoint_ops kro_v3_exception_catchpoint_ops;

/// Where an Ada exception or assertion catchpoint goes and what selects its stops.
struct ada_exception_location {
  symtab_and_line sal;
  std::string location_string;                ///< The run-time routine's name.
  std::optional<std::string> exception_name;  ///< Null for every exception.
  std::optional<std::string> condition_string;
  std::shared_ptr<expression> condition;
  const breakpoint_ops *ops = nullptr;
};

/// What the Ada language supplies to the catch commands, the breakpoint table and the "task"
/// clause of breakpoints. The defaults stand for a debugger without Ada; its initialiser installs
/// the real ones.
struct ada_breakpoint_services {
  ada_exception_location (*decode_exception_location)(std::string_view args) = nullptr;
  ada_exception_location (*decode_assert_location)(std::string_view args) = nullptr;
  /// Such a catchpoint's condition is its own and is not shown.
  bool (*exception_catchpoint_p)(const breakpoint *b) = [](const breakpoint *) { return false; };
  bool (*valid_task_id)(int number) = [](int) { return false; };
  /// The number of the task that runs on the thread, 0 for none.
  int (*get_task_number)(ptid thread) = [](ptid) { return 0; };
};
extern ada_breakpoint_services ada_breakpoints;

/// An ordinary breakpoint on an Ada run-time routine whose table supplies its printing.
breakpoint *create_ada_exception_breakpoint(zoxarch *arch, ada_exception_location where,
                                            bool temporary, bool from_tty);

/// The "catch" and "tcatch" command trees.
void initialize_catchpoints();
