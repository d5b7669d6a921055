// The stub's interpreter of agent bytecode: the small stack machine that the debugger compiles
// conditions and collections into, run at a tracepoint against the stopped program.
//
// A program comes from the line, so nothing in it is trusted: every operand, jump target, stack
// move and memory read is checked, and a program that loops is cut off after a fixed number of
// instructions. A fault ends the program with its reason; it never ends the stub.

#pragma once

#include <cstdint>
#include <optional>
#include <span>

/// What a program may do to the program being traced.
class agent_host {
public:
  virtual ~agent_host() = default;
  /// Fills `into` from target memory; false when some byte is not there.
  virtual bool read_memory(uint64_t address, std::span<uint8_t> into) = 0;
  virtual std::optional<uint64_t> read_register(int regno) = 0;
  virtual bool big_endian() const = 0;
  /// The trace frame being made records memory, a variable's value.
  virtual void record_memory(uint64_t address, uint64_t length) = 0;
  virtual void record_variable(int number) = 0;
  virtual int64_t variable(int number) = 0;
  virtual void set_variable(int number, int64_t value) = 0;
};

enum class agent_fault {
  none,
  bad_opcode,  ///< No such instruction, or one that this agent does not run (floating point).
  incomplete,  ///< An operand runs past the end.
  bad_jump,    ///< A target outside the program.
  stack_overflow,
  stack_underflow,
  memory,  ///< A read of memory that is not there.
  bad_register,
  divide_by_zero,
  bad_width,  ///< An `ext` or `zero_ext` of no bits or more than 64.
  too_long,   ///< Still running after the most instructions a program may take.
  no_end,     ///< Ran off the end without `end`.
};

struct agent_outcome {
  agent_fault fault = agent_fault::none;
  uint64_t top = 0;  ///< The top of the stack at `end`, 0 when the stack is empty.
};

agent_outcome run_agent_program(std::span<const uint8_t> code, agent_host &host);
