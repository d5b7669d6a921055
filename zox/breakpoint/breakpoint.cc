// Breakpoint records, the global location list, planting and lifting, and the stop chain.

#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/catchpoint.h"

#include <algorithm>
#include <cerrno>

#include "pallum/scope.h"
#include "quv/core/target.h"
#include "zox/base/exceptions.h"
#include "zox/base/observers.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/pending.h"
#include "zox/cli/script.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/solib.h"
#include "zox/run/thread.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/target/memory_regions.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"

breakpoint *breakpoint_chain;
int breakpoint_count;

namespace {

/// Every location of every breakpoint, sorted by address. While nothing is planted the list is
/// only rebuilt when someone reads it (`stale` then holds, and the list is empty), so that setting
/// thousands of breakpoints does not sort them all after each one.
std::vector<bp_location *> locations;
bool locations_stale = false;
void refresh_locations();
void recompute_shadow_extents();
CORE_ADDR placed_before_max;
CORE_ADDR shadow_after_max;
int internal_breakpoint_number = -1;
bool executing_breakpoint_commands;
bool breakpoint_proceeded;
std::vector<std::unique_ptr<breakpoint>> owned_breakpoints;

/// Places of breakpoints that were lifted while the threads of a non-stop program run: a thread
/// may have trapped on one before it went and report the trap only later, which must then not
/// look like a signal of the program's own. Each lives for a number of stop events. The record
/// is a copy of the lifted location, which its breakpoint's list still owns and frees.
std::vector<std::unique_ptr<bp_location>> moribund_locations;

/// The first location of the sorted list at or after `address`.
std::vector<bp_location *>::iterator first_location_from(CORE_ADDR address) {
  return std::lower_bound(
      locations.begin(), locations.end(), address,
      [](const bp_location *loc, CORE_ADDR wanted) { return loc->address < wanted; });
}

/// The locations at one address: the list is sorted by address, so a binary search finds them.
std::span<bp_location *const> locations_at(CORE_ADDR address) {
  auto first = first_location_from(address);
  auto last = std::find_if(first, locations.end(),
                           [&](const bp_location *loc) { return loc->address != address; });
  return std::span<bp_location *const>(first, last);
}

/// Takes a location that is being freed out of the sorted list, if it is there.
void drop_from_sorted_list(const bp_location *gone) {
  for (auto it = first_location_from(gone->address);
       it != locations.end() && (*it)->address == gone->address; ++it) {
    if (*it == gone) {
      locations.erase(it);
      return;
    }
  }
}

bool location_has_shadow(const bp_location *loc) {
  return loc->kind == bp_loc_software_breakpoint && loc->inserted && loc->placement.shadow_len > 0;
}

address_space *location_aspace(const bp_location *loc) {
  return loc->pspace ? loc->pspace->aspace : nullptr;
}

bool address_match(address_space *a1, CORE_ADDR addr1, address_space *a2, CORE_ADDR addr2) {
  return addr1 == addr2 && a1 == a2;
}

bool locations_match(const bp_location *a, const bp_location *b) {
  const bool hw_a = is_hardware_watchpoint(a->owner);
  const bool hw_b = is_hardware_watchpoint(b->owner);
  if (hw_a != hw_b) return false;
  if (hw_a) {
    return a->owner->type == b->owner->type && location_aspace(a) == location_aspace(b) &&
           a->address == b->address && a->length == b->length;
  }
  return address_match(location_aspace(a), a->address, location_aspace(b), b->address);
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

/// The order of the global list: address, then the permanent one, then the lowest number.
bool location_before(const bp_location *a, const bp_location *b) {
  if (a->address != b->address) return a->address < b->address;
  const bool perm_a = a->owner->enable_state == bp_permanent;
  const bool perm_b = b->owner->enable_state == bp_permanent;
  if (perm_a != perm_b) return perm_a;
  if (a->owner->number != b->owner->number) {
    // Numbered user breakpoints come before internal and momentary ones.
    if ((a->owner->number > 0) != (b->owner->number > 0)) return a->owner->number > 0;
    return a->owner->number > 0 ? a->owner->number < b->owner->number
                                : a->owner->number > b->owner->number;
  }
  return a < b;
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

void insert_breakpoint_locations() {
  refresh_locations();
  insertion_pass pass;
  int failed = 0;
  try {
    for (bp_location *loc : locations) {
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

void mark_duplicates() {
  const bp_location *first[4] = {};
  for (bp_location *loc : locations) {
    breakpoint *b = loc->owner;
    if (!(b->enable_state == bp_enabled || b->enable_state == bp_permanent)) continue;
    if (!loc->enabled || loc->shlib_disabled || !breakpoint_address_is_meaningful(b)) continue;
    // Owners that are never planted take no part: they must not hide one that is.
    if (b->disposition == disp_del_at_next_stop || is_tracepoint(b)) continue;
    int category = 3;
    if (b->type == bp_hardware_watchpoint) category = 0;
    if (b->type == bp_read_watchpoint) category = 1;
    if (b->type == bp_access_watchpoint) category = 2;
    if (b->enable_state == bp_permanent && !loc->inserted) {
      internal_error(__FILE__, __LINE__,
                     _("allegedly permanent breakpoint is not actually inserted"));
    }
    const bp_location *&slot = first[category];
    if (!slot || !locations_match(slot, loc) ||
        (overlay_debugging != ovly_off && slot->section != loc->section)) {
      slot = loc;
      loc->duplicate = false;
    } else {
      loc->duplicate = true;
      if (slot->owner->enable_state == bp_permanent && loc->inserted &&
          b->enable_state != bp_permanent) {
        internal_error(__FILE__, __LINE__,
                       _("another breakpoint was inserted on top of a permanent breakpoint"));
      }
    }
  }
}

/// A location that goes away after being lifted stays moribund in non-stop mode, where other
/// threads run on and may have trapped on it already. Only a location whose address means
/// something can explain a trap at a pc; hardware watchpoints are found through the data address.
void keep_moribund_if_running(const bp_location &lifted) {
  const breakpoint *owner = lifted.owner;
  if (!non_stop || !owner || !breakpoint_address_is_meaningful(owner) ||
      is_hardware_watchpoint(owner)) {
    return;
  }
  auto kept = std::make_unique<bp_location>(lifted);
  kept->next = nullptr;
  kept->owner = nullptr;
  kept->cond.reset();
  kept->function_name.reset();
  kept->inserted = false;
  kept->duplicate = false;
  kept->events_to_retire = 3 * (thread_count() + 1);
  moribund_locations.push_back(std::move(kept));
}

/// A stop chain that a location explained must not keep pointing at it once it is freed.
void forget_stop_chain_references(const bp_location *gone) {
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    for (bpstat_link &link : tp->stop_bpstat.links) {
      if (link.location == gone) link.location = nullptr;
    }
  }
}

/// Frees the moribund locations that `doomed` picks.
void free_moribund_locations_if(function_ref<bool(bp_location *)> doomed) {
  for (std::size_t i = 0; i < moribund_locations.size();) {
    bp_location *loc = moribund_locations[i].get();
    if (!doomed(loc)) {
      ++i;
      continue;
    }
    forget_stop_chain_references(loc);
    // The last one takes the freed one's place and is looked at next.
    moribund_locations[i] = std::move(moribund_locations.back());
    moribund_locations.pop_back();
  }
}

/// Rebuilds the sorted list; a location that goes away or should no longer be planted is lifted,
/// unless a duplicate at its place takes over its planted instruction.
void rebuild_location_list(bool should_insert) {
  locations_stale = false;
  std::vector<bp_location *> old = std::move(locations);
  locations.clear();
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    for (bp_location *loc = b->loc; loc; loc = loc->next) locations.push_back(loc);
  }
  std::sort(locations.begin(), locations.end(), location_before);
  for (bp_location *loc : locations) loc->duplicate = false;
  mark_duplicates();

  for (bp_location *loc : old) {
    if (!loc->inserted) continue;
    const std::span<bp_location *const> same_place = locations_at(loc->address);
    const bool wanted = std::find(same_place.begin(), same_place.end(), loc) != same_place.end();
    if (wanted && should_be_inserted(loc)) continue;
    bool taken_over = false;
    if (loc->owner && breakpoint_address_is_meaningful(loc->owner)) {
      for (bp_location *other : same_place) {
        if (other == loc || other->inserted || !locations_match(other, loc)) continue;
        if (!should_be_inserted(other)) continue;
        other->inserted = true;
        other->placement = loc->placement;
        taken_over = true;
        break;
      }
    }
    if (!taken_over && remove_bp_location(loc, false)) {
      printf_filtered(_("warning: Error removing breakpoint %d\n"),
                      loc->owner ? loc->owner->number : 0);
    }
    loc->inserted = false;
    if (!wanted && !taken_over) keep_moribund_if_running(*loc);
  }
  recompute_shadow_extents();
  if (breakpoints_always_inserted_mode() && should_insert && have_live_inferiors()) {
    insert_breakpoint_locations();
  }
}

/// How far before and after its address a planted instruction can reach, so that hiding them
/// from a memory read looks at few locations.
void recompute_shadow_extents() {
  placed_before_max = shadow_after_max = 0;
  for (const bp_location *loc : locations) {
    if (!location_has_shadow(loc)) continue;
    const CORE_ADDR start = loc->placement.placed_address;
    const CORE_ADDR end = start + loc->placement.shadow_len;
    zox_assert(loc->address >= start);
    zox_assert(loc->address < end);
    placed_before_max = std::max(placed_before_max, loc->address - start);
    shadow_after_max = std::max(shadow_after_max, end - loc->address);
  }
}

/// Brings a list left stale up to date before it is read.
void refresh_locations() {
  if (locations_stale) rebuild_location_list(false);
}

void update_global_location_list(bool should_insert) {
  const bool plants = breakpoints_always_inserted_mode() && should_insert && have_live_inferiors();
  if (!plants && std::none_of(locations.begin(), locations.end(),
                              [](const bp_location *loc) { return loc->inserted; })) {
    // Nothing is planted, so nothing needs lifting: the rebuild can wait for the next reader.
    locations.clear();
    locations_stale = true;
    return;
  }
  rebuild_location_list(should_insert);
}

void update_global_location_list_nothrow(bool should_insert) {
  try {
    update_global_location_list(should_insert);
  } catch (const zox_error &) {
  }
}

void free_locations(breakpoint *b) {
  for (bp_location *loc = b->loc, *next; loc; loc = next) {
    next = loc->next;
    delete loc;
  }
  b->loc = nullptr;
}

bp_location *allocate_location(breakpoint *b) {
  auto *loc = new bp_location;
  loc->owner = b;
  switch (b->type) {
  case bp_hardware_breakpoint: loc->kind = bp_loc_hardware_breakpoint; break;
  case bp_hardware_watchpoint:
  case bp_read_watchpoint:
  case bp_access_watchpoint: loc->kind = bp_loc_hardware_watchpoint; break;
  case bp_watchpoint:
  case bp_catchpoint: loc->kind = bp_loc_other; break;
  case bp_none: internal_error(__FILE__, __LINE__, _("unknown breakpoint type"));
  default: loc->kind = bp_loc_software_breakpoint; break;
  }
  return loc;
}

/// The stop-chain class of a link, for folding.
int link_class(const bpstat_link &link, bool &call_dummy) {
  if (!link.location && !link.breakpoint_at) return -1;
  breakpoint *b = link.location ? link.location->owner : link.breakpoint_at;
  if (!b) return 3;
  switch (b->type) {
  case bp_none: return -1;
  case bp_breakpoint:
  case bp_hardware_breakpoint:
  case bp_until:
  case bp_finish: return link.stop ? (link.print ? 5 : 4) : 3;
  case bp_watchpoint:
  case bp_hardware_watchpoint:
  case bp_read_watchpoint:
  case bp_access_watchpoint: return link.stop ? (link.print ? 2 : 1) : 0;
  case bp_longjmp: return 6;
  case bp_longjmp_resume: return 7;
  case bp_step_resume: return link.stop ? 8 : 3;
  case bp_call_dummy: call_dummy = true; return 4;
  case bp_shlib_event: return 9;
  case bp_catchpoint: return link.stop ? (link.print ? 5 : 4) : 0;
  case bp_jit_event: return 10;
  case bp_watchpoint_scope:
  case bp_thread_event:
  case bp_overlay_event:
  case bp_longjmp_master: return 3;
  case bp_tracepoint:
  case bp_fast_tracepoint:
    internal_error(__FILE__, __LINE__, _("bpstat_what: tracepoint encountered"));
  }
  return -1;
}

constexpr bpstat_what_main_action what_table[11][9] = {
#define A(n) static_cast<bpstat_what_main_action>(n)
    {A(0), A(1), A(2), A(3), A(4), A(5), A(6), A(7), A(8)},
    {A(1), A(1), A(2), A(1), A(1), A(1), A(6), A(7), A(8)},
    {A(2), A(2), A(2), A(2), A(2), A(2), A(6), A(7), A(8)},
    {A(3), A(1), A(2), A(3), A(4), A(4), A(6), A(7), A(8)},
    {A(1), A(1), A(2), A(1), A(1), A(1), A(6), A(7), A(8)},
    {A(2), A(2), A(2), A(2), A(2), A(2), A(6), A(7), A(8)},
    {A(4), A(1), A(2), A(4), A(4), A(2), A(6), A(7), A(8)},
    {A(5), A(1), A(2), A(2), A(2), A(2), A(6), A(7), A(8)},
    {A(6), A(6), A(6), A(6), A(6), A(6), A(6), A(6), A(6)},
    {A(7), A(7), A(7), A(7), A(7), A(7), A(6), A(7), A(7)},
    {A(8), A(8), A(8), A(8), A(8), A(8), A(6), A(8), A(8)},
#undef A
};

}  // namespace

void breakpoint_adjustment_warning(CORE_ADDR from, CORE_ADDR to, int number, bool have_number) {
  const std::string was = hex_string_custom(from, 8);
  const std::string now = hex_string_custom(to, 8);
  if (have_number) {
    warning(_("Breakpoint %d address previously adjusted from %s to %s."), number, was.c_str(),
            now.c_str());
  } else {
    warning(_("Breakpoint address adjusted from %s to %s."), was.c_str(), now.c_str());
  }
}

CORE_ADDR adjust_breakpoint_address(zoxarch *arch, CORE_ADDR address, bptype type) {
  if (!arch || !zoxarch_adjust_breakpoint_address_p(arch) || type == bp_catchpoint ||
      (type >= bp_watchpoint && type <= bp_access_watchpoint)) {
    return address;
  }
  const CORE_ADDR adjusted = zoxarch_adjust_breakpoint_address(arch, address);
  if (adjusted != address) breakpoint_adjustment_warning(address, adjusted, 0, false);
  return adjusted;
}

namespace {

print_stop_action print_breakpoint_stop(const bpstat_link &link) {
  breakpoint *b = link.location ? link.location->owner : link.breakpoint_at;
  if (!b) return PRINT_UNKNOWN;
  if (b->ops && b->ops->print_it) return b->ops->print_it(b);
  if (is_watchpoint(b)) return print_watchpoint_stop(link);
  const bool mi = ui_out_is_mi_like_p(uiout);
  switch (b->type) {
  case bp_breakpoint:
  case bp_hardware_breakpoint:
    if (const bp_location *loc = link.location; loc && loc->address != loc->requested_address) {
      breakpoint_adjustment_warning(loc->requested_address, loc->address, b->number, true);
    }
    annotate_breakpoint(b->number);
    ui_out_text(uiout, b->disposition == disp_del ? "\nTemporary breakpoint " : "\nBreakpoint ");
    if (mi) {
      ui_out_field_string(uiout, "reason", "breakpoint-hit");
      ui_out_field_string(uiout, "disp", bpdisp_text(b->disposition));
    }
    ui_out_field_int(uiout, "bkptno", b->number);
    ui_out_text(uiout, ", ");
    return PRINT_SRC_AND_LOC;
  case bp_until:
    if (mi) ui_out_field_string(uiout, "reason", "location-reached");
    return PRINT_UNKNOWN;
  case bp_finish:
    if (mi) ui_out_field_string(uiout, "reason", "function-finished");
    return PRINT_UNKNOWN;
  case bp_shlib_event:
    printf_filtered(_("Stopped due to shared library event\n"));
    return PRINT_NOTHING;
  case bp_thread_event:
    printf_filtered(_("Thread Event Breakpoint: zox should not stop!\n"));
    return PRINT_NOTHING;
  case bp_overlay_event:
    printf_filtered(_("Overlay Event Breakpoint: zox should not stop!\n"));
    return PRINT_NOTHING;
  case bp_longjmp_master:
    printf_filtered(_("Longjmp Master Breakpoint: zox should not stop!\n"));
    return PRINT_NOTHING;
  default: return PRINT_UNKNOWN;
  }
}

bool condition_is_false(const std::shared_ptr<expression> &cond) {
  return !evaluate_condition(*cond);
}

void breakpoint_about_to_proceed() {
  if (inferior_ptid != null_ptid) {
    thread_info *tp = find_thread_ptid(inferior_ptid);
    if (tp && tp->in_infcall) return;
  }
  breakpoint_proceeded = true;
}

}  // namespace

const char *bpdisp_text(bpdisp disposition) {
  static constexpr const char *texts[] = {"del", "dstp", "dis", "keep"};
  return texts[disposition];
}

breakpoint::breakpoint() = default;
breakpoint::~breakpoint() { free_locations(this); }

void delete_breakpoints_if(function_ref<bool(breakpoint *)> doomed) {
  // Deleting one of a watchpoint and its scope breakpoint deletes the other, so the victims are
  // chosen first and a partner already gone is skipped.
  std::vector<breakpoint *> victims;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (doomed(b)) victims.push_back(b);
  }
  std::vector<breakpoint *> gone;
  for (breakpoint *b : victims) {
    if (std::find(gone.begin(), gone.end(), b) != gone.end()) continue;
    if (b->related_breakpoint) gone.push_back(b->related_breakpoint);
    delete_breakpoint(b);
  }
}

detached_locations::detached_locations(breakpoint *b) : first_(std::exchange(b->loc, nullptr)) {}

detached_locations::~detached_locations() {
  for (bp_location *loc = first_, *next; loc; loc = next) {
    next = loc->next;
    if (loc->inserted) {
      // Only an error before the rebuild leaves one planted; it is on its way out already.
      try {
        remove_bp_location(loc, false);
      } catch (const exception_record &e) {
        exception_print(zox_stderr, e);
      }
    }
    drop_from_sorted_list(loc);
    forget_stop_chain_references(loc);
    delete loc;
  }
}

void discard_breakpoint_locations(breakpoint *b) {
  for (bp_location *loc = b->loc; loc; loc = loc->next) {
    if (loc->inserted) remove_bp_location(loc, false);
    loc->inserted = false;
    std::erase(locations, loc);
  }
  free_locations(b);
}

breakpoint *get_breakpoint(int number) {
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (b->number == number) return b;
  }
  return nullptr;
}

bool breakpoint_enabled(const breakpoint *b) { return b->enable_state == bp_enabled; }

bool user_breakpoint_p(const breakpoint *b) {
  switch (b->type) {
  case bp_breakpoint:
  case bp_hardware_breakpoint:
  case bp_watchpoint:
  case bp_hardware_watchpoint:
  case bp_read_watchpoint:
  case bp_access_watchpoint:
  case bp_catchpoint:
  case bp_tracepoint:
  case bp_fast_tracepoint: return true;
  default: return false;
  }
}

bool breakpoint_address_is_meaningful(const breakpoint *b) {
  return b->type != bp_watchpoint && b->type != bp_catchpoint;
}

bool is_tracepoint(const breakpoint *b) {
  return b->type == bp_tracepoint || b->type == bp_fast_tracepoint;
}

bool is_hardware_watchpoint(const breakpoint *b) {
  return b->type == bp_hardware_watchpoint || b->type == bp_read_watchpoint ||
         b->type == bp_access_watchpoint;
}

bool is_watchpoint(const breakpoint *b) {
  return b->type == bp_watchpoint || is_hardware_watchpoint(b);
}

const char *bptype_string(bptype type) {
  struct row {
    bptype type;
    const char *description;
  };
  static constexpr row bptypes[] = {
      {bp_none, "?deleted?"},
      {bp_breakpoint, "breakpoint"},
      {bp_hardware_breakpoint, "hw breakpoint"},
      {bp_until, "until"},
      {bp_finish, "finish"},
      {bp_watchpoint, "watchpoint"},
      {bp_hardware_watchpoint, "hw watchpoint"},
      {bp_read_watchpoint, "read watchpoint"},
      {bp_access_watchpoint, "acc watchpoint"},
      {bp_longjmp, "longjmp"},
      {bp_longjmp_resume, "longjmp resume"},
      {bp_step_resume, "step resume"},
      {bp_watchpoint_scope, "watchpoint scope"},
      {bp_call_dummy, "call dummy"},
      {bp_shlib_event, "shlib events"},
      {bp_thread_event, "thread events"},
      {bp_overlay_event, "overlay events"},
      {bp_longjmp_master, "longjmp master"},
      {bp_catchpoint, "catchpoint"},
      {bp_tracepoint, "tracepoint"},
      {bp_fast_tracepoint, "fast tracepoint"},
      {bp_jit_event, "jit events"},
  };
  const auto index = static_cast<std::size_t>(type);
  if (index >= std::size(bptypes) || bptypes[index].type != type) {
    internal_error(__FILE__, __LINE__, _("bptypes table does not describe type #%d."),
                   static_cast<int>(type));
  }
  return bptypes[index].description;
}

breakpoint *set_raw_breakpoint_without_location(zoxarch *arch, bptype type) {
  auto b = std::make_unique<breakpoint>();
  b->type = type;
  b->arch = arch;
  // A re-set parses the location text as it was parsed when it was typed.
  b->lang = current_language->language;
  b->input_radix = static_cast<int>(input_radix);
  b->pspace = current_program_space;
  breakpoint *raw = b.get();
  owned_breakpoints.push_back(std::move(b));
  breakpoint **tail = &breakpoint_chain;
  while (*tail) tail = &(*tail)->next;
  *tail = raw;
  return raw;
}

bp_location *add_location_to_breakpoint(breakpoint *b, const symtab_and_line &sal) {
  bp_location *loc = allocate_location(b);
  bp_location **tail = &b->loc;
  while (*tail) tail = &(*tail)->next;
  *tail = loc;
  loc->requested_address = sal.pc;
  loc->arch = b->arch;
  loc->address = adjust_breakpoint_address(loc->arch, sal.pc, b->type);
  loc->pspace = sal.pspace ? sal.pspace : current_program_space;
  loc->section = sal.section;
  partial_function function;
  if ((b->type == bp_breakpoint || b->type == bp_hardware_breakpoint || is_tracepoint(b)) &&
      find_pc_partial_function(loc->address, &function) && function.name) {
    loc->function_name = function.name;
  }
  return loc;
}

breakpoint *set_raw_breakpoint(zoxarch *arch, const symtab_and_line &sal, bptype type) {
  breakpoint *b = set_raw_breakpoint_without_location(arch, type);
  add_location_to_breakpoint(b, sal);
  if (sal.pspace) b->pspace = sal.pspace;
  if (sal.symtab) b->source_file = std::string(sal.symtab->filename);
  b->line_number = sal.line;
  breakpoints_changed();
  return b;
}

void delete_breakpoint(breakpoint *b) {
  if (!b) return;
  if (b->type == bp_none) {
    warning(_("Deleting apparently deleted breakpoint #%d?"), b->number);
  }
  // A watchpoint and its scope breakpoint go together, and neither is left pointing at the other.
  if (breakpoint *partner = std::exchange(b->related_breakpoint, nullptr)) {
    partner->related_breakpoint = nullptr;
    delete_breakpoint(partner);
  }
  observer_notify_breakpoint_deleted(b->number);
  for (breakpoint **link = &breakpoint_chain; *link; link = &(*link)->next) {
    if (*link == b) {
      *link = b->next;
      break;
    }
  }
  bpstat_remove_breakpoint_references(b);
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    if (tp->step_resume_breakpoint == b) tp->step_resume_breakpoint = nullptr;
  }
  // Unlink the locations so that the rebuild lifts what is planted before they are freed.
  std::vector<bp_location *> gone;
  for (bp_location *loc = b->loc; loc; loc = loc->next) gone.push_back(loc);
  update_global_location_list_nothrow(false);
  for (bp_location *loc : gone) {
    if (loc->inserted) remove_bp_location(loc, false);
  }
  b->type = bp_none;
  std::erase_if(owned_breakpoints, [&](const auto &owned) { return owned.get() == b; });
}

void disable_breakpoint(breakpoint *b) {
  if (b->type == bp_watchpoint_scope || b->enable_state == bp_permanent) return;
  b->enable_state = bp_disabled;
  update_global_location_list(false);
  observer_notify_breakpoint_modified(b->number);
}

void enable_breakpoint_disp(breakpoint *b, bpdisp disposition) {
  if (b->type == bp_hardware_breakpoint) check_hardware_breakpoint_room();
  if (is_watchpoint(b)) {
    try {
      update_watchpoint(b, true);
    } catch (const zox_error &e) {
      zox_flush(zox_stdout);
      fprintf_unfiltered(zox_stderr, _("Cannot enable watchpoint %d: "), b->number);
      exception_print(zox_stderr, e);
      return;
    }
  }
  if (b->enable_state != bp_permanent) b->enable_state = bp_enabled;
  b->disposition = disposition;
  update_global_location_list(true);
  breakpoints_changed();
  observer_notify_breakpoint_modified(b->number);
}

void enable_breakpoint(breakpoint *b) { enable_breakpoint_disp(b, b->disposition); }

void update_breakpoint_locations() { update_global_location_list(true); }
void update_breakpoint_locations_quietly() { update_global_location_list_nothrow(true); }
void update_breakpoint_locations_without_inserting() { update_global_location_list_nothrow(false); }

int remove_breakpoint_location(bp_location *loc, bool keep_marked) {
  return remove_bp_location(loc, keep_marked);
}

breakpoint_here breakpoint_here_p(address_space *aspace, CORE_ADDR pc) {
  refresh_locations();
  bool any = false;
  for (const bp_location *loc : locations_at(pc)) {
    if (loc->kind != bp_loc_software_breakpoint && loc->kind != bp_loc_hardware_breakpoint) {
      continue;
    }
    const breakpoint *b = loc->owner;
    if (b->enable_state != bp_enabled && b->enable_state != bp_permanent) continue;
    if (!address_match(location_aspace(loc), loc->address, aspace, pc)) continue;
    if (b->enable_state == bp_permanent) return permanent_breakpoint_here;
    any = true;
  }
  return any ? ordinary_breakpoint_here : no_breakpoint_here;
}

bool moribund_breakpoint_here_p(address_space *aspace, CORE_ADDR pc) {
  return std::any_of(moribund_locations.begin(), moribund_locations.end(), [&](const auto &loc) {
    return address_match(location_aspace(loc.get()), loc->address, aspace, pc);
  });
}

void breakpoint_retire_moribund() {
  free_moribund_locations_if([](bp_location *loc) { return loc->events_to_retire-- == 1; });
}

void discard_moribund_locations(program_space *pspace) {
  free_moribund_locations_if([&](bp_location *loc) { return loc->pspace == pspace; });
}

bool regular_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc) {
  for (const bp_location *loc : locations_at(pc)) {
    if (loc->kind != bp_loc_software_breakpoint && loc->kind != bp_loc_hardware_breakpoint) {
      continue;
    }
    if (loc->inserted && address_match(location_aspace(loc), loc->address, aspace, pc)) {
      return true;
    }
  }
  return false;
}

bool breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc) {
  return regular_breakpoint_inserted_here_p(aspace, pc);
}

bool software_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc) {
  for (const bp_location *loc : locations_at(pc)) {
    if (loc->kind != bp_loc_software_breakpoint) continue;
    if (loc->inserted && address_match(location_aspace(loc), loc->address, aspace, pc)) {
      return true;
    }
  }
  return false;
}

bool breakpoint_thread_match(address_space *aspace, CORE_ADDR pc, ptid which) {
  refresh_locations();
  const int thread = pid_to_thread_id(which);
  std::optional<int> task;
  for (const bp_location *loc : locations_at(pc)) {
    if (loc->kind != bp_loc_software_breakpoint && loc->kind != bp_loc_hardware_breakpoint) {
      continue;
    }
    const breakpoint *b = loc->owner;
    if (b->enable_state != bp_enabled && b->enable_state != bp_permanent) continue;
    if (!address_match(location_aspace(loc), loc->address, aspace, pc)) continue;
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
  for (bp_location *loc : locations) {
    if (loc->inserted) result |= remove_bp_location(loc, false);
  }
  return result;
}

int remove_breakpoints_pid(int pid) {
  inferior *inf = pid ? find_inferior_pid(pid) : nullptr;
  for (bp_location *loc : locations) {
    if (inf && loc->pspace != inf->pspace) continue;
    if (!loc->inserted) continue;
    if (const int status = remove_bp_location(loc, false)) return status;
  }
  return 0;
}

const char *always_inserted_mode = "auto";

bool breakpoints_always_inserted_mode() {
  return std::string_view(always_inserted_mode) == "on" ||
         (std::string_view(always_inserted_mode) == "auto" && non_stop);
}

void breakpoint_restore_shadows(zox_byte *buffer, ULONGEST memaddr, LONGEST length) {
  if (locations.empty()) return;
  std::size_t left = 0, right = locations.size();
  while (left + 1 < right) {
    const std::size_t mid = (left + right) / 2;
    const CORE_ADDR address = locations[mid]->address;
    if (address + shadow_after_max >= address && address + shadow_after_max <= memaddr) {
      left = mid;
    } else {
      right = mid;
    }
  }
  for (std::size_t i = left; i < locations.size(); ++i) {
    const bp_location *loc = locations[i];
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

void breakpoint_init_inferior(inf_context context) {
  for (bp_location *loc : locations) {
    if (loc->pspace == current_program_space && loc->owner->enable_state != bp_permanent) {
      loc->inserted = false;
    }
  }
  delete_breakpoints_if([](breakpoint *b) {
    if (b->loc && b->loc->pspace != current_program_space) return false;
    return b->type == bp_call_dummy || b->type == bp_watchpoint_scope ||
           (is_watchpoint(b) && b->exp_block);
  });
  if (context == inf_starting) {
    for (breakpoint *b = breakpoint_chain; b; b = b->next) {
      if (!is_watchpoint(b) || (b->loc && b->loc->pspace != current_program_space)) continue;
      b->old_value.reset();
      b->old_value_valid = false;
    }
  }
  // No thread of the old program is left to report a late trap.
  free_moribund_locations_if([](bp_location *) { return true; });
}

void breakpoint_auto_delete(const bpstat &chain) {
  for (const bpstat_link &link : chain.links) {
    if (link.stop && link.breakpoint_at && link.breakpoint_at->disposition == disp_del) {
      if (breakpoint *b = link.breakpoint_at) delete_breakpoint(b);
    }
  }
  delete_breakpoints_if([](breakpoint *b) { return b->disposition == disp_del_at_next_stop; });
}

breakpoint *set_momentary_breakpoint(zoxarch *arch, const symtab_and_line &sal, frame_id frame,
                                     bptype type) {
  zox_assert(!frame_id_inlined_p(frame));
  breakpoint *b = set_raw_breakpoint(arch, sal, type);
  b->enable_state = bp_enabled;
  b->disposition = disp_keep;
  b->frame = frame;
  if (in_thread_list(inferior_ptid)) b->thread = pid_to_thread_id(inferior_ptid);
  update_global_location_list_nothrow(true);
  return b;
}

breakpoint *set_momentary_breakpoint_at_pc(zoxarch *arch, CORE_ADDR pc, bptype type) {
  symtab_and_line sal = find_pc_line(pc, false);
  sal.pc = pc;
  sal.explicit_pc = true;
  return set_momentary_breakpoint(arch, sal, null_frame_id, type);
}

breakpoint *create_internal_breakpoint(zoxarch *arch, CORE_ADDR address, bptype type) {
  symtab_and_line sal;
  sal.pc = address;
  sal.pspace = current_program_space;
  breakpoint *b = set_raw_breakpoint(arch, sal, type);
  b->number = internal_breakpoint_number--;
  b->disposition = disp_keep;
  return b;
}

void delete_longjmp_breakpoint(int thread) {
  ALL_BREAKPOINTS_SAFE(b, next) {
    if (b->type == bp_longjmp && b->thread == thread) delete_breakpoint(b);
  }
}

void set_longjmp_breakpoint(int thread) {
  // Clones of the masters on the longjmp functions; the architecture makes masters only when it
  // can find where a longjmp goes.
  std::vector<breakpoint *> masters;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (b->type == bp_longjmp_master && b->pspace == current_program_space && b->loc) {
      masters.push_back(b);
    }
  }
  for (breakpoint *master : masters) {
    symtab_and_line sal;
    sal.pc = master->loc->address;
    sal.pspace = master->loc->pspace;
    breakpoint *clone = set_raw_breakpoint(master->arch, sal, bp_longjmp);
    clone->number = internal_breakpoint_number--;
    clone->thread = thread;
  }
  update_global_location_list_nothrow(false);
}
void disable_overlay_breakpoints() {
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (b->type == bp_overlay_event) b->enable_state = bp_disabled;
  }
  overlay_events_enabled = false;
  update_global_location_list(false);
}
void enable_overlay_breakpoints() {
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (b->type == bp_overlay_event) b->enable_state = bp_enabled;
  }
  overlay_events_enabled = true;
  update_global_location_list(true);
}

void check_hardware_breakpoint_room() {
  const int room = current_target.to_can_use_hw_breakpoint(bp_hardware_breakpoint,
                                                           hw_breakpoint_used_count() + 1, 0);
  if (room == 0) error(_("No hardware breakpoint support in the target."));
  if (room < 0) error(_("Hardware breakpoints used exceeds limit."));
}

int hw_breakpoint_used_count() {
  int count = 0;
  for (const breakpoint *b = breakpoint_chain; b; b = b->next) {
    count += b->type == bp_hardware_breakpoint && b->enable_state == bp_enabled;
  }
  return count;
}

void disable_breakpoints_before_startup() {
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (b->pspace == current_program_space && breakpoint_enabled(b) &&
        (b->type == bp_breakpoint || b->type == bp_hardware_breakpoint)) {
      b->enable_state = bp_startup_disabled;
    }
  }
  update_global_location_list(false);
}

void enable_breakpoints_after_startup() {
  bool any = false;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (b->pspace == current_program_space && b->enable_state == bp_startup_disabled) {
      b->enable_state = bp_enabled;
      any = true;
    }
  }
  if (any) breakpoint_re_set();
}

// The stop chain.

namespace {

/// The tests after the location matched: frame, condition, thread and ignore count, then the
/// bookkeeping of a hit.
void check_breakpoint_conditions(bpstat_link &link, breakpoint *b, bp_location *loc, ptid which) {
  if (b->type == bp_thread_event || b->type == bp_overlay_event || b->type == bp_longjmp_master) {
    link.stop = false;
  } else if (frame_id_p(b->frame)) {
    if (!frame_id_eq(b->frame, get_stack_frame_id(get_current_frame()))) link.stop = false;
  } else {
    if (loc && loc->cond && b->disposition != disp_del_at_next_stop) {
      select_frame(get_current_frame());
      bool is_false = false;
      if (catch_errors([&] { is_false = condition_is_false(loc->cond); },
                       "Error in testing breakpoint condition:\n", CATCH_MASK_ERROR)) {
        if (is_false) link.stop = false;
      }
    }
    if (link.stop && b->thread != -1 && b->thread != pid_to_thread_id(which)) {
      link.stop = false;
    } else if (link.stop && b->task != 0 && b->task != ada_breakpoints.get_task_number(which)) {
      // Another breakpoint at this place may be this task's; this one is not.
      link.stop = false;
    } else if (link.stop && b->ignore_count > 0) {
      --b->ignore_count;
      annotate_ignore_count_change();
      ++b->hit_count;
      link.stop = false;
    }
  }
  if (b->type == bp_watchpoint_scope && b->related_breakpoint && frame_id_p(b->frame) &&
      link.stop) {
    b->related_breakpoint->watchpoint_triggered_state = watch_triggered_yes;
  }
  if (link.stop) {
    ++b->hit_count;
    if (b->disposition == disp_disable) {
      if (b->enable_state != bp_permanent) b->enable_state = bp_disabled;
      update_global_location_list(false);
    }
    if (b->silent) link.print = false;
    if (b->commands) {
      command_lines lines = *b->commands;
      if (!lines.empty() && lines.front().control_type == control_simple &&
          lines.front().line == "silent") {
        link.print = false;
        lines.erase(lines.begin());
      }
      link.commands = std::make_shared<const command_lines>(std::move(lines));
    }
  }
  if (!link.stop || !link.print) link.print_it = print_it_noop;
}

}  // namespace

bpstat bpstat_stop_status(address_space *aspace, CORE_ADDR pc, ptid which) {
  bpstat chain;
  // The owners of the locations at the pc, found through the sorted list; the chain is still
  // walked so that its links come in the order the breakpoints were made.
  // A condition may call a function in the program, which changes the list; so the owners are
  // copied (nothing is allocated at a pc without breakpoints, as at most steps).
  refresh_locations();
  std::vector<const breakpoint *> at_pc;
  for (const bp_location *loc : locations_at(pc)) at_pc.push_back(loc->owner);
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (b->enable_state != bp_enabled && b->enable_state != bp_permanent) continue;
    if (is_tracepoint(b)) continue;
    if (!is_watchpoint(b) && b->type != bp_catchpoint &&
        std::find(at_pc.begin(), at_pc.end(), b) == at_pc.end()) {
      continue;
    }
    if (is_watchpoint(b)) {
      // A watchpoint is checked as a whole, even one without a range to watch.
      if (is_hardware_watchpoint(b) && b->watchpoint_triggered_state == watch_triggered_no) {
        continue;
      }
      bpstat_link link{.location = b->loc, .breakpoint_at = b, .print = true, .stop = true};
      bpstat_check_watchpoint(link);
      if (link.stop) check_breakpoint_conditions(link, b, b->loc, which);
      chain.links.push_back(std::move(link));
      continue;
    }
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->shlib_disabled || !loc->enabled) continue;
      if (b->type == bp_hardware_breakpoint) {
        if (loc->address != pc) continue;
      } else if (b->type == bp_catchpoint) {
        zox_assert(b->ops != nullptr && b->ops->breakpoint_hit != nullptr);
        if (!b->ops->breakpoint_hit(b)) continue;
      } else if (!address_match(location_aspace(loc), loc->address, aspace, pc)) {
        continue;
      }
      bpstat_link link{.location = loc, .breakpoint_at = b, .print = true, .stop = true};
      check_breakpoint_conditions(link, b, loc, which);
      chain.links.push_back(std::move(link));
      break;  // one link per breakpoint
    }
  }
  // A trap on a breakpoint deleted meanwhile is explained, and the program simply goes on.
  for (const auto &loc : moribund_locations) {
    if (!address_match(location_aspace(loc.get()), loc->address, aspace, pc)) continue;
    chain.links.push_back({.location = loc.get(), .print_it = print_it_noop});
  }
  return chain;
}

bpstat_what_result bpstat_what(const bpstat &chain) {
  bpstat_what_result result;
  for (const bpstat_link &link : chain.links) {
    const int row = link_class(link, result.call_dummy);
    if (row < 0) continue;
    result.main_action = what_table[row][result.main_action];
  }
  return result;
}

print_stop_action bpstat_print(const bpstat &chain) {
  for (const bpstat_link &link : chain.links) {
    switch (link.print_it) {
    case print_it_noop: continue;
    case print_it_done: return PRINT_SRC_AND_LOC;
    case print_it_normal: {
      const print_stop_action action = print_breakpoint_stop(link);
      if (action != PRINT_UNKNOWN) return action;
      continue;
    }
    }
    internal_error(__FILE__, __LINE__, _("print_bp_stop_message: unrecognized enum value"));
  }
  return PRINT_UNKNOWN;
}

bool bpstat_causes_stop(const bpstat &chain) {
  return std::any_of(chain.links.begin(), chain.links.end(),
                     [](const bpstat_link &link) { return link.stop; });
}

int bpstat_find_breakpoint(const bpstat &chain, const breakpoint *b) {
  for (std::size_t i = 0; i < chain.links.size(); ++i) {
    if (chain.links[i].breakpoint_at == b) return static_cast<int>(i);
  }
  return -1;
}

int bpstat_num(const bpstat &chain, std::size_t &index) {
  if (index >= chain.links.size()) return 0;
  const breakpoint *b = chain.links[index++].breakpoint_at;
  return b ? b->number : -1;
}

void bpstat_clear_actions(bpstat &chain) {
  for (bpstat_link &link : chain.links) {
    link.commands.reset();
    link.old_val.reset();
  }
}

bool bpstat_should_step() {
  for (const breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (breakpoint_enabled(b) && b->type == bp_watchpoint) return true;
  }
  return false;
}

void bpstat_remove_breakpoint_references(breakpoint *b) {
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    for (bpstat_link &link : tp->stop_bpstat.links) {
      if (link.breakpoint_at == b) {
        link.breakpoint_at = nullptr;
        link.location = nullptr;
      }
    }
  }
}

void bpstat_do_actions() {
  while (inferior_ptid != null_ptid && target_has_execution() && !is_exited(inferior_ptid) &&
         !is_executing(inferior_ptid)) {
    if (executing_breakpoint_commands) return;
    scoped_restore executing(executing_breakpoint_commands, true);
    breakpoint_proceeded = false;
    bool resumed = false;
    // Each link's commands are taken out of it before they run, so a stop they cause starts a
    // fresh round here instead of nesting.
    std::vector<std::shared_ptr<const command_lines>> lists;
    for (bpstat_link &link : inferior_thread()->stop_bpstat.links) {
      if (link.commands) lists.push_back(std::exchange(link.commands, nullptr));
    }
    for (const auto &list : lists) {
      for (const script_line &line : *list) {
        execute_control_command(line);
        if (breakpoint_proceeded) break;
      }
      if (breakpoint_proceeded) {
        resumed = true;
        break;
      }
    }
    if (!resumed || target_can_async_p()) return;
  }
}

void disable_breakpoints_in_shlibs() {
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (b->type != bp_breakpoint && b->type != bp_hardware_breakpoint && !is_tracepoint(b)) {
      continue;
    }
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->pspace == current_program_space &&
          solib_name_from_address(loc->pspace, loc->address)) {
        loc->shlib_disabled = true;
      }
    }
  }
}

void disable_breakpoints_in_unloaded_shlib(solib *library) {
  if (quv *exec = current_program_space_exec_quv();
      exec && quv_get_flavour(exec) == quv_target_aout_flavour) {
    return;
  }
  bool warned = false;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    if (b->type != bp_breakpoint && b->type != bp_hardware_breakpoint) continue;
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->pspace != library->pspace || loc->shlib_disabled) continue;
      if (loc->kind != bp_loc_software_breakpoint && loc->kind != bp_loc_hardware_breakpoint) {
        continue;
      }
      if (!solib_contains_address_p(library, loc->address)) continue;
      // The library's code is gone, and the instruction with it.
      loc->shlib_disabled = true;
      loc->inserted = false;
      if (!warned) {
        target_terminal_ours_for_output();
        warning(_("Temporarily disabling breakpoints for unloaded shared library \"%s\""),
                library->name.c_str());
        warned = true;
      }
    }
  }
}

void initialize_breakpoint_records() {
  observer_attach_solib_unloaded(disable_breakpoints_in_unloaded_shlib);
  observer_attach_about_to_proceed(breakpoint_about_to_proceed);
}
