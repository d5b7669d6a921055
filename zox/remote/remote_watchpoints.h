// The hardware watchpoints of the remote target (see remote_watchpoints.cc).

#pragma once

#include <string_view>

#include "zox/remote/remote_target.h"

struct target_ops;

void fill_remote_watchpoint_ops(target_ops &ops);
/// Reads what a stop reply says of a watchpoint that fired.
void remote_note_stop_reply(std::string_view reply);
/// A new connection knows nothing yet of which requests the stub takes.
void reset_remote_watchpoint_support();
