// Agent expressions: the bytecode of the small stack machine that a tracing agent runs at a
// tracepoint, to test a condition or to record memory and registers.
//
// The debugger only builds, prints, measures and sends these programs; nothing here runs one.
// Every multi-byte operand is big-endian whatever the target's order, and jump operands are
// absolute offsets from the start of the program.

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zox/base/defs.h"

enum agent_op : uint8_t {
#define AGENT_OP(name, text, operand_bytes, data_bits, consumed, produced) aop_##name,
#include "zox/trace/agent_ops.def"
#undef AGENT_OP
  aop_last,
};

/// A row of the opcode table; `name` is null for a byte that is no instruction.
struct aop_map_entry {
  const char *name;
  int op_size;
  int data_size;
  int consumed;
  int produced;
};
/// Indexed by opcode, 0x00 to 0x30.
extern const aop_map_entry aop_map[aop_last];

struct agent_expr {
  std::vector<zox_byte> bytes;
  CORE_ADDR scope = 0;  ///< The code address whose symbols the program was compiled for.

  int length() const { return static_cast<int>(bytes.size()); }
};
using agent_expr_up = std::unique_ptr<agent_expr>;

agent_expr_up new_agent_expr(CORE_ADDR scope);
CORE_ADDR agent_expr_scope(const agent_expr *ax);

void ax_simple(agent_expr *ax, int opcode);
/// Appends a jump with a placeholder target; answers the offset to patch with `ax_label`.
int ax_goto(agent_expr *ax, int opcode);
void ax_label(agent_expr *ax, int patch, int target);
/// The shortest constant for the value, sign-extended by `ext` when negative.
void ax_const_l(agent_expr *ax, LONGEST value);
[[noreturn]] void ax_const_d(agent_expr *ax, LONGEST value);
void ax_reg(agent_expr *ax, int regnum);
void ax_trace_quick(agent_expr *ax, int bytes);
void ax_ext(agent_expr *ax, int bits);
void ax_zero_ext(agent_expr *ax, int bits);
/// `getv`, `setv` or `tracev` of a trace state variable.
void ax_tsv(agent_expr *ax, int opcode, int number);
/// The unsigned big-endian value of `bytes` bytes at `offset`.
ULONGEST read_const(const agent_expr *ax, int offset, int bytes);
void ax_print(ui_file *stream, const agent_expr *ax);

enum agent_flaw : int {
  flaw_none = 0,
  flaw_bad_instruction = 1,
  flaw_incomplete_instruction = 2,
  flaw_bad_jump = 3,
  flaw_height_mismatch = 4,
  flaw_hole = 5,
};

struct agent_requirements {
  agent_flaw flaw = flaw_none;
  int final_height = 0;
  int max_height = 0;
  int min_height = 0;
  int max_data_bits = 0;
  /// Bit r % 8 of byte r / 8 for every register r that a `reg` names; empty after a flaw.
  std::vector<zox_byte> reg_mask;
};

/// Checks the program's jumps and stack heights and gathers what it needs of the agent.
agent_requirements ax_reqs(const agent_expr *ax);
