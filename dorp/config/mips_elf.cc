// What the writer of MIPS ELF objects asks of the back end: header flags, the register-use
// record, byte order, code alignment in MIPS16 code and the DWARF conventions.

#include "formats/mips_elf.h"
#include "dorp/config/mips.h"
#include "dorp/debug/cfi.h"
#include "dorp/diagnostics.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/input/cursor.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "quv/mips/abi.h"

// The header flags are only ever added to here, never cleared, so bits already in e_flags survive.
// An ABI without a case adds no ABI bits.
void mips_elf_final_processing() {
  mips_reginfo info{.ri_gprmask = mips_gprmask, .ri_cprmask = mips_cprmask, .ri_gp_value = 0};
  // The register record goes out only if space was set aside for it: 32 bytes in the N64 layout,
  // 24 in the other.
  if (mips_regmask_bytes) {
    if (mips_abi == ABI_N64) {
      quv_mips_elf64_swap_reginfo_out(stdoutput, info, {mips_regmask_bytes, 32});
    } else {
      quv_mips_elf32_swap_reginfo_out(stdoutput, info, {mips_regmask_bytes, 24});
    }
  }
  uint32_t &flags = elf_header(stdoutput).e_flags;
  if (mips_any_noreorder) flags |= EF_MIPS_NOREORDER;
  // PIC code gets both bits, while abicalls without PIC gets EF_MIPS_CPIC alone.
  if (mips_pic != NO_PIC) flags |= EF_MIPS_PIC | EF_MIPS_CPIC;
  if (mips_abicalls) flags |= EF_MIPS_CPIC;
  if (file_ase_mips16) flags |= EF_MIPS_ARCH_ASE_M16;
  if (file_ase_mdmx) flags |= EF_MIPS_ARCH_ASE_MDMX;
  switch (mips_abi) {
  case ABI_O32: flags |= E_MIPS_ABI_O32; break;
  case ABI_O64: flags |= E_MIPS_ABI_O64; break;
  // Any value of file_mips_gp32 other than 1 selects the 64-bit EABI.
  case ABI_EABI: flags |= file_mips_gp32 == 1 ? E_MIPS_ABI_EABI32 : E_MIPS_ABI_EABI64; break;
  case ABI_N32: flags |= EF_MIPS_ABI2; break;
  default: break;
  }
  if (mips_32bitmode) flags |= EF_MIPS_32BITMODE;
}

void md_mips_end() {
  if (!mips_flag_mdebug && cur_proc_ptr) as_warn(_("missing .end at end of assembly"));
}

// Rounds the size up to the section's alignment, capped at 16 bytes. With alignment_power 5 and
// size 20 the unit is 16 and the result 32.
uint64_t md_section_align(quv_section *section, uint64_t size) {
  const unsigned power = std::min(section->alignment_power, 4u);
  const uint64_t unit = uint64_t{1} << power;
  return (size + unit - 1) & ~(unit - 1);
}

void md_number_to_chars(uint8_t *bytes, uint64_t value, int size) {
  if (target_big_endian) {
    number_to_chars_bigendian(bytes, value, size);
  } else {
    number_to_chars_littleendian(bytes, value, size);
  }
}

float_image md_atof(char type) { return ieee_md_atof(type, target_big_endian); }

uint8_t mips_nop_opcode() {
  return now_seg && seg_info(now_seg) && seg_info(now_seg)->si_tc.mips16 ? 1 : 0;
}

void mips_handle_align(frag *fragment) {
  if (fragment->fr_type != FT_ALIGN_CODE) return;
  uint8_t *pattern = fragment->fr_bytes + fragment->fr_fixed_size;
  // A zero first byte leaves the fill as it stands; only a nonzero one is replaced with MIPS16
  // nops.
  if (*pattern == 0) return;
  const int64_t gap =
      fragment->fr_next->fr_address - fragment->fr_address - fragment->fr_fixed_size;
  // An odd gap takes one zero byte into the fixed part so that the two-byte nop pattern fills the
  // rest evenly. A gap of 5 becomes one zero byte and two nops.
  if (gap & 1) {
    *pattern++ = 0;
    ++fragment->fr_fixed_size;
  }
  md_number_to_chars(pattern, mips16_nop_insn.insn_opcode, 2);
  fragment->fr_var_size = 2;
}

dwarf2_format mips_dwarf2_format(quv_section *) {
  // All three conditions must hold for the 64-bit format; N64 code with sym32 set still gets
  // dwarf32.
  return have_64bit_gprs() && mips_abi == ABI_N64 && !mips_opts.sym32 ? dwarf2_format::dwarf64
                                                                      : dwarf2_format::dwarf32;
}

int mips_dwarf2_addr_size() { return mips_abi == ABI_N64 ? 8 : 4; }

void mips_cfi_frame_initial_instructions() { cfi_add_CFA_def_cfa_register(SP); }
