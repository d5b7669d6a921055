// Software single-stepping over a made-up process layer that cannot step: the architecture is
// given a hook that plants a breakpoint at the next instruction, and the layer runs from one
// instruction to the next until it meets a planted breakpoint.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/frame/frame.h"
#include "zox/output/stream.h"
#include "zox/output/ui_out.h"
#include "zox/run/displaced_step.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/thread.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

#include "tests/zox/lang/started_debugger.h"
#include "tests/zox/target/captured_output.h"
#include "tests/zox/target/made_up_layer.h"

namespace {

constexpr CORE_ADDR start_pc = 0x400000;

struct stepless_process {
  made_up_registers registers{};
  std::set<CORE_ADDR> planted;
  int hardware_steps = 0;
  int instructions = 0;
} machine;

zoxarch *arch() { return target_zoxarch; }

void fetch_registers(target_ops *, regcache *cache, int) {
  supply_made_up_registers(cache, machine.registers);
}

LONGEST zero_memory(target_ops *, target_object object, const char *, zox_byte *readbuf,
                    const zox_byte *, ULONGEST, LONGEST length) {
  if (object != TARGET_OBJECT_MEMORY && object != TARGET_OBJECT_RAW_MEMORY) return -1;
  if (readbuf) std::fill_n(readbuf, length, 0);
  return length;
}

void run_to_breakpoint(target_ops *, ptid, bool step, target_signal) {
  if (step) {
    ++machine.hardware_steps;
    return;
  }
  ULONGEST &pc = machine.registers[raw_pc()];
  do {
    pc += 4;
    ++machine.instructions;
  } while (!machine.planted.count(pc) && machine.instructions < 100);
}

ptid report_trap(target_ops *, ptid, target_waitstatus &status, int) {
  status.kind = TARGET_WAITKIND_STOPPED;
  status.sig = TARGET_SIGNAL_TRAP;
  return inferior_ptid;
}

/// Plants one breakpoint at the next instruction.
int step_by_breakpoint(frame_info *frame) {
  insert_single_step_breakpoint(get_frame_arch(frame), get_frame_address_space(frame),
                                get_frame_pc(frame) + 4);
  return 1;
}

target_ops stepless_ops;

class software_single_step : public testing::Test {
protected:
  static void SetUpTestSuite() {
    start_debugger();
    made_up_process_layer(stepless_ops, "stepless", "A process that cannot step");
    stepless_ops.to_fetch_registers = fetch_registers;
    stepless_ops.to_store_registers = [](target_ops *, regcache *, int) {};
    stepless_ops.to_prepare_to_store = [](regcache *) {};
    stepless_ops.to_xfer_partial = zero_memory;
    stepless_ops.to_resume = run_to_breakpoint;
    stepless_ops.to_wait = report_trap;
    stepless_ops.to_insert_breakpoint = [](zoxarch *, bp_placement *placement) {
      machine.planted.insert(placement->placed_address);
      return 0;
    };
    stepless_ops.to_remove_breakpoint = [](zoxarch *, bp_placement *placement) {
      machine.planted.erase(placement->placed_address);
      return 0;
    };
  }

  void SetUp() override {
    machine = {};
    machine.registers[raw_pc()] = start_pc;
    set_zoxarch_software_single_step(arch(), step_by_breakpoint);
    push_target(&stepless_ops);
    inferior_appeared(current_inferior(), 42);
    inferior_ptid = ptid_build(42, 42, 0);
    add_thread_silent(inferior_ptid);
    registers_changed();
    output_.emplace();
  }
  void TearDown() override {
    output_.reset();
    set_zoxarch_software_single_step(arch(), nullptr);
    pop_all_targets_above(stratum_file, false);
    init_thread_list();
    exit_inferior_silent(42);
    inferior_ptid = null_ptid;
    registers_changed();
  }

  /// What "stepi" does: a step of one instruction.
  void stepi() {
    clear_proceed_status();
    thread_info *tp = inferior_thread();
    tp->step_range_start = tp->step_range_end = 1;
    tp->step_over_calls = 0;
    proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 1);
  }

  std::optional<captured_output> output_;
};

TEST_F(software_single_step, a_step_runs_to_the_planted_breakpoint_and_lifts_it) {
  stepi();
  EXPECT_EQ(machine.hardware_steps, 0);
  EXPECT_EQ(machine.instructions, 1);
  EXPECT_EQ(machine.registers[raw_pc()], start_pc + 4);
  EXPECT_TRUE(machine.planted.empty()) << "the single-step breakpoint is lifted at the stop";
  EXPECT_FALSE(singlestep_breakpoints_inserted_p);

  stepi();
  stepi();
  EXPECT_EQ(machine.instructions, 3);
  EXPECT_EQ(machine.registers[raw_pc()], start_pc + 12);
  EXPECT_NE(output_->text.release().find("0x"), std::string::npos) << "each stop is reported";
}

TEST_F(software_single_step, without_the_hook_the_target_steps) {
  set_zoxarch_software_single_step(arch(), nullptr);
  stepi();
  EXPECT_EQ(machine.hardware_steps, 1);
  EXPECT_EQ(machine.instructions, 0);
  output_->text.release();
}

}  // namespace
