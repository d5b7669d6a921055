// The chain of breakpoints that explain a stop, and what run control is to do about it.
//
// A chain is in breakpoint creation order and is owned by the thread that stopped. A link keeps
// its own copy of the breakpoint's commands, so that deleting the breakpoint while they run is
// harmless.

#pragma once

#include <memory>
#include <vector>

#include "zox/base/defs.h"
#include "zox/cli/script.h"
#include "zox/target/ptid.h"

struct address_space;
struct bp_location;

enum print_stop_action : int {
  PRINT_UNKNOWN = -1,
  PRINT_SRC_AND_LOC = 0,
  PRINT_SRC_ONLY = 1,
  PRINT_NOTHING = 2,
};

enum bpstat_print_it : int { print_it_normal = 0, print_it_noop = 1, print_it_done = 2 };

/// One link. `location` is cleared when its breakpoint is deleted.
struct bpstat_link {
  bp_location *location = nullptr;
  breakpoint *breakpoint_at = nullptr;  ///< The owner, or null once it is gone.
  std::shared_ptr<const command_lines> commands;
  std::shared_ptr<value> old_val;
  bool print = false;
  bool stop = false;
  bpstat_print_it print_it = print_it_normal;
};

struct bpstat {
  std::vector<bpstat_link> links;

  bool empty() const { return links.empty(); }
  void clear() { links.clear(); }
};

/// What run control does after a stop, folded over a chain.
enum bpstat_what_main_action : int {
  BPSTAT_WHAT_KEEP_CHECKING = 0,
  BPSTAT_WHAT_STOP_SILENT = 1,
  BPSTAT_WHAT_STOP_NOISY = 2,
  BPSTAT_WHAT_SINGLE = 3,
  BPSTAT_WHAT_SET_LONGJMP_RESUME = 4,
  BPSTAT_WHAT_CLEAR_LONGJMP_RESUME = 5,
  BPSTAT_WHAT_STEP_RESUME = 6,
  BPSTAT_WHAT_CHECK_SHLIBS = 7,
  BPSTAT_WHAT_CHECK_JIT = 8,
  BPSTAT_WHAT_LAST = 9,
};

struct bpstat_what_result {
  bpstat_what_main_action main_action = BPSTAT_WHAT_KEEP_CHECKING;
  bool call_dummy = false;
};

/// Builds the chain for a stop of thread `which` at `pc` in `aspace`.
bpstat bpstat_stop_status(address_space *aspace, CORE_ADDR pc, ptid which);
bpstat_what_result bpstat_what(const bpstat &chain);
/// Prints the stop message of the first link that has one.
print_stop_action bpstat_print(const bpstat &chain);
/// Whether some link wants the program stopped and printed.
bool bpstat_causes_stop(const bpstat &chain);
/// The first link at or after `from` whose breakpoint is `b`, or -1.
int bpstat_find_breakpoint(const bpstat &chain, const breakpoint *b);
/// The step-resume breakpoint of the current thread (or of every thread) that a link of the chain
/// is at; the caller knows there is one.
breakpoint *bpstat_find_step_resume_breakpoint(const bpstat &chain);
/// The number of the breakpoint of a link, advancing `index`; 0 at the end, -1 for a deleted one.
int bpstat_num(const bpstat &chain, std::size_t &index);
/// Drops the queued commands and old values.
void bpstat_clear_actions(bpstat &chain);
/// Whether a software watchpoint forces single-stepping.
bool bpstat_should_step();
/// Set while breakpoint commands run: nested runs, and "commands" among them, are refused.
extern bool executing_breakpoint_commands;
/// Runs the commands of the breakpoints that the current thread stopped at, repeating while they
/// resume and stop the program again.
void bpstat_do_actions();
/// Forget the deleted breakpoint in every thread's chain.
void bpstat_remove_breakpoint_references(breakpoint *b);
