// Stepping a thread over a breakpoint while the breakpoint stays planted (displaced stepping),
// and single-stepping by planting breakpoints on targets that cannot step (software single-step).

#pragma once

#include "zox/base/defs.h"
#include "zox/target/ptid.h"
#include "zox/target/signals.h"

struct displaced_step_closure;

// Software single-step bookkeeping: which thread planted the breakpoints, and from where.
extern bool singlestep_breakpoints_inserted_p;
extern ptid singlestep_ptid;
extern CORE_ADDR singlestep_pc;
extern ptid saved_singlestep_ptid;
extern bool stepping_past_singlestep_breakpoint;

/// Whether the setting and the architecture allow it, and no record layer is on top.
bool use_displaced_stepping(zoxarch *arch);
bool displaced_step_in_progress();
/// Copies the thread's instruction to the scratch area and points its pc there; 0 when the
/// thread was queued behind another thread's displaced step.
int displaced_step_prepare(ptid thread);
void displaced_step_clear();
/// After the displaced thread stopped: puts the scratch area and the registers right, then
/// starts the queued threads.
void displaced_step_fixup(ptid event_ptid, target_signal signal);
displaced_step_closure *displaced_step_current_closure();
void displaced_step_forget_queue();
/// A thread's ptid changed: the displaced step and the queue follow it.
void displaced_step_ptid_changed(ptid old_ptid, ptid new_ptid);
/// Drops the queued requests of the threads that `which` matches.
void displaced_step_forget_requests(ptid which);

/// Plants the architecture's single-step breakpoints when it has them; answers whether the
/// target must step in hardware instead.
bool maybe_software_singlestep(zoxarch *arch, CORE_ADDR pc);
void remove_inserted_single_step_breakpoints();
