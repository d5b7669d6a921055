// Runs one agent program.

#include "platform/stub/agent_program.h"

#include <array>
#include <vector>

namespace {

// Interprets a bytecode program on a stack of 64-bit values. The opcode list is expanded twice,
// into an enum and a table of operand sizes, and the machine's run loop uses both to check, decode
// and execute one instruction at a time. Memory, registers, variables and recording all go through
// the host. A step that goes wrong sets a shared fault field, which the loop tests after each
// instruction; the outcome is then that fault, or else the stack's top when the end opcode is
// reached.
enum opcode : uint8_t {
#define AGENT_OP(name, text, operand_bytes, data_bits, consumed, produced) op_##name,
#include "zox/trace/agent_ops.def"
#undef AGENT_OP
  op_count,
};

struct opcode_row {
  bool valid;
  int operand_bytes;
};

// Built from the same list as the enum, so an opcode byte indexes its own row. An entry with null
// text still takes a row, which keeps later ones aligned, but is not valid.
constexpr std::array<opcode_row, op_count> opcode_rows{{
#define AGENT_OP(name, text, operand_bytes, data_bits, consumed, produced)                         \
  {text != nullptr, operand_bytes},
#include "zox/trace/agent_ops.def"
#undef AGENT_OP
}};

/// Deeper than the debugger ever compiles (it refuses programs above 20).
constexpr size_t max_stack = 64;
/// Jumps may go backwards, so a program may loop; none that the debugger makes comes near this.
constexpr int max_instructions = 100000;

// Flipping the sign bit and then subtracting it copies it upwards. With 8 bits, 0x80 becomes 0 and
// then 0xffffffffffffff80, while 0x7f becomes 0xff and then 0x7f again. The width must be at least
// 1, or the shift count is negative.
uint64_t sign_extend(uint64_t value, int bits) {
  if (bits >= 64) return value;
  const uint64_t sign = uint64_t{1} << (bits - 1);
  const uint64_t low = value & ((uint64_t{1} << bits) - 1);
  return (low ^ sign) - sign;
}

uint64_t zero_extend(uint64_t value, int bits) {
  return bits >= 64 ? value : value & ((uint64_t{1} << bits) - 1);
}

class machine {
public:
  machine(std::span<const uint8_t> code, agent_host &host) : code_(code), host_(host) {}

  agent_outcome run() {
    for (int count = 0; count < max_instructions; ++count) {
      if (pc_ >= code_.size()) return fail(agent_fault::no_end);
      const uint8_t op = code_[pc_];
      if (op >= op_count || !opcode_rows[op].valid) return fail(agent_fault::bad_opcode);
      const auto operand_bytes = static_cast<size_t>(opcode_rows[op].operand_bytes);
      if (pc_ + 1 + operand_bytes > code_.size()) return fail(agent_fault::incomplete);
      const uint64_t operand = read_operand(pc_ + 1, operand_bytes);
      // Moved past the operand before executing, so that a jump can simply overwrite it.
      pc_ += 1 + operand_bytes;
      if (op == op_end) return {.top = stack_.empty() ? 0 : stack_.back()};
      execute(static_cast<opcode>(op), operand);
      if (fault_ != agent_fault::none) return fail(fault_);
    }
    return fail(agent_fault::too_long);
  }

private:
  // Operands are big-endian in the code whatever the host's byte order: 0x01 0x02 reads as 0x0102.
  // The caller has already checked that the bytes lie inside the code.
  uint64_t read_operand(size_t at, size_t bytes) const {
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i) value = (value << 8) | code_[at + i];
    return value;
  }

  agent_outcome fail(agent_fault why) { return {.fault = why}; }

  // An empty stack gives 0 and a fault, not an immediate stop. Code that calls the host or jumps
  // with a popped value must therefore test fault_ first; a plain push of a wrong value does no
  // harm, since run drops the stack on a fault.
  uint64_t pop() {
    if (stack_.empty()) {
      fault_ = agent_fault::stack_underflow;
      return 0;
    }
    const uint64_t top = stack_.back();
    stack_.pop_back();
    return top;
  }

  void push(uint64_t value) {
    if (stack_.size() >= max_stack) {
      fault_ = agent_fault::stack_overflow;
      return;
    }
    stack_.push_back(value);
  }

  /// Pops the right operand, then the left, and pushes what `combine` makes of them.
  template <typename Combine>
  void binary(Combine combine) {
    const uint64_t right = pop();
    const uint64_t left = pop();
    if (fault_ == agent_fault::none) push(combine(left, right));
  }

  // Takes the bytes most significant first, in the host's order: 0x12 0x34 gives 0x1234 on a
  // big-endian host and 0x3412 on a little-endian one. The result is zero-extended, and bytes may
  // be at most 8, the size of data.
  void fetch(int bytes) {
    const uint64_t address = pop();
    if (fault_ != agent_fault::none) return;
    uint8_t data[8] = {};
    if (!host_.read_memory(address, std::span(data, static_cast<size_t>(bytes)))) {
      fault_ = agent_fault::memory;
      return;
    }
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      const int at = host_.big_endian() ? i : bytes - 1 - i;
      value = (value << 8) | data[at];
    }
    push(value);
  }

  // The target is an offset from the start of the code, not from the current instruction.
  void jump(uint64_t target) {
    if (target >= code_.size()) {
      fault_ = agent_fault::bad_jump;
      return;
    }
    pc_ = static_cast<size_t>(target);
  }

  void execute(opcode op, uint64_t operand) {
    switch (op) {
    case op_add: return binary([](uint64_t a, uint64_t b) { return a + b; });
    case op_sub: return binary([](uint64_t a, uint64_t b) { return a - b; });
    case op_mul: return binary([](uint64_t a, uint64_t b) { return a * b; });
    case op_div_signed:
    case op_rem_signed: return divide(op == op_rem_signed, true);
    case op_div_unsigned:
    case op_rem_unsigned: return divide(op == op_rem_unsigned, false);
    // C++ leaves a shift by 64 or more undefined, so such counts are handled apart: 0 here, and
    // for the signed right shift a count of 63, which leaves only copies of the sign bit.
    case op_lsh: return binary([](uint64_t a, uint64_t b) { return b >= 64 ? 0 : a << b; });
    case op_rsh_unsigned:
      return binary([](uint64_t a, uint64_t b) { return b >= 64 ? 0 : a >> b; });
    case op_rsh_signed:
      return binary([](uint64_t a, uint64_t b) {
        return static_cast<uint64_t>(static_cast<int64_t>(a) >> (b >= 64 ? 63 : b));
      });
    // The length lies above the address on the stack, and both are consumed.
    case op_trace: {
      const uint64_t length = pop();
      const uint64_t address = pop();
      if (fault_ == agent_fault::none) host_.record_memory(address, length);
      return;
    }
    // Here the length is the operand, and the address goes back on the stack for the next
    // instruction.
    case op_trace_quick:
    case op_trace16: {
      const uint64_t address = pop();
      if (fault_ != agent_fault::none) return;
      host_.record_memory(address, operand);
      return push(address);
    }
    case op_log_not: return push(pop() == 0);
    case op_bit_and: return binary([](uint64_t a, uint64_t b) { return a & b; });
    case op_bit_or: return binary([](uint64_t a, uint64_t b) { return a | b; });
    case op_bit_xor: return binary([](uint64_t a, uint64_t b) { return a ^ b; });
    case op_bit_not: return push(~pop());
    case op_equal: return binary([](uint64_t a, uint64_t b) -> uint64_t { return a == b; });
    case op_less_signed:
      return binary([](uint64_t a, uint64_t b) -> uint64_t {
        return static_cast<int64_t>(a) < static_cast<int64_t>(b);
      });
    case op_less_unsigned: return binary([](uint64_t a, uint64_t b) -> uint64_t { return a < b; });
    case op_ext:
    case op_zero_ext: {
      // Checked before the cast to int and before the shifts by bits - 1, which a width of 0 would
      // make negative.
      if (operand == 0 || operand > 64) {
        fault_ = agent_fault::bad_width;
        return;
      }
      const uint64_t value = pop();
      const int bits = static_cast<int>(operand);
      return push(op == op_ext ? sign_extend(value, bits) : zero_extend(value, bits));
    }
    case op_ref8: return fetch(1);
    case op_ref16: return fetch(2);
    case op_ref32: return fetch(4);
    case op_ref64: return fetch(8);
    // The condition is popped whether or not the jump is taken.
    case op_if_goto:
      if (pop() != 0 && fault_ == agent_fault::none) jump(operand);
      return;
    case op_goto: return jump(operand);
    case op_const8:
    case op_const16:
    case op_const32:
    case op_const64: return push(operand);
    case op_reg: {
      const std::optional<uint64_t> value = host_.read_register(static_cast<int>(operand));
      if (!value) {
        fault_ = agent_fault::bad_register;
        return;
      }
      return push(*value);
    }
    case op_dup: {
      const uint64_t top = pop();
      push(top);
      return push(top);
    }
    case op_pop: pop(); return;
    case op_swap: {
      const uint64_t top = pop();
      const uint64_t under = pop();
      push(top);
      return push(under);
    }
    case op_getv: return push(static_cast<uint64_t>(host_.variable(static_cast<int>(operand))));
    case op_setv: {
      // The value stays on the stack.
      const uint64_t top = pop();
      if (fault_ != agent_fault::none) return;
      host_.set_variable(static_cast<int>(operand), static_cast<int64_t>(top));
      return push(top);
    }
    case op_tracev:
      host_.record_variable(static_cast<int>(operand));
      return push(static_cast<uint64_t>(host_.variable(static_cast<int>(operand))));
    default: fault_ = agent_fault::bad_opcode; return;
    }
  }

  // Signed division truncates towards zero and the remainder takes the dividend's sign: -7 by 2
  // gives -3 and -1.
  void divide(bool remainder, bool is_signed) {
    const uint64_t right = pop();
    const uint64_t left = pop();
    if (fault_ != agent_fault::none) return;
    if (right == 0) {
      fault_ = agent_fault::divide_by_zero;
      return;
    }
    if (!is_signed) return push(remainder ? left % right : left / right);
    const auto a = static_cast<int64_t>(left);
    const auto b = static_cast<int64_t>(right);
    // The one quotient that does not fit wraps, as the hardware's does.
    if (b == -1) return push(remainder ? 0 : uint64_t{0} - left);
    push(static_cast<uint64_t>(remainder ? a % b : a / b));
  }

  // The code and the host are borrowed, so both must outlive the machine.
  std::span<const uint8_t> code_;
  agent_host &host_;
  std::vector<uint64_t> stack_;
  size_t pc_ = 0;
  agent_fault fault_ = agent_fault::none;
};

}  // namespace

// Each call starts with an empty stack at offset 0. What the host recorded or stored before a
// fault is not undone.
agent_outcome run_agent_program(std::span<const uint8_t> code, agent_host &host) {
  return machine(code, host).run();
}
