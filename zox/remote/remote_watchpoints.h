// The hardware watchpoints of the remote target (see remote_watchpoints.cc).

#pragma once

#include <string_view>

#include "zox/base/defs.h"
#include "zox/cli/commands.h"
#include "zox/remote/remote_target.h"

struct target_ops;

void fill_remote_watchpoint_ops(target_ops &ops);
/// Notes whether the last stop was at a watchpoint, and the data address it gave.
void remote_note_watchpoint_stop(bool stopped, CORE_ADDR data_address);
/// A new connection knows nothing yet of which requests the stub takes.
void reset_remote_watchpoint_support();
/// "set remote hardware-watchpoint-limit" and "set remote hardware-breakpoint-limit".
void initialize_remote_watchpoint_limits(cmd_list &set_list, cmd_list &show_list);
