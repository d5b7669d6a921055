// The MIPS options, and the reconciliation that settles the instruction set, the processor, the ABI
// and the register widths once all options are read. The table of processors, which the compiler
// proper reads too, is in opcodes/mips_processors.cc.

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "quv/core/arch.h"
#include "quv/core/target.h"

namespace {

// The text of the last -march or -mtune option, or null when none was given. Only the pointer is
// kept, so the option text has to stay alive until mips_after_parse_args turns it into a table
// entry.
const char *mips_arch_string = nullptr;
const char *mips_tune_string = nullptr;

// Codes that tie a row of longopts to a case in md_parse_option. They count up from
// OPTION_MD_BASE, and the same switch also takes the plain characters 'G', 'O' and 'g', so the
// base has to keep the whole range clear of those.
enum option_code : int {
  OPTION_MARCH = OPTION_MD_BASE,
  OPTION_MTUNE,
  OPTION_MIPS0,
  OPTION_MIPS1,
  OPTION_MIPS2,
  OPTION_MIPS3,
  OPTION_MIPS4,
  OPTION_MIPS5,
  OPTION_MIPS32,
  OPTION_MIPS32R2,
  OPTION_MIPS64,
  OPTION_MIPS64R2,
  OPTION_MIPS16,
  OPTION_NO_MIPS16,
  OPTION_MIPS3D,
  OPTION_NO_MIPS3D,
  OPTION_MDMX,
  OPTION_NO_MDMX,
  OPTION_DSP,
  OPTION_NO_DSP,
  OPTION_DSPR2,
  OPTION_NO_DSPR2,
  OPTION_MT,
  OPTION_NO_MT,
  OPTION_SMARTMIPS,
  OPTION_NO_SMARTMIPS,
  OPTION_M4650,
  OPTION_NO_M4650,
  OPTION_M4010,
  OPTION_NO_M4010,
  OPTION_M4100,
  OPTION_NO_M4100,
  OPTION_M3900,
  OPTION_NO_M3900,
  OPTION_M7000_HILO_FIX,
  OPTION_MNO_7000_HILO_FIX,
  OPTION_FIX_VR4120,
  OPTION_NO_FIX_VR4120,
  OPTION_FIX_VR4130,
  OPTION_NO_FIX_VR4130,
  OPTION_FIX_24K,
  OPTION_NO_FIX_24K,
  OPTION_TRAP,
  OPTION_BREAK,
  OPTION_EB,
  OPTION_EL,
  OPTION_FP32,
  OPTION_FP64,
  OPTION_GP32,
  OPTION_GP64,
  OPTION_CONSTRUCT_FLOATS,
  OPTION_NO_CONSTRUCT_FLOATS,
  OPTION_RELAX_BRANCH,
  OPTION_NO_RELAX_BRANCH,
  OPTION_MSHARED,
  OPTION_MNO_SHARED,
  OPTION_MSYM32,
  OPTION_MNO_SYM32,
  OPTION_SOFT_FLOAT,
  OPTION_HARD_FLOAT,
  OPTION_SINGLE_FLOAT,
  OPTION_DOUBLE_FLOAT,
  OPTION_32,
  OPTION_N32,
  OPTION_64,
  OPTION_MABI,
  OPTION_CALL_SHARED,
  OPTION_CALL_NONPIC,
  OPTION_NON_SHARED,
  OPTION_MVXWORKS_PIC,
  OPTION_XGOT,
  OPTION_MDEBUG,
  OPTION_NO_MDEBUG,
  OPTION_PDR,
  OPTION_NO_PDR,
};

// Several spellings may lead to one code: "trap" and "no-break" both give OPTION_TRAP, and "KPIC"
// and "call_shared" both give OPTION_CALL_SHARED. The table has no closing row of zeros, so
// whoever walks the span from md_longopts must go by its length.
constexpr option longopts[] = {
    {"march", required_argument, nullptr, OPTION_MARCH},
    {"mtune", required_argument, nullptr, OPTION_MTUNE},
    {"mips0", no_argument, nullptr, OPTION_MIPS0},
    {"mips1", no_argument, nullptr, OPTION_MIPS1},
    {"mips2", no_argument, nullptr, OPTION_MIPS2},
    {"mips3", no_argument, nullptr, OPTION_MIPS3},
    {"mips4", no_argument, nullptr, OPTION_MIPS4},
    {"mips5", no_argument, nullptr, OPTION_MIPS5},
    {"mips32", no_argument, nullptr, OPTION_MIPS32},
    {"mips32r2", no_argument, nullptr, OPTION_MIPS32R2},
    {"mips64", no_argument, nullptr, OPTION_MIPS64},
    {"mips64r2", no_argument, nullptr, OPTION_MIPS64R2},
    {"mips16", no_argument, nullptr, OPTION_MIPS16},
    {"no-mips16", no_argument, nullptr, OPTION_NO_MIPS16},
    {"mips3d", no_argument, nullptr, OPTION_MIPS3D},
    {"no-mips3d", no_argument, nullptr, OPTION_NO_MIPS3D},
    {"mdmx", no_argument, nullptr, OPTION_MDMX},
    {"no-mdmx", no_argument, nullptr, OPTION_NO_MDMX},
    {"mdsp", no_argument, nullptr, OPTION_DSP},
    {"mno-dsp", no_argument, nullptr, OPTION_NO_DSP},
    {"mdspr2", no_argument, nullptr, OPTION_DSPR2},
    {"mno-dspr2", no_argument, nullptr, OPTION_NO_DSPR2},
    {"mmt", no_argument, nullptr, OPTION_MT},
    {"mno-mt", no_argument, nullptr, OPTION_NO_MT},
    {"msmartmips", no_argument, nullptr, OPTION_SMARTMIPS},
    {"mno-smartmips", no_argument, nullptr, OPTION_NO_SMARTMIPS},
    {"m4650", no_argument, nullptr, OPTION_M4650},
    {"no-m4650", no_argument, nullptr, OPTION_NO_M4650},
    {"m4010", no_argument, nullptr, OPTION_M4010},
    {"no-m4010", no_argument, nullptr, OPTION_NO_M4010},
    {"m4100", no_argument, nullptr, OPTION_M4100},
    {"no-m4100", no_argument, nullptr, OPTION_NO_M4100},
    {"m3900", no_argument, nullptr, OPTION_M3900},
    {"no-m3900", no_argument, nullptr, OPTION_NO_M3900},
    {"mfix7000", no_argument, nullptr, OPTION_M7000_HILO_FIX},
    {"no-fix-7000", no_argument, nullptr, OPTION_MNO_7000_HILO_FIX},
    {"mno-fix7000", no_argument, nullptr, OPTION_MNO_7000_HILO_FIX},
    {"mfix-vr4120", no_argument, nullptr, OPTION_FIX_VR4120},
    {"mno-fix-vr4120", no_argument, nullptr, OPTION_NO_FIX_VR4120},
    {"mfix-vr4130", no_argument, nullptr, OPTION_FIX_VR4130},
    {"mno-fix-vr4130", no_argument, nullptr, OPTION_NO_FIX_VR4130},
    {"mfix-24k", no_argument, nullptr, OPTION_FIX_24K},
    {"mno-fix-24k", no_argument, nullptr, OPTION_NO_FIX_24K},
    {"trap", no_argument, nullptr, OPTION_TRAP},
    {"no-break", no_argument, nullptr, OPTION_TRAP},
    {"break", no_argument, nullptr, OPTION_BREAK},
    {"no-trap", no_argument, nullptr, OPTION_BREAK},
    {"EB", no_argument, nullptr, OPTION_EB},
    {"EL", no_argument, nullptr, OPTION_EL},
    {"mfp32", no_argument, nullptr, OPTION_FP32},
    {"mfp64", no_argument, nullptr, OPTION_FP64},
    {"mgp32", no_argument, nullptr, OPTION_GP32},
    {"mgp64", no_argument, nullptr, OPTION_GP64},
    {"construct-floats", no_argument, nullptr, OPTION_CONSTRUCT_FLOATS},
    {"no-construct-floats", no_argument, nullptr, OPTION_NO_CONSTRUCT_FLOATS},
    {"relax-branch", no_argument, nullptr, OPTION_RELAX_BRANCH},
    {"no-relax-branch", no_argument, nullptr, OPTION_NO_RELAX_BRANCH},
    {"mshared", no_argument, nullptr, OPTION_MSHARED},
    {"mno-shared", no_argument, nullptr, OPTION_MNO_SHARED},
    {"msym32", no_argument, nullptr, OPTION_MSYM32},
    {"mno-sym32", no_argument, nullptr, OPTION_MNO_SYM32},
    {"msoft-float", no_argument, nullptr, OPTION_SOFT_FLOAT},
    {"mhard-float", no_argument, nullptr, OPTION_HARD_FLOAT},
    {"msingle-float", no_argument, nullptr, OPTION_SINGLE_FLOAT},
    {"mdouble-float", no_argument, nullptr, OPTION_DOUBLE_FLOAT},
    {"32", no_argument, nullptr, OPTION_32},
    {"n32", no_argument, nullptr, OPTION_N32},
    {"64", no_argument, nullptr, OPTION_64},
    {"mabi", required_argument, nullptr, OPTION_MABI},
    {"KPIC", no_argument, nullptr, OPTION_CALL_SHARED},
    {"call_shared", no_argument, nullptr, OPTION_CALL_SHARED},
    {"call_nonpic", no_argument, nullptr, OPTION_CALL_NONPIC},
    {"non_shared", no_argument, nullptr, OPTION_NON_SHARED},
    {"mvxworks-pic", no_argument, nullptr, OPTION_MVXWORKS_PIC},
    {"xgot", no_argument, nullptr, OPTION_XGOT},
    {"mdebug", no_argument, nullptr, OPTION_MDEBUG},
    {"no-mdebug", no_argument, nullptr, OPTION_NO_MDEBUG},
    {"mpdr", no_argument, nullptr, OPTION_PDR},
    {"mno-pdr", no_argument, nullptr, OPTION_NO_PDR},
};

// The last option wins. With -march=4650 followed by -march=4010 the second call finds "4650" in
// the slot, warns, and leaves "4010" there.
void mips_set_option_string(const char *&slot, const char *text, const char *option) {
  // An empty slot has to be tested first, because strcasecmp may not be given a null pointer.
  // Repeating a name in other letter case counts as the same choice and stays silent.
  if (slot && strcasecmp(slot, text) != 0) {
    as_warn(_("A different %s was already specified, is now %s"), option, text);
  }
  slot = text;
}

/// The options named for one processor choose it both to assemble for and to tune for.
void select_processor(const char *name) {
  // Going through the same strings as -march and -mtune lets a clash between, say, -m4650 and an
  // earlier -march=4010 be noticed by the same warning.
  mips_set_option_string(mips_arch_string, name, "-march");
  mips_set_option_string(mips_tune_string, name, "-mtune");
}

// Asks the object library at run time whether it was built with either 64-bit format. These are
// the two names mips_target_format returns for ABI_N64, so the spellings must stay the same in
// both places.
bool support_64bit_objects() {
  for (const char *name : quv_target_list()) {
    if (std::strcmp(name, "elf64-tradbigmips") == 0 ||
        std::strcmp(name, "elf64-tradlittlemips") == 0) {
      return true;
    }
  }
  return false;
}

// Shared by -64 and -mabi=64. The check is made as the option is read rather than at the end, so
// it fires even if a later option would have chosen another ABI.
void select_n64() {
  mips_abi = ABI_N64;
  if (!support_64bit_objects()) as_fatal(_("No compiled in support for 64 bit object file format"));
}

// Text with no leading number gives 0, and whatever follows the digits is ignored, so "8" and "8x"
// both give 8.
int read_level(const char *argument) {
  // The number is read like atoi: blanks, a sign, digits.
  return static_cast<int>(std::strtol(argument, nullptr, 10));
}

// The lookup may find no entry for a level; the "?" keeps a null pointer out of the %s of the
// messages built from this.
const char *isa_name(int isa) {
  const mips_cpu_info *info = mips_cpu_info_from_isa(isa);
  return info ? info->name : "?";
}

// Settles each extension that no option decided, which is marked by -1, from the flags of the
// chosen processor. A 0 or 1 from an option is kept and at most complained about. It needs
// mips_opts.isa and file_mips_fp32 to be final, so mips_after_parse_args calls it after both are
// worked out.
void reconcile_asens(const mips_cpu_info *arch_info) {
  if (mips_opts.mips16 == -1) mips_opts.mips16 = 0;
  // The processor's own MIPS-3D support is taken up only with 64-bit floating-point registers. A
  // default can therefore never set off the error below; it takes an explicit -mips3d.
  if (mips_opts.mips3d == -1) {
    mips_opts.mips3d = (arch_info->flags & MIPS_CPU_ASE_MIPS3D) && file_mips_fp32 == 0;
  }
  if (mips_opts.mips3d && file_mips_fp32) as_bad(_("-mfp32 used with -mips3d"));
  if (mips_opts.mdmx == -1) {
    mips_opts.mdmx = (arch_info->flags & MIPS_CPU_ASE_MDMX) && file_mips_fp32 == 0;
  }
  if (mips_opts.mdmx && file_mips_fp32) as_bad(_("-mfp32 used with -mdmx"));
  if (mips_opts.smartmips == -1)
    mips_opts.smartmips = (arch_info->flags & MIPS_CPU_ASE_SMARTMIPS) != 0;
  // Levels 6 and 7 are the numbers md_parse_option stores for -mips32 and -mips32r2.
  if (mips_opts.smartmips && mips_opts.isa != 6 && mips_opts.isa != 7) {
    as_warn(_("%s ISA does not support SmartMIPS"), isa_name(mips_opts.isa));
  }
  if (mips_opts.dsp == -1) mips_opts.dsp = (arch_info->flags & MIPS_CPU_ASE_DSP) != 0;
  // Level 7 is -mips32r2 and level 9 is -mips64r2. The DSP, DSP R2 and MT checks below accept
  // these two alone, and other levels get a warning while the extension stays on.
  const bool release2 = mips_opts.isa == 7 || mips_opts.isa == 9;
  if (mips_opts.dsp && !release2) {
    as_warn(_("%s ISA does not support DSP ASE"), isa_name(mips_opts.isa));
  }
  // The DSP options write dsp and dspr2 together, so a dspr2 still at -1 after option parsing
  // means that none of them was given. Writing dsp again here then yields the same processor
  // default as above.
  if (mips_opts.dspr2 == -1) {
    mips_opts.dspr2 = (arch_info->flags & MIPS_CPU_ASE_DSPR2) != 0;
    mips_opts.dsp = (arch_info->flags & MIPS_CPU_ASE_DSP) != 0;
  }
  if (mips_opts.dspr2 && !release2) {
    as_warn(_("%s ISA does not support DSP R2 ASE"), isa_name(mips_opts.isa));
  }
  if (mips_opts.mt == -1) mips_opts.mt = (arch_info->flags & MIPS_CPU_ASE_MT) != 0;
  if (mips_opts.mt && !release2) {
    as_warn(_("%s ISA does not support MT ASE"), isa_name(mips_opts.isa));
  }
}

/// Prints `names` as a list that starts at column 24 and wraps before column 72.
void show(std::FILE *stream, std::span<const char *const> names) {
  // The output column reached so far, taken from the character counts that fprintf returns.
  int column = 0;
  bool first = true;
  for (const char *name : names) {
    const int length = static_cast<int>(std::strlen(name));
    // The indent is printed with the first name, not before the loop, so an empty list comes out
    // as a bare newline.
    if (first) {
      column = std::fprintf(stream, "%24s", "");
    } else if (column + 2 + length > 72) {
      std::fprintf(stream, ",\n%24s", "");
      column = 24;
    } else {
      column += std::fprintf(stream, ", ");
    }
    // The wrap test above counts the two characters of ", " as well. At column 66 a name of 4
    // letters gives 66 + 2 + 4 = 72 and stays on the line, while one of 5 gives 73 and starts a
    // new one. A name is never split.
    column += std::fprintf(stream, "%s", name);
    first = false;
  }
  std::fputc('\n', stream);
}

}  // namespace

// The level numbers are not in order of width: 6 and 7 stand for -mips32 and -mips32r2, which are
// 32-bit although they come after 3, 4 and 5. A comparison such as isa >= 3 would be wrong, hence
// the list.
bool isa_is_64bit(int isa) { return isa == 3 || isa == 4 || isa == 5 || isa == 8 || isa == 9; }
// Differs from isa_is_64bit by level 7 alone: -mips32r2 has 32-bit general registers but may have
// 64-bit floating-point ones.
bool isa_has_64bit_fprs(int isa) {
  return isa == 3 || isa == 4 || isa == 5 || isa == 7 || isa == 8 || isa == 9;
}
// ABI_EABI and ABI_NONE are not counted here, since neither fixes the register width by itself;
// code that cares about them looks at file_mips_gp32 or the level.
bool abi_is_64bit(int abi) { return abi == ABI_O64 || abi == ABI_N32 || abi == ABI_N64; }
// Narrower than abi_is_64bit, as o64 is left out. The $gp directives use this split: .cpload and
// .cprestore serve the ABIs outside it, .cpsetup and .cpreturn those inside.
bool abi_is_new(int abi) { return abi == ABI_N32 || abi == ABI_N64; }
// Reads mips_opts.gp32, which gets its settled value only near the end of mips_after_parse_args.
// The answer, and those of the address and symbol tests built on it, should not be relied on
// before then.
bool have_64bit_gprs() { return !mips_opts.gp32 && isa_is_64bit(mips_opts.isa); }
// Wide registers do not imply wide addresses: n32 and o64 can have 64-bit registers and still use
// 32-bit addresses. Under EABI the address width follows the registers.
bool have_64bit_addresses() {
  return have_64bit_gprs() && (mips_abi == ABI_N64 || mips_abi == ABI_EABI);
}
// -msym32 narrows symbol values only; address arithmetic stays 64-bit. EABI is left out by the
// ABI_N64 test even where its addresses are 64-bit.
bool have_64bit_symbols() {
  return have_64bit_addresses() && mips_abi == ABI_N64 && !mips_opts.sym32;
}
// At level 1 the instruction right after a load cannot yet use the loaded value, so a nop has to
// separate them. The 3900 is a level 1 processor that is exempt.
bool needs_load_delay_nop() { return mips_opts.isa == 1 && mips_opts.arch != 3900; }

std::span<const option> md_longopts() { return longopts; }

// Mostly just records what was asked for, so that the order of unrelated options does not matter
// and conflicts are judged once in mips_after_parse_args. For one setting the last option wins.
// The result is false only for a code that is not handled here.
bool md_parse_option(int code, const char *argument) {
  switch (code) {
  case OPTION_MARCH: mips_set_option_string(mips_arch_string, argument, "-march"); break;
  case OPTION_MTUNE: mips_set_option_string(mips_tune_string, argument, "-mtune"); break;
  case OPTION_MIPS0:
  case OPTION_MIPS1: file_mips_isa = 1; break;
  case OPTION_MIPS2: file_mips_isa = 2; break;
  case OPTION_MIPS3: file_mips_isa = 3; break;
  case OPTION_MIPS4: file_mips_isa = 4; break;
  case OPTION_MIPS5: file_mips_isa = 5; break;
  // From here on the stored number is an internal level, not the digits of the option: -mips32 is
  // 6, -mips32r2 is 7, -mips64 is 8 and -mips64r2 is 9. The predicates above and the opcode
  // membership test depend on this numbering.
  case OPTION_MIPS32: file_mips_isa = 6; break;
  case OPTION_MIPS32R2: file_mips_isa = 7; break;
  case OPTION_MIPS64: file_mips_isa = 8; break;
  case OPTION_MIPS64R2: file_mips_isa = 9; break;
  case OPTION_MIPS16:
  case OPTION_NO_MIPS16:
    mips_opts.mips16 = code == OPTION_MIPS16;
    mips_no_prev_insn();
    break;
  case OPTION_MIPS3D: mips_opts.mips3d = 1; break;
  case OPTION_NO_MIPS3D: mips_opts.mips3d = 0; break;
  case OPTION_MDMX: mips_opts.mdmx = 1; break;
  case OPTION_NO_MDMX: mips_opts.mdmx = 0; break;
  // Plain -mdsp selects the first revision alone, so "-mdspr2 -mdsp" ends with dsp 1 and dspr2 0.
  case OPTION_DSP:
    mips_opts.dsp = 1;
    mips_opts.dspr2 = 0;
    break;
  case OPTION_NO_DSP:
    mips_opts.dsp = 0;
    mips_opts.dspr2 = 0;
    break;
  // Revision 2 builds on the first DSP extension, so both are switched on.
  case OPTION_DSPR2:
    mips_opts.dspr2 = 1;
    mips_opts.dsp = 1;
    break;
  // Takes both revisions away: "-mdsp -mno-dspr2" ends with neither.
  case OPTION_NO_DSPR2:
    mips_opts.dspr2 = 0;
    mips_opts.dsp = 0;
    break;
  case OPTION_MT: mips_opts.mt = 1; break;
  case OPTION_NO_MT: mips_opts.mt = 0; break;
  case OPTION_SMARTMIPS: mips_opts.smartmips = 1; break;
  case OPTION_NO_SMARTMIPS: mips_opts.smartmips = 0; break;
  case OPTION_M4650: select_processor("4650"); break;
  case OPTION_M4010: select_processor("4010"); break;
  case OPTION_M4100: select_processor("4100"); break;
  case OPTION_M3900: select_processor("3900"); break;
  // Accepted and otherwise ignored. They do not withdraw a processor chosen earlier, so "-m4650
  // -no-m4650" still selects the 4650.
  case OPTION_NO_M4650:
  case OPTION_NO_M4010:
  case OPTION_NO_M4100:
  case OPTION_NO_M3900: break;
  case OPTION_M7000_HILO_FIX: mips_7000_hilo_fix = 1; break;
  case OPTION_MNO_7000_HILO_FIX: mips_7000_hilo_fix = 0; break;
  case OPTION_FIX_VR4120: mips_fix_vr4120 = 1; break;
  case OPTION_NO_FIX_VR4120: mips_fix_vr4120 = 0; break;
  case OPTION_FIX_VR4130: mips_fix_vr4130 = 1; break;
  case OPTION_NO_FIX_VR4130: mips_fix_vr4130 = 0; break;
  case OPTION_FIX_24K: mips_fix_24k = 1; break;
  case OPTION_NO_FIX_24K: mips_fix_24k = 0; break;
  case OPTION_TRAP: mips_trap = 1; break;
  case OPTION_BREAK: mips_trap = 0; break;
  case OPTION_EB: target_big_endian = true; break;
  case OPTION_EL: target_big_endian = false; break;
  // The width flags are named for the 32-bit choice, so -mfp64 and -mgp64 store 0. A third value,
  // -1, means that no option spoke, and mips_after_parse_args then derives the width.
  case OPTION_FP32: file_mips_fp32 = 1; break;
  case OPTION_FP64: file_mips_fp32 = 0; break;
  case OPTION_GP32: file_mips_gp32 = 1; break;
  case OPTION_GP64: file_mips_gp32 = 0; break;
  case OPTION_CONSTRUCT_FLOATS: mips_disable_float_construction = 0; break;
  case OPTION_NO_CONSTRUCT_FLOATS: mips_disable_float_construction = 1; break;
  case OPTION_RELAX_BRANCH: mips_relax_branch = 1; break;
  case OPTION_NO_RELAX_BRANCH: mips_relax_branch = 0; break;
  case OPTION_MSHARED: mips_in_shared = 1; break;
  case OPTION_MNO_SHARED: mips_in_shared = 0; break;
  case OPTION_MSYM32: mips_opts.sym32 = 1; break;
  case OPTION_MNO_SYM32: mips_opts.sym32 = 0; break;
  case OPTION_SOFT_FLOAT: file_mips_soft_float = 1; break;
  case OPTION_HARD_FLOAT: file_mips_soft_float = 0; break;
  case OPTION_SINGLE_FLOAT: file_mips_single_float = 1; break;
  case OPTION_DOUBLE_FLOAT: file_mips_single_float = 0; break;
  case OPTION_32: mips_abi = ABI_O32; break;
  case OPTION_N32: mips_abi = ABI_N32; break;
  case OPTION_64: select_n64(); break;
  case OPTION_MABI:
    // The ABI names must match exactly, letter case included, unlike processor names such as
    // "from-abi". The list printed by md_show_usage repeats these five strings.
    if (std::strcmp(argument, "32") == 0) {
      mips_abi = ABI_O32;
    } else if (std::strcmp(argument, "o64") == 0) {
      mips_abi = ABI_O64;
    } else if (std::strcmp(argument, "n32") == 0) {
      mips_abi = ABI_N32;
    } else if (std::strcmp(argument, "64") == 0) {
      select_n64();
    } else if (std::strcmp(argument, "eabi") == 0) {
      mips_abi = ABI_EABI;
    } else {
      as_fatal(_("invalid abi -mabi=%s"), argument);
    }
    break;
  // Two separate settings are involved: mips_pic says how addresses are formed, mips_abicalls
  // whether the code follows the calling conventions of shared objects. -call_nonpic is the mixed
  // case, with ordinary addressing but abicalls on.
  case OPTION_CALL_SHARED:
    mips_pic = SVR4_PIC;
    mips_abicalls = 1;
    break;
  case OPTION_CALL_NONPIC:
    mips_pic = NO_PIC;
    mips_abicalls = 1;
    break;
  case OPTION_NON_SHARED:
    mips_pic = NO_PIC;
    mips_abicalls = 0;
    break;
  case OPTION_MVXWORKS_PIC: mips_pic = VXWORKS_PIC; break;
  case OPTION_XGOT: mips_big_got = 1; break;
  case OPTION_MDEBUG: mips_mdebug_option = 1; break;
  case OPTION_NO_MDEBUG: mips_mdebug_option = 0; break;
  case OPTION_PDR: mips_flag_pdr = 1; break;
  case OPTION_NO_PDR: mips_flag_pdr = 0; break;
  case 'G':
    g_switch_value = read_level(argument);
    // Remembers that the user gave -G, so that s_abicalls warns about a size that was asked for
    // and not about a default.
    g_switch_seen = 1;
    break;
  case 'O':
    // The argument is optional, and a bare -O arrives as null, so this must be tested before
    // looking at its first character. -O and -O1 give 1, -O0 gives 0, and anything else, such as
    // -O2 or -O3, gives 2.
    if (!argument) {
      mips_optimize = 1;
    } else if (argument[0] == '0') {
      mips_optimize = 0;
    } else if (argument[0] == '1') {
      mips_optimize = 1;
    } else {
      mips_optimize = 2;
    }
    break;
  // A bare -g counts as level 2. -g0 gives 0, -g1 gives 1, and any other argument gives 2.
  case 'g': mips_debug = !argument ? 2 : argument[0] == '0' ? 0 : argument[0] == '1' ? 1 : 2; break;
  default: return false;
  }
  return true;
}

// Turns a processor name into its table entry. Null means that the caller should use its own
// default: silently for "default", and after an error for an unknown name.
const mips_cpu_info *mips_parse_cpu(const char *option, const char *name) {
  // Depends on mips_abi and file_mips_gp32, so it gives a final answer only once all options are
  // read. o32 gives level 1, and o64, n32 and n64 give level 3.
  if (strcasecmp(name, "from-abi") == 0) {
    if (mips_abi == ABI_O32) return mips_cpu_info_from_isa(1);
    if (abi_is_64bit(mips_abi)) return mips_cpu_info_from_isa(3);
    // With EABI or no ABI chosen, only an explicit -mgp32 gives level 1. An undecided width of -1
    // gives level 3, just like -mgp64.
    return mips_cpu_info_from_isa(file_mips_gp32 == 1 ? 1 : 3);
  }
  if (strcasecmp(name, "default") == 0) return nullptr;
  if (const mips_cpu_info *info = mips_cpu_info_from_name(name)) return info;
  as_bad(_("Bad value (%s) for %s"), name, option);
  return nullptr;
}

// Each step builds on the ones before: the processor gives the level, the level and ABI give the
// general register width, that helps to give the floating-point width, and this in turn limits the
// extensions. Errors are reported without stopping, so later steps still run on whatever was
// chosen.
void mips_after_parse_args() {
  const mips_cpu_info *arch_info = nullptr;
  if (mips_arch_string) arch_info = mips_parse_cpu("-march", mips_arch_string);
  // Naming both is fine while they agree: a level 3 processor goes with -mips3, but with -mips4 it
  // is an error.
  if (arch_info && file_mips_isa != 0 && arch_info->isa != file_mips_isa) {
    as_bad(_("-%s conflicts with the other architecture options, which imply -%s"),
           isa_name(file_mips_isa), isa_name(arch_info->isa));
  }
  if (!arch_info && file_mips_isa != 0 && !mips_arch_string) {
    arch_info = mips_cpu_info_from_isa(file_mips_isa);
  }
  // From here on arch_info is used without a null test. The "from-abi" path asks for level 1 or
  // level 3, so the processor table must have an entry for both.
  if (!arch_info) arch_info = mips_parse_cpu("default CPU", "from-abi");

  if (abi_is_64bit(mips_abi) && !isa_is_64bit(arch_info->isa)) {
    as_bad(_("-march=%s is not compatible with the selected ABI"), arch_info->name);
  }
  file_mips_arch = arch_info->cpu;
  mips_opts.arch = arch_info->cpu;
  mips_opts.isa = arch_info->isa;

  const mips_cpu_info *tune_info = nullptr;
  if (mips_tune_string) tune_info = mips_parse_cpu("-mtune", mips_tune_string);
  // Covers a missing -mtune, "-mtune=default" and an unknown name alike: scheduling then follows
  // the processor assembled for.
  if (!tune_info) tune_info = arch_info;
  mips_tune = tune_info->cpu;

  // Without -mgp32 or -mgp64, o32 forces 32-bit registers and otherwise the level decides. For
  // example -mabi=eabi -mips4 has a 64-bit level, so the flag becomes 0; with -mips2 it becomes 1.
  if (file_mips_gp32 == -1) {
    file_mips_gp32 = mips_abi == ABI_O32 ? 1 : !isa_is_64bit(mips_opts.isa);
  } else if (file_mips_gp32 == 0) {
    if (isa_is_64bit(mips_opts.isa) && mips_abi == ABI_O32) {
      as_bad(_("-mgp64 used with a 32-bit ABI"));
    } else if (!isa_is_64bit(mips_opts.isa)) {
      as_bad(_("-mgp64 used with a 32-bit processor"));
    }
  } else if (abi_is_64bit(mips_abi)) {
    as_bad(_("-mgp32 used with a 64-bit ABI"));
  }

  if (file_mips_fp32 == 0) {
    if (isa_has_64bit_fprs(mips_opts.isa)) {
      // Levels 7 and 9 are the release 2 sets, which can pair 64-bit floating-point registers with
      // 32-bit general ones, so under o32 they bring no warning.
      if (mips_abi == ABI_O32 && mips_opts.isa != 7 && mips_opts.isa != 9) {
        as_warn(_("-mfp64 used with a 32-bit ABI"));
      }
    } else {
      as_bad(_("-mfp64 used with a 32-bit fpu"));
    }
  } else if (file_mips_fp32 == 1) {
    if (abi_is_64bit(mips_abi)) as_warn(_("-mfp32 used with a 64-bit ABI"));
  } else if (file_mips_gp32 == 0) {
    // With no option on the floating-point width, 64-bit general registers bring 64-bit
    // floating-point ones.
    file_mips_fp32 = 0;
  } else {
    // General registers are 32-bit here, and 64-bit floating-point registers are chosen only if
    // MIPS-3D or MDMX was asked for and the level has them: -32 -mips64 -mips3d gives 0. The
    // comparison with 0 matters, because an undecided extension is still -1 at this point and
    // would pass a plain truth test.
    file_mips_fp32 =
        (mips_opts.mips3d > 0 || mips_opts.mdmx > 0) && isa_has_64bit_fprs(mips_opts.isa) ? 0 : 1;
  }

  // A 64-bit processor running code for 32-bit registers: either o32 was chosen, or no ABI was and
  // -mgp32 was given.
  if (isa_is_64bit(mips_opts.isa) &&
      (mips_abi == ABI_O32 || (mips_abi == ABI_NONE && file_mips_gp32 == 1))) {
    mips_32bitmode = 1;
  }
  // The conditional trap instructions first appear in level 2, so at level 1 division and overflow
  // checks have to use break.
  if (mips_opts.isa == 1 && mips_trap) as_bad(_("trap exception not supported at ISA 1"));

  // Has to stand between the width decisions, which it reads, and the copies below, which would
  // otherwise save -1 for undecided extensions.
  reconcile_asens(arch_info);

  // The file_ variables hold the settings the file starts with, while mips_opts is the current
  // state that the rest of the code consults. The levels and extensions are copied one way and the
  // widths the other, because each was worked out in a different place.
  file_mips_isa = mips_opts.isa;
  file_ase_mips16 = mips_opts.mips16;
  file_ase_mips3d = mips_opts.mips3d;
  file_ase_mdmx = mips_opts.mdmx;
  file_ase_smartmips = mips_opts.smartmips;
  file_ase_dsp = mips_opts.dsp;
  file_ase_dspr2 = mips_opts.dspr2;
  file_ase_mt = mips_opts.mt;
  mips_opts.gp32 = file_mips_gp32;
  mips_opts.fp32 = file_mips_fp32;
  mips_opts.soft_float = file_mips_soft_float;
  mips_opts.single_float = file_mips_single_float;

  // Any value other than 1 leaves this off. s_mips_end looks at the flag and writes .pdr records
  // only while it is off.
  mips_flag_mdebug = mips_mdebug_option == 1;
}

// Only the ABI and the byte order matter. n64 and n32 have formats of their own, and o32, o64,
// EABI and no ABI share the plain 32-bit one.
const char *mips_target_format() {
  if (target_big_endian) {
    if (mips_abi == ABI_N64) return "elf64-tradbigmips";
    if (mips_abi == ABI_N32) return "elf32-ntradbigmips";
    return "elf32-tradbigmips";
  }
  if (mips_abi == ABI_N64) return "elf64-tradlittlemips";
  if (mips_abi == ABI_N32) return "elf32-ntradlittlemips";
  return "elf32-tradlittlemips";
}

namespace {

/// The level together with the membership bits of the enabled extensions.
uint32_t selected_membership(bool use_current_mips16) {
  // The level is put in as a plain number and the extension bits are or-ed over it, so no MEM_ bit
  // may overlap the values 1 to 9. At level 7 with DSP and MT on, the result is 7 | MEM_DSP |
  // MEM_MT.
  uint32_t wanted = static_cast<uint32_t>(mips_opts.isa);
  if (mips_opts.mdmx > 0) wanted |= MEM_MDMX;
  // The 64-bit DSP instructions come along only at level 9, that is -mips64r2.
  if (mips_opts.dsp > 0) wanted |= mips_opts.isa == 9 ? MEM_DSP | MEM_DSP64 : MEM_DSP;
  if (mips_opts.dspr2 > 0) wanted |= MEM_DSPR2;
  if (mips_opts.mt > 0) wanted |= MEM_MT;
  if (mips_opts.mips3d > 0) wanted |= MEM_MIPS3D;
  if (mips_opts.smartmips > 0) wanted |= MEM_SMARTMIPS;
  // The caller chooses between the mode in force now and the one the file began with.
  if ((use_current_mips16 ? mips_opts.mips16 : file_ase_mips16) > 0) wanted |= MEM_MIPS16;
  return wanted;
}

}  // namespace

// A row must pass two gates: the level, an enabled extension or the processor itself has to
// provide it, and the floating-point options must not forbid it.
bool is_opcode_valid(const mips_opcode &row, bool use_current_mips16) {
  bool accepted;
  // On processor 6501, a non-macro row with any of these pinfo bits and no floating-point bit is
  // judged by MEM_OCTEON alone, whatever its level says. Macro rows are kept out, since their
  // properties are read from pinfo2 instead.
  const bool octeon_restricted = mips_opts.arch == 6501 && !row.is_macro() &&
                                 !(row.pinfo & (PI_FP_SINGLE | PI_FP_DOUBLE)) &&
                                 (row.pinfo & 0x5800);
  if (octeon_restricted) {
    accepted = row.membership & MEM_OCTEON;
  } else {
    // Most rows are taken for their level alone, which spares gathering the extensions.
    accepted = mips_opcode_is_member(row, static_cast<uint32_t>(mips_opts.isa)) ||
               mips_opcode_is_member(row, selected_membership(use_current_mips16)) ||
               (row.membership & mips_processor_membership(mips_opts.arch));
  }
  if (!accepted) return false;

  const bool dbl = row.is_macro() ? (row.pinfo2 & P2_MACRO_FP_DOUBLE) : (row.pinfo & PI_FP_DOUBLE);
  const bool sgl = row.is_macro() ? (row.pinfo2 & P2_MACRO_FP_SINGLE) : (row.pinfo & PI_FP_SINGLE);
  // -msingle-float refuses a row that works on doubles, even if it also touches singles, such as a
  // conversion between the two. -msoft-float refuses both kinds.
  if (dbl && (mips_opts.soft_float || mips_opts.single_float)) return false;
  if (sgl && mips_opts.soft_float) return false;
  return true;
}

void md_show_usage(std::FILE *stream) {
  // Pads the option to 23 characters and adds a blank, so that descriptions start after 24
  // columns, the same indent that more and show use.
  auto line = [&](const char *option, const char *description) {
    std::fprintf(stream, "%-23s %s\n", option, description);
  };
  auto more = [&](const char *description) { std::fprintf(stream, "%24s%s\n", "", description); };
  std::fprintf(stream, _("MIPS options:\n"));
  line("-EB", _("generate big endian output"));
  line("-EL", _("generate little endian output"));
  line("-g, -g2", _("do not remove unneeded NOPs or swap branches"));
  line("-G NUM", _("allow referencing objects up to NUM bytes"));
  more(_("implicitly with the gp register [default 8]"));
  line("-mips1", _("generate MIPS ISA I instructions"));
  line("-mips2", _("generate MIPS ISA II instructions"));
  line("-mips3", _("generate MIPS ISA III instructions"));
  line("-mips4", _("generate MIPS ISA IV instructions"));
  line("-mips5", _("generate MIPS ISA V instructions"));
  line("-mips32", _("generate MIPS32 ISA instructions"));
  line("-mips32r2", _("generate MIPS32 release 2 ISA instructions"));
  line("-mips64", _("generate MIPS64 ISA instructions"));
  line("-mips64r2", _("generate MIPS64 release 2 ISA instructions"));
  line("-march=CPU/-mtune=CPU", _("generate code/schedule for CPU, where CPU is one of:"));
  std::vector<const char *> names;
  for (const mips_cpu_info &info : mips_cpu_info_table) names.push_back(info.name);
  // Not a table entry: mips_parse_cpu handles this name itself, so it has to be added by hand.
  names.push_back("from-abi");
  show(stream, names);
  line("-mCPU", _("equivalent to -march=CPU -mtune=CPU. Deprecated."));
  line("-no-mCPU", _("don't generate code specific to CPU."));
  more(_("For -mCPU and -no-mCPU, CPU must be one of:"));
  // These are the names md_parse_option passes to select_processor; a processor added there
  // belongs here too.
  constexpr const char *cpus[] = {"3900", "4010", "4100", "4650"};
  show(stream, cpus);
  line("-mips16", _("generate mips16 instructions"));
  line("-no-mips16", _("do not generate mips16 instructions"));
  line("-msmartmips", _("generate smartmips instructions"));
  line("-mno-smartmips", _("do not generate smartmips instructions"));
  line("-mdsp", _("generate DSP instructions"));
  line("-mno-dsp", _("do not generate DSP instructions"));
  line("-mdspr2", _("generate DSP R2 instructions"));
  line("-mno-dspr2", _("do not generate DSP R2 instructions"));
  line("-mmt", _("generate MT instructions"));
  line("-mno-mt", _("do not generate MT instructions"));
  line("-mfix-vr4120", _("work around certain VR4120 errata"));
  line("-mfix-vr4130", _("work around VR4130 mflo/mfhi errata"));
  line("-mfix-24k", _("insert a nop after ERET and DERET instructions"));
  line("-mgp32", _("use 32-bit GPRs, regardless of the chosen ISA"));
  line("-mfp32", _("use 32-bit FPRs, regardless of the chosen ISA"));
  line("-msym32", _("assume all symbols have 32-bit values"));
  line("-O0", _("remove unneeded NOPs, do not swap branches"));
  line("-O", _("remove unneeded NOPs and swap branches"));
  line("--trap, --no-break", _("trap exception on div by 0 and mult overflow"));
  line("--break, --no-trap", _("break exception on div by 0 and mult overflow"));
  line("-mhard-float", _("allow floating-point instructions"));
  line("-msoft-float", _("do not allow floating-point instructions"));
  line("-msingle-float", _("only allow 32-bit floating-point operations"));
  line("-mdouble-float", _("allow 32-bit and 64-bit floating-point operations"));
  std::fprintf(stream, "--[no-]construct-floats %s\n",
               _("[dis]allow floating point values to be constructed"));
  line("-KPIC, -call_shared", _("generate SVR4 position independent code"));
  line("-call_nonpic", _("generate non-PIC code that can operate with DSOs"));
  line("-mvxworks-pic", _("generate VxWorks position independent code"));
  line("-non_shared", _("do not generate code that can operate with DSOs"));
  line("-xgot", _("assume a 32 bit GOT"));
  line("-mpdr, -mno-pdr", _("enable/disable creation of .pdr sections"));
  line("-mshared, -mno-shared", _("disable/enable .cpload optimization for"));
  more(_("position dependent (non shared) code"));
  line("-mabi=ABI", _("create ABI conformant object file for:"));
  constexpr const char *abis[] = {"32", "o64", "n32", "64", "eabi"};
  show(stream, abis);
  line("-32", _("create o32 ABI object file (default)"));
  line("-n32", _("create n32 ABI object file"));
  line("-64", _("create 64 ABI object file"));
}
