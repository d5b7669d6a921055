// Stop replies parsed where they arrived, in the packet buffer itself, as the non-stop drain does.

#include <gtest/gtest.h>

#include <string>

#include "tests/zox/remote/started_debugger.h"
#include "zox/remote/packet.h"
#include "zox/remote/stop_reply.h"

namespace {

TEST(stop_reply, registers_of_a_reply_in_the_packet_buffer) {
  start_debugger();
  struct row {
    const char *reply;
    size_t registers;
    zox_byte first_byte;
  };
  // The first reply makes the register layout of the architecture while it is being parsed.
  const row rows[] = {
      {"T0525:0020018000000000;thread:2b;", 1, 0x00},
      {"T051d:ff00000000000000;25:0020018000000000;", 2, 0xff},
      {"T05thread:2b;", 0, 0},
  };
  for (const row &each : rows) {
    std::string &buf = get_remote_state_raw().buf;
    buf = each.reply;
    buf.shrink_to_fit();
    const stop_reply parsed = remote_parse_stop_reply(buf);
    EXPECT_EQ(parsed.ws.kind, TARGET_WAITKIND_STOPPED) << each.reply;
    ASSERT_EQ(parsed.regcache.size(), each.registers) << each.reply;
    if (each.registers > 0) {
      EXPECT_EQ(parsed.regcache[0].data.at(0), each.first_byte) << each.reply;
    }
  }
}

}  // namespace
