/*
 * Checks how complaints about symbol data are counted, limited and laid out on the error stream.
 * The fixture swaps zox_stderr for a memory file; tests complain and compare the text taken out of
 * it. The book, the limit and the verbose flag are global, so the fixture resets them after each
 * test.
 */
#include <gtest/gtest.h>

#include "zox/base/options.h"
#include "zox/output/stream.h"
#include "zox/readers/complaints.h"

namespace {

/// Captures the error stream and restores the settings that a test changes.
class complaints : public testing::Test {
protected:
  void SetUp() override {
    saved_stream_ = zox_stderr;
    zox_stderr = &text_;
    clear_complaints(&symfile_complaints, false, false);
    // Clearing may print too, such as the newline that ends a series, so that text is dropped.
    text_.rewind();
  }
  void TearDown() override {
    // Cleared before the stream is restored, so that nothing it prints reaches the real one.
    clear_complaints(&symfile_complaints, false, false);
    zox_stderr = saved_stream_;
    stop_whining = 0;
    info_verbose = false;
  }
  // Takes the text out, so the next call gives only what was printed since.
  std::string output() { return text_.release(); }

  mem_file text_;
  ui_file *saved_stream_ = nullptr;
};

const char *const bad_tag = "bad tag %d";
const char *const bad_form = "bad form %s";

TEST_F(complaints, are_silent_by_default_but_counted) {
  complaint(&symfile_complaints, bad_tag, 1);
  complaint(&symfile_complaints, bad_tag, 2);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(complaint_count(&symfile_complaints, bad_tag), 2);
  EXPECT_EQ(complaint_count(&symfile_complaints, bad_form), 0);
}

TEST_F(complaints, print_up_to_the_limit_between_clears) {
  stop_whining = 2;
  for (int i = 0; i < 5; ++i) complaint(&symfile_complaints, bad_tag, i);
  // Still printed, because the limit of 2 counts each message apart.
  complaint(&symfile_complaints, bad_form, "x");
  EXPECT_EQ(output(), "During symbol reading, bad tag 0.\n"
                      "During symbol reading, bad tag 1.\n"
                      "During symbol reading, bad form x.\n");
  clear_complaints(&symfile_complaints, false, false);
  complaint(&symfile_complaints, bad_tag, 9);
  EXPECT_EQ(output(), "During symbol reading, bad tag 9.\n");
}

TEST_F(complaints, run_on_one_line_during_a_read) {
  stop_whining = 5;
  clear_complaints(&symfile_complaints, true, false);
  complaint(&symfile_complaints, bad_tag, 1);
  complaint(&symfile_complaints, bad_tag, 2);
  complaint(&symfile_complaints, bad_form, "y");
  // This clear prints the closing newline, so the output is compared after it.
  clear_complaints(&symfile_complaints, false, false);
  EXPECT_EQ(output(), "During symbol reading...bad tag 1...bad tag 2...bad form y...\n");

  // The last argument drops the words "During symbol reading" from the series.
  clear_complaints(&symfile_complaints, true, true);
  complaint(&symfile_complaints, bad_tag, 3);
  clear_complaints(&symfile_complaints, false, false);
  EXPECT_EQ(output(), "bad tag 3...\n");
}

TEST_F(complaints, verbose_mode_only_appends) {
  stop_whining = 5;
  info_verbose = true;
  complaint(&symfile_complaints, bad_tag, 4);
  EXPECT_EQ(output(), "bad tag 4...");
  EXPECT_EQ(symfile_complaints->style, SUBSEQUENT_MESSAGE);
}

TEST_F(complaints, a_new_book_prints_warnings) {
  stop_whining = 5;
  // Books live as long as the process, as the places that use them do.
  static complaint_book *book = nullptr;
  // The null pointer is filled in by the first complaint.
  complaint(&book, bad_tag, 5);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->explanations, nullptr);
  EXPECT_NE(output().find("warning: bad tag 5"), std::string::npos);
}

}  // namespace
