// The four interpreters of the machine interface, "mi1", "mi2", "mi3" and "mi", and the running of
// one input line: parse, execute, answer with one result record, prompt.
//
// Commands write their fields into the current builder; the result record is written only when the
// command returns, after "^done" or "^connected", unless the command resumed the program and
// "^running" was written already when it did.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zox/mi/mi_parse.h"
#include "zox/output/stream.h"

/// Where every record goes: the process's standard output.
extern ui_file *raw_stdout;

// The state of the command being executed.
extern std::string current_token;
/// "^running" has been written for it.
extern bool running_result_record_printed;
/// It asked the program to run.
extern bool mi_proceeded;

/// "-enable-timings" is on, and when the last command timed began.
extern bool do_timings;
extern std::optional<mi_time_record> current_command_ts;

/// Runs one input line; the end of input quits.
void mi_execute_command(std::optional<std::string_view> line, bool from_terminal);

/// Appends ",time={...}" to what `raw_stdout` is given when timings are on.
void mi_print_timing_maybe();

/// The event stream of the top-level interpreter, for notifications.
ui_file *mi_event_stream();

void _initialize_mi_interp();
