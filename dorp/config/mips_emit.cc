// Emitting instructions: placing their bytes, the nops that hazards need, delay-slot filling and
// the fixups of their relocations.
//
// Labels defined at the current position wait in the section's list until an instruction
// follows, so that they can move with the nops put in front of it.

#include "dorp/config/elf_format.h"
#include "dorp/config/mips.h"
#include "dorp/debug/dwarf_line.h"
#include "dorp/debug/ecoff.h"
#include "dorp/diagnostics.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/listing.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "formats/mips_elf.h"
#include "quv/core/target.h"

namespace {

/// The nops reserved when noreorder mode began, which shrink as later instructions need fewer.
struct nop_frag_state {
  frag *fragment = nullptr;
  // Nops still in the frag. This falls by one for each instruction that leaves some of them
  // unneeded.
  int holds = 0;
  // The largest count that an instruction of the region has needed so far; it stays at or below
  // holds.
  int required = 0;
  // Region instructions already in the history, and so the index at which the kept nops belong
  // there.
  int since = 0;
};
nop_frag_state prev_nop_frag;

std::vector<as_symbol *> &pending_labels() { return seg_info(now_seg)->si_tc.labels; }

int insn_length(const mips_insn_record &insn) {
  if (!mips_opts.mips16) return 4;
  return insn.mips16_absolute_jump || insn.use_extend ? 4 : 2;
}

// Writes the bytes at the place the record names, so fragment and where must be set first. It may
// run several times for one instruction, since each change of opcode or place needs the bytes
// written again.
void install_insn(const mips_insn_record &insn) {
  uint8_t *bytes = insn.fragment->fr_bytes + insn.where;
  if (!mips_opts.mips16) {
    md_number_to_chars(bytes, insn.insn_opcode, 4);
  } else if (insn.mips16_absolute_jump) {
    // The high half of a 32-bit MIPS16 jump comes first in either byte order; only the bytes
    // within each half follow the target's order.
    md_number_to_chars(bytes, insn.insn_opcode >> 16, 2);
    md_number_to_chars(bytes + 2, insn.insn_opcode & 0xffff, 2);
  } else {
    if (insn.use_extend) {
      md_number_to_chars(bytes, 0xf000 | insn.extend, 2);
      bytes += 2;
    }
    md_number_to_chars(bytes, insn.insn_opcode, 2);
  }
  mips_record_mips16_mode();
}

// The old bytes are neither cleared nor removed. The caller has to put another instruction over
// them or shrink the frag, as swap_into_delay_slot does.
void move_insn(mips_insn_record &insn, frag *fragment, int64_t where) {
  insn.fragment = fragment;
  insn.where = where;
  for (fix *fixup : insn.fixp) {
    if (fixup) {
      fixup->fx_frag = fragment;
      fixup->fx_where = where;
    }
  }
  install_insn(insn);
}

/// With `install` false the caller writes the bytes once the instruction is complete.
void add_fixed_insn(mips_insn_record &insn, bool install = true) {
  const int size = mips_opts.mips16 && !insn.use_extend && !insn.mips16_absolute_jump ? 2 : 4;
  uint8_t *bytes = frag_more(size);
  if (install) {
    move_insn(insn, frag_now, bytes - frag_now->fr_bytes);
  } else {
    insn.fragment = frag_now;
    insn.where = bytes - frag_now->fr_bytes;
  }
}

void add_relaxed_insn(mips_insn_record &insn, int max_chars, int var, uint32_t subtype,
                      as_symbol *symbol, int64_t offset) {
  // Room is made before the frag and offset are read, and both are read before frag_var adds the
  // variable part, so they name the place where the instruction itself begins.
  frag_grow(max_chars);
  frag *fragment = frag_now;
  const int64_t where = frag_now_fix();
  insn.fixed = true;
  frag_var(FT_MACHINE, max_chars, var, subtype, symbol, offset, nullptr);
  move_insn(insn, fragment, where);
}

// Index 0 is the latest instruction. Entries from `first` on move back by `count`, and those
// pushed past the end are lost: inserting two nops at 1 turns a, b, c into a, nop, nop, b. The
// second form of a macro is left out, so the history follows the first form alone.
void insert_into_history(int first, int count, const mips_insn_record &insn) {
  if (mips_relax.sequence == 2) return;
  // Runs from the oldest entry down, so that each one is copied before it is overwritten.
  for (int i = static_cast<int>(history.size()) - 1; i >= first + count; --i) {
    history[i] = history[i - count];
  }
  for (int i = first; i < first + count && i < static_cast<int>(history.size()); ++i) {
    history[i] = insn;
  }
}

const mips_insn_record &current_nop() { return mips_opts.mips16 ? mips16_nop_insn : nop_insn; }

void emit_nop() {
  // Both forms of a macro must lie at the end of one frag.
  if (mips_relax.sequence && frag_room() < 4) relax_close_frag();
  // A copy is needed because add_fixed_insn stores the frag and offset in the record, and the
  // shared nop must not change.
  mips_insn_record nop = current_nop();
  add_fixed_insn(nop);
  if (mips_relax.sequence) mips_relax.sizes[mips_relax.sequence - 1] += 4;
  insert_into_history(0, 1, nop);
}

void emit_hazard_nops(int nops) {
  frag *old_frag = frag_now;
  const uint64_t old_offset = frag_now_fix();
  for (int i = 0; i < nops; ++i) emit_nop();
  // The nops finish the previous line's work, so the listing shows them there.
  if (listing) {
    listing_prev_line();
    frag_grow(40);
  }
  // The waiting labels go past the nops, so that they name the instruction about to be placed.
  // This has to happen before append_insn clears the list.
  mips_move_labels();
  if (mips_flag_mdebug) ecoff_fix_loc(old_frag, old_offset);
}

/// Counts the nops of a noreorder region's reserved frag that this instruction turns out to need.
/// The frag lies before the region, so it covers only hazards that begin before it: between two
/// of the region's instructions the programmer places the nops, and those instructions count here
/// only as distance.
void settle_nop_frag(const mips_insn_record &insn) {
  std::array<mips_insn_record, history.size()> before_region = history;
  for (mips_insn_record &entry : before_region) {
    if (entry.in_noreorder) entry = current_nop();
  }
  const int nops = nops_for_insn_or_target(before_region.data(), insn);
  AS_ASSERT(nops <= prev_nop_frag.holds);
  prev_nop_frag.required = std::max(prev_nop_frag.required, nops);
  // Once every nop left in the frag is needed, the frag is settled and its nops enter the history
  // behind the region's instructions. With two held, a first instruction that needs none leaves
  // one and sets since to 1; if the second needs one, that nop is kept and goes in at index 1.
  if (prev_nop_frag.required == prev_nop_frag.holds) {
    prev_nop_frag.fragment = nullptr;
    insert_into_history(prev_nop_frag.since, prev_nop_frag.holds, current_nop());
  } else {
    // One nop can go, because this instruction itself now adds one step of distance for those
    // after it.
    frag_shrink(prev_nop_frag.fragment, mips_opts.mips16 ? 2 : 4);
    --prev_nop_frag.holds;
    ++prev_nop_frag.since;
  }
}

// Tells whether a branch may later grow into a longer sequence. With PIC that requires an at
// register, which place_insn stores with the frag as the temporary. Constant targets and MIPS16
// code are left out.
bool is_branch_16_pcrel(const mips_insn_record &insn, const reloc_codes &codes,
                        const as_expression *address) {
  return address && codes[0] == QUV_RELOC_16_PCREL_S2 && !is_constant(*address) &&
         (insn.opcode_row->pinfo & PI_ANY_BRANCH) && mips_relax_branch &&
         !mips_opts.macro_warnings && (mips_opts.at_register != 0 || mips_pic == NO_PIC) &&
         !mips_opts.mips16;
}

/// Folds a constant address into the instruction by its first relocation.
void fold_constant_address(mips_insn_record &insn, const as_expression &address,
                           quv_reloc_code_real code) {
  const uint64_t value = address.X_add_number;
  switch (code) {
  case QUV_RELOC_32: insn.insn_opcode |= value; break;
  case QUV_RELOC_MIPS_HIGHEST:
    // The added constant makes up for the three lower 16-bit parts, each of which counts as signed
    // when the address is put together.
    insn.insn_opcode |= ((value + 0x800080008000ull) >> 48) & 0xffff;
    break;
  case QUV_RELOC_MIPS_HIGHER: insn.insn_opcode |= ((value + 0x80008000ull) >> 32) & 0xffff; break;
  // Rounds up when the low half will be sign-extended: 0x12348000 gives 0x1235, and adding the low
  // half as -0x8000 yields 0x12348000 again.
  case QUV_RELOC_HI16_S: insn.insn_opcode |= ((value + 0x8000) >> 16) & 0xffff; break;
  case QUV_RELOC_HI16: insn.insn_opcode |= (value >> 16) & 0xffff; break;
  case QUV_RELOC_UNUSED:
  case QUV_RELOC_LO16:
  case QUV_RELOC_MIPS_GOT_DISP: insn.insn_opcode |= value & 0xffff; break;
  case QUV_RELOC_MIPS_JMP:
    if (value & 3)
      as_bad(_("jump to misaligned address (0x%lx)"), static_cast<unsigned long>(value));
    insn.insn_opcode |= (value >> 2) & 0x3ffffff;
    break;
  case QUV_RELOC_MIPS16_JMP:
    if (value & 3)
      as_bad(_("jump to misaligned address (0x%lx)"), static_cast<unsigned long>(value));
    // The upper ten bits of the target are stored with their two groups of five exchanged: address
    // bits 23 to 27 go to bits 16 to 20, and bits 18 to 22 go to bits 21 to 25. Thus 0x40000 sets
    // 0x200000.
    insn.insn_opcode |=
        ((value & 0xf800000) >> 7) | ((value & 0x7c0000) << 3) | ((value >> 2) & 0xffff);
    break;
  case QUV_RELOC_16_PCREL_S2:
    if (value & 3) {
      as_bad(_("branch to misaligned address (0x%lx)"), static_cast<unsigned long>(value));
    }
    // The limits are those of a signed 16-bit count of words, in bytes. An offset of -4 is stored
    // as 0xffff.
    if (!in_range(static_cast<int64_t>(value), -0x20000, 0x1ffff)) {
      as_bad(_("branch address range overflow (0x%lx)"), static_cast<unsigned long>(value));
    }
    insn.insn_opcode |= (value >> 2) & 0xffff;
    break;
  default:
    // An operator whose constant operand cannot be folded, as in %gp_rel(4).
    as_bad(_("Can not represent %s relocation in this object file format"),
           quv_get_reloc_code_name(code) ? quv_get_reloc_code_name(code) : "?");
    break;
  }
}

bool overflow_exempt(quv_reloc_code_real code) {
  switch (code) {
  case QUV_RELOC_64:
  case QUV_RELOC_32:
  case QUV_RELOC_16:
  case QUV_RELOC_GPREL16:
  case QUV_RELOC_GPREL32:
  case QUV_RELOC_MIPS_JMP:
  case QUV_RELOC_MIPS16_GPREL:
  case QUV_RELOC_HI16_S:
  case QUV_RELOC_LO16:
  case QUV_RELOC_MIPS16_HI16_S:
  case QUV_RELOC_MIPS16_LO16:
  case QUV_RELOC_MIPS_LITERAL:
  case QUV_RELOC_MIPS_SUB:
  case QUV_RELOC_MIPS_HIGHEST:
  case QUV_RELOC_MIPS_HIGHER:
  case QUV_RELOC_MIPS_SCN_DISP:
  case QUV_RELOC_MIPS_REL16:
  case QUV_RELOC_MIPS_RELGOT:
  case QUV_RELOC_CTOR: return true;
  default: return false;
  }
}

// Relocations whose carry or addend depends on a later low-part relocation. The GOT16 kinds belong
// here except under VxWorks PIC.
bool needs_lo_pairing(quv_reloc_code_real code) {
  return code == QUV_RELOC_HI16_S || code == QUV_RELOC_MIPS16_HI16_S ||
         (mips_pic != VXWORKS_PIC &&
          (code == QUV_RELOC_MIPS_GOT16 || code == QUV_RELOC_MIPS16_GOT16));
}

void record_hi_fixup(fix *fixup) {
  // The head entry is reused once its fixup has found its low part, so the list grows only while
  // the latest high part is still unmatched.
  if (!mips_hi_fixup_list || !fixup_has_matching_lo_p(mips_hi_fixup_list->fixp)) {
    mips_hi_fixup_list = new mips_hi_fixup{mips_hi_fixup_list, nullptr, nullptr};
  }
  mips_hi_fixup_list->fixp = fixup;
  mips_hi_fixup_list->seg = now_seg;
}

void make_fixups(mips_insn_record &insn, as_expression &address, const reloc_codes &codes) {
  // Up to three relocations can be composed on one instruction, and the last one used determines
  // the size of the field. The search stops at index 0 even if that code is unused.
  int last = 2;
  while (last > 0 && codes[last] == QUV_RELOC_UNUSED) --last;
  const reloc_howto_struct *howto = mips_reloc_howto(codes[last]);
  if (!howto) {
    as_bad(_("Unsupported MIPS relocation number %d"), codes[last]);
    // After the error a 16-bit relocation stands in, so that a fixup can still be made and
    // assembly goes on to find further errors.
    howto = mips_reloc_howto(QUV_RELOC_16);
  }
  const int size = howto ? quv_get_reloc_size(howto) : 4;
  insn.fixp[0] = fix_new_exp(insn.fragment, insn.where, size, address,
                             codes[0] == QUV_RELOC_16_PCREL_S2, codes[0]);
  if (codes[0] == QUV_RELOC_MIPS16_JMP && address.X_add_symbol) {
    symbol_get_tc(address.X_add_symbol) = 1;
  }
  if (have_64bit_gprs() && howto && !howto->partial_inplace && overflow_exempt(codes[0])) {
    insn.fixp[0]->fx_no_overflow = true;
  }
  // Inside a macro with two forms only the first fixup is noted, and high parts do not enter the
  // pairing list from here.
  if (mips_relax.sequence) {
    if (!mips_relax.first_fixup) mips_relax.first_fixup = insn.fixp[0];
  } else if (!abi_is_new(mips_abi) && needs_lo_pairing(codes[0])) {
    record_hi_fixup(insn.fixp[0]);
  }
  for (int i = 1; i < 3; ++i) {
    if (codes[i] == QUV_RELOC_UNUSED) continue;
    // The further relocations apply to the same place and carry no symbol or addend of their own.
    // The mark on all of them ties them together as one composed group.
    insn.fixp[i] =
        fix_new(insn.fragment, insn.where, insn.fixp[0]->fx_size, nullptr, 0, false, codes[i]);
    insn.fixp[0]->fx_tcbit = true;
    insn.fixp[i]->fx_tcbit = true;
  }
}

// Collects the masks that mips_elf_final_processing writes out. It reads the register fields from
// the opcode word, so the operands must already be in it.
void record_register_use(const mips_insn_record &insn) {
  const uint32_t pinfo = insn.opcode_row->pinfo;
  if (!mips_opts.mips16) {
    if (pinfo & PI_WRITE_RD) mips_gprmask |= 1u << insn_field(insn, 11, 0x1f);
    if (pinfo & (PI_WRITE_RT | PI_READ_RT)) mips_gprmask |= 1u << insn_field(insn, 16, 0x1f);
    if (pinfo & PI_READ_RS) mips_gprmask |= 1u << insn_field(insn, 21, 0x1f);
    if (pinfo & PI_WRITE_R31) mips_gprmask |= 1u << RA;
    if (pinfo & PI_WRITE_FD) mips_cprmask[1] |= 1u << insn_field(insn, 6, 0x1f);
    if (pinfo & (PI_WRITE_FS | PI_READ_FS)) mips_cprmask[1] |= 1u << insn_field(insn, 11, 0x1f);
    if (pinfo & (PI_WRITE_FT | PI_READ_FT)) mips_cprmask[1] |= 1u << insn_field(insn, 16, 0x1f);
    if (pinfo & PI_READ_FR) mips_cprmask[1] |= 1u << insn_field(insn, 21, 0x1f);
    // Register 0 is hardwired to zero, so its use is not recorded.
    mips_gprmask &= ~1u;
    return;
  }
  // Most MIPS16 operands have three-bit register numbers, which must be mapped to the full numbers
  // before they can index the mask.
  auto reg3 = [&](int shift) { return 1u << mips16_to_32_reg_map[insn_field(insn, shift, 7)]; };
  if (pinfo & (M16_WRITE_X | M16_READ_X)) mips_gprmask |= reg3(8);
  if (pinfo & (M16_WRITE_Y | M16_READ_Y)) mips_gprmask |= reg3(5);
  if (pinfo & M16_WRITE_Z) mips_gprmask |= reg3(2);
  if (pinfo & M16_READ_Z) mips_gprmask |= reg3(0);
  if (pinfo & (M16_WRITE_T | M16_READ_T)) mips_gprmask |= 1u << 24;
  if (pinfo & (M16_WRITE_SP | M16_READ_SP)) mips_gprmask |= 1u << SP;
  if (pinfo & (M16_WRITE_R31 | M16_READ_R31)) mips_gprmask |= 1u << RA;
  if (pinfo & M16_WRITE_GPR_Y) {
    // This five-bit number is stored in two pieces, its low three bits at bit 5 and its high two
    // at bit 3. Pieces 5 and 3 give 5 | 24 = 29.
    mips_gprmask |= 1u << ((insn_field(insn, 5, 7) | (insn_field(insn, 3, 3) << 3)));
  }
  if (pinfo & M16_READ_GPR_X) mips_gprmask |= 1u << insn_field(insn, 0, 0x1f);
}

bool mips16_writes(const mips_insn_record &prev, const mips_insn_record &branch) {
  const uint32_t p = prev.opcode_row->pinfo;
  auto uses = [&](unsigned reg) { return insn_uses_reg(branch, reg, 0); };
  return ((p & M16_WRITE_X) && uses(mips16_to_32_reg_map[insn_field(prev, 8, 7)])) ||
         ((p & M16_WRITE_Y) && uses(mips16_to_32_reg_map[insn_field(prev, 5, 7)])) ||
         ((p & M16_WRITE_Z) && uses(mips16_to_32_reg_map[insn_field(prev, 2, 7)])) ||
         ((p & M16_WRITE_T) && uses(24)) || ((p & M16_WRITE_R31) && uses(RA)) ||
         ((p & M16_WRITE_GPR_Y) && uses(insn_field(prev, 5, 7) | (insn_field(prev, 3, 3) << 3)));
}

/// Whether the instruction before the branch may move into its delay slot.
bool can_swap_branch_p(const mips_insn_record &branch) {
  // The branch is not in the history yet, so entry 0 is the instruction before it and entry 1 the
  // one before that.
  const mips_insn_record &prev = history[0];
  if (mips_optimize < 2 || mips_opts.nomove || prev.fixed || history[1].in_noreorder) return false;
  // A waiting label means the branch is itself a jump target. Code arriving there would execute
  // the moved instruction, which on that path should not run.
  if (!pending_labels().empty()) return false;
  if (!mips_opts.mips16 && prev.fragment->fr_type == FT_MACHINE) return false;
  // MIPS16 instructions differ in length. One in an earlier frag (a listing starts a frag for
  // each line) changes places with the branch only where it stands fixed and is as long.
  if (mips_opts.mips16 && prev.fragment != branch.fragment &&
      (prev.fragment->fr_type == FT_MACHINE || insn_length(prev) != insn_length(branch))) {
    return false;
  }
  // Taking the instruction away puts the branch right behind entry 1, and the moved one after it.
  // Both new neighbourhoods are checked, and a swap that would need even one nop is refused.
  if (nops_for_insn(history.data() + 1, &branch) > 0) return false;
  if (nops_for_sequence(2, history.data() + 1, &branch, &prev) > 0) return false;

  const uint32_t pinfo = branch.opcode_row->pinfo;
  const uint32_t prev_pinfo = prev.opcode_row->pinfo;
  if (prev_pinfo & (PI_TRAP | PI_SYNC)) return false;
  if (prev.insn_opcode == 0x42000018 || prev.insn_opcode == 0x4200001f) return false;
  // The two may not exchange places if one sets the condition code that the other reads, in either
  // direction.
  if ((pinfo & PI_WRITE_CC && prev_pinfo & PI_READ_CC) ||
      (pinfo & PI_READ_CC && prev_pinfo & PI_WRITE_CC)) {
    return false;
  }
  if (mips_opts.mips16) {
    if (mips16_writes(prev, branch)) return false;
    // The branch writes the return address before its delay slot runs, so an instruction that
    // reads or writes that register would give another result there.
    if ((pinfo & M16_WRITE_R31) && (insn_uses_reg(prev, RA, 0) || (prev_pinfo & M16_WRITE_R31))) {
      return false;
    }
    // A PC-relative instruction would compute from a different address after the move, and one
    // with a fixup stays put too.
    return !(prev_pinfo & M16_READ_PC) && !prev.fixp[0];
  }
  const unsigned prev_rt = insn_field(prev, 16, 0x1f), prev_rd = insn_field(prev, 11, 0x1f);
  // The branch must not depend on a result of the instruction, which after the swap would arrive
  // too late.
  if ((prev_pinfo & PI_WRITE_RT && insn_uses_reg(branch, prev_rt, 0)) ||
      (prev_pinfo & PI_WRITE_RD && insn_uses_reg(branch, prev_rd, 0))) {
    return false;
  }
  auto prev_writes = [&](unsigned reg) {
    return (prev_pinfo & PI_WRITE_RT && prev_rt == reg) ||
           (prev_pinfo & PI_WRITE_RD && prev_rd == reg);
  };
  const unsigned rd = insn_field(branch, 11, 0x1f);
  // The same holds for the link register of a branch that names it in rd: the moved instruction
  // may neither read nor write it.
  if (pinfo & PI_WRITE_RD && (prev_writes(rd) || insn_uses_reg(prev, rd, 0))) return false;
  if (pinfo & PI_WRITE_R31 && (prev_writes(RA) || insn_uses_reg(prev, RA, 0))) return false;
  return true;
}

// Exchanges the last instruction with the branch just placed. Both already have their bytes in
// frags, so each path must leave no stale copy behind.
void swap_into_delay_slot(mips_insn_record &branch) {
  mips_insn_record delay = history[0];
  // The row of the branch's line was made at its first place, which the slot's instruction takes.
  dwarf2_move_branch_row(branch.fragment, branch.where, delay.fragment, delay.where,
                         mips_opts.mips16 ? 1 : 0);
  // Lengths may differ here, so the second place is computed from the branch. With a 2-byte
  // instruction at 10 and a 4-byte jump at 12, the jump goes to 10 and the instruction to 14.
  if (mips_opts.mips16 && delay.fragment == branch.fragment) {
    frag *fragment = delay.fragment;
    const int64_t where = delay.where;
    move_insn(branch, fragment, where);
    move_insn(delay, fragment, where + insn_length(branch));
  } else if (!mips_opts.mips16 &&
             relax_branch_p(branch.fragment->fr_type == FT_MACHINE ? branch.fragment->fr_subtype
                                                                   : 0)) {
    // A branch that can still grow has to stay at the end of its frag. The instruction is cut from
    // its old place and added anew after the branch, which moves back 4 bytes if the two shared a
    // frag.
    frag_shrink(delay.fragment, 4);
    if (delay.fragment == branch.fragment) move_insn(branch, branch.fragment, branch.where - 4);
    add_fixed_insn(delay);
  } else {
    frag *fragment = branch.fragment;
    const int64_t where = branch.where;
    move_insn(branch, delay.fragment, delay.where);
    move_insn(delay, fragment, where);
  }
  // The history takes the emitted order, with the slot's instruction as the latest. Marking it
  // fixed keeps a following branch from pulling it out of the slot.
  history[0] = branch;
  delay.fixed = true;
  insert_into_history(0, 1, delay);
}

void fill_delay_slot(mips_insn_record &insn) {
  const uint32_t pinfo = insn.opcode_row->pinfo;
  // In a noreorder region the programmer fills the slot, and the second form of a macro gets no
  // filling here either.
  if (mips_relax.sequence == 2 || mips_opts.noreorder) {
    insert_into_history(0, 1, insn);
  } else if (pinfo & (PI_UNCOND_BRANCH | PI_COND_BRANCH)) {
    if (can_swap_branch_p(insn)) {
      swap_into_delay_slot(insn);
    } else if (mips_opts.mips16 && (pinfo & PI_UNCOND_BRANCH) &&
               (pinfo & (M16_READ_X | M16_READ_R31)) && mips_opts.isa >= 6) {
      // Setting this bit takes the place of a nop after a jump through a register. The bytes are
      // written again because append_insn installed them before the bit was set.
      insn.insn_opcode |= 0x80;
      install_insn(insn);
      insert_into_history(0, 1, insn);
    } else {
      insert_into_history(0, 1, insn);
      emit_nop();
    }
    // Execution does not fall through past this point, so hazards of the code before it do not
    // reach the instructions that follow.
    if (pinfo & PI_UNCOND_BRANCH) mips_no_prev_insn();
  } else if (pinfo & PI_BRANCH_LIKELY) {
    // The slot of a likely branch runs only if the branch is taken, so an instruction from before
    // the branch cannot go there and a nop is used.
    insert_into_history(0, 1, insn);
    emit_nop();
  } else {
    insert_into_history(0, 1, insn);
  }
}

// Reserves the instruction's space and may change codes, which tells append_insn whether a fixup
// is still to be made. It runs before the history is updated, so history[0] is still the previous
// instruction.
void place_insn(mips_insn_record &insn, as_expression *address, reloc_codes &codes) {
  const uint32_t pinfo = insn.opcode_row->pinfo;
  if (is_branch_16_pcrel(insn, codes, address)) {
    const bool unconditional = pinfo & PI_UNCOND_BRANCH;
    const bool likely = pinfo & PI_BRANCH_LIKELY;
    const int length = relaxed_branch_length(nullptr, nullptr, unconditional ? -1 : likely);
    const uint32_t subtype =
        0xc0000000 | (unconditional ? 8 : 0) | (likely ? 4 : 0) | (pinfo & PI_WRITE_R31 ? 2 : 0);
    // A plain symbol keeps its addend in the offset. Any other expression is wrapped in a symbol
    // of its own, so the offset is 0 then.
    as_symbol *symbol =
        address->X_op == as_operator::symbol ? address->X_add_symbol : make_expr_symbol(*address);
    const int64_t offset = address->X_op == as_operator::symbol ? address->X_add_number : 0;
    add_relaxed_insn(insn, length, 4, subtype, symbol, offset);
    relaxed_branch_temporary(insn.fragment) = mips_opts.at_register;
    // The relaxed frag now carries the target, so append_insn must not make a fixup for it as
    // well.
    codes[0] = QUV_RELOC_UNUSED;
    return;
  }
  // Codes above QUV_RELOC_UNUSED stand for MIPS16 operand kinds. Their distance from it fills the
  // low eight bits of the subtype, and the bits above hold the requested size and what kind of
  // jump came before.
  if (mips_opts.mips16 && codes[0] > QUV_RELOC_UNUSED) {
    AS_ASSERT(address != nullptr);
    uint32_t subtype = 0x80000000 | ((codes[0] - QUV_RELOC_UNUSED) & 0xff);
    if (mips16_small) subtype |= 0x100;
    if (mips16_ext) subtype |= 0x200;
    if (history[0].opcode_row->pinfo & PI_UNCOND_BRANCH) subtype |= 0x400;
    if (history[0].mips16_absolute_jump) subtype |= 0x800;
    add_relaxed_insn(insn, 4, 0, subtype, make_expr_symbol(*address), 0);
    return;
  }
  if (mips_opts.mips16 && !insn.use_extend && codes[0] != QUV_RELOC_MIPS16_JMP) {
    // Six bytes hold this instruction and a 4-byte jump after it. Instructions of different length
    // can change places only within one frag.
    if (!(pinfo & PI_UNCOND_BRANCH)) frag_grow(6);
    add_fixed_insn(insn, false);
    return;
  }
  if (mips_opts.mips16 && mips_opts.noreorder &&
      (history[0].opcode_row->pinfo & PI_UNCOND_BRANCH)) {
    as_warn(_("extended instruction in delay slot"));
  }
  if (mips_relax.sequence) {
    if (frag_room() < 4) relax_close_frag();
    mips_relax.sizes[mips_relax.sequence - 1] += 4;
  }
  // Outside a two-form macro both totals grow; inside one, each form adds to its own total.
  if (mips_relax.sequence != 2) mips_macro_warning.sizes[0] += 4;
  if (mips_relax.sequence != 1) mips_macro_warning.sizes[1] += 4;
  if (mips_opts.mips16) {
    insn.fixed = true;
    // This must be set before add_fixed_insn, which takes the size from it.
    insn.mips16_absolute_jump = codes[0] == QUV_RELOC_MIPS16_JMP;
  }
  add_fixed_insn(insn, false);
}

}  // namespace

void create_insn(mips_insn_record &insn, const mips_opcode *row) {
  insn = {};
  insn.opcode_row = row;
  insn.insn_opcode = row->match;
  insn.fixed = insn.in_noreorder = mips_opts.noreorder > 0;
}

void mips_record_mips16_mode() {
  if (now_seg && seg_info(now_seg)) seg_info(now_seg)->si_tc.mips16 = mips_opts.mips16 > 0;
}

// Filling the history with nops makes the next instruction free of hazards from earlier ones. Nops
// reserved for a noreorder region keep their present number, and waiting labels are dropped;
// mips_begin_mode does the same but keeps the labels.
void mips_no_prev_insn() {
  prev_nop_frag.fragment = nullptr;
  history.fill(current_nop());
  if (now_seg && seg_info(now_seg)) pending_labels().clear();
}

void mips_begin_mode() {
  prev_nop_frag.fragment = nullptr;
  history.fill(current_nop());
}

void mips16_mark_labels() {
  if (!mips_opts.mips16) return;
  for (as_symbol *label : pending_labels()) {
    elf_s_set_other(label, elf_s_get_other(label) | STO_MIPS16);
    // The odd address that marks MIPS16 code is given here only to labels that are neither weak,
    // external nor in another link-once section. The flag in st_other is set for all of them.
    if ((label->sy_value.X_add_number & 1) == 0 && !S_IS_WEAK(label) && !S_IS_EXTERNAL(label) &&
        !s_is_linkonce(label, now_seg)) {
      label->sy_value.X_add_number |= 1;
    }
  }
}

void mips_move_labels() {
  for (as_symbol *label : pending_labels()) {
    AS_ASSERT(S_GET_SEGMENT(label) == now_seg);
    symbol_set_frag(label, frag_now);
    S_SET_VALUE(label, frag_now_fix() + (mips_opts.mips16 ? 1 : 0));
  }
}

bool s_is_linkonce(as_symbol *sym, quv_section *section) {
  quv_section *symbol_section = S_GET_SEGMENT(sym);
  if (symbol_section == section || S_IS_LOCAL(sym)) return false;
  return std::string_view(symbol_section->name).starts_with(".gnu.linkonce") ||
         (symbol_section->flags & SEC_LINK_ONCE);
}

void mips_define_label(as_symbol *label) {
  pending_labels().push_back(label);
  dwarf2_emit_label(label);
}

// Pads for whatever instruction may come next, since none is known yet. The nops bypass emit_nop
// because the history is reset straight afterwards.
void mips_emit_delays() {
  if (!mips_opts.noreorder) {
    const int nops = nops_for_insn(history.data(), nullptr);
    if (nops > 0) {
      for (int i = 0; i < nops; ++i) {
        mips_insn_record nop = current_nop();
        add_fixed_insn(nop);
      }
      mips_move_labels();
    }
  }
  mips_no_prev_insn();
}

void start_noreorder() {
  if (mips_opts.noreorder == 0) {
    // Nothing placed before the region may be moved into a delay slot any more.
    for (mips_insn_record &entry : history) entry.fixed = true;
    const int nops = nops_for_insn(history.data(), nullptr);
    if (nops > 0) {
      if (mips_optimize != 0) {
        // Growing first keeps all the nops in the one frag recorded next, and frag_close below
        // ends that frag with them, so that shrinking it removes only nops.
        frag_grow(nops * (mips_opts.mips16 ? 2 : 4));
        prev_nop_frag = {frag_now, nops, 0, 0};
      }
      for (int i = 0; i < nops; ++i) {
        mips_insn_record nop = current_nop();
        add_fixed_insn(nop);
      }
      frag_close();
      mips_move_labels();
    }
    mips16_mark_labels();
    pending_labels().clear();
  }
  // The mode nests by count, and only the outermost start and end deal with the nops.
  ++mips_opts.noreorder;
  mips_any_noreorder = true;
}

void end_noreorder() {
  --mips_opts.noreorder;
  if (mips_opts.noreorder == 0 && prev_nop_frag.fragment) {
    // Drops the nops that no instruction of the region needed: with three held and one required, 8
    // bytes go in 32-bit code. The rest enter the history at their true distance.
    frag_shrink(prev_nop_frag.fragment,
                (prev_nop_frag.holds - prev_nop_frag.required) * (mips_opts.mips16 ? 2 : 4));
    insert_into_history(prev_nop_frag.since, prev_nop_frag.required, current_nop());
    prev_nop_frag.fragment = nullptr;
  }
}

void append_insn(mips_insn_record &insn, as_expression *address, const reloc_codes &codes_in) {
  reloc_codes codes = codes_in;
  mips16_mark_labels();

  // The second form of a macro is skipped, as the history describes the first.
  if (mips_relax.sequence != 2) {
    if (!mips_opts.noreorder) {
      // Without optimization the count is made for an unknown next instruction, not for this one.
      const int nops = mips_optimize ? nops_for_insn_or_target(history.data(), insn)
                                     : nops_for_insn(history.data(), nullptr);
      if (nops > 0) emit_hazard_nops(nops);
    } else if (prev_nop_frag.fragment) {
      settle_nop_frag(insn);
    }
  }

  // The line row comes after the hazard nops and before placement, so that it has the
  // instruction's own address.
  dwarf2_emit_insn(mips_opts.mips16 ? -1 : 0);
  place_insn(insn, address, codes);

  if (address && codes[0] <= QUV_RELOC_UNUSED) {
    if (is_constant(*address)) {
      // An aligned constant target keeps a fixup while branch relaxation is on. A misaligned one
      // goes to fold_constant_address, which reports it.
      if (codes[0] == QUV_RELOC_16_PCREL_S2 && mips_relax_branch &&
          (address->X_add_number & 3) == 0) {
        make_fixups(insn, *address, codes);
      } else {
        fold_constant_address(insn, *address, codes[0]);
      }
    } else if (codes[0] != QUV_RELOC_UNUSED) {
      make_fixups(insn, *address, codes);
    } else if (!mips_opts.mips16 && codes_in[0] == QUV_RELOC_UNUSED) {
      as_bad(_("a relocation operator is needed for a symbolic operand"));
    }
  }
  // place_insn may have left the bytes unwritten, so they go in once the operand is folded. The
  // register record needs that opcode too, and both steps come before the swap.
  install_insn(insn);
  record_register_use(insn);
  fill_delay_slot(insn);
  // The list is emptied last because can_swap_branch_p has to see the labels standing at this
  // instruction.
  pending_labels().clear();
}
