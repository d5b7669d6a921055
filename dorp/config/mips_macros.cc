// Macros that compute in registers: immediate arithmetic, comparisons, branches on comparisons,
// division and multiplication with their checks, rotations and constants.
//
// Sequences whose branches skip a fixed number of bytes are assembled in noreorder mode of
// their own, so that nothing moves into them.

#include <string>

#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"

namespace {

/// What every expansion knows: the operands in the matched bits and the temporary.
struct macro_frame {
  mips_insn_record &insn;
  int treg, dreg, sreg;
  // Number of the register the expansions use as their temporary. It is 0 when none is available,
  // which macro() turns into an error if the expansion set used_at.
  int at;
  // Set by the code that writes the temporary, before or right beside the instruction doing so. An
  // expansion that adds a use of m.at must set it too, or a clash with ".set noat" goes
  // unreported.
  int used_at = 0;
  std::string name;
  as_expression scratch = constant_expression(1);
};

bool gpr32() { return !have_64bit_gprs(); }
int64_t reg_min() { return gpr32() ? -0x80000000ll : INT64_MIN; }
int64_t reg_max() { return gpr32() ? 0x7fffffffll : INT64_MAX; }

bool rotates_available() {
  return mips_opts.isa == 7 || mips_opts.isa == 9 || mips_opts.smartmips > 0 ||
         mips_opts.arch == 5400 || mips_opts.arch == 5500;
}
// Kept apart from rotates_available() because some targets, such as isa 7 or smartmips, pass the
// 32-bit test without passing this one.
bool drotates_available() {
  return mips_opts.isa == 9 || mips_opts.arch == 5400 || mips_opts.arch == 5500;
}
bool octeon() { return mips_opts.arch == 6501; }

void load_imm_at(macro_frame &m, bool dbl) {
  m.used_at = 1;
  load_register(m.at, &imm_expr, dbl);
}

// Emits an instruction whose immediate is a value fixed by the expansion, not the user's imm_expr.
// The value travels as a constant expression through the low 16-bit relocation operand, so it must
// fit the instruction's 16-bit field.
void build_imm(const char *name, const char *fmt, int t, int s, int64_t value) {
  as_expression ex = constant_expression(value);
  macro_build(&ex, name, fmt, {t, s, QUV_RELOC_LO16});
}

void branch(const char *name, const char *fmt, std::initializer_list<macro_arg> regs) {
  macro_build(&offset_expr, name, fmt, regs);
}

// Plain "b" serves the likely forms as well: a taken branch runs its delay slot in both cases, so
// the two behave alike when the condition always holds.
void always_true(macro_frame &m) {
  as_warn(_("Branch %s is always true"), m.name.c_str());
  macro_build(&offset_expr, "b", "p", {});
}

// The two forms differ in their delay slot. An ordinary branch that isn't taken still runs the
// next instruction, so a nop can replace it. A likely branch that isn't taken cancels that
// instruction, so a real branch is needed: bnel of $0 with $0 never jumps and annuls the slot.
void always_false(bool likely) {
  if (likely) {
    macro_build(&offset_expr, "bnel", "s,t,p", {ZERO, ZERO});
  } else {
    macro_build(nullptr, "nop", "", {});
  }
}

// The offset is in bytes, counted from the delay slot. An offset of 8 therefore passes over the
// delay slot and one more instruction, though the delay slot itself still runs. Changing the
// number or size of the instructions that follow means changing the offset.
void constant_offset_branch(const char *name, int s, int t, int offset) {
  as_expression ex = constant_expression(offset);
  macro_build(&ex, name, "s,t,p", {s, t});
}

void trap_or_break(int code) {
  if (mips_trap) {
    // $0 equals itself, so this trap is unconditional; the code goes into the instruction as it
    // does for break.
    macro_build(nullptr, "teq", "s,t,q", {ZERO, ZERO, code});
  } else {
    macro_build(nullptr, "break", "c", {code});
  }
}

/// The branches on a comparison of two registers.
void register_branch(macro_frame &m, int kind, bool likely) {
  // kind: 0 bge, 1 bgeu, 2 bgt, 3 bgtu, 4 ble, 5 bleu, 6 blt, 7 bltu
  const int s = m.sreg, t = m.treg;
  auto b = [&](const char *plain, const char *likely_name, const char *fmt,
               std::initializer_list<macro_arg> regs) {
    branch(likely ? likely_name : plain, fmt, regs);
  };
  // Sets the temporary to 1 when a is less than c, then branches on it. Greater-than is made by
  // swapping the operands and "or equal" by branching on zero. For example, ble s,t becomes slt
  // at,t,s and beq at,$0: branch unless t is below s.
  auto compare = [&](bool unsignedp, int a, int c, bool equal_zero) {
    m.used_at = 1;
    macro_build(nullptr, unsignedp ? "sltu" : "slt", "d,v,t", {m.at, a, c});
    b(equal_zero ? "beq" : "bne", equal_zero ? "beql" : "bnel", "s,t,p", {m.at, ZERO});
  };
  switch (kind) {
  case 0:
    // A comparison with $0 needs one branch and no temporary, so it also works under ".set noat".
    // When the first operand is $0 the condition is mirrored: 0 >= t is the same as t <= 0, hence
    // blez on t.
    if (t == 0) return b("bgez", "bgezl", "s,p", {s});
    if (s == 0) return b("blez", "blezl", "s,p", {t});
    return compare(false, s, t, true);
  case 2:
    if (t == 0) return b("bgtz", "bgtzl", "s,p", {s});
    if (s == 0) return b("bltz", "bltzl", "s,p", {t});
    return compare(false, t, s, false);
  case 4:
    if (t == 0) return b("blez", "blezl", "s,p", {s});
    if (s == 0) return b("bgez", "bgezl", "s,p", {t});
    return compare(false, t, s, true);
  case 6:
    if (t == 0) return b("bltz", "bltzl", "s,p", {s});
    if (s == 0) return b("bgtz", "bgtzl", "s,p", {t});
    return compare(false, s, t, false);
  case 1:
    // Unsigned comparisons with zero collapse, as no value is below zero. s >= 0 holds for every
    // s, 0 >= t holds just for t equal to 0, and s > 0 means s is not 0.
    if (t == 0) return always_true(m);
    if (s == 0) return b("beq", "beql", "s,t,p", {ZERO, t});
    return compare(true, s, t, true);
  case 3:
    if (t == 0) return b("bne", "bnel", "s,t,p", {s, ZERO});
    if (s == 0) return always_false(likely);
    return compare(true, t, s, false);
  case 5:
    if (t == 0) return b("beq", "beql", "s,t,p", {s, ZERO});
    if (s == 0) return always_true(m);
    return compare(true, t, s, true);
  case 7:
    if (t == 0) return always_false(likely);
    if (s == 0) return b("bne", "bnel", "s,t,p", {ZERO, t});
    return compare(true, s, t, false);
  }
}

bool imm_is(int64_t value) { return is_constant(imm_expr) && imm_expr.X_add_number == value; }

// Lets "greater than n" be built as "at least n + 1", and "at most n" as "less than n + 1".
// Callers first rule out the largest value of the register width, where adding one would leave the
// range. A non-constant is reported and left as it is, and the expansion goes on.
void increment_imm() {
  if (!is_constant(imm_expr)) {
    as_bad(_("Unsupported large constant"));
    return;
  }
  ++imm_expr.X_add_number;
}

/// The branches on a comparison with an immediate.
void immediate_branch(macro_frame &m, int kind, bool likely) {
  const int s = m.sreg;
  auto b = [&](const char *plain, const char *likely_name, const char *fmt,
               std::initializer_list<macro_arg> regs) {
    branch(likely ? likely_name : plain, fmt, regs);
  };
  // Also serves bgt after the increment: bgt s,0 arrives here as s >= 1 and goes out as bgtz s.
  // The general case relies on set_at leaving the temporary nonzero when s is below the immediate,
  // so the branch is taken on zero.
  auto bge = [&] {
    if (imm_is(0)) return b("bgez", "bgezl", "s,p", {s});
    if (imm_is(1)) return b("bgtz", "bgtzl", "s,p", {s});
    // No register value is below the smallest one, so a bound at or under it makes the comparison
    // constant.
    if (is_constant(imm_expr) && imm_expr.X_add_number <= reg_min()) return always_true(m);
    m.used_at = 1;
    set_at(s, false);
    b("beq", "beql", "s,t,p", {m.at, ZERO});
  };
  auto bgeu = [&] {
    if (imm_is(0)) return always_true(m);
    if (imm_is(1)) return b("bne", "bnel", "s,t,p", {s, ZERO});
    m.used_at = 1;
    set_at(s, true);
    b("beq", "beql", "s,t,p", {m.at, ZERO});
  };
  // Shared by blt and by ble after its increment, so ble s,0 comes in as s < 1 and is emitted as
  // blez s.
  auto blt = [&] {
    if (imm_is(0)) return b("bltz", "bltzl", "s,p", {s});
    if (imm_is(1)) return b("blez", "blezl", "s,p", {s});
    m.used_at = 1;
    set_at(s, false);
    b("bne", "bnel", "s,t,p", {m.at, ZERO});
  };
  auto bltu = [&] {
    if (imm_is(0)) return always_false(likely);
    if (imm_is(1)) return b("beq", "beql", "s,t,p", {s, ZERO});
    m.used_at = 1;
    set_at(s, true);
    b("bne", "bnel", "s,t,p", {m.at, ZERO});
  };
  // All ones at the register width is the largest unsigned value.
  auto all_ones = [&] {
    // With 32-bit registers just the low 32 bits are compared, so an operand written as -1 and one
    // written as 0xffffffff are both recognised.
    return is_constant(imm_expr) &&
           (gpr32() ? static_cast<uint32_t>(imm_expr.X_add_number) == 0xffffffffu
                    : static_cast<uint64_t>(imm_expr.X_add_number) == ~uint64_t{0});
  };
  switch (kind) {
  case 0: return bge();
  case 1: return bgeu();
  case 2:
    // Must come before the increment: nothing exceeds the largest signed value, and adding one to
    // INT64_MAX would overflow.
    if (is_constant(imm_expr) && imm_expr.X_add_number >= reg_max()) return always_false(likely);
    increment_imm();
    return bge();
  case 3:
    // $0 is never above an unsigned value, and nothing is above all ones. Without the second test
    // the increment would turn all ones into a bound of 0 or one too wide for the register, and
    // the branch would get the wrong meaning.
    if (s == 0 || all_ones()) return always_false(likely);
    increment_imm();
    return bgeu();
  case 4:
    if (is_constant(imm_expr) && imm_expr.X_add_number >= reg_max()) return always_true(m);
    increment_imm();
    return blt();
  case 5:
    if (s == 0 || all_ones()) return always_true(m);
    increment_imm();
    return bltu();
  case 6: return blt();
  case 7: return bltu();
  }
}

// Emits the division with run-time checks for a zero divisor (code 7) and for the one signed
// overflow, the smallest value divided by -1 (code 6). The checks depend on exact instruction
// counts, so an instruction added or removed between here and the final mfhi or mflo requires new
// branch offsets.
void divide(macro_frame &m, bool dbl, bool remainder) {
  const char *op = dbl ? "ddiv" : "div";
  if (m.treg == 0) {
    as_warn(_("Divide by zero."));
    trap_or_break(7);
    return;
  }
  start_noreorder();
  if (mips_trap) {
    macro_build(nullptr, "teq", "s,t,q", {m.treg, ZERO, 7});
    macro_build(nullptr, op, "z,s,t", {m.sreg, m.treg});
  } else {
    // The divide sits in the delay slot and runs either way. A nonzero divisor jumps over the
    // break behind it.
    constant_offset_branch("bne", m.treg, ZERO, 8);
    macro_build(nullptr, op, "z,s,t", {m.sreg, m.treg});
    macro_build(nullptr, "break", "c", {7});
  }
  m.used_at = 1;
  as_expression minus_one = constant_expression(-1);
  load_register(m.at, &minus_one, dbl);
  // Skips the overflow check unless the divisor is -1. The offset covers the rest of the check at
  // 4 bytes each: lui and teq give 8, the 64-bit constant takes one more instruction and gives 12.
  // With break, the sequence is lui, bne, nop, break for 16, or 20 in 64 bits. The first
  // instruction after the branch is its delay slot and overwrites the temporary even when the jump
  // is taken, which does no harm because it isn't read again.
  constant_offset_branch("bne", m.treg, m.at, mips_trap ? (dbl ? 12 : 8) : (dbl ? 20 : 16));
  if (dbl) {
    as_expression one = constant_expression(1);
    load_register(m.at, &one, dbl);
    // dsll32 adds 32 to its count, so 1 is shifted by 63 and becomes the smallest 64-bit value.
    macro_build(nullptr, "dsll32", "d,w,<", {m.at, m.at, 31});
  } else {
    as_expression high = constant_expression(0x80000000);
    macro_build(&high, "lui", "t,u", {m.at, QUV_RELOC_HI16});
  }
  if (mips_trap) {
    macro_build(nullptr, "teq", "s,t,q", {m.sreg, m.at, 6});
    end_noreorder();
  } else {
    constant_offset_branch("bne", m.sreg, m.at, 8);
    macro_build(nullptr, "nop", "", {});
    end_noreorder();
    macro_build(nullptr, "break", "c", {6});
  }
  macro_build(nullptr, remainder ? "mfhi" : "mflo", "d", {m.dreg});
}

// An unsigned quotient always fits, so a zero divisor is the one case to check. $0 as the divisor
// gets no warning here; the run-time check catches it.
void divide_unsigned(macro_frame &m, bool dbl, bool remainder) {
  const char *op = dbl ? "ddivu" : "divu";
  start_noreorder();
  if (mips_trap) {
    macro_build(nullptr, "teq", "s,t,q", {m.treg, ZERO, 7});
    macro_build(nullptr, op, "z,s,t", {m.sreg, m.treg});
    end_noreorder();
  } else {
    constant_offset_branch("bne", m.treg, ZERO, 8);
    macro_build(nullptr, op, "z,s,t", {m.sreg, m.treg});
    end_noreorder();
    macro_build(nullptr, "break", "c", {7});
  }
  macro_build(nullptr, remainder ? "mfhi" : "mflo", "d", {m.dreg});
}

void divide_immediate(macro_frame &m, const char *op, bool dbl, bool signedp, bool remainder) {
  if (imm_is(0)) {
    as_warn(_("Divide by zero."));
    trap_or_break(7);
    return;
  }
  // Dividing by 1 copies the operand, and the remainder is 0. No divide is emitted and the
  // temporary stays free.
  if (imm_is(1)) {
    move_register(m.dreg, remainder ? ZERO : m.sreg);
    return;
  }
  // Limited to signed division: for the unsigned forms -1 stands for a very large divisor, which
  // needs the real divide.
  if (signedp && imm_is(-1)) {
    if (remainder) {
      move_register(m.dreg, ZERO);
    } else {
      macro_build(nullptr, dbl ? "dneg" : "neg", "d,w", {m.dreg, m.sreg});
    }
    return;
  }
  // What is left is a nonzero constant that isn't a signed -1, so neither the zero check nor the
  // overflow check is emitted.
  load_imm_at(m, dbl);
  macro_build(nullptr, op, "z,s,t", {m.sreg, m.at});
  macro_build(nullptr, remainder ? "mfhi" : "mflo", "d", {m.dreg});
}

// The product fits when its high half is nothing but copies of the low half's sign bit. For
// 0x10000 * 0x8000 the low word is 0x80000000, whose sign spreads to 0xffffffff, while the high
// word is 0: they differ and code 6 is raised. For -2 * 3 both are -1 and the result stands.
void multiply_checked(macro_frame &m, bool dbl, int treg) {
  start_noreorder();
  m.used_at = 1;
  macro_build(nullptr, dbl ? "dmult" : "mult", "s,t", {m.sreg, treg});
  macro_build(nullptr, "mflo", "d", {m.dreg});
  macro_build(nullptr, dbl ? "dsra32" : "sra", "d,w,<", {m.dreg, m.dreg, 31});
  macro_build(nullptr, "mfhi", "d", {m.at});
  if (mips_trap) {
    macro_build(nullptr, "tne", "s,t,q", {m.dreg, m.at, 6});
  } else {
    constant_offset_branch("beq", m.dreg, m.at, 8);
    macro_build(nullptr, "nop", "", {});
    macro_build(nullptr, "break", "c", {6});
  }
  end_noreorder();
  // The destination was used to hold the spread sign, so the low half is fetched again.
  macro_build(nullptr, "mflo", "d", {m.dreg});
}

// Without a sign the product fits exactly when the high half is zero: 0x10000 * 0x10000 leaves 1
// there and raises code 6. The destination already holds the low half and isn't touched by the
// check.
void multiply_unsigned_checked(macro_frame &m, bool dbl, int treg) {
  start_noreorder();
  m.used_at = 1;
  macro_build(nullptr, dbl ? "dmultu" : "multu", "s,t", {m.sreg, treg});
  macro_build(nullptr, "mfhi", "d", {m.at});
  macro_build(nullptr, "mflo", "d", {m.dreg});
  if (mips_trap) {
    macro_build(nullptr, "tne", "s,t,q", {m.at, ZERO, 6});
  } else {
    constant_offset_branch("beq", m.at, ZERO, 8);
    macro_build(nullptr, "nop", "", {});
    macro_build(nullptr, "break", "c", {6});
  }
  end_noreorder();
}

void rotate_register(macro_frame &m, bool dbl, bool left) {
  const int d = m.dreg, s = m.sreg, t = m.treg;
  if (dbl ? drotates_available() : rotates_available()) {
    // The hardware rotates right, so a left rotation uses the negated count, of which the low five
    // or six bits matter. Rotating left by 8 gives -8, whose low five bits are 24, and right by 24
    // is the same rotation.
    if (left) {
      int x = d;
      // Writing the negated count into d would destroy the source before the rotate reads it, so
      // the temporary takes it.
      if (d == s) {
        x = m.at;
        m.used_at = 1;
      }
      macro_build(nullptr, dbl ? "dnegu" : "negu", "d,w", {x, t});
      macro_build(nullptr, dbl ? "drorv" : "rorv", "d,t,s", {d, s, x});
    } else {
      macro_build(nullptr, dbl ? "drorv" : "rorv", "d,t,s", {d, s, t});
    }
    return;
  }
  m.used_at = 1;
  // Without a rotate instruction, the two parts are shifted separately and joined. Variable shifts
  // use the count modulo the width, so -t acts as width minus t. The temporary is finished before
  // d is written, which lets d be the same register as s or t. A count of 0 gives s or s, which is
  // s.
  macro_build(nullptr, dbl ? "dsubu" : "subu", "d,v,t", {m.at, ZERO, t});
  const char *to = left ? (dbl ? "dsrlv" : "srlv") : (dbl ? "dsllv" : "sllv");
  const char *from = left ? (dbl ? "dsllv" : "sllv") : (dbl ? "dsrlv" : "srlv");
  macro_build(nullptr, to, "d,t,s", {m.at, s, m.at});
  macro_build(nullptr, from, "d,t,s", {d, s, t});
  macro_build(nullptr, "or", "d,v,t", {d, d, m.at});
}

void rotate_immediate(macro_frame &m, bool dbl, bool left) {
  if (!is_constant(imm_expr)) as_bad(_("Improper rotate count"));
  // Counts wrap at the register width: a 32-bit rotation by 40 is one by 8.
  const int n = imm_expr.X_add_number & (dbl ? 0x3f : 0x1f);
  const int d = m.dreg, s = m.sreg;
  if (!dbl) {
    if (rotates_available()) {
      // Left by n is right by 32 - n; the mask turns the 32 that results from n = 0 back into 0,
      // since the field holds 0 to 31.
      macro_build(nullptr, "ror", "d,w,<", {d, s, left ? (32 - n) & 0x1f : n});
      return;
    }
    if (n == 0) {
      macro_build(nullptr, "srl", "d,w,<", {d, s, 0});
      return;
    }
    m.used_at = 1;
    macro_build(nullptr, left ? "sll" : "srl", "d,w,<", {m.at, s, n});
    macro_build(nullptr, left ? "srl" : "sll", "d,w,<", {d, s, (32 - n) & 0x1f});
    macro_build(nullptr, "or", "d,v,t", {d, d, m.at});
    return;
  }
  if (drotates_available()) {
    const int amount = left ? (64 - n) & 0x3f : n;
    if (amount >= 32) {
      macro_build(nullptr, "dror32", "d,w,<", {d, s, amount - 32});
    } else {
      macro_build(nullptr, "dror", "d,w,<", {d, s, amount});
    }
    return;
  }
  if (n == 0) {
    macro_build(nullptr, "dsrl", "d,w,<", {d, s, 0});
    return;
  }
  m.used_at = 1;
  // The shift field holds 0 to 31, and the "32" opcodes add 32 to it. Left by 40 becomes dsll32
  // with 8 and, for the remaining 24, dsrl with (32 - 40) & 0x1f = 24. Left by 8 becomes dsll with
  // 8 and dsrl32 with 24, a shift of 56.
  const char *first = left ? (n < 32 ? "dsll" : "dsll32") : (n < 32 ? "dsrl" : "dsrl32");
  const char *second = left ? (64 - n < 32 ? "dsrl" : "dsrl32") : (64 - n < 32 ? "dsll" : "dsll32");
  macro_build(nullptr, first, "d,w,<", {m.at, s, n & 0x1f});
  macro_build(nullptr, second, "d,w,<", {d, s, (32 - n) & 0x1f});
  macro_build(nullptr, "or", "d,v,t", {d, d, m.at});
}

void set_equal(macro_frame &m, bool not_equal) {
  const int d = m.dreg, s = m.sreg;
  const char *addiu = gpr32() ? "addiu" : "daddiu";
  // Expects d to be zero exactly when the operands were equal. sltu of $0 and d gives 1 for any
  // nonzero d; sltiu against 1 gives 1 for zero alone.
  auto finish = [&] {
    if (not_equal) {
      macro_build(nullptr, "sltu", "d,v,t", {d, ZERO, d});
    } else {
      build_imm("sltiu", "t,r,j", d, d, 1);
    }
  };
  if (imm_is(0)) {
    if (not_equal) {
      macro_build(nullptr, "sltu", "d,v,t", {d, ZERO, s});
    } else {
      build_imm("sltiu", "t,r,j", d, s, 1);
    }
    return;
  }
  if (s == 0) {
    if (not_equal) {
      as_warn(_("Instruction %s: result is always true"), m.name.c_str());
      build_imm(addiu, "t,r,j", d, ZERO, 1);
    } else {
      as_warn(_("Instruction %s: result is always false"), m.name.c_str());
      move_register(d, ZERO);
    }
    return;
  }
  if (octeon() && is_constant(imm_expr) && in_range(imm_expr.X_add_number, -512, 511)) {
    macro_build(nullptr, not_equal ? "snei" : "seqi", "t,r,+Q", {d, s, imm_expr.X_add_number});
    return;
  }
  if (is_constant(imm_expr) && is_uint16(imm_expr.X_add_number)) {
    // xori zero-extends its immediate, which is why this path takes 0 to 0xffff and negative
    // values go elsewhere.
    build_imm("xori", "t,r,i", d, s, imm_expr.X_add_number);
  } else if (is_constant(imm_expr) && in_range(imm_expr.X_add_number, -0x7fff, -1)) {
    // Adding the negated immediate leaves zero on equality: for -5, d = s + 5 is 0 when s is -5.
    // The range stops at -0x7fff because 0x8000, the negation of -0x8000, doesn't fit a signed
    // 16-bit field.
    build_imm(addiu, "t,r,j", d, s, -imm_expr.X_add_number);
  } else {
    load_imm_at(m, have_64bit_gprs());
    if (octeon()) {
      macro_build(nullptr, not_equal ? "sne" : "seq", "d,v,t", {d, s, m.at});
      return;
    }
    macro_build(nullptr, "xor", "d,v,t", {d, s, m.at});
  }
  finish();
}

void bit_field(macro_frame &m, bool insert) {
  // Unsigned, so a negative operand becomes a huge number and fails the upper-limit tests below.
  // After an error a legal value is put in place, so that an instruction is still assembled.
  uint64_t pos = 1, size = insert ? 1 : 0;
  if (!is_constant(imm_expr) || !is_constant(imm2_expr)) {
    as_bad(_("Unsupported large constant"));
  } else {
    pos = imm_expr.X_add_number;
    size = imm2_expr.X_add_number;
  }
  if (pos > 63) {
    as_bad(_("Improper position (%lu)"), static_cast<unsigned long>(pos));
    pos = 1;
  }
  if (!insert) {
    const char *name = "dext", *fmt = "t,r,+A,+C";
    // Testing size - 1 before the sum keeps a huge size from wrapping around to a small end
    // position.
    if (size == 0 || size - 1 > 63 || pos + size - 1 > 63) {
      as_bad(_("Improper extract size (%lu, position %lu)"), static_cast<unsigned long>(size),
             static_cast<unsigned long>(pos));
      size = 1;
      if (pos > 31) name = "dextu", fmt = "t,r,+E,+H";
    } else if (size > 32) {
      name = "dextm", fmt = "t,r,+A,+G";
    } else if (pos > 31) {
      name = "dextu", fmt = "t,r,+E,+H";
    }
    macro_build(nullptr, name, fmt,
                {m.treg, m.sreg, static_cast<int64_t>(pos), static_cast<int64_t>(size - 1)});
    return;
  }
  if (size == 0 || size - 1 > 63 || pos + size - 1 > 63) {
    as_bad(_("Improper insert size (%lu, position %lu)"), static_cast<unsigned long>(size),
           static_cast<unsigned long>(pos));
    size = 1;
  }
  // Insertion encodes the last bit, not the size, and picks its opcode by where the field starts
  // and ends. Position 20 with size 16 ends at 35 and needs dinsm; position 40 with size 8 ends at
  // 47 and needs dinsu.
  const uint64_t end = pos + size - 1;
  const char *name = "dins", *fmt = "t,r,+A,+B";
  if (pos > 31) {
    name = "dinsu", fmt = "t,r,+E,+F";
  } else if (end > 31) {
    name = "dinsm", fmt = "t,r,+A,+F";
  }
  macro_build(nullptr, name, fmt,
              {m.treg, m.sreg, static_cast<int64_t>(pos), static_cast<int64_t>(end)});
}

// Returns true once the macro has been dealt with, including when an error was reported, and false
// to let macro() try memory_macro(). Returning false after emitting code would expand the macro
// twice or report it as not implemented.
bool arithmetic_macro(macro_frame &m) {
  const auto code = m.insn.opcode_row->macro_code();
  const int d = m.dreg, s = m.sreg, t = m.treg;
  const bool small = is_constant(imm_expr) && is_int16(imm_expr.X_add_number);
  switch (code) {
  case MACRO_ABS:
  case MACRO_DABS: {
    start_noreorder();
    as_expression over_move = constant_expression(8);
    macro_build(&over_move, "bgez", "s,p", {s});
    if (d == s) {
      // Something harmless must fill the delay slot. If the subtraction stood there, it would run
      // for positive values too and negate them.
      macro_build(nullptr, "nop", "", {});
    } else {
      move_register(d, s);
    }
    macro_build(nullptr, code == MACRO_DABS ? "dsub" : "sub", "d,v,t", {d, ZERO, s});
    end_noreorder();
    return true;
  }
  case MACRO_ADD_IMM:
  case MACRO_ADDU_IMM:
  case MACRO_DADD_IMM:
  case MACRO_DADDU_IMM: {
    static const char *const imms[] = {"addi", "addiu", "daddi", "daddiu"};
    static const char *const regs[] = {"add", "addu", "dadd", "daddu"};
    // One index serves both tables, and values of 2 and up mean 64 bits, which load_imm_at is told
    // below. Reordering a table breaks both uses.
    const int i = code == MACRO_ADD_IMM    ? 0
                  : code == MACRO_ADDU_IMM ? 1
                  : code == MACRO_DADD_IMM ? 2
                                           : 3;
    if (small) {
      macro_build(&imm_expr, imms[i], "t,r,j", {t, s, QUV_RELOC_LO16});
      return true;
    }
    load_imm_at(m, i >= 2);
    macro_build(nullptr, regs[i], "d,v,t", {t, s, m.at});
    return true;
  }
  case MACRO_SUB_IMM:
  case MACRO_SUBU_IMM:
  case MACRO_DSUB_IMM:
  case MACRO_DSUBU_IMM: {
    static const char *const imms[] = {"addi", "addiu", "daddi", "daddiu"};
    static const char *const regs[] = {"sub", "subu", "dsub", "dsubu"};
    const int i = code == MACRO_SUB_IMM    ? 0
                  : code == MACRO_SUBU_IMM ? 1
                  : code == MACRO_DSUB_IMM ? 2
                                           : 3;
    // There is no subtract immediate, so the negated value is added. The bounds are those whose
    // negation fits signed 16 bits: 0x8000 becomes -0x8000, while -0x8000 would become 0x8000 and
    // so goes through the temporary.
    if (is_constant(imm_expr) && in_range(imm_expr.X_add_number, -0x7fff, 0x8000)) {
      imm_expr.X_add_number = -imm_expr.X_add_number;
      macro_build(&imm_expr, imms[i], "t,r,j", {d, s, QUV_RELOC_LO16});
      return true;
    }
    load_imm_at(m, i >= 2);
    macro_build(nullptr, regs[i], "d,v,t", {d, s, m.at});
    return true;
  }
  case MACRO_AND_IMM:
  case MACRO_OR_IMM:
  case MACRO_XOR_IMM:
  case MACRO_NOR_IMM: {
    const char *imm = code == MACRO_AND_IMM ? "andi" : code == MACRO_XOR_IMM ? "xori" : "ori";
    const char *reg = code == MACRO_AND_IMM   ? "and"
                      : code == MACRO_OR_IMM  ? "or"
                      : code == MACRO_XOR_IMM ? "xor"
                                              : "nor";
    if (is_constant(imm_expr) && is_uint16(imm_expr.X_add_number)) {
      macro_build(&imm_expr, imm, "t,r,i", {t, s, QUV_RELOC_LO16});
      // nor has no immediate form, so the result of ori is inverted by a nor with $0.
      if (code == MACRO_NOR_IMM) macro_build(nullptr, "nor", "d,v,t", {t, t, ZERO});
      return true;
    }
    load_imm_at(m, have_64bit_gprs());
    macro_build(nullptr, reg, "d,v,t", {t, s, m.at});
    return true;
  }
  case MACRO_BALIGN:
    if (imm_is(0)) {
      macro_build(nullptr, "nop", "", {});
    } else if (imm_is(2)) {
      macro_build(nullptr, "packrl.ph", "d,s,t", {t, t, s});
    } else {
      macro_build(nullptr, "balign", "t,s,2", {t, s, imm_expr.X_add_number});
    }
    return true;
  case MACRO_BEQ_IMM:
  case MACRO_BEQL_IMM:
  case MACRO_BNE_IMM:
  case MACRO_BNEL_IMM: {
    const char *name = code == MACRO_BEQ_IMM    ? "beq"
                       : code == MACRO_BEQL_IMM ? "beql"
                       : code == MACRO_BNE_IMM  ? "bne"
                                                : "bnel";
    if (imm_is(0)) {
      branch(name, "s,t,p", {s, ZERO});
    } else {
      load_imm_at(m, have_64bit_gprs());
      branch(name, "s,t,p", {s, m.at});
    }
    return true;
  }
  case MACRO_DIV:
  case MACRO_DDIV:
  case MACRO_REM:
  case MACRO_DREM:
    divide(m, code == MACRO_DDIV || code == MACRO_DREM, code == MACRO_REM || code == MACRO_DREM);
    return true;
  case MACRO_DIVU:
  case MACRO_DDIVU:
  case MACRO_REMU:
  case MACRO_DREMU:
    divide_unsigned(m, code == MACRO_DDIVU || code == MACRO_DREMU,
                    code == MACRO_REMU || code == MACRO_DREMU);
    return true;
  case MACRO_DIV_IMM: divide_immediate(m, "div", false, true, false); return true;
  case MACRO_DDIV_IMM: divide_immediate(m, "ddiv", true, true, false); return true;
  case MACRO_REM_IMM: divide_immediate(m, "div", false, true, true); return true;
  case MACRO_DREM_IMM: divide_immediate(m, "ddiv", true, true, true); return true;
  case MACRO_DIVU_IMM: divide_immediate(m, "divu", false, false, false); return true;
  case MACRO_DDIVU_IMM: divide_immediate(m, "ddivu", true, false, false); return true;
  case MACRO_REMU_IMM: divide_immediate(m, "divu", false, false, true); return true;
  case MACRO_DREMU_IMM: divide_immediate(m, "ddivu", true, false, true); return true;
  case MACRO_DEXT: bit_field(m, false); return true;
  case MACRO_DINS: bit_field(m, true); return true;
  case MACRO_LI:
  case MACRO_LI_S_GPR: load_register(t, &imm_expr, false); return true;
  case MACRO_DLI: load_register(t, &imm_expr, true); return true;
  case MACRO_MUL:
  case MACRO_DMUL:
    // The low half of a product is the same for signed and unsigned operands, so the unsigned
    // multiply serves both.
    macro_build(nullptr, code == MACRO_DMUL ? "dmultu" : "multu", "s,t", {s, t});
    macro_build(nullptr, "mflo", "d", {d});
    return true;
  case MACRO_MUL_IMM:
  case MACRO_DMUL_IMM:
    load_imm_at(m, code == MACRO_DMUL_IMM);
    macro_build(nullptr, code == MACRO_DMUL_IMM ? "dmult" : "mult", "s,t", {s, m.at});
    macro_build(nullptr, "mflo", "d", {d});
    return true;
  case MACRO_MULO:
  case MACRO_DMULO: multiply_checked(m, code == MACRO_DMULO, t); return true;
  case MACRO_MULO_IMM:
  case MACRO_DMULO_IMM:
    start_noreorder();
    load_imm_at(m, code == MACRO_DMULO_IMM);
    // The temporary is both the multiplier and the place for the high half. That works because the
    // multiply has read it before mfhi overwrites it. The callee opens and closes its own
    // noreorder section inside this one.
    multiply_checked(m, code == MACRO_DMULO_IMM, m.at);
    end_noreorder();
    return true;
  case MACRO_MULOU:
  case MACRO_DMULOU: multiply_unsigned_checked(m, code == MACRO_DMULOU, t); return true;
  case MACRO_MULOU_IMM:
  case MACRO_DMULOU_IMM:
    start_noreorder();
    load_imm_at(m, code == MACRO_DMULOU_IMM);
    multiply_unsigned_checked(m, code == MACRO_DMULOU_IMM, m.at);
    end_noreorder();
    return true;
  case MACRO_MOVE: move_register(d, s); return true;
  case MACRO_ROL: rotate_register(m, false, true); return true;
  case MACRO_DROL: rotate_register(m, true, true); return true;
  case MACRO_ROR: rotate_register(m, false, false); return true;
  case MACRO_DROR: rotate_register(m, true, false); return true;
  case MACRO_ROL_IMM: rotate_immediate(m, false, true); return true;
  case MACRO_DROL_IMM: rotate_immediate(m, true, true); return true;
  case MACRO_ROR_IMM: rotate_immediate(m, false, false); return true;
  case MACRO_DROR_IMM: rotate_immediate(m, true, false); return true;
  case MACRO_SEQ:
  case MACRO_SNE: {
    const bool ne = code == MACRO_SNE;
    if (s == 0 || t == 0) {
      const int other = s == 0 ? t : s;
      if (ne) {
        macro_build(nullptr, "sltu", "d,v,t", {d, ZERO, other});
      } else {
        build_imm("sltiu", "t,r,j", d, other, 1);
      }
      return true;
    }
    macro_build(nullptr, "xor", "d,v,t", {d, s, t});
    if (ne) {
      macro_build(nullptr, "sltu", "d,v,t", {d, ZERO, d});
    } else {
      build_imm("sltiu", "t,r,j", d, d, 1);
    }
    return true;
  }
  case MACRO_SEQ_IMM: set_equal(m, false); return true;
  case MACRO_SNE_IMM: set_equal(m, true); return true;
  case MACRO_SGE:
  case MACRO_SGEU:
    macro_build(nullptr, code == MACRO_SGEU ? "sltu" : "slt", "d,v,t", {d, s, t});
    // s >= t is the opposite of s < t, so the 0 or 1 from slt is flipped.
    build_imm("xori", "t,r,i", d, d, 1);
    return true;
  case MACRO_SGE_IMM:
  case MACRO_SGEU_IMM:
    // sltiu also sign-extends its immediate before comparing unsigned, so the signed 16-bit test
    // is right for both forms.
    if (small) {
      macro_build(&imm_expr, code == MACRO_SGEU_IMM ? "sltiu" : "slti", "t,r,j",
                  {d, s, QUV_RELOC_LO16});
    } else {
      load_imm_at(m, have_64bit_gprs());
      macro_build(nullptr, code == MACRO_SGEU_IMM ? "sltu" : "slt", "d,v,t", {d, s, m.at});
    }
    build_imm("xori", "t,r,i", d, d, 1);
    return true;
  case MACRO_SGT:
  case MACRO_SGTU:
    macro_build(nullptr, code == MACRO_SGTU ? "sltu" : "slt", "d,v,t", {d, t, s});
    return true;
  case MACRO_SGT_IMM:
  case MACRO_SGTU_IMM:
    // The immediate is the left operand of the comparison here, a place where slti can't take one,
    // so even small values are loaded.
    load_imm_at(m, have_64bit_gprs());
    macro_build(nullptr, code == MACRO_SGTU_IMM ? "sltu" : "slt", "d,v,t", {d, m.at, s});
    return true;
  case MACRO_SLE:
  case MACRO_SLEU:
    macro_build(nullptr, code == MACRO_SLEU ? "sltu" : "slt", "d,v,t", {d, t, s});
    build_imm("xori", "t,r,i", d, d, 1);
    return true;
  case MACRO_SLE_IMM:
  case MACRO_SLEU_IMM:
    load_imm_at(m, have_64bit_gprs());
    macro_build(nullptr, code == MACRO_SLEU_IMM ? "sltu" : "slt", "d,v,t", {d, m.at, s});
    build_imm("xori", "t,r,i", d, d, 1);
    return true;
  case MACRO_SLT_IMM:
  case MACRO_SLTU_IMM:
    if (small) {
      macro_build(&imm_expr, code == MACRO_SLTU_IMM ? "sltiu" : "slti", "t,r,j",
                  {d, s, QUV_RELOC_LO16});
    } else {
      load_imm_at(m, have_64bit_gprs());
      macro_build(nullptr, code == MACRO_SLTU_IMM ? "sltu" : "slt", "d,v,t", {d, s, m.at});
    }
    return true;
  case MACRO_TEQ_IMM:
  case MACRO_TGE_IMM:
  case MACRO_TGEU_IMM:
  case MACRO_TLT_IMM:
  case MACRO_TLTU_IMM:
  case MACRO_TNE_IMM: {
    static const char *const names[] = {"teq", "tge", "tgeu", "tlt", "tltu", "tne"};
    load_imm_at(m, have_64bit_gprs());
    // Depends on the six trap macro codes being consecutive and in the order of the table.
    macro_build(nullptr, names[code - MACRO_TEQ_IMM], "s,t", {s, m.at});
    return true;
  }
  case MACRO_TRUNC_W_D:
  case MACRO_TRUNC_W_S: {
    AS_ASSERT(mips_opts.isa == 1);
    const int fd = insn_field(m.insn, 6, 0x1f), fs = insn_field(m.insn, 11, 0x1f);
    m.used_at = 1;
    // Switches the rounding mode for one conversion. Register t keeps the original control word,
    // so its previous content is lost, and the word is written back after the conversion.
    start_noreorder();
    macro_build(nullptr, "cfc1", "t,G", {t, RA});
    macro_build(nullptr, "cfc1", "t,G", {t, RA});
    macro_build(nullptr, "nop", "", {});
    // Forces the low two bits to 01, round toward zero, whatever they were: ori with 3 makes them
    // 11 and xori with 2 clears the upper one. The other control bits are kept.
    build_imm("ori", "t,r,i", m.at, t, 3);
    build_imm("xori", "t,r,i", m.at, m.at, 2);
    macro_build(nullptr, "ctc1", "t,G", {m.at, RA});
    macro_build(nullptr, "nop", "", {});
    macro_build(nullptr, code == MACRO_TRUNC_W_D ? "cvt.w.d" : "cvt.w.s", "D,S", {fd, fs});
    macro_build(nullptr, "ctc1", "t,G", {t, RA});
    macro_build(nullptr, "nop", "", {});
    end_noreorder();
    return true;
  }
  case MACRO_COP0:
  case MACRO_COP1:
  case MACRO_COP2:
  case MACRO_COP3: {
    if (octeon() && !(m.insn.opcode_row->pinfo2 & P2_MACRO_FP_SINGLE)) {
      const mips_cpu_info *cpu = mips_cpu_info_from_arch(mips_opts.arch);
      as_bad(_("opcode not supported on this processor: %s"), cpu ? cpu->name : "?");
      // The error has been given, so true keeps macro() from adding a "not implemented" message.
      return true;
    }
    static const char *const names[] = {"c0", "c1", "c2", "c3"};
    macro_build(nullptr, names[code - MACRO_COP0], "C", {m.insn.insn_opcode});
    return true;
  }
  default: break;
  }
  if (code >= MACRO_BGE && code <= MACRO_BLTUL_IMM) {
    // Relies on the codes being laid out in fours: register, register likely, immediate, immediate
    // likely. The groups must follow the order of the kind numbers in register_branch(). An offset
    // of 11 gives group 2 and form 3, the likely bgt with an immediate.
    const int group = (code - MACRO_BGE) / 4, form = (code - MACRO_BGE) % 4;
    const bool likely = form & 1;
    if (form < 2) {
      register_branch(m, group, likely);
    } else {
      immediate_branch(m, group, likely);
    }
    return true;
  }
  return false;
}

// Builds the operand word of a c2 instruction: the low bits select the operation and, where a
// register is involved, its number starts at bit 16. MACRO_MSGSND with register 4 gives 0x40001.
// These expansions need no temporary.
bool message_macro(macro_frame &m) {
  const auto code = m.insn.opcode_row->macro_code();
  int64_t word;
  switch (code) {
  case MACRO_MSGSND: word = (m.treg << 16) | 1; break;
  case MACRO_MSGLD: word = 2; break;
  case MACRO_MSGLD_REGISTER: word = (m.treg << 16) | 2; break;
  case MACRO_MSGWAIT: word = 3; break;
  case MACRO_MSGWAIT_REGISTER: word = (m.treg << 16) | 3; break;
  default: return false;
  }
  macro_build(nullptr, "c2", "C", {word});
  return true;
}

}  // namespace

void macro(mips_insn_record &insn) {
  macro_frame m{insn, static_cast<int>(insn_field(insn, 16, 0x1f)),
                static_cast<int>(insn_field(insn, 11, 0x1f)),
                static_cast<int>(insn_field(insn, 21, 0x1f)), at_reg()};
  m.name = insn.opcode_row->name;
  // Returns at once, since the message macros don't touch used_at. For the others, memory_macro()
  // is tried after arithmetic_macro() has declined.
  if (message_macro(m)) return;
  if (!arithmetic_macro(m) && !memory_macro(insn, m.used_at)) {
    as_bad(_("Macro %s not implemented yet"), m.name.c_str());
    return;
  }
  // Checked after expansion because the need depends on the operands: adding 5 takes one addiu and
  // is fine under ".set noat", while a constant too wide for 16 bits needs the temporary.
  if (m.used_at && m.at == 0) as_bad(_("Macro used $at after \".set noat\""));
}
