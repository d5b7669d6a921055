// Runs each instruction word of a list alone on a fresh processor, and names those it refuses.
//
//   simwords WORDS
//
// WORDS holds hexadecimal words in big-endian order, separated by blanks or lines. Each is put at
// the pc with the halt break behind it, so that a branch has it in its delay slot. A word whose run
// stops with ReservedInstruction at the word itself is printed as its position in the list,
// counted from 0, and the word. Whatever else a word does (a trap, a fault, a jump away) is its
// own business.

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pallum/bytes.h"
#include "pallum/text.h"
#include "sim/sim.h"

namespace {

constexpr int simwords_failure = 125;
constexpr std::uint32_t code_address = 0x80020000;
constexpr std::uint32_t halt = 0x03ff000d;

/// Keeps what the processor prints, to be searched.
class recording_host : public host_callback {
public:
  std::string text;

private:
  int write_stdout(std::span<const char> bytes) override {
    text.append(bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
  }
  int write_stderr(std::span<const char> bytes) override { return write_stdout(bytes); }
  void vprintf_filtered(const char *format, va_list args) override {
    string_vappendf(text, format, args);
  }
  void evprintf_filtered(const char *format, va_list args) override {
    string_vappendf(text, format, args);
  }
};

bool is_refused(std::uint32_t word) {
  recording_host host;
  host.init();
  const std::vector<std::string> arguments{"simwords", "--endian=big"};
  SIM_DESC sd = sim_open(SIM_OPEN_STANDALONE, host, nullptr, arguments);
  if (!sd) {
    std::fputs(host.text.c_str(), stderr);
    std::exit(simwords_failure);
  }
  sim_create_inferior(sd, nullptr);
  std::array<std::uint8_t, 8> code;
  store<std::uint32_t>(code.data(), word, byte_order::big);
  store<std::uint32_t>(code.data() + 4, halt, byte_order::big);
  sim_write(sd, code_address, code);
  std::array<std::uint8_t, 8> pc;
  store<std::uint64_t>(pc.data(), std::uint64_t{0xffffffff} << 32 | code_address, byte_order::big);
  sim_store_register(sd, SIM_MIPS_PC, pc);
  sim_resume(sd, false, 0);
  sim_close(sd);
  return host.text.find(string_printf("ReservedInstruction at PC = 0x%08x", code_address)) !=
         std::string::npos;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fputs("usage: simwords WORDS\n", stderr);
    return simwords_failure;
  }
  std::ifstream input(argv[1]);
  if (!input) {
    std::fprintf(stderr, "simwords: cannot read %s\n", argv[1]);
    return simwords_failure;
  }
  std::string text;
  for (std::size_t position = 0; input >> text; ++position) {
    const std::uint32_t word = static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
    if (is_refused(word)) std::printf("%zu %08x\n", position, word);
  }
  return 0;
}
