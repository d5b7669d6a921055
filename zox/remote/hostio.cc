// Host I/O over the remote connection: the "vFile" requests, object files on the target, and the
// file-copying commands.

#include "zox/remote/hostio.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pallum/scope.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/io.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/scanning.h"
#include "zox/cli/commands.h"
#include "zox/cli/help.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/remote/packet.h"
#include "zox/remote/packet_config.h"
#include "zox/serial/serial.h"

namespace {

constexpr int FILEIO_EINVAL = 22, FILEIO_ENOSYS = 88;

cmd_list remote_cmdlist;

hostio_result failure(int remote_errno) { return {.result = -1, .remote_errno = remote_errno}; }

/// Reads a hex number with an optional sign at `pos`; nothing when no digit is there.
std::optional<long> signed_hex(std::string_view text, size_t &pos) {
  bool negative = false;
  if (pos < text.size() && text[pos] == '-') {
    negative = true;
    ++pos;
  }
  const size_t start = pos;
  const uint64_t value = unpack_varlen_hex(text, pos);
  if (pos == start || pos - start > 16) return std::nullopt;
  const long number = static_cast<long>(value);
  return negative ? -number : number;
}

/// Sends a request and parses its "F" reply; the attachment (after ";") goes to `attachment`,
/// which must be given exactly when the request's reply carries one.
hostio_result remote_hostio_send_command(std::string_view request, packet_row row,
                                         std::string *attachment) {
  if (!remote_desc || packet_disabled(row)) return failure(FILEIO_ENOSYS);
  putpkt_binary(request);
  const long length = getpkt_sane(get_remote_state_raw().buf, false);
  if (length < 0) return failure(FILEIO_EINVAL);
  switch (packet_ok(length, row)) {
  case packet_result::error: return failure(FILEIO_EINVAL);
  case packet_result::unknown: return failure(FILEIO_ENOSYS);
  case packet_result::ok: break;
  }
  const std::string_view reply = get_remote_state_raw().buf;
  if (!reply.starts_with('F')) return failure(FILEIO_EINVAL);
  size_t pos = 1;
  const std::optional<long> result = signed_hex(reply, pos);
  if (!result) return failure(FILEIO_EINVAL);
  long remote_errno = 0;
  if (pos < reply.size() && reply[pos] == ',') {
    ++pos;
    const std::optional<long> number = signed_hex(reply, pos);
    if (!number) return failure(FILEIO_EINVAL);
    remote_errno = *number;
  }
  const bool attached = pos < reply.size() && reply[pos] == ';';
  if (pos < reply.size() && !attached) return failure(FILEIO_EINVAL);
  if (attached != (attachment != nullptr)) return failure(FILEIO_EINVAL);
  if (attachment) *attachment = std::string(reply.substr(pos + 1));
  return {.result = *result, .remote_errno = static_cast<int>(remote_errno)};
}

/// Builds a request, raising an error when it would not fit in `room` bytes.
class request_builder {
public:
  explicit request_builder(long room) : room_(static_cast<size_t>(std::max(0L, room))) {}
  request_builder &text(std::string_view part) {
    if (text_.size() + part.size() > room_) error(_("Packet too long for target."));
    text_ += part;
    return *this;
  }
  request_builder &number(uint64_t value) { return text(hexnumstr(value)); }
  request_builder &name(std::string_view bytes) { return text(bin2hex(bytes)); }
  size_t left() const { return room_ - text_.size(); }
  std::string_view body() const { return text_; }

private:
  size_t room_;
  std::string text_;
};

/// What the host calls an error number of the protocol.
int host_errno(int remote_errno) {
  const int host = remote_fileio_errno_to_host(remote_errno);
  return host == -1 ? EIO : host;
}

void remote_hostio_close_cleanup(int fd) {
  try {
    remote_hostio_close(fd);
  } catch (const exception_record &) {
    // The connection may be gone already; the descriptor is then gone with it.
  }
}

/// Reads a file on the target for the object-file library.
class remote_file_source final : public quv_iovec {
public:
  explicit remote_file_source(int fd) : fd_(fd) {}
  ~remote_file_source() override { remote_hostio_close_cleanup(fd_); }

  file_ptr read(std::span<quv_byte> buffer, ufile_ptr offset) override {
    size_t done = 0;
    std::string bytes;
    while (done < buffer.size()) {
      const hostio_result got =
          remote_hostio_pread(fd_, bytes, static_cast<long>(buffer.size() - done), offset + done);
      if (got.result < 0) {
        errno = host_errno(got.remote_errno);
        quv_set_error(quv_error_system_call);
        return -1;
      }
      if (got.result == 0) break;
      std::memcpy(buffer.data() + done, bytes.data(), bytes.size());
      done += bytes.size();
    }
    return static_cast<file_ptr>(done);
  }

  bool stat(struct stat &status) override {
    // The target's file is never asked its size.
    status.st_size = 2147483647;
    return true;
  }

private:
  int fd_;
};

/// The words of a command's arguments, which must be `count`; `what` names the first.
std::vector<std::string> command_words(std::string_view args, size_t count, const char *what,
                                       const char *invalid) {
  if (args.empty()) error_no_arg(what);
  std::vector<std::string> words = zox_buildargv(args);
  if (words.size() != count) error("%s", invalid);
  return words;
}

void remote_put_command(std::string_view args, bool from_tty) {
  const auto words =
      command_words(args, 2, _("file to put"), _("Invalid parameters to remote put"));
  remote_file_put(words[0], words[1], from_tty);
}

void remote_get_command(std::string_view args, bool from_tty) {
  const auto words =
      command_words(args, 2, _("file to get"), _("Invalid parameters to remote get"));
  remote_file_get(words[0], words[1], from_tty);
}

void remote_delete_command(std::string_view args, bool from_tty) {
  const auto words =
      command_words(args, 1, _("file to delete"), _("Invalid parameters to remote delete"));
  remote_file_delete(words[0], from_tty);
}

void require_connection() {
  if (!remote_desc) error(_("command can only be used with remote target"));
}

struct file_closer {
  void operator()(std::FILE *file) const { std::fclose(file); }
};
using owned_file = std::unique_ptr<std::FILE, file_closer>;

owned_file open_local(std::string_view name, const char *mode) {
  const std::string path(name);
  owned_file file(std::fopen(path.c_str(), mode));
  if (!file) perror_with_name(path);
  return file;
}

/// Closes a target descriptor on every way out but the one that closes it itself.
class remote_descriptor {
public:
  explicit remote_descriptor(int fd) : fd_(fd) {}
  ~remote_descriptor() {
    if (fd_ >= 0) remote_hostio_close_cleanup(fd_);
  }
  int fd() const { return fd_; }
  void close() {
    const int fd = fd_;
    fd_ = -1;
    const hostio_result closed = remote_hostio_close(fd);
    if (closed.result == -1) remote_hostio_error(closed.remote_errno);
  }

private:
  int fd_;
};

}  // namespace

hostio_result remote_hostio_open(std::string_view name, int flags, int mode) {
  request_builder request(get_remote_packet_size() - 1);
  request.text("vFile:open:").name(name).text(",").number(static_cast<unsigned>(flags));
  request.text(",").number(static_cast<unsigned>(mode));
  return remote_hostio_send_command(request.body(), PACKET_vFile_open, nullptr);
}

hostio_result remote_hostio_pread(int fd, std::string &buffer, long count, unsigned long offset) {
  request_builder request(get_remote_packet_size());
  request.text("vFile:pread:").number(static_cast<unsigned>(fd)).text(",");
  request.number(static_cast<uint64_t>(count)).text(",").number(offset);
  std::string attachment;
  const hostio_result got =
      remote_hostio_send_command(request.body(), PACKET_vFile_pread, &attachment);
  if (got.result < 0) return got;
  buffer = remote_unescape_input(attachment, static_cast<size_t>(std::max(0L, count)));
  if (static_cast<long>(buffer.size()) != got.result) {
    error(_("Read returned %d, but %d bytes."), static_cast<int>(got.result),
          static_cast<int>(buffer.size()));
  }
  return got;
}

hostio_result remote_hostio_pwrite(int fd, std::string_view data, unsigned long offset) {
  request_builder request(get_remote_packet_size());
  request.text("vFile:pwrite:").number(static_cast<unsigned>(fd)).text(",").number(offset);
  request.text(",");
  const escaped_output escaped = remote_escape_output(data, request.left());
  request.text(escaped.text);
  const hostio_result written =
      remote_hostio_send_command(request.body(), PACKET_vFile_pwrite, nullptr);
  // A stub that claims more than it was sent has not written what it claims.
  if (written.result > static_cast<long>(escaped.consumed)) {
    error(_("Remote write of %d bytes returned %d!"), static_cast<int>(escaped.consumed),
          static_cast<int>(written.result));
  }
  return written;
}

hostio_result remote_hostio_close(int fd) {
  request_builder request(get_remote_packet_size() - 1);
  request.text("vFile:close:").number(static_cast<unsigned>(fd));
  return remote_hostio_send_command(request.body(), PACKET_vFile_close, nullptr);
}

hostio_result remote_hostio_unlink(std::string_view name) {
  request_builder request(get_remote_packet_size() - 1);
  request.text("vFile:unlink:").name(name);
  return remote_hostio_send_command(request.body(), PACKET_vFile_unlink, nullptr);
}

void remote_hostio_error(int remote_errno) {
  const int host = remote_fileio_errno_to_host(remote_errno);
  if (host == -1) error(_("Unknown remote I/O error %d"), remote_errno);
  error(_("Remote I/O error: %s"), safe_strerror(host));
}

bool remote_filename_p(std::string_view name) { return name.starts_with("remote:"); }

quv *remote_quv_open(std::string_view name, const char *target) {
  if (!remote_filename_p(name)) {
    internal_error(__FILE__, __LINE__, _("%s: Assertion `%s' failed."), "remote_quv_open",
                   "remote_filename_p (filename)");
  }
  const hostio_result opened = remote_hostio_open(name.substr(7), FILEIO_O_RDONLY, 0);
  if (opened.result == -1) {
    errno = host_errno(opened.remote_errno);
    quv_set_error(quv_error_system_call);
    return nullptr;
  }
  return quv_openr_iovec(name, target,
                         std::make_unique<remote_file_source>(static_cast<int>(opened.result)));
}

void remote_file_put(std::string_view local_file, std::string_view remote_file, bool from_tty) {
  require_connection();
  owned_file local = open_local(local_file, "rb");
  const hostio_result opened =
      remote_hostio_open(remote_file, FILEIO_O_WRONLY | FILEIO_O_CREAT | FILEIO_O_TRUNC, 0700);
  if (opened.result == -1) remote_hostio_error(opened.remote_errno);
  remote_descriptor remote(static_cast<int>(opened.result));

  const size_t size = static_cast<size_t>(get_remote_packet_size());
  std::vector<char> buffer(size);
  size_t pending = 0;
  bool end_of_file = false;
  unsigned long offset = 0;
  while (pending > 0 || !end_of_file) {
    if (!end_of_file) {
      const size_t got = std::fread(buffer.data() + pending, 1, size - pending, local.get());
      if (got == 0) {
        if (std::ferror(local.get()))
          error(_("Error reading %s."), std::string(local_file).c_str());
        end_of_file = true;
        if (pending == 0) break;
      }
      pending += got;
    }
    const hostio_result written =
        remote_hostio_pwrite(remote.fd(), std::string_view(buffer.data(), pending), offset);
    if (written.result < 0) remote_hostio_error(written.remote_errno);
    if (written.result == 0) {
      error(_("Remote write of %d bytes returned 0!"), static_cast<int>(pending));
    }
    const size_t done = static_cast<size_t>(written.result);
    std::memmove(buffer.data(), buffer.data() + done, pending - done);
    pending -= done;
    offset += done;
  }
  remote.close();
  if (from_tty) {
    printf_filtered(_("Successfully sent file \"%s\".\n"), std::string(local_file).c_str());
  }
}

void remote_file_get(std::string_view remote_file, std::string_view local_file, bool from_tty) {
  require_connection();
  const hostio_result opened = remote_hostio_open(remote_file, FILEIO_O_RDONLY, 0);
  if (opened.result == -1) remote_hostio_error(opened.remote_errno);
  remote_descriptor remote(static_cast<int>(opened.result));
  owned_file local = open_local(local_file, "wb");
  const std::string local_name(local_file);

  std::string bytes;
  unsigned long offset = 0;
  for (;;) {
    const hostio_result got =
        remote_hostio_pread(remote.fd(), bytes, get_remote_packet_size(), offset);
    if (got.result == 0) break;
    // Any negative count is a failure: read on after one and the copy would never end.
    if (got.result < 0) remote_hostio_error(got.remote_errno);
    // Every byte must reach the local file; a short write is as much an error as none.
    if (std::fwrite(bytes.data(), 1, bytes.size(), local.get()) != bytes.size()) {
      perror_with_name(local_name);
    }
    offset += bytes.size();
  }
  remote.close();
  if (std::fclose(local.release()) != 0) perror_with_name(local_name);
  if (from_tty) {
    printf_filtered(_("Successfully fetched file \"%s\".\n"), std::string(remote_file).c_str());
  }
}

void remote_file_delete(std::string_view remote_file, bool from_tty) {
  require_connection();
  const hostio_result deleted = remote_hostio_unlink(remote_file);
  if (deleted.result == -1) remote_hostio_error(deleted.remote_errno);
  if (from_tty) {
    printf_filtered(_("Successfully deleted file \"%s\".\n"), std::string(remote_file).c_str());
  }
}

void initialize_remote_file_commands() {
  add_prefix_cmd(
      "remote", class_files,
      [](std::string_view, bool) { help_list(remote_cmdlist, "remote ", class_none, zox_stdout); },
      _("Manipulate files on the remote system\nTransfer files to and from the remote "
        "target system."),
      remote_cmdlist, "remote ", unknown_words::refuse, cmdlist);
  add_cmd("put", class_files, remote_put_command, _("Copy a local file to the remote system."),
          remote_cmdlist);
  add_cmd("get", class_files, remote_get_command, _("Copy a remote file to the local system."),
          remote_cmdlist);
  add_cmd("delete", class_files, remote_delete_command, _("Delete a remote file."), remote_cmdlist);
}
