// Trace runs: starting and stopping them, their status, and the selection of a trace frame, after
// which the target layer that holds the frames answers every register and memory read.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

enum trace_stop_reason : int {
  stop_reason_unknown = 0,
  stop_never_run = 1,
  stop_by_tstop = 2,
  stop_buffer_full = 3,
  stop_disconnected = 4,
  stop_passcount = 5,
};

struct trace_status {
  int from_file = 0;
  int running_known = 0;
  int running = 0;
  trace_stop_reason stop_reason = stop_reason_unknown;
  int stopping_tracepoint = 0;  ///< The target's number of the tracepoint whose count ran out.
  int traceframe_count = -1;    ///< -1 when unknown.
  ULONGEST buffer_free = 0;     ///< 0 when unknown.
};

/// What `to_trace_find` is asked to search for.
enum trace_find_kind : int {
  find_number = 0,  ///< A frame by number; -1 leaves trace-frame mode.
  find_pc = 1,
  find_tracepoint = 2,  ///< By the tracepoint's number on the target.
  find_range = 3,       ///< A pc within [first, second].
  find_outside = 4,     ///< A pc outside [first, second].
};

trace_status *current_trace_status();
/// The selected trace frame, -1 for none.
extern int traceframe_number;
int get_traceframe_number();
/// Whether a run is in progress on a live target.
bool trace_running_p();

/// Reads a status line such as "0;tstop:0;tframes:5" into `status`.
void parse_trace_status(std::string_view text, trace_status *status);

/// "tstart", "tstop", "tstatus", "tfind", "tdump" and the setting "disconnected-tracing".
void initialize_trace_run_commands();
