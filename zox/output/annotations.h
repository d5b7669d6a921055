// Markers by which a front end finds the parts of the debugger's ordinary output.
//
// Callers mark every point and `annotation_level` decides what is printed: nothing at 0, source
// positions at 1, everything at 2, and above that only the markers of events.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

// The parts of frames, values, displays, tables and signal reports.
#define MARKER(function, name) void function();
#include "zox/output/annotations.def"
#undef MARKER
void annotate_arg_value(type *value_type);
void annotate_value_begin(type *value_type);
void annotate_value_history_begin(int history_number, type *value_type);
void annotate_field_begin(type *field_type);
void annotate_array_section_begin(int index, type *element_type);
void annotate_elt_rep(unsigned repeat_count);
void annotate_field(int column);

// Events.
void annotate_starting();
void annotate_stopped();
void annotate_exited(int exit_status);
void annotate_signalled();
void annotate_signal();
void annotate_breakpoint(int number);
void annotate_catchpoint(int number);
void annotate_watchpoint(int number);
void annotate_frame_begin(int level, zoxarch *arch, CORE_ADDR pc);
void annotate_error();
void annotate_quit();
void annotate_error_begin();
void annotate_thread_changed();
void annotate_new_thread();
/// Makes the next stop also report that the breakpoints changed.
void annotate_ignore_count_change();
void annotate_frames_invalid();
void breakpoints_changed();

/// The source position; printed at every level, so callers test for level 0 themselves.
void annotate_source(std::string_view file_name, int line, int offset, bool mid_statement,
                     zoxarch *arch, CORE_ADDR pc);

/// Frames the reading of input: the marker named `stage` ("pre-", "" or "post-") and `what`.
void annotate_input(const char *stage, const char *what);

extern void (*deprecated_annotate_signal_hook)();
extern void (*deprecated_annotate_signalled_hook)();

void _initialize_annotate();
