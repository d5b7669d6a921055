// Planting and lifting breakpoint locations through the target stack, hiding the planted
// instructions from memory reads, and what run control asks about the breakpoints at an address.
//
// An insertion pass gathers its failures into one error; when it fails, nothing it planted stays
// behind.

#include "zox/breakpoint/breakpoint.h"

#include <algorithm>
#include <string>

#include "pallum/text.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/number_text.h"
#include "zox/breakpoint/breakpoint_internal.h"
#include "zox/breakpoint/catchpoint.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/solib.h"
#include "zox/run/thread.h"
#include "zox/symtab/overlays.h"
#include "zox/target/memory.h"
#include "zox/target/memory_regions.h"
#include "zox/target/ptid.h"
#include "zox/target/target.h"

const char *always_inserted_mode = "auto";

namespace {

CORE_ADDR placed_before_max;
CORE_ADDR shadow_after_max;

bool location_has_shadow(const bp_location *loc) {
  return loc->kind == bp_loc_software_breakpoint && loc->inserted && loc->placement.shadow_len > 0;
}

/// What one insertion pass has already said.
struct insertion_pass {
  std::string errors = "Warning:\n";
  bool shlib_note_given = false;
  bool hardware_error = false;
};

bool read_only_note_given = false;

/// Software breakpoints cannot be planted in memory that is not read-write: with "auto-hw" on,
/// such a location turns hardware (and back again when the memory becomes writable).
void choose_breakpoint_kind(bp_location *loc) {
  if (loc->owner->type == bp_hardware_breakpoint) return;
  const bool writable = lookup_mem_region(loc->address).attrib.mode == MEM_RW;
  if (automatic_hardware_breakpoints) {
    const bp_location_kind kind =
        writable ? bp_loc_software_breakpoint : bp_loc_hardware_breakpoint;
    if (kind != loc->kind && !read_only_note_given) {
      read_only_note_given = true;
      printf_filtered(
          _("Note: automatically using hardware breakpoints for read-only addresses.\n"));
    }
    loc->kind = kind;
  } else if (loc->kind == bp_loc_software_breakpoint && !writable) {
    warning(_("cannot set software breakpoint at readonly address %s"),
            paddress(loc->arch, loc->address));
  }
}

/// In an overlay section the instruction is also planted at the section's load address, where
/// the overlay manager copies it from; answers false when the run address is not to be planted.
bool plant_in_overlay(bp_location *loc, insertion_pass &pass) {
  if (overlay_debugging == ovly_off || !loc->section || !section_is_overlay(loc->section)) {
    return true;
  }
  if (!overlay_events_enabled) {
    if (loc->kind == bp_loc_hardware_breakpoint) {
      warning(_("hardware breakpoint %d not supported in overlay!"), loc->owner->number);
    } else {
      loc->overlay_placement = bp_placement{};
      loc->overlay_placement.placed_address_space = loc->placement.placed_address_space;
      loc->overlay_placement.placed_address = overlay_unmapped_address(loc->address, loc->section);
      if (target_insert_breakpoint(loc->arch, &loc->overlay_placement) != 0) {
        pass.errors += string_printf("Overlay breakpoint %d failed: in ROM?\n", loc->owner->number);
      }
    }
  }
  return section_is_mapped(loc->section);
}

int insert_bp_location(bp_location *loc, insertion_pass &pass) {
  if (!should_be_inserted(loc) || loc->inserted) return 0;
  loc->placement = bp_placement{};
  loc->placement.placed_address_space = location_aspace(loc);
  loc->placement.placed_address = loc->address;
  if (loc->kind == bp_loc_software_breakpoint || loc->kind == bp_loc_hardware_breakpoint) {
    choose_breakpoint_kind(loc);
    if (!plant_in_overlay(loc, pass)) return 0;
    int status;
    if (loc->kind == bp_loc_hardware_breakpoint) {
      status = target_insert_hw_breakpoint(loc->arch, &loc->placement);
    } else {
      status = target_insert_breakpoint(loc->arch, &loc->placement);
    }
    if (status == 0) {
      loc->inserted = true;
      return 0;
    }
    if (solib_name_from_address(loc->pspace, loc->address)) {
      // A library whose code cannot be written yet: its breakpoints wait, and the resume goes on.
      loc->shlib_disabled = true;
      if (!pass.shlib_note_given) {
        pass.errors += string_printf("Cannot insert breakpoint %d.\n", loc->owner->number);
        pass.errors += "Temporarily disabling shared library breakpoints:\n";
        pass.shlib_note_given = true;
      }
      pass.errors += string_printf("breakpoint #%d\n", loc->owner->number);
      return 0;
    }
    if (loc->kind == bp_loc_hardware_breakpoint) {
      pass.hardware_error = true;
      pass.errors += string_printf("Cannot insert hardware breakpoint %d.\n", loc->owner->number);
    } else {
      pass.errors += string_printf("Cannot insert breakpoint %d.\n", loc->owner->number);
      pass.errors += "Error accessing memory address ";
      pass.errors += paddress(loc->arch, loc->address);
      pass.errors += string_printf(": %s.\n", safe_strerror(status));
    }
    return status;
  }
  if (loc->kind == bp_loc_hardware_watchpoint && loc->owner->disposition != disp_del_at_next_stop) {
    loc->inserted = target_insert_watchpoint(loc->address, loc->length, loc->watch_type) != -1;
    return 0;
  }
  if (loc->owner->type == bp_catchpoint) {
    zox_assert(loc->owner->ops != nullptr && loc->owner->ops->insert != nullptr);
    try {
      loc->owner->ops->insert(loc->owner);
      loc->inserted = true;
    } catch (const zox_error &e) {
      fprintf_unfiltered(zox_stderr, "warning: inserting catchpoint %d: %s\n", loc->owner->number,
                         e.what());
      loc->owner->enable_state = bp_disabled;
    }
  }
  return 0;
}

/// A hardware watchpoint is watched whole or not at all: one whose locations did not all go in
/// has the others lifted again. Answers whether there was one.
bool lift_partly_inserted_watchpoints(insertion_pass &pass) {
  bool any = false;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (!is_hardware_watchpoint(b) || !breakpoint_enabled(b) ||
        b->disposition == disp_del_at_next_stop) {
      continue;
    }
    bool missing = false;
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      missing |= should_be_inserted(loc) && !loc->inserted;
    }
    if (!missing) continue;
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->inserted) remove_bp_location(loc, false);
    }
    pass.errors += string_printf("Could not insert hardware watchpoint %d.\n", b->number);
    any = true;
  }
  return any;
}

/// Lifts every planted location while an error is on its way out; a failure to lift is printed,
/// since the first error is the one to report.
void remove_breakpoints_while_unwinding() {
  try {
    remove_breakpoints();
  } catch (const exception_record &e) {
    exception_print(zox_stderr, e);
  }
}

}  // namespace

bool in_unmapped_overlay(const bp_location *loc) {
  return overlay_debugging != ovly_off && section_is_overlay(loc->section) &&
         !section_is_mapped(loc->section);
}

bool should_be_inserted(const bp_location *loc) {
  const breakpoint *b = loc->owner;
  if (!b || !breakpoint_enabled(b)) return false;
  if (b->disposition == disp_del_at_next_stop) return false;
  if (!loc->enabled || loc->shlib_disabled || loc->duplicate) return false;
  if (loc->pspace && loc->pspace->breakpoints_not_allowed) return false;
  if (is_tracepoint(b)) return false;
  return true;
}

int remove_bp_location(bp_location *loc, bool keep_marked) {
  if (loc->owner->enable_state == bp_permanent) return 0;
  zox_assert(loc->owner->type != bp_none);
  if (loc->kind == bp_loc_software_breakpoint || loc->kind == bp_loc_hardware_breakpoint) {
    int status = 0;
    if (overlay_debugging == ovly_off || !loc->section || !section_is_overlay(loc->section)) {
      status = loc->kind == bp_loc_hardware_breakpoint
                   ? target_remove_hw_breakpoint(loc->arch, &loc->placement)
                   : target_remove_breakpoint(loc->arch, &loc->placement);
    } else {
      if (!overlay_events_enabled) target_remove_breakpoint(loc->arch, &loc->overlay_placement);
      if (loc->inserted) {
        if (loc->kind == bp_loc_hardware_breakpoint) {
          status = target_remove_hw_breakpoint(loc->arch, &loc->placement);
        } else if (section_is_mapped(loc->section)) {
          status = target_remove_breakpoint(loc->arch, &loc->placement);
        }
      }
    }
    // A library that went away took its breakpoints with it.
    if (status && solib_name_from_address(loc->pspace, loc->address)) status = 0;
    if (status) return status;
    loc->inserted = keep_marked;
    return 0;
  }
  if (loc->kind == bp_loc_hardware_watchpoint) {
    loc->inserted = keep_marked;
    target_remove_watchpoint(loc->address, loc->length, loc->watch_type);
    return 0;
  }
  if (loc->owner->type == bp_catchpoint && breakpoint_enabled(loc->owner) && !loc->duplicate) {
    zox_assert(loc->owner->ops != nullptr && loc->owner->ops->remove != nullptr);
    if (const int status = loc->owner->ops->remove(loc->owner)) return status;
    loc->inserted = keep_marked;
  }
  return 0;
}

void insert_breakpoint_locations() {
  refresh_locations();
  insertion_pass pass;
  int failed = 0;
  try {
    for (bp_location *loc : sorted_locations) {
      if (!should_be_inserted(loc) || loc->inserted) continue;
      if (loc->owner->thread != -1 && !valid_thread_id(loc->owner->thread)) continue;
      if (inferior_ptid == null_ptid) continue;
      if (const int status = insert_bp_location(loc, pass)) failed = status;
    }
  } catch (const exception_record &) {
    // A target that throws halfway (a lost or confused peer, an interrupt) must not keep what
    // went in first.
    remove_breakpoints_while_unwinding();
    throw;
  }
  if (lift_partly_inserted_watchpoints(pass)) {
    failed = 1;
    pass.hardware_error = true;
  }
  recompute_shadow_extents();
  if (failed) {
    if (pass.hardware_error) {
      pass.errors += "Could not insert hardware breakpoints:\n"
                     "You may have requested too many hardware breakpoints/watchpoints.\n";
    }
    // Nothing planted stays behind when the resume is abandoned.
    remove_breakpoints();
    target_terminal_ours_for_output();
    if (!pass.errors.empty() && pass.errors.back() == '\n') pass.errors.pop_back();
    error("%s", pass.errors.c_str());
  }
}

/// How far before and after its address a planted instruction can reach, so that hiding them
/// from a memory read looks at few locations.
void recompute_shadow_extents() {
  placed_before_max = shadow_after_max = 0;
  for (const bp_location *loc : sorted_locations) {
    if (!location_has_shadow(loc)) continue;
    const CORE_ADDR start = loc->placement.placed_address;
    const CORE_ADDR end = start + loc->placement.shadow_len;
    zox_assert(loc->address >= start);
    zox_assert(loc->address < end);
    placed_before_max = std::max(placed_before_max, loc->address - start);
    shadow_after_max = std::max(shadow_after_max, end - loc->address);
  }
}

int remove_breakpoint_location(bp_location *loc, bool keep_marked) {
  return remove_bp_location(loc, keep_marked);
}

namespace {

/// Whether a code breakpoint that is enabled (or permanent) has this location at `pc`.
bool live_code_location_at(const bp_location *loc, address_space *aspace, CORE_ADDR pc) {
  if (loc->kind != bp_loc_software_breakpoint && loc->kind != bp_loc_hardware_breakpoint) {
    return false;
  }
  const breakpoint *b = loc->owner;
  if (b->enable_state != bp_enabled && b->enable_state != bp_permanent) return false;
  return address_match(location_aspace(loc), loc->address, aspace, pc) && !in_unmapped_overlay(loc);
}

}  // namespace

breakpoint_here breakpoint_here_p(address_space *aspace, CORE_ADDR pc) {
  refresh_locations();
  bool any = false;
  for (const bp_location *loc : locations_at(pc)) {
    if (!live_code_location_at(loc, aspace, pc)) continue;
    if (loc->owner->enable_state == bp_permanent) return permanent_breakpoint_here;
    any = true;
  }
  return any ? ordinary_breakpoint_here : no_breakpoint_here;
}

bool regular_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc) {
  for (const bp_location *loc : locations_at(pc)) {
    if (loc->kind != bp_loc_software_breakpoint && loc->kind != bp_loc_hardware_breakpoint) {
      continue;
    }
    if (loc->inserted && address_match(location_aspace(loc), loc->address, aspace, pc) &&
        !in_unmapped_overlay(loc)) {
      return true;
    }
  }
  return false;
}

/// The raw breakpoints of a software single-step are planted too, with no location of their own.
bool breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc) {
  return regular_breakpoint_inserted_here_p(aspace, pc) ||
         single_step_breakpoint_inserted_here_p(aspace, pc);
}

bool software_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc) {
  for (const bp_location *loc : locations_at(pc)) {
    if (loc->kind != bp_loc_software_breakpoint) continue;
    if (loc->inserted && address_match(location_aspace(loc), loc->address, aspace, pc) &&
        !in_unmapped_overlay(loc)) {
      return true;
    }
  }
  return single_step_breakpoint_inserted_here_p(aspace, pc);
}

bool breakpoint_thread_match(address_space *aspace, CORE_ADDR pc, ptid which) {
  refresh_locations();
  const int thread = pid_to_thread_id(which);
  std::optional<int> task;
  for (const bp_location *loc : locations_at(pc)) {
    if (!live_code_location_at(loc, aspace, pc)) continue;
    const breakpoint *b = loc->owner;
    if (b->thread != -1 && b->thread != thread) continue;
    if (b->task != 0) {
      if (!task) task = ada_breakpoints.get_task_number(which);
      if (b->task != *task) continue;
    }
    return true;
  }
  return false;
}

void insert_breakpoints() {
  // Hardware watchpoints follow the values they watch; a watchpoint that has not yet seen its
  // value (set before the program ran) takes it and its ranges now.
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (!breakpoint_enabled(b) || !is_watchpoint(b)) continue;
    if (is_hardware_watchpoint(b) || !b->old_value_valid || !b->loc) update_watchpoint(b, false);
  }
  update_global_location_list(true);
  if (!breakpoints_always_inserted_mode()) insert_breakpoint_locations();
}

int remove_breakpoints() {
  int result = 0;
  for (bp_location *loc : sorted_locations) {
    if (loc->inserted) result |= remove_bp_location(loc, false);
  }
  return result;
}

int remove_breakpoints_pid(int pid) {
  inferior *inf = pid ? find_inferior_pid(pid) : nullptr;
  for (bp_location *loc : sorted_locations) {
    if (inf && loc->pspace != inf->pspace) continue;
    if (!loc->inserted) continue;
    if (const int status = remove_bp_location(loc, false)) return status;
  }
  return 0;
}

bool breakpoints_always_inserted_mode() {
  return std::string_view(always_inserted_mode) == "on" ||
         (std::string_view(always_inserted_mode) == "auto" && non_stop);
}

void breakpoint_restore_shadows(zox_byte *buffer, ULONGEST memaddr, LONGEST length) {
  if (sorted_locations.empty()) return;
  std::size_t left = 0, right = sorted_locations.size();
  while (left + 1 < right) {
    const std::size_t mid = (left + right) / 2;
    const CORE_ADDR address = sorted_locations[mid]->address;
    if (address + shadow_after_max >= address && address + shadow_after_max <= memaddr) {
      left = mid;
    } else {
      right = mid;
    }
  }
  for (std::size_t i = left; i < sorted_locations.size(); ++i) {
    const bp_location *loc = sorted_locations[i];
    if (loc->owner->type == bp_none) {
      warning(_("reading through apparently deleted breakpoint #%d?"), loc->owner->number);
    }
    if (loc->address >= placed_before_max && memaddr + length <= loc->address - placed_before_max) {
      break;
    }
    if (!location_has_shadow(loc)) continue;
    if (loc->placement.placed_address_space != current_program_space->aspace) continue;
    const CORE_ADDR start = loc->placement.placed_address;
    const CORE_ADDR end = start + loc->placement.shadow_len;
    const CORE_ADDR from = std::max<CORE_ADDR>(start, memaddr);
    const CORE_ADDR to = std::min<CORE_ADDR>(end, memaddr + length);
    for (CORE_ADDR a = from; a < to; ++a) {
      buffer[a - memaddr] = loc->placement.shadow_contents[a - start];
    }
  }
}
