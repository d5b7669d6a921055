// An interrupt that reaches the simulator target after a run has ended, while the run's own
// interrupt handler is still in place: no transcript can make one arrive there reliably, so the
// target's hook raises it.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/zox/remote/started_debugger.h"
#include "zox/base/exceptions.h"
#include "zox/cli/commands.h"
#include "zox/output/stream.h"
#include "zox/output/ui_out.h"
#include "zox/remote/sim_target.h"
#include "zox/target/target.h"

namespace {

int late_interrupts;

void interrupt_after_run() {
  ++late_interrupts;
  std::raise(SIGINT);
}

class sim_interrupt : public testing::Test {
protected:
  void SetUp() override {
    start_debugger();
    saved_stream_ = zox_stdout;
    zox_stdout = &text_;
    saved_builder_ = std::exchange(uiout, console_.get());
  }
  void TearDown() override {
    zoxsim_run_ended_hook = nullptr;
    pop_all_targets_above(stratum_dummy, false);
    uiout = saved_builder_;
    zox_stdout = saved_stream_;
  }
  /// What the command prints, and the message of the error that it ends with.
  std::string run(const std::string &command) {
    try {
      execute_command(command, false);
    } catch (const exception_record &thrown) {
      return text_.release() + thrown.what();
    }
    return text_.release();
  }

  mem_file text_;
  ui_file *saved_stream_ = nullptr;
  ui_out_ptr console_ = cli_out_new(nullptr);
  ui_out *saved_builder_ = nullptr;
};

/// The late interrupt finds its run over: the stop that ended the run is what it reports, and the
/// next run, a continue, a single step or a call of the program's function, runs.
TEST_F(sim_interrupt, a_late_interrupt_stops_no_later_run) {
  // The debugger may read the program again until the end.
  static const scratch_folder folder("sim_interrupt");
  const std::string &dir = folder.path();
  ASSERT_FALSE(dir.empty());
  std::ofstream(dir + "/mark.c") << "volatile unsigned count;\n"
                                    "void mark(void) { ++count; }\n"
                                    "int twice(int n) { return 2 * n; }\n"
                                    "int main(void) {\n"
                                    "  for (;;) mark();\n"
                                    "}\n";
  ASSERT_EQ(std::system(("cd " + dir + " && yrc -g -T sim.lds mark.c -o mark").c_str()), 0);

  run("file " + dir + "/mark");
  run("target sim");
  run("load");
  run("break mark");
  ASSERT_NE(run("run").find("Breakpoint 1, mark"), std::string::npos);
  const struct {
    const char *command, *shows;
  } nexts[] = {{"continue", "Breakpoint 1, mark"}, {"stepi", "mark"}, {"print twice(21)", "= 42"}};
  for (const auto &[next, shows] : nexts) {
    SCOPED_TRACE(next);
    late_interrupts = 0;
    zoxsim_run_ended_hook = interrupt_after_run;
    const std::string stopped = run("continue");
    zoxsim_run_ended_hook = nullptr;
    EXPECT_GT(late_interrupts, 0);
    EXPECT_NE(stopped.find("Breakpoint 1, mark"), std::string::npos) << stopped;
    EXPECT_EQ(stopped.find("SIGINT"), std::string::npos) << stopped;
    const std::string after = run(next);
    EXPECT_NE(after.find(shows), std::string::npos) << after;
    EXPECT_EQ(after.find("SIGINT"), std::string::npos) << after;
  }
}

}  // namespace
