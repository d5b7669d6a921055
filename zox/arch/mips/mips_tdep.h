// The MIPS back end of the architecture vector: its private record, its ABIs and the pieces that
// its set-up installs.
//
// Every MIPS register exists twice: a raw register, which holds what the target transfers and has
// no name, and a pseudo register numbered `num_regs` after it, which the user, frames and calls
// see and whose size follows the ABI.  MIPS16 code addresses have bit 0 set.

#pragma once

#include <functional>
#include <optional>

#include "zox/arch/zoxarch.h"

enum mips_abi : int {
  MIPS_ABI_UNKNOWN,
  MIPS_ABI_N32,
  MIPS_ABI_O32,
  MIPS_ABI_N64,
  MIPS_ABI_O64,
  MIPS_ABI_EABI32,
  MIPS_ABI_EABI64,
  MIPS_ABI_LAST,
};

enum mips_fpu_type : int { MIPS_FPU_DOUBLE, MIPS_FPU_SINGLE, MIPS_FPU_NONE };

/// The raw numbers of the registers that move between layouts.
struct mips_regnum {
  int pc;
  int fp0;
  int fp_implementation_revision;
  int fp_control_status;
  int badvaddr;
  int cause;
  int hi;
  int lo;
};

inline constexpr int MIPS_NUMREGS = 32;
inline constexpr int NUM_MIPS_PROCESSOR_REGS = 90 - 32;
inline constexpr int MIPS_ZERO_REGNUM = 0;
inline constexpr int MIPS_V0_REGNUM = 2;
inline constexpr int MIPS_A0_REGNUM = 4;
inline constexpr int MIPS_T9_REGNUM = 25;
inline constexpr int MIPS_GP_REGNUM = 28;
inline constexpr int MIPS_SP_REGNUM = 29;
inline constexpr int MIPS_FP_REGNUM = 30;
inline constexpr int MIPS_RA_REGNUM = 31;
inline constexpr int MIPS_PS_REGNUM = 32;
inline constexpr int MIPS_EMBED_LO_REGNUM = 33;
inline constexpr int MIPS_EMBED_HI_REGNUM = 34;
inline constexpr int MIPS_EMBED_BADVADDR_REGNUM = 35;
inline constexpr int MIPS_EMBED_CAUSE_REGNUM = 36;
inline constexpr int MIPS_EMBED_PC_REGNUM = 37;
inline constexpr int MIPS_EMBED_FP0_REGNUM = 38;
inline constexpr int MIPS_LAST_EMBED_REGNUM = 89;

struct zoxarch_tdep {
  int elf_flags = 0;
  enum mips_abi mips_abi = MIPS_ABI_UNKNOWN;
  enum mips_abi found_abi = MIPS_ABI_UNKNOWN;
  enum mips_fpu_type mips_fpu_type = MIPS_FPU_DOUBLE;
  /// The file's floating-point ABI mark when it is none this back end knows (taken as no unit,
  /// which is said once, when this architecture is made); 0 otherwise.
  unsigned unknown_fp_abi = 0;
  int mips_last_arg_regnum = 0;
  int mips_last_fp_arg_regnum = 0;
  int default_mask_address_p = 0;
  int mips64_transfers_32bit_regs_p = 0;
  const struct mips_regnum *regnum = nullptr;
  const char *const *mips_processor_reg_names = nullptr;
  int register_size_valid_p = 0;
  int register_size = 0;
};

enum mips_abi mips_abi(zoxarch *arch);
const struct mips_regnum *mips_regnum(zoxarch *arch);
int mips_fpa0_regnum(zoxarch *arch);
/// The size of a general register under the ABI, and in the processor.
int mips_abi_regsize(zoxarch *arch);
int mips_isa_regsize(zoxarch *arch);
bool mips_mask_address_p(const struct zoxarch_tdep *tdep);

extern int mips64_transfers_32bit_regs_p;
/// Whether a double fills one floating-point register rather than the low halves of an even and
/// odd pair: with 64-bit registers whose status register has FR set.  Nothing when the target
/// reports no status register, where each user keeps its own rule.
std::optional<bool> mips_double_fills_register(zoxarch *arch, regcache *cache);
/// The description of a target that transfers every register with 64 bits, whatever the ABI.
const struct target_desc *mips_sixty_four_bit_registers();
extern int mips_debug;
extern int heuristic_fence_post;
extern const char *const mips_abi_strings[];

// MIPS16 addresses.

inline bool is_mips16_addr(CORE_ADDR addr) { return addr & 1; }
inline CORE_ADDR unmake_mips16_addr(CORE_ADDR addr) { return addr & ~CORE_ADDR(1); }
bool mips_pc_is_mips16(CORE_ADDR pc);

// What the set-up installs, by topic.

void mips_install_registers(zoxarch *arch, struct zoxarch_tdep *tdep, const quv_arch_info *info,
                            bool irix_layout);
void mips_add_user_registers(zoxarch *arch, enum mips_abi abi);
void mips_install_frames(zoxarch *arch);
void mips_install_calls(zoxarch *arch, enum mips_abi abi);
void mips_install_display(zoxarch *arch, enum mips_abi abi);

const char *mips_register_name(zoxarch *arch, int regno);
type *mips_register_type(zoxarch *arch, int regnum);
type *mips_pseudo_register_type(zoxarch *arch, int regnum);
int mips_register_reggroup_p(zoxarch *arch, int regnum, const reggroup *group);
int mips_tdesc_register_reggroup_p(zoxarch *arch, int regnum, const reggroup *group);
void mips_elf_make_msymbol_special(const quv_symbol *sym, minimal_symbol *msym);
/// For targets that know the processor: the R3041 names when its identification says so.
void deprecated_mips_set_processor_regs_hack();

/// Inserts breakpoints where the instruction at the frame's pc goes next; not installed.
int mips_software_single_step(frame_info *frame);

// Prologue analysis, over any source of instructions.

/// What a prologue scan found.
struct mips_prologue {
  CORE_ADDR end = 0;  ///< The first instruction after the prologue.
  int frame_reg = MIPS_SP_REGNUM;
  LONGEST frame_size = 0;
  LONGEST frame_adjust = 0;
  CORE_ADDR base = 0;  ///< The caller's stack pointer; meaningful with registers.
  /// Where each general register of the caller was saved; -1 for not saved.
  LONGEST saved[MIPS_NUMREGS];
};

/// How a scan reads instructions and, when it analyses a real frame, the frame's registers.
struct mips_scan_source {
  std::function<ULONGEST(CORE_ADDR)> fetch;
  /// The frame's value of a general register; empty when no frame is analysed.
  std::function<LONGEST(int regnum)> frame_register;
  int abi_regsize = 4;
  bool record_saves = true;
};

mips_prologue mips32_analyze_prologue(const mips_scan_source &source, CORE_ADDR start,
                                      CORE_ADDR limit);
mips_prologue mips16_analyze_prologue(const mips_scan_source &source, CORE_ADDR start,
                                      CORE_ADDR limit);
