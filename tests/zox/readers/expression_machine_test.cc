#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "formats/dwarf.h"
#include "zox/base/exceptions.h"
#include "zox/readers/dwarf/expression_machine.h"

namespace {

/// Registers hold 0x1000 times their number; memory holds at each address its own low byte
/// repeated; the frame base is an expression the test chooses.
class fake_frame : public dwarf_expr_baton {
public:
  std::vector<uint8_t> frame_base = {DW_OP_reg0 + 29};
  std::vector<CORE_ADDR> memory_reads;

  CORE_ADDR read_reg(int regnum) override { return 0x1000 * CORE_ADDR(regnum); }
  void read_mem(mutable_byte_span buffer, CORE_ADDR address) override {
    memory_reads.push_back(address);
    for (auto &byte : buffer) byte = static_cast<uint8_t>(address);
  }
  byte_span get_frame_base() override { return frame_base; }
  CORE_ADDR get_frame_cfa() override { return 0x7fff0000; }
  CORE_ADDR get_tls_address(CORE_ADDR offset) override { return 0x5000 + offset; }
};

struct outcome {
  std::vector<CORE_ADDR> stack;  ///< Bottom first.
  dwarf_value_location location = DWARF_VALUE_MEMORY;
  std::string error;
};

outcome run(std::vector<uint8_t> program, int addr_size = 4, fake_frame *frame = nullptr) {
  fake_frame own;
  auto ctx = new_dwarf_expr_context();
  ctx->addr_size = addr_size;
  ctx->baton = frame ? frame : &own;
  outcome result;
  try {
    dwarf_expr_eval(*ctx, program);
  } catch (const zox_error &e) {
    result.error = e.what();
    return result;
  }
  for (auto &entry : ctx->stack) result.stack.push_back(entry.value);
  result.location = ctx->location;
  return result;
}

using bytes = std::vector<uint8_t>;

TEST(expression_machine, computes) {
  const struct {
    bytes program;
    int addr_size;
    std::vector<CORE_ADDR> stack;
  } cases[] = {
      // Arithmetic wraps at the address size and is not sign-extended.
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_minus}, 4, {0xffffffff}},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_minus}, 8, {~0ull}},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_minus}, 2, {0xffff}},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_lt}, 4, {1}},
      {{DW_OP_const1s, 0xff, DW_OP_lit1, DW_OP_lt}, 4, {1}},
      {{DW_OP_const1s, 0xf8, DW_OP_lit1, DW_OP_shra}, 4, {CORE_ADDR(-4)}},
      {{DW_OP_const1s, 0xf8, DW_OP_lit1, DW_OP_shr}, 4, {0x7ffffffc}},
      {{DW_OP_lit5, DW_OP_lit0, DW_OP_mod}, 4, {5}},
      {{DW_OP_lit7, DW_OP_lit2, DW_OP_mod}, 4, {1}},
      {{DW_OP_const1s, 0xf9, DW_OP_lit2, DW_OP_div}, 4, {CORE_ADDR(-3)}},
      {{DW_OP_lit6, DW_OP_lit7, DW_OP_mul, DW_OP_lit3, DW_OP_xor}, 4, {41}},
      {{DW_OP_lit12, DW_OP_lit10, DW_OP_and, DW_OP_lit1, DW_OP_or}, 4, {9}},
      {{DW_OP_lit1, DW_OP_lit31, DW_OP_shl}, 4, {0x80000000}},
      {{DW_OP_lit3, DW_OP_lit3, DW_OP_eq, DW_OP_lit3, DW_OP_lit4, DW_OP_ne}, 4, {1, 1}},
      {{DW_OP_lit3, DW_OP_lit4, DW_OP_ge, DW_OP_lit4, DW_OP_lit3, DW_OP_gt}, 4, {0, 1}},
      {{DW_OP_lit3, DW_OP_lit3, DW_OP_le}, 4, {1}},
      // Unary operations work on all 64 bits; abs looks at the address size.
      {{DW_OP_lit1, DW_OP_neg}, 4, {~0ull}},
      {{DW_OP_lit0, DW_OP_not}, 4, {~0ull}},
      {{DW_OP_const4u, 0xff, 0xff, 0xff, 0xfe, DW_OP_abs}, 4, {0xffffffff00000002ull}},
      {{DW_OP_lit9, DW_OP_plus_uconst, 0x80, 0x01}, 4, {137}},
      // Constants.
      {{DW_OP_constu, 0x80, 0x80, 0x80, 0x80, 0x08}, 4, {0x80000000}},
      {{DW_OP_consts, 0x7f}, 4, {~0ull}},
      {{DW_OP_const2s, 0xff, 0xfe}, 4, {CORE_ADDR(-2)}},
      {{DW_OP_const2u, 0xff, 0xfe}, 4, {0xfffe}},
      {{DW_OP_const4s, 0x80, 0, 0, 0}, 4, {0xffffffff80000000ull}},
      {{DW_OP_const8u, 1, 2, 3, 4, 5, 6, 7, 8}, 8, {0x0102030405060708ull}},
      {{DW_OP_addr, 0x80, 0x01, 0x00, 0x10}, 4, {0x80010010}},
      {{DW_OP_addr, 0, 0, 0, 0, 0, 0, 0x12, 0x34}, 8, {0x1234}},
      // Stack manipulation.
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_swap}, 4, {2, 1}},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_lit3, DW_OP_rot}, 4, {3, 1, 2}},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_over}, 4, {1, 2, 1}},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_lit3, DW_OP_pick, 2}, 4, {1, 2, 3, 1}},
      {{DW_OP_lit1, DW_OP_dup, DW_OP_drop, DW_OP_nop}, 4, {1}},
      // Control flow: skip over a push; branch only when the top is non-zero.
      {{DW_OP_skip, 0, 1, DW_OP_lit9, DW_OP_lit1}, 4, {1}},
      {{DW_OP_lit0, DW_OP_bra, 0, 1, DW_OP_lit9, DW_OP_lit1}, 4, {9, 1}},
      {{DW_OP_lit1, DW_OP_bra, 0, 1, DW_OP_lit9, DW_OP_lit1}, 4, {1}},
      // Registers and memory through the baton.
      {{DW_OP_breg0 + 3, 0x7c}, 4, {0x3000 - 4}},
      {{DW_OP_bregx, 0x20, 0x08}, 4, {0x20008}},
      {{DW_OP_lit17, DW_OP_deref}, 4, {0x11111111}},
      {{DW_OP_lit17, DW_OP_deref_size, 2}, 4, {0x1111}},
      {{DW_OP_call_frame_cfa}, 4, {0x7fff0000}},
      {{DW_OP_lit4, DW_OP_GNU_push_tls_address}, 4, {0x5004}},
  };
  for (const auto &c : cases) {
    outcome result = run(c.program, c.addr_size);
    EXPECT_EQ(result.error, "") << testing::PrintToString(c.program);
    EXPECT_EQ(result.stack, c.stack) << testing::PrintToString(c.program);
  }
}

TEST(expression_machine, refuses) {
  const struct {
    bytes program;
    const char *error;
  } cases[] = {
      {{DW_OP_lit5, DW_OP_lit0, DW_OP_div}, "Division by zero"},
      {{DW_OP_reg0 + 3, DW_OP_lit0},
       "DWARF-2 expression error: DW_OP_reg operations must be used either alone or in "
       "conjuction with DW_OP_piece."},
      {{DW_OP_regx, 3, DW_OP_lit0},
       "DWARF-2 expression error: `DW_OP_regx' operations must be used either alone or in "
       "conjuction with DW_OP_piece or DW_OP_bit_piece."},
      {{DW_OP_lit1, DW_OP_stack_value, DW_OP_lit0},
       "DWARF-2 expression error: `DW_OP_stack_value' operations must be used either alone or "
       "in conjuction with DW_OP_piece or DW_OP_bit_piece."},
      {{DW_OP_lit1, DW_OP_swap}, "Not enough elements for DW_OP_swap. Need 2, have 1."},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_rot}, "Not enough elements for DW_OP_rot. Need 3, have 2."},
      {{DW_OP_drop}, "dwarf expression stack underflow"},
      {{DW_OP_over}, "Asked for position 1 of stack, stack only has 0 elements on it."},
      {{DW_OP_bit_piece, 8, 0}, "Unhandled dwarf expression opcode 0x9d"},
      {{DW_OP_call2, 0, 0}, "Unhandled dwarf expression opcode 0x98"},
      {{0x00}, "Unhandled dwarf expression opcode 0x0"},
      {{DW_OP_GNU_uninit, DW_OP_lit0},
       "DWARF-2 expression error: DW_OP_GNU_uninit must always be the very last op."},
      {{DW_OP_implicit_value, 4, 1, 2}, "DW_OP_implicit_value: too few bytes available."},
      {{DW_OP_constu, 0x80}, "read_uleb128: Corrupted DWARF expression."},
      {{DW_OP_fbreg, 0x80}, "read_sleb128: Corrupted DWARF expression."},
      {{DW_OP_addr, 1, 2}, "dwarf2_read_address: Corrupted DWARF expression."},
      // Damaged expressions never read outside their bytes nor run for ever.
      {{DW_OP_const4u, 1, 2},
       "DWARF-2 expression error: the operand of DW_OP_const4u runs past the end of the "
       "expression."},
      {{DW_OP_skip, 0x10, 0}, "DWARF-2 expression error: a branch leaves the expression."},
      {{DW_OP_skip, 0xff, 0xf0}, "DWARF-2 expression error: a branch leaves the expression."},
      {{DW_OP_skip, 0xff, 0xfd},
       "DWARF-2 expression error: more than 1000000 operations; the expression loops."},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(run(c.program).error, c.error) << testing::PrintToString(c.program);
  }
}

TEST(expression_machine, locations_and_pieces) {
  auto ctx = new_dwarf_expr_context();
  fake_frame frame;
  ctx->baton = &frame;
  bytes two_registers = {DW_OP_reg0 + 2, DW_OP_piece, 4, DW_OP_reg0 + 3, DW_OP_piece, 4};
  dwarf_expr_eval(*ctx, two_registers);
  ASSERT_EQ(ctx->pieces.size(), 2u);
  EXPECT_EQ(ctx->pieces[0].location, DWARF_VALUE_REGISTER);
  EXPECT_EQ(ctx->pieces[0].entry.value, 2u);
  EXPECT_EQ(ctx->pieces[1].entry.value, 3u);
  EXPECT_EQ(ctx->pieces[1].size, 4u);
  EXPECT_TRUE(ctx->stack.empty());
  EXPECT_EQ(ctx->location, DWARF_VALUE_MEMORY);

  auto literal = new_dwarf_expr_context();
  literal->baton = &frame;
  bytes implicit = {DW_OP_implicit_value, 2,           0xab, 0xcd, DW_OP_piece, 2, DW_OP_lit7,
                    DW_OP_stack_value,    DW_OP_piece, 1};
  dwarf_expr_eval(*literal, implicit);
  ASSERT_EQ(literal->pieces.size(), 2u);
  EXPECT_EQ(literal->pieces[0].location, DWARF_VALUE_LITERAL);
  EXPECT_EQ(literal->pieces[0].literal.size(), 2u);
  EXPECT_EQ(literal->pieces[0].literal[1], 0xcd);
  EXPECT_EQ(literal->pieces[1].location, DWARF_VALUE_STACK);
  EXPECT_EQ(literal->pieces[1].entry.value, 7u);

  EXPECT_EQ(run({DW_OP_reg0 + 5}).location, DWARF_VALUE_REGISTER);
  EXPECT_EQ(run({DW_OP_lit5, DW_OP_stack_value}).location, DWARF_VALUE_STACK);
  auto uninit = new_dwarf_expr_context();
  uninit->baton = &frame;
  bytes uninitialised = {DW_OP_reg0 + 5, DW_OP_GNU_uninit};
  dwarf_expr_eval(*uninit, uninitialised);
  EXPECT_FALSE(uninit->initialized);
}

TEST(expression_machine, frame_base) {
  fake_frame frame;
  auto ctx = new_dwarf_expr_context();
  ctx->baton = &frame;
  dwarf_expr_push(*ctx, 99, false);
  bytes program = {DW_OP_fbreg, 8};
  dwarf_expr_eval(*ctx, program);
  // The register's contents plus the offset, as stack memory; the base's leavings are dropped.
  ASSERT_EQ(ctx->stack.size(), 2u);
  EXPECT_EQ(dwarf_expr_fetch(*ctx, 0), 0x1d000u + 8);
  EXPECT_TRUE(dwarf_expr_fetch_in_stack_memory(*ctx, 0));
  EXPECT_FALSE(dwarf_expr_fetch_in_stack_memory(*ctx, 1));
  EXPECT_EQ(ctx->recursion_depth, 0);

  // Stack flags travel with copies and moves.
  bytes copies = {DW_OP_call_frame_cfa, DW_OP_lit1, DW_OP_swap, DW_OP_dup};
  auto flagged = new_dwarf_expr_context();
  flagged->baton = &frame;
  dwarf_expr_eval(*flagged, copies);
  EXPECT_TRUE(dwarf_expr_fetch_in_stack_memory(*flagged, 0));
  EXPECT_TRUE(dwarf_expr_fetch_in_stack_memory(*flagged, 1));
  EXPECT_FALSE(dwarf_expr_fetch_in_stack_memory(*flagged, 2));

  fake_frame looping;
  looping.frame_base = {DW_OP_fbreg, 0};
  EXPECT_EQ(run({DW_OP_fbreg, 0}, 4, &looping).error,
            "DWARF-2 expression error: Loop detected (257).");
  fake_frame explicit_value;
  explicit_value.frame_base = {DW_OP_lit1, DW_OP_stack_value};
  EXPECT_EQ(run({DW_OP_fbreg, 0}, 4, &explicit_value).error,
            "Not implemented: computing frame base using explicit value operator");
}

}  // namespace
