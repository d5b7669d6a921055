// Trace files: "tsave" and the "tfile" target layer (see trace_file.cc for the format).

#pragma once

/// The size of a trace frame's register block: from the remote target's status reply, or from
/// the trace file being read.
extern int trace_regblock_size;

void initialize_trace_file();
