// Execution commands on a target that runs the program in the background: the command returns
// once the program is resumed, and each event the event loop hands over finishes a step, starts
// the next one, or completes the command. No target of this system runs asynchronously, so a
// made-up one does: each resume moves the pc on by one instruction.

#include <gtest/gtest.h>

#include <string>

#include "tests/zox/lang/started_debugger.h"
#include "tests/zox/target/made_up_layer.h"
#include "zox/arch/regcache.h"
#include "zox/cli/commands.h"
#include "zox/cli/inferior_events.h"
#include "zox/output/stream.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/thread.h"
#include "zox/target/target.h"

namespace {

constexpr int pid = 52;
constexpr CORE_ADDR start_pc = 0x400000;

struct fake_process {
  made_up_registers registers{};
  int resumes = 0;
  int steps = 0;
  bool pending = false;  ///< Resumed, with a stop to report.
} machine;

target_ops fake_ops;

class async_execution : public testing::Test {
protected:
  static void SetUpTestSuite() {
    start_debugger();
    made_up_process_layer(fake_ops, "fake-async", "A made-up process running in the background");
    made_up_register_access(fake_ops, &machine.registers);
    fake_ops.to_xfer_partial = [](target_ops *, target_object object, const char *,
                                  zox_byte *readbuf, const zox_byte *, ULONGEST,
                                  LONGEST length) -> LONGEST {
      if (object != TARGET_OBJECT_MEMORY) return -1;
      if (readbuf) std::fill(readbuf, readbuf + length, 0);
      return length;
    };
    fake_ops.to_resume = [](target_ops *, ptid, bool step, target_signal) {
      ++machine.resumes;
      machine.steps += step;
      machine.pending = true;
    };
    fake_ops.to_wait = [](target_ops *, ptid, target_waitstatus &status, int) {
      status = {};
      if (!machine.pending) {
        status.kind = TARGET_WAITKIND_IGNORE;
        return minus_one_ptid;
      }
      machine.pending = false;
      machine.registers[raw_pc()] += 4;
      status.kind = TARGET_WAITKIND_STOPPED;
      status.sig = TARGET_SIGNAL_TRAP;
      return inferior_ptid;
    };
    fake_ops.to_insert_breakpoint = [](zoxarch *, bp_placement *) { return 0; };
    fake_ops.to_remove_breakpoint = [](zoxarch *, bp_placement *) { return 0; };
    fake_ops.to_can_async_p = [] { return 1; };
    fake_ops.to_is_async_p = [] { return 1; };
    fake_ops.to_async = [](void (*)(int, void *), void *) {};
  }

  void SetUp() override {
    machine = {};
    machine.registers[raw_pc()] = start_pc;
    inferior_appeared(current_inferior(), pid);
    inferior_ptid = ptid_build(pid, pid, 0);
    add_thread_silent(inferior_ptid);
    push_target(&fake_ops);
    registers_changed();
    stop_pc = start_pc;
    saved_stream_ = zox_stdout;
    saved_errors_ = zox_stderr;
    zox_stdout = &text_;
    zox_stderr = &warnings_;  // the made-up program has no functions to unwind
  }
  void TearDown() override {
    zox_stdout = saved_stream_;
    zox_stderr = saved_errors_;
    execute_command("set exec-done-display off", false);
    pop_all_targets_above(stratum_file, false);
    exit_inferior_silent(pid);
    inferior_ptid = null_ptid;
    registers_changed();
  }

  /// What the event loop does while the program runs: one event at a time until none is left.
  int deliver_events() {
    int events = 0;
    while (machine.pending) {
      inferior_event_handler(INF_EVENT_REGISTER);
      ++events;
    }
    return events;
  }
  CORE_ADDR pc() { return regcache_read_pc(get_current_regcache()); }

  mem_file text_, warnings_;
  ui_file *saved_stream_ = nullptr, *saved_errors_ = nullptr;
};

TEST_F(async_execution, a_repeated_step_goes_on_from_each_stop) {
  execute_command("stepi 3", false);
  EXPECT_EQ(machine.resumes, 1) << "the command returns with the program resumed";
  EXPECT_TRUE(is_running(inferior_ptid));
  EXPECT_EQ(deliver_events(), 3);
  EXPECT_EQ(machine.steps, 3);
  EXPECT_EQ(pc(), start_pc + 12);
  EXPECT_FALSE(is_running(inferior_ptid));
  EXPECT_FALSE(inferior_thread()->step_multi);
}

TEST_F(async_execution, a_background_command_says_when_it_completed) {
  execute_command("set exec-done-display on", false);
  execute_command("stepi &", false);
  text_.release();
  EXPECT_EQ(deliver_events(), 1);
  EXPECT_NE(text_.release().find("completed.\n"), std::string::npos);
}

}  // namespace
