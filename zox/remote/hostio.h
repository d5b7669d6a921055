// Files on the target's file system, reached through the stub with the "vFile" packets: object
// files named "remote:PATH", and the commands `remote put`, `remote get` and `remote delete`.
//
// Error numbers travel in the File-I/O protocol's numbering (fileio.h). A stub without host I/O
// answers the first request with an empty reply; later requests then fail at once with ENOSYS.

#pragma once

#include <string>
#include <string_view>

#include "zox/remote/fileio.h"
#include "zox/target/remote_services.h"

struct quv;

struct hostio_result {
  long result = -1;      ///< -1 on failure.
  int remote_errno = 0;  ///< The protocol's error number when `result` is -1.
};

/// A descriptor on the target, or -1.
hostio_result remote_hostio_open(std::string_view name, int flags, int mode);
/// Bytes read into `buffer` (at most `count`), 0 at the end of the file, or -1.
hostio_result remote_hostio_pread(int fd, std::string &buffer, long count, unsigned long offset);
/// Bytes written (a prefix of `data`), or -1.
hostio_result remote_hostio_pwrite(int fd, std::string_view data, unsigned long offset);
hostio_result remote_hostio_close(int fd);
hostio_result remote_hostio_unlink(std::string_view name);
/// Raises the error for a protocol error number.
[[noreturn]] void remote_hostio_error(int remote_errno);

void remote_file_put(std::string_view local_file, std::string_view remote_file, bool from_tty);
void remote_file_get(std::string_view remote_file, std::string_view local_file, bool from_tty);
void remote_file_delete(std::string_view remote_file, bool from_tty);

/// The commands "remote put", "remote get" and "remote delete".
void initialize_remote_file_commands();
