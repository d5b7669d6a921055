// Stepping by breakpoints: the address an instruction goes to next, and the atomic sequences
// (a load-linked to its store-conditional) that must be stepped over whole.  The vector does not
// install this; it is for targets that cannot step.

#include "zox/arch/mips/mips_tdep.h"
#include "zox/arch/target_integers.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/frame/frame.h"
#include "zox/target/memory.h"

namespace {

constexpr int mips16_to_32_reg[8] = {16, 17, 2, 3, 4, 5, 6, 7};

ULONGEST fetch(zoxarch *arch, CORE_ADDR addr, int size) {
  zox_byte buf[4];
  read_memory(addr, {buf, size_t(size)});
  return extract_unsigned_integer({buf, size_t(size)}, zoxarch_byte_order_for_code(arch));
}

LONGEST reg(frame_info *frame, int raw) {
  return get_frame_register_signed(frame, zoxarch_num_regs(get_frame_arch(frame)) + raw);
}

CORE_ADDR branch_target(CORE_ADDR pc, uint32_t inst) {
  return pc + 4 + (static_cast<int16_t>(inst & 0xffff) * 4LL);
}

/// Where a 32-bit instruction at pc goes, past any delay slot.
CORE_ADDR mips32_next_pc(frame_info *frame, CORE_ADDR pc) {
  zoxarch *arch = get_frame_arch(frame);
  uint32_t inst = fetch(arch, pc, 4);
  int op = inst >> 26, rs = (inst >> 21) & 0x1f, rt = (inst >> 16) & 0x1f;
  auto taken = [&](bool condition) { return condition ? branch_target(pc, inst) : pc + 8; };
  switch (op) {
  case 0:
    if ((inst & 0x3f) == 8 || (inst & 0x3f) == 9) return reg(frame, rs);  // jr, jalr
    return pc + 4;
  case 1:
    switch (rt) {
    case 0:
    case 2:
    case 16:
    case 18: return taken(reg(frame, rs) < 0);
    case 1:
    case 3:
    case 17:
    case 19: return taken(reg(frame, rs) >= 0);
    default: return pc + 4;
    }
  case 2:
  case 3: return ((pc + 4) & ~CORE_ADDR(0x0fffffff)) | ((inst & 0x03ffffff) << 2);
  case 4:
  case 20: return taken(reg(frame, rs) == reg(frame, rt));
  case 5:
  case 21: return taken(reg(frame, rs) != reg(frame, rt));
  case 6:
  case 22: return taken(reg(frame, rs) <= 0);
  case 7:
  case 23: return taken(reg(frame, rs) > 0);
  case 17:
    if (rs == 8) {  // bc1f, bc1t and their likely forms
      int cc = (inst >> 18) & 7;
      bool tf = (inst >> 16) & 1;
      ULONGEST fcsr = get_frame_register_unsigned(frame, zoxarch_num_regs(arch) +
                                                             mips_regnum(arch)->fp_control_status);
      bool bit = (fcsr >> (cc == 0 ? 23 : 24 + cc)) & 1;
      return taken(bit == tf);
    }
    return pc + 4;
  default: return pc + 4;
  }
}

/// Where a MIPS16 instruction at pc (bit 0 set) goes.
CORE_ADDR mips16_next_pc(frame_info *frame, CORE_ADDR pc) {
  zoxarch *arch = get_frame_arch(frame);
  CORE_ADDR addr = unmake_mips16_addr(pc);
  unsigned inst = fetch(arch, addr, 2);
  bool extended = (inst >> 11) == 0x1e;
  unsigned extend = 0;
  if (extended) {
    extend = inst;
    inst = fetch(arch, addr + 2, 2);
  }
  int size = extended ? 4 : 2;
  CORE_ADDR next = pc + size;
  auto offset = [&](int bits) -> LONGEST {
    if (extended) {
      LONGEST imm = ((extend & 0x1f) << 11) | (extend & 0x7e0) | (inst & 0x1f);
      return static_cast<int16_t>(imm) * 2LL;
    }
    LONGEST imm = inst & ((1u << bits) - 1);
    if (imm & (1LL << (bits - 1))) imm -= 1LL << bits;
    return imm * 2;
  };
  switch (inst >> 11) {
  case 0x02: return next + offset(11);  // b
  case 0x04: return reg(frame, mips16_to_32_reg[(inst >> 8) & 7]) == 0 ? next + offset(8) : next;
  case 0x05: return reg(frame, mips16_to_32_reg[(inst >> 8) & 7]) != 0 ? next + offset(8) : next;
  case 0x0c:
    if (((inst >> 8) & 7) == 0) return reg(frame, 24) == 0 ? next + offset(8) : next;
    if (((inst >> 8) & 7) == 1) return reg(frame, 24) != 0 ? next + offset(8) : next;
    return next;
  case 0x03: {  // jal, jalx: 32 bits, then a delay slot
    unsigned low = fetch(arch, addr + 2, 2);
    CORE_ADDR target = ((pc + 4) & ~CORE_ADDR(0x0fffffff)) |
                       ((((inst & 0x1f) << 21) | (((inst >> 5) & 0x1f) << 16) | low) << 2);
    bool jalx = inst & 0x400;
    return jalx ? unmake_mips16_addr(target) : target | 1;
  }
  case 0x1d:
    if ((inst & 0xff) == 0) {  // jr rx, jr ra, jalr
      switch ((inst >> 5) & 7) {
      case 0:
      case 2: return reg(frame, mips16_to_32_reg[(inst >> 8) & 7]);
      case 1: return reg(frame, MIPS_RA_REGNUM);
      }
    }
    return next;
  default: return next;
  }
}

/// Breakpoints past an atomic sequence that starts at pc; false when there is none to handle.
bool deal_with_atomic_sequence(frame_info *frame, CORE_ADDR pc) {
  zoxarch *arch = get_frame_arch(frame);
  uint32_t inst = fetch(arch, pc, 4);
  if ((inst >> 26) != 0x30 && (inst >> 26) != 0x34) return false;  // ll, lld
  constexpr int atomic_sequence_length = 16;
  CORE_ADDR loc = pc;
  CORE_ADDR branch_bp = 0;
  bool found_sc = false;
  for (int count = 0; count < atomic_sequence_length; ++count) {
    loc += 4;
    inst = fetch(arch, loc, 4);
    int op = inst >> 26;
    if (op == 2 || op == 3 || (op == 0 && ((inst & 0x3f) == 8 || (inst & 0x3f) == 9)))
      return false;  // a jump leaves the sequence: step normally
    bool branch = op == 1 || (op >= 4 && op <= 7) || (op >= 20 && op <= 23) ||
                  ((op == 17 || op == 18) && ((inst >> 21) & 0x1f) == 8);
    if (branch) {
      if (branch_bp != 0) return false;  // more than one branch
      branch_bp = branch_target(loc, inst);
    }
    if (op == 0x38 || op == 0x3c) {  // sc, scd
      found_sc = true;
      break;
    }
  }
  if (!found_sc) return false;
  CORE_ADDR after = loc + 4;
  address_space *aspace = get_frame_address_space(frame);
  insert_single_step_breakpoint(arch, aspace, after);
  if (branch_bp != 0 && !(branch_bp > pc && branch_bp <= after))
    insert_single_step_breakpoint(arch, aspace, branch_bp);
  return true;
}

}  // namespace

int mips_software_single_step(frame_info *frame) {
  CORE_ADDR pc = get_frame_pc(frame);
  if (!mips_pc_is_mips16(pc) && deal_with_atomic_sequence(frame, pc)) return 1;
  CORE_ADDR next = mips_pc_is_mips16(pc) ? mips16_next_pc(frame, pc) : mips32_next_pc(frame, pc);
  insert_single_step_breakpoint(get_frame_arch(frame), get_frame_address_space(frame), next);
  return 1;
}
