// Buffered reads with a time-out, and whole writes, over a descriptor. Shared by the interfaces
// whose line is a descriptor.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "pallum/scope.h"
#include "zox/base/event_loop.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/serial/serial.h"

namespace {

/// Copies what the side channel (a piped command's error output) has ready to the error stream.
void drain_side_channel(serial *handle) {
  if (handle->side_fd < 0) return;
  pollfd side{.fd = handle->side_fd, .events = POLLIN, .revents = 0};
  while (poll(&side, 1, 0) > 0 && (side.revents & POLLIN)) {
    char text[512];
    const ssize_t got = read(handle->side_fd, text, sizeof text);
    if (got <= 0) break;
    fputs_unfiltered(std::string_view(text, static_cast<size_t>(got)), zox_stderr);
  }
}

/// A time-out in seconds as poll takes it: negative waits for ever.
int poll_millis(int timeout) {
  return timeout < 0 ? -1 : (timeout > INT_MAX / 1000 ? INT_MAX : timeout * 1000);
}

/// Waits for input: 0 when some is ready, SER_READ_TIMEOUT or SER_READ_ERROR otherwise. A request
/// to end the debugger ends the wait, however long it was to be.
int wait_for_input(serial *handle, int timeout) {
  pollfd line{.fd = handle->fd, .events = POLLIN, .revents = 0};
  const int ready = zox_poll(&line, 1, poll_millis(timeout));
  if (ready > 0) return 0;
  if (ready == 0) return SER_READ_TIMEOUT;
  if (errno != EINTR) return SER_READ_ERROR;
  return SER_READ_TIMEOUT;  // an interrupt: let the caller look at the quit flag
}

}  // namespace

int ser_base_readchar(serial *handle, int timeout) {
  if (handle->buf_count > 0) {
    --handle->buf_count;
    return *handle->buf_pos++;
  }
  if (handle->buf_count < 0) return handle->buf_count;  // sticky error or end of file
  drain_side_channel(handle);
  const int waited = wait_for_input(handle, timeout);
  if (waited != 0) {
    if (waited == SER_READ_ERROR) handle->buf_count = SER_READ_ERROR;
    return waited;
  }
  const long got = handle->ops->read_prim ? handle->ops->read_prim(handle, sizeof handle->buf)
                                          : ser_base_read_prim(handle, sizeof handle->buf);
  drain_side_channel(handle);
  // A peer that went away with bytes unread resets the connection: for the reader that is its end.
  if (got == 0 || (got < 0 && errno == ECONNRESET)) {
    handle->buf_count = SER_READ_EOF;
    return SER_READ_EOF;
  }
  if (got < 0) {
    if (errno == EINTR || errno == EAGAIN) return SER_READ_TIMEOUT;
    handle->buf_count = SER_READ_ERROR;
    return SER_READ_ERROR;
  }
  handle->buf_count = static_cast<int>(got) - 1;
  handle->buf_pos = handle->buf + 1;
  return handle->buf[0];
}

int ser_base_write(serial *handle, const char *bytes, size_t len) {
  // With a time-out the descriptor writes only what fits and the wait for room is bounded: a peer
  // that sends without reading would otherwise hold the writer for ever.
  const bool bounded = handle->write_timeout >= 0;
  const int flags = bounded ? fcntl(handle->fd, F_GETFL) : -1;
  if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(handle->fd, F_SETFL, flags | O_NONBLOCK);
  auto restore = scope_exit([&] {
    if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(handle->fd, F_SETFL, flags);
  });
  while (len > 0) {
    if (bounded) {
      pollfd line{.fd = handle->fd, .events = POLLOUT, .revents = 0};
      const int ready = zox_poll(&line, 1, poll_millis(handle->write_timeout));
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) errno = ETIMEDOUT;
      if (ready <= 0) return 1;
    }
    const long written = handle->ops->write_prim ? handle->ops->write_prim(handle, bytes, len)
                                                 : ser_base_write_prim(handle, bytes, len);
    if (written < 0) {
      if (errno == EINTR || (bounded && (errno == EAGAIN || errno == EWOULDBLOCK))) continue;
      return 1;
    }
    bytes += written;
    len -= static_cast<size_t>(written);
  }
  return 0;
}

int ser_base_flush_input(serial *handle) {
  if (handle->buf_count > 0 || handle->buf_count == SER_READ_ERROR ||
      handle->buf_count == SER_READ_EOF) {
    handle->buf_count = 0;
    handle->buf_pos = handle->buf;
  }
  return 0;
}

long ser_base_read_prim(serial *handle, size_t count) {
  return read(handle->fd, handle->buf, count);
}

long ser_base_write_prim(serial *handle, const void *bytes, size_t count) {
  return write(handle->fd, bytes, count);
}
