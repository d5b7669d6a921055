// Run control's settings. Enumerated settings hold one of their word constants, so they are
// compared by address.

#pragma once

extern bool non_stop_1;
extern int stop_on_solib_events;
extern bool sched_multi;
extern bool detach_fork;

extern const char follow_fork_mode_child[], follow_fork_mode_parent[];
extern const char *follow_fork_mode_string;
extern const char follow_exec_mode_new[], follow_exec_mode_same[];
extern const char *follow_exec_mode_string;
extern const char schedlock_off[], schedlock_on[], schedlock_step[];
extern const char *scheduler_mode;
extern const char can_use_displaced_stepping_auto[], can_use_displaced_stepping_on[],
    can_use_displaced_stepping_off[];
extern const char *can_use_displaced_stepping;

/// Whether scheduler locking keeps the other threads stopped for this resume.
bool schedlock_applies(bool step);

/// Registers the settings, in the order that run control's start-up gives them.
void register_infrun_settings();
