// Displaced stepping over a made-up layer: the instruction is copied to a scratch area, stepped
// there, and the pc is put back after it; the scratch area gets its old bytes again, and a
// second thread waits in the queue meanwhile. MIPS has no displaced stepping, so the
// architecture is given the simple copy and a fix-up that moves the pc back.

#include <gtest/gtest.h>

#include <array>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/output/stream.h"
#include "zox/run/displaced_step.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/infrun_settings.h"
#include "zox/run/thread.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

#include "tests/zox/lang/started_debugger.h"
#include "tests/zox/target/made_up_registers.h"

namespace {

// The made-up memory covers 0x1000 to 0x107f, so the instruction is at index 0x10 and the scratch
// area at index 0x40. They are 0x30 bytes apart, so a four-byte copy cannot overlap its source.
constexpr CORE_ADDR memory_base = 0x1000;
constexpr CORE_ADDR instruction = 0x1010;
constexpr CORE_ADDR scratch = 0x1040;

// The one state behind all the target callbacks. Both threads share this single register set,
// since no callback picks registers by thread.
struct stepping_process {
  made_up_registers registers{};
  std::array<zox_byte, 0x80> memory{};
  std::vector<ptid> stepped;
} machine;

zoxarch *arch() { return target_zoxarch; }

// The requested register number is ignored: every fetch supplies the whole set.
void fetch_registers(target_ops *, regcache *cache, int) {
  supply_made_up_registers(cache, machine.registers);
}

void store_registers(target_ops *, regcache *cache, int regno) {
  collect_made_up_registers(cache, regno, machine.registers);
}

// A transfer is all or nothing. One that would cross either end of the memory gets -1 rather than
// a shortened length; for example, 4 bytes at 0x107e would end at 0x1082, past the limit of
// 0x1080.
LONGEST xfer(target_ops *, target_object object, const char *, zox_byte *readbuf,
             const zox_byte *writebuf, ULONGEST offset, LONGEST length) {
  if (object != TARGET_OBJECT_MEMORY && object != TARGET_OBJECT_RAW_MEMORY) return -1;
  if (offset < memory_base || offset + length > memory_base + machine.memory.size()) return -1;
  zox_byte *at = machine.memory.data() + (offset - memory_base);
  if (readbuf) std::copy(at, at + length, readbuf);
  if (writebuf) std::copy(writebuf, writebuf + length, at);
  return length;
}

/// One step runs the instruction at the pc, wherever it is.
void step_one(target_ops *, ptid which, bool step, target_signal) {
  // A plain resume leaves no trace, so the stepped list holds only the threads that were asked to
  // single-step.
  if (!step) return;
  machine.stepped.push_back(which);
  // Registers cached before the step must not outlive it, because the pc is changed directly in
  // the machine and not through a regcache.
  registers_changed();
  machine.registers[raw_pc()] += 4;
}

// Keeps the distance the pc moved within the copy and applies it to the original address. After
// one step the pc is 0x1044, so the result is 0x1010 + (0x1044 - 0x1040) = 0x1014.
void move_pc_back(zoxarch *, displaced_step_closure *, CORE_ADDR from, CORE_ADDR to,
                  regcache *cache) {
  regcache_write_pc(cache, from + (regcache_read_pc(cache) - to));
}

target_ops stepping_ops;

class displaced_stepping : public testing::Test {
protected:
  // The target vector is filled once for the suite; each test then pushes it and pops it again.
  static void SetUpTestSuite() {
    start_debugger();
    stepping_ops.to_shortname = "stepping";
    stepping_ops.to_longname = "A process that steps";
    stepping_ops.to_doc = "";
    stepping_ops.to_stratum = stratum_process;
    stepping_ops.to_fetch_registers = fetch_registers;
    stepping_ops.to_store_registers = store_registers;
    stepping_ops.to_prepare_to_store = [](regcache *) {};
    stepping_ops.to_xfer_partial = xfer;
    stepping_ops.to_resume = step_one;
    auto yes = [](target_ops *) { return 1; };
    stepping_ops.to_has_memory = yes;
    stepping_ops.to_has_registers = yes;
    stepping_ops.to_has_execution = yes;
    stepping_ops.to_has_stack = yes;
    stepping_ops.to_magic = OPS_MAGIC;
  }

  void SetUp() override {
    machine = {};
    // Each byte holds its own index, so the instruction starts as 0x10 to 0x13 and the scratch
    // area as 0x40 to 0x43. A copy or a restore therefore shows up as a change of values.
    for (std::size_t i = 0; i < machine.memory.size(); ++i) machine.memory[i] = i;
    machine.registers[raw_pc()] = instruction;
    set_zoxarch_max_insn_length(arch(), 4);
    set_zoxarch_displaced_step_copy_insn(arch(), simple_displaced_step_copy_insn);
    set_zoxarch_displaced_step_fixup(arch(), move_pc_back);
    set_zoxarch_displaced_step_free_closure(arch(), simple_displaced_step_free_closure);
    set_zoxarch_displaced_step_location(arch(), [](zoxarch *) { return scratch; });
    push_target(&stepping_ops);
    inferior_appeared(current_inferior(), 42);
    inferior_ptid = first;
    add_thread_silent(first);
    add_thread_silent(second);
    registers_changed();
    saved_errors_ = std::exchange(zox_stderr, &warnings_);
  }
  // The architecture, the displaced-stepping state and the thread list outlive the fixture, so
  // they are reset here, even when a test ends with a step still prepared. The error stream goes
  // back first, as warnings_ dies with the fixture.
  void TearDown() override {
    zox_stderr = saved_errors_;
    displaced_step_clear();
    displaced_step_forget_queue();
    can_use_displaced_stepping = can_use_displaced_stepping_auto;
    set_zoxarch_displaced_step_copy_insn(arch(), nullptr);
    set_zoxarch_displaced_step_fixup(arch(), nullptr);
    pop_all_targets_above(stratum_file, false);
    init_thread_list();
    exit_inferior_silent(42);
    inferior_ptid = null_ptid;
    registers_changed();
  }

  mem_file warnings_;  // the stack of a made-up program cannot be unwound
  ui_file *saved_errors_ = nullptr;
  // Both threads belong to process 42, the number SetUp announces and TearDown exits.
  const ptid first = ptid_build(42, 1, 0);
  const ptid second = ptid_build(42, 2, 0);
};

TEST_F(displaced_stepping, is_used_only_when_asked_for_or_in_non_stop_mode) {
  // The setting is still auto here, and no test turns non-stop mode on.
  EXPECT_FALSE(use_displaced_stepping(arch()));
  can_use_displaced_stepping = can_use_displaced_stepping_on;
  EXPECT_TRUE(use_displaced_stepping(arch()));
  set_zoxarch_displaced_step_copy_insn(arch(), nullptr);
  EXPECT_FALSE(use_displaced_stepping(arch())) << "the architecture must be able to copy";
}

TEST_F(displaced_stepping, the_copy_runs_and_the_pc_comes_back) {
  ASSERT_EQ(displaced_step_prepare(first), 1);
  EXPECT_EQ(machine.registers[raw_pc()], scratch) << "the pc points at the copy";
  // Before the copy these bytes were 0x40 and 0x10, so equality shows that the scratch area was
  // written.
  EXPECT_EQ(machine.memory[scratch - memory_base], machine.memory[instruction - memory_base]);

  target_resume(first, true, TARGET_SIGNAL_0);
  // The fix-up has to read the pc the step left behind, not a cached one.
  registers_changed();
  displaced_step_fixup(first, TARGET_SIGNAL_TRAP);
  registers_changed();
  EXPECT_EQ(machine.registers[raw_pc()], instruction + 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(machine.memory[scratch - memory_base + i], scratch - memory_base + i)
        << "the scratch area has its old bytes";
  }
  EXPECT_FALSE(displaced_step_in_progress());
}

TEST_F(displaced_stepping, a_second_thread_waits_and_runs_when_the_first_is_done) {
  ASSERT_EQ(displaced_step_prepare(first), 1);
  EXPECT_EQ(displaced_step_prepare(second), 0) << "queued behind the first";
  target_resume(first, true, TARGET_SIGNAL_0);
  registers_changed();
  // No breakpoint is at the second thread's pc any more, so it is resumed as it was.
  displaced_step_fixup(first, TARGET_SIGNAL_TRAP);
  // The second thread is missing from the list because step_one records only single-steps.
  EXPECT_EQ(machine.stepped, (std::vector<ptid>{first}));
  EXPECT_FALSE(displaced_step_in_progress());
}

TEST_F(displaced_stepping, a_signal_only_relocates_the_pc) {
  ASSERT_EQ(displaced_step_prepare(first), 1);
  // No step is run; the pc is placed by hand at 0x1042, partway into the copy, and must come back
  // as 0x1012.
  machine.registers[raw_pc()] = scratch + 2;
  registers_changed();
  displaced_step_fixup(first, TARGET_SIGNAL_INT);
  registers_changed();
  EXPECT_EQ(machine.registers[raw_pc()], instruction + 2);
}

}  // namespace
