// A command run through the shell as the line: its standard input and output are one socket pair,
// its error output comes back on the side channel.

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "zox/serial/serial.h"

namespace {

int pipe_open(serial *handle, std::string_view command) {
  int line[2];
  int side[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, line) < 0) return -1;
  if (pipe(side) < 0) {
    close(line[0]);
    close(line[1]);
    return -1;
  }
  const std::string text(command);
  const pid_t child = fork();
  if (child < 0) {
    const int saved = errno;
    close(line[0]);
    close(line[1]);
    close(side[0]);
    close(side[1]);
    errno = saved;
    return -1;
  }
  if (child == 0) {
    // Its own process group, so that the user's interrupt reaches the debugger alone.
    setpgid(0, 0);
    dup2(line[1], 0);
    dup2(line[1], 1);
    dup2(side[1], 2);
    close(line[0]);
    close(line[1]);
    close(side[0]);
    close(side[1]);
    execl("/bin/sh", "sh", "-c", text.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  close(line[1]);
  close(side[1]);
  fcntl(line[0], F_SETFD, FD_CLOEXEC);
  fcntl(side[0], F_SETFD, FD_CLOEXEC);
  handle->fd = line[0];
  handle->side_fd = side[0];
  handle->state_pid = child;
  return 0;
}

void pipe_close(serial *handle) {
  if (handle->fd >= 0) close(handle->fd);
  if (handle->side_fd >= 0) close(handle->side_fd);
  handle->fd = -1;
  handle->side_fd = -1;
  if (handle->state_pid > 0) {
    kill(handle->state_pid, SIGTERM);
    waitpid(handle->state_pid, nullptr, 0);
    handle->state_pid = -1;
  }
}

serial_ops pipe_ops{
    .name = "pipe",
    .open = pipe_open,
    .close = pipe_close,
    .readchar = ser_base_readchar,
    .write = ser_base_write,
};

}  // namespace

void _initialize_ser_pipe() {
  signal(SIGPIPE, SIG_IGN);  // a stub that went away is a write error, not the debugger's end
  serial_add_interface(&pipe_ops);
}
