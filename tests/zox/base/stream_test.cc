/*
 * Checks the output streams: the plain one that discards, the one in memory, the tee and the one
 * over a C file. The tests look at what each stream keeps, what a read returns, and which streams
 * close the file beneath them. Those on files use a temporary file and a pipe.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "zox/output/stream.h"

namespace {

TEST(streams, a_plain_stream_discards_and_reads_nothing) {
  ui_file discard;
  discard.write("gone");
  discard.flush();
  char buffer[4];
  errno = 0;
  EXPECT_EQ(discard.read(buffer), 0);
  EXPECT_EQ(errno, EBADF);
  EXPECT_FALSE(discard.isatty());
  EXPECT_EQ(discard.contents(), "");
}

TEST(streams, memory_keeps_every_byte_until_rewound) {
  mem_file text;
  text.write({});
  EXPECT_EQ(text.release(), "");
  // The explicit length keeps the zero byte; a plain C string would end after "a".
  text.write(std::string_view("a\0b", 3));
  text.write("c");
  EXPECT_EQ(text.contents(), std::string_view("a\0bc", 4));
  text.rewind();
  text.write("d");
  EXPECT_EQ(text.release(), "d");
  EXPECT_EQ(text.contents(), "");
}

TEST(streams, a_tee_writes_both_and_is_never_a_terminal) {
  mem_file first, second;
  tee_file both(&first, &second);
  both.write("x");
  EXPECT_EQ(first.contents(), "x");
  EXPECT_EQ(second.contents(), "x");
  EXPECT_FALSE(both.isatty());
}

TEST(streams, only_an_opened_file_is_closed_with_its_stream) {
  const std::string name = testing::TempDir() + "stream_test.txt";
  std::unique_ptr<ui_file> opened = zox_fopen(name, "w");
  ASSERT_TRUE(opened);
  opened->write("written");
  opened.reset();

  // Reading the file back through the C library shows that destroying the first stream wrote out
  // its text.
  std::FILE *file = std::fopen(name.c_str(), "r");
  ASSERT_TRUE(file);
  { stdio_file borrowed(file); }
  char buffer[16] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, file), 7u);  // still open
  EXPECT_STREQ(buffer, "written");
  std::fclose(file);
  std::remove(name.c_str());

  errno = 0;
  EXPECT_FALSE(zox_fopen(testing::TempDir() + "no/such/dir/x", "w"));
  EXPECT_EQ(errno, ENOENT);
}

TEST(streams, a_file_stream_reads_past_its_buffer_from_the_descriptor) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  ASSERT_EQ(write(pipe_ends[1], "abc", 3), 3);
  // With the write end closed, the second read meets the end of the data and returns 0 rather than
  // waiting.
  close(pipe_ends[1]);
  std::FILE *file = fdopen(pipe_ends[0], "r");
  stdio_file input(file, true);
  char buffer[8];
  EXPECT_EQ(input.read(buffer), 3);
  EXPECT_EQ(std::string_view(buffer, 3), "abc");
  EXPECT_EQ(input.read(buffer), 0);
  EXPECT_FALSE(input.isatty());
}

}  // namespace
