// The tracing requests of the remote target (see remote_trace.cc).

#pragma once

struct target_ops;

/// What the stub announced in its reply to "qSupported".
extern bool remote_supports_conditional_tracepoints;
extern bool remote_supports_fast_tracepoints;

void fill_remote_trace_ops(target_ops &ops);
