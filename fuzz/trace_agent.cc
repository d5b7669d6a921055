// The tracing agent must take any sequence of requests: answer each, and never loop, overrun or
// end the stub. Each line of the input is one request; a line "!ADDR" says the program arrived
// there, so that runs record frames which later requests select and read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stub/trace_agent.h"

namespace {

/// A program with 256 bytes of memory at 0x1000 and eight 4-byte registers.
struct small_program : traced_program {
  bool read_memory(uint64_t address, std::span<uint8_t> into) override {
    if (address < 0x1000 || into.size() > 0x100 || address - 0x1000 > 0x100 - into.size()) {
      return false;
    }
    for (size_t i = 0; i < into.size(); ++i) into[i] = static_cast<uint8_t>(address + i);
    return true;
  }
  std::optional<uint64_t> read_register(int regno) override {
    if (regno < 0 || regno >= 8) return std::nullopt;
    return 0x1000 + 4 * static_cast<uint64_t>(regno);
  }
  std::vector<uint8_t> register_block() override { return std::vector<uint8_t>(32, 0x5a); }
  bool big_endian() const override { return true; }
  uint64_t address_mask() const override { return 0xffffffff; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  small_program program;
  trace_agent agent(program);
  std::string_view input(reinterpret_cast<const char *>(data), size);
  while (!input.empty()) {
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line.starts_with('!')) {
      agent.arrived(std::strtoull(std::string(line.substr(1)).c_str(), nullptr, 16));
      continue;
    }
    (void)agent.answer(line);
    if (agent.frame_selected()) {
      (void)agent.frame_memory(0x1000, 16);
      (void)agent.frame_registers(8, 4);
    }
    // An upload must end: the agent holds fewer pieces than this.
    if (line == "qTfP" || line == "qTfV") {
      const char *next = line == "qTfP" ? "qTsP" : "qTsV";
      int pieces = 0;
      while (agent.answer(next) != "l") {
        if (++pieces > 1 << 20) __builtin_trap();
      }
    }
  }
  return 0;
}
