// The host callbacks and the system-call dispatcher.

#include <fcntl.h>
#include <unistd.h>

#include "pallum/scope.h"
#include "sim/common/syscall.h"
#include "sim/common/target_maps.h"
#include "tests/sim/machine.h"

namespace {

using namespace std::string_view_literals;

TEST(host_callback, descriptors) {
  recording_host host;
  EXPECT_EQ(host.close(1), 0);
  // Closing the simulated descriptor 1 must leave the test process's own standard output open.
  EXPECT_NE(fcntl(STDOUT_FILENO, F_GETFD), -1);
  EXPECT_EQ(host.write(1, "a"sv), -1);
  EXPECT_EQ(host.write(2, "b"sv), 1);
  EXPECT_EQ(host.isatty(10), -1);
  EXPECT_EQ(host.get_errno(), 22);
  // The lowest free number is handed out first: 1, just closed, then 3 to 9, as 0 and 2 are still
  // in use. With ten slots the next open fails.
  for (const int fd : {1, 3, 4, 5, 6, 7, 8, 9, -1}) EXPECT_EQ(host.open("/dev/null", 0), fd);
  EXPECT_EQ(host.last_errno, EMFILE);
  EXPECT_EQ(cb_target_to_host_open(host, 0x601), O_WRONLY | O_CREAT | O_TRUNC);
  EXPECT_EQ(cb_host_to_target_errno(host, ENOTSUP), 134);
}

TEST(host_callback, pipes) {
  recording_host host;
  std::array<int, 2> ends;
  std::vector<char> buffer(6000);
  ASSERT_EQ(host.pipe(ends), 0);
  ASSERT_EQ(ends, (std::array{3, 4}));
  // A write that does not fit in the pipe's buffer is refused whole rather than cut short, so the
  // 5120 bytes below still find it empty.
  EXPECT_EQ(host.write(4, buffer), -1);
  EXPECT_EQ(host.last_errno, EFBIG);
  EXPECT_EQ(host.write(4, std::span(buffer).first(5120)), 5120);
  EXPECT_EQ(host.read(3, std::span(buffer).first(100)), 100);
  EXPECT_EQ(host.read(3, buffer), 5020);
  EXPECT_EQ(host.read(4, buffer), -1);
  // Closing the write end discards what is still unread, so the reader then sees end of file
  // instead of these four bytes.
  host.write(4, "lost"sv);
  host.close(4);
  EXPECT_EQ(host.read(3, buffer), 0);

  host.pipe(ends);
  host.close(ends[0]);
  EXPECT_EQ(host.write(ends[1], "x"sv), -1);
  EXPECT_EQ(host.last_errno, EPIPE);
}

TEST(host_callback, polling_does_not_block) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // The writer stays open during the first poll; otherwise the empty pipe would read as end of
  // file, not as EAGAIN.
  const unique_fd reader(ends[0]), writer(ends[1]);
  machine m;
  const int fd = m.host.open(string_printf("/dev/fd/%d", reader.get()).c_str(), 0);
  char buffer[4];
  EXPECT_EQ(sim_io_poll_read(*m.sd, fd, buffer), -1);
  EXPECT_EQ(m.host.last_errno, EAGAIN);
  ASSERT_EQ(write(writer.get(), "ab", 2), 2);
  EXPECT_EQ(sim_io_poll_read(*m.sd, fd, buffer), 2);
}

struct syscalls : testing::Test {
  /// Answers the result, or the negated errno.
  long call(int number, long a = 0, long b = 0, long c = 0) {
    // Target number 100 stands for whichever call is under test. The map refers to this local row,
    // so the old map has to be back before the function returns.
    const CB_TARGET_DEFS_MAP row{number, 100};
    const scoped_restore map(host.syscall_map, std::span(&row, 1));
    const auto read = [&](uint64_t at, std::span<char> to) {
      return memory.copy(to.data(), to.size(), at);
    };
    const auto write = [&](uint64_t at, std::span<const char> from) {
      // A range that runs past the end copies nothing and reports 0 bytes, which the dispatcher
      // sees as a failed copy.
      if (!range_fits(at, from.size(), memory.size())) return std::size_t{0};
      std::ranges::copy(from, memory.begin() + at);
      return from.size();
    };
    const cb_syscall_outcome outcome = cb_syscall(host, {100, a, b, c, 0, read, write});
    return outcome.error_code ? -outcome.error_code : outcome.result;
  }

  recording_host host;
  std::string memory = std::string(30000, '\0');
};

TEST_F(syscalls, files) {
  const scratch_file file;
  const std::string_view name = lbasename(std::string_view(file.name));
  // The scratch file's directory becomes the root, so the guest path "/name" at address 0 reaches
  // that file. The terminator is the zero already in memory.
  const scoped_restore root(simulator_sysroot(),
                            file.name.substr(0, file.name.size() - name.size() - 1));
  memory.replace(0, name.size() + 1, concat("/", name));
  memory[10999] = 'z';
  // The layout is a four-byte size and two bytes of filler. A size of 258 is 0x0102, stored
  // big-endian as 0 0 1 2, with zeros for the filler.
  host.stat_map = "st_size,4:filler,2";
  host.target_big_endian = true;

  EXPECT_EQ(call(CB_SYS_open, 0, 2), 3);
  EXPECT_EQ(call(CB_SYS_write, 3, 1000, 10000), 10000);
  EXPECT_EQ(call(CB_SYS_lseek, 3, 0, SEEK_SET), 0);
  EXPECT_EQ(call(CB_SYS_read, 3, 15000, 12000), 10000);
  EXPECT_EQ(memory[24999], 'z');
  EXPECT_EQ(call(CB_SYS_truncate, 0, 258), 0);
  EXPECT_EQ(call(CB_SYS_fstat, 3, 500), 0);
  EXPECT_EQ(memory.substr(500, 6), "\0\0\1\2\0\0"sv);
  EXPECT_EQ(call(CB_SYS_unlink, 0), 0);
  EXPECT_EQ(call(CB_SYS_stat, 0, 500), -2);
}

TEST_F(syscalls, failures) {
  EXPECT_EQ(cb_syscall(host, {CB_SYS_exit}).error_code, 88);
  memory.replace(0, 1024, 1024, 'a');
  EXPECT_EQ(call(CB_SYS_open, 0), -91);
  EXPECT_EQ(call(CB_SYS_rename, 0, 1), -14);
  EXPECT_EQ(call(CB_SYS_write, 1, 29999, 2), -22);
  EXPECT_EQ(call(CB_SYS_pipe, 29999), -14);
  EXPECT_EQ(call(CB_SYS_pipe, 0), 0);
  // The descriptors are again 3 and 4, so the pipe call that could not store its result kept none
  // open.
  EXPECT_EQ(memory.substr(0, 8), "\3\0\0\0\4\0\0\0"sv);
}

TEST(syscall, a_write_that_makes_no_progress_ends) {
  struct full_host : recording_host {
    // The first call accepts 3 of the 10 bytes and later ones accept 0. The dispatcher has to stop
    // at 0 and report 3, or it would retry forever.
    int write_stdout(std::span<const char>) override { return std::exchange(room, 0); }
    int room = 3;
  } host;
  const CB_TARGET_DEFS_MAP row{CB_SYS_write, 0};
  host.syscall_map = {&row, 1};
  EXPECT_EQ(
      cb_syscall(host, {0, 1, 0, 10, 0, [](uint64_t, std::span<char> to) { return to.size(); }})
          .result,
      3);
}

}  // namespace
