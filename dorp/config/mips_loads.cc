// The sequences that load a constant or an address into a register, in every code model.

#include <cinttypes>
#include <cstdio>

#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"
#include "dorp/expr/symbol.h"

namespace {

// addiu sign-extends its immediate, so value must lie in -0x8000 to 0x7fff.
void addiu_const(int reg, int source, int64_t value) {
  as_expression ex = constant_expression(value);
  macro_build(&ex, "addiu", "t,r,j", {reg, source, QUV_RELOC_LO16});
}

// ori zero-extends its immediate, so value must lie in 0 to 0xffff and the upper bits of source
// survive.
void ori_const(int reg, int source, uint64_t value) {
  as_expression ex = constant_expression(static_cast<int64_t>(value));
  macro_build(&ex, "ori", "t,r,i", {reg, source, QUV_RELOC_LO16});
}

void lui_const(int reg, uint64_t high) {
  // The operand is the full value, with the wanted half in bits 16 to 31, because the HI16
  // relocation takes the upper half.
  as_expression ex = constant_expression(static_cast<int64_t>(high << 16));
  macro_build(&ex, "lui", "t,u", {reg, QUV_RELOC_HI16});
}

void shift(const char *name, const char *name32, int reg, int source, int amount) {
  // The shift field has five bits, so amounts from 32 up use the second mnemonic: 40 becomes
  // dsll32 by 8.
  if (amount >= 32) {
    macro_build(nullptr, name32, "d,w,<", {reg, source, amount - 32});
  } else {
    macro_build(nullptr, name, "d,w,<", {reg, source, amount});
  }
}

/// Loads the low word of a 64-bit constant on top of the high word already in `source`.
void load_low_word(int reg, int source, uint32_t lo, uint32_t hi) {
  if (lo & 0xffff0000) {
    if (source != 0) {
      // Two shifts by 16, with an ori between them, move the high word up and fill in the low
      // word.
      macro_build(nullptr, "dsll", "d,w,<", {reg, source, 16});
      source = reg;
    } else if (lo == 0xffffffff && hi == 0) {
      // lui sign-extends to 0xffffffffffff0000, and the right shift by 32 leaves
      // 0x00000000ffffffff: two instructions instead of three.
      lui_const(reg, 0xffff);
      macro_build(nullptr, "dsrl32", "d,w,<", {reg, reg, 0});
      return;
    }
    // ori is used rather than lui because lui would sign-extend: 0x80001234 with a zero high word
    // must not get ones in its upper half.
    ori_const(reg, source, lo >> 16);
    macro_build(nullptr, "dsll", "d,w,<", {reg, reg, 16});
    source = reg;
  } else if (source != 0) {
    macro_build(nullptr, "dsll32", "d,w,<", {reg, source, 0});
    source = reg;
  }
  if (lo & 0xffff) ori_const(reg, source, lo & 0xffff);
}

// The offset is replaced, not added to.
as_expression with_offset(const as_expression &ep, int64_t offset) {
  as_expression result = ep;
  result.X_add_number = offset;
  return result;
}

const char *address_load() { return have_64bit_addresses() ? "ld" : "lw"; }
const char *address_add() { return have_64bit_addresses() ? "daddu" : "addu"; }
const char *address_addi() { return have_64bit_addresses() ? "daddiu" : "addiu"; }

void load_delay_nop() {
  if (needs_load_delay_nop()) macro_build(nullptr, "nop", "", {});
}

/// Adds to `reg` the constant part of a PIC address, which must fit in 16 signed bits.
void add_pic_offset(int reg, int64_t offset) {
  // The error does not stop the expansion; the add is still emitted.
  if (!is_int16(offset)) as_bad(_("PIC code offset overflow (max 16 signed bits)"));
  as_expression constant = constant_expression(offset);
  macro_build(&constant, address_addi(), "t,r,j", {reg, reg, QUV_RELOC_LO16});
}

}  // namespace

// Tries the shortest sequences first and returns at the first that fits; what is left is built
// from a high and a low word. The value is either in X_add_number or, for a big expression, in
// generic_bignum, where X_add_number counts 16-bit pieces, lowest first.
void load_register(int reg, as_expression *ep, bool dbl) {
  uint32_t hi = 0, lo = 0;
  if (ep->X_op != as_operator::big) {
    AS_ASSERT(is_constant(*ep));
    // Makes 0xffffffff into -1, so that a 32-bit load can use a single addiu.
    if (!dbl) normalize_constant_expr(*ep);
    const int64_t value = ep->X_add_number;
    if (is_int16(value)) return addiu_const(reg, ZERO, value);
    if (is_uint16(value)) return ori_const(reg, ZERO, value);
    // 0x12345678 becomes lui 0x1234 and ori 0x5678; the ori is dropped when the low half is zero.
    if (is_int32(value)) {
      lui_const(reg, (static_cast<uint64_t>(value) >> 16) & 0xffff);
      if (value & 0xffff) ori_const(reg, reg, value & 0xffff);
      return;
    }
    if (!dbl || !have_64bit_gprs()) {
      as_bad(_("Number (0x%s) larger than 32 bits"), [&] {
        // The buffer is static because the pointer is used after the lambda returns. It holds 16
        // hex digits and the terminator.
        static char text[17];
        std::snprintf(text, sizeof text, "%016" PRIx64, static_cast<uint64_t>(value));
        return text;
      }());
      return addiu_const(reg, ZERO, static_cast<int16_t>(value & 0xffff));
    }
    hi = static_cast<uint64_t>(value) >> 32;
    lo = static_cast<uint32_t>(value);
  } else {
    AS_ASSERT(ep->X_add_number >= 3);
    if (ep->X_add_number > 4) {
      as_bad(_("Number larger than 64 bits"));
      return addiu_const(reg, ZERO, 0);
    }
    if (!dbl || !have_64bit_gprs()) {
      as_bad(_("Number (0x%s) larger than 32 bits"), "?");
      return addiu_const(reg, ZERO, generic_bignum[0]);
    }
    lo = generic_bignum[0] | (uint32_t{generic_bignum[1]} << 16);
    hi = generic_bignum[2] | (ep->X_add_number > 3 ? uint32_t{generic_bignum[3]} << 16 : 0);
  }

  int source = 0;
  // Plain constants of this shape have already returned through is_int32; this catches
  // sign-extended 32-bit values that arrived as bignums.
  if (hi == 0xffffffff) {
    if ((lo & 0xffff8000) == 0xffff8000) return addiu_const(reg, ZERO, static_cast<int16_t>(lo));
    if (lo & 0x80000000) {
      lui_const(reg, lo >> 16);
      if (lo & 0xffff) ori_const(reg, reg, lo & 0xffff);
      return;
    }
  }
  if (hi != 0) {
    const uint64_t value = (uint64_t{hi} << 32) | lo;
    // Looks for 16 significant bits shifted left. 0x1200000000 is found at n = 21, as ori 0x9000
    // and a shift by 21. With a nonzero high word, n below 17 cannot match.
    for (int n = 17; n <= 48; ++n) {
      if ((value >> n) <= 0xffff && (value >> n << n) == value) {
        ori_const(reg, ZERO, value >> n);
        shift("dsll", "dsll32", reg, reg, n);
        return;
      }
    }
    if (!(value >> 63)) {
      const int leading = __builtin_clzll(value);
      const int lowest = __builtin_ctzll(value);
      // A single run of ones is cut out of -1 by two shifts. For 0x0000ffffffffff00, leading is 16
      // and lowest is 8: shift left by 24, then right by 16.
      const uint64_t run = (~uint64_t{0} >> leading) & (~uint64_t{0} << lowest);
      if (run == value) {
        addiu_const(reg, ZERO, -1);
        if (lowest > 0) shift("dsll", "dsll32", reg, reg, lowest + leading);
        shift("dsrl", "dsrl32", reg, reg, leading);
        return;
      }
    }
    // The recursion ends after one level, since a signed 32-bit value fits one of the first three
    // cases. The sign bits it leaves above bit 31 are shifted out by load_low_word.
    as_expression high = constant_expression(static_cast<int32_t>(hi));
    load_register(reg, &high, false);
    source = reg;
  }
  load_low_word(reg, source, lo, hi);
}

// Emits just the GOT load, in two forms: one for the symbol alone, one with the offset kept in the
// relocation. The low part of the address is not added here.
void load_got_offset(int dest, as_expression *local) {
  as_expression global = with_offset(*local, 0);
  relax_start(local->X_add_symbol);
  macro_build(&global, address_load(), "t,o(b)", {dest, QUV_RELOC_MIPS_GOT16, mips_gp_register});
  relax_switch();
  macro_build(local, address_load(), "t,o(b)", {dest, QUV_RELOC_MIPS_GOT16, mips_gp_register});
  relax_end();
}

void load_address(int reg, as_expression *ep, int *used_at) {
  if (ep->X_op != as_operator::constant && ep->X_op != as_operator::symbol) {
    as_bad(_("expression too complex"));
    // Treating the operand as a constant after the error lets the expansion continue.
    ep->X_op = as_operator::constant;
  }
  if (is_constant(*ep)) return load_register(reg, ep, have_64bit_addresses());

  const int at = at_reg();
  if (mips_pic == NO_PIC) {
    // The unsigned cast makes negative offsets fail the same comparison.
    const bool gp_relative = static_cast<uint64_t>(ep->X_add_number) <= 0x7ff0 &&
                             !nopic_need_relax(ep->X_add_symbol, true);
    if (gp_relative) {
      relax_start(ep->X_add_symbol);
      macro_build(ep, address_addi(), "t,r,j", {reg, mips_gp_register, QUV_RELOC_GPREL16});
      relax_switch();
    }
    if (have_64bit_symbols()) {
      // Without a free $at the address is built in one register, 16 bits at a time. Otherwise the
      // two halves are built in separate registers and joined, also in six instructions. *used_at
      // tells the caller that $at was overwritten.
      if (*used_at || at == 0) {
        macro_build(ep, "lui", "t,u", {reg, QUV_RELOC_MIPS_HIGHEST});
        macro_build(ep, "daddiu", "t,r,j", {reg, reg, QUV_RELOC_MIPS_HIGHER});
        macro_build(nullptr, "dsll", "d,w,<", {reg, reg, 16});
        macro_build(ep, "daddiu", "t,r,j", {reg, reg, QUV_RELOC_HI16_S});
        macro_build(nullptr, "dsll", "d,w,<", {reg, reg, 16});
        macro_build(ep, "daddiu", "t,r,j", {reg, reg, QUV_RELOC_LO16});
      } else {
        macro_build(ep, "lui", "t,u", {reg, QUV_RELOC_MIPS_HIGHEST});
        macro_build(ep, "lui", "t,u", {at, QUV_RELOC_HI16_S});
        macro_build(ep, "daddiu", "t,r,j", {reg, reg, QUV_RELOC_MIPS_HIGHER});
        macro_build(ep, "daddiu", "t,r,j", {at, at, QUV_RELOC_LO16});
        macro_build(nullptr, "dsll32", "d,w,<", {reg, reg, 0});
        macro_build(nullptr, "daddu", "d,v,t", {reg, reg, at});
        *used_at = 1;
      }
    } else {
      if (!is_int32(ep->X_add_number)) as_bad(_("offset too large"));
      macro_build_lui(ep, reg);
      macro_build(ep, address_addi(), "t,r,j", {reg, reg, QUV_RELOC_LO16});
    }
    if (gp_relative) relax_end();
  } else if (mips_pic == SVR4_PIC && !mips_big_got && abi_is_new(mips_abi)) {
    const int64_t offset = ep->X_add_number;
    // With a zero offset both forms would be the same load, so no alternatives are opened.
    if (offset != 0) {
      as_expression global = with_offset(*ep, 0);
      relax_start(ep->X_add_symbol);
      macro_build(&global, address_load(), "t,o(b)",
                  {reg, QUV_RELOC_MIPS_GOT_DISP, mips_gp_register});
      add_pic_offset(reg, offset);
      relax_switch();
    }
    macro_build(ep, address_load(), "t,o(b)", {reg, QUV_RELOC_MIPS_GOT_DISP, mips_gp_register});
    if (offset != 0) relax_end();
  } else if (mips_pic == SVR4_PIC && !mips_big_got) {
    const int64_t offset = ep->X_add_number;
    as_expression global = with_offset(*ep, 0);
    macro_build(&global, address_load(), "t,o(b)", {reg, QUV_RELOC_MIPS_GOT16, mips_gp_register});
    load_delay_nop();
    // The first form is empty: there the loaded GOT entry is already the full address. The second
    // form adds the low 16 bits.
    relax_start(ep->X_add_symbol);
    relax_switch();
    macro_build(&global, address_addi(), "t,r,j", {reg, reg, QUV_RELOC_LO16});
    relax_end();
    if (offset != 0) add_pic_offset(reg, offset);
  } else if (mips_pic == SVR4_PIC && abi_is_new(mips_abi)) {
    const int64_t offset = ep->X_add_number;
    as_expression global = with_offset(*ep, 0);
    relax_start(ep->X_add_symbol);
    macro_build(&global, "lui", "t,u", {reg, QUV_RELOC_MIPS_GOT_HI16});
    macro_build(nullptr, address_add(), "d,v,t", {reg, reg, mips_gp_register});
    macro_build(&global, address_load(), "t,o(b)", {reg, QUV_RELOC_MIPS_GOT_LO16, reg});
    // This check runs while both forms are built, so an offset over 16 bits is reported even
    // though the second form carries it in its relocations.
    if (offset != 0) add_pic_offset(reg, offset);
    relax_switch();
    macro_build(ep, address_load(), "t,o(b)", {reg, QUV_RELOC_MIPS_GOT_PAGE, mips_gp_register});
    macro_build(ep, address_addi(), "t,r,j", {reg, reg, QUV_RELOC_MIPS_GOT_OFST});
    relax_end();
  } else if (mips_pic == SVR4_PIC) {
    const int64_t offset = ep->X_add_number;
    as_expression global = with_offset(*ep, 0);
    // Must be asked before the lui is emitted, because reg_needs_delay looks at the last
    // instruction in history. The first form starts with a lui that does not read the GP register;
    // the second reads it at once and may need the nop.
    const bool gp_delay = reg_needs_delay(mips_gp_register);
    relax_start(ep->X_add_symbol);
    macro_build(&global, "lui", "t,u", {reg, QUV_RELOC_MIPS_GOT_HI16});
    macro_build(nullptr, address_add(), "d,v,t", {reg, reg, mips_gp_register});
    macro_build(&global, address_load(), "t,o(b)", {reg, QUV_RELOC_MIPS_GOT_LO16, reg});
    relax_switch();
    if (gp_delay) macro_build(nullptr, "nop", "", {});
    macro_build(&global, address_load(), "t,o(b)", {reg, QUV_RELOC_MIPS_GOT16, mips_gp_register});
    load_delay_nop();
    macro_build(&global, address_addi(), "t,r,j", {reg, reg, QUV_RELOC_LO16});
    relax_end();
    if (offset != 0) add_pic_offset(reg, offset);
  } else {
    as_bad(_("this PIC mode has no address loads"));
  }
  // The code above sets the flag just when $at is available, so a 1 here came in from the caller.
  if (at == 0 && *used_at == 1) as_bad(_("Macro used $at after \".set noat\""));
}
