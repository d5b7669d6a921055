// Breakpoints across the life of a program image: lifting them from a fork child, dropping what
// only meant something in an image that an exec replaced, the master breakpoints that every new
// image gets again (the overlay manager's event and the longjmp functions), and letting go of a
// program space that is deleted.
//
// After an exec the old image's instructions are gone from memory, so nothing is lifted: the
// locations are only marked out. Breakpoints made from a location text survive and are re-set
// against the new symbols; run control's own breakpoints do not.

#include <array>
#include <memory>
#include <vector>

#include "pallum/scope.h"

#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/target/target.h"

bool overlay_events_enabled;

namespace {

/// The functions whose calls a step follows through a longjmp, in the order they are looked up.
constexpr std::array longjmp_names = {"longjmp", "_longjmp", "siglongjmp", "_siglongjmp"};

/// Breakpoints that belong to one program image and die with it.
bool dies_with_the_image(const breakpoint *b) {
  switch (b->type) {
  case bp_shlib_event:
  case bp_jit_event:
  case bp_thread_event:
  case bp_overlay_event:
  case bp_longjmp_master:
  case bp_step_resume:
  case bp_longjmp:
  case bp_longjmp_resume: return true;
  case bp_catchpoint:
  case bp_finish: return false;
  default:
    // Without a location text nothing says where the breakpoint belongs in the new image.
    return !b->location_string;
  }
}

/// The overlay manager's event breakpoint on the minimal text symbol `name`, in each object file of
/// the current program space that has one.
void create_overlay_event_breakpoint(const char *name) {
  bool made = false;
  for (objfile *file = current_program_space->objfiles; file; file = file->next) {
    const minimal_symbol *symbol = lookup_minimal_symbol_text(name, file);
    if (!symbol) continue;
    breakpoint *b =
        create_internal_breakpoint(file->arch, msymbol_address(symbol), bp_overlay_event);
    b->location_string = name;
    b->enable_state = overlay_debugging == ovly_auto ? bp_enabled : bp_disabled;
    made = true;
  }
  if (!made) return;
  overlay_events_enabled = overlay_debugging == ovly_auto;
  update_breakpoint_locations();
}

/// A disabled longjmp master on the minimal text symbol `name`, in each object file of every
/// program space whose architecture finds a longjmp target.
void create_longjmp_master_breakpoint(const char *name) {
  scoped_restore restore_space(current_program_space);
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    set_current_program_space(pspace);
    for (objfile *file = pspace->objfiles; file; file = file->next) {
      if (!file->arch || !zoxarch_get_longjmp_target_p(file->arch)) continue;
      const minimal_symbol *symbol = lookup_minimal_symbol_text(name, file);
      if (!symbol) continue;
      breakpoint *b =
          create_internal_breakpoint(file->arch, msymbol_address(symbol), bp_longjmp_master);
      b->location_string = name;
      b->enable_state = bp_disabled;
    }
  }
  update_breakpoint_locations();
}

}  // namespace

void mark_breakpoints_out() {
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->pspace == current_program_space) loc->inserted = false;
    }
  }
}

int detach_breakpoints(int pid) {
  if (pid == ptid_get_pid(inferior_ptid)) error(_("Cannot detach breakpoints of inferior_ptid"));
  // The child's memory is a copy of the parent's, planted instructions included; the parent's
  // stay, so the locations remain marked inserted.
  scoped_restore restore_ptid(inferior_ptid, pid_to_ptid(pid));
  program_space *pspace = current_inferior()->pspace;
  int result = 0;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->inserted && loc->pspace == pspace) result |= remove_breakpoint_location(loc, true);
    }
  }
  return result;
}

void update_breakpoints_after_exec() {
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    for (bp_location *loc = b->loc; loc; loc = loc->next) {
      if (loc->pspace == current_program_space && loc->inserted) {
        assertion_failed(__FILE__, __LINE__, __func__, "!bploc->inserted");
      }
    }
  }
  delete_breakpoints_if([](breakpoint *b) {
    if (b->pspace != current_program_space) return false;
    return dies_with_the_image(b);
  });
  create_master_breakpoints();
}

breakpoint *clone_momentary_breakpoint(const breakpoint *original) {
  if (!original || !original->loc) return nullptr;
  const bp_location *from = original->loc;
  breakpoint *copy = create_internal_breakpoint(original->arch, from->address, original->type);
  bp_location *loc = copy->loc;
  loc->arch = from->arch;
  loc->requested_address = from->requested_address;
  loc->address = from->address;
  loc->section = from->section;
  loc->pspace = from->pspace;
  copy->source_file = original->source_file;
  copy->line_number = original->line_number;
  copy->frame = original->frame;
  copy->thread = original->thread;
  copy->pspace = original->pspace;
  copy->enable_state = bp_enabled;
  copy->disposition = disp_keep;
  update_breakpoint_locations_without_inserting();
  return copy;
}

void create_master_breakpoints() {
  create_overlay_event_breakpoint("_ovly_debug_event");
  for (const char *name : longjmp_names) create_longjmp_master_breakpoint(name);
}

void breakpoint_program_space_exit(program_space *pspace) {
  delete_breakpoints_if([&](breakpoint *b) { return b->pspace == pspace; });
  // Locations of other breakpoints in the space go too; the rebuild lifts those still planted
  // before they are freed.
  std::vector<std::unique_ptr<bp_location>> unlinked;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    for (bp_location **link = &b->loc; *link;) {
      if ((*link)->pspace != pspace) {
        link = &(*link)->next;
        continue;
      }
      unlinked.emplace_back(*link);
      *link = (*link)->next;
    }
  }
  update_breakpoint_locations_without_inserting();
  discard_moribund_locations(pspace);
}
