// Stepping over a breakpoint without lifting it: displaced stepping runs a copy of the
// instruction in a scratch area and fixes up the registers afterwards, so other threads may run
// meanwhile; one thread at a time, the others wait in a queue. Software single-stepping plants
// breakpoints where the next instruction may be, for targets that cannot step.

#include "zox/run/displaced_step.h"

#include <deque>
#include <vector>

#include "pallum/scope.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/number_text.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/run/infrun_internal.h"
#include "zox/run/infrun_settings.h"
#include "zox/run/thread.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

// Keeps a single displaced step for the whole debugger. displaced_step_prepare saves the scratch
// bytes, has the architecture write its copy, records all of it in `displaced` and moves the pc
// last. When that thread stops, displaced_step_fixup undoes these steps and then starts queued
// threads until one of them occupies the scratch area again. A non-null `displaced.thread` is what
// marks the area as taken. The software single-step variables are separate state that the event
// handling code also reads and changes.
bool singlestep_breakpoints_inserted_p = false;
ptid singlestep_ptid;
CORE_ADDR singlestep_pc = 0;
ptid saved_singlestep_ptid;
bool stepping_past_singlestep_breakpoint = false;

namespace {

// The fields other than `thread` and `closure` keep old values after displaced_step_clear, so they
// mean something only while `thread` is set. A non-null `closure` is owned here and is freed
// through `arch`.
struct displaced_state {
  ptid thread = null_ptid;
  zoxarch *arch = nullptr;
  displaced_step_closure *closure = nullptr;
  CORE_ADDR original = 0;
  CORE_ADDR copy = 0;
  std::vector<zox_byte> saved_copy;
};
displaced_state displaced;
std::deque<ptid> displaced_step_request_queue;

void displaced_log(const char *format, ...) PRINTF_LIKE(1, 2);
void displaced_log(const char *format, ...) {
  if (!debug_displaced) return;
  va_list args;
  va_start(args, format);
  vfprintf_unfiltered(zox_stdlog, format, args);
  va_end(args);
}

/// Restores the scratch area that the copy of the instruction overwrote.
void restore_scratch_area(ptid thread) {
  // inferior_ptid points at the displaced thread only for the write; the guard puts the caller's
  // thread back, even if the write throws.
  scoped_restore_current_thread restore;
  inferior_ptid = thread;
  write_memory(displaced.copy, displaced.saved_copy);
  displaced_log("displaced: restored %s\n", paddress(displaced.arch, displaced.copy));
}

}  // namespace

// With the setting on auto, displaced stepping is used only in non-stop mode. The check for the
// copy hook matters because displaced_step_prepare asserts it.
bool use_displaced_stepping(zoxarch *arch) {
  const bool wanted = can_use_displaced_stepping == can_use_displaced_stepping_on ||
                      (can_use_displaced_stepping == can_use_displaced_stepping_auto && non_stop);
  return wanted && zoxarch_displaced_step_copy_insn_p(arch) &&
         target_stack->to_stratum != stratum_record;
}

bool displaced_step_in_progress() { return !ptid_equal(displaced.thread, null_ptid); }

// Frees the closure and gives up the slot, but touches neither the scratch area nor the pc, so
// displaced_step_fixup restores those first. A repeated call finds no closure and changes nothing.
void displaced_step_clear() {
  displaced.thread = null_ptid;
  if (displaced.closure) {
    zoxarch_displaced_step_free_closure(displaced.arch, displaced.closure);
    displaced.closure = nullptr;
  }
}

// Returns 1 when the thread's pc now points at the copy. A queued thread keeps its registers as
// they were until displaced_step_fixup takes it from the queue.
int displaced_step_prepare(ptid thread) {
  regcache *cache = get_thread_regcache(thread);
  zoxarch *arch = get_regcache_arch(cache);
  zox_assert(zoxarch_displaced_step_copy_insn_p(arch));
  if (displaced_step_in_progress()) {
    displaced_step_request_queue.push_back(thread);
    displaced_log("displaced: defering step of %s\n", target_pid_to_str(thread).c_str());
    return 0;
  }
  displaced_log("displaced: stepping %s now\n", target_pid_to_str(thread).c_str());
  displaced_step_clear();
  scoped_restore_current_thread restore;
  inferior_ptid = thread;

  const CORE_ADDR original = regcache_read_pc(cache);
  const CORE_ADDR copy = zoxarch_displaced_step_location(arch);
  std::vector<zox_byte> saved(zoxarch_max_insn_length(arch));
  // These bytes must be read before zoxarch_displaced_step_copy_insn overwrites them; the buffer
  // has room for the architecture's longest instruction.
  read_memory(copy, saved);
  if (debug_displaced) {
    fprintf_unfiltered(zox_stdlog, "displaced: saved %s: ", paddress(arch, copy));
    displaced_step_dump_bytes(zox_stdlog, saved);
  }
  displaced_step_closure *closure = zoxarch_displaced_step_copy_insn(arch, original, copy, cache);
  zox_assert(closure);

  displaced = {.thread = thread,
               .arch = arch,
               .closure = closure,
               .original = original,
               .copy = copy,
               .saved_copy = std::move(saved)};
  bool done = false;
  // If writing the pc throws, the slot is released again; otherwise later requests would queue
  // behind a step that never started.
  scope_exit clear_on_error([&] {
    if (!done) displaced_step_clear();
  });
  regcache_write_pc(cache, copy);
  done = true;
  displaced_log("displaced: displaced pc to %s\n", paddress(arch, copy));
  return 1;
}

// Does nothing for an event of a thread other than the displaced one, so it may be called on each
// stop.
void displaced_step_fixup(ptid event_ptid, target_signal signal) {
  if (!displaced_step_in_progress() || !ptid_equal(event_ptid, displaced.thread)) return;
  {
    // The inner block ends before the queue is served, so the slot is already free then; if it
    // were not, displaced_step_prepare would put the next thread back in the queue.
    scope_exit clear([] { displaced_step_clear(); });
    restore_scratch_area(displaced.thread);
    regcache *cache = get_thread_regcache(displaced.thread);
    if (signal == TARGET_SIGNAL_TRAP) {
      zoxarch_displaced_step_fixup(displaced.arch, displaced.closure, displaced.original,
                                   displaced.copy, cache);
    } else {
      // With another signal the closure's fixup is skipped and the pc is only moved back by its
      // offset in the copy: with the original at 0x1000 and the copy at 0x8000, a pc of 0x8000
      // becomes 0x1000.
      const CORE_ADDR pc = regcache_read_pc(cache);
      regcache_write_pc(cache, displaced.original + (pc - displaced.copy));
    }
  }
  // Threads whose breakpoint has gone are resumed and the loop goes on; the first that still needs
  // a displaced step ends it, and the rest wait for that step's fixup.
  while (!displaced_step_request_queue.empty()) {
    const ptid next = displaced_step_request_queue.front();
    displaced_step_request_queue.pop_front();
    context_switch(next);
    regcache *cache = get_thread_regcache(next);
    // Read before displaced_step_prepare moves the pc, so resume_threads below is given the
    // original address and not the copy's.
    const CORE_ADDR pc = regcache_read_pc(cache);
    thread_info *tp = find_thread_ptid(next);
    if (breakpoint_here_p(get_regcache_aspace(cache), pc)) {
      displaced_log("displaced: stepping queued %s now\n", target_pid_to_str(next).c_str());
      displaced_step_prepare(next);
      zoxarch *arch = get_regcache_arch(cache);
      if (debug_displaced) {
        const CORE_ADDR actual = regcache_read_pc(cache);
        std::vector<zox_byte> bytes(4);
        read_memory(actual, bytes);
        fprintf_unfiltered(zox_stdlog, "displaced: run %s: ", paddress(arch, actual));
        displaced_step_dump_bytes(zox_stdlog, bytes);
      }
      resume_threads(next, zoxarch_displaced_step_hw_singlestep(arch, displaced.closure) != 0,
                     TARGET_SIGNAL_0, pc);
      return;
    }
    // Nothing is left to step over, so the thread steps only if currently_stepping still says so.
    tp->trap_expected = false;
    const bool step = currently_stepping(tp);
    displaced_log("breakpoint is gone %s: step(%d)\n", target_pid_to_str(next).c_str(),
                  step ? 1 : 0);
    resume_threads(next, step, TARGET_SIGNAL_0, step ? std::optional(pc) : std::nullopt);
    tp->stop_signal = TARGET_SIGNAL_0;
  }
}

displaced_step_closure *displaced_step_current_closure() { return displaced.closure; }

void displaced_step_forget_queue() { displaced_step_request_queue.clear(); }

// Records inferior_ptid as the owner, so the thread to be stepped must be current. The saved pc
// lets the event code tell whether that thread has moved when another one hits the breakpoint.
bool maybe_software_singlestep(zoxarch *arch, CORE_ADDR pc) {
  if (zoxarch_software_single_step_p(arch) &&
      zoxarch_software_single_step(arch, get_current_frame())) {
    singlestep_breakpoints_inserted_p = true;
    singlestep_ptid = inferior_ptid;
    singlestep_pc = pc;
    return false;
  }
  return true;
}

void remove_inserted_single_step_breakpoints() {
  if (!singlestep_breakpoints_inserted_p) return;
  remove_single_step_breakpoints();
  singlestep_breakpoints_inserted_p = false;
}

// Without this, displaced_step_fixup would not recognise the thread's stop under its new ptid and
// the slot would stay taken.
void displaced_step_ptid_changed(ptid old_ptid, ptid new_ptid) {
  if (ptid_equal(displaced.thread, old_ptid)) displaced.thread = new_ptid;
  for (ptid &queued : displaced_step_request_queue) {
    if (ptid_equal(queued, old_ptid)) queued = new_ptid;
  }
}

// A displaced step already under way is left alone, since its scratch area and pc still need the
// fixup.
void displaced_step_forget_requests(ptid which) {
  std::erase_if(displaced_step_request_queue,
                [&](const ptid &queued) { return ptid_match(queued, which); });
}
