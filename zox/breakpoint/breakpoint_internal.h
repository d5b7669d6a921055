// What the breakpoint records and their location list, the planting of locations, and the stop
// chain share among themselves.

#pragma once

#include <memory>
#include <span>
#include <vector>

#include "zox/base/defs.h"
#include "zox/breakpoint/breakpoint.h"

/// Every location of every breakpoint, sorted by address; see `refresh_locations`.
extern std::vector<bp_location *> sorted_locations;
/// Places lifted while the threads of a non-stop program run, kept to explain late traps.
extern std::vector<std::unique_ptr<bp_location>> moribund_locations;

/// Brings a list left stale up to date before it is read.
void refresh_locations();
/// Rebuilds the sorted list after a change, planting at once in always-inserted mode.
void update_global_location_list(bool should_insert);
/// The locations at one address.
std::span<bp_location *const> locations_at(CORE_ADDR address);
address_space *location_aspace(const bp_location *loc);
bool address_match(address_space *a1, CORE_ADDR addr1, address_space *a2, CORE_ADDR addr2);

/// Whether the location lies in an overlay section that is not mapped now: overlays share their
/// run addresses, so a trap there belongs to the mapped overlay's breakpoints alone.
bool in_unmapped_overlay(const bp_location *loc);

bool should_be_inserted(const bp_location *loc);
/// Plants every location that should be and is not; an error, after lifting all, if one failed.
void insert_breakpoint_locations();
/// Lifts one location; with `keep_marked` it stays marked inserted. Answers the target's status.
int remove_bp_location(bp_location *loc, bool keep_marked);
/// How far before and after its address a planted instruction reaches, over the whole list.
void recompute_shadow_extents();

/// Notes that the program is resumed while breakpoint commands run.
void breakpoint_about_to_proceed();
