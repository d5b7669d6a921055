// What a target reports when the program stops, exits or does something else that the debugger
// must hear about.

#pragma once

#include <string>

#include "zox/target/ptid.h"
#include "zox/target/signals.h"

enum target_waitkind : int {
  TARGET_WAITKIND_EXITED = 0,
  TARGET_WAITKIND_STOPPED = 1,
  TARGET_WAITKIND_SIGNALLED = 2,
  TARGET_WAITKIND_LOADED = 3,
  TARGET_WAITKIND_FORKED = 4,
  TARGET_WAITKIND_VFORKED = 5,
  TARGET_WAITKIND_EXECD = 6,
  TARGET_WAITKIND_VFORK_DONE = 7,
  TARGET_WAITKIND_SYSCALL_ENTRY = 8,
  TARGET_WAITKIND_SYSCALL_RETURN = 9,
  TARGET_WAITKIND_SPURIOUS = 10,
  TARGET_WAITKIND_IGNORE = 11,
  TARGET_WAITKIND_NO_HISTORY = 12,
};

/// Which member of the value a kind uses: `integer` for an exit status or a system-call number,
/// `sig` for a stop or a death, `related_pid` for a fork, `execd_pathname` for an exec.
struct target_waitstatus {
  target_waitkind kind = TARGET_WAITKIND_SPURIOUS;
  int integer = 0;
  target_signal sig = TARGET_SIGNAL_0;
  ptid related_pid;
  std::string execd_pathname;
};

/// "status->kind = " and the kind's text, for the target log.
std::string target_waitstatus_to_string(const target_waitstatus &status);
