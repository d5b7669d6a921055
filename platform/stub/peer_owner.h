// Whose is the other end of a loopback connection.
//
// The remote protocol has no authentication, and what the stub serves (the program's memory and
// registers, and through the program the host's files) belongs to the user who runs it. So a
// TCP connection is served only when the kernel lists the socket at its other end as one of that
// user's. Linux lists every TCP socket of the network namespace, with the owner's user id, in
// /proc/net/tcp and /proc/net/tcp6; a loopback connection has both of its ends there.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

/// The owner of the socket at the other end of the TCP connection `fd`, when that end is on this
/// host and the kernel says whose it is.
std::optional<uid_t> loopback_peer_owner(int fd);

/// In a table laid out as /proc/net/tcp and /proc/net/tcp6 are, the owner of the established
/// socket whose local and remote addresses are `local` and `remote`, written as the table writes
/// them.
std::optional<uid_t> socket_owner_in_table(std::string_view table, std::string_view local,
                                           std::string_view remote);

/// The address and port of `fd`'s peer for a message: "127.0.0.1:40312".
std::string peer_name(int fd);
