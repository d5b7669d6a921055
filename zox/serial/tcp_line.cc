// A TCP or UDP connection as the line ("host:port", "tcp:host:port", "udp:host:port"), retried
// while the stub is not yet listening.

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/serial/serial.h"

namespace {

// Splits a device name into an IPv4 host and a port, connects a non-blocking socket and leaves the
// connected descriptor, blocking again, in the handle. From there the shared base layer does the
// buffering and calls the two small primitives for the transfer. One poll counter runs through all
// attempts of an open, so waiting for a connection and sleeping after a refusal spend the same
// time limit.
bool tcp_auto_retry = true;
// In seconds, five polls being counted to the second; UINT_MAX waits without limit. With 15, the
// counter stands at 75 after fifteen seconds, which is not yet above 5 * 15, so an unanswered wait
// fails at 80, after about sixteen.
unsigned tcp_retry_limit = 15;

/// Waits one poll period for the socket (or only sleeps without one): 200 milliseconds for the
/// first five polls, a second afterwards, each of which counts five. Negative when the time
/// limit is spent.
int wait_for_connect(int fd, unsigned &polls) {
  if (tcp_retry_limit != UINT_MAX && polls > 5 * tcp_retry_limit) {
    errno = ETIMEDOUT;
    return -1;
  }
  const int millis = polls < 5 ? 200 : 1000;
  int ready = 0;
  if (fd >= 0) {
    pollfd socket_fd{.fd = fd, .events = POLLIN | POLLOUT, .revents = 0};
    ready = poll(&socket_fd, 1, millis);
  } else {
    usleep(static_cast<useconds_t>(millis) * 1000);
  }
  // A socket that becomes ready cuts its poll short and so counts one, not five.
  polls += (ready > 0 || polls < 5) ? 1 : 5;
  return ready;
}

int net_open(serial *handle, std::string_view name) {
  bool udp = false;
  if (name.starts_with("udp:")) {
    udp = true;
    name.remove_prefix(4);
  } else if (name.starts_with("tcp:")) {
    name.remove_prefix(4);
  }
  // With the prefix gone, the first colon divides the name: "tcp:board:2345" gives host "board"
  // and port 2345, and ":2345" means localhost.
  const size_t colon = name.find(':');
  if (colon == std::string_view::npos) error(_("net_open: No colon in host name!"));
  std::string host(name.substr(0, std::min<size_t>(colon, 99)));
  if (host.empty()) host = "localhost";
  const int port = std::atoi(std::string(name.substr(colon + 1)).c_str());

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = udp ? SOCK_DGRAM : SOCK_STREAM;
  addrinfo *found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
    fprintf_unfiltered(zox_stderr, "%s: unknown host\n", host.c_str());
    errno = ENOENT;
    return -1;
  }
  sockaddr_in address{};
  // The hints ask for AF_INET, so the result is a sockaddr_in; its port is still unset because no
  // service was looked up.
  std::memcpy(&address, found->ai_addr, sizeof address);
  freeaddrinfo(found);
  address.sin_port = htons(static_cast<uint16_t>(port));

  unsigned polls = 0;
  // Once refused, a later attempt that runs out of time still fails for the refusal.
  bool refused = false;
  for (;;) {
    // Each attempt takes a new socket, since one whose connect has failed cannot portably be
    // connected again.
    const int fd = socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
    if (fd < 0) return -1;
    // Lets connect return at once with EINPROGRESS, so that the polls can keep the time limit.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    int pending = 0;
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) < 0) {
      if (errno != EINPROGRESS) {
        pending = errno;
      } else {
        int ready;
        while ((ready = wait_for_connect(fd, polls)) == 0) {
        }
        if (ready < 0) {
          // Taken before close, which may overwrite errno.
          const int saved = refused && errno == ETIMEDOUT ? ECONNREFUSED : errno;
          close(fd);
          errno = saved;
          return -1;
        }
      }
    }
    socklen_t length = sizeof pending;
    // Poll also reports a failed connection as ready; SO_ERROR tells the two apart, with 0 for
    // connected.
    if (pending == 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) < 0) {
      pending = errno;
    }
    if (pending == 0) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      // A program started later must not inherit the descriptor, or the connection would outlive
      // net_close.
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      if (!udp) {
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      }
      // A write to a connection the peer has closed then fails with EPIPE instead of ending the
      // process. This holds for the whole process, not just this socket.
      signal(SIGPIPE, SIG_IGN);
      handle->fd = fd;
      return 0;
    }
    close(fd);
    if (pending == ECONNREFUSED) refused = true;
    // Without a socket the call merely sleeps. Once the limit is spent it sets ETIMEDOUT, which
    // the next lines replace with the refusal.
    if (tcp_auto_retry && pending == ECONNREFUSED && wait_for_connect(-1, polls) >= 0) continue;
    errno = pending;
    return -1;
  }
}

void net_close(serial *handle) {
  if (handle->fd >= 0) close(handle->fd);
  handle->fd = -1;
}

// Fills the handle's own buffer, so `count` must not exceed its 1024 bytes; buf_pos and buf_count
// are left to the caller. On TCP, 0 means that the peer has closed.
long net_read_prim(serial *handle, size_t count) { return recv(handle->fd, handle->buf, count, 0); }

long net_write_prim(serial *handle, const void *bytes, size_t count) {
  return send(handle->fd, bytes, count, MSG_NOSIGNAL);
}

int net_send_break(serial *handle) {
  // The telnet commands IAC and BRK.
  return serial_write(handle, "\377\363", 2);
}

serial_ops tcp_ops{
    .name = "tcp",
    .open = net_open,
    .close = net_close,
    .readchar = ser_base_readchar,
    .write = ser_base_write,
    .send_break = net_send_break,
    .read_prim = net_read_prim,
    .write_prim = net_write_prim,
};

}  // namespace

void _initialize_ser_tcp() {
  serial_add_interface(&tcp_ops);
  // Static, because the prefix commands refer to these lists after this function has returned.
  static cmd_list tcp_set_cmdlist, tcp_show_cmdlist;
  const char *doc = _("TCP protocol specific variables\nConfigure variables specific to remote "
                      "TCP connections");
  add_prefix_cmd("tcp", class_maintenance, list_subcommands("", tcp_set_cmdlist, "set tcp "), doc,
                 tcp_set_cmdlist, "set tcp ", unknown_words::refuse, setlist);
  add_prefix_cmd("tcp", class_maintenance, list_subcommands("", tcp_show_cmdlist, "show tcp "), doc,
                 tcp_show_cmdlist, "show tcp ", unknown_words::refuse, showlist);
  add_setshow_boolean_cmd("auto-retry", class_obscure, tcp_auto_retry, tcp_set_cmdlist,
                          tcp_show_cmdlist,
                          {.set_doc = _("Set auto-retry on socket connect"),
                           .show_doc = _("Show auto-retry on socket connect")});
  add_setshow_uinteger_cmd("connect-timeout", class_obscure, tcp_retry_limit, tcp_set_cmdlist,
                           tcp_show_cmdlist,
                           {.set_doc = _("Set timeout limit for socket connection"),
                            .show_doc = _("Show timeout limit for socket connection")});
}
