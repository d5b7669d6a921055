// Pipeline hazards: how many instructions must separate two instructions on the selected
// processor, including the workarounds for processor errata.
//
// A missing later instruction stands for any instruction at all: it reads every register and has
// every property, so the count is the worst case.

#include <cstring>

#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"

// Pairs of instructions are turned into counts of nops by testing the property bits of the earlier
// one against the registers and properties of the later one. insns_between holds the pair rules,
// and nops_for_insn applies them to recent history, newest entry first. nops_for_sequence and
// nops_for_insn_or_target reuse that count for code whose successor is unknown. Processor, ISA and
// fix options come from shared globals, so the same pair can give different counts under different
// options. In the map, 32 marks a register without a three-bit MIPS16 number; register 16 maps to
// 0.
const std::array<int, 32> mips32_to_16_reg_map = {
    32, 32, 2,  3,  4,  5,  6,  7,  32, 32, 32, 32, 32, 32, 32, 32,
    0,  1,  32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
};

namespace {

constexpr int vr4120_no_class = 6;

// Classes 0 to 5 serve both as index into vr4120_conflicts and as bit number within an entry, so
// the two uses must stay in step. Prefix tests also take in variants such as multu.
int classify_vr4120_insn(std::string_view name) {
  if (name.starts_with("macc")) return 0;
  if (name.starts_with("dmacc")) return 1;
  if (name.starts_with("mult")) return 2;
  if (name.starts_with("dmult")) return 3;
  if (name.find("div") != std::string_view::npos) return 4;
  if (name == "mtlo" || name == "mthi") return 5;
  return vr4120_no_class;
}

uint32_t pinfo_of(const mips_insn_record *insn) {
  // All bits set makes each property test on a missing instruction succeed.
  return insn ? insn->opcode_row->pinfo : 0xffffffff;
}

bool uses_gpr(const mips_insn_record *insn, unsigned reg) {
  return !insn || insn_uses_reg(*insn, reg, 0);
}

bool uses_fpr(const mips_insn_record *insn, unsigned reg) {
  return !insn || insn_uses_reg(*insn, reg, 1);
}

bool is_eret(const mips_insn_record &insn) {
  return insn.insn_opcode == 0x42000018 || insn.insn_opcode == 0x4200001f;
}

/// The rule for a delayed write of a coprocessor register.
int coprocessor_write_hazard(const mips_insn_record &a, const mips_insn_record *b) {
  const uint32_t pa = a.opcode_row->pinfo, pb = pinfo_of(b);
  if (pa & PI_WRITE_FT) return uses_fpr(b, insn_field(a, 16, 0x1f)) ? 1 : 0;
  if (pa & PI_WRITE_FS) return uses_fpr(b, insn_field(a, 11, 0x1f)) ? 1 : 0;
  // A condition-code write needs two instructions before a reader; the register cases above return
  // first.
  if ((pa & PI_WRITE_CC) && (pb & PI_READ_CC)) return 2;
  return (pb & PI_COP) ? 1 : 0;
}

int rt_hazard(const mips_insn_record &a, const mips_insn_record *b) {
  AS_ASSERT(a.opcode_row->pinfo & PI_WRITE_RT);
  return uses_gpr(b, insn_field(a, 16, 0x1f)) ? 1 : 0;
}

int insns_between(const mips_insn_record &a, const mips_insn_record *b) {
  const uint32_t pa = a.opcode_row->pinfo, pb = pinfo_of(b);
  const int isa = mips_opts.isa, arch = mips_opts.arch;

  const bool interlocks_hilo = isa >= 6 || arch == 4010 || arch == 5500 || arch == 7000 ||
                               arch == 10000 || arch == 12000 || arch == 14000 || arch == 16000;
  // LO and HI are matched separately: reading LO and then writing HI is no conflict here.
  if (!interlocks_hilo &&
      (((pa & PI_READ_LO) && (pb & PI_WRITE_LO)) || ((pa & PI_READ_HI) && (pb & PI_WRITE_HI)))) {
    return 2;
  }
  if (mips_7000_hilo_fix && (pa & (PI_READ_HI | PI_READ_LO)) &&
      uses_gpr(b, insn_field(a, 11, 0x1f))) {
    return 2;
  }
  if (mips_fix_24k && is_eret(a) && (!b || is_eret(*b) || (pb & PI_ANY_BRANCH))) return 1;
  if (mips_fix_vr4120) {
    const int ca = classify_vr4120_insn(a.opcode_row->name);
    // With mult (class 2) followed by div (class 4), bit 4 of entry 2 decides. A missing successor
    // conflicts as soon as the entry has a bit set.
    if (ca != vr4120_no_class && vr4120_conflicts[ca] != 0 &&
        (!b || (vr4120_conflicts[ca] >> classify_vr4120_insn(b->opcode_row->name) & 1))) {
      return 1;
    }
  }
  // The errata rules above also apply to MIPS16 code; the delay rules below do not.
  if (mips_opts.mips16) return 0;

  const bool early = isa >= 1 && isa <= 3 && arch != 4300;
  if (isa == 1 && arch != 3900 && (pa & PI_LOAD_DELAY)) return rt_hazard(a, b);
  if (early && (pa & PI_COP_LOAD_DELAY)) return rt_hazard(a, b);
  if (early && (pa & PI_COP_MOVE_DELAY)) return coprocessor_write_hazard(a, b);
  if (isa == 1 && (pa & PI_COP_MEM_DELAY)) return coprocessor_write_hazard(a, b);
  if (early && (pa & PI_WRITE_CC) && (pb & PI_READ_CC)) return 1;
  return 0;
}

/// The VR4130 needs four instructions between mfhi or mflo and a write of HI or LO.
int vr4130_nops(const mips_insn_record *hist, const mips_insn_record *insn) {
  if (insn) {
    const uint32_t p = insn->opcode_row->pinfo;
    if (!(p & (PI_WRITE_HI | PI_WRITE_LO))) return 0;
    if (insn->opcode_row->name == "mtlo" || insn->opcode_row->name == "mthi") return 0;
  }
  // The nearest read of HI or LO decides. Found at hist[1], it already has one instruction after
  // it, so three nops remain.
  for (int i = 0; i < 4; ++i) {
    if (!(hist[i].opcode_row->pinfo & (PI_READ_HI | PI_READ_LO))) continue;
    const unsigned reg = mips_opts.mips16 ? mips16_to_32_reg_map[insn_field(hist[i], 8, 7)]
                                          : insn_field(hist[i], 11, 0x1f);
    if (insn && insn_uses_reg(*insn, reg, 0)) return 0;
    // An instruction in between that reads the mfhi or mflo result also removes the need for nops.
    for (int j = 0; j < i; ++j) {
      if (insn_uses_reg(hist[j], reg, 0)) return 0;
    }
    return 4 - i;
  }
  return 0;
}

}  // namespace

bool insn_uses_reg(const mips_insn_record &insn, unsigned reg, int kind) {
  const uint32_t pinfo = insn.opcode_row->pinfo;
  if (kind == 1) {
    AS_ASSERT(!mips_opts.mips16);
    // Clearing bit 0 compares even/odd register pairs, so a read of $f4 also counts as a use of
    // $f5.
    return ((pinfo & PI_READ_FS) && (insn_field(insn, 11, 0x1f) & ~1u) == (reg & ~1u)) ||
           ((pinfo & PI_READ_FT) && (insn_field(insn, 16, 0x1f) & ~1u) == (reg & ~1u));
  }
  if (kind == 2) {
    AS_ASSERT(mips_opts.mips16);
    reg = mips16_to_32_reg_map[reg & 7];
  }
  // Register 0 is constant and carries no dependency.
  if (reg == 0) return false;
  if (!mips_opts.mips16) {
    return ((pinfo & PI_READ_RS) && insn_field(insn, 21, 0x1f) == reg) ||
           ((pinfo & PI_READ_RT) && insn_field(insn, 16, 0x1f) == reg);
  }
  auto mapped = [&](int shift) { return mips16_to_32_reg_map[insn_field(insn, shift, 7)] == reg; };
  return ((pinfo & M16_READ_X) && mapped(8)) || ((pinfo & M16_READ_Y) && mapped(5)) ||
         ((pinfo & M16_READ_Z) && mapped(0)) || ((pinfo & M16_READ_T) && reg == 24) ||
         ((pinfo & M16_READ_SP) && reg == SP) || ((pinfo & M16_READ_R31) && reg == RA) ||
         ((pinfo & M16_READ_GPR_X) && insn_field(insn, 0, 0x1f) == reg);
}

bool reg_needs_delay(unsigned reg) {
  if (mips_opts.noreorder) return false;
  const mips_insn_record &prev = history[0];
  const uint32_t pinfo = prev.opcode_row->pinfo;
  // These conditions repeat the two load-delay rules of insns_between and must change together
  // with them.
  const bool shadow = (mips_opts.isa == 1 && mips_opts.arch != 3900 && (pinfo & PI_LOAD_DELAY)) ||
                      (mips_opts.isa >= 1 && mips_opts.isa <= 3 && mips_opts.arch != 4300 &&
                       (pinfo & PI_COP_LOAD_DELAY));
  if (!shadow) return false;
  AS_ASSERT(pinfo & PI_WRITE_RT);
  return insn_field(prev, 16, 0x1f) == reg;
}

int nops_for_insn(const mips_insn_record *hist, const mips_insn_record *insn) {
  int nops = 0;
  // hist[1] already has hist[0] behind it, hence the minus i. mflo at hist[1] before a write of LO
  // needs 2 - 1 = 1 nop. No pair rule exceeds 2, so two entries are enough.
  for (int i = 0; i < 2; ++i) nops = std::max(nops, insns_between(hist[i], insn) - i);
  if (mips_fix_vr4130) nops = std::max(nops, vr4130_nops(hist, insn));
  return nops;
}

int nops_for_sequence(int count, const mips_insn_record *hist, const mips_insn_record *a,
                      const mips_insn_record *b) {
  std::array<mips_insn_record, 4> buffer;
  int n = 0;
  if (count == 2) buffer[n++] = *b;
  buffer[n++] = *a;
  // The buffer is newest first: b, a, then as much of hist as fits. All four entries must be
  // filled because vr4130_nops reads that far.
  for (int i = 0; n < 4; ++i) buffer[n++] = hist[i];
  return nops_for_insn(buffer.data(), nullptr);
}

int nops_for_insn_or_target(const mips_insn_record *hist, const mips_insn_record &insn) {
  int nops = nops_for_insn(hist, &insn);
  const uint32_t pinfo = insn.opcode_row->pinfo;
  if (pinfo & PI_ANY_BRANCH) {
    const mips_insn_record &nop = mips_opts.mips16 ? mips16_nop_insn : nop_insn;
    // The instruction at the target is unknown, so the worst case is taken after the branch and a
    // nop in its delay slot. With the VR4130 fix, an mflo just before the branch lands at index 2
    // and asks for 4 - 2 = 2 nops.
    nops = std::max(nops, nops_for_sequence(2, hist, &insn, &nop));
  } else if (mips_opts.mips16 && (pinfo & M16_BRANCH)) {
    nops = std::max(nops, nops_for_sequence(1, hist, &insn));
  }
  return nops;
}
