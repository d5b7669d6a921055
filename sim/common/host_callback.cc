#include "sim/common/host_callback.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "sim/common/target_maps.h"

namespace {

constexpr std::size_t pipe_capacity = 5120;
constexpr mode_t new_file_permissions = 0644;

}  // namespace

int host_callback::record(long result) {
  last_errno = errno;
  return static_cast<int>(result);
}

int host_callback::fail(int host_errno) {
  last_errno = host_errno;
  return -1;
}

host_callback::descriptor *host_callback::find_open(int fd) {
  if (fd >= 0 && fd < max_descriptors && descriptors_[fd].kind != descriptor_kind::free) {
    return &descriptors_[fd];
  }
  last_errno = EINVAL;
  return nullptr;
}

/// `max_descriptors` when there is none.
int host_callback::lowest_free_descriptor(int from) const {
  int fd = std::min(from, max_descriptors);
  while (fd < max_descriptors && descriptors_[fd].kind != descriptor_kind::free) ++fd;
  return fd;
}

int host_callback::fdmap(int fd) {
  const descriptor *entry = find_open(fd);
  return entry ? entry->host_fd : -1;
}

int host_callback::open(const char *path, int flags) {
  const int fd = lowest_free_descriptor(0);
  if (fd == max_descriptors) return fail(EMFILE);
  const int host_fd = ::open(path, cb_target_to_host_open(*this, flags), new_file_permissions);
  if (host_fd < 0) return record(host_fd);
  descriptors_[fd].kind = descriptor_kind::file;
  descriptors_[fd].host_fd = host_fd;
  return fd;
}

int host_callback::close(int fd) {
  descriptor *entry = find_open(fd);
  if (!entry) return -1;
  int result = 0;
  if (entry->kind == descriptor_kind::file) result = record(::close(entry->host_fd));
  if (entry->is_pipe()) close_pipe(fd);
  *entry = {};
  return result;
}

int host_callback::read(int fd, std::span<char> buffer) {
  const descriptor *entry = find_open(fd);
  if (!entry) return -1;
  if (entry->is_pipe()) return read_pipe(fd, buffer);
  return record(::read(entry->host_fd, buffer.data(), buffer.size()));
}

int host_callback::write(int fd, std::span<const char> bytes) {
  const descriptor *entry = find_open(fd);
  if (!entry) return -1;
  if (entry->is_pipe()) return write_pipe(fd, bytes);
  if (entry->host_fd == STDOUT_FILENO) return write_stdout(bytes);
  if (entry->host_fd == STDERR_FILENO) return write_stderr(bytes);
  return record(::write(entry->host_fd, bytes.data(), bytes.size()));
}

int host_callback::lseek(int fd, long offset, int whence) {
  const descriptor *entry = find_open(fd);
  return entry ? record(::lseek(entry->host_fd, offset, whence)) : -1;
}

int host_callback::isatty(int fd) {
  const descriptor *entry = find_open(fd);
  return entry ? record(::isatty(entry->host_fd)) : -1;
}

int host_callback::fstat(int fd, struct stat &status) {
  const descriptor *entry = find_open(fd);
  if (!entry) return -1;
  if (!entry->is_pipe()) return record(::fstat(entry->host_fd, &status));
  status = {};
  status.st_mode = S_IFIFO;
  status.st_atime = status.st_mtime = status.st_ctime = time();
  return 0;
}

int host_callback::ftruncate(int fd, long length) {
  const descriptor *entry = find_open(fd);
  if (!entry) return -1;
  return entry->is_pipe() ? fail(EINVAL) : record(::ftruncate(entry->host_fd, length));
}

int host_callback::stat(const char *path, struct stat &status) {
  return record(::stat(path, &status));
}

int host_callback::lstat(const char *path, struct stat &status) {
  return record(::lstat(path, &status));
}

int host_callback::truncate(const char *path, long length) {
  return record(::truncate(path, length));
}

int host_callback::unlink(const char *path) { return record(::unlink(path)); }

int host_callback::rename(const char *from, const char *to) { return record(::rename(from, to)); }

int host_callback::system(const char *command) { return record(::system(command)); }

long host_callback::time() { return record(::time(nullptr)); }

int host_callback::get_errno() { return cb_host_to_target_errno(*this, last_errno); }

int host_callback::pipe(std::array<int, 2> &ends) {
  const int reader = lowest_free_descriptor(1);
  const int writer = lowest_free_descriptor(reader + 1);
  if (writer == max_descriptors) return fail(EMFILE);
  descriptors_[reader].kind = descriptor_kind::pipe_reader;
  descriptors_[reader].peer = writer;
  descriptors_[writer].kind = descriptor_kind::pipe_writer;
  descriptors_[writer].peer = reader;
  ends = {reader, writer};
  return 0;
}

int host_callback::write_pipe(int fd, std::span<const char> bytes) {
  descriptor &writer = descriptors_[fd];
  if (writer.kind != descriptor_kind::pipe_writer) return fail(EBADF);
  if (writer.peer < 0) return fail(EPIPE);
  if (writer.buffered.size() + bytes.size() > pipe_capacity) return fail(EFBIG);
  writer.buffered.insert(writer.buffered.end(), bytes.begin(), bytes.end());
  pipe_nonempty(writer.peer, fd);
  return static_cast<int>(bytes.size());
}

/// An empty pipe reads as the end of the file.
int host_callback::read_pipe(int fd, std::span<char> buffer) {
  descriptor &reader = descriptors_[fd];
  if (reader.kind != descriptor_kind::pipe_reader) return fail(EBADF);
  if (reader.peer < 0) return 0;
  std::vector<char> &buffered = descriptors_[reader.peer].buffered;
  if (buffered.empty()) return 0;

  const std::size_t count = std::min(buffer.size(), buffered.size() - reader.position);
  std::copy_n(buffered.data() + reader.position, count, buffer.data());
  reader.position += count;
  if (reader.position == buffered.size()) {
    buffered.clear();
    reader.position = 0;
    pipe_empty(fd, reader.peer);
  }
  return static_cast<int>(count);
}

/// Closing either end discards what has not been read.
void host_callback::close_pipe(int fd) {
  const int peer = descriptors_[fd].peer;
  if (peer < 0) return;
  const bool is_reader = descriptors_[fd].kind == descriptor_kind::pipe_reader;
  const int reader = is_reader ? fd : peer;
  const int writer = is_reader ? peer : fd;
  if (!descriptors_[writer].buffered.empty()) {
    pipe_empty(reader, writer);
    descriptors_[writer].buffered.clear();
  }
  descriptors_[peer].peer = -1;
}

int host_callback::read_stdin(std::span<char> buffer) {
  return record(::read(STDIN_FILENO, buffer.data(), buffer.size()));
}

int host_callback::write_stdout(std::span<const char> bytes) {
  return bytes.empty() ? 0 : static_cast<int>(std::fwrite(bytes.data(), 1, bytes.size(), stdout));
}

int host_callback::write_stderr(std::span<const char> bytes) {
  return bytes.empty() ? 0 : static_cast<int>(std::fwrite(bytes.data(), 1, bytes.size(), stderr));
}

void host_callback::flush_stdout() { std::fflush(stdout); }

void host_callback::flush_stderr() { std::fflush(stderr); }

void host_callback::shutdown() {
  for (descriptor &entry : descriptors_) {
    if (entry.kind == descriptor_kind::file) ::close(entry.host_fd);
    entry = {};
  }
}

void host_callback::init() {
  host_callback::shutdown();
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    descriptors_[fd].kind = descriptor_kind::standard_stream;
    descriptors_[fd].host_fd = fd;
  }
  syscall_map = {};
  errno_map = cb_init_errno_map();
  open_map = cb_init_open_map();
}

void host_callback::printf_filtered(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vprintf_filtered(format, args);
  va_end(args);
}

void host_callback::vprintf_filtered(const char *format, va_list args) {
  std::vfprintf(stdout, format, args);
}

void host_callback::evprintf_filtered(const char *format, va_list args) {
  std::vfprintf(stderr, format, args);
}

void host_callback::error(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::exit(EXIT_FAILURE);
}
