// Trace runs and the selection of trace frames.

#include "zox/trace/trace_run.h"

#include "zox/base/errors.h"
#include "zox/base/number_text.h"

int traceframe_number = -1;

namespace {

trace_status status_of_run;

}  // namespace

trace_status *current_trace_status() { return &status_of_run; }

int get_traceframe_number() { return traceframe_number; }

bool trace_running_p() { return status_of_run.running && !status_of_run.from_file; }
