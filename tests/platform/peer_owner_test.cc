#include "platform/stub/peer_owner.h"

#include <gtest/gtest.h>

namespace {

// The stub at 127.0.0.1:4399 and a debugger at 127.0.0.1:40312, as the kernel lists them.
constexpr std::string_view stub_end = "0100007F:112F";
constexpr std::string_view debugger_end = "0100007F:9D78";

std::string table(std::string_view rows) {
  return "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
         "timeout inode\n" +
         std::string(rows);
}

TEST(peer_owner, finds_the_established_socket_at_the_other_end) {
  struct row_case {
    const char *rows;
    std::optional<uid_t> owner;
  };
  const row_case cases[] = {
      // Both ends listed: the one whose local address is the debugger's.
      {"   0: 0100007F:112F 0100007F:9D78 01 00000000:00000000 00:00000000 00000000     0 0 11\n"
       "   1: 0100007F:9D78 0100007F:112F 01 00000000:00000000 00:00000000 00000000  1000 0 12\n",
       1000},
      {"   1: 0100007f:9d78 0100007f:112f 01 00000000:00000000 00:00000000 00000000  1000 0 12\n",
       1000},
      // A socket that the kernel keeps after its owner closed it lists user 0: no owner.
      {"   1: 0100007F:9D78 0100007F:112F 06 00000000:00000000 03:00000000 00000000     0 0 0\n",
       std::nullopt},
      {"   1: 0100007F:9D78 0100007F:4399 01 00000000:00000000 00:00000000 00000000  1000 0 12\n",
       std::nullopt},
      {"   1: 0100007F:9D78 0100007F:112F 01 00000000:00000000 00:00000000 00000000  -1 0 12\n",
       std::nullopt},
      {"   1: 0100007F:9D78 0100007F:112F 01\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const row_case &c : cases) {
    EXPECT_EQ(socket_owner_in_table(table(c.rows), debugger_end, stub_end), c.owner) << c.rows;
  }
}

}  // namespace
