// Reading MIPS and MIPS16 prologues: the stack adjustment, the frame pointer and the register
// saves, from whatever supplies the instructions.

#include <algorithm>
#include <cstring>

#include "zox/arch/mips/mips_tdep.h"
#include "zox/base/errors.h"

namespace {

/// The longest prologue that is read.
constexpr CORE_ADDR max_prologue_bytes = 200;

// MIPS16 instructions name a register in three bits. The index is that field and the entry is the
// full register number, so field 0 is register 16 and field 7 is register 7.
constexpr int mips16_to_32_reg[8] = {16, 17, 2, 3, 4, 5, 6, 7};

/// What a scan of either instruction set keeps as it goes.
class prologue_state {
public:
  explicit prologue_state(const mips_scan_source &source) : source_(source) {
    // Without frame registers the scan starts from a stack pointer of 0, so the addresses it
    // records are plain offsets from the stack pointer.
    sp = has_frame() ? source.frame_register(MIPS_SP_REGNUM) : 0;
    reset_saved_regs();
  }

  bool has_frame() const { return bool(source_.frame_register); }
  LONGEST frame_register(int regnum) const { return source_.frame_register(regnum); }

  /// Only the first save of a register counts.
  void set_reg_offset(int regnum, CORE_ADDR addr) {
    if (!source_.record_saves) return;
    // -1 marks a register with no save seen yet; reset_saved_regs puts the mark back when a scan
    // starts over.
    if (result.saved[regnum] == -1) result.saved[regnum] = static_cast<LONGEST>(addr);
  }

  void reset_saved_regs() { std::fill(std::begin(result.saved), std::end(result.saved), -1); }

  CORE_ADDR sp = 0;
  mips_prologue result;

private:
  // Held by reference, so the source must outlive the state. Both analyzers meet this by passing
  // on their caller's argument.
  const mips_scan_source &source_;
};

/// An immediate of a MIPS16 instruction, or the whole extended one when an EXTEND precedes it.
LONGEST mips16_get_imm(unsigned prev_inst, unsigned inst, int nbits, int scale, bool is_signed) {
  // EXTEND supplies bits 15 to 11 in its low five bits and bits 10 to 5 in place; the instruction
  // itself gives bits 4 to 0. The result is signed and unscaled whatever the other arguments say:
  // 0xf71f before 0x6300 gives 0xff00, which is -256.
  if ((prev_inst & 0xf800) == 0xf000) {
    LONGEST offset = ((prev_inst & 0x1f) << 11) | (prev_inst & 0x7e0);
    if (offset & 0x8000) offset -= 0x10000;
    return offset | (inst & 0x1f);
  }
  LONGEST value = inst & ((1u << nbits) - 1);
  // For example 0x63fc, read with 8 bits and a scale of 8, holds 252; its top bit is set, so it
  // becomes -4 and the result is -32.
  if (is_signed && (value & (LONGEST(1) << (nbits - 1)))) value -= LONGEST(1) << nbits;
  return value * scale;
}

}  // namespace

mips_prologue mips32_analyze_prologue(const mips_scan_source &source, CORE_ADDR start,
                                      CORE_ADDR limit) {
  prologue_state state(source);
  mips_prologue &result = state.result;
  int regsize = source.abi_regsize;
  limit = std::min(limit, start + max_prologue_bytes);
  CORE_ADDR frame_addr = 0;
  CORE_ADDR end_prologue_addr = 0;
  bool seen_sp_adjust = false;
  int load_immediate_bytes = 0;
  CORE_ADDR cur_pc;

  // When the frame pointer shows that the stack grew after the prologue, the saves are measured
  // again from where the stack pointer stood then, and the scan starts over.
  for (bool rescan = true; rescan;) {
    // There are at most two passes: a rescan needs frame_reg to be the stack pointer still, and it
    // is changed before the rescan is asked for. The frame size restarts at 0 so that no
    // adjustment is added twice.
    rescan = false;
    result.frame_size = 0;
    for (cur_pc = start; cur_pc < limit; cur_pc += 4) {
      ULONGEST inst = source.fetch(cur_pc) & 0xffffffff;
      unsigned high = inst >> 16;
      unsigned low = inst & 0xffff;
      int reg = high & 0x1f;
      if (high == 0x27bd || high == 0x23bd || high == 0x67bd) {
        if (low & 0x8000) {
          // The immediate is negative in 16 bits: 0x27bdffe0 has a low half of 0xffe0, which adds
          // 32 to the frame size.
          result.frame_size += 0x10000 - low;
          seen_sp_adjust = true;
        } else {
          break;  // The stack is being given back: the epilogue.
        }
      } else if (((high & 0xffe0) == 0xafa0 && regsize == 4) ||
                 ((high & 0xffe0) == 0xffa0 && regsize == 8)) {
        // A store counts here if its width matches the ABI's register size. An sp-based integer
        // store of the other width reaches the last branch and ends the prologue.
        state.set_reg_offset(reg, state.sp + low);
      } else if (high == 0x27be) {
        if (LONGEST(low) != result.frame_size) {
          frame_addr = state.sp + low;
        } else if (state.has_frame() && result.frame_reg == MIPS_SP_REGNUM) {
          result.frame_reg = MIPS_FP_REGNUM;
          frame_addr = state.frame_register(MIPS_FP_REGNUM);
          // With a stack pointer of 0x1000 now, an offset of 0x20 and a frame pointer of 0x1120,
          // the difference is 0x100. The stack pointer was therefore 0x1100 when the prologue
          // stored the registers, and the saves must be measured from there.
          uint32_t alloca_adjust = static_cast<uint32_t>(frame_addr - (state.sp + low));
          if (alloca_adjust != 0) {
            state.sp += alloca_adjust;
            state.reset_saved_regs();
            rescan = true;
            break;
          }
        }
      } else if (inst == 0x03a0f021 || inst == 0x03a0f025 || inst == 0x03a0f02d) {
        if (state.has_frame() && result.frame_reg == MIPS_SP_REGNUM) {
          result.frame_reg = MIPS_FP_REGNUM;
          frame_addr = state.frame_register(MIPS_FP_REGNUM);
          // This form copies the stack pointer without an offset, so the frame pointer itself is
          // the value the saves are measured from.
          uint32_t alloca_adjust = static_cast<uint32_t>(frame_addr - state.sp);
          if (alloca_adjust != 0) {
            state.sp = frame_addr;
            state.reset_saved_regs();
            rescan = true;
            break;
          }
        }
      } else if ((high & 0xffe0) == 0xafc0 && regsize == 4) {
        state.set_reg_offset(reg, frame_addr + low);
      } else if ((high & 0xffe0) == 0xe7a0 || (high & 0xf3e0) == 0xa3c0 ||
                 (inst & 0xff9f07ff) == 0x00800021 || high == 0x3c1c || high == 0x279c ||
                 inst == 0x0399e021 || inst == 0x033ce021) {
        // Still the prologue, with nothing to record.
      } else if (!seen_sp_adjust && end_prologue_addr == 0 &&
                 (high == 0x3c01 || high == 0x3c08 || high == 0x3421 || high == 0x3508 ||
                  high == 0x3401 || high == 0x3408)) {
        // Building a frame size too large for an immediate. Only loads inside the prologue are
        // taken back out of it: the same instructions in the body load constants, and counting
        // them would move the end before the function's start.
        load_immediate_bytes += 4;
      } else {
        // The first instruction that matches nothing above fixes the end, but the scan goes on, so
        // register saves mixed in with the body's first instructions are still recorded.
        if (end_prologue_addr == 0) end_prologue_addr = cur_pc;
        if ((inst & 0x1c000000) == 0 && (inst & 0x3f) == 8) break;  // A jump through a register.
      }
    }
  }

  if (state.has_frame()) {
    // Adding the frame size undoes the adjustment: a stack pointer of 0x1000 and a frame size of
    // 32 give a base of 0x1020.
    result.base = state.frame_register(result.frame_reg) + result.frame_size;
  }
  if (end_prologue_addr == 0) end_prologue_addr = cur_pc;
  // The constants did not turn out to be a frame size, so they are handed back to the body: two
  // such loads move the end back by 8 bytes.
  if (load_immediate_bytes != 0 && !seen_sp_adjust) end_prologue_addr -= load_immediate_bytes;
  result.end = end_prologue_addr;
  return result;
}

mips_prologue mips16_analyze_prologue(const mips_scan_source &source, CORE_ADDR start,
                                      CORE_ADDR limit) {
  // Both tables are indexed by the four-bit argument field of an extended SAVE: the first gives
  // the arguments stored, the second the argument registers saved as statics. Field 9 means two
  // arguments and one static; 15 is invalid in both.
  static constexpr int args_table[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 0, 3, 3, 4, -1};
  static constexpr int astatic_table[16] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 4, 0, 1, 0, -1};
  prologue_state state(source);
  mips_prologue &result = state.result;
  int regsize = source.abi_regsize;
  limit = std::min(limit, start + max_prologue_bytes);
  CORE_ADDR frame_addr = 0;
  CORE_ADDR end_prologue_addr = 0;
  unsigned inst = 0, prev_inst = 0;
  unsigned entry_inst = 0;
  ULONGEST save_inst = 0;
  int extend_bytes = 0, prev_extend_bytes = 0;
  CORE_ADDR cur_pc;

  for (cur_pc = start; cur_pc < limit; cur_pc += 2) {
    prev_inst = inst;
    inst = source.fetch(cur_pc) & 0xffff;
    if ((inst & 0xf800) == 0xf000) {
      extend_bytes = 2;
      // The EXTEND stays in inst, so the next turn sees it as prev_inst and can combine the two
      // halves.
      continue;
    }
    prev_extend_bytes = extend_bytes;
    extend_bytes = 0;
    if ((inst & 0xff00) == 0x6300 || (inst & 0xff00) == 0xfb00) {
      LONGEST offset = mips16_get_imm(prev_inst, inst, 8, 8, true);
      if (offset < 0)
        result.frame_size -= offset;
      else
        break;  // The epilogue.
    } else if ((inst & 0xf800) == 0xd000) {
      int reg = mips16_to_32_reg[(inst >> 8) & 7];
      state.set_reg_offset(reg, state.sp + mips16_get_imm(prev_inst, inst, 8, 4, false));
    } else if ((inst & 0xff00) == 0xf900) {
      int reg = mips16_to_32_reg[(inst >> 5) & 7];
      state.set_reg_offset(reg, state.sp + mips16_get_imm(prev_inst, inst, 5, 8, false));
    } else if ((inst & 0xff00) == 0x6200) {
      state.set_reg_offset(MIPS_RA_REGNUM, state.sp + mips16_get_imm(prev_inst, inst, 8, 4, false));
    } else if ((inst & 0xff00) == 0xfa00) {
      state.set_reg_offset(MIPS_RA_REGNUM, state.sp + mips16_get_imm(prev_inst, inst, 8, 8, false));
    } else if (inst == 0x673d) {
      frame_addr = state.sp;
      result.frame_reg = 17;
    } else if ((inst & 0xff00) == 0x0100) {
      LONGEST offset = mips16_get_imm(prev_inst, inst, 8, 4, false);
      frame_addr = state.sp + offset;
      result.frame_reg = 17;
      // Register 17 then points this far above the stack pointer, and the base calculation at the
      // end has to take the distance off again.
      result.frame_adjust = offset;
    } else if ((inst & 0xff00) == 0xd900) {
      int reg = mips16_to_32_reg[(inst >> 5) & 7];
      state.set_reg_offset(reg, frame_addr + mips16_get_imm(prev_inst, inst, 5, 4, false));
    } else if ((inst & 0xff00) == 0x7900) {
      int reg = mips16_to_32_reg[(inst >> 5) & 7];
      state.set_reg_offset(reg, frame_addr + mips16_get_imm(prev_inst, inst, 5, 8, false));
    } else if ((inst & 0xf81f) == 0xe809 && (inst & 0x700) != 0x700) {
      entry_inst = inst;
    } else if ((inst & 0xff80) == 0x6480) {
      save_inst = inst;
      // The EXTEND goes into the upper 16 bits. A zero upper half later tells that SAVE stood
      // alone.
      if (prev_extend_bytes) save_inst |= ULONGEST(prev_inst) << 16;
    } else if ((inst & 0xf800) == 0x1800) {
      cur_pc += 2;  // A 32-bit call: skip its second half.
    } else if ((inst & 0xff1c) == 0x6704) {
      // Moving an argument register: still the prologue.
    } else if (end_prologue_addr == 0) {
      // The end must fall on the EXTEND, not between it and the instruction it belongs to.
      end_prologue_addr = cur_pc - prev_extend_bytes;
    }
  }

  if (entry_inst != 0) {
    int areg_count = (entry_inst >> 8) & 7;
    int sreg_count = (entry_inst >> 6) & 3;
    result.frame_size += 32;
    // ENTRY stores relative to the stack pointer as it was before the prologue. That is known once
    // the whole frame size is, which is why the instruction is kept until after the loop. If later
    // code took 64 bytes more, the old value is 96 above the present one.
    state.sp += result.frame_size;
    LONGEST offset = 0;
    for (int reg = 4; reg < areg_count + 4; ++reg) {
      state.set_reg_offset(reg, state.sp + offset);
      offset += regsize;
    }
    // The arguments went upwards from the old stack pointer; the return address and then registers
    // 16 and up go downwards from just below it.
    offset = -4;
    if (entry_inst & 0x20) {
      state.set_reg_offset(MIPS_RA_REGNUM, state.sp + offset);
      offset -= regsize;
    }
    for (int reg = 16; reg < sreg_count + 16; ++reg) {
      state.set_reg_offset(reg, state.sp + offset);
      offset -= regsize;
    }
  }

  if (save_inst != 0 && regsize == 4) {
    int aregs = (save_inst >> 16) & 0xf;
    int xsregs = (save_inst >> 24) & 7;
    int args = args_table[aregs];
    int astatic = astatic_table[aregs];
    if (args < 0) {
      warning(_("Invalid number of argument registers encoded in SAVE."));
      args = 0;
    }
    if (astatic < 0) {
      warning(_("Invalid number of static registers encoded in SAVE."));
      astatic = 0;
    }
    LONGEST units = ((save_inst >> 16) & 0xf0) | (save_inst & 0xf);
    // The size is in units of 8 bytes. A lone SAVE with a size field of 0 means 16 units, or 128
    // bytes, while an extended one with 0 means no space at all.
    if (units == 0 && (save_inst >> 16) == 0) units = 16;
    result.frame_size += units * 8;
    state.sp += result.frame_size;
    LONGEST offset = 0;
    for (int reg = 4; reg < 4 + args; ++reg) {
      state.set_reg_offset(reg, state.sp + offset);
      offset += 4;
    }
    offset = -4;
    // Each save takes the next word down, so the calls below must stay in this order: leaving one
    // out or swapping two would shift the addresses of those after it.
    auto save_next = [&](int reg) {
      state.set_reg_offset(reg, state.sp + offset);
      offset -= 4;
    };
    if (save_inst & 0x40) save_next(MIPS_RA_REGNUM);
    if (xsregs == 7) save_next(MIPS_FP_REGNUM);
    // Values 1 to 6 stand for registers 18 up to 17 plus the value, so 3 saves 20, 19 and 18.
    // Value 7 saves 23 down to 18 after the frame pointer. With 0 the loop does not run.
    int top = xsregs == 7 ? 23 : xsregs >= 1 ? 17 + xsregs : 0;
    for (int reg = top; reg >= 18; --reg) save_next(reg);
    if (save_inst & 0x10) save_next(17);
    if (save_inst & 0x20) save_next(16);
    // Statics are taken from the last argument register down: two of them are registers 7 and 6.
    for (int i = 0, reg = 7; i < astatic; ++i, --reg) save_next(reg);
  }

  // With a stack pointer of 0x1000, a frame size of 64 and register 17 set 16 above it, the base
  // is 0x1010 + 64 - 16 = 0x1040.
  if (state.has_frame())
    result.base = state.frame_register(result.frame_reg) + result.frame_size - result.frame_adjust;
  result.end = end_prologue_addr != 0 ? end_prologue_addr : cur_pc;
  return result;
}
