/*
 * Carries out a target program's system call on the host. cb_syscall builds a dispatcher for the
 * one request; run() translates the call number, calls the matching host_callback function and
 * packs the answer into a result and an error code. File names and data cross between target and
 * host through the two memory functions in the request, which report how many bytes they moved,
 * and a short count there is treated as a failure.
 */
#include "sim/common/syscall.h"

#include <algorithm>
#include <cerrno>

#include "sim/common/target_maps.h"

namespace {

constexpr std::size_t max_path_size = 1024;  // with the sysroot and the terminator
// Bounds the stack buffer of read() and write(); longer transfers go through it in chunks.
constexpr std::size_t transfer_size = 4096;

/// A file name from target memory, or the host errno that says why there is none.
struct target_path {
  std::string name;
  int error = 0;
};

// Keeps references to the callback and the request, so it must not outlive either.
class syscall_dispatcher {
public:
  syscall_dispatcher(host_callback &cb, const cb_syscall_request &request)
      : cb_(cb), request_(request), fd_(static_cast<int>(request.arg_1)) {}

  cb_syscall_outcome run() {
    // A number missing from the map becomes -1, which matches no case and so ends in ENOSYS.
    // `exit` just answers zeros.
    switch (cb_target_to_host_syscall(cb_, request_.call_number)) {
    case CB_SYS_exit: return {};
    case CB_SYS_open:
      return with_path([&](const char *path) {
        return from_host(cb_.open(path, static_cast<int>(request_.arg_2)));
      });
    case CB_SYS_close: return from_host(cb_.close(fd_));
    case CB_SYS_read: return read();
    case CB_SYS_write: return write();
    case CB_SYS_lseek:
      return from_host(cb_.lseek(fd_, request_.arg_2, static_cast<int>(request_.arg_3)));
    case CB_SYS_unlink:
      return with_path([&](const char *path) { return from_host(cb_.unlink(path)); });
    case CB_SYS_fstat: return deliver_status(cb_.fstat(fd_, status_));
    case CB_SYS_stat:
      return with_path([&](const char *path) { return deliver_status(cb_.stat(path, status_)); });
    case CB_SYS_lstat:
      return with_path([&](const char *path) { return deliver_status(cb_.lstat(path, status_)); });
    case CB_SYS_time: return {.result = cb_.time()};
    case CB_SYS_rename: return rename();
    case CB_SYS_truncate: return truncate();
    case CB_SYS_ftruncate: return from_host(cb_.ftruncate(fd_, request_.arg_2));
    case CB_SYS_pipe: return pipe();
    default: return failure(ENOSYS);
    }
  }

private:
  // For errors found here, which are host constants and need translating. from_host() instead
  // passes on the callback's get_errno() as it stands.
  cb_syscall_outcome failure(int host_errno) const {
    return {-1, cb_host_to_target_errno(cb_, host_errno)};
  }

  cb_syscall_outcome from_host(long result) { return {result, result < 0 ? cb_.get_errno() : 0}; }

  bool store(std::uint64_t address, std::span<const char> bytes) const {
    return request_.write_target_memory(address, bytes) == bytes.size();
  }

  // Reads one byte at a time, so that nothing past the terminator is touched. The sysroot counts
  // towards the limit even for relative names: with one of 10 characters, a name may have 1013,
  // which with the terminator makes 1024. Under "/srv", "/etc/motd" becomes "/srv/etc/motd", while
  // "motd" stays as it is.
  target_path get_path(std::uint64_t address) const {
    const std::string &sysroot = simulator_sysroot();
    std::string name;
    while (sysroot.size() + name.size() < max_path_size) {
      char byte = 0;
      if (request_.read_target_memory(address++, {&byte, 1}) != 1) return {"", EINVAL};
      if (byte == '\0') return {name.starts_with('/') ? sysroot + name : name};
      name += byte;
    }
    return {"", ENAMETOOLONG};
  }

  // `call` gets a pointer into a local string and must not keep it.
  template <typename Call>
  cb_syscall_outcome with_path(Call call) {
    const target_path path = get_path(request_.arg_1);
    return path.error ? failure(path.error) : call(path.name.c_str());
  }

  cb_syscall_outcome read() {
    const std::size_t wanted = request_.arg_3;
    std::array<char, transfer_size> buffer;
    std::size_t total = 0;
    while (total < wanted) {
      const auto chunk = std::span(buffer).first(std::min(wanted - total, transfer_size));
      const int count = cb_is_stdin(cb_, fd_) ? cb_.read_stdin(chunk) : cb_.read(fd_, chunk);
      if (count < 0) return from_host(-1);
      if (count == 0) break;
      if (!store(request_.arg_2 + total, chunk.first(count))) return failure(EINVAL);
      total += count;
      // A short chunk ends the call, since asking again could block on a terminal or pipe. For
      // 10000 bytes wanted from a file of 5000, the chunks bring 4096 and 904, and the answer is
      // 5000.
      if (count != transfer_size) break;
    }
    return {.result = static_cast<long>(total)};
  }

  // The standard streams are flushed after each chunk, so output does not linger in the host's
  // buffers.
  int write_chunk(std::span<const char> chunk) {
    if (cb_is_stdout(cb_, fd_)) {
      const int count = cb_.write_stdout(chunk);
      cb_.flush_stdout();
      return count;
    }
    if (cb_is_stderr(cb_, fd_)) {
      const int count = cb_.write_stderr(chunk);
      cb_.flush_stderr();
      return count;
    }
    return cb_.write(fd_, chunk);
  }

  cb_syscall_outcome write() {
    const std::size_t wanted = request_.arg_3;
    std::array<char, transfer_size> buffer;
    std::size_t total = 0;
    while (total < wanted) {
      const auto chunk = std::span(buffer).first(std::min(wanted - total, transfer_size));
      if (request_.read_target_memory(request_.arg_2 + total, chunk) != chunk.size()) {
        return failure(EINVAL);
      }
      const int count = write_chunk(chunk);
      if (count < 0) return from_host(-1);
      if (count == 0) break;
      // Unlike read(), a short count does not end the loop; the next chunk starts after what was
      // taken. If the host accepts 1000 of 5000 bytes, the next chunk is the 4000 from offset
      // 1000.
      total += count;
    }
    return {.result = static_cast<long>(total)};
  }

  /// Finishes one of the `stat` family, which has filled `status_` and answered `result`.
  cb_syscall_outcome deliver_status(int result) {
    // Target memory is written only when the host call succeeded.
    if (result >= 0 && !store(request_.arg_2, cb_host_to_target_stat(cb_, status_))) {
      return failure(EINVAL);
    }
    return from_host(result);
  }

  // Both names are fetched before the host is asked, so a bad second name renames nothing. Here
  // and in truncate(), any path error is reported as EFAULT, not as the code from get_path().
  cb_syscall_outcome rename() {
    const target_path from = get_path(request_.arg_1);
    if (from.error) return failure(EFAULT);
    const target_path to = get_path(request_.arg_2);
    if (to.error) return failure(EFAULT);
    return from_host(cb_.rename(from.name.c_str(), to.name.c_str()));
  }

  cb_syscall_outcome truncate() {
    const target_path path = get_path(request_.arg_1);
    if (path.error) return failure(EFAULT);
    return from_host(cb_.truncate(path.name.c_str(), request_.arg_2));
  }

  cb_syscall_outcome pipe() {
    std::array<int, 2> ends{};
    if (const int result = cb_.pipe(ends); result != 0) return {result, cb_.get_errno()};

    const std::size_t int_size = cb_.target_sizeof_int;
    // Two target ints side by side, ends[0] at the lower address; with 4-byte ints the image has 8
    // bytes.
    std::vector<char> image(2 * int_size);
    cb_store_target_endian(cb_, std::span(image).first(int_size), ends[0]);
    cb_store_target_endian(cb_, std::span(image).last(int_size), ends[1]);
    if (store(request_.arg_1, image)) return {};
    // The program never learns these descriptors, so they would stay open if not closed here.
    for (const int fd : ends) cb_.close(fd);
    return failure(EFAULT);
  }

  host_callback &cb_;
  const cb_syscall_request &request_;
  const int fd_;  ///< The first argument, for the calls that take a descriptor there.
  struct stat status_ = {};
};

}  // namespace

// Created on first use and shared by all instances. Callers get the string itself, and set_sysroot
// assigns through it.
std::string &simulator_sysroot() {
  static std::string sysroot;
  return sysroot;
}

cb_syscall_outcome cb_syscall(host_callback &cb, const cb_syscall_request &request) {
  return syscall_dispatcher(cb, request).run();
}
