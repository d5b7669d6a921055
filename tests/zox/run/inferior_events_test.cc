/*
 * Hands event kinds straight to the handler and compares the exact text it prints, which the
 * fixture catches by pointing zox_stdout at a memory stream and putting the old stream back after
 * each test.
 */
#include <gtest/gtest.h>

#include "zox/cli/inferior_events.h"
#include "zox/output/stream.h"

namespace {

/// Collects what the handler prints on the standard stream.
class inferior_events : public testing::Test {
protected:
  void SetUp() override {
    saved_stream_ = zox_stdout;
    zox_stdout = &text_;
  }
  void TearDown() override { zox_stdout = saved_stream_; }
  std::string output() { return text_.release(); }

  mem_file text_;
  ui_file *saved_stream_ = nullptr;
};

TEST_F(inferior_events, a_target_error_is_reported) {
  inferior_event_handler(INF_EVENT_ERROR);
  EXPECT_EQ(output(), "error detected from target.\n");
}

TEST_F(inferior_events, an_unknown_kind_is_reported) {
  inferior_event_handler(static_cast<inferior_event_kind>(3));
  EXPECT_EQ(output(), "Event type not recognized.\n");
  // The second comparison expects one message, not two, so output() must also have emptied the
  // stream.
  inferior_event_handler(static_cast<inferior_event_kind>(42));
  EXPECT_EQ(output(), "Event type not recognized.\n");
}

}  // namespace
