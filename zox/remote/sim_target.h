// The built-in simulator as a layer of the target stack ("target sim").
//
// The simulator runs in the debugger's own process: resuming the target runs the simulated
// processor until it halts, and the simulated program's console output goes to the debugger's
// target-output stream through the host callbacks.

#pragma once

void _initialize_remote_sim();

/// Called as each run of the simulator has ended, before the interrupt handler of the run is put
/// back. Null but in tests, which make interrupts arrive there.
extern void (*zoxsim_run_ended_hook)();
