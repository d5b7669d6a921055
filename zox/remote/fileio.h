// The host side of the File-I/O extension: a program on the target opens, reads and writes the
// host's files and the debugger's console through its stub.
//
// While the program runs, the stub may answer a resume with a request ("Fwrite,1,2000,5") instead
// of a stop reply; the wait loop hands it here, the call is made on the host with buffers read
// from and written to target memory, and exactly one "F" reply goes back, whatever happens. The
// program's descriptors are its own: a map from them to host descriptors and the console lives
// as long as the connection.

#pragma once

#include <string_view>

#include "zox/cli/commands.h"

/// The open flags on the wire.
enum : int {
  FILEIO_O_RDONLY = 0x0,
  FILEIO_O_WRONLY = 0x1,
  FILEIO_O_RDWR = 0x2,
  FILEIO_O_APPEND = 0x8,
  FILEIO_O_CREAT = 0x200,
  FILEIO_O_TRUNC = 0x400,
  FILEIO_O_EXCL = 0x800,
};

/// Serves one request (the text after "F" included); sends exactly one reply.
void remote_fileio_request(std::string_view request, bool ctrlc_pending);
/// Closes every host file the program opened and forgets the map.
void remote_fileio_reset();
/// The host's number for a protocol error number, or -1 when there is none.
int remote_fileio_errno_to_host(int error);
/// The protocol's number for a host error number (9999 for one it does not know).
int remote_fileio_errno_to_target(int error);

/// The File-I/O interrupt handling and "set/show remote system-call-allowed".
void initialize_remote_fileio(cmd_list &remote_set_cmdlist, cmd_list &remote_show_cmdlist);
