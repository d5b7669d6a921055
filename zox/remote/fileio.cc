// The File-I/O requests of a program on the target, carried out on the host.

#include "zox/remote/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "pallum/byte_writer.h"
#include "pallum/scope.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/remote/packet.h"
#include "zox/target/memory.h"

namespace {

// The protocol's error numbers.
constexpr int FILEIO_EPERM = 1, FILEIO_ENOENT = 2, FILEIO_EINTR = 4, FILEIO_EIO = 5,
              FILEIO_EBADF = 9, FILEIO_EACCES = 13, FILEIO_EFAULT = 14, FILEIO_EBUSY = 16,
              FILEIO_EEXIST = 17, FILEIO_ENODEV = 19, FILEIO_ENOTDIR = 20, FILEIO_EISDIR = 21,
              FILEIO_EINVAL = 22, FILEIO_ENFILE = 23, FILEIO_EMFILE = 24, FILEIO_EFBIG = 27,
              FILEIO_ENOSPC = 28, FILEIO_ESPIPE = 29, FILEIO_EROFS = 30, FILEIO_ENOSYS = 88,
              FILEIO_ENAMETOOLONG = 91, FILEIO_EUNKNOWN = 9999;

struct errno_pair {
  int host, target;
};
constexpr errno_pair errno_table[] = {
    {EPERM, FILEIO_EPERM},   {ENOENT, FILEIO_ENOENT},   {EINTR, FILEIO_EINTR},
    {EIO, FILEIO_EIO},       {EBADF, FILEIO_EBADF},     {EACCES, FILEIO_EACCES},
    {EFAULT, FILEIO_EFAULT}, {EBUSY, FILEIO_EBUSY},     {EEXIST, FILEIO_EEXIST},
    {ENODEV, FILEIO_ENODEV}, {ENOTDIR, FILEIO_ENOTDIR}, {EISDIR, FILEIO_EISDIR},
    {EINVAL, FILEIO_EINVAL}, {ENFILE, FILEIO_ENFILE},   {EMFILE, FILEIO_EMFILE},
    {EFBIG, FILEIO_EFBIG},   {ENOSPC, FILEIO_ENOSPC},   {ESPIPE, FILEIO_ESPIPE},
    {EROFS, FILEIO_EROFS},   {ENOSYS, FILEIO_ENOSYS},   {ENAMETOOLONG, FILEIO_ENAMETOOLONG},
};

// Mode bits on the wire.
constexpr unsigned FILEIO_S_IFREG = 0100000, FILEIO_S_IFDIR = 040000, FILEIO_S_IFCHR = 020000;

// Entries of the descriptor map other than host descriptors.
constexpr int FIO_FD_INVALID = -1, FIO_FD_CONSOLE_IN = -2, FIO_FD_CONSOLE_OUT = -3;

/// The descriptor map: the program's descriptor indexes it.
std::vector<int> remote_fio_data;

volatile std::sig_atomic_t remote_fio_ctrl_c_flag;
volatile std::sig_atomic_t remote_fio_no_longjmp;
int remote_fio_system_call_allowed;

/// Characters of a console line that an earlier "read" had no room for.
std::string console_leftover;

/// The most a name may be, with its NUL.
constexpr long max_name_length = PATH_MAX;
/// Buffers move between host and target in pieces of this size.
constexpr long transfer_chunk = 16384;

/// Thrown out of a request that the user interrupted before its host call.
struct request_interrupted {};

/// Whether the current request has been answered.
bool remote_fio_replied;

void remote_fileio_sig_handler(int) { remote_fio_ctrl_c_flag = 1; }

using sigint_disposition = struct sigaction;

/// Installs `handler` for SIGINT, without restarting interrupted calls, so that an interrupt
/// ends a console read that waits.
sigint_disposition set_sigint(void (*handler)(int)) {
  struct sigaction action {
  }, previous{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previous);
  return previous;
}

void restore_sigint(const sigint_disposition &previous) { sigaction(SIGINT, &previous, nullptr); }

/// Marks the point past which an interrupt no longer aborts the request, only marks its reply.
void enter_host_call() {
  if (remote_fio_ctrl_c_flag) throw request_interrupted{};
  remote_fio_no_longjmp = 1;
}

void fileio_init_data() {
  if (!remote_fio_data.empty()) return;
  remote_fio_data.assign(10, FIO_FD_INVALID);
  remote_fio_data[0] = FIO_FD_CONSOLE_IN;
  remote_fio_data[1] = FIO_FD_CONSOLE_OUT;
  remote_fio_data[2] = FIO_FD_CONSOLE_OUT;
}

int remote_fileio_fd_to_targetfd(int host_fd) {
  fileio_init_data();
  auto free_entry = std::find(remote_fio_data.begin() + 3, remote_fio_data.end(), FIO_FD_INVALID);
  if (free_entry == remote_fio_data.end()) {
    const size_t old_size = remote_fio_data.size();
    remote_fio_data.resize(old_size + 10, FIO_FD_INVALID);
    free_entry = remote_fio_data.begin() + static_cast<long>(old_size);
  }
  *free_entry = host_fd;
  return static_cast<int>(free_entry - remote_fio_data.begin());
}

int remote_fileio_map_fd(long target_fd) {
  fileio_init_data();
  if (target_fd < 0 || target_fd >= static_cast<long>(remote_fio_data.size())) return -1;
  return remote_fio_data[static_cast<size_t>(target_fd)];
}

void remote_fileio_close_target_fd(long target_fd) {
  fileio_init_data();
  if (target_fd >= 0 && target_fd < static_cast<long>(remote_fio_data.size())) {
    remote_fio_data[static_cast<size_t>(target_fd)] = FIO_FD_INVALID;
  }
}

int remote_fileio_oflags_to_host(long flags) {
  int host = 0;
  if (flags & FILEIO_O_CREAT) host |= O_CREAT;
  if (flags & FILEIO_O_EXCL) host |= O_EXCL;
  if (flags & FILEIO_O_TRUNC) host |= O_TRUNC;
  if (flags & FILEIO_O_APPEND) host |= O_APPEND;
  if (flags & FILEIO_O_RDWR) {
    host |= O_RDWR;
  } else if (flags & FILEIO_O_WRONLY) {
    host |= O_WRONLY;
  }
  return host;
}

constexpr unsigned permission_bits[][2] = {
    {S_IRUSR, 0400}, {S_IWUSR, 0200}, {S_IXUSR, 0100}, {S_IRGRP, 040}, {S_IWGRP, 020},
    {S_IXGRP, 010},  {S_IROTH, 04},   {S_IWOTH, 02},   {S_IXOTH, 01},
};

mode_t remote_fileio_mode_to_host(long mode) {
  mode_t host = 0;
  for (const auto &bit : permission_bits) {
    if (mode & bit[1]) host |= bit[0];
  }
  return host;
}

uint32_t remote_fileio_mode_to_target(mode_t mode) {
  uint32_t target = 0;
  if (S_ISREG(mode)) target |= FILEIO_S_IFREG;
  if (S_ISDIR(mode)) target |= FILEIO_S_IFDIR;
  if (S_ISCHR(mode)) target |= FILEIO_S_IFCHR;
  for (const auto &bit : permission_bits) {
    if (mode & bit[0]) target |= bit[1];
  }
  return target;
}

// Replies.

void remote_fileio_reply(long result, int error) {
  const sigint_disposition previous = set_sigint(SIG_IGN);
  std::string reply = "F";
  if (result < 0) {
    reply += '-';
    result = -result;
  }
  reply += hexnumstr(static_cast<uint64_t>(result));
  if (error != 0 || remote_fio_ctrl_c_flag) {
    if (error != 0 && remote_fio_ctrl_c_flag) error = FILEIO_EINTR;
    reply += ',';
    if (error < 0) {
      reply += '-';
      error = -error;
    }
    reply += hexnumstr(static_cast<uint64_t>(error));
  }
  if (remote_fio_ctrl_c_flag) reply += ",C";
  restore_sigint(previous);
  remote_fio_replied = true;
  putpkt(reply);
}

void remote_fileio_return_success(long result) { remote_fileio_reply(result, 0); }

/// `result`, with the current host error when it is negative.
void remote_fileio_return_errno(long result) {
  remote_fileio_reply(result, result < 0 ? remote_fileio_errno_to_target(errno) : 0);
}

void remote_fileio_ioerror() { remote_fileio_reply(-1, FILEIO_EIO); }
void remote_fileio_badfd() { remote_fileio_reply(-1, FILEIO_EBADF); }
void remote_fileio_error(int error) { remote_fileio_reply(-1, error); }

// Parameters.

/// Reads one number and the "," after it.
std::optional<long> remote_fileio_extract_long(std::string_view &cursor) {
  const size_t end = cursor.find(',');
  std::string_view text = cursor.substr(0, end);
  if (text.empty()) return std::nullopt;
  cursor = end == std::string_view::npos ? std::string_view() : cursor.substr(end + 1);
  bool negative = false;
  while (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    if (text[0] == '-') negative = !negative;
    text.remove_prefix(1);
  }
  uint64_t value = 0;
  for (const char c : text) {
    const int digit = stubhex(static_cast<unsigned char>(c));
    if (digit < 0) return std::nullopt;
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  const long number = static_cast<long>(value);
  return negative ? -number : number;
}

std::optional<int> remote_fileio_extract_int(std::string_view &cursor) {
  const std::optional<long> value = remote_fileio_extract_long(cursor);
  if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
  return static_cast<int>(*value);
}

struct pointer_with_length {
  CORE_ADDR pointer;
  long length;
};

/// Reads "POINTER/LENGTH" and the "," after it.
std::optional<pointer_with_length> remote_fileio_extract_ptr_w_len(std::string_view &cursor) {
  const size_t end = cursor.find(',');
  std::string_view parameter = cursor.substr(0, end);
  const size_t slash = parameter.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view pointer_text = parameter.substr(0, slash);
  std::string_view length_text = parameter.substr(slash + 1);
  const std::optional<long> pointer = remote_fileio_extract_long(pointer_text);
  const std::optional<long> length = remote_fileio_extract_long(length_text);
  if (!pointer || !length) return std::nullopt;
  cursor = end == std::string_view::npos ? std::string_view() : cursor.substr(end + 1);
  return pointer_with_length{static_cast<CORE_ADDR>(*pointer), *length};
}

/// A name of LENGTH bytes (its NUL included) read from target memory. A name longer than the
/// host takes is answered ENAMETOOLONG; an unreadable one EIO. Both answers are given here.
std::optional<std::string> read_name(const pointer_with_length &name) {
  if (name.length <= 0) {
    remote_fileio_ioerror();
    return std::nullopt;
  }
  if (name.length > max_name_length) {
    remote_fileio_error(FILEIO_ENAMETOOLONG);
    return std::nullopt;
  }
  std::vector<zox_byte> bytes(static_cast<size_t>(name.length));
  if (target_read_memory(name.pointer, bytes) != 0) {
    remote_fileio_ioerror();
    return std::nullopt;
  }
  std::string text(bytes.begin(), bytes.end());
  text.resize(std::min(text.find('\0'), text.size()));
  return text;
}

/// Writes into target memory; the bytes written.
long remote_fileio_write_bytes(CORE_ADDR address, std::span<const zox_byte> bytes) {
  return target_write_memory(address, bytes) == 0 ? static_cast<long>(bytes.size()) : 0;
}

/// An existing path that is neither a regular file nor a directory.
bool special_file(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// The status record.

struct fio_stat_fields {
  uint32_t device, inode, mode, links, uid, gid, rdev;
  uint64_t size, block_size, blocks;
  uint32_t atime, mtime, ctime;
};

constexpr size_t fio_stat_size = 64;
constexpr size_t fio_timeval_size = 12;

std::vector<zox_byte> remote_fileio_to_fio_stat(const fio_stat_fields &fields) {
  byte_vector bytes;
  byte_writer out(bytes, byte_order::big);
  for (uint32_t word : {fields.device, fields.inode, fields.mode, fields.links, fields.uid,
                        fields.gid, fields.rdev}) {
    out.u32(word);
  }
  out.u64(fields.size);
  out.u64(fields.block_size);
  out.u64(fields.blocks);
  out.u32(fields.atime);
  out.u32(fields.mtime);
  out.u32(fields.ctime);
  zox_assert(bytes.size() == fio_stat_size);
  return std::vector<zox_byte>(bytes.begin(), bytes.end());
}

fio_stat_fields host_stat_fields(const struct stat &status) {
  return {.device = 0,
          .inode = static_cast<uint32_t>(status.st_ino),
          .mode = remote_fileio_mode_to_target(status.st_mode),
          .links = static_cast<uint32_t>(status.st_nlink),
          .uid = static_cast<uint32_t>(status.st_uid),
          .gid = static_cast<uint32_t>(status.st_gid),
          .rdev = static_cast<uint32_t>(status.st_rdev),
          .size = static_cast<uint64_t>(status.st_size),
          .block_size = static_cast<uint64_t>(status.st_blksize),
          .blocks = static_cast<uint64_t>(status.st_blocks),
          .atime = static_cast<uint32_t>(status.st_atime),
          .mtime = static_cast<uint32_t>(status.st_mtime),
          .ctime = static_cast<uint32_t>(status.st_ctime)};
}

/// Writes a status record at `address` (none when it is 0) and answers.
void reply_with_record(CORE_ADDR address, const std::vector<zox_byte> &record) {
  if (address != 0 &&
      remote_fileio_write_bytes(address, record) != static_cast<long>(record.size())) {
    remote_fileio_ioerror();
    return;
  }
  remote_fileio_return_success(0);
}

// The requests. Each answers exactly once.

void remote_fileio_func_open(std::string_view args) {
  const auto name = remote_fileio_extract_ptr_w_len(args);
  const auto flags = remote_fileio_extract_long(args);
  const auto mode = remote_fileio_extract_long(args);
  if (!name || !flags || !mode) return remote_fileio_ioerror();
  const std::optional<std::string> path = read_name(*name);
  if (!path) return;
  struct stat status;
  if (stat(path->c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
      return remote_fileio_error(FILEIO_ENODEV);
    }
    if (S_ISDIR(status.st_mode) && (*flags & (FILEIO_O_WRONLY | FILEIO_O_RDWR))) {
      return remote_fileio_error(FILEIO_EISDIR);
    }
  }
  enter_host_call();
  const int fd = open(path->c_str(), remote_fileio_oflags_to_host(*flags) | O_CLOEXEC,
                      remote_fileio_mode_to_host(*mode));
  if (fd < 0) return remote_fileio_return_errno(-1);
  remote_fileio_return_success(remote_fileio_fd_to_targetfd(fd));
}

void remote_fileio_func_close(std::string_view args) {
  const auto target_fd = remote_fileio_extract_long(args);
  if (!target_fd) return remote_fileio_ioerror();
  const int fd = remote_fileio_map_fd(*target_fd);
  if (fd == FIO_FD_INVALID) return remote_fileio_badfd();
  enter_host_call();
  const bool failed = fd >= 0 && close(fd) != 0;
  const int error = errno;
  remote_fileio_close_target_fd(*target_fd);
  if (failed) return remote_fileio_error(remote_fileio_errno_to_target(error));
  remote_fileio_return_success(0);
}

/// Serves a console read from what is left of an earlier line, or from a new one.
long read_console(std::string &bytes, long count) {
  if (console_leftover.empty()) {
    char line[16384];
    const long got = ui_file_read(zox_stdtargin, std::span<char>(line, sizeof line - 1));
    if (got < 0) return -1;
    console_leftover.assign(line, static_cast<size_t>(got));
  }
  const size_t taken = std::min(console_leftover.size(), static_cast<size_t>(count));
  bytes = console_leftover.substr(0, taken);
  console_leftover.erase(0, taken);
  return static_cast<long>(taken);
}

/// Reads up to `count` bytes from a host descriptor. An interrupted read that moved the file
/// offset counts the bytes it moved.
long read_host(int fd, std::string &bytes, long count) {
  bytes.resize(static_cast<size_t>(std::min(count, transfer_chunk)));
  const off_t before = lseek(fd, 0, SEEK_CUR);
  const ssize_t got = read(fd, bytes.data(), bytes.size());
  if (got < 0 && errno == EINTR && before != -1) {
    const off_t after = lseek(fd, 0, SEEK_CUR);
    if (after > before) {
      bytes.resize(static_cast<size_t>(after - before));
      return static_cast<long>(after - before);
    }
  }
  if (got < 0) return -1;
  bytes.resize(static_cast<size_t>(got));
  return got;
}

void remote_fileio_func_read(std::string_view args) {
  const auto target_fd = remote_fileio_extract_long(args);
  if (!target_fd) return remote_fileio_ioerror();
  const int fd = remote_fileio_map_fd(*target_fd);
  if (fd == FIO_FD_INVALID || fd == FIO_FD_CONSOLE_OUT) return remote_fileio_badfd();
  const auto buffer = remote_fileio_extract_long(args);
  const auto count = remote_fileio_extract_long(args);
  if (!buffer || !count || *count < 0) return remote_fileio_ioerror();
  enter_host_call();
  std::string bytes;
  const long result =
      fd == FIO_FD_CONSOLE_IN ? read_console(bytes, *count) : read_host(fd, bytes, *count);
  if (result < 0) return remote_fileio_return_errno(-1);
  const auto *data = reinterpret_cast<const zox_byte *>(bytes.data());
  if (remote_fileio_write_bytes(static_cast<CORE_ADDR>(*buffer), {data, bytes.size()}) !=
      static_cast<long>(bytes.size())) {
    return remote_fileio_ioerror();
  }
  remote_fileio_return_success(result);
}

void remote_fileio_func_write(std::string_view args) {
  const auto target_fd = remote_fileio_extract_long(args);
  if (!target_fd) return remote_fileio_ioerror();
  const int fd = remote_fileio_map_fd(*target_fd);
  if (fd == FIO_FD_INVALID || fd == FIO_FD_CONSOLE_IN) return remote_fileio_badfd();
  const auto buffer = remote_fileio_extract_long(args);
  const auto count = remote_fileio_extract_long(args);
  if (!buffer || !count || *count < 0) return remote_fileio_ioerror();
  // The program's buffer moves in pieces, so that a huge count never sizes a host buffer.
  std::vector<zox_byte> piece;
  long written = 0;
  while (written < *count) {
    piece.resize(static_cast<size_t>(std::min(*count - written, transfer_chunk)));
    if (target_read_memory(static_cast<CORE_ADDR>(*buffer + written), piece) != 0) {
      if (written == 0) return remote_fileio_ioerror();
      break;
    }
    enter_host_call();
    if (fd == FIO_FD_CONSOLE_OUT) {
      ui_file *stream = *target_fd == 1 ? zox_stdtarg : zox_stdtargerr;
      fputs_unfiltered(std::string_view(reinterpret_cast<const char *>(piece.data()), piece.size()),
                       stream);
      zox_flush(stream);
      written += static_cast<long>(piece.size());
      continue;
    }
    const ssize_t result = write(fd, piece.data(), piece.size());
    if (result < 0) {
      if (written > 0) break;
      if (errno == EACCES) return remote_fileio_badfd();
      return remote_fileio_return_errno(-1);
    }
    written += result;
    if (static_cast<size_t>(result) < piece.size()) break;
  }
  remote_fileio_return_success(written);
}

void remote_fileio_func_lseek(std::string_view args) {
  const auto target_fd = remote_fileio_extract_long(args);
  if (!target_fd) return remote_fileio_ioerror();
  const int fd = remote_fileio_map_fd(*target_fd);
  if (fd == FIO_FD_INVALID) return remote_fileio_badfd();
  if (fd == FIO_FD_CONSOLE_IN || fd == FIO_FD_CONSOLE_OUT) {
    return remote_fileio_error(FILEIO_ESPIPE);
  }
  const auto offset = remote_fileio_extract_long(args);
  const auto whence_number = remote_fileio_extract_int(args);
  if (!offset || !whence_number) return remote_fileio_ioerror();
  int whence;
  switch (*whence_number) {
  case 0: whence = SEEK_SET; break;
  case 1: whence = SEEK_CUR; break;
  case 2: whence = SEEK_END; break;
  default: return remote_fileio_error(FILEIO_EINVAL);
  }
  enter_host_call();
  const off_t result = lseek(fd, *offset, whence);
  if (result < 0) return remote_fileio_return_errno(-1);
  remote_fileio_return_success(result);
}

void remote_fileio_func_rename(std::string_view args) {
  const auto old_name = remote_fileio_extract_ptr_w_len(args);
  const auto new_name = remote_fileio_extract_ptr_w_len(args);
  if (!old_name || !new_name) return remote_fileio_ioerror();
  const std::optional<std::string> old_path = read_name(*old_name);
  if (!old_path) return;
  const std::optional<std::string> new_path = read_name(*new_name);
  if (!new_path) return;
  if (special_file(*old_path) || special_file(*new_path)) {
    return remote_fileio_error(FILEIO_EACCES);
  }
  enter_host_call();
  if (rename(old_path->c_str(), new_path->c_str()) != 0) {
    if (errno == ENOTEMPTY) return remote_fileio_error(FILEIO_EEXIST);
    return remote_fileio_return_errno(-1);
  }
  remote_fileio_return_success(0);
}

void remote_fileio_func_unlink(std::string_view args) {
  const auto name = remote_fileio_extract_ptr_w_len(args);
  if (!name) return remote_fileio_ioerror();
  const std::optional<std::string> path = read_name(*name);
  if (!path) return;
  if (special_file(*path)) return remote_fileio_error(FILEIO_ENODEV);
  enter_host_call();
  if (unlink(path->c_str()) != 0) return remote_fileio_return_errno(-1);
  remote_fileio_return_success(0);
}

void remote_fileio_func_stat(std::string_view args) {
  const auto name = remote_fileio_extract_ptr_w_len(args);
  const auto record = remote_fileio_extract_long(args);
  if (!name || !record) return remote_fileio_ioerror();
  const std::optional<std::string> path = read_name(*name);
  if (!path) return;
  enter_host_call();
  struct stat status;
  if (stat(path->c_str(), &status) != 0) return remote_fileio_return_errno(-1);
  if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    return remote_fileio_error(FILEIO_EACCES);
  }
  reply_with_record(static_cast<CORE_ADDR>(*record),
                    remote_fileio_to_fio_stat(host_stat_fields(status)));
}

void remote_fileio_func_fstat(std::string_view args) {
  const auto target_fd = remote_fileio_extract_long(args);
  if (!target_fd) return remote_fileio_ioerror();
  const int fd = remote_fileio_map_fd(*target_fd);
  if (fd == FIO_FD_INVALID) return remote_fileio_badfd();
  const auto record = remote_fileio_extract_long(args);
  if (!record) return remote_fileio_ioerror();
  enter_host_call();
  fio_stat_fields fields;
  if (fd == FIO_FD_CONSOLE_IN || fd == FIO_FD_CONSOLE_OUT) {
    timeval now;
    const uint32_t seconds =
        gettimeofday(&now, nullptr) == 0 ? static_cast<uint32_t>(now.tv_sec) : 0;
    fields = {.device = 1,
              .inode = 0,
              .mode = FILEIO_S_IFCHR | (fd == FIO_FD_CONSOLE_IN ? 0400u : 0200u),
              .links = 1,
              .uid = static_cast<uint32_t>(getuid()),
              .gid = static_cast<uint32_t>(getgid()),
              .rdev = 0,
              .size = 0,
              .block_size = 512,
              .blocks = 0,
              .atime = seconds,
              .mtime = seconds,
              .ctime = seconds};
  } else {
    struct stat status;
    if (fstat(fd, &status) != 0) return remote_fileio_return_errno(-1);
    fields = host_stat_fields(status);
  }
  reply_with_record(static_cast<CORE_ADDR>(*record), remote_fileio_to_fio_stat(fields));
}

void remote_fileio_func_gettimeofday(std::string_view args) {
  const auto record = remote_fileio_extract_long(args);
  const auto zone = remote_fileio_extract_long(args);
  if (!record || !zone) return remote_fileio_ioerror();
  if (*zone != 0) return remote_fileio_error(FILEIO_EINVAL);
  enter_host_call();
  timeval now;
  if (gettimeofday(&now, nullptr) != 0) return remote_fileio_return_errno(-1);
  byte_vector bytes;
  byte_writer out(bytes, byte_order::big);
  out.u32(static_cast<uint32_t>(now.tv_sec));
  out.u64(static_cast<uint64_t>(now.tv_usec));
  static_assert(fio_timeval_size == 12);
  reply_with_record(static_cast<CORE_ADDR>(*record),
                    std::vector<zox_byte>(bytes.begin(), bytes.end()));
}

void remote_fileio_func_isatty(std::string_view args) {
  const auto target_fd = remote_fileio_extract_long(args);
  if (!target_fd) return remote_fileio_ioerror();
  enter_host_call();
  const int fd = remote_fileio_map_fd(*target_fd);
  remote_fileio_return_success(fd == FIO_FD_CONSOLE_IN || fd == FIO_FD_CONSOLE_OUT);
}

void remote_fileio_func_system(std::string_view args) {
  const auto command = remote_fileio_extract_ptr_w_len(args);
  if (!command) return remote_fileio_ioerror();
  std::string text;
  if (command->length != 0) {
    std::optional<std::string> read = read_name(*command);
    if (!read) return;
    text = std::move(*read);
  }
  if (!remote_fio_system_call_allowed) {
    if (command->length == 0) return remote_fileio_return_success(0);
    return remote_fileio_error(FILEIO_EPERM);
  }
  enter_host_call();
  const int status = std::system(command->length == 0 ? nullptr : text.c_str());
  if (command->length == 0) return remote_fileio_return_success(status);
  if (status == -1) return remote_fileio_return_errno(-1);
  remote_fileio_return_success(WEXITSTATUS(status));
}

struct fileio_function {
  std::string_view name;
  void (*handler)(std::string_view args);
};

constexpr fileio_function remote_fio_func_map[] = {
    {"open", remote_fileio_func_open},     {"close", remote_fileio_func_close},
    {"read", remote_fileio_func_read},     {"write", remote_fileio_func_write},
    {"lseek", remote_fileio_func_lseek},   {"rename", remote_fileio_func_rename},
    {"unlink", remote_fileio_func_unlink}, {"stat", remote_fileio_func_stat},
    {"fstat", remote_fileio_func_fstat},   {"gettimeofday", remote_fileio_func_gettimeofday},
    {"isatty", remote_fileio_func_isatty}, {"system", remote_fileio_func_system},
};

void do_remote_fileio_request(std::string_view request) {
  const size_t comma = request.find(',');
  const std::string_view name = request.substr(0, comma);
  const std::string_view args =
      comma == std::string_view::npos ? std::string_view() : request.substr(comma + 1);
  for (const fileio_function &function : remote_fio_func_map) {
    if (function.name == name) return function.handler(args);
  }
  remote_fileio_error(FILEIO_ENOSYS);
}

void set_system_call_allowed(std::string_view args, bool) {
  if (!args.empty()) {
    const std::string text(args);
    char *end;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() && *end == '\0' && errno == 0 && value >= INT_MIN && value <= INT_MAX &&
        !std::isspace(static_cast<unsigned char>(text[0]))) {
      remote_fio_system_call_allowed = value != 0;
      return;
    }
  }
  error(_("Illegal argument for \"set remote system-call-allowed\" command"));
}

void show_system_call_allowed(std::string_view args, bool) {
  if (!args.empty()) {
    error(_("Garbage after \"show remote system-call-allowed\" command: `%s'"),
          std::string(args).c_str());
  }
  printf_unfiltered(_("Calling host system(3) call from target is %sallowed\n"),
                    remote_fio_system_call_allowed ? "" : "not ");
}

}  // namespace

int remote_fileio_errno_to_host(int error) {
  for (const errno_pair &pair : errno_table) {
    if (pair.target == error) return pair.host;
  }
  return -1;
}

int remote_fileio_errno_to_target(int error) {
  for (const errno_pair &pair : errno_table) {
    if (pair.host == error) return pair.target;
  }
  return FILEIO_EUNKNOWN;
}

void remote_fileio_reset() {
  for (const int fd : remote_fio_data) {
    if (fd >= 0) close(fd);
  }
  remote_fio_data.clear();
}

void remote_fileio_request(std::string_view request, bool ctrlc_pending) {
  const sigint_disposition previous = set_sigint(SIG_IGN);
  auto restore = scope_exit([&previous] { restore_sigint(previous); });
  if (request.starts_with('F')) request.remove_prefix(1);
  remote_fio_no_longjmp = 0;
  remote_fio_replied = false;
  if (ctrlc_pending) {
    remote_fio_ctrl_c_flag = 1;
    return remote_fileio_reply(-1, FILEIO_EINTR);
  }
  remote_fio_ctrl_c_flag = 0;
  set_sigint(remote_fileio_sig_handler);
  try {
    do_remote_fileio_request(request);
  } catch (const request_interrupted &) {
    remote_fileio_reply(-1, FILEIO_EINTR);
  } catch (const exception_record &caught) {
    // A failure to send the reply itself is the connection's, not the request's.
    if (remote_fio_replied) throw;
    remote_fileio_reply(-1, caught.reason == REASON_QUIT ? FILEIO_EINTR : FILEIO_ENOSYS);
  }
}

void initialize_remote_fileio(cmd_list &remote_set_cmdlist, cmd_list &remote_show_cmdlist) {
  add_cmd("system-call-allowed", class_none, set_system_call_allowed,
          _("Set if the host system(3) call is allowed for the target."), remote_set_cmdlist);
  add_cmd("system-call-allowed", class_none, show_system_call_allowed,
          _("Show if the host system(3) call is allowed for the target."), remote_show_cmdlist);
}
