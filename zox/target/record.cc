// The process-record layer: recording each instruction before it runs, and replaying the log.

#include "zox/target/record.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <vector>

#include "pallum/scope.h"
#include "pallum/text.h"
#include "quv/core/quv.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/breakpoint/watchpoint.h"
#include "zox/cli/input.h"
#include "zox/output/printing.h"
#include "zox/run/infrun.h"
#include "zox/target/exec.h"
#include "zox/target/memory.h"
#include "zox/target/record_save.h"
#include "zox/target/target.h"

// Records a program instruction by instruction and replays it in both directions from the log. The
// log is a doubly linked list behind this fixed head: each instruction is a run of register and
// memory entries closed by a `record_end` entry, and `record_list` marks the current position.
// While recording, the architecture hook builds a temporary list before each step, which is then
// linked onto the log. In replay, entries swap their saved bytes with the live state, so one pass
// undoes and the next redoes. Two layers share this: `record_ops` over a live process and
// `record_core_ops` over a core file.
record_entry record_first;
record_entry *record_list = &record_first;
int record_insn_num = 0;
ULONGEST record_insn_count = 0;
unsigned record_insn_max_num = 200000;
bool record_stop_at_limit = true;
int record_debug = 0;
int record_zox_operation_disable = 0;

target_ops record_ops;
target_ops record_core_ops;

record_entry::~record_entry() {
  // Each entry owns the next, so plain destruction would recurse once per entry and could exhaust
  // the stack on a long log. Detaching the chain and freeing it in a loop keeps the depth
  // constant.
  std::unique_ptr<record_entry> rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

void record_entry::allocate_bytes(int size) {
  length = size;
  // Small values stay in the entry itself; the heap is used only for those that don't fit.
  if (size > static_cast<int>(inline_bytes.size())) heap_bytes = std::make_unique<zox_byte[]>(size);
}

namespace {

/// The instruction being recorded, before it joins the log.
struct arch_list {
  std::unique_ptr<record_entry> head;
  // Does not own anything. It is null exactly when the list is empty, which `arch_list_add` uses
  // to tell the first entry from later ones.
  record_entry *tail = nullptr;
};
arch_list record_arch_list;

// Whether the last resume asked for a single step. Set by the resume methods and read by the wait
// that follows.
int record_resume_step = 0;
// Both flags are set by the SIGINT handler during replay: this one makes the wait report an
// interrupt, the next one stops the replay loop. They are `sig_atomic_t` because a signal handler
// writes them.
volatile std::sig_atomic_t record_get_sig = 0;
volatile std::sig_atomic_t record_sig_step = 0;
// Set when replay changes memory under an inserted hardware watchpoint, and cleared at the start
// of each replaying wait.
int record_hw_watchpoint = 0;

/// An operation found beneath the layer when it was opened, with the layer that owns it.
template <typename operation>
struct beneath_operation {
  operation function = nullptr;
  target_ops *layer = nullptr;
};
beneath_operation<decltype(target_ops::to_resume)> beneath_resume;
beneath_operation<decltype(target_ops::to_wait)> beneath_wait;
beneath_operation<decltype(target_ops::to_store_registers)> beneath_store_registers;
beneath_operation<decltype(target_ops::to_xfer_partial)> beneath_xfer_partial;
decltype(target_ops::to_insert_breakpoint) beneath_insert_breakpoint = nullptr;
decltype(target_ops::to_remove_breakpoint) beneath_remove_breakpoint = nullptr;
decltype(target_ops::to_stopped_by_watchpoint) beneath_stopped_by_watchpoint = nullptr;
decltype(target_ops::to_stopped_data_address) beneath_stopped_data_address = nullptr;

void debug_log(const char *text) {
  if (record_debug) fprintf_unfiltered(zox_stdlog, "%s", text);
}

void arch_list_clear() {
  record_arch_list.head.reset();
  record_arch_list.tail = nullptr;
}

void arch_list_add(std::unique_ptr<record_entry> entry) {
  record_entry *added = entry.get();
  if (record_arch_list.tail) {
    entry->prev = record_arch_list.tail;
    record_arch_list.tail->next = std::move(entry);
  } else {
    record_arch_list.head = std::move(entry);
  }
  record_arch_list.tail = added;
}

/// Frees the temporary list unless it was linked into the log.
struct arch_list_cleanup {
  arch_list_cleanup() { arch_list_clear(); }
  ~arch_list_cleanup() { arch_list_clear(); }
};

/// Asks whether to drop old instructions once the log is full.
void record_check_insn_num(bool set_terminal) {
  const unsigned limit = record_effective_max();
  // A limit of 0 means unlimited, so there is nothing to ask.
  if (limit == 0) return;
  zox_assert(static_cast<unsigned>(record_insn_num) <= limit);
  if (static_cast<unsigned>(record_insn_num) != limit || !record_stop_at_limit) return;
  if (set_terminal) target_terminal_ours();
  const bool drop =
      yquery(_("Do you want to auto delete previous execution log entries when record/replay "
               "buffer becomes full (record stop-at-limit)?"));
  if (set_terminal) target_terminal_inferior();
  if (!drop) error(_("Process record: stopped by user."));
  // After a yes the question is not asked again, and `link_arch_list` drops the oldest instruction
  // each time one is added to a full log.
  record_stop_at_limit = false;
}

/// Moves the finished temporary list onto the log, dropping the oldest instruction at the limit.
void link_arch_list() {
  // Needs a list that is not empty and ends in a `record_end` entry. Once the head has moved into
  // the log, the cleanup object finds nothing left to free.
  record_entry *tail = record_arch_list.tail;
  record_arch_list.head->prev = record_list;
  record_list->next = std::move(record_arch_list.head);
  record_list = tail;
  record_arch_list.tail = nullptr;
  const unsigned limit = record_effective_max();
  if (limit != 0 && static_cast<unsigned>(record_insn_num) == limit) {
    // The count stays the same, because one instruction came in and one went out. With a limit of
    // 3 and 3 in the log, the fourth pushes out the first and the count stays 3.
    record_list_release_first();
  } else {
    ++record_insn_num;
  }
}

/// Logs the instruction at the pc; throws when the hook refuses it.
void record_message(regcache *cache, target_signal signal) {
  zoxarch *arch = get_regcache_arch(cache);
  arch_list_cleanup cleanup;
  record_check_insn_num(true);
  // The signal delivered with this resume is stored on the entry that closed the previous
  // instruction, so that replay stops at that boundary and reports it. With an empty log there is
  // no such entry and the signal is not kept.
  if (record_list != &record_first) {
    zox_assert(record_list->type == record_end);
    record_list->signal = signal;
  }
  int answer;
  if (signal != TARGET_SIGNAL_0 && zoxarch_process_record_signal_p(arch)) {
    answer = zoxarch_process_record_signal(arch, cache, signal);
  } else {
    // The hook adds entries for what the instruction will change through the
    // `record_arch_list_add_` functions. If it fails, the error unwinds through `cleanup`, which
    // frees the partial list and leaves the log's entries as they were.
    answer = zoxarch_process_record(arch, cache, regcache_read_pc(cache));
  }
  if (answer > 0) error(_("Process record: inferior program stopped."));
  if (answer < 0) error(_("Process record: failed to record execution log."));
  if (record_arch_list.head) link_arch_list();
}

// Turns a thrown refusal into false, so the wait loop can report a stop instead of unwinding.
bool record_message_wrapper(regcache *cache, target_signal signal) {
  return catch_errors([&] { record_message(cache, signal); });
}

/// Frees the whole log.
void record_list_release(record_entry *from) {
  if (!from) return;
  // The head frees the chain whatever entry was passed; `from` only guards against null.
  record_first.next.reset();
  record_insn_num = 0;
  record_list = &record_first;
}

/// What the record_core layer replays over: the registers at the opening and the core file's
/// sections, with private copies of those that replay writes.
struct core_section_copy {
  const target_section *section;
  std::vector<zox_byte> contents;
};
std::vector<zox_byte> record_core_regbuf;
std::vector<target_section> record_core_sections;
std::vector<core_section_copy> record_core_buf_list;
constexpr int core_register_slot = 16;

void record_core_open() {
  regcache *cache = get_current_regcache();
  zoxarch *arch = get_regcache_arch(cache);
  const int count = zoxarch_num_regs(arch);
  // The registers must be copied out before the layer is pushed, because from then on register
  // fetches are answered from this buffer. Register `i` starts at byte `i * 16`, so register 3 is
  // at 48.
  target_fetch_registers(cache, -1);
  record_core_regbuf.assign(static_cast<std::size_t>(count) * core_register_slot, 0);
  for (int i = 0; i < count; ++i) {
    regcache_raw_collect(cache, i, record_core_regbuf.data() + i * core_register_slot);
  }
  record_core_sections = core_quv ? build_section_table(core_quv) : std::vector<target_section>{};
  push_target(&record_core_ops);
  record_restore_from_core(cache);
}

void record_core_fetch_registers(target_ops *, regcache *cache, int regno) {
  auto supply = [&](int i) {
    // A register whose slot would lie past the end of the buffer is skipped, which also covers an
    // empty buffer.
    if (static_cast<std::size_t>(i + 1) * core_register_slot > record_core_regbuf.size()) return;
    regcache_raw_supply(cache, i, record_core_regbuf.data() + i * core_register_slot);
  };
  if (regno >= 0) {
    supply(regno);
    return;
  }
  for (int i = 0; i < zoxarch_num_regs(get_regcache_arch(cache)); ++i) supply(i);
}

void record_core_store_registers(target_ops *, regcache *cache, int regno) {
  // Replay sets the flag while it swaps registers, so only its own writes pass. A store asked for
  // by the user is refused, as there is no process behind a core file.
  if (!record_zox_operation_disable) error(_("You can't do that without a process to debug."));
  if (regno < 0) return;
  if (static_cast<std::size_t>(regno + 1) * core_register_slot > record_core_regbuf.size()) return;
  regcache_raw_collect(cache, regno, record_core_regbuf.data() + regno * core_register_slot);
}

LONGEST record_core_xfer_partial(target_ops *self, target_object object, const char *annex,
                                 zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                                 LONGEST length) {
  target_ops *beneath = self->beneath;
  if (object != TARGET_OBJECT_MEMORY) {
    return beneath->to_xfer_partial(beneath, object, annex, readbuf, writebuf, offset, length);
  }
  if (writebuf && !record_zox_operation_disable) {
    error(_("You can't do that without a process to debug."));
  }
  for (const target_section &section : record_core_sections) {
    if (offset < section.addr || offset >= section.endaddr) continue;
    // A transfer stops at the end of its section and returns the shorter length. For a section
    // ending at 0x2000, 0x40 bytes at 0x1ff0 give 0x10.
    const LONGEST cut = std::min<LONGEST>(length, section.endaddr - offset);
    const flagword flags = section.the_quv_section->flags;
    // Such a section has no bytes in the core file to use: reads give zeros, and writes count as
    // done without being kept.
    if (!(flags & SEC_HAS_CONTENTS) || (flags & SEC_CONSTRUCTOR)) {
      if (readbuf) std::memset(readbuf, 0, cut);
      return cut;
    }
    // Copies are found by the address of their section in `record_core_sections`, so that vector
    // must not be resized while copies exist.
    auto copy = std::find_if(record_core_buf_list.begin(), record_core_buf_list.end(),
                             [&](const core_section_copy &c) { return c.section == &section; });
    const ULONGEST at = offset - section.addr;
    if (writebuf) {
      // Copy on write: the first write loads the entire section from the file, and later reads and
      // writes of it use the copy. The core file itself is not changed.
      if (copy == record_core_buf_list.end()) {
        core_section_copy made{&section, std::vector<zox_byte>(section.endaddr - section.addr)};
        if (!quv_get_section_contents(section.the_quv, section.the_quv_section, made.contents, 0)) {
          return 0;
        }
        record_core_buf_list.push_back(std::move(made));
        copy = record_core_buf_list.end() - 1;
      }
      std::memcpy(copy->contents.data() + at, writebuf, cut);
      return cut;
    }
    if (copy != record_core_buf_list.end()) {
      std::memcpy(readbuf, copy->contents.data() + at, cut);
      return cut;
    }
    return beneath->to_xfer_partial(beneath, object, annex, readbuf, writebuf, offset, cut);
  }
  return -1;
}

// The operations.

void record_open(std::string_view, bool from_tty) {
  debug_log("Process record: record_open\n");
  // Stacking a second record layer would make the search below find the first one's methods as
  // those beneath.
  if (target_stack->to_stratum == stratum_record) {
    error(_("Process record target already running.  Use \"record stop\" to stop record target "
            "first."));
  }
  beneath_resume = {};
  beneath_wait = {};
  beneath_store_registers = {};
  beneath_xfer_partial = {};
  beneath_insert_breakpoint = nullptr;
  beneath_remove_breakpoint = nullptr;
  beneath_stopped_by_watchpoint = nullptr;
  beneath_stopped_data_address = nullptr;
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    // The topmost layer that has a method wins. Its address is kept with the function, because the
    // method must be called with the layer that owns it. The search runs before the push, so it
    // can't find this layer itself.
    auto keep = [layer](auto &found, auto function) {
      if (!found.function && function) found = {function, layer};
    };
    keep(beneath_resume, layer->to_resume);
    keep(beneath_wait, layer->to_wait);
    keep(beneath_store_registers, layer->to_store_registers);
    keep(beneath_xfer_partial, layer->to_xfer_partial);
    if (!beneath_insert_breakpoint) beneath_insert_breakpoint = layer->to_insert_breakpoint;
    if (!beneath_remove_breakpoint) beneath_remove_breakpoint = layer->to_remove_breakpoint;
    if (!beneath_stopped_by_watchpoint) {
      beneath_stopped_by_watchpoint = layer->to_stopped_by_watchpoint;
    }
    if (!beneath_stopped_data_address)
      beneath_stopped_data_address = layer->to_stopped_data_address;
  }
  // Both kinds of recording need this method, so it is checked before the branch for core files.
  // The methods checked further down matter only for a live process.
  if (!beneath_xfer_partial.function) {
    error(_("Could not find 'to_xfer_partial' method on the target stack."));
  }
  record_insn_num = 0;
  record_insn_count = 0;
  record_list = &record_first;
  record_first.next.reset();

  // A core file is not running, so the checks below for execution, modes and architecture support
  // do not apply to it.
  if (target_stack->to_stratum == stratum_core) {
    record_core_open();
    return;
  }
  debug_log("Process record: record_open\n");
  if (!target_has_execution()) error(_("Process record: the program is not being run."));
  if (non_stop) {
    error(_("Process record target can't debug inferior in non-stop mode (non-stop)."));
  }
  if (target_async_permitted) {
    error(_("Process record target can't debug inferior in asynchronous mode (target-async)."));
  }
  if (!zoxarch_process_record_p(target_zoxarch)) {
    error(_("Process record: the current architecture doesn't support record function."));
  }
  if (!beneath_resume.function) error(_("Could not find 'to_resume' method on the target stack."));
  if (!beneath_wait.function) error(_("Could not find 'to_wait' method on the target stack."));
  if (!beneath_store_registers.function) {
    error(_("Could not find 'to_store_registers' method on the target stack."));
  }
  if (!beneath_insert_breakpoint) {
    error(_("Could not find 'to_insert_breakpoint' method on the target stack."));
  }
  if (!beneath_remove_breakpoint) {
    error(_("Could not find 'to_remove_breakpoint' method on the target stack."));
  }
  push_target(&record_ops);
  (void)from_tty;
}

void record_close(bool) {
  debug_log("Process record: record_close\n");
  record_list_release(record_list);
  record_core_regbuf.clear();
  record_core_sections.clear();
  record_core_buf_list.clear();
}

void record_resume(target_ops *, ptid which, bool step, target_signal signal) {
  record_resume_step = step;
  // In replay nothing is resumed; the work is done in the wait that follows, which needs only the
  // step flag.
  if (record_is_replaying()) return;
  // Logging comes before the step, while the old values are still there to save. If it throws, the
  // program is not resumed. The step flag passed beneath is true even for a continue, as the log
  // needs a stop after each instruction.
  record_message(get_current_regcache(), signal);
  beneath_resume.function(beneath_resume.layer, which, true, signal);
}

/// Stands the pc back where a software breakpoint trapped, for run control to find it.
void adjust_pc_after_break(regcache *cache, CORE_ADDR pc) {
  zoxarch *arch = get_regcache_arch(cache);
  const CORE_ADDR decrement = zoxarch_decr_pc_after_break(arch);
  if (decrement != 0 && software_breakpoint_inserted_here_p(get_regcache_aspace(cache), pc)) {
    // Run control will subtract the decrement again. With a breakpoint at 0x400 and a decrement of
    // 1, the pc is set to 0x401, as if the trap had just been executed.
    regcache_write_pc(cache, pc + decrement);
  }
}

ptid record_wait_recording(ptid which, target_waitstatus &status, int options) {
  if (record_debug) {
    fprintf_unfiltered(zox_stdlog, "Process record: record_wait record_resume_step = %d\n",
                       record_resume_step);
  }
  // For a single step the one instruction was logged at the resume, so the stop is passed on as it
  // is.
  if (record_resume_step) return beneath_wait.function(beneath_wait.layer, which, status, options);
  for (;;) {
    const ptid stopped = beneath_wait.function(beneath_wait.layer, which, status, options);
    // A trap is the expected end of a step. Any other event, such as an exit or another signal,
    // belongs to the caller.
    if (status.kind != TARGET_WAITKIND_STOPPED || status.sig != TARGET_SIGNAL_TRAP) return stopped;
    // The step has changed the registers, so cached values must be dropped before the pc is read.
    registers_changed();
    regcache *cache = get_current_regcache();
    const CORE_ADDR pc = regcache_read_pc(cache);
    if (target_stopped_by_watchpoint()) return stopped;
    // The program was stepped onto the breakpoint's address but has not executed it, so the stop
    // is made here and the pc arranged to look like a trap.
    if (breakpoint_inserted_here_p(get_regcache_aspace(cache), pc)) {
      adjust_pc_after_break(cache, pc);
      return stopped;
    }
    if (!record_message_wrapper(cache, TARGET_SIGNAL_0)) {
      // When the next instruction can't be logged, the program stays in front of it and the stop
      // is reported with signal 0.
      status.kind = TARGET_WAITKIND_STOPPED;
      status.sig = TARGET_SIGNAL_0;
      return stopped;
    }
    beneath_resume.function(beneath_resume.layer, which, true, TARGET_SIGNAL_0);
  }
}

extern "C" void record_sig_handler(int) {
  // Only sets flags. The loop notices them at the next instruction boundary, so replay does not
  // stop halfway through an instruction.
  record_sig_step = 1;
  record_get_sig = 1;
}

/// Whether replay stops at this instruction boundary.
bool replay_stops_here(regcache *cache, bool forward) {
  if (record_resume_step || record_sig_step) {
    if (record_debug > 1) fprintf_unfiltered(zox_stdlog, "Process record: step.\n");
    return true;
  }
  const CORE_ADDR pc = regcache_read_pc(cache);
  if (breakpoint_inserted_here_p(get_regcache_aspace(cache), pc)) {
    if (record_debug) {
      fprintf_unfiltered(zox_stdlog, "Process record: break at %s.\n",
                         paddress(get_regcache_arch(cache), pc));
    }
    if (forward && !record_resume_step) adjust_pc_after_break(cache, pc);
    return true;
  }
  if (record_hw_watchpoint) {
    debug_log("Process record: hit hw watchpoint.\n");
    return true;
  }
  // A signal stored on this boundary was delivered here during recording, so replay stops to
  // report it.
  return record_list->signal != TARGET_SIGNAL_0;
}

void replay_loop(regcache *cache, zoxarch *arch, bool forward, target_waitstatus &status) {
  bool first_end = true;
  for (;;) {
    // Tested before the entry is applied, so running out of log in either direction gives a "no
    // history" stop.
    if ((!forward && record_list == &record_first) || (forward && !record_list->next)) {
      status.kind = TARGET_WAITKIND_NO_HISTORY;
      return;
    }
    record_exec_insn(cache, arch, record_list);
    if (record_list->type == record_end) {
      if (record_debug > 1) {
        fprintf_unfiltered(zox_stdlog, "Process record: record_end %s to inferior.\n",
                           host_address_to_string(record_list));
      }
      // Going backward, the position starts on the entry that closes the instruction about to be
      // undone. Stopping there would make no progress, so the first such entry is passed. With
      // entries A, end1, B, end2 and the position at end2, a reverse step passes end2, undoes B
      // and stops at end1.
      if (first_end && !forward) {
        first_end = false;
      } else if (replay_stops_here(cache, forward)) {
        return;
      }
    }
    if (forward) {
      if (record_list->next) record_list = record_list->next.get();
    } else if (record_list->prev) {
      record_list = record_list->prev;
    }
  }
}

ptid record_wait_replaying(target_waitstatus &status) {
  const bool forward = execution_direction == EXEC_FORWARD;
  // Should an error escape, the position steps back one entry against the direction of travel.
  bool finished = false;
  // Covers an error thrown out of `record_exec_insn`, so that the position does not rest on an
  // entry that was not fully applied. A normal return sets `finished` and keeps the position.
  scope_exit step_back([&] {
    if (finished) return;
    if (forward) {
      if (record_list->prev) record_list = record_list->prev;
    } else if (record_list->next) {
      record_list = record_list->next.get();
    }
  });
  regcache *cache = get_current_regcache();
  zoxarch *arch = get_regcache_arch(cache);
  record_hw_watchpoint = 0;
  record_get_sig = 0;
  record_sig_step = 0;
  status.kind = TARGET_WAITKIND_STOPPED;

  const CORE_ADDR pc = regcache_read_pc(cache);
  // A breakpoint at the current pc is reported at once, without replaying an entry.
  if (forward && breakpoint_inserted_here_p(get_regcache_aspace(cache), pc)) {
    if (record_debug) {
      fprintf_unfiltered(zox_stdlog, "Process record: break at %s.\n", paddress(arch, pc));
    }
    if (!record_resume_step) adjust_pc_after_break(cache, pc);
  } else {
    // During replay SIGINT only sets the flags. The guard puts the earlier handler back on leaving
    // the block, also when an error unwinds through it, and falls back to `handle_sigint` if the
    // first call failed.
    auto previous = std::signal(SIGINT, record_sig_handler);
    scope_exit restore(
        [&] { std::signal(SIGINT, previous == SIG_ERR ? handle_sigint : previous); });
    target_terminal_ours();
    // The position rests on the last entry already applied, so going forward begins with the one
    // after it. Going backward begins with the current entry, the first to undo.
    if (forward && record_list->next) record_list = record_list->next.get();
    replay_loop(cache, arch, forward, status);
  }
  if (record_get_sig) debug_log("Process record: get a signal\n");

  // An interrupt takes precedence over a signal stored in the log. A stop with neither is reported
  // as a trap.
  if (record_get_sig) {
    status.sig = TARGET_SIGNAL_INT;
  } else if (record_list->signal != TARGET_SIGNAL_0) {
    status.sig = record_list->signal;
  } else {
    status.sig = TARGET_SIGNAL_TRAP;
  }
  finished = true;
  return inferior_ptid;
}

ptid record_wait(target_ops *, ptid which, target_waitstatus &status, int options) {
  // Register and memory writes made during the wait belong to the debugger's own work. With the
  // flag set they are neither logged nor questioned.
  record_operation_disabled disabled;
  // The core layer fails this test, as there is no process to wait for, and so it replays in
  // either direction.
  if (!record_is_replaying() && target_stack == &record_ops) {
    return record_wait_recording(which, status, options);
  }
  return record_wait_replaying(status);
}

/// Asks before a write in replay cuts the log at the current position.
bool confirm_cut_log(const std::string &question) {
  if (!record_is_replaying()) return true;
  if (!query("%s", question.c_str())) return false;
  // Everything after the current position described a future that the write makes untrue, so it is
  // freed before the write goes ahead.
  record_list_release_following(record_list);
  return true;
}

void record_store_registers(target_ops *, regcache *cache, int regno) {
  if (!record_zox_operation_disable) {
    zoxarch *arch = get_regcache_arch(cache);
    const std::string question =
        regno < 0 ? string_printf(_("Because ZOX is in replay mode, changing the value of a "
                                    "register will make the execution log unusable from this "
                                    "point onward.  Change all registers?"))
                  : string_printf(_("Because ZOX is in replay mode, changing the value of a "
                                    "register will make the execution log unusable from this "
                                    "point onward.  Change register %s?"),
                                  zoxarch_register_name(arch, regno));
    if (!confirm_cut_log(question)) {
      if (regno < 0) {
        // The register cache may already hold the refused value. Invalidating it makes the next
        // read fetch the real one.
        for (int i = 0; i < zoxarch_num_regs(arch); ++i) regcache_invalidate(cache, i);
      } else {
        regcache_invalidate(cache, regno);
      }
      error(_("Process record canceled the operation."));
    }
    record_check_insn_num(false);
    arch_list_cleanup cleanup;
    if (regno < 0) {
      // A change made by the user is logged as an instruction of its own, closed by a `record_end`
      // entry, and so counts towards the limit. A store of all registers becomes one such
      // instruction.
      for (int i = 0; i < zoxarch_num_regs(arch); ++i) record_arch_list_add_reg(cache, i);
    } else {
      record_arch_list_add_reg(cache, regno);
    }
    record_arch_list_add_end();
    link_arch_list();
  }
  beneath_store_registers.function(beneath_store_registers.layer, cache, regno);
}

LONGEST record_xfer_partial(target_ops *, target_object object, const char *annex,
                            zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                            LONGEST length) {
  if (!record_zox_operation_disable && writebuf &&
      (object == TARGET_OBJECT_MEMORY || object == TARGET_OBJECT_RAW_MEMORY)) {
    const std::string question =
        string_printf(_("Because ZOX is in replay mode, writing to memory will make the execution "
                        "log unusable from this point onward.  Write memory at address %s?"),
                      paddress(target_zoxarch, offset));
    if (!confirm_cut_log(question)) error(_("Process record canceled the operation."));
    record_check_insn_num(false);
    arch_list_cleanup cleanup;
    // The memory is logged before the write beneath, as its old bytes are gone afterwards. If they
    // can't be read, the write is not made.
    if (record_arch_list_add_mem(offset, static_cast<int>(length)) != 0) {
      debug_log("Process record: failed to record execution log.");
      return -1;
    }
    record_arch_list_add_end();
    link_arch_list();
  }
  return beneath_xfer_partial.function(beneath_xfer_partial.layer, object, annex, readbuf, writebuf,
                                       offset, length);
}

int record_insert_breakpoint(zoxarch *arch, bp_placement *placement) {
  // In replay, breakpoints are found by comparing the pc with the inserted ones, so no trap needs
  // to be put in memory. Returning 0 reports success.
  if (record_is_replaying()) return 0;
  // Inserting may write a trap instruction through this layer's memory transfer. The flag keeps
  // that write out of the log.
  record_operation_disabled disabled;
  return beneath_insert_breakpoint(arch, placement);
}

int record_remove_breakpoint(zoxarch *arch, bp_placement *placement) {
  if (record_is_replaying()) return 0;
  record_operation_disabled disabled;
  return beneath_remove_breakpoint(arch, placement);
}

int record_stopped_by_watchpoint() {
  // In replay the hardware has seen nothing, so the answer comes from the flag that
  // `record_exec_insn` sets.
  if (record_is_replaying()) return record_hw_watchpoint;
  return beneath_stopped_by_watchpoint ? beneath_stopped_by_watchpoint() : 0;
}

int record_stopped_data_address(target_ops *self, CORE_ADDR *address) {
  if (record_is_replaying()) return 0;
  return beneath_stopped_data_address ? beneath_stopped_data_address(self, address) : 0;
}

void record_detach(target_ops *, std::string_view args, bool from_tty) {
  debug_log("Process record: record_detach\n");
  // The layer must leave the stack first; otherwise `target_detach` would come straight back here.
  // Disconnect, kill and mourn follow the same order.
  unpush_target(&record_ops);
  target_detach(args, from_tty);
}

void record_disconnect(target_ops *, std::string_view args, bool from_tty) {
  debug_log("Process record: record_disconnect\n");
  unpush_target(&record_ops);
  target_disconnect(args, from_tty);
}

void record_kill(target_ops *) {
  debug_log("Process record: record_kill\n");
  unpush_target(&record_ops);
  target_kill();
}

void record_mourn_inferior(target_ops *) {
  debug_log("Process record: record_mourn_inferior\n");
  unpush_target(&record_ops);
  target_mourn_inferior();
}

void record_core_resume(target_ops *, ptid, bool step, target_signal) { record_resume_step = step; }

void record_core_kill(target_ops *) {
  debug_log("Process record: record_core_kill\n");
  unpush_target(&record_core_ops);
}

void fill_common(target_ops &ops) {
  ops.to_longname = "Process record and replay target";
  ops.to_doc = "Log program while executing and replay execution from log.";
  ops.to_open = record_open;
  ops.to_close = record_close;
  ops.to_wait = record_wait;
  ops.to_stopped_by_watchpoint = record_stopped_by_watchpoint;
  ops.to_stopped_data_address = record_stopped_data_address;
  ops.to_can_execute_reverse = [] { return 1; };
  ops.to_stratum = stratum_record;
  ops.to_get_bookmark = record_get_bookmark;
  ops.to_goto_bookmark = record_goto_bookmark;
  ops.to_magic = OPS_MAGIC;
}

}  // namespace

unsigned record_effective_max() {
  // The largest unsigned value and 0 both mean no limit, so callers need to test only for 0.
  return record_insn_max_num == static_cast<unsigned>(-1) ? 0 : record_insn_max_num;
}

bool record_is_pushed() { return target_stack && target_stack->to_stratum == stratum_record; }

bool record_is_replaying() {
  // While recording, the position is the last entry and has no successor. A successor therefore
  // means the program stands in its past, and reverse execution counts as replay even at the end
  // of the log.
  return record_list->next != nullptr || execution_direction == EXEC_REVERSE;
}

// Saves the earlier value instead of assuming 0, so nested guards restore the flag correctly.
record_operation_disabled::record_operation_disabled() : saved_(record_zox_operation_disable) {
  record_zox_operation_disable = 1;
}

record_operation_disabled::~record_operation_disabled() { record_zox_operation_disable = saved_; }

int record_arch_list_add_reg(regcache *cache, int regnum) {
  auto entry = std::make_unique<record_entry>();
  entry->type = record_reg;
  entry->regnum = static_cast<unsigned short>(regnum);
  entry->allocate_bytes(register_size(get_regcache_arch(cache), regnum));
  if (record_debug > 1) {
    fprintf_unfiltered(zox_stdlog, "Process record: add register num = %d to record list.\n",
                       regnum);
  }
  regcache_raw_read(cache, regnum, entry->bytes());
  arch_list_add(std::move(entry));
  return 0;
}

int record_arch_list_add_mem(CORE_ADDR address, int length) {
  // Address 0 is skipped and reported as success, with no entry added.
  if (address == 0) return 0;
  auto entry = std::make_unique<record_entry>();
  entry->type = record_mem;
  entry->address = address;
  entry->allocate_bytes(length);
  if (target_read_memory(address, std::span<zox_byte>(entry->bytes(), length)) != 0) {
    if (record_debug) {
      fprintf_unfiltered(zox_stdlog,
                         "Process record: error reading memory at addr = %s len = %d.\n",
                         paddress(target_zoxarch, address), length);
    }
    return -1;
  }
  arch_list_add(std::move(entry));
  return 0;
}

int record_arch_list_add_end() {
  auto entry = std::make_unique<record_entry>();
  entry->type = record_end;
  // Numbers go on rising when old instructions are dropped at the limit, so they tell how many
  // were recorded, not how many are kept.
  entry->insn_number = ++record_insn_count;
  arch_list_add(std::move(entry));
  return 0;
}

void record_list_release_following(record_entry *from) {
  for (record_entry *entry = from->next.get(); entry; entry = entry->next.get()) {
    // An instruction is counted once, by its closing entry. If numbers 8 to 10 follow `from`, both
    // counters drop by 3 and the next instruction recorded is number 8 again.
    if (entry->type == record_end) {
      --record_insn_num;
      --record_insn_count;
    }
  }
  from->next.reset();
}

void record_list_release_first() {
  for (;;) {
    std::unique_ptr<record_entry> first = std::move(record_first.next);
    if (!first) {
      zox_assert(record_insn_num == 1);
      record_list = &record_first;
      return;
    }
    // The second entry is moved up before the first is freed, since freeing an entry also frees
    // what it still owns. Its back link must then lead to the head.
    record_first.next = std::move(first->next);
    if (record_first.next) record_first.next->prev = &record_first;
    // If the current position is among the entries dropped, it falls back to the head instead of
    // dangling.
    if (record_list == first.get()) record_list = &record_first;
    if (first->type == record_end) return;
  }
}

void set_record_insn_max_num() {
  const unsigned limit = record_effective_max();
  if (limit == 0) return;
  while (static_cast<unsigned>(record_insn_num) > limit) {
    record_list_release_first();
    // `record_list_release_first` leaves the count alone, since `link_arch_list` relies on that,
    // so it is lowered here.
    --record_insn_num;
  }
}

void record_exec_insn(regcache *cache, zoxarch *arch, record_entry *entry) {
  switch (entry->type) {
  case record_reg: {
    if (record_debug > 1) {
      fprintf_unfiltered(zox_stdlog, "Process record: record_reg %s to inferior num = %d.\n",
                         host_address_to_string(entry), entry->regnum);
    }
    std::array<zox_byte, 64> small{};
    std::vector<zox_byte> large;
    zox_byte *scratch = small.data();
    if (entry->length > static_cast<int>(small.size())) {
      large.resize(entry->length);
      scratch = large.data();
    }
    // The register's present value and the saved one change places. Applying the entry again
    // restores the first state, so the same entry serves both directions.
    regcache_cooked_read(cache, entry->regnum, scratch);
    regcache_cooked_write(cache, entry->regnum, entry->bytes());
    std::memcpy(entry->bytes(), scratch, entry->length);
    break;
  }
  case record_mem: {
    // An entry that failed once is skipped from then on, in both directions, because its saved
    // bytes no longer pair up with memory.
    if (entry->unreadable) break;
    if (record_debug > 1) {
      fprintf_unfiltered(
          zox_stdlog, "Process record: record_mem %s to inferior addr = %s len = %d.\n",
          host_address_to_string(entry), paddress(arch, entry->address), entry->length);
    }
    std::vector<zox_byte> scratch(entry->length);
    // The present bytes are read before they are overwritten and enter the entry only after the
    // write has succeeded, completing the swap.
    if (target_read_memory(entry->address, scratch) != 0) {
      entry->unreadable = 1;
      if (record_debug) {
        warning(_("Process record: error reading memory at addr = %s len = %d."),
                paddress(arch, entry->address), entry->length);
      }
      break;
    }
    if (target_write_memory(entry->address,
                            std::span<const zox_byte>(entry->bytes(), entry->length)) != 0) {
      entry->unreadable = 1;
      if (record_debug) {
        warning(_("Process record: error writing memory at addr = %s len = %d."),
                paddress(arch, entry->address), entry->length);
      }
      break;
    }
    std::memcpy(entry->bytes(), scratch.data(), entry->length);
    if (hardware_watchpoint_inserted_in_range(get_regcache_aspace(cache), entry->address,
                                              entry->length)) {
      // Any replayed write in a watched range counts, whether or not the value differs. The loop
      // acts on it at the next instruction boundary.
      record_hw_watchpoint = 1;
    }
    break;
  }
  case record_end: break;
  }
}

void _initialize_record_target() {
  record_ops.to_shortname = "record";
  fill_common(record_ops);
  record_ops.to_resume = record_resume;
  record_ops.to_disconnect = record_disconnect;
  record_ops.to_detach = record_detach;
  record_ops.to_mourn_inferior = record_mourn_inferior;
  record_ops.to_kill = record_kill;
  record_ops.to_create_inferior = find_default_create_inferior;
  record_ops.to_store_registers = record_store_registers;
  record_ops.to_xfer_partial = record_xfer_partial;
  record_ops.to_insert_breakpoint = record_insert_breakpoint;
  record_ops.to_remove_breakpoint = record_remove_breakpoint;
  add_target(&record_ops);

  record_core_ops.to_shortname = "record_core";
  fill_common(record_core_ops);
  record_core_ops.to_resume = record_core_resume;
  record_core_ops.to_fetch_registers = record_core_fetch_registers;
  // The core layer answers for a program that isn't there: preparing a store does nothing and
  // breakpoints report success. Claiming execution lets commands that need a running program work
  // on the replay.
  record_core_ops.to_prepare_to_store = [](regcache *) {};
  record_core_ops.to_store_registers = record_core_store_registers;
  record_core_ops.to_xfer_partial = record_core_xfer_partial;
  record_core_ops.to_kill = record_core_kill;
  record_core_ops.to_insert_breakpoint = [](zoxarch *, bp_placement *) { return 0; };
  record_core_ops.to_remove_breakpoint = [](zoxarch *, bp_placement *) { return 0; };
  record_core_ops.to_has_execution = [](target_ops *) { return 1; };
  add_target(&record_core_ops);
}
