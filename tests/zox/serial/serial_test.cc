// Names choose interfaces, a name opened twice shares its line, reads time out and see the end of
// the line, and logged items take their base's form.

#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>

#include "zox/serial/serial.h"

namespace {

class serial_test : public ::testing::Test {
protected:
  // These run once, before the first test of the suite, because its tests open lines by name. The
  // serial_log test below opens no line and needs no fixture.
  static void SetUpTestSuite() {
    _initialize_ser_hardwire();
    _initialize_ser_pipe();
    _initialize_ser_tcp();
  }
};

TEST_F(serial_test, names_without_an_interface_fail) {
  EXPECT_EQ(serial_open("pc"), nullptr);
  EXPECT_EQ(serial_open("lpt1"), nullptr);
  // errno is read straight after the failed open, before another call can change it.
  EXPECT_EQ(serial_open("/nonexistent/tty"), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(serial_test, a_pipe_runs_the_command_after_the_bar_and_blanks) {
  serial *line = serial_open("|   printf ab");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(serial_open("|   printf ab"), line);  // shared, not a second command
  EXPECT_EQ(serial_readchar(line, 5), 'a');
  EXPECT_EQ(serial_readchar(line, 5), 'b');
  EXPECT_EQ(serial_readchar(line, 5), SER_READ_EOF);
  EXPECT_EQ(serial_readchar(line, 5), SER_READ_EOF);  // sticky
  serial_close(line);
  EXPECT_EQ(serial_for_fd(line->fd), line);  // still held by the second open
  serial_close(line);
}

TEST_F(serial_test, printf_writes_the_formatted_text_whole) {
  // cat sends back what it is given, so the text written can be read again byte by byte.
  serial *line = serial_open("|exec cat");
  ASSERT_NE(line, nullptr);
  // 0x1000 under %x gives 1000, 4 under %d gives 4 and %s gives ab, so $m1000,4#ab goes out. Zero
  // means success.
  EXPECT_EQ(serial_printf(line, "$m%x,%d#%s", 0x1000u, 4, "ab"), 0);
  for (const char expected : std::string_view("$m1000,4#ab")) {
    // The cast keeps a char above 0x7f from turning negative where char is signed.
    EXPECT_EQ(serial_readchar(line, 5), static_cast<unsigned char>(expected));
  }
  serial_close(line);
}

TEST_F(serial_test, a_silent_line_times_out) {
  serial *line = serial_open("|exec sleep 5");
  ASSERT_NE(line, nullptr);
  // sleep prints nothing, and a timeout of 0 does not wait, so the test need not sit out the five
  // seconds.
  EXPECT_EQ(serial_readchar(line, 0), SER_READ_TIMEOUT);
  EXPECT_EQ(serial_write(line, "$g#67", 5), 0);
  serial_close(line);
}

TEST(serial_log, items_in_each_base) {
  struct row {
    int ch;
    const char *base;
    const char *text;
  };
  const row rows[] = {
      {'+', "ascii", "+"},
      {'\\', "ascii", "\\\\"},
      {'\n', "ascii", "\\n"},
      {0x01, "ascii", "\\x01"},
      {0xff, "ascii", "\\xff"},
      {'$', "hex", " 24"},
      {'$', "octal", " 044"},
      {SER_READ_EOF, "ascii", "<Eof>"},
      {SER_READ_TIMEOUT, "ascii", "<Timeout: 2 seconds>"},
      {SER_LOG_BREAK, "hex", " <Break>"},
  };
  for (const row &each : rows) {
    // The 2 is the timeout that shows up in the <Timeout: 2 seconds> row. '$' is 0x24, or 044 in
    // octal.
    EXPECT_EQ(serial_log_item(each.ch, 2, each.base), each.text) << each.ch << " " << each.base;
  }
}

}  // namespace
