#include "platform/stub/peer_owner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

#include "pallum/files.h"
#include "pallum/text.h"

namespace {

/// The columns of a row: slot, local address, remote address, state, queues, timer, retransmits,
/// then the owner's user id.
constexpr size_t local_column = 1;
constexpr size_t remote_column = 2;
constexpr size_t state_column = 3;
constexpr size_t owner_column = 7;

/// A socket in another state may be one that the kernel keeps for itself, under user 0, after
/// its owner has closed it.
constexpr std::string_view established = "01";

std::vector<std::string_view> columns_of(std::string_view row) {
  std::vector<std::string_view> columns;
  for (std::string_view column : split(row, ' ')) {
    if (!column.empty()) columns.push_back(column);
  }
  return columns;
}

bool same_hex(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

std::optional<uid_t> decimal_id(std::string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > static_cast<uid_t>(-1)) return std::nullopt;
  return static_cast<uid_t>(value);
}

/// The kernel writes each 32-bit word of an address as the host holds it, then the port.
std::string table_form(std::span<const uint8_t> address, uint16_t port_in_network_order) {
  std::string text;
  for (size_t at = 0; at + 4 <= address.size(); at += 4) {
    uint32_t word;
    std::memcpy(&word, address.data() + at, sizeof word);
    text += string_printf("%08X", word);
  }
  return text + string_printf(":%04X", ntohs(port_in_network_order));
}

std::string ipv4_form(const sockaddr_in &address) {
  return table_form({reinterpret_cast<const uint8_t *>(&address.sin_addr), 4}, address.sin_port);
}

/// The same address as a socket of the other family sees it: ::ffff:a.b.c.d.
std::string mapped_form(const sockaddr_in &address) {
  std::array<uint8_t, 16> mapped{};
  mapped[10] = mapped[11] = 0xff;
  std::memcpy(mapped.data() + 12, &address.sin_addr, 4);
  return table_form(mapped, address.sin_port);
}

std::optional<uid_t> owner_in_file(const char *path, const std::string &local,
                                   const std::string &remote) {
  const std::optional<std::string> table = read_whole_file(path);
  return table ? socket_owner_in_table(*table, local, remote) : std::nullopt;
}

}  // namespace

std::optional<uid_t> socket_owner_in_table(std::string_view table, std::string_view local,
                                           std::string_view remote) {
  for (const std::string_view row : split(table, '\n')) {
    const std::vector<std::string_view> columns = columns_of(row);
    if (columns.size() <= owner_column) continue;
    if (same_hex(columns[local_column], local) && same_hex(columns[remote_column], remote))
      return columns[state_column] == established ? decimal_id(columns[owner_column])
                                                  : std::nullopt;
  }
  return std::nullopt;
}

std::optional<uid_t> loopback_peer_owner(int fd) {
  sockaddr_in ours{}, theirs{};
  socklen_t our_size = sizeof ours, their_size = sizeof theirs;
  if (getsockname(fd, reinterpret_cast<sockaddr *>(&ours), &our_size) != 0 ||
      getpeername(fd, reinterpret_cast<sockaddr *>(&theirs), &their_size) != 0 ||
      ours.sin_family != AF_INET || theirs.sin_family != AF_INET)
    return std::nullopt;
  // Their socket's local address is our remote one.
  if (std::optional<uid_t> owner =
          owner_in_file("/proc/net/tcp", ipv4_form(theirs), ipv4_form(ours)))
    return owner;
  return owner_in_file("/proc/net/tcp6", mapped_form(theirs), mapped_form(ours));
}

std::string peer_name(int fd) {
  sockaddr_in theirs{};
  socklen_t size = sizeof theirs;
  std::array<char, INET_ADDRSTRLEN> address{};
  if (getpeername(fd, reinterpret_cast<sockaddr *>(&theirs), &size) != 0 ||
      theirs.sin_family != AF_INET ||
      inet_ntop(AF_INET, &theirs.sin_addr, address.data(), address.size()) == nullptr)
    return "an unknown address";
  return string_printf("%s:%u", address.data(), ntohs(theirs.sin_port));
}
