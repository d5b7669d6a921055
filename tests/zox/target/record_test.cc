// Process record over a made-up process layer, with a record hook given to the architecture: no
// program of this system can record, since MIPS has no hook.
//
// The layer's "instruction" adds 1 to register 2 and stores its new value in the byte at 0x1000
// plus that value, then moves the pc on by 4.

#include <gtest/gtest.h>

#include <array>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/cli/commands.h"
#include "zox/cli/registration.h"
#include "zox/output/stream.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/target/memory.h"
#include "zox/target/record.h"
#include "zox/target/target.h"

#include "tests/zox/lang/started_debugger.h"
#include "tests/zox/target/made_up_layer.h"

namespace {

constexpr CORE_ADDR memory_base = 0x1000;
constexpr int counter_register = 2;

struct fake_process {
  made_up_registers registers{};
  std::array<zox_byte, 64> memory{};
  int steps = 0;
} machine;

zoxarch *arch() { return target_zoxarch; }

LONGEST fake_xfer_partial(target_ops *, target_object object, const char *, zox_byte *readbuf,
                          const zox_byte *writebuf, ULONGEST offset, LONGEST length) {
  if (object != TARGET_OBJECT_MEMORY || offset < memory_base ||
      offset + length > memory_base + machine.memory.size()) {
    return -1;
  }
  zox_byte *at = machine.memory.data() + (offset - memory_base);
  if (readbuf) std::copy(at, at + length, readbuf);
  if (writebuf) std::copy(writebuf, writebuf + length, at);
  return length;
}

void fake_resume(target_ops *, ptid, bool, target_signal) {}

ptid fake_wait(target_ops *, ptid, target_waitstatus &status, int) {
  ULONGEST &counter = machine.registers[counter_register];
  ++counter;
  machine.memory[counter] = static_cast<zox_byte>(counter);
  machine.registers[raw_pc()] += 4;
  ++machine.steps;
  status.kind = TARGET_WAITKIND_STOPPED;
  status.sig = TARGET_SIGNAL_TRAP;
  return inferior_ptid;
}

/// Says what the next instruction changes.
int record_hook(zoxarch *, regcache *cache, CORE_ADDR) {
  const ULONGEST counter = regcache_raw_read_unsigned(cache, counter_register);
  record_arch_list_add_reg(cache, counter_register);
  record_arch_list_add_reg(cache, raw_pc());
  record_arch_list_add_mem(memory_base + counter + 1, 1);
  return record_arch_list_add_end();
}

target_ops fake_ops;

class process_record : public testing::Test {
protected:
  static void SetUpTestSuite() {
    start_debugger_then([] {
      made_up_process_layer(fake_ops, "fake", "A made-up process");
      made_up_register_access(fake_ops, &machine.registers);
      fake_ops.to_xfer_partial = fake_xfer_partial;
      fake_ops.to_resume = fake_resume;
      fake_ops.to_wait = fake_wait;
      fake_ops.to_insert_breakpoint = [](zoxarch *, bp_placement *) { return 0; };
      fake_ops.to_remove_breakpoint = [](zoxarch *, bp_placement *) { return 0; };
    });
  }

  void SetUp() override {
    machine = {};
    machine.registers[raw_pc()] = 0x400000;
    set_zoxarch_process_record(arch(), record_hook);
    inferior_appeared(current_inferior(), 42);
    inferior_ptid = ptid_build(42, 42, 0);
    push_target(&fake_ops);
    registers_changed();
    saved_stream_ = zox_stdout;
    zox_stdout = &text_;
  }
  void TearDown() override {
    zox_stdout = saved_stream_;
    execution_direction = EXEC_FORWARD;
    pop_all_targets_above(stratum_file, false);
    exit_inferior_silent(42);
    inferior_ptid = null_ptid;
    set_zoxarch_process_record(arch(), nullptr);
    registers_changed();
  }

  std::string run(const char *command) {
    execute_command(command, false);
    return text_.release();
  }
  /// One resume of one step and its stop, as run control does them.
  target_waitstatus step_once() {
    target_resume(inferior_ptid, true, TARGET_SIGNAL_0);
    target_waitstatus status;
    target_wait(inferior_ptid, status, 0);
    registers_changed();
    return status;
  }
  /// A resume to run on, as a continue does it.
  target_waitstatus resume_until_stop() {
    target_resume(inferior_ptid, false, TARGET_SIGNAL_0);
    target_waitstatus status;
    target_wait(inferior_ptid, status, 0);
    registers_changed();
    return status;
  }
  ULONGEST counter() {
    return regcache_raw_read_unsigned(get_current_regcache(), counter_register);
  }

  mem_file text_;
  ui_file *saved_stream_ = nullptr;
};

TEST_F(process_record, records_then_replays_backward_and_forward) {
  EXPECT_EQ(run("record"), "");
  for (int i = 0; i < 3; ++i) step_once();
  EXPECT_EQ(machine.steps, 3);
  EXPECT_EQ(run("info record"), "Record mode:\n"
                                "Lowest recorded instruction number is 1.\n"
                                "Highest recorded instruction number is 3.\n"
                                "Log contains 3 instructions.\n"
                                "Max logged instructions is 200000.\n");
  EXPECT_EQ(record_get_bookmark({}, false), "3");

  execution_direction = EXEC_REVERSE;
  target_waitstatus status = step_once();
  EXPECT_EQ(status.kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ(status.sig, TARGET_SIGNAL_TRAP);
  EXPECT_EQ(counter(), 2u);
  EXPECT_EQ(machine.memory[3], 0) << "the store of the undone instruction is undone";
  EXPECT_EQ(machine.memory[2], 2);
  EXPECT_EQ(run("info record"), "Replay mode:\n"
                                "Lowest recorded instruction number is 1.\n"
                                "Current instruction number is 2.\n"
                                "Highest recorded instruction number is 3.\n"
                                "Log contains 3 instructions.\n"
                                "Max logged instructions is 200000.\n");

  step_once();
  step_once();
  EXPECT_EQ(counter(), 0u);
  EXPECT_EQ(machine.memory, (fake_process{}.memory));
  EXPECT_EQ(step_once().kind, TARGET_WAITKIND_NO_HISTORY);

  execution_direction = EXEC_FORWARD;
  EXPECT_EQ(step_once().kind, TARGET_WAITKIND_STOPPED);
  EXPECT_EQ(counter(), 1u);
  EXPECT_EQ(machine.memory[1], 1);
  EXPECT_EQ(resume_until_stop().kind, TARGET_WAITKIND_NO_HISTORY);
  EXPECT_EQ(counter(), 3u);
  EXPECT_EQ(machine.steps, 3) << "replay never runs the program";

  step_once();
  EXPECT_EQ(machine.steps, 4) << "at the end of the log, recording goes on";
  EXPECT_EQ(counter(), 4u);

  execution_direction = EXEC_REVERSE;
  EXPECT_EQ(resume_until_stop().kind, TARGET_WAITKIND_NO_HISTORY);
  EXPECT_EQ(counter(), 0u);
  EXPECT_EQ(machine.memory, (fake_process{}.memory));

  EXPECT_EQ(run("record stop"), "Process record is stopped and all execution logs are deleted.\n");
  EXPECT_EQ(run("record stop"), "Process record is not started.\n");
}

TEST_F(process_record, a_lowered_limit_drops_the_oldest_instructions) {
  run("record");
  for (int i = 0; i < 4; ++i) step_once();
  run("set record insn-number-max 2");
  EXPECT_EQ(run("info record"), "Record mode:\n"
                                "Lowest recorded instruction number is 3.\n"
                                "Highest recorded instruction number is 4.\n"
                                "Log contains 2 instructions.\n"
                                "Max logged instructions is 2.\n");
  run("set record stop-at-limit off");
  step_once();
  EXPECT_EQ(run("info record").substr(0, 53),
            "Record mode:\nLowest recorded instruction number is 4.");

  execution_direction = EXEC_REVERSE;
  step_once();
  step_once();
  EXPECT_EQ(step_once().kind, TARGET_WAITKIND_NO_HISTORY) << "only two instructions are kept";
  EXPECT_EQ(counter(), 3u);
  run("set record insn-number-max 200000");
  run("set record stop-at-limit on");
}

TEST_F(process_record, a_write_while_replaying_cuts_the_log) {
  run("record");
  for (int i = 0; i < 3; ++i) step_once();
  execution_direction = EXEC_REVERSE;
  step_once();
  step_once();
  execution_direction = EXEC_FORWARD;

  // Not at the terminal, the question is answered yes.
  const zox_byte byte = 0x5a;
  ASSERT_EQ(target_write_memory(memory_base + 40, std::span(&byte, 1)), 0);
  EXPECT_EQ(machine.memory[40], 0x5a);
  EXPECT_EQ(run("info record"),
            "Because ZOX is in replay mode, writing to memory will make the execution log "
            "unusable from this point onward.  Write memory at address 0x1028?(y or n) "
            "[answered Y; input not from terminal]\n"
            "Record mode:\n"
            "Lowest recorded instruction number is 1.\n"
            "Highest recorded instruction number is 2.\n"
            "Log contains 2 instructions.\n"
            "Max logged instructions is 200000.\n");

  execution_direction = EXEC_REVERSE;
  step_once();
  EXPECT_EQ(machine.memory[40], 0) << "the write is logged as an instruction of its own";
  EXPECT_EQ(counter(), 1u);
}

TEST_F(process_record, opening_twice_keeps_the_first_log) {
  run("record");
  step_once();
  EXPECT_THROW(run("record"), exception_record);
  EXPECT_EQ(run("info record").substr(0, 13), "Record mode:\n");
  EXPECT_EQ(record_insn_num, 1);
}

}  // namespace
