// How long a breakpoint's locations outlive it. Deleted while the threads of a non-stop program
// run, a breakpoint may have been trapped on before it was lifted, and the trap reported only
// later; no target of this system runs threads in the background, so a made-up process of two
// threads plays back the stop events, one for each wait, and records what run control asks of it.
// Replaced by a re-set, the old locations go even when planting the new ones fails.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tests/zox/lang/started_debugger.h"
#include "tests/zox/target/captured_output.h"
#include "tests/zox/target/made_up_layer.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/frame/special_frames.h"
#include "zox/output/stream.h"
#include "zox/output/ui_out.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/target/target.h"
#include "zox/value/value.h"

namespace {

constexpr int pid = 42;
constexpr CORE_ADDR start_pc = 0x400000;
constexpr CORE_ADDR deleted_pc = 0x400100;
constexpr CORE_ADDR kept_pc = 0x400200;

/// One stop event: which thread reports what, with its pc.
struct report {
  int thread;
  target_waitstatus status;
  CORE_ADDR pc = 0;
};

struct two_threads {
  made_up_registers registers{};
  std::deque<report> reports;
  std::vector<std::string> requests;  ///< What run control asked, in order.
  bool refuse_inserts = false;
} machine;

ptid thread_ptid(int thread) { return ptid_build(pid, thread, 0); }

void note(const char *verb, ULONGEST what) {
  machine.requests.push_back(
      string_printf("%s 0x%llx", verb, static_cast<unsigned long long>(what)));
}

/// Each wait takes the next report; once they are used up the process exits.
ptid play_back(target_ops *, ptid, target_waitstatus &status, int) {
  if (machine.reports.empty()) {
    status = {};
    status.kind = TARGET_WAITKIND_EXITED;
    return thread_ptid(1);
  }
  const report next = machine.reports.front();
  machine.reports.pop_front();
  status = next.status;
  if (next.pc) machine.registers[raw_pc()] = next.pc;
  return thread_ptid(next.thread);
}

report trap(int thread, CORE_ADDR pc) {
  report r{.thread = thread, .status = {}, .pc = pc};
  r.status.kind = TARGET_WAITKIND_STOPPED;
  r.status.sig = TARGET_SIGNAL_TRAP;
  return r;
}

/// An event that explains nothing and lets the thread go on.
report spurious(int thread) {
  report r{.thread = thread, .status = {}};
  r.status.kind = TARGET_WAITKIND_SPURIOUS;
  return r;
}

target_ops process_ops;

class location_lifetime : public testing::Test {
protected:
  static void SetUpTestSuite() {
    start_debugger();
    made_up_process_layer(process_ops, "threads", "A made-up process of two threads");
    made_up_register_access(process_ops, &machine.registers);
    made_up_zero_memory(process_ops);
    made_up_mourning(process_ops);
    process_ops.to_resume = [](target_ops *, ptid which, bool step, target_signal) {
      machine.requests.push_back(string_printf(
          "resume %d.%lld%s", which.pid, static_cast<long long>(which.lwp), step ? " step" : ""));
    };
    process_ops.to_wait = play_back;
    process_ops.to_insert_breakpoint = [](zoxarch *, bp_placement *placement) {
      note("insert", placement->placed_address);
      return machine.refuse_inserts ? EIO : 0;
    };
    process_ops.to_remove_breakpoint = [](zoxarch *, bp_placement *placement) {
      note("remove", placement->placed_address);
      return 0;
    };
    process_ops.to_thread_alive = [](target_ops *, ptid) { return 1; };
  }

  void SetUp() override {
    machine = {};
    machine.registers[raw_pc()] = start_pc;
    // A new program's threads start with nothing hidden, as at the start of a run; the stops
    // of the last test's threads, which never resumed, are forgotten.
    clear_inline_frame_state(minus_one_ptid);
    inferior_appeared(current_inferior(), pid);
    add_thread_silent(thread_ptid(1));
    add_thread_silent(thread_ptid(2));
    inferior_ptid = thread_ptid(1);
    push_target(&process_ops);
    registers_changed();
    non_stop = true;
    output_.emplace();
  }
  void TearDown() override {
    output_.reset();
    non_stop = false;
    execute_command("delete", false);
    // A program still there ends as at its exit, which forgets what is moribund.
    if (current_inferior()->pid) target_mourn_inferior();
    pop_all_targets_above(stratum_file, false);
    inferior_ptid = null_ptid;
    registers_changed();
  }

  std::string run(const std::string &command) {
    execute_command(command, false);
    return output_->text.release();
  }
  /// A breakpoint planted at once, as always-inserted mode does in non-stop mode, then deleted
  /// while the second thread runs.
  void delete_while_second_thread_runs() {
    set_running(thread_ptid(2), true);
    set_executing(thread_ptid(2), true);
    run("break *0x400100");
    ASSERT_TRUE(asked("insert 0x400100"));
    run("delete");
    ASSERT_TRUE(asked("remove 0x400100"));
  }
  /// The first thread continues, and the reports are played back until a stop.
  std::string go(const std::vector<report> &reports) {
    machine.reports.assign(reports.begin(), reports.end());
    clear_proceed_status();
    proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
    return output_->text.release();
  }
  bool asked(const std::string &request) {
    return std::find(machine.requests.begin(), machine.requests.end(), request) !=
           machine.requests.end();
  }
  bool moribund_here(CORE_ADDR pc) {
    return moribund_breakpoint_here_p(current_program_space->aspace, pc);
  }

  std::optional<captured_output> output_;
};

TEST_F(location_lifetime, a_late_trap_at_a_deleted_breakpoint_is_stepped_over) {
  delete_while_second_thread_runs();
  EXPECT_TRUE(moribund_here(deleted_pc));
  run("break *0x400200");
  const std::string output = go({trap(2, deleted_pc), trap(2, deleted_pc + 4), trap(2, kept_pc)});
  EXPECT_EQ(output.find("SIGTRAP"), std::string::npos) << output;
  EXPECT_TRUE(asked("resume 42.2 step")) << "the thread steps past the place and goes on";
  EXPECT_NE(output.find(string_printf("Breakpoint %d, ", breakpoint_count)), std::string::npos)
      << output;
  EXPECT_EQ(inferior_ptid, thread_ptid(2));
}

TEST_F(location_lifetime, retire_after_three_events_for_each_thread_and_one_more) {
  // Two threads: the place is kept for nine events; the ninth frees it before its own trap is
  // looked at.
  for (const int events_before : {7, 8}) {
    SCOPED_TRACE(events_before);
    delete_while_second_thread_runs();
    std::vector<report> reports(events_before, spurious(2));
    reports.push_back(trap(2, deleted_pc));
    const std::string output = go(reports);
    if (events_before == 7) {
      EXPECT_EQ(output.find("SIGTRAP"), std::string::npos) << output;
      EXPECT_TRUE(asked("resume 42.2 step"));
    } else {
      EXPECT_NE(output.find("SIGTRAP"), std::string::npos) << output;
      EXPECT_FALSE(moribund_here(deleted_pc));
    }
    TearDown();
    SetUp();
  }
}

TEST_F(location_lifetime, are_kept_only_in_non_stop_mode_and_go_with_the_program) {
  non_stop = false;
  run("set breakpoint always-inserted on");
  delete_while_second_thread_runs();
  run("set breakpoint always-inserted auto");
  EXPECT_FALSE(moribund_here(deleted_pc)) << "in all-stop mode every thread stopped with it";
  non_stop = true;

  delete_while_second_thread_runs();
  ASSERT_TRUE(moribund_here(deleted_pc));
  go({});  // the process exits
  EXPECT_FALSE(moribund_here(deleted_pc));
}

TEST_F(location_lifetime, a_trap_past_a_breakpoint_puts_the_pc_back_on_it) {
  // An architecture whose trap instruction leaves the pc after it.
  constexpr CORE_ADDR decrement = 4;
  set_zoxarch_decr_pc_after_break(target_zoxarch, decrement);
  delete_while_second_thread_runs();
  run("break *0x400200");
  // The step past the deleted breakpoint's place ends where its instruction branched to.
  const std::string output = go(
      {trap(2, deleted_pc + decrement), trap(2, deleted_pc + 0x80), trap(2, kept_pc + decrement)});
  set_zoxarch_decr_pc_after_break(target_zoxarch, 0);
  EXPECT_EQ(output.find("SIGTRAP"), std::string::npos) << output;
  EXPECT_TRUE(asked("resume 42.2 step")) << "the late trap is at the deleted breakpoint";
  EXPECT_NE(output.find(string_printf("Breakpoint %d, ", breakpoint_count)), std::string::npos)
      << output;
  EXPECT_EQ(machine.registers[raw_pc()], kept_pc);
}

TEST_F(location_lifetime, a_re_set_that_cannot_plant_the_new_locations_frees_the_old_ones) {
  non_stop = false;
  run("set breakpoint always-inserted on");
  run("break *0x400100");
  ASSERT_EQ(remove_breakpoints(), 0);
  machine.refuse_inserts = true;
  // Each re-set replaces the location, then fails to plant the new one; the memory in use must
  // not grow with the number of re-sets. A round drops the values that parsing the location
  // made, as a command does, and what the layer noted.
  auto re_set = [this] {
    const scoped_value_mark values;
    machine.requests.clear();
    try {
      breakpoint_re_set();
    } catch (const zox_error &) {
    }
    return output_->text.release();
  };
  const std::string first = re_set();
  EXPECT_NE(first.find("Warning:\nCannot insert breakpoint "), std::string::npos) << first;
  auto in_use = [] { return static_cast<long long>(mallinfo2().uordblks); };
  constexpr int rounds = 500;
  const long long before = in_use();
  for (int i = 0; i < rounds; ++i) re_set();
  EXPECT_LT(in_use() - before, static_cast<long long>(rounds * sizeof(bp_location) / 4));
  machine.refuse_inserts = false;
  run("set breakpoint always-inserted auto");
}

}  // namespace
