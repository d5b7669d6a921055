// Breakpoint records and the sorted list of all their locations: making, numbering, enabling
// and deleting breakpoints, the momentary and internal ones of run control, and rebuilding the
// list after every change, which decides the one location planted at each place.
//
// A location lifted while other threads of a non-stop program run on stays moribund for some
// stop events, so that a trap one of them reports late is known for a deleted breakpoint's.

#include "zox/breakpoint/breakpoint.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pallum/function_ref.h"
#include "pallum/text.h"
#include "quv/core/target.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/number_text.h"
#include "zox/base/observers.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/breakpoint/breakpoint_internal.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/frame/frame_id.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/solib.h"
#include "zox/run/thread.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/symtab.h"
#include "zox/target/ptid.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"

breakpoint *breakpoint_chain;
int breakpoint_count;

/// Every location of every breakpoint, sorted by address. While nothing is planted the list is
/// only rebuilt when someone reads it (`stale` then holds, and the list is empty), so that setting
/// thousands of breakpoints does not sort them all after each one.
std::vector<bp_location *> sorted_locations;

/// Places of breakpoints that were lifted while the threads of a non-stop program run: a thread
/// may have trapped on one before it went and report the trap only later, which must then not
/// look like a signal of the program's own. Each lives for a number of stop events. The record
/// is a copy of the lifted location, which its breakpoint's list still owns and frees.
std::vector<std::unique_ptr<bp_location>> moribund_locations;

namespace {

bool locations_stale = false;
int internal_breakpoint_number = -1;

std::vector<std::unique_ptr<breakpoint>> owned_breakpoints;

/// The first location of the sorted list at or after `address`.
std::vector<bp_location *>::iterator first_location_from(CORE_ADDR address) {
  return std::lower_bound(
      sorted_locations.begin(), sorted_locations.end(), address,
      [](const bp_location *loc, CORE_ADDR wanted) { return loc->address < wanted; });
}

/// Takes a location that is being freed out of the sorted list, if it is there.
void drop_from_sorted_list(const bp_location *gone) {
  for (auto it = first_location_from(gone->address);
       it != sorted_locations.end() && (*it)->address == gone->address; ++it) {
    if (*it == gone) {
      sorted_locations.erase(it);
      return;
    }
  }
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

void mark_duplicates() {
  const bp_location *first[4] = {};
  for (bp_location *loc : sorted_locations) {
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
  std::vector<bp_location *> old = std::move(sorted_locations);
  sorted_locations.clear();
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    for (bp_location *loc = b->loc; loc; loc = loc->next) sorted_locations.push_back(loc);
  }
  std::sort(sorted_locations.begin(), sorted_locations.end(), location_before);
  for (bp_location *loc : sorted_locations) loc->duplicate = false;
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

}  // namespace

/// The locations at one address: the list is sorted by address, so a binary search finds them.
std::span<bp_location *const> locations_at(CORE_ADDR address) {
  auto first = first_location_from(address);
  auto last = std::find_if(first, sorted_locations.end(),
                           [&](const bp_location *loc) { return loc->address != address; });
  return std::span<bp_location *const>(first, last);
}

address_space *location_aspace(const bp_location *loc) {
  return loc->pspace ? loc->pspace->aspace : nullptr;
}

bool address_match(address_space *a1, CORE_ADDR addr1, address_space *a2, CORE_ADDR addr2) {
  return addr1 == addr2 && a1 == a2;
}

/// Brings a list left stale up to date before it is read.
void refresh_locations() {
  if (locations_stale) rebuild_location_list(false);
}

void update_global_location_list(bool should_insert) {
  const bool plants = breakpoints_always_inserted_mode() && should_insert && have_live_inferiors();
  if (!plants && std::none_of(sorted_locations.begin(), sorted_locations.end(),
                              [](const bp_location *loc) { return loc->inserted; })) {
    // Nothing is planted, so nothing needs lifting: the rebuild can wait for the next reader.
    sorted_locations.clear();
    locations_stale = true;
    return;
  }
  rebuild_location_list(should_insert);
}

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
    std::erase(sorted_locations, loc);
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

void breakpoint_init_inferior(inf_context context) {
  for (bp_location *loc : sorted_locations) {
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
