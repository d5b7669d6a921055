// Macros that address memory: address loads, loads and stores of symbols and large offsets,
// doubleword accesses as word pairs, floating-point constants, unaligned accesses, jumps and
// calls, each in every code model.

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"
#include "dorp/expr/symbol.h"
#include "dorp/settings.h"

namespace {

// Expands one macro into real instructions, built one by one with macro_build. memory_macro is the
// entry: it takes the register numbers from the instruction fields, picks a helper by macro code
// and returns false for a code it does not handle. The operand travels in the globals offset_expr
// and imm_expr, which several helpers change in place, so their values must not be relied on
// afterwards. Where the form depends on the symbol, relax_start, relax_switch and relax_end
// bracket two alternatives that must leave the same result for the code after them. Helpers that
// take the assembler temporary set used_at for the caller.
const char *address_load() { return have_64bit_addresses() ? "ld" : "lw"; }
const char *address_add() { return have_64bit_addresses() ? "daddu" : "addu"; }
const char *address_addi() { return have_64bit_addresses() ? "daddiu" : "addiu"; }

// Belongs after a load whose result the very next instruction reads. It builds nothing on
// processors that do not need the gap, so callers need no test of their own.
void load_delay_nop() {
  if (needs_load_delay_nop()) macro_build(nullptr, "nop", "", {});
}

// The cast to unsigned makes one comparison reject both ends: an offset of -4 becomes
// 0xfffffffffffffffc and fails, while 0 to 0x7ff0 pass. Testing for a symbol first also means that
// X_add_symbol is not looked at for a plain constant.
bool gp_relative_p(const as_expression &ex) {
  return ex.X_op == as_operator::symbol && static_cast<uint64_t>(ex.X_add_number) <= 0x7ff0 &&
         !nopic_need_relax(ex.X_add_symbol, true);
}

// The buffer holds 16 hexadecimal digits and the terminating zero. A negative value prints in its
// 64-bit two's complement form, so -0x80000001 shows as ffffffff7fffffff.
void number_too_large(int64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, static_cast<uint64_t>(value));
  as_bad(_("Number (0x%s) larger than 32 bits"), text);
}

/// Loads the address of `offset_expr` plus the base `breg` into `treg`.
/// Loads into `reg` the address of the function in `offset_expr` from its call entry in the
/// GOT, or, where relaxation chooses, from its ordinary entry.
void load_call_entry(int reg) {
  relax_start(offset_expr.X_add_symbol);
  macro_build(&offset_expr, address_load(), "t,o(b)",
              {reg, QUV_RELOC_MIPS_CALL16, mips_gp_register});
  // This alternative loads the same register from the same base with one instruction, so callers
  // can go on with `reg` whichever is kept.
  relax_switch();
  macro_build(&offset_expr, address_load(), "t,o(b)",
              {reg, QUV_RELOC_MIPS_GOT_DISP, mips_gp_register});
  relax_end();
}

// Builds the symbol or constant part in `tempreg` and leaves the base to the add at the end. A
// branch that has already added the base must either clear `breg` or return, or else the base
// would be counted twice. `call` says that the address is wanted only for calling, which allows a
// call entry of the GOT.
void address_macro(mips_insn_record &insn, int treg, int breg, bool call, int &used_at) {
  const auto code = insn.opcode_row->macro_code();
  const bool dla = code == MACRO_DLA || code == MACRO_DLCA;
  if (dla && !have_64bit_gprs()) as_warn(_("dla used to load 32-bit register"));
  if (!dla && mips_abi == ABI_N64) as_warn(_("la used to load 64-bit address"));

  // A constant from -0x8000 to 0x7fff fits one add-immediate to the base, so no scratch register
  // is needed even when `treg` and `breg` are the same. With `breg` 0 the sum starts from the zero
  // register.
  if (is_constant(offset_expr) && is_int16(offset_expr.X_add_number)) {
    macro_build(&offset_expr, address_addi(), "t,r,j", {treg, breg, QUV_RELOC_LO16});
    return;
  }
  const int at = at_reg();
  int tempreg = treg;
  // The base is still needed after the address has been built. When the target is also the base,
  // the address therefore goes into the assembler temporary first and the target is written only
  // by the add.
  if (at != 0 && treg == breg) {
    tempreg = at;
    used_at = 1;
  }
  // After the error the operand is treated as its bare number, so the expansion still runs to its
  // end instead of meeting an operator that no branch handles.
  if (offset_expr.X_op != as_operator::symbol && offset_expr.X_op != as_operator::constant) {
    as_bad(_("expression too complex"));
    offset_expr.X_op = as_operator::constant;
  }
  if (is_constant(offset_expr)) {
    load_register(tempreg, &offset_expr, have_64bit_addresses());
  } else if (mips_pic == NO_PIC || mips_pic == VXWORKS_PIC) {
    load_address(tempreg, &offset_expr, &used_at);
  } else {
    const int64_t off = offset_expr.X_add_number;
    // A call entry may lead to a lazy-binding stub, so it is good only for calling and not as the
    // function's address in general. A base added to it would no longer give an entry point, hence
    // breg == 0. Loading into the PIC call register counts as a call even without `call`.
    const bool use_call = mips_pic == SVR4_PIC && breg == 0 && (call || tempreg == PIC_CALL_REG);
    as_expression global = offset_expr;
    global.X_add_number = 0;
    if (!mips_big_got && !abi_is_new(mips_abi)) {
      // In the first alternative the GOT entry is already the full address. In the second it
      // supplies only the upper part, and the LO16 add completes it.
      if (off == 0) {
        relax_start(offset_expr.X_add_symbol);
        macro_build(
            &offset_expr, address_load(), "t,o(b)",
            {tempreg, use_call ? QUV_RELOC_MIPS_CALL16 : QUV_RELOC_MIPS_GOT16, mips_gp_register});
        // The first alternative ends with the load, so a gap is needed only if the add of the base
        // follows. The second one reads the loaded register at once and needs the gap in either
        // case.
        if (breg != 0) load_delay_nop();
        relax_switch();
        macro_build(&offset_expr, address_load(), "t,o(b)",
                    {tempreg, QUV_RELOC_MIPS_GOT16, mips_gp_register});
        load_delay_nop();
        macro_build(&offset_expr, address_addi(), "t,r,j", {tempreg, tempreg, QUV_RELOC_LO16});
        relax_end();
      } else if (is_int16(off)) {
        // The GOT load is common to both alternatives, and only the add differs: the plain offset
        // when the entry holds the symbol's address, or the low half of symbol plus offset when it
        // holds the upper part.
        load_got_offset(tempreg, &offset_expr);
        load_delay_nop();
        relax_start(offset_expr.X_add_symbol);
        as_expression constant = constant_expression(off);
        macro_build(&constant, address_addi(), "t,r,j", {tempreg, tempreg, QUV_RELOC_LO16});
        relax_switch();
        macro_build(&offset_expr, address_addi(), "t,r,j", {tempreg, tempreg, QUV_RELOC_LO16});
        relax_end();
      } else {
        // The offset is too wide for one immediate. The cast takes its low half as a signed
        // number: 0x12348 gives 0x2348, and 0x18000 gives -0x8000.
        as_expression low = offset_expr;
        low.X_add_number = static_cast<int16_t>(off & 0xffff);
        load_got_offset(tempreg, &low);
        // Here `tempreg` is the assembler temporary, which the offset is about to overwrite. For
        // sym+0x12348($4) into $4, the GOT value is added to $4 now, the temporary is then free
        // for 0x12348, and the last add puts that on $4. Clearing `breg` keeps the final add from
        // using the base a second time.
        if (treg == breg) {
          load_delay_nop();
          macro_build(nullptr, address_add(), "d,v,t", {treg, at, breg});
          breg = 0;
          tempreg = treg;
        }
        relax_start(offset_expr.X_add_symbol);
        as_expression constant = constant_expression(off);
        load_register(at, &constant, have_64bit_addresses());
        relax_switch();
        const int saved = mips_optimize;
        mips_optimize = 2;
        macro_build_lui(&constant, at);
        mips_optimize = saved;
        macro_build(&offset_expr, address_addi(), "t,r,j", {at, at, QUV_RELOC_LO16});
        relax_end();
        macro_build(nullptr, address_add(), "d,v,t", {tempreg, tempreg, at});
        used_at = 1;
      }
    } else if (!mips_big_got) {
      if (off != 0) {
        as_expression constant = constant_expression(off);
        // The first alternative loads the bare symbol from its GOT entry and adds the offset
        // itself, so the expression must carry no offset here. The true value goes back in after
        // relax_switch, where the entry stands for symbol plus offset.
        offset_expr.X_add_number = 0;
        relax_start(offset_expr.X_add_symbol);
        macro_build(&offset_expr, address_load(), "t,o(b)",
                    {tempreg, QUV_RELOC_MIPS_GOT_DISP, mips_gp_register});
        bool added = false;
        if (is_int16(off)) {
          macro_build(&constant, address_addi(), "t,r,j", {tempreg, tempreg, QUV_RELOC_LO16});
        } else if (is_int32(off + 0x8000)) {
          int dest = tempreg;
          // The temporary holds the symbol's address but is needed for the offset. The base is
          // therefore added first, into `treg`, and the offset is added there.
          if (treg == breg) {
            AS_ASSERT(tempreg == at);
            macro_build(nullptr, address_add(), "d,v,t", {treg, at, breg});
            dest = treg;
            added = true;
          }
          load_register(at, &constant, have_64bit_addresses());
          macro_build(nullptr, address_add(), "d,v,t", {dest, dest, at});
          used_at = 1;
        } else {
          as_bad(_("PIC code offset overflow (max 32 signed bits)"));
        }
        relax_switch();
        offset_expr.X_add_number = off;
        macro_build(&offset_expr, address_load(), "t,o(b)",
                    {tempreg, QUV_RELOC_MIPS_GOT_DISP, mips_gp_register});
        // The first alternative has already added the base, so this one must do it too. The
        // function then returns, because the shared add at the end would apply to both
        // alternatives and count the base again.
        if (added) {
          macro_build(nullptr, address_add(), "d,v,t", {treg, tempreg, breg});
          breg = 0;
        }
        relax_end();
        if (added) return;
      } else if (use_call) {
        load_call_entry(tempreg);
      } else {
        macro_build(&offset_expr, address_load(), "t,o(b)",
                    {tempreg, QUV_RELOC_MIPS_GOT_DISP, mips_gp_register});
      }
    } else {
      // A GOT too large for 16-bit offsets from $gp.
      const bool gp_delay = reg_needs_delay(mips_gp_register);
      as_expression constant = constant_expression(off);
      offset_expr.X_add_number = 0;
      const bool call16 = off == 0 && breg == 0 && (call || tempreg == PIC_CALL_REG);
      relax_start(offset_expr.X_add_symbol);
      // The entry's distance from $gp is itself split in two: lui gives its upper half, the add
      // brings in $gp, and the load takes the lower half as its displacement.
      macro_build(&offset_expr, "lui", "t,u",
                  {tempreg, call16 ? QUV_RELOC_MIPS_CALL_HI16 : QUV_RELOC_MIPS_GOT_HI16});
      macro_build(nullptr, address_add(), "d,v,t", {tempreg, tempreg, mips_gp_register});
      macro_build(&offset_expr, address_load(), "t,o(b)",
                  {tempreg, call16 ? QUV_RELOC_MIPS_CALL_LO16 : QUV_RELOC_MIPS_GOT_LO16, tempreg});
      if (off != 0 && is_int16(off)) {
        if (!abi_is_new(mips_abi)) load_delay_nop();
        macro_build(&constant, address_addi(), "t,r,j", {tempreg, tempreg, QUV_RELOC_LO16});
      } else if (off != 0) {
        load_register(at, &constant, have_64bit_addresses());
        macro_build(nullptr, address_add(), "d,v,t", {tempreg, tempreg, at});
        // With no offset to add, the loaded address is next read by the final add of the base, so
        // the gap is needed only when there is a base.
        used_at = 1;
      } else if (breg != 0 && !abi_is_new(mips_abi)) {
        load_delay_nop();
      }
      relax_switch();
      offset_expr.X_add_number = off;
      // The new ABIs load a page address and then add the offset within that page. The two
      // relocations work as a pair, so both must see the same symbol and offset.
      if (abi_is_new(mips_abi)) {
        macro_build(&offset_expr, address_load(), "t,o(b)",
                    {tempreg, QUV_RELOC_MIPS_GOT_PAGE, mips_gp_register});
        macro_build(&offset_expr, address_addi(), "t,r,j",
                    {tempreg, tempreg, QUV_RELOC_MIPS_GOT_OFST});
      } else {
        if (gp_delay) macro_build(nullptr, "nop", "", {});
        as_expression low = offset_expr;
        low.X_add_number = static_cast<int16_t>(off & 0xffff);
        macro_build(&global, address_load(), "t,o(b)",
                    {tempreg, QUV_RELOC_MIPS_GOT16, mips_gp_register});
        load_delay_nop();
        macro_build(&low, address_addi(), "t,r,j", {tempreg, tempreg, QUV_RELOC_LO16});
      }
      relax_end();
    }
  }
  // Reached with `breg` still set only where no branch has added the base yet. With no base the
  // address was built in `treg` itself, since a zero `breg` equals `treg` only for register 0.
  if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {treg, tempreg, breg});
}

/// The register that a load or store goes through, and its operand letters.
struct memory_access {
  const char *name;
  const char *fmt;
  // True only where the destination is a general register that the instruction overwrites
  // completely, so that it may hold the address beforehand. This is narrower than "reads memory".
  bool load;
  // The data register belongs to a coprocessor, so its number says nothing about a general
  // register.
  bool coprocessor;
};

// An empty result means that the code is not a single load or store, and memory_macro then reports
// the macro as not handled.
std::optional<memory_access> access_of(mips_macro_code code) {
  switch (code) {
  case MACRO_LB: return memory_access{"lb", "t,o(b)", true, false};
  case MACRO_LBU: return memory_access{"lbu", "t,o(b)", true, false};
  case MACRO_LH: return memory_access{"lh", "t,o(b)", true, false};
  case MACRO_LHU: return memory_access{"lhu", "t,o(b)", true, false};
  case MACRO_LW: return memory_access{"lw", "t,o(b)", true, false};
  case MACRO_LWU: return memory_access{"lwu", "t,o(b)", true, false};
  case MACRO_LL: return memory_access{"ll", "t,o(b)", true, false};
  case MACRO_LLD: return memory_access{"lld", "t,o(b)", true, false};
  // The left and right loads replace only part of the register and keep the rest. Building the
  // address in it would destroy the bytes to be merged, so `load` is false for these four.
  case MACRO_LDL: return memory_access{"ldl", "t,o(b)", false, false};
  case MACRO_LDR: return memory_access{"ldr", "t,o(b)", false, false};
  case MACRO_LWL: return memory_access{"lwl", "t,o(b)", false, false};
  case MACRO_LWR: return memory_access{"lwr", "t,o(b)", false, false};
  // The destination is a coprocessor register, which cannot hold an address, so these loads need
  // the assembler temporary as stores do.
  case MACRO_LWC0: return memory_access{"lwc0", "E,o(b)", false, true};
  case MACRO_LWC1: return memory_access{"lwc1", "T,o(b)", false, true};
  case MACRO_LWC2: return memory_access{"lwc2", "E,o(b)", false, true};
  case MACRO_LWC3: return memory_access{"lwc3", "E,o(b)", false, true};
  case MACRO_LDC1: return memory_access{"ldc1", "T,o(b)", false, true};
  case MACRO_LDC2: return memory_access{"ldc2", "E,o(b)", false, true};
  case MACRO_LDC3: return memory_access{"ldc3", "E,o(b)", false, true};
  case MACRO_SB: return memory_access{"sb", "t,o(b)", false, false};
  case MACRO_SH: return memory_access{"sh", "t,o(b)", false, false};
  case MACRO_SW: return memory_access{"sw", "t,o(b)", false, false};
  case MACRO_SC: return memory_access{"sc", "t,o(b)", false, false};
  case MACRO_SCD: return memory_access{"scd", "t,o(b)", false, false};
  case MACRO_SDL: return memory_access{"sdl", "t,o(b)", false, false};
  case MACRO_SDR: return memory_access{"sdr", "t,o(b)", false, false};
  case MACRO_SWL: return memory_access{"swl", "t,o(b)", false, false};
  case MACRO_SWR: return memory_access{"swr", "t,o(b)", false, false};
  case MACRO_SWC0: return memory_access{"swc0", "E,o(b)", false, true};
  case MACRO_SWC1: return memory_access{"swc1", "T,o(b)", false, true};
  case MACRO_SWC2: return memory_access{"swc2", "E,o(b)", false, true};
  case MACRO_SWC3: return memory_access{"swc3", "E,o(b)", false, true};
  case MACRO_SDC1: return memory_access{"sdc1", "T,o(b)", false, true};
  case MACRO_SDC2: return memory_access{"sdc2", "E,o(b)", false, true};
  case MACRO_SDC3: return memory_access{"sdc3", "E,o(b)", false, true};
  // The field in the place of the data register is an operation number and not a register, so it
  // must never serve as scratch.
  case MACRO_CACHE: return memory_access{"cache", "k,o(b)", false, false};
  default: return std::nullopt;
  }
}

// Brings offset_expr to a symbol or a constant, and to 32 bits where addresses are that wide.
// 0x123456789 is reported and goes on as 0x23456789. Callers must read X_add_number only after
// this call.
void check_offset_width() {
  if (offset_expr.X_op != as_operator::symbol && offset_expr.X_op != as_operator::constant) {
    as_bad(_("expression too complex"));
    offset_expr.X_op = as_operator::constant;
  }
  if (!have_64bit_addresses() && !is_int32(offset_expr.X_add_number)) {
    number_too_large(offset_expr.X_add_number);
    // The operand has had its one message: what is built from here on only keeps the layout.
    offset_expr.X_add_number = static_cast<int32_t>(offset_expr.X_add_number);
  }
}

// Builds the upper part of the address in `tempreg`, adds the base and lets the access itself
// supply the low 16 bits. `tempreg` is the target of a plain load, which saves the assembler
// temporary, unless the target is also the base.
void load_store_macro(mips_insn_record &insn, const memory_access &a, int treg, int breg,
                      int &used_at) {
  // On this processor a coprocessor access passes only if the opcode row marks it as a single or
  // double floating-point macro.
  if (a.coprocessor && mips_opts.arch == 6501 &&
      !(insn.opcode_row->pinfo2 & (P2_MACRO_FP_SINGLE | P2_MACRO_FP_DOUBLE))) {
    const mips_cpu_info *cpu = mips_cpu_info_from_arch(mips_opts.arch);
    as_bad(_("opcode not supported on this processor: %s"), cpu ? cpu->name : "?");
    return;
  }
  const int at = at_reg();
  int tempreg = treg;
  if (!a.load || treg == breg) {
    tempreg = at;
    used_at = 1;
  }
  check_offset_width();
  auto emit_access = [&](as_expression *ex, quv_reloc_code_real code, int base) {
    macro_build(ex, a.name, a.fmt, {treg, code, base});
  };
  if (is_constant(offset_expr)) {
    // The access sign-extends its 16-bit displacement, so the upper part is rounded to match. For
    // 0x12348000 it becomes 0x12350000, and the displacement -0x8000 brings the sum back to
    // 0x12348000.
    as_expression high =
        constant_expression((offset_expr.X_add_number + 0x8000) & ~int64_t{0xffff});
    normalize_address_expr(high);
    load_register(tempreg, &high, have_64bit_addresses());
    if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {tempreg, tempreg, breg});
    emit_access(&offset_expr, QUV_RELOC_LO16, tempreg);
    return;
  }
  if (mips_pic == NO_PIC || mips_pic == VXWORKS_PIC) {
    const bool gp = gp_relative_p(offset_expr);
    if (gp) {
      relax_start(offset_expr.X_add_symbol);
      // Without a base, $gp can serve as the base register and one instruction is enough.
      // Otherwise the sum of both needs a register first.
      if (breg == 0) {
        emit_access(&offset_expr, QUV_RELOC_GPREL16, mips_gp_register);
      } else {
        macro_build(nullptr, address_add(), "d,v,t", {tempreg, breg, mips_gp_register});
        emit_access(&offset_expr, QUV_RELOC_GPREL16, tempreg);
      }
      relax_switch();
    }
    if (have_64bit_symbols()) {
      // With a plain load into a register other than the base, both that register and the
      // temporary are free. The two 32-bit halves of the address are then built side by side and
      // joined at the end; dsll32 by 0 shifts by 32.
      if (!used_at && at != 0) {
        macro_build(&offset_expr, "lui", "t,u", {tempreg, QUV_RELOC_MIPS_HIGHEST});
        macro_build(&offset_expr, "lui", "t,u", {at, QUV_RELOC_HI16_S});
        macro_build(&offset_expr, "daddiu", "t,r,j", {tempreg, tempreg, QUV_RELOC_MIPS_HIGHER});
        if (breg != 0) macro_build(nullptr, "daddu", "d,v,t", {at, at, breg});
        macro_build(nullptr, "dsll32", "d,w,<", {tempreg, tempreg, 0});
        macro_build(nullptr, "daddu", "d,v,t", {tempreg, tempreg, at});
        used_at = 1;
      } else {
        // Only one register is free here, so the address is built from the top down: 16 bits at a
        // time, with a shift by 16 after the second and third parts. The access adds the fourth.
        macro_build(&offset_expr, "lui", "t,u", {tempreg, QUV_RELOC_MIPS_HIGHEST});
        macro_build(&offset_expr, "daddiu", "t,r,j", {tempreg, tempreg, QUV_RELOC_MIPS_HIGHER});
        macro_build(nullptr, "dsll", "d,w,<", {tempreg, tempreg, 16});
        macro_build(&offset_expr, "daddiu", "t,r,j", {tempreg, tempreg, QUV_RELOC_HI16_S});
        macro_build(nullptr, "dsll", "d,w,<", {tempreg, tempreg, 16});
        if (breg != 0) macro_build(nullptr, "daddu", "d,v,t", {tempreg, tempreg, breg});
      }
    } else {
      macro_build_lui(&offset_expr, tempreg);
      if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {tempreg, tempreg, breg});
    }
    // This access ends the general form. If a $gp form was built, it lies inside the second
    // alternative, so relax_end must come after it.
    emit_access(&offset_expr, QUV_RELOC_LO16, tempreg);
    if (gp) relax_end();
    return;
  }
  const int64_t off = offset_expr.X_add_number;
  as_expression constant = constant_expression(off);
  // The access takes the offset within the page as its displacement, which leaves no low half to
  // add. The base can go in between because addition does not depend on order.
  if (!mips_big_got && abi_is_new(mips_abi)) {
    macro_build(&offset_expr, address_load(), "t,o(b)",
                {tempreg, QUV_RELOC_MIPS_GOT_PAGE, mips_gp_register});
    if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {tempreg, tempreg, breg});
    emit_access(&offset_expr, QUV_RELOC_MIPS_GOT_OFST, tempreg);
    return;
  }
  // From here on the offset becomes the displacement of the access itself, so it must fit 16
  // signed bits. The GOT load then asks for the bare symbol, and `constant` keeps the offset for
  // the end.
  if (!is_int16(off)) as_bad(_("PIC code offset overflow (max 16 signed bits)"));
  offset_expr.X_add_number = 0;
  if (!mips_big_got) {
    macro_build(&offset_expr, address_load(), "t,o(b)",
                {tempreg, QUV_RELOC_MIPS_GOT16, mips_gp_register});
    load_delay_nop();
    // The first alternative is empty on purpose: an entry that holds the full address needs
    // nothing more. The second adds the low half that a page entry lacks.
    relax_start(offset_expr.X_add_symbol);
    relax_switch();
    macro_build(&offset_expr, address_addi(), "t,r,j", {tempreg, tempreg, QUV_RELOC_LO16});
    relax_end();
  } else if (!abi_is_new(mips_abi)) {
    const bool gp_delay = reg_needs_delay(mips_gp_register);
    relax_start(offset_expr.X_add_symbol);
    macro_build(&offset_expr, "lui", "t,u", {tempreg, QUV_RELOC_MIPS_GOT_HI16});
    macro_build(nullptr, address_add(), "d,v,t", {tempreg, tempreg, mips_gp_register});
    macro_build(&offset_expr, address_load(), "t,o(b)",
                {tempreg, QUV_RELOC_MIPS_GOT_LO16, tempreg});
    relax_switch();
    if (gp_delay) macro_build(nullptr, "nop", "", {});
    macro_build(&offset_expr, address_load(), "t,o(b)",
                {tempreg, QUV_RELOC_MIPS_GOT16, mips_gp_register});
    load_delay_nop();
    macro_build(&offset_expr, address_addi(), "t,r,j", {tempreg, tempreg, QUV_RELOC_LO16});
    relax_end();
  } else {
    // The two alternatives end in different accesses, one with the plain offset and one with the
    // offset within the page. The base and the access are therefore built in both, and the shared
    // ending is skipped.
    relax_start(offset_expr.X_add_symbol);
    macro_build(&offset_expr, "lui", "t,u", {tempreg, QUV_RELOC_MIPS_GOT_HI16});
    macro_build(nullptr, address_add(), "d,v,t", {tempreg, tempreg, mips_gp_register});
    macro_build(&offset_expr, address_load(), "t,o(b)",
                {tempreg, QUV_RELOC_MIPS_GOT_LO16, tempreg});
    if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {tempreg, tempreg, breg});
    emit_access(&constant, QUV_RELOC_LO16, tempreg);
    relax_switch();
    offset_expr.X_add_number = off;
    macro_build(&offset_expr, address_load(), "t,o(b)",
                {tempreg, QUV_RELOC_MIPS_GOT_PAGE, mips_gp_register});
    if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {tempreg, tempreg, breg});
    emit_access(&offset_expr, QUV_RELOC_MIPS_GOT_OFST, tempreg);
    relax_end();
    return;
  }
  if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {tempreg, tempreg, breg});
  emit_access(&constant, QUV_RELOC_LO16, tempreg);
}

/// Two word accesses for a doubleword on a machine without them.
void word_pair(const char *name, const char *fmt, int first_reg, int second_reg, int breg,
               int &used_at) {
  used_at = 1;
  const int at = at_reg();
  check_offset_width();
  const int64_t off = offset_expr.X_add_number;
  auto pair = [&](as_expression *ex, quv_reloc_code_real code, int base) {
    macro_build(ex, name, fmt, {first_reg, code, base});
    // Moves the expression to the second word and back again. The restoring matters because the
    // same offset_expr is used for both the $gp form and the general form.
    ex->X_add_number += 4;
    // The setting is global, so it is changed for the second access only and put back at once.
    const int saved = mips_optimize;
    mips_optimize = 2;
    macro_build(ex, name, fmt, {second_reg, code, base});
    mips_optimize = saved;
    ex->X_add_number -= 4;
  };
  if (mips_pic == NO_PIC || is_constant(offset_expr)) {
    const bool gp = gp_relative_p(offset_expr);
    if (gp) {
      relax_start(offset_expr.X_add_symbol);
      int base = mips_gp_register;
      if (breg != 0) {
        macro_build(nullptr, address_add(), "d,v,t", {at, breg, mips_gp_register});
        base = at;
      }
      pair(&offset_expr, QUV_RELOC_GPREL16, base);
      relax_switch();
    }
    macro_build_lui(&offset_expr, at);
    if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {at, breg, at});
    if (is_constant(offset_expr)) {
      // The low half is taken as signed, as the access will read it. For 0x18000 it is -0x8000,
      // which together with an upper half of 2 gives 0x20000 - 0x8000 = 0x18000.
      as_expression low = constant_expression(static_cast<int16_t>(off & 0xffff));
      pair(&low, QUV_RELOC_LO16, at);
    } else {
      pair(&offset_expr, QUV_RELOC_LO16, at);
    }
    if (gp) relax_end();
    return;
  }
  // The bound leaves room for the second word: 0x7ffb + 4 is 0x7fff, the largest signed 16-bit
  // displacement.
  if (!in_range(off, -0x8000, 0x7ffb)) as_bad(_("PIC code offset overflow (max 16 signed bits)"));
  as_expression constant = constant_expression(off);
  if (!mips_big_got) {
    load_got_offset(at, &offset_expr);
    load_delay_nop();
    if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {at, breg, at});
    // The address is in place for both alternatives. They differ only in the displacement: the
    // plain offset, or the low half of symbol plus offset.
    relax_start(offset_expr.X_add_symbol);
    pair(&constant, QUV_RELOC_LO16, at);
    relax_switch();
    pair(&offset_expr, QUV_RELOC_LO16, at);
    relax_end();
    return;
  }
  const bool gp_delay = reg_needs_delay(mips_gp_register);
  // The GOT entry is looked up for the bare symbol, while offset_expr keeps its offset for the
  // accesses of the second alternative.
  as_expression global = offset_expr;
  global.X_add_number = 0;
  relax_start(offset_expr.X_add_symbol);
  macro_build(&global, "lui", "t,u", {at, QUV_RELOC_MIPS_GOT_HI16});
  macro_build(nullptr, address_add(), "d,v,t", {at, at, mips_gp_register});
  macro_build(&global, address_load(), "t,o(b)", {at, QUV_RELOC_MIPS_GOT_LO16, at});
  load_delay_nop();
  if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {at, breg, at});
  pair(&constant, QUV_RELOC_LO16, at);
  relax_switch();
  if (gp_delay) macro_build(nullptr, "nop", "", {});
  macro_build(&global, address_load(), "t,o(b)", {at, QUV_RELOC_MIPS_GOT16, mips_gp_register});
  load_delay_nop();
  if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {at, breg, at});
  pair(&offset_expr, QUV_RELOC_LO16, at);
  relax_end();
}

/// A 16-bit offset that fits for both words, or the overflow error.
void offset_pair(const char *name, const char *fmt, int first, int second, int breg) {
  AS_ASSERT(!have_64bit_addresses() || std::strcmp(name, "lwc1") == 0 ||
            std::strcmp(name, "swc1") == 0);
  // The error does not end the expansion: both accesses are still built after it.
  if (!is_constant(offset_expr) || !in_range(offset_expr.X_add_number, -0x8000, 0x7ffb)) {
    as_bad(_("operand overflow"));
  }
  // Loading the base first would lose it for the second word.
  const bool load = name[0] == 'l';
  // Loading $4 and $5 from 0($4) reads 4($4) into $5 first and 0($4) into $4 last. If the second
  // register is the base, the normal order already overwrites it last. An lwc1 is left out because
  // its register number names a floating-point register.
  if (load && first == breg && std::strcmp(name, "lw") == 0) {
    offset_expr.X_add_number += 4;
    macro_build(&offset_expr, name, fmt, {second, QUV_RELOC_LO16, breg});
    offset_expr.X_add_number -= 4;
    macro_build(&offset_expr, name, fmt, {first, QUV_RELOC_LO16, breg});
    return;
  }
  macro_build(&offset_expr, name, fmt, {first, QUV_RELOC_LO16, breg});
  offset_expr.X_add_number += 4;
  macro_build(&offset_expr, name, fmt, {second, QUV_RELOC_LO16, breg});
}

/// One load or store `name` of `reg` at `offset` bytes from the base register `base`.
void access_at(const char *name, int reg, int64_t offset, int base) {
  as_expression ex = constant_expression(offset);
  macro_build(&ex, name, "t,o(b)", {reg, QUV_RELOC_LO16, base});
}

/// The two instructions that reach the ends of an unaligned word or doubleword, and how many
/// bytes lie between its first byte and its last.
struct unaligned_halves {
  const char *left;
  const char *right;
  int distance;
};

// The distance is the size less one: 3 for a word, 7 for a doubleword.
unaligned_halves halves_of(bool word, bool load) {
  if (word) return load ? unaligned_halves{"lwl", "lwr", 3} : unaligned_halves{"swl", "swr", 3};
  return load ? unaligned_halves{"ldl", "ldr", 7} : unaligned_halves{"sdl", "sdr", 7};
}

// Handles offsets that go straight into the instructions, with `breg` as the base throughout. The
// base must therefore survive until the last access.
void unaligned_offset(mips_macro_code code, int treg, int breg, int &used_at) {
  const bool big = target_big_endian;
  const int64_t off = offset_expr.X_add_number;
  switch (code) {
  case MACRO_ULW_OFFSET:
  case MACRO_ULD_OFFSET:
  case MACRO_USW_OFFSET:
  case MACRO_USD_OFFSET: {
    const bool load = code == MACRO_ULW_OFFSET || code == MACRO_ULD_OFFSET;
    const unaligned_halves halves =
        halves_of(code == MACRO_ULW_OFFSET || code == MACRO_USW_OFFSET, load);
    // The far end must fit too. For a word the first offset refused is 0x7ffd, since 0x7ffd + 3 is
    // 0x8000.
    if (off >= 0x8000 - halves.distance) as_bad(_("operand overflow"));
    int dest = treg;
    // Both halves are read through the base, and the first would already change it. The value is
    // put together in the temporary and moved over afterwards.
    if (load && treg == breg) {
      dest = at_reg();
      used_at = 1;
    }
    // The left instruction goes to the most significant byte. At offset 8 a word takes lwl 8 and
    // lwr 11 on a big-endian target, and lwl 11 and lwr 8 on a little-endian one.
    access_at(halves.left, dest, big ? off : off + halves.distance, breg);
    access_at(halves.right, dest, big ? off + halves.distance : off, breg);
    if (dest != treg) {
      load_delay_nop();
      move_register(treg, dest);
    }
    return;
  }
  case MACRO_ULH_OFFSET:
  case MACRO_ULHU_OFFSET: {
    used_at = 1;
    if (off >= 0x7fff) as_bad(_("operand overflow"));
    const int at = at_reg();
    // The high byte goes into the temporary and the low byte into `treg` last, so `treg` may be
    // the base. Only the high byte may carry a sign: for 0xff80 it is 0xffffffff, shifted to
    // 0xffffff00, and the unsigned 0x80 gives 0xffffff80. A signed low byte would spill ones over
    // the high one.
    access_at(code == MACRO_ULH_OFFSET ? "lb" : "lbu", at, big ? off : off + 1, breg);
    access_at("lbu", treg, big ? off + 1 : off, breg);
    macro_build(nullptr, "sll", "d,w,<", {at, at, 8});
    macro_build(nullptr, "or", "d,v,t", {treg, treg, at});
    return;
  }
  case MACRO_USH_OFFSET: {
    used_at = 1;
    if (off >= 0x7fff) as_bad(_("operand overflow"));
    const int at = at_reg();
    // The low byte is stored straight from `treg`, and the shifted copy goes into the temporary,
    // so the source register keeps its value.
    access_at("sb", treg, big ? off + 1 : off, breg);
    macro_build(nullptr, "srl", "d,w,<", {at, treg, 8});
    access_at("sb", at, big ? off : off + 1, breg);
    return;
  }
  default: AS_ASSERT(false);
  }
}

// Handles addresses that must be computed first. The temporary holds the complete address, base
// included, so `treg` may be the same register as `breg`, but there is no second scratch register.
void unaligned_address(mips_macro_code code, int treg, int breg, int &used_at) {
  used_at = 1;
  const int at = at_reg();
  const bool big = target_big_endian;
  load_address(at, &offset_expr, &used_at);
  if (breg != 0) macro_build(nullptr, address_add(), "d,v,t", {at, at, breg});
  switch (code) {
  case MACRO_ULW:
  case MACRO_ULD:
  case MACRO_USW:
  case MACRO_USD: {
    const unaligned_halves halves =
        halves_of(code == MACRO_ULW || code == MACRO_USW, code == MACRO_ULW || code == MACRO_ULD);
    access_at(halves.left, treg, big ? 0 : halves.distance, at);
    access_at(halves.right, treg, big ? halves.distance : 0, at);
    return;
  }
  case MACRO_ULH:
  case MACRO_ULHU:
    // The roles are the reverse of the offset form: the temporary is still the address, so the
    // high byte goes into `treg`, and the low byte may overwrite the address only because it is
    // the last access.
    access_at(code == MACRO_ULH ? "lb" : "lbu", treg, big ? 0 : 1, at);
    access_at("lbu", at, big ? 1 : 0, at);
    macro_build(nullptr, "sll", "d,w,<", {treg, treg, 8});
    macro_build(nullptr, "or", "d,v,t", {treg, treg, at});
    return;
  case MACRO_USH:
    // With the temporary taken by the address, `treg` itself is shifted and then rebuilt. For
    // 0x12345678 the byte 0x78 is stored, the shift leaves 0x00123456 and 0x56 is stored. The low
    // byte is read back, and 0x12345600 or 0x78 is the old value again.
    access_at("sb", treg, big ? 1 : 0, at);
    macro_build(nullptr, "srl", "d,w,<", {treg, treg, 8});
    access_at("sb", treg, big ? 0 : 1, at);
    access_at("lbu", at, big ? 1 : 0, at);
    macro_build(nullptr, "sll", "d,w,<", {treg, treg, 8});
    macro_build(nullptr, "or", "d,v,t", {treg, treg, at});
    return;
  default: AS_ASSERT(false);
  }
}

// Reloads $gp from its stack slot after a call, which only the older ABIs under SVR4 PIC need. A
// negative offset means that no slot is known, so nothing is reloaded after the warning.
void restore_gp() {
  if (mips_pic != SVR4_PIC || abi_is_new(mips_abi)) return;
  if (mips_cprestore_offset < 0) {
    as_warn(_("No .cprestore pseudo-op used in PIC code"));
    return;
  }
  if (!mips_frame_reg_valid) {
    as_warn(_("No .frame pseudo-op used in PIC code"));
    // Setting the flag after the warning keeps the following calls from repeating it; the reload
    // is still built.
    mips_frame_reg_valid = 1;
  }
  if (!mips_cprestore_valid) {
    as_warn(_("No .cprestore pseudo-op used in PIC code"));
    mips_cprestore_valid = 1;
  }
  // Under noreorder the next instruction would land in the delay slot of the call and run before
  // the callee. The nop fills that slot, so the reload happens after the return.
  if (mips_opts.noreorder) macro_build(nullptr, "nop", "", {});
  as_expression offset = constant_expression(mips_cprestore_offset);
  macro_build_ldst_constoffset(&offset, address_load(), mips_gp_register, mips_frame_reg,
                               have_64bit_addresses());
}

// PIC calls go through the PIC call register, because a PIC function works out its own $gp from
// it. The address is loaded by either alternative, and one jalr after them serves both.
void jump_and_link() {
  if (mips_pic == NO_PIC) {
    macro_build(&offset_expr, "jal", "a", {});
    return;
  }
  if (mips_pic == VXWORKS_PIC) {
    as_bad(_("Non-PIC jump used in PIC library"));
    return;
  }
  // A target that is an operation becomes one symbol, which every relocation of the call shares
  // and which is reported once if it has no value.
  if (offset_expr.X_op != as_operator::symbol && offset_expr.X_op != as_operator::constant) {
    offset_expr = symbol_expression(make_expr_symbol(offset_expr));
  }
  if (abi_is_new(mips_abi)) {
    if (!mips_big_got) {
      load_call_entry(PIC_CALL_REG);
    } else {
      relax_start(offset_expr.X_add_symbol);
      macro_build(&offset_expr, "lui", "t,u", {PIC_CALL_REG, QUV_RELOC_MIPS_CALL_HI16});
      macro_build(nullptr, address_add(), "d,v,t", {PIC_CALL_REG, PIC_CALL_REG, mips_gp_register});
      macro_build(&offset_expr, address_load(), "t,o(b)",
                  {PIC_CALL_REG, QUV_RELOC_MIPS_CALL_LO16, PIC_CALL_REG});
      relax_switch();
      macro_build(&offset_expr, address_load(), "t,o(b)",
                  {PIC_CALL_REG, QUV_RELOC_MIPS_GOT_PAGE, mips_gp_register});
      macro_build(&offset_expr, address_addi(), "t,r,j",
                  {PIC_CALL_REG, PIC_CALL_REG, QUV_RELOC_MIPS_GOT_OFST});
      relax_end();
    }
    // restore_gp would return at once under these ABIs, so it is not called.
    macro_build_jalr(&offset_expr);
    return;
  }
  relax_start(offset_expr.X_add_symbol);
  // Stays false for the small GOT, where both alternatives begin with a load through $gp and
  // neither needs a nop that the other lacks.
  bool gp_delay = false;
  if (!mips_big_got) {
    macro_build(&offset_expr, address_load(), "t,o(b)",
                {PIC_CALL_REG, QUV_RELOC_MIPS_CALL16, mips_gp_register});
    load_delay_nop();
  } else {
    gp_delay = reg_needs_delay(mips_gp_register);
    macro_build(&offset_expr, "lui", "t,u", {PIC_CALL_REG, QUV_RELOC_MIPS_CALL_HI16});
    macro_build(nullptr, address_add(), "d,v,t", {PIC_CALL_REG, PIC_CALL_REG, mips_gp_register});
    macro_build(&offset_expr, address_load(), "t,o(b)",
                {PIC_CALL_REG, QUV_RELOC_MIPS_CALL_LO16, PIC_CALL_REG});
    load_delay_nop();
  }
  relax_switch();
  if (gp_delay) macro_build(nullptr, "nop", "", {});
  macro_build(&offset_expr, address_load(), "t,o(b)",
              {PIC_CALL_REG, QUV_RELOC_MIPS_GOT16, mips_gp_register});
  load_delay_nop();
  macro_build(&offset_expr, address_addi(), "t,r,j", {PIC_CALL_REG, PIC_CALL_REG, QUV_RELOC_LO16});
  relax_end();
  macro_build_jalr(&offset_expr);
  restore_gp();
}

// Constants given as numbers are built in registers, and the others are read from a literal
// section through offset_expr. For a doubleword split in two, imm_expr is the high word and
// offset_expr the low word; an absent offset_expr means that the low word is zero.
void float_constant_macro(mips_macro_code code, int treg, int &used_at) {
  const int at = at_reg();
  if (code == MACRO_LI_S_FPR) {
    if (is_constant(imm_expr)) {
      used_at = 1;
      load_register(at, &imm_expr, false);
      macro_build(nullptr, "mtc1", "t,G", {at, treg});
    } else {
      AS_ASSERT(offset_expr.X_op == as_operator::symbol && offset_expr.X_add_number == 0 &&
                std::strcmp(S_GET_SEGMENT(offset_expr.X_add_symbol)->name, ".lit4") == 0);
      macro_build(&offset_expr, "lwc1", "T,o(b)", {treg, QUV_RELOC_MIPS_LITERAL, mips_gp_register});
    }
    return;
  }
  const bool constant = is_constant(imm_expr) || imm_expr.X_op == as_operator::big;
  if (code == MACRO_LI_D_GPR) {
    if (constant) {
      if (have_64bit_gprs()) return load_register(treg, &imm_expr, true);
      // The pair follows memory order, so `treg` gets the high word on big-endian targets. With
      // `treg` 31 the second register would be 32, and the checks below leave that half out.
      const int high_reg = target_big_endian ? treg : treg + 1;
      const int low_reg = target_big_endian ? treg + 1 : treg;
      if (high_reg <= 31) load_register(high_reg, &imm_expr, false);
      if (low_reg <= 31) {
        if (offset_expr.X_op == as_operator::absent) {
          move_register(low_reg, ZERO);
        } else {
          AS_ASSERT(is_constant(offset_expr));
          load_register(low_reg, &offset_expr, false);
        }
      }
      return;
    }
    used_at = 1;
    if (mips_pic != NO_PIC) {
      macro_build(&offset_expr, address_load(), "t,o(b)",
                  {at, QUV_RELOC_MIPS_GOT16, mips_gp_register});
    } else {
      macro_build_lui(&offset_expr, at);
    }
    if (have_64bit_gprs()) {
      macro_build(&offset_expr, "ld", "t,o(b)", {treg, QUV_RELOC_LO16, at});
    } else {
      macro_build(&offset_expr, "lw", "t,o(b)", {treg, QUV_RELOC_LO16, at});
      // Register 31 has no successor, so only the first word is loaded.
      if (treg != RA) {
        offset_expr.X_add_number += 4;
        macro_build(&offset_expr, "lw", "t,o(b)", {treg + 1, QUV_RELOC_LO16, at});
      }
    }
    return;
  }
  // li.d into floating-point registers.
  const bool fpr64 = mips_opts.fp32 == 0;
  // With 32-bit registers the odd one of the pair holds the high word. For 1.0, which is
  // 0x3ff0000000000000, 0x3ff00000 goes to `treg` + 1 and zero to `treg`. The temporary can be
  // reused for the low word since mtc1 has already copied it.
  if (constant) {
    used_at = 1;
    load_register(at, &imm_expr, fpr64);
    if (fpr64) {
      AS_ASSERT(have_64bit_gprs());
      macro_build(nullptr, "dmtc1", "t,S", {at, treg});
      return;
    }
    macro_build(nullptr, "mtc1", "t,G", {at, treg + 1});
    if (offset_expr.X_op == as_operator::absent) {
      macro_build(nullptr, "mtc1", "t,G", {ZERO, treg});
    } else {
      AS_ASSERT(is_constant(offset_expr));
      load_register(at, &offset_expr, false);
      macro_build(nullptr, "mtc1", "t,G", {at, treg});
    }
    return;
  }
  AS_ASSERT(offset_expr.X_op == as_operator::symbol && offset_expr.X_add_number == 0);
  const char *section = S_GET_SEGMENT(offset_expr.X_add_symbol)->name;
  const bool big = target_big_endian;
  // The high word belongs in the odd register, and a big-endian target stores it first, so the
  // register order is swapped there. This leaves offset_expr 4 higher, which is harmless only
  // because each path calls it once, as its last step.
  auto pair_at = [&](int base, quv_reloc_code_real code) {
    macro_build(&offset_expr, "lwc1", "T,o(b)", {big ? treg + 1 : treg, code, base});
    offset_expr.X_add_number += 4;
    macro_build(&offset_expr, "lwc1", "T,o(b)", {big ? treg : treg + 1, code, base});
  };
  if (std::strcmp(section, ".lit8") == 0) {
    // ldc1 does not exist in MIPS I, so the doubleword is read there as two words.
    if (mips_opts.isa != 1) {
      macro_build(&offset_expr, "ldc1", "T,o(b)", {treg, QUV_RELOC_MIPS_LITERAL, mips_gp_register});
    } else {
      pair_at(mips_gp_register, QUV_RELOC_MIPS_LITERAL);
    }
    return;
  }
  AS_ASSERT(std::strcmp(section, ".rodata") == 0);
  used_at = 1;
  if (mips_pic != NO_PIC) {
    macro_build(&offset_expr, address_load(), "t,o(b)",
                {at, QUV_RELOC_MIPS_GOT16, mips_gp_register});
  } else {
    macro_build_lui(&offset_expr, at);
  }
  if (mips_opts.isa != 1) {
    macro_build(&offset_expr, "ldc1", "T,o(b)", {treg, QUV_RELOC_LO16, at});
  } else {
    pair_at(at, QUV_RELOC_LO16);
  }
}

}  // namespace

bool memory_macro(mips_insn_record &insn, int &used_at) {
  const auto code = insn.opcode_row->macro_code();
  const int treg = insn_field(insn, 16, 0x1f), breg = insn_field(insn, 21, 0x1f);
  const int dreg = insn_field(insn, 11, 0x1f);
  switch (code) {
  case MACRO_LA:
  case MACRO_DLA: address_macro(insn, treg, breg, false, used_at); return true;
  case MACRO_LCA:
  case MACRO_DLCA: address_macro(insn, treg, breg, true, used_at); return true;
  case MACRO_LD:
  case MACRO_SD:
    // One instruction does the work with 64-bit registers. Otherwise two words are moved, with
    // `treg` taking the lower address on either byte order.
    if (have_64bit_gprs()) {
      load_store_macro(
          insn, memory_access{code == MACRO_LD ? "ld" : "sd", "t,o(b)", code == MACRO_LD, false},
          treg, breg, used_at);
    } else {
      word_pair(code == MACRO_LD ? "lw" : "sw", "t,o(b)", treg, treg + 1, breg, used_at);
    }
    return true;
  case MACRO_L_D:
  case MACRO_S_D:
    if (mips_opts.isa != 1) {
      load_store_macro(insn,
                       memory_access{code == MACRO_L_D ? "ldc1" : "sdc1", "T,o(b)", false, true},
                       treg, breg, used_at);
    } else {
      // The odd register holds the high word, which lies at the lower address on a big-endian
      // target, so the pair is passed in swapped order.
      const bool big = target_big_endian;
      word_pair(code == MACRO_L_D ? "lwc1" : "swc1", "T,o(b)", big ? treg + 1 : treg,
                big ? treg : treg + 1, breg, used_at);
    }
    return true;
  case MACRO_LD_OFFSET:
  case MACRO_SD_OFFSET:
    offset_pair(code == MACRO_LD_OFFSET ? "lw" : "sw", "t,o(b)", treg, treg + 1, breg);
    return true;
  case MACRO_L_D_OFFSET:
  case MACRO_S_D_OFFSET: {
    AS_ASSERT(mips_opts.isa == 1);
    const bool big = target_big_endian;
    offset_pair(code == MACRO_L_D_OFFSET ? "lwc1" : "swc1", "T,o(b)", big ? treg + 1 : treg,
                big ? treg : treg + 1, breg);
    return true;
  }
  case MACRO_LI_D_GPR:
  case MACRO_LI_D_FPR:
  case MACRO_LI_S_FPR: float_constant_macro(code, treg, used_at); return true;
  case MACRO_ULW_OFFSET:
  case MACRO_ULD_OFFSET:
  case MACRO_USW_OFFSET:
  case MACRO_USD_OFFSET:
  case MACRO_ULH_OFFSET:
  case MACRO_ULHU_OFFSET:
  case MACRO_USH_OFFSET: unaligned_offset(code, treg, breg, used_at); return true;
  case MACRO_ULW:
  case MACRO_ULD:
  case MACRO_USW:
  case MACRO_USD:
  case MACRO_ULH:
  case MACRO_ULHU:
  case MACRO_USH: unaligned_address(code, treg, breg, used_at); return true;
  case MACRO_J:
    // PIC must not contain an absolute target, so the jump becomes a PC-relative branch.
    if (mips_pic != NO_PIC) {
      macro_build(&offset_expr, "b", "p", {});
    } else {
      macro_build(&offset_expr, "j", "a", {});
    }
    return true;
  case MACRO_JAL_REGISTER:
  case MACRO_JAL_TWO_REGISTERS: {
    // The one-register form links through the return address register and the other names its own
    // link register. `breg` is the target of the call in both.
    const int link = code == MACRO_JAL_REGISTER ? RA : dreg;
    // The callee expects its own address in $25. The call is built in spite of the warning.
    if (mips_pic != NO_PIC && breg != PIC_CALL_REG) {
      as_warn(_("MIPS PIC call to register other than $25"));
    }
    macro_build(nullptr, "jalr", "d,s", {link, breg});
    restore_gp();
    return true;
  }
  case MACRO_JAL: jump_and_link(); return true;
  default: break;
  }
  // Runs after the switch, so that a macro with its own case is never taken for a single access.
  if (const std::optional<memory_access> a = access_of(code)) {
    load_store_macro(insn, *a, code == MACRO_CACHE ? treg : treg, breg, used_at);
    return true;
  }
  return false;
}
