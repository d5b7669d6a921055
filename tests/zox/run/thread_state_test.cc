// What the user is shown of a thread follows what the target does with it once the state is
// committed: a thread the target still runs stays shown as running, and the resumed observers
// hear once when threads shown as stopped start to run.

#include <gtest/gtest.h>

#include "tests/zox/lang/started_debugger.h"
#include "zox/base/observers.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/thread.h"

namespace {

constexpr int pid = 61;

class thread_state : public testing::Test {
protected:
  static void SetUpTestSuite() { start_debugger(); }
  void SetUp() override {
    inferior_appeared(current_inferior(), pid);
    first_ = ptid_build(pid, 1, 0);
    second_ = ptid_build(pid, 2, 0);
    add_thread_silent(first_);
    add_thread_silent(second_);
    inferior_ptid = first_;
    resumed_ = observer_attach_target_resumed([this](const ptid &) { ++resumes_; });
  }
  void TearDown() override {
    observer_detach_target_resumed(resumed_);
    exit_inferior_silent(pid);
    inferior_ptid = null_ptid;
  }

  ptid first_, second_;
  int resumes_ = 0;
  observer resumed_;
};

TEST_F(thread_state, committing_shows_what_the_target_does) {
  set_running(minus_one_ptid, true);
  set_executing(minus_one_ptid, true);
  set_executing(first_, false);  // the first stopped; the second still runs
  resumes_ = 0;
  finish_thread_state(minus_one_ptid);
  EXPECT_FALSE(is_running(first_));
  EXPECT_TRUE(is_running(second_));
  EXPECT_EQ(resumes_, 0) << "no thread shown as stopped started";

  set_executing(first_, true);
  finish_thread_state(minus_one_ptid);
  EXPECT_TRUE(is_running(first_));
  EXPECT_EQ(resumes_, 1);

  set_executing(minus_one_ptid, false);
  finish_thread_state(first_);
  EXPECT_FALSE(is_running(first_));
  EXPECT_TRUE(is_running(second_)) << "only the named thread is committed";
}

}  // namespace
