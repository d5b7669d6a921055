// Watchpoints: breakpoints that stop when the value of an expression changes, is read, or is
// accessed.
//
// A watchpoint's locations are the memory ranges of the values its expression reads, rebuilt from
// the value chain of an evaluation whenever the program is about to run. Software watchpoints have
// locations that are never planted: the program is single-stepped and the expression evaluated
// after each step. A watchpoint on a local expression has a scope breakpoint at its frame's
// return address; when that frame is gone, both go at the next stop.

#pragma once

#include <string_view>

#include "zox/base/defs.h"
#include "zox/breakpoint/bpstat.h"

enum watch_check_result : int {
  wp_deleted = 1,
  wp_value_changed = 2,
  wp_value_not_changed = 3,
};

extern int can_use_hw_watchpoints;

void watch_command(std::string_view arg, bool from_tty);
void rwatch_command(std::string_view arg, bool from_tty);
void awatch_command(std::string_view arg, bool from_tty);
/// Access 0 write, 1 read, 2 either.
void watch_command_1(std::string_view arg, int access, bool from_tty);

/// Rebuilds the locations; with `reparse`, also the expression and the hardware choice.
void update_watchpoint(breakpoint *b, bool reparse);
watch_check_result watchpoint_check(bpstat_link &link);
/// Marks which hardware watchpoints the stop concerns; nonzero when a watchpoint caused it.
int watchpoints_triggered();
bool watchpoint_in_thread_scope(const breakpoint *b);
int hw_watchpoint_used_count(int type, int *other_type_used);
int hardware_watchpoint_inserted_in_range(address_space *aspace, CORE_ADDR address,
                                          ULONGEST length);
int remove_hw_watchpoints();
/// "<unreadable>" for a null value.
void watchpoint_value_print(value *shown, ui_file *stream);
void disable_watchpoints_before_interactive_call_start();
void enable_watchpoints_after_interactive_call_stop();

/// The watchpoint test of a stop: decides the link's stop and print settings.
void bpstat_check_watchpoint(bpstat_link &link);
/// The watchpoint part of a stop message, or `PRINT_UNKNOWN` after printing it.
print_stop_action print_watchpoint_stop(const bpstat_link &link);
/// "Watchpoint N: EXP" and its kin.
void mention_watchpoint(breakpoint *b);

void initialize_watchpoints();
