// The host services of the simulator: files, console, clock, messages and fatal errors.
//
// Every operation has a default over the host's POSIX calls and standard streams; an embedder
// derives from the class and overrides those it wants to route elsewhere. The simulated program
// sees a table of ten descriptors of its own, never the host's.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdarg>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// One row of a table that translates between host and target constants.
struct CB_TARGET_DEFS_MAP {
  int host_val;
  int target_val;
};

/// Unless noted, an operation answers like its POSIX namesake and `get_errno` gives the reason for
/// a failure. Descriptors and open flags are the target's. Call `init` before first use.
class host_callback {
public:
  static constexpr int max_descriptors = 10;

  host_callback() = default;
  host_callback(const host_callback &) = delete;
  host_callback &operator=(const host_callback &) = delete;
  virtual ~host_callback() = default;

  virtual int close(int fd);
  virtual int get_errno();
  virtual int isatty(int fd);
  virtual int lseek(int fd, long offset, int whence);
  virtual int open(const char *path, int flags);
  virtual int read(int fd, std::span<char> buffer);
  virtual int read_stdin(std::span<char> buffer);
  virtual int rename(const char *from, const char *to);
  virtual int system(const char *command);
  virtual long time();
  virtual int unlink(const char *path);
  virtual int write(int fd, std::span<const char> bytes);
  virtual int write_stdout(std::span<const char> bytes);
  virtual void flush_stdout();
  virtual int write_stderr(std::span<const char> bytes);
  virtual void flush_stderr();
  virtual int stat(const char *path, struct stat &status);
  virtual int fstat(int fd, struct stat &status);
  virtual int lstat(const char *path, struct stat &status);
  virtual int ftruncate(int fd, long length);
  virtual int truncate(const char *path, long length);

  /// Pipes are emulated in memory; `ends` receives the read end, then the write end.
  virtual int pipe(std::array<int, 2> &ends);
  /// Notifications for a host that blocks and wakes readers.
  virtual void pipe_empty(int /*reader*/, int /*writer*/) {}
  virtual void pipe_nonempty(int /*reader*/, int /*writer*/) {}

  /// Whether the user has asked to stop the run.
  virtual bool poll_quit() { return false; }

  /// Frees every descriptor. The host's standard streams stay open.
  virtual void shutdown();
  /// Shuts down, then opens descriptors 0 to 2 and installs the default translation tables.
  virtual void init();

  /// The simulator's own messages; `printf_filtered` goes through `vprintf_filtered`.
  [[gnu::format(printf, 2, 3)]] virtual void printf_filtered(const char *format, ...);
  [[gnu::format(printf, 2, 0)]] virtual void vprintf_filtered(const char *format, va_list args);
  [[gnu::format(printf, 2, 0)]] virtual void evprintf_filtered(const char *format, va_list args);
  /// Must not return. The default prints the message and ends the process with status 1.
  [[gnu::format(printf, 2, 3)]] virtual void error(const char *format, ...);

  /// The host descriptor behind `fd`, or -1 for a pipe end or (with EINVAL) a free descriptor.
  int fdmap(int fd);

  int last_errno = 0;  ///< The host's errno after the last operation.

  std::span<const CB_TARGET_DEFS_MAP> syscall_map;
  std::span<const CB_TARGET_DEFS_MAP> errno_map;
  std::span<const CB_TARGET_DEFS_MAP> open_map;
  std::string stat_map;  ///< The target's `stat` layout: "name,size" entries joined by colons.
  bool target_big_endian = false;
  int target_sizeof_int = 4;

private:
  enum class descriptor_kind { free, standard_stream, file, pipe_reader, pipe_writer };

  struct descriptor {
    descriptor_kind kind = descriptor_kind::free;
    int host_fd = -1;
    int peer = -1;               ///< A pipe's other end, while that is open.
    std::vector<char> buffered;  ///< In a write end: what was written since it was last drained.
    std::size_t position = 0;    ///< In a read end: how much of that has been read.

    bool is_pipe() const {
      return kind == descriptor_kind::pipe_reader || kind == descriptor_kind::pipe_writer;
    }
  };

  descriptor *find_open(int fd);
  int lowest_free_descriptor(int from) const;
  int record(long result);
  int fail(int host_errno);
  int read_pipe(int fd, std::span<char> buffer);
  int write_pipe(int fd, std::span<const char> bytes);
  void close_pipe(int fd);

  std::array<descriptor, max_descriptors> descriptors_;
};
