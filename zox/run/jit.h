// The interface through which a program that generates code registers in-memory object files.

#pragma once

#include "zox/base/defs.h"

/// Finds the program's descriptor, plants the event breakpoint and loads what is registered.
void jit_inferior_init(zoxarch *arch);
/// After an exec.
void jit_inferior_created_hook();
/// Part of re-setting breakpoints.
void jit_breakpoint_re_set();
/// The event breakpoint was hit: loads or drops the entry the descriptor names.
void jit_event_handler(zoxarch *arch);
