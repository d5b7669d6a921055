// Signals in the debugger's own numbering, which targets, the remote protocol, the stop messages
// and the user's commands share, and the tables that decide what an arriving signal does.
//
// Host signals map by name, not by number: the host's numbers differ from the table's.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

enum target_signal : int {
#define SIGNAL(id, name, description, stop, print, pass) TARGET_SIGNAL_##id,
#include "zox/target/signals.def"
#undef SIGNAL
};

/// Rows 0 to this one less are signals proper; the policy tables have that many entries.
inline constexpr int target_signal_count = TARGET_SIGNAL_LAST;

/// The row's name, or "?" for a row without one or a number outside the table.
const char *target_signal_to_name(int sig);
/// The row's description, or that of `TARGET_SIGNAL_UNKNOWN`.
const char *target_signal_to_string(int sig);
/// Exact match against the names of rows 1 to 150; `TARGET_SIGNAL_UNKNOWN` when none.
target_signal target_signal_from_name(std::string_view name);
/// Numbers 1 to 15 coincide with the table; others are an error.
target_signal target_signal_from_command(int number);

target_signal target_signal_from_host(int host_signal);
/// Warns and answers 0 for a signal that the host lacks.
int target_signal_to_host(target_signal sig);
bool target_signal_to_host_p(target_signal sig);
/// The architecture vector's default conversions, which are the two above.
target_signal default_target_signal_from_host(zoxarch *arch, int host_signal);
int default_target_signal_to_host(zoxarch *arch, target_signal sig);

// The policy tables. A number outside the table is treated like `TARGET_SIGNAL_UNKNOWN`.
bool signal_stop_state(int sig);
bool signal_print_state(int sig);
bool signal_pass_state(int sig);
bool signal_stop_update(int sig, bool state);
bool signal_print_update(int sig, bool state);
bool signal_pass_update(int sig, bool state);
