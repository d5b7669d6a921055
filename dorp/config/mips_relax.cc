// Relaxation of the back end's frags: branches that may become jumps, MIPS16 instructions that
// may need their extended form, and macros with two forms of which one is kept.

#include <cstring>

#include "dorp/config/elf_format.h"
#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/settings.h"
#include "dorp/target.h"

// Settles the size of each variable frag and then writes its final bytes.
// md_estimate_size_before_relax gives a first size, mips_relax_frag returns the change in size as
// addresses move, and md_convert_frag writes the result once sizes are fixed. The state between
// these steps lives in the frag: flags and operand type or form sizes in fr_subtype, and the
// branch length in fr_var_size. Sizes chosen during relaxation must equal what the conversion
// writes. The two need_relax functions decide which form of a macro is kept.
const char *mips_deferred_macro_warning(uint32_t bits);

namespace {

// Describes how an immediate is encoded: nbits wide at bit position shift in the plain
// instruction, extbits wide in the extended one. The unsp flag makes the plain range unsigned and
// extu the extended one.
struct mips16_immed_operand {
  char type;
  int nbits;
  int extbits;
  // The plain form stores the value divided by 1 << op_shift, so a value that is not a multiple of
  // that needs the extended form, which stores it unscaled.
  int op_shift;
  int shift;
  bool unsp;
  bool extu;
  bool pcrel;
};

// The row for 'W', for example, has 5 unsigned bits scaled by 4, so its plain form takes the
// multiples of 4 from 0 to 124, and its extended form -32768 to 32767.
constexpr mips16_immed_operand mips16_immed_operands[] = {
    {'<', 3, 5, 0, 2, true, true, false},    {'>', 3, 5, 0, 8, true, true, false},
    {'[', 3, 6, 0, 2, true, true, false},    {']', 3, 6, 0, 8, true, true, false},
    {'4', 4, 15, 0, 0, false, false, false}, {'5', 5, 16, 0, 0, true, false, false},
    {'H', 5, 16, 1, 0, true, false, false},  {'W', 5, 16, 2, 0, true, false, false},
    {'D', 5, 16, 3, 0, true, false, false},  {'j', 5, 16, 0, 0, false, false, false},
    {'8', 8, 16, 0, 0, true, false, false},  {'V', 8, 16, 2, 0, true, false, false},
    {'C', 8, 16, 3, 0, true, false, false},  {'U', 8, 16, 0, 0, true, true, false},
    {'k', 8, 16, 0, 0, false, false, false}, {'K', 8, 16, 3, 0, false, false, false},
    {'p', 8, 16, 0, 0, false, false, true},  {'q', 11, 16, 0, 0, false, false, true},
    {'A', 8, 16, 2, 0, true, false, true},   {'B', 5, 16, 3, 0, true, false, true},
    {'E', 5, 16, 2, 0, true, false, true},
};

// Returns null for a letter that is not in the table.
const mips16_immed_operand *find_operand(int type) {
  for (const mips16_immed_operand &op : mips16_immed_operands) {
    if (op.type == type) return &op;
  }
  return nullptr;
}

// Of these flags, TOOFAR is the one that changes during relaxation; relaxed_branch_length sets and
// clears it when asked to update.
constexpr uint32_t RELAX_BRANCH_TOOFAR = 1, RELAX_BRANCH_LINK = 2, RELAX_BRANCH_LIKELY = 4,
                   RELAX_BRANCH_UNCOND = 8;
// These flags lie above the low byte, which holds the operand's type letter, so subtype & 0xff is
// what find_operand takes. EXTENDED records the current size, while LONG_BRANCH, once set, keeps
// the instruction extended.
constexpr uint32_t M16_USER_SMALL = 0x100, M16_USER_EXT = 0x200, M16_DSLOT = 0x400,
                   M16_JAL_DSLOT = 0x800, M16_EXTENDED = 0x1000, M16_LONG_BRANCH = 0x2000;

// Both ends are inclusive and count units of 1 << op_shift, not bytes.
struct short_range {
  int64_t min, max;
};

short_range range_of(const mips16_immed_operand &op) {
  if (op.unsp) {
    if (op.type == '<' || op.type == '>' || op.type == '[' || op.type == ']') {
      // A shift count of 0 is not encodable in the plain form, whose zero field stands for the top
      // value: with 3 bits the range is 1 to 8, and 8 is stored as 0.
      return {1, int64_t{1} << op.nbits};
    }
    return {0, (int64_t{1} << op.nbits) - 1};
  }
  return {-(int64_t{1} << (op.nbits - 1)), (int64_t{1} << (op.nbits - 1)) - 1};
}

// For 'W', 124 fits the plain form, 128 is too large, and 6 is refused because 6 & 3 is not zero.
// The value must be in the operand's own unit, which for 'p' and 'q' is halfwords.
bool needs_extension(const mips16_immed_operand &op, int64_t value) {
  const short_range range = range_of(op);
  if (value & ((int64_t{1} << op.op_shift) - 1)) return true;
  return value < range.min << op.op_shift || value > range.max << op.op_shift;
}

uint32_t read_word(const uint8_t *bytes, int size) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    // The bytes 0x12 0x34 read as 0x1234 on a big-endian target and as 0x3412 on a little-endian
    // one.
    value |= uint32_t{bytes[i]} << (target_big_endian ? 8 * (size - 1 - i) : 8 * i);
  }
  return value;
}

/// The value that a MIPS16 operand has, with the reference address for PC-relative ones.
int64_t mips16_pcrel_value(frag *fragment, const mips16_immed_operand &op, int64_t value,
                           int64_t stretch, bool &force_long) {
  const uint32_t subtype = fragment->fr_subtype;
  as_symbol *symbol = fragment->fr_var_symbol;
  // Where the markers differ, the symbol's value is taken not to include this pass's movement yet,
  // so the stretch is added to it.
  if (stretch != 0 && symbol_get_frag(symbol)->fr_relax_marker != fragment->fr_relax_marker) {
    if (symbol_get_frag(symbol) == fragment) {
      value += stretch;
    } else {
      for (frag *at = fragment->fr_next; at && at != symbol_get_frag(symbol); at = at->fr_next) {
        if (at->fr_type == FT_ALIGN || at->fr_type == FT_ALIGN_CODE) {
          const int64_t unit = int64_t{1} << at->fr_var_offset;
          // An alignment between here and the target absorbs part of the movement: with a unit of
          // 4, a stretch of 6 carries on as 4, -6 as -4, and 2 as nothing. Negative values are
          // rounded by magnitude so that both directions move toward zero.
          stretch = stretch >= 0 ? stretch & ~(unit - 1) : -(-stretch & ~(unit - 1));
          if (stretch == 0) break;
        }
      }
      value += stretch;
    }
  }
  int64_t address = fragment->fr_address + fragment->fr_fixed_size;
  const int64_t unit = int64_t{1} << op.op_shift;
  if (op.type == 'p' || op.type == 'q') {
    // Branches count from the end of the instruction, so the base depends on the size currently
    // chosen.
    address += (subtype & M16_EXTENDED) ? 4 : 2;
    value &= ~int64_t{1};
    value = ((value - address) & ~(unit - 1)) / 2;
    // The difference in halfwords.
  } else {
    // In a delay slot the base is the address of the jump before it, which is 4 bytes long for
    // JAL_DSLOT and 2 bytes otherwise.
    if (subtype & M16_JAL_DSLOT) {
      address -= 4;
    } else if (subtype & M16_DSLOT) {
      address -= 2;
    }
    // The base is rounded down to the operand's unit: for 'A', an instruction at 0x102 counts from
    // 0x100.
    address &= ~(unit - 1);
    value -= address;
  }
  // Besides misaligned values, this catches a value one unit past the plain maximum, such as 128
  // halfwords for 'p'. Extending the branch moves its base 2 bytes on, so if the target stays put
  // the distance becomes 127 and fits again, and the size could alternate from pass to pass.
  if ((value & (unit - 1)) != 0 ||
      (!(subtype & M16_EXTENDED) && value == (range_of(op).max + 1) * unit)) {
    force_long = true;
  }
  return value;
}

// Writes the branch at the end of the fixed part, either as it was or as a sequence around a jump.
// The original instruction is read first because the sequence overwrites it.
void convert_branch(frag *fragment) {
  uint8_t *bytes = fragment->fr_bytes + fragment->fr_fixed_size;
  uint32_t insn = read_word(bytes, 4);
  const uint32_t subtype = fragment->fr_subtype;
  uint8_t *at = bytes;
  auto put = [&](uint32_t word) {
    md_number_to_chars(at, word, 4);
    at += 4;
  };
  // The offset of the next word to be written, so a fixup has to be made before the put of its
  // instruction.
  auto here = [&] { return static_cast<int64_t>(at - fragment->fr_bytes); };
  if (!(subtype & RELAX_BRANCH_TOOFAR)) {
    fix *fixup = fix_new(fragment, here(), 4, fragment->fr_var_symbol, fragment->fr_var_offset,
                         true, QUV_RELOC_16_PCREL_S2);
    fixup->fx_file = fragment->fr_file;
    fixup->fx_line = fragment->fr_line;
    put(insn);
  } else {
    as_warn_where(fragment->fr_file, fragment->fr_line,
                  _("relaxed out-of-range branch into a jump"));
    if (!(subtype & RELAX_BRANCH_UNCOND)) {
      if (!(subtype & RELAX_BRANCH_LIKELY)) {
        if ((insn & 0xf0000000) == 0x10000000) {
          // Bit 26 turns beq into bne and blez into bgtz, and the other way round: 0x10000000
          // becomes 0x14000000.
          insn ^= 1u << 26;
        } else if ((insn & 0xf0000000) == 0) {
          AS_ASSERT((insn & 0xfc0e0000) == 0x04000000);
          // Bit 16 is the condition here, as between bltz and bgez; the coprocessor branches below
          // use the same bit for false and true.
          insn ^= 1u << 16;
        } else {
          AS_ASSERT((insn & 0xf1000000) == 0x41000000);
          insn ^= 1u << 16;
        }
      }
      if (subtype & RELAX_BRANCH_LINK) {
        AS_ASSERT((insn & 0xfc1c0000) == 0x04100000);
        // Takes the link out of the branch, since the jump at the end of the sequence sets the
        // return address instead.
        insn &= ~(1u << 20);
      }
      // A plain branch is inverted and skips the jump: with 12 bytes in all the offset is 12 / 4 -
      // 1 = 2 words, which lands on the original delay slot instruction. A likely branch keeps its
      // condition and goes 3 words on, to the start of the jump sequence.
      const uint32_t skip = (subtype & RELAX_BRANCH_LIKELY) ? 3 : (fragment->fr_var_size >> 2) - 1;
      put((insn & 0xffff0000) | skip);
      put(0);
      if (subtype & RELAX_BRANCH_LIKELY) {
        // When a likely branch is not taken, its delay slot must not run. This beql $0,$0
        // therefore passes over that too: at offset 8 of a 20-byte sequence, (20 - 8) >> 2 = 3
        // words lead to 8 + 4 + 12 = 24, one instruction past the end.
        put(0x50000000 | ((fragment->fr_var_size - 8) >> 2));
        put(0);
      }
    }
    as_symbol *target = fragment->fr_var_symbol;
    if (fragment->fr_var_offset != 0) {
      // Folds the offset into a symbol, so that the fixups below refer to the full target with no
      // addend of their own.
      target = make_expr_symbol(symbol_expression(target, fragment->fr_var_offset));
    }
    auto fixup_at = [&](quv_reloc_code_real code) {
      fix *fixup = fix_new(fragment, here(), 4, target, 0, false, code);
      fixup->fx_file = fragment->fr_file;
      fixup->fx_line = fragment->fr_line;
    };
    if (mips_pic != NO_PIC) {
      // The temporary is the one in force at the branch, which need not be $1.
      const uint32_t at = relaxed_branch_temporary(fragment);
      fixup_at(QUV_RELOC_MIPS_GOT16);
      put((have_64bit_addresses() ? 0xdf800000 : 0x8f800000) | at << 16);
      // ISA 1 does not let the next instruction use a loaded value, so a nop separates the load
      // from the add. relaxed_branch_length counts these 4 bytes.
      if (mips_opts.isa == 1) put(0);
      fixup_at(QUV_RELOC_LO16);
      put((have_64bit_addresses() ? 0x64000000 : 0x24000000) | at << 21 | at << 16);
      put(((subtype & RELAX_BRANCH_LINK) ? 0x0000f809 : 0x00000008) | at << 21);
    } else {
      fixup_at(QUV_RELOC_MIPS_JMP);
      put((subtype & RELAX_BRANCH_LINK) ? 0x0c000000 : 0x08000000);
    }
  }
  // Holds only while relaxed_branch_length and the sequences above agree; a change to one needs
  // the same change in the other.
  AS_ASSERT(at == bytes + fragment->fr_var_size);
  fragment->fr_fixed_size += fragment->fr_var_size;
}

void convert_mips16(quv_section *section, frag *fragment) {
  const uint32_t subtype = fragment->fr_subtype;
  const mips16_immed_operand *op = find_operand(subtype & 0xff);
  AS_ASSERT(op != nullptr);
  const bool ext = subtype & M16_EXTENDED;
  int64_t value = resolve_symbol_value(fragment->fr_var_symbol);
  // Uses the same base as mips16_pcrel_value, but without stretch. The result stays in bytes, even
  // for 'p' and 'q', because mips16_immed does the halving.
  if (op->pcrel) {
    int64_t address = fragment->fr_address + fragment->fr_fixed_size;
    if (op->type == 'p' || op->type == 'q') {
      address += ext ? 4 : 2;
      value &= ~int64_t{1};
    } else if (subtype & M16_JAL_DSLOT) {
      address -= 4;
    } else if (subtype & M16_DSLOT) {
      address -= 2;
    }
    value -= address & ~((int64_t{1} << op->op_shift) - 1);
    // The base was rounded down within the section, which matches the rounding at run time only if
    // the section itself starts on such a boundary.
    if (op->op_shift > 0) record_alignment(section, op->op_shift);
  }
  uint8_t *bytes = fragment->fr_bytes + fragment->fr_fixed_size;
  uint32_t insn = read_word(bytes, 2);
  bool use_extend = false;
  uint32_t extend = 0;
  const int errors_before = had_errors();
  mips16_immed(fragment->fr_file, fragment->fr_line, op->type, value, (subtype & M16_USER_EXT) != 0,
               !ext, ext, &insn, &use_extend, &extend);
  // A value out of range is the line's one message; where the instruction sits adds nothing.
  if (ext && (subtype & (M16_DSLOT | M16_JAL_DSLOT)) && had_errors() == errors_before) {
    as_warn_where(fragment->fr_file, fragment->fr_line, _("extended instruction in delay slot"));
  }
  // The extend prefix takes the place of the instruction, which moves 2 bytes on; that is why it
  // was read beforehand.
  if (use_extend) {
    md_number_to_chars(bytes, 0xf000 | extend, 2);
    bytes += 2;
    fragment->fr_fixed_size += 2;
  }
  md_number_to_chars(bytes, insn, 2);
  fragment->fr_fixed_size += 2;
}

/// Writes an instruction whose operand was refused in the size that relaxation gave it, without
/// evaluating the operand again, so that its line has the one error.
void convert_refused_mips16(frag *fragment) {
  uint8_t *bytes = fragment->fr_bytes + fragment->fr_fixed_size;
  const uint32_t insn = read_word(bytes, 2);
  if (fragment->fr_subtype & M16_EXTENDED) {
    md_number_to_chars(bytes, 0xf000, 2);
    bytes += 2;
    fragment->fr_fixed_size += 2;
  }
  md_number_to_chars(bytes, insn, 2);
  fragment->fr_fixed_size += 2;
}

// Both forms lie one after the other at the end of the fixed part, their byte sizes in bits 8 to
// 15 and 0 to 7 of the subtype. The unused form is removed together with its fixups.
void convert_alternatives(frag *fragment) {
  const uint32_t subtype = fragment->fr_subtype;
  const unsigned first = (subtype >> 8) & 0xff, second = subtype & 0xff;
  const bool use_second = subtype & RELAX_USE_SECOND;
  // True when the form that is kept is the longer one as RELAX_SECOND_LONGER tells it; a null text
  // means there is nothing to warn about.
  if (use_second == ((subtype & RELAX_SECOND_LONGER) != 0)) {
    if (const char *text = mips_deferred_macro_warning(subtype)) {
      as_warn_where(fragment->fr_file, fragment->fr_line, "%s", text);
    }
  }
  const int64_t start = fragment->fr_fixed_size - first - second;
  for (fix *fixup = relax_first_fixup(fragment); fixup && fixup->fx_frag == fragment;
       fixup = fixup->fx_next) {
    if (fixup->fx_where < start + first) {
      if (use_second) fixup->fx_done = true;
    } else if (use_second) {
      // The second form slides down over the first: with a start of 20 and sizes 4 and 8, a fixup
      // at 24 moves to 20 and the fixed size falls from 32 to 28.
      fixup->fx_where -= first;
    } else {
      fixup->fx_done = true;
    }
  }
  if (use_second) {
    // The two ranges overlap when the second form is longer than the first, hence memmove.
    std::memmove(fragment->fr_bytes + start, fragment->fr_bytes + start + first, second);
    fragment->fr_fixed_size -= first;
  } else {
    fragment->fr_fixed_size -= second;
  }
}

}  // namespace

// Returns the bytes a branch needs, 4 when it is in range. A nonzero update also records the
// answer in TOOFAR. Without a frag it gives the out-of-range length, and the sign of update then
// tells the kind of branch: positive for likely, negative for unconditional.
int relaxed_branch_length(frag *fragment, quv_section *section, int update) {
  bool toofar = true;
  if (fragment) {
    as_symbol *symbol = fragment->fr_var_symbol;
    if (symbol && S_IS_DEFINED(symbol) && S_GET_SEGMENT(symbol) == section) {
      const int64_t target = S_GET_VALUE(symbol) + fragment->fr_var_offset;
      const int64_t address = fragment->fr_address + fragment->fr_fixed_size + 4;
      const int64_t distance = target - address;
      // The 16-bit word offset counts from the instruction after the branch and reaches from
      // -0x20000 to just under 0x20000 bytes.
      toofar = distance < -0x20000 || distance > 0x1ffff;
    } else {
      // The distance to an undefined symbol or one in another section is not known here, so the
      // branch stays short and its fixup carries the target.
      toofar = false;
    }
    if (update) {
      fragment->fr_subtype = toofar ? fragment->fr_subtype | RELAX_BRANCH_TOOFAR
                                    : fragment->fr_subtype & ~RELAX_BRANCH_TOOFAR;
    }
  }
  if (!toofar) return 4;
  const bool likely = fragment ? (fragment->fr_subtype & RELAX_BRANCH_LIKELY) : update > 0;
  const bool unconditional = fragment ? (fragment->fr_subtype & RELAX_BRANCH_UNCOND) : update < 0;
  // Without PIC, a conditional branch takes 4 + 8 = 12 bytes, a likely one 12 + 8 = 20, and an
  // unconditional one 4. With PIC on ISA 1, a conditional branch takes 4 + 12 + 8 = 24.
  int length = likely ? 12 : 4;
  if (mips_pic != NO_PIC) length += 8 + (mips_opts.isa == 1 ? 4 : 0);
  if (!unconditional) length += 8;
  return length;
}

// Encodes val into the instruction and, when needed, an extend prefix. The operand's field in insn
// must be zero on entry because bits are ORed in, and extend is left alone when use_extend comes
// back false. Errors are reported but encoding goes on with the bits that fit.
void mips16_immed(const char *file, unsigned line, int type, int64_t val, bool warn, bool small,
                  bool ext, uint32_t *insn, bool *use_extend, uint32_t *extend) {
  const mips16_immed_operand *op = find_operand(type);
  AS_ASSERT(op != nullptr);
  if (op->type == 'p' || op->type == 'q') val /= 2;
  const bool needed = needs_extension(*op, val);
  if (warn && ext && !needed) {
    as_warn_where(file, line, _("extended operand requested but not required"));
  }
  if (small && needed) as_bad_where(file, line, _("invalid unextended operand value"));
  // A requested extended form is kept even where the plain one would do.
  if (small || (!ext && !needed)) {
    *use_extend = false;
    *insn |= ((val >> op->op_shift) & ((1u << op->nbits) - 1)) << op->shift;
    return;
  }
  // The extended range is not scaled: it is 0 to 31 for '<', 0 to 65535 for 'U' and -32768 to
  // 32767 for 'W'.
  const int64_t min = op->extu ? 0 : -(int64_t{1} << (op->extbits - 1));
  const int64_t max =
      op->extu ? (int64_t{1} << op->extbits) - 1 : (int64_t{1} << (op->extbits - 1)) - 1;
  if (val < min || val > max)
    as_bad_where(file, line, _("operand value out of range for instruction"));
  *use_extend = true;
  // The low 5 bits go into the instruction and the rest into the prefix, with bits 11 to 15 at its
  // bottom: 0x1234 gives an extend of 0x222 and 0x14 in the instruction. Shift counts go wholly
  // into the prefix.
  if (op->extbits == 16) {
    *extend = ((val >> 11) & 0x1f) | (val & 0x7e0);
    *insn |= val & 0x1f;
  } else if (op->extbits == 15) {
    *extend = ((val >> 11) & 0xf) | (val & 0x7f0);
    *insn |= val & 0xf;
  } else {
    *extend = ((val & 0x1f) << 6) | (val & 0x20);
  }
}

// True when the symbol cannot be counted on to lie within reach of the global pointer, so the
// second form of the macro is needed. A null symbol gives false.
bool nopic_need_relax(as_symbol *sym, bool before_relaxing) {
  if (!sym) return false;
  // With a threshold of 0, nothing is taken to be in the small data area.
  if (g_switch_value == 0) return true;
  static constexpr const char *special[] = {"eprol",  "etext",  "_gp", "edata",   "_fbss",
                                            "_fdata", "_ftext", "end", "_gp_disp"};
  const char *name = S_GET_NAME(sym);
  for (const char *s : special) {
    if (std::strcmp(name, s) == 0) return true;
  }
  // Without a definition here, size decides: under a threshold of 8, a known size of 8 gives false
  // and one of 9 gives true. If no size is known, the answer is false before relaxation and true
  // afterwards.
  if (!S_IS_DEFINED(sym) || S_IS_COMMON(sym)) {
    const uint64_t extern_size = sym->sy_obj ? sym->sy_obj->ecoff_extern_size : 0;
    const uint64_t value = sym->sy_value.X_add_number;
    if (extern_size != 0 && extern_size <= static_cast<uint64_t>(g_switch_value)) return false;
    if (before_relaxing && extern_size == 0 && value == 0) return false;
    if (value != 0 && value <= static_cast<uint64_t>(g_switch_value)) return false;
    return true;
  }
  const std::string_view section = S_GET_SEGMENT(sym)->name;
  AS_ASSERT(section != ".lit8" && section != ".lit4");
  return !(section == ".sdata" || section == ".sbss" || section.starts_with(".sdata.") ||
           section.starts_with(".sbss.") || section.starts_with(".gnu.linkonce.sb.") ||
           section.starts_with(".gnu.linkonce.s."));
}

// True for section symbols and for defined symbols that are neither external, weak nor linkonce.
// Equates are resolved first, so an alias is judged by the symbol it ends at.
bool pic_need_relax(as_symbol *sym, quv_section *section) {
  // Equates are followed until they end. A cycle is left for the core to report: the walk stops
  // where a second walk at twice the speed meets it.
  as_symbol *fast = sym;
  while (symbol_equated_reloc_p(sym)) {
    as_symbol *next = sym->sy_value.X_add_symbol;
    if (next == sym) break;
    sym = next;
    for (int i = 0; i < 2 && fast && symbol_equated_reloc_p(fast); ++i) {
      fast = fast->sy_value.X_add_symbol;
    }
    if (fast == sym) break;
  }
  if (symbol_section_p(sym)) return true;
  quv_section *symbol_section = S_GET_SEGMENT(sym);
  if (symbol_section == undefined_section || symbol_section == absolute_section ||
      symbol_section == common_section || S_IS_COMMON(sym)) {
    return false;
  }
  return !s_is_linkonce(sym, section) && !S_IS_WEAK(sym) && !S_IS_EXTERNAL(sym);
}

// Gives the first size of the variable part. For macros it also makes the final choice of form,
// because mips_relax_frag returns 0 for them.
int md_estimate_size_before_relax(frag *fragment, quv_section *section) {
  const uint32_t subtype = fragment->fr_subtype;
  if (relax_branch_p(subtype)) {
    return fragment->fr_var_size = relaxed_branch_length(fragment, section, 0);
  }
  if (relax_mips16_p(subtype)) return (subtype & M16_EXTENDED) ? 4 : 2;
  bool use_second = false;
  if (mips_pic == NO_PIC) {
    use_second = nopic_need_relax(fragment->fr_var_symbol, false);
  } else if (mips_pic == SVR4_PIC) {
    use_second = pic_need_relax(fragment->fr_var_symbol, section);
  }
  const unsigned first = (subtype >> 8) & 0xff, second = subtype & 0xff;
  if (use_second) {
    fragment->fr_subtype |= RELAX_USE_SECOND;
    // Both forms are already counted in the fixed part, so the size is negative: the bytes of the
    // form that will be dropped.
    return -static_cast<int>(first);
  }
  return -static_cast<int>(second);
}

// Returns how many bytes the frag grew, negative if it shrank, and stores the new state in the
// frag. The local subtype keeps the state from before the call, which tells whether there is a
// change to report.
int64_t mips_relax_frag(quv_section *section, frag *fragment, int64_t stretch) {
  const uint32_t subtype = fragment->fr_subtype;
  if (relax_branch_p(subtype)) {
    const int64_t old = fragment->fr_var_size;
    fragment->fr_var_size = relaxed_branch_length(fragment, section, 1);
    return fragment->fr_var_size - old;
  }
  if (!relax_mips16_p(subtype)) return 0;
  // A size fixed by the user is brought about once, and later passes return 0.
  if (subtype & M16_USER_SMALL) {
    if (subtype & M16_EXTENDED) {
      fragment->fr_subtype &= ~M16_EXTENDED;
      return -2;
    }
    return 0;
  }
  if (subtype & M16_USER_EXT) {
    if (subtype & M16_EXTENDED) return 0;
    fragment->fr_subtype |= M16_EXTENDED;
    return 2;
  }
  const mips16_immed_operand *op = find_operand(subtype & 0xff);
  AS_ASSERT(op != nullptr);
  as_symbol *symbol = fragment->fr_var_symbol;
  if (!S_IS_DEFINED(symbol) || (op->pcrel && S_GET_SEGMENT(symbol) != section) ||
      (!op->pcrel && S_GET_SEGMENT(symbol) != absolute_section)) {
    // Left for the conversion, which reports what cannot be encoded.
    if (subtype & M16_EXTENDED) return 0;
    fragment->fr_subtype |= M16_EXTENDED;
    return 2;
  }
  int64_t value = resolve_symbol_value(symbol);
  if (op->pcrel) {
    // Already forced to the extended form in an earlier pass, so it is not measured again and
    // cannot shrink.
    if (subtype & M16_LONG_BRANCH) return 0;
    bool force_long = false;
    value = mips16_pcrel_value(fragment, *op, value, stretch, force_long);
    if (force_long) {
      fragment->fr_subtype |= M16_LONG_BRANCH;
      if (subtype & M16_EXTENDED) return 0;
      fragment->fr_subtype |= M16_EXTENDED;
      return 2;
    }
    if (op->type == 'p' || op->type == 'q') value *= 2;
  }
  const bool needed =
      needs_extension(*op, (op->type == 'p' || op->type == 'q') ? value / 2 : value);
  if (needed) {
    if (subtype & M16_EXTENDED) return 0;
    fragment->fr_subtype |= M16_EXTENDED;
    return 2;
  }
  if (!(subtype & M16_EXTENDED)) return 0;
  // Plain form fits again, for instance after code between here and the target has shrunk.
  fragment->fr_subtype &= ~M16_EXTENDED;
  return -2;
}

// Runs the conversion that matches the frag's kind. For MIPS16, operands that cannot be resolved
// are reported here, before convert_mips16 would evaluate them.
void md_convert_frag(quv *, quv_section *section, frag *fragment) {
  const uint32_t subtype = fragment->fr_subtype;
  if (relax_branch_p(subtype)) return convert_branch(fragment);
  if (relax_mips16_p(subtype)) {
    as_symbol *symbol = fragment->fr_var_symbol;
    const mips16_immed_operand *op = find_operand(subtype & 0xff);
    // A PC-relative operand is encoded as a distance with no fixup, so its symbol has to be
    // defined in this same section.
    if (op && op->pcrel && (!S_IS_DEFINED(symbol) || S_GET_SEGMENT(symbol) != section)) {
      as_bad_where(fragment->fr_file, fragment->fr_line,
                   _("PC relative MIPS16 instruction references a different section"));
      return convert_refused_mips16(fragment);
    }
    if (op && !op->pcrel && S_GET_SEGMENT(symbol) != absolute_section) {
      as_bad_where(fragment->fr_file, fragment->fr_line, _("MIPS16 operand `%s' is not a constant"),
                   message_name(symbol).c_str());
      return convert_refused_mips16(fragment);
    }
    return convert_mips16(section, fragment);
  }
  convert_alternatives(fragment);
}
