// The two breakpoints of software single-stepping: planted straight through the target where the
// next instruction may be, with no breakpoint record of their own.

#include <memory>

#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/breakpoint_internal.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

namespace {

// Tracks up to two planted instructions in a fixed table, where a non-null placement marks a slot
// as taken. Insertion fills the first slot before the second, and the address query looks only at
// taken slots. Removal empties both together, so it must run before a third insertion.
struct single_step_breakpoint {
  zoxarch *arch = nullptr;
  std::unique_ptr<bp_placement> placement;
};
single_step_breakpoint single_step_breakpoints[2];

std::unique_ptr<bp_placement> deprecated_insert_raw_breakpoint(zoxarch *arch, address_space *aspace,
                                                               CORE_ADDR pc) {
  auto placement = std::make_unique<bp_placement>();
  placement->placed_address_space = aspace;
  placement->placed_address = pc;
  // On failure the placement is freed here, and the null result leaves the caller's slot free.
  if (target_insert_breakpoint(arch, placement.get()) != 0) return nullptr;
  return placement;
}

}  // namespace

void insert_single_step_breakpoint(zoxarch *arch, address_space *aspace, CORE_ADDR address) {
  single_step_breakpoint *slot = &single_step_breakpoints[0];
  if (slot->placement) {
    slot = &single_step_breakpoints[1];
    zox_assert(!slot->placement);
  }
  slot->arch = arch;
  slot->placement = deprecated_insert_raw_breakpoint(arch, aspace, address);
  // When the second of two insertions fails, the first stays planted until
  // remove_single_step_breakpoints runs.
  if (!slot->placement) {
    error(_("Could not insert single-step breakpoint at %s"), paddress(arch, address));
  }
}

void remove_single_step_breakpoints() {
  // Slot 0 fills first, so if it is empty nothing is planted; callers must not remove twice.
  zox_assert(single_step_breakpoints[0].placement);
  for (single_step_breakpoint &slot : single_step_breakpoints) {
    if (!slot.placement) continue;
    // The target needs the placement to lift the instruction, so the reset comes after.
    target_remove_breakpoint(slot.arch, slot.placement.get());
    slot.placement.reset();
    slot.arch = nullptr;
  }
}

bool single_step_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc) {
  for (const single_step_breakpoint &slot : single_step_breakpoints) {
    if (slot.placement && address_match(slot.placement->placed_address_space,
                                        slot.placement->placed_address, aspace, pc)) {
      return true;
    }
  }
  return false;
}
