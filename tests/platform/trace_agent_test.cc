#include "platform/stub/trace_agent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A program stopped at 0x100 with sixteen bytes of memory at 0x1000 and four 4-byte registers.
struct fake_program : traced_program {
  bool read_memory(uint64_t address, std::span<uint8_t> into) override {
    if (address < 0x1000 || address + into.size() > 0x1010) return false;
    for (size_t i = 0; i < into.size(); ++i) into[i] = static_cast<uint8_t>(address + i);
    return true;
  }
  std::optional<uint64_t> read_register(int regno) override {
    if (regno < 0 || regno > 3) return std::nullopt;
    return 0x1000 + regno;
  }
  std::vector<uint8_t> register_block() override { return std::vector<uint8_t>(16, 0xaa); }
  bool big_endian() const override { return true; }
  uint64_t address_mask() const override { return 0xffffffff; }
};

/// Follows an upload from its first request to "l", failing if it does not end.
std::vector<std::string> upload(trace_agent &agent, const char *first, const char *next) {
  std::vector<std::string> pieces;
  std::string reply = *agent.answer(first);
  while (reply != "l") {
    pieces.push_back(reply);
    if (pieces.size() > 100) {
      ADD_FAILURE() << "the upload does not end";
      break;
    }
    reply = *agent.answer(next);
  }
  return pieces;
}

TEST(trace_agent, variable_upload_ends_after_the_highest_number) {
  fake_program program;
  trace_agent agent(program);
  EXPECT_EQ(agent.answer("QTDV:7fffffff:5:0:61"), "OK");
  EXPECT_EQ(agent.answer("QTDV:1:0:1:"), "OK");
  EXPECT_EQ(upload(agent, "qTfV", "qTsV"), (std::vector<std::string>{"1:0:1:", "7fffffff:5:0:61"}));
}

}  // namespace
