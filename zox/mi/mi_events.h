// What the machine interface reports of the program as it happens: "*running", "*stopped", the
// "=" notifications and the "+download" progress of a load.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

/// Why the program stopped, as the "reason" of a "*stopped" record names it.
enum async_reply_reason : int {
  EXEC_ASYNC_BREAKPOINT_HIT,
  EXEC_ASYNC_WATCHPOINT_TRIGGER,
  EXEC_ASYNC_READ_WATCHPOINT_TRIGGER,
  EXEC_ASYNC_ACCESS_WATCHPOINT_TRIGGER,
  EXEC_ASYNC_FUNCTION_FINISHED,
  EXEC_ASYNC_LOCATION_REACHED,
  EXEC_ASYNC_WATCHPOINT_SCOPE,
  EXEC_ASYNC_END_STEPPING_RANGE,
  EXEC_ASYNC_EXITED_SIGNALLED,
  EXEC_ASYNC_EXITED,
  EXEC_ASYNC_EXITED_NORMALLY,
  EXEC_ASYNC_SIGNAL_RECEIVED,
};

const char *async_reason_lookup(async_reply_reason reason);

/// Attaches the observers that report the program's events; the top-level interpreter does.
void mi_attach_observers();

/// The load progress hook.
void mi_load_progress(std::string_view section_name, ULONGEST sent_so_far, ULONGEST total_section,
                      ULONGEST total_sent, ULONGEST grand_total);
