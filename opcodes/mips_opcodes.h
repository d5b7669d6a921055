// The MIPS and MIPS16 instruction tables, shared by the assembler and the instruction printers.
//
// The order of the rows is part of their meaning. All rows of one mnemonic are adjacent and the
// assembler tries them in order; the printers take the first row whose bits match, so the
// preferred spelling of an encoding comes first. Operand letters are described in
// opcodes/mips_operands.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "opcodes/mips_macro_codes.h"

// Properties of a 32-bit row (`pinfo`).
inline constexpr std::uint32_t PI_WRITE_RD = 0x1;
inline constexpr std::uint32_t PI_WRITE_RT = 0x2;
inline constexpr std::uint32_t PI_WRITE_R31 = 0x4;
inline constexpr std::uint32_t PI_WRITE_FD = 0x8;
inline constexpr std::uint32_t PI_WRITE_FS = 0x10;
inline constexpr std::uint32_t PI_WRITE_FT = 0x20;
inline constexpr std::uint32_t PI_READ_RS = 0x40;
inline constexpr std::uint32_t PI_READ_RT = 0x80;
inline constexpr std::uint32_t PI_READ_FS = 0x100;
inline constexpr std::uint32_t PI_READ_FT = 0x200;
inline constexpr std::uint32_t PI_READ_FR = 0x400;
inline constexpr std::uint32_t PI_WRITE_CC = 0x800;
inline constexpr std::uint32_t PI_READ_CC = 0x1000;
inline constexpr std::uint32_t PI_TLB = 0x2000;
/// Reads a coprocessor register other than a floating-point one.
inline constexpr std::uint32_t PI_COP = 0x4000;
/// A load from memory whose result is one instruction late on MIPS I.
inline constexpr std::uint32_t PI_LOAD_DELAY = 0x8000;
/// A delayed move from a coprocessor.
inline constexpr std::uint32_t PI_COP_LOAD_DELAY = 0x10000;
inline constexpr std::uint32_t PI_UNCOND_BRANCH = 0x20000;
inline constexpr std::uint32_t PI_COND_BRANCH = 0x40000;
/// A conditional branch that annuls its delay slot when it is not taken.
inline constexpr std::uint32_t PI_BRANCH_LIKELY = 0x80000;
/// A delayed move to a coprocessor.
inline constexpr std::uint32_t PI_COP_MOVE_DELAY = 0x100000;
/// A delayed load of a coprocessor register from memory.
inline constexpr std::uint32_t PI_COP_MEM_DELAY = 0x200000;
inline constexpr std::uint32_t PI_READ_HI = 0x400000;
inline constexpr std::uint32_t PI_READ_LO = 0x800000;
inline constexpr std::uint32_t PI_WRITE_HI = 0x1000000;
inline constexpr std::uint32_t PI_WRITE_LO = 0x2000000;
/// May trap or change the execution state, so it is never moved into a delay slot.
inline constexpr std::uint32_t PI_TRAP = 0x4000000;
inline constexpr std::uint32_t PI_STORE = 0x8000000;
inline constexpr std::uint32_t PI_FP_SINGLE = 0x10000000;
inline constexpr std::uint32_t PI_FP_DOUBLE = 0x20000000;
inline constexpr std::uint32_t PI_MULT = 0x40000000;
inline constexpr std::uint32_t PI_SYNC = 0x80000000;
/// The whole `pinfo` of a macro row.
inline constexpr std::uint32_t PI_MACRO = 0xffffffff;

/// Any branch or jump that has a delay slot.
inline constexpr std::uint32_t PI_ANY_BRANCH = PI_UNCOND_BRANCH | PI_COND_BRANCH | PI_BRANCH_LIKELY;

// Properties of a MIPS16 row, which also uses PI_UNCOND_BRANCH, PI_TRAP and the HI and LO bits.
inline constexpr std::uint32_t M16_WRITE_X = 0x1;
inline constexpr std::uint32_t M16_WRITE_Y = 0x2;
inline constexpr std::uint32_t M16_WRITE_Z = 0x4;
inline constexpr std::uint32_t M16_WRITE_T = 0x8;
inline constexpr std::uint32_t M16_WRITE_SP = 0x10;
inline constexpr std::uint32_t M16_WRITE_R31 = 0x20;
inline constexpr std::uint32_t M16_WRITE_GPR_Y = 0x40;
inline constexpr std::uint32_t M16_READ_X = 0x80;
inline constexpr std::uint32_t M16_READ_Y = 0x100;
inline constexpr std::uint32_t M16_READ_Z = 0x200;
inline constexpr std::uint32_t M16_READ_T = 0x400;
inline constexpr std::uint32_t M16_READ_SP = 0x800;
inline constexpr std::uint32_t M16_READ_R31 = 0x1000;
inline constexpr std::uint32_t M16_READ_PC = 0x2000;
inline constexpr std::uint32_t M16_READ_GPR_X = 0x4000;
/// A branch without a delay slot.
inline constexpr std::uint32_t M16_BRANCH = 0x10000;

// Further properties (`pinfo2`).
/// A simpler spelling of another instruction.
inline constexpr std::uint32_t P2_ALIAS = 0x1;
inline constexpr std::uint32_t P2_READ_MDMX_ACC = 0x2;
inline constexpr std::uint32_t P2_WRITE_MDMX_ACC = 0x4;
/// What PI_FP_SINGLE and PI_FP_DOUBLE say of an instruction, said of a macro.
inline constexpr std::uint32_t P2_MACRO_FP_SINGLE = 0x8;
inline constexpr std::uint32_t P2_MACRO_FP_DOUBLE = 0x10;

/// The low bits of `membership`: the instruction set that introduced a row. The levels above
/// MIPS64 release 2 stand for either of two sets and are never selected themselves.
enum mips_isa_level : std::uint32_t {
  LEVEL_NONE,
  LEVEL_MIPS1,
  LEVEL_MIPS2,
  LEVEL_MIPS3,
  LEVEL_MIPS4,
  LEVEL_MIPS5,
  LEVEL_MIPS32,
  LEVEL_MIPS32R2,
  LEVEL_MIPS64,
  LEVEL_MIPS64R2,
  LEVEL_MIPS3_32,
  LEVEL_MIPS3_32R2,
  LEVEL_MIPS4_32,
  LEVEL_MIPS4_32R2,
  LEVEL_MIPS5_32R2,
};
inline constexpr std::uint32_t ISA_LEVEL_MASK = 0xf;

// The other bits of `membership`: extensions, and processors with instructions of their own.
inline constexpr std::uint32_t MEM_XLR = 0x20;
inline constexpr std::uint32_t MEM_OCTEON = 0x800;
inline constexpr std::uint32_t MEM_DSP = 0x1000;
inline constexpr std::uint32_t MEM_DSP64 = 0x2000;
inline constexpr std::uint32_t MEM_MIPS16 = 0x4000;
inline constexpr std::uint32_t MEM_MIPS3D = 0x8000;
inline constexpr std::uint32_t MEM_R4650 = 0x10000;
inline constexpr std::uint32_t MEM_R4010 = 0x20000;
inline constexpr std::uint32_t MEM_VR4100 = 0x40000;
inline constexpr std::uint32_t MEM_R3900 = 0x80000;
inline constexpr std::uint32_t MEM_R10000 = 0x100000;
inline constexpr std::uint32_t MEM_SB1 = 0x200000;
inline constexpr std::uint32_t MEM_VR4111 = 0x400000;
inline constexpr std::uint32_t MEM_VR4120 = 0x800000;
inline constexpr std::uint32_t MEM_VR5400 = 0x1000000;
inline constexpr std::uint32_t MEM_VR5500 = 0x2000000;
inline constexpr std::uint32_t MEM_MDMX = 0x4000000;
inline constexpr std::uint32_t MEM_MT = 0x8000000;
inline constexpr std::uint32_t MEM_SMARTMIPS = 0x10000000;
inline constexpr std::uint32_t MEM_DSPR2 = 0x20000000;
inline constexpr std::uint32_t MEM_LOONGSON_2E = 0x40000000;
inline constexpr std::uint32_t MEM_LOONGSON_2F = 0x80000000;

struct mips_opcode {
  std::string_view name;
  /// Operand letters in source order, with the separators written literally.
  std::string_view args;
  /// A word is this instruction when `(word & mask) == match`.
  std::uint32_t match;
  /// In a macro row, the `mips_macro_code`.
  std::uint32_t mask;
  std::uint32_t pinfo;
  std::uint32_t pinfo2;
  std::uint32_t membership;

  constexpr bool is_macro() const { return pinfo == PI_MACRO; }
  constexpr bool is_alias() const { return pinfo2 & P2_ALIAS; }
  constexpr bool matches(std::uint32_t word) const { return (word & mask) == match; }
  constexpr mips_macro_code macro_code() const { return mips_macro_code{mask}; }
};

extern const std::span<const mips_opcode> mips_builtin_opcodes;
extern const std::span<const mips_opcode> mips16_opcodes;

/// The 32-bit table in use: the built-in one, unless the assembler has put an extended copy here.
extern std::span<const mips_opcode> mips_opcodes;

/// For each selectable level from MIPS I up, the levels it includes (bit n - 1 for level n).
inline constexpr std::array<std::uint32_t, 9> mips_isa_table = {
    0x1, 0x3, 0x607, 0x1e0f, 0x3e1f, 0xa23, 0x3e63, 0x3ebf, 0x3fff};

/// The membership bit of a processor's own instructions, or 0.
std::uint32_t mips_processor_membership(unsigned long processor);

/// Whether a row is available under `selected`: a level, together with the membership bits of the
/// enabled extensions and of the processor.
constexpr bool mips_opcode_is_member(const mips_opcode &row, std::uint32_t selected) {
  const std::uint32_t level = selected & ISA_LEVEL_MASK;
  const std::uint32_t row_level = row.membership & ISA_LEVEL_MASK;
  if (level != LEVEL_NONE && row_level != LEVEL_NONE &&
      (mips_isa_table[level - 1] >> (row_level - 1) & 1)) {
    return true;
  }
  return selected & row.membership & ~ISA_LEVEL_MASK;
}

/// The general register behind each value of a three-bit MIPS16 register field.
inline constexpr std::array<unsigned, 8> mips16_to_32_reg_map = {16, 17, 2, 3, 4, 5, 6, 7};
