/*
 * Runs small bytecode programs against a fake target and checks the fault and the value left on
 * top of the stack. A program reaches memory, registers and variables through the agent_host it is
 * given; fake_host answers from fixed values and notes what it is asked to record. One table of
 * programs is run in a loop; the stack limit, the byte order and the recording have tests of their
 * own. Each run gets a fresh host, so nothing carries over.
 */
#include "platform/stub/agent_program.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

/// Eight bytes of big-endian memory at 0x1000 (01 02 ... 08), register 2 holding 0x1000, and
/// a record of what the program asked to keep.
struct fake_host : agent_host {
  bool read_memory(uint64_t address, std::span<uint8_t> into) override {
    // The whole read must lie in the eight bytes: four at 0x1004 end at 0x1008 and pass, four at
    // 0x1005 are refused.
    if (address < 0x1000 || address + into.size() > 0x1008) return false;
    // 0x1000 - 0xfff is 1, so four bytes at 0x1000 read 01 02 03 04.
    for (size_t i = 0; i < into.size(); ++i) into[i] = static_cast<uint8_t>(address - 0xfff + i);
    return true;
  }
  std::optional<uint64_t> read_register(int regno) override {
    if (regno != 2) return std::nullopt;
    return 0x1000;
  }
  bool big_endian() const override { return big; }
  void record_memory(uint64_t address, uint64_t length) override {
    recorded.emplace_back(address, length);
  }
  void record_variable(int number) override { recorded_variables.push_back(number); }
  // A number that was not set before is inserted with the value 0.
  int64_t variable(int number) override { return variables[number]; }
  void set_variable(int number, int64_t value) override { variables[number] = value; }

  bool big = true;
  std::vector<std::pair<uint64_t, uint64_t>> recorded;
  std::vector<int> recorded_variables;
  std::map<int, int64_t> variables;
};

// A program and how it must end. Jump operands are two-byte offsets from the program's start: in
// the taken if_goto, 0 7 leads to the eighth byte, the push of 9, past the push of 5.
struct program_case {
  const char *what;
  std::vector<uint8_t> code;
  agent_fault fault;
  // Compared only where fault is none; rows that fault give 0 here.
  uint64_t top;
};

// Opcodes: add 02, sub 03, div_signed 05, rem_signed 07, lsh 09, rsh_signed 0a, rsh_unsigned 0b,
// trace 0c, trace_quick 0d, log_not 0e, equal 13, less_signed 14, less_unsigned 15, ext 16,
// ref16 18, ref32 19, if_goto 20, goto 21, const8 22, const16 23, const64 25, reg 26, end 27,
// dup 28, pop 29, zero_ext 2a, swap 2b, getv 2c, setv 2d, tracev 2e.
const program_case cases[] = {
    {"empty stack at end", {0x27}, agent_fault::none, 0},
    {"sub takes the top as the right operand",
     {0x22, 9, 0x22, 4, 0x03, 0x27},
     agent_fault::none,
     5},
    {"ext sign-extends", {0x22, 0xff, 0x16, 8, 0x27}, agent_fault::none, ~uint64_t{0}},
    {"zero_ext clears the high bits", {0x23, 0x12, 0x34, 0x2a, 8, 0x27}, agent_fault::none, 0x34},
    {"signed division truncates",
     {0x22, 0xf9, 0x16, 8, 0x22, 2, 0x05, 0x27},
     agent_fault::none,
     static_cast<uint64_t>(-3)},
    {"signed remainder keeps the dividend's sign",
     {0x22, 0xf9, 0x16, 8, 0x22, 2, 0x07, 0x27},
     agent_fault::none,
     static_cast<uint64_t>(-1)},
    {"shifts", {0x22, 1, 0x22, 4, 0x09, 0x22, 2, 0x0b, 0x27}, agent_fault::none, 4},
    {"arithmetic right shift",
     {0x22, 0xf0, 0x16, 8, 0x22, 2, 0x0a, 0x27},
     agent_fault::none,
     static_cast<uint64_t>(-4)},
    {"signed and unsigned less",
     {0x22, 0xff, 0x16, 8, 0x22, 1, 0x14, 0x22, 0xff, 0x16, 8, 0x22, 1, 0x15, 0x02, 0x27},
     agent_fault::none,
     1},
    {"swap and pop", {0x22, 1, 0x22, 2, 0x2b, 0x29, 0x27}, agent_fault::none, 2},
    {"a taken if_goto skips", {0x22, 1, 0x20, 0, 7, 0x22, 5, 0x22, 9, 0x27}, agent_fault::none, 9},
    {"an untaken if_goto falls through",
     {0x22, 0, 0x20, 0, 7, 0x22, 5, 0x27},
     agent_fault::none,
     5},
    {"ref32 reads in the target's order", {0x26, 0, 2, 0x19, 0x27}, agent_fault::none, 0x01020304},
    {"const64", {0x25, 1, 2, 3, 4, 5, 6, 7, 8, 0x27}, agent_fault::none, 0x0102030405060708},
    {"log_not and equal", {0x22, 3, 0x22, 3, 0x13, 0x0e, 0x27}, agent_fault::none, 0},
    {"reserved byte", {0x2f, 0x27}, agent_fault::bad_opcode, 0},
    {"floating point is not run", {0x01, 0x27}, agent_fault::bad_opcode, 0},
    {"byte beyond the table", {0x31}, agent_fault::bad_opcode, 0},
    {"operand past the end", {0x23, 1}, agent_fault::incomplete, 0},
    {"pop of an empty stack", {0x29, 0x27}, agent_fault::stack_underflow, 0},
    {"divide by zero", {0x22, 1, 0x22, 0, 0x05, 0x27}, agent_fault::divide_by_zero, 0},
    {"jump past the end", {0x21, 0, 9, 0x27}, agent_fault::bad_jump, 0},
    {"loop for ever", {0x21, 0, 0}, agent_fault::too_long, 0},
    {"running off the end", {0x22, 1}, agent_fault::no_end, 0},
    {"unreadable memory", {0x22, 0x10, 0x19, 0x27}, agent_fault::memory, 0},
    {"unknown register", {0x26, 0, 7, 0x27}, agent_fault::bad_register, 0},
    {"ext of no bits", {0x22, 1, 0x16, 0, 0x27}, agent_fault::bad_width, 0},
};

TEST(agent_program, runs_each_case) {
  for (const program_case &c : cases) {
    fake_host host;
    const agent_outcome outcome = run_agent_program(c.code, host);
    EXPECT_EQ(outcome.fault, c.fault) << c.what;
    if (c.fault == agent_fault::none) {
      EXPECT_EQ(outcome.top, c.top) << c.what;
    }
  }
}

TEST(agent_program, stack_has_a_limit) {
  std::vector<uint8_t> code;
  // Each pair pushes one entry. With the end opcode after them, a stack that took all 100 would
  // end without a fault.
  for (int i = 0; i < 100; ++i) code.insert(code.end(), {0x22, 1});
  code.push_back(0x27);
  fake_host host;
  EXPECT_EQ(run_agent_program(code, host).fault, agent_fault::stack_overflow);
}

TEST(agent_program, little_endian_fetch) {
  fake_host host;
  host.big = false;
  // Reads two bytes at 0x1000, 01 02, which make 0x0201 here and 0x0102 on a big-endian host.
  const std::vector<uint8_t> code{0x26, 0, 2, 0x18, 0x27};
  EXPECT_EQ(run_agent_program(code, host).top, 0x0201u);
}

TEST(agent_program, records_memory_and_variables) {
  fake_host host;
  // The program reads 40 from here, adds 2 and writes 42 back.
  host.variables[3] = 40;
  // trace_quick 4 at reg 2; trace of 6 bytes at 0x1002; $3 = $3 + 2, recorded.
  const std::vector<uint8_t> code{0x26, 0, 2,    0x0d, 4,    0x29, 0x23, 0x10, 2,
                                  0x22, 6, 0x0c, 0x2c, 0,    3,    0x22, 2,    0x02,
                                  0x2d, 0, 3,    0x29, 0x2e, 0,    3,    0x27};
  // trace_quick and setv leave a value on the stack, which the pops (0x29) after them remove, so
  // the top at the end comes from tracev alone.
  const agent_outcome outcome = run_agent_program(code, host);
  // The checks below mean something only if the program ran to its end.
  ASSERT_EQ(outcome.fault, agent_fault::none);
  EXPECT_EQ(outcome.top, 42u);  // tracev leaves the variable's value
  const std::vector<std::pair<uint64_t, uint64_t>> expected{{0x1000, 4}, {0x1002, 6}};
  EXPECT_EQ(host.recorded, expected);
  EXPECT_EQ(host.variables[3], 42);
  EXPECT_EQ(host.recorded_variables, std::vector<int>{3});
}

}  // namespace
