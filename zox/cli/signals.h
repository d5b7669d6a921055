// The signals that the debugger itself receives. Each handler only sets flags; the work is done at
// the next poll, or by the event loop.

#pragma once

/// While the debugger waits for a line, the stop signal is caught so that the terminal can be put
/// right and the prompt shown again afterwards.
void catch_stop_signal(bool catching);
