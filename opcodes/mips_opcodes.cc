// The 32-bit opcode table. Columns: name, operand letters, match, mask, properties, further
// properties, membership. In the short names of properties, W is "writes" and R is "reads".
#include "opcodes/mips_opcodes.h"

#include "quv/core/arch.h"

namespace {

constexpr std::uint32_t W_RD = PI_WRITE_RD;
constexpr std::uint32_t W_RT = PI_WRITE_RT;
constexpr std::uint32_t W_R31 = PI_WRITE_R31;
constexpr std::uint32_t W_FD = PI_WRITE_FD;
constexpr std::uint32_t W_FS = PI_WRITE_FS;
constexpr std::uint32_t W_FT = PI_WRITE_FT;
constexpr std::uint32_t W_CC = PI_WRITE_CC;
constexpr std::uint32_t W_HI = PI_WRITE_HI;
constexpr std::uint32_t W_LO = PI_WRITE_LO;
constexpr std::uint32_t W_HILO = W_HI | W_LO;
constexpr std::uint32_t R_RS = PI_READ_RS;
constexpr std::uint32_t R_RT = PI_READ_RT;
constexpr std::uint32_t R_FS = PI_READ_FS;
constexpr std::uint32_t R_FT = PI_READ_FT;
constexpr std::uint32_t R_FR = PI_READ_FR;
constexpr std::uint32_t R_CC = PI_READ_CC;
constexpr std::uint32_t R_HI = PI_READ_HI;
constexpr std::uint32_t R_LO = PI_READ_LO;
constexpr std::uint32_t R_HILO = R_HI | R_LO;
constexpr std::uint32_t TLB = PI_TLB;
constexpr std::uint32_t COP = PI_COP;
constexpr std::uint32_t LOAD = PI_LOAD_DELAY;
constexpr std::uint32_t STORE = PI_STORE;
constexpr std::uint32_t COP_LOAD = PI_COP_MEM_DELAY;
constexpr std::uint32_t FROM_COP = PI_COP_LOAD_DELAY;
constexpr std::uint32_t TO_COP = PI_COP_MOVE_DELAY;
constexpr std::uint32_t JUMP = PI_UNCOND_BRANCH;
constexpr std::uint32_t BRANCH = PI_COND_BRANCH;
constexpr std::uint32_t LIKELY = PI_BRANCH_LIKELY;
constexpr std::uint32_t TRAP = PI_TRAP;
constexpr std::uint32_t SINGLE = PI_FP_SINGLE;
constexpr std::uint32_t DOUBLE = PI_FP_DOUBLE;
constexpr std::uint32_t MULT = PI_MULT;
constexpr std::uint32_t SYNC = PI_SYNC;

constexpr std::uint32_t ALIAS = P2_ALIAS;
constexpr std::uint32_t R_ACC = P2_READ_MDMX_ACC;
constexpr std::uint32_t W_ACC = P2_WRITE_MDMX_ACC;

constexpr std::uint32_t I1 = LEVEL_MIPS1;
constexpr std::uint32_t I2 = LEVEL_MIPS2;
constexpr std::uint32_t I3 = LEVEL_MIPS3;
constexpr std::uint32_t I32 = LEVEL_MIPS32;
constexpr std::uint32_t I32R2 = LEVEL_MIPS32R2;
constexpr std::uint32_t I64 = LEVEL_MIPS64;
constexpr std::uint32_t I64R2 = LEVEL_MIPS64R2;
constexpr std::uint32_t I3_32 = LEVEL_MIPS3_32;
constexpr std::uint32_t I3_32R2 = LEVEL_MIPS3_32R2;
constexpr std::uint32_t I4_32 = LEVEL_MIPS4_32;
constexpr std::uint32_t I4_32R2 = LEVEL_MIPS4_32R2;
constexpr std::uint32_t I5_32R2 = LEVEL_MIPS5_32R2;

constexpr std::uint32_t DSP = MEM_DSP;
constexpr std::uint32_t DSP64 = MEM_DSP64;
constexpr std::uint32_t DSPR2 = MEM_DSPR2;
constexpr std::uint32_t MDMX = MEM_MDMX;
constexpr std::uint32_t MIPS16 = MEM_MIPS16;
constexpr std::uint32_t MIPS3D = MEM_MIPS3D;
constexpr std::uint32_t MT = MEM_MT;
constexpr std::uint32_t SMARTMIPS = MEM_SMARTMIPS;
constexpr std::uint32_t OCTEON = MEM_OCTEON;
constexpr std::uint32_t R3900 = MEM_R3900;
constexpr std::uint32_t R4010 = MEM_R4010;
constexpr std::uint32_t R4650 = MEM_R4650;
constexpr std::uint32_t R10000 = MEM_R10000;
constexpr std::uint32_t SB1 = MEM_SB1;
constexpr std::uint32_t XLR = MEM_XLR;
constexpr std::uint32_t VR4111 = MEM_VR4111;
constexpr std::uint32_t VR4120 = MEM_VR4120;
constexpr std::uint32_t VR5400 = MEM_VR5400;
constexpr std::uint32_t VR5500 = MEM_VR5500;
constexpr std::uint32_t LOONGSON_2E = MEM_LOONGSON_2E;
constexpr std::uint32_t LOONGSON_2F = MEM_LOONGSON_2F;
constexpr std::uint32_t VR41XX = MEM_VR4100 | VR4111 | VR4120;
constexpr std::uint32_t VR54XX = VR5400 | VR5500;
constexpr std::uint32_t LOONGSON = LOONGSON_2E | LOONGSON_2F;

constexpr mips_opcode macro(std::string_view name, std::string_view args, mips_macro_code code,
                            std::uint32_t membership, std::uint32_t precision = 0) {
  return {name, args, 0, code, PI_MACRO, precision, membership};
}

// clang-format off
constexpr mips_opcode rows[] = {
#include "opcodes/mips_rows_a_to_l.def"
#include "opcodes/mips_rows_m_to_z.def"
#include "opcodes/mips_rows_extensions.def"
};
// clang-format on

}  // namespace

constinit const std::span<const mips_opcode> mips_builtin_opcodes = rows;
constinit std::span<const mips_opcode> mips_opcodes = rows;

std::uint32_t mips_processor_membership(unsigned long processor) {
  switch (processor) {
  case quv_mach_mips3900: return MEM_R3900;
  case quv_mach_mips4010: return MEM_R4010;
  case quv_mach_mips4100: return MEM_VR4100;
  case quv_mach_mips4111: return MEM_VR4111;
  case quv_mach_mips4120: return MEM_VR4120;
  case quv_mach_mips4650:
  case quv_mach_mips7000:
  case quv_mach_mips9000: return MEM_R4650;
  case quv_mach_mips5400: return MEM_VR5400;
  case quv_mach_mips5500: return MEM_VR5500;
  case quv_mach_mips10000:
  case quv_mach_mips12000:
  case quv_mach_mips14000:
  case quv_mach_mips16000: return MEM_R10000;
  case quv_mach_mips_loongson_2e: return MEM_LOONGSON_2E;
  case quv_mach_mips_loongson_2f: return MEM_LOONGSON_2F;
  case quv_mach_mips_octeon: return MEM_OCTEON;
  case quv_mach_mips_sb1: return MEM_SB1;
  case quv_mach_mips_xlr: return MEM_XLR;
  default: return 0;
  }
}
