// MIPS16 instructions: matching a line against the MIPS16 table, the register lists of entry,
// exit, save and restore, and the MIPS16 macros.
//
// Most immediates are not encoded here: they are marked with their operand letter, and
// `append_insn` or relaxation chooses between the short and the extended form.

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"
#include "dorp/expr/symbol.h"

namespace {

// Turns a line of MIPS16 assembly into an instruction record and expands macro rows into real
// instructions. mips16_ip cuts off the mnemonic and walks the adjacent table rows of that name;
// for each usable row a mips16_row_matcher steps through the row's operand letters and the text
// side by side. Operands go into insn or into the shared imm_expr, offset_expr and their
// relocation arrays, which are reset for each row tried. mips16_macro takes registers from the
// opcode fields and constants and branch targets from those globals, so it has to run before
// another line is matched.
bool row_usable(const mips_opcode &row) {
  const uint32_t level = row.membership & ISA_LEVEL_MASK;
  // Entry isa - 1 holds one bit per level: isa 3 with level 2 tests bit 1 of entry 2. The zero
  // tests come first because a zero would give an index of -1 or an out-of-range shift.
  if (mips_opts.isa != 0 && level != 0 && (mips_isa_table[mips_opts.isa - 1] >> (level - 1) & 1)) {
    return true;
  }
  // A row that the ISA level does not admit can still be admitted by the selected processor.
  return row.membership & mips_processor_membership(mips_opts.arch);
}

// Callers have to test found, not the returned number, to learn whether a register was read.
int mips16_register(char *&s, bool &found) {
  int regno = -1;
  found = reg_lookup(s, RTYPE_NUM | RTYPE_GP, &regno);
  return regno;
}

// An at_register of 0 means nothing is reserved, so the second test keeps a use of $0 from
// matching it. The value 1 is the default reservation and gets its own wording.
void warn_at(int reg) {
  if (reg != mips_opts.at_register || mips_opts.at_register == 0) return;
  if (mips_opts.at_register == 1) {
    as_warn(_("used $at without \".set noat\""));
  } else {
    as_warn(_("used $%u with \".set at=$%u\""), mips_opts.at_register, mips_opts.at_register);
  }
}

/// The register list of entry (`l`) or exit (`L`).
void entry_exit_list(mips_insn_record &insn, char *&s, bool exit) {
  // The mask has three parts: bits 3-5 count the argument registers or hold a floating-point code,
  // bits 1-2 count registers from $16, and bit 0 stands for $31. Exit starts with all of bits 3-5
  // set, which a floating-point range then replaces.
  uint32_t mask = exit ? 0x38 : 0;
  while (*s != '\0') {
    while (*s == ' ' || *s == '\t' || *s == ',') ++s;
    if (*s == '\0') break;
    int first = -1, last = -1;
    bool fp = false;
    if (!reg_lookup(s, RTYPE_NUM | RTYPE_GP, &first)) {
      if (!reg_lookup(s, RTYPE_FPU, &first)) {
        as_bad(_("can't parse register list"));
        break;
      }
      fp = true;
    }
    last = first;
    if (*s == ' ') ++s;
    if (*s == '-') {
      ++s;
      if (*s == ' ') ++s;
      if (!reg_lookup(s, fp ? RTYPE_FPU : RTYPE_NUM | RTYPE_GP, &last)) {
        as_bad(_("invalid register list"));
        break;
      }
    }
    // For exit, $f0 alone gives code 5 and $f0-$f1 gives code 6. The old three bits are cleared
    // first, since ORing into the initial 7 would leave 7.
    if (fp && exit && first == 0 && last == 0) {
      mask = (mask & ~0x38u) | (5 << 3);
    } else if (fp && exit && first == 0 && last == 1) {
      mask = (mask & ~0x38u) | (6 << 3);
    } else if (!fp && !exit && first == 4 && last >= 4 && last <= 7) {
      // Argument registers have to start at $4 and are refused for exit. $4-$6 gives 6 - 3 = 3 in
      // bits 3-5.
      mask |= (last - 3) << 3;
    } else if (!fp && first == 16 && (last == 16 || last == 17)) {
      mask |= (last - 15) << 1;
    } else if (!fp && first == 31 && last == 31) {
      mask |= 1;
    } else {
      as_bad(_("invalid register list"));
      break;
    }
  }
  // The shift by 5 puts the three mask parts at bits 8-10, 6-7 and 5. Bits 8-10 are cleared first
  // so that the list decides them. For entry, $4-$5,$16,$31 gives 0x10 | 2 | 1 = 0x13, which adds
  // 0x260.
  insn.insn_opcode &= ~(7u << 8);
  insn.insn_opcode |= mask << 5;
}

/// The register list and frame size of save (`m`) or restore (`M`).
void save_restore_list(mips_insn_record &insn, char *&s) {
  // The upper half of opcode collects what needs an extend prefix and its low seven bits what fits
  // the short form. A frame of -1 means that no size has been read yet, which also decides how
  // $4-$7 are classed.
  unsigned args = 0, statics = 0, sregs = 0;
  int64_t frame = -1;
  uint32_t opcode = 0;
  while (*s != '\0') {
    while (*s == ' ' || *s == '\t') ++s;
    while (*s == ',') ++s;
    while (*s == ' ' || *s == '\t') ++s;
    if (*s == '\0') break;
    // Text without a dollar sign may be the frame size or a register written by name. A constant
    // is taken as the size; otherwise the register lookup below gets its turn.
    if (*s != '$') {
      as_expression ex;
      my_getExpression(ex, s);
      if (is_constant(ex)) {
        s = expr_end;
        if (frame >= 0) {
          as_bad(_("more than one frame size in list"));
          return;
        }
        frame = ex.X_add_number;
        continue;
      }
    }
    int first = -1, last = -1;
    if (!reg_lookup(s, RTYPE_NUM | RTYPE_GP, &first)) {
      as_bad(_("can't parse register list"));
      return;
    }
    last = first;
    if (*s == ' ') ++s;
    if (*s == '-') {
      ++s;
      if (*s == ' ') ++s;
      if (!reg_lookup(s, RTYPE_NUM | RTYPE_GP, &last) || last < first) {
        as_bad(_("can't parse register list"));
        return;
      }
    }
    for (int reg = first; reg <= last; ++reg) {
      // Position in the list matters: $4-$7 count as arguments before the frame size and as
      // statics after it.
      if (reg >= 4 && reg <= 7) {
        (frame < 0 ? args : statics) |= 1u << (reg - 4);
      } else if (reg >= 16 && reg <= 23) {
        sregs |= 1u << (reg - 16);
      } else if (reg == 30) {
        // $30 takes bit 8, directly after $23 in bit 7, so that the run count below treats the two
        // as neighbours.
        sregs |= 1u << 8;
      } else if (reg == 31) {
        opcode |= 0x40;
      } else {
        as_bad(_("unexpected register in list"));
        return;
      }
      // Jumps over $24-$29 inside a range: the loop increment turns 29 into 30, so $16-$30 covers
      // $16-$23 and $30.
      if (reg == 23) reg = 29;
    }
  }
  if (args & statics) {
    as_bad(_("arg/static registers overlap"));
  } else if (args == 0xf) {
    opcode |= 0xeu << 16;
  } else if (statics == 0xf) {
    opcode |= 0xbu << 16;
  } else {
    // Arguments have to run upwards from $4 and statics downwards from $7. With $4-$5 as arguments
    // and $7 static, narg is 2 and nstat is 1, giving 2 * 4 + 1 = 9. Bits left outside either run
    // mean a gap, such as $4 with $6.
    unsigned narg = 0, nstat = 0;
    while (narg < 4 && (args >> narg & 1)) ++narg;
    if (args >> narg) as_bad(_("invalid arg register list"));
    while (nstat < 4 && (statics >> (3 - nstat) & 1)) ++nstat;
    if (statics & ((1u << (4 - nstat)) - 1)) as_bad(_("invalid static register list"));
    opcode |= (narg * 4 + nstat) << 16;
  }
  if (sregs & 1) opcode |= 0x20;
  if (sregs & 2) opcode |= 0x10;
  // The registers from $18 on are encoded only as a count, so they have to form an unbroken run
  // from $18 through $23 and then $30. $18-$20 gives 3; $30 without the others is an error.
  unsigned count = 0;
  const unsigned rest = sregs >> 2;
  while (count < 7 && (rest >> count & 1)) ++count;
  if (rest >> count) as_bad(_("invalid static register list"));
  opcode |= count << 24;
  if (frame < 0) {
    as_bad(_("missing frame size"));
  } else if (frame % 8 != 0 || frame > 2040) {
    as_bad(_("invalid frame size"));
  } else if (frame != 128 || (opcode >> 16) != 0) {
    const unsigned units = frame / 8;
    opcode |= ((units & 0xf0) << 16) | (units & 0x0f);
  }
  // A frame of 0 forces the extend prefix, since the short form would read a zero size field as
  // 128.
  if ((opcode >> 16) != 0 || frame == 0) {
    insn.use_extend = true;
    insn.extend = opcode >> 16;
  }
  insn.insn_opcode |= opcode & 0x7f;
}

// next goes on to the following operand letter, match accepts the row, and fail lets mips16_ip try
// another row of the same name.
enum class result { next, match, fail };

// Holds the state of one attempt at one row: s moves through the text while args moves through the
// row's letters. A fresh matcher is built for each row, so a failed row leaves no position behind.
struct mips16_row_matcher {
  mips_insn_record &insn;
  const mips_opcode &row;
  char *s;
  const char *args;
  // The last register read, which stands in for an omitted v or w operand.
  int lastregno = 0;

  // Handles the letter at args. The loop in mips16_ip then advances args by one, so a handler that
  // uses up a second letter moves args itself.
  result step();
  result reg_letter(char letter);
  result immediate(char letter, bool relocs);
};

result mips16_row_matcher::reg_letter(char letter) {
  // Text that does not start a register means the v or w operand was left out. The previous
  // register is encoded instead, and the extra step skips the separator after the letter.
  if ((letter == 'v' || letter == 'w') && *s != '$') {
    insert_field(insn, letter == 'v' ? 8 : 5, 7, mips32_to_16_reg_map[lastregno]);
    ++args;
    return result::next;
  }
  char *start = s;
  bool found = false;
  int regno = mips16_register(s, found);
  if (!found) {
    if (letter == 'v' || letter == 'w') {
      insert_field(insn, letter == 'v' ? 8 : 5, 7, mips32_to_16_reg_map[lastregno]);
      ++args;
      return result::next;
    }
    return result::fail;
  }
  if (*s == ' ') ++s;
  // Detects an omitted operand by looking at what follows the register. For letters z,v,y and the
  // text $2,$3, v reads $3 but finds the end where a comma is due; so v takes $2, s goes back, and
  // y reads $3.
  if (args[1] != *s && (letter == 'v' || letter == 'w')) {
    regno = mips16_to_32_reg_map[mips32_to_16_reg_map[lastregno] & 7];
    s = start;
    ++args;
  }
  switch (letter) {
  case 'x':
  case 'v':
  case 'y':
  case 'w':
  case 'z':
  case 'Z': {
    const int mapped = mips32_to_16_reg_map[regno];
    // 32 marks a register without a three-bit number. Failing here lets a later row that accepts
    // the full register number be tried.
    if (mapped == 32) return result::fail;
    const int shift = letter == 'x' || letter == 'v'   ? 8
                      : letter == 'y' || letter == 'w' ? 5
                      : letter == 'z'                  ? 2
                                                       : 0;
    insert_field(insn, shift, 7, mapped);
    break;
  }
  case '0':
    if (regno != 0) return result::fail;
    break;
  case 'S':
    if (regno != SP) return result::fail;
    break;
  case 'R':
    if (regno != RA) return result::fail;
    break;
  case 'X':
    warn_at(regno);
    insert_field(insn, 0, 0x1f, regno);
    break;
  case 'Y':
    warn_at(regno);
    // The five-bit number is stored with its low three bits above its high two. Register 29
    // (11101) becomes 10111, or 0x17, and shifted by 3 it is 0xb8.
    insn.insn_opcode |= ((regno & 7) << 2 | (regno & 0x18) >> 3) << 3;
    break;
  default: break;
  }
  lastregno = regno;
  return result::next;
}

// Reads an immediate and records its operand letter in imm_reloc. With relocs set, relocation
// operators are looked for first; if there are none, the text is read again from start as a plain
// expression.
result mips16_row_matcher::immediate(char letter, bool relocs) {
  char *start = s;
  if (relocs) {
    imm_reloc = no_relocs;
    const int errors_before = had_errors();
    const int operators = my_getSmallExpression(imm_expr, imm_reloc, s);
    // Text reported as bad is not read a second time without its operators.
    if (had_errors() != errors_before) return result::fail;
    if (operators > 0) {
      s = expr_end;
      // A symbolic operand needs the extended form, with extend left at zero for the relocation. A
      // constant instead parks its operator in offset_reloc, and step folds it at the end of the
      // row.
      if (!is_constant(imm_expr)) {
        mips16_ext = true;
        insn.use_extend = true;
        insn.extend = 0;
      } else {
        offset_reloc[0] = imm_reloc[0];
        imm_reloc[0] = mips16_operand_code(letter);
      }
      return result::next;
    }
    imm_reloc[0] = QUV_RELOC_UNUSED;
  }
  my_getExpression(imm_expr, start);
  if (imm_expr.X_op == as_operator::reg) {
    // A missing offset, as in ($4), parses as a register. It counts as 0, and s returns to the
    // parenthesis so that the next letter can read it.
    if (*start == '(' && args[1] == '(') {
      s = start;
      imm_expr = constant_expression(0);
      imm_reloc[0] = mips16_operand_code(letter);
      return result::next;
    }
    return result::fail;
  }
  s = expr_end;
  imm_reloc[0] = mips16_operand_code(letter);
  return result::next;
}

result mips16_row_matcher::step() {
  if (*s == ' ') ++s;
  const char letter = *args;
  switch (letter) {
  case '\0': {
    if (*s != '\0') return result::fail;
    // Constants can be encoded now that the whole row has matched. Macro rows are left out because
    // mips16_macro still needs the value in imm_expr.
    if (is_constant(imm_expr) && imm_reloc[0] > QUV_RELOC_UNUSED && !row.is_macro()) {
      int64_t value = imm_expr.X_add_number;
      switch (offset_reloc[0]) {
      // Adding 0x8000 makes up for the sign extension of the low half: 0x12348000 splits into
      // 0x1235 and -0x8000, which add up to the original.
      case QUV_RELOC_MIPS16_HI16_S: value = (value + 0x8000) >> 16; break;
      case QUV_RELOC_MIPS16_HI16: value >>= 16; break;
      case QUV_RELOC_MIPS16_LO16: value = static_cast<int16_t>(value & 0xffff); break;
      case QUV_RELOC_UNUSED: break;
      default:
        // An operator that no MIPS16 field can hold folded, as in %gprel(4).
        as_bad(_("invalid relocation operator for a constant"));
        break;
      }
      offset_reloc[0] = QUV_RELOC_UNUSED;
      mips16_immed(nullptr, 0, imm_reloc[0] - QUV_RELOC_UNUSED, value, true, mips16_small,
                   mips16_ext, &insn.insn_opcode, &insn.use_extend, &insn.extend);
      // Marks the immediate as used up, so that it is not encoded a second time.
      imm_expr.X_op = as_operator::absent;
      imm_reloc[0] = QUV_RELOC_UNUSED;
    }
    return result::match;
  }
  case ',':
    if (*s == ',') {
      ++s;
      return result::next;
    }
    // A missing comma is accepted when the next letter may be omitted: with x,w and one register
    // written, that register fills both fields.
    if (args[1] == 'v' || args[1] == 'w') {
      insert_field(insn, args[1] == 'v' ? 8 : 5, 7, mips32_to_16_reg_map[lastregno]);
      ++args;
      return result::next;
    }
    return result::fail;
  case '(':
  case ')':
    if (*s != letter) return result::fail;
    ++s;
    return result::next;
  case 'x':
  case 'v':
  case 'y':
  case 'w':
  case 'z':
  case 'Z':
  case '0':
  case 'S':
  case 'R':
  case 'X':
  case 'Y': return reg_letter(letter);
  case 'P':
    if (std::strncmp(s, "$pc", 3) != 0) return result::fail;
    s += 3;
    return result::next;
  case '6':
  case 'e': {
    my_getExpression(imm_expr, s);
    check_absolute_expr(insn, imm_expr);
    s = expr_end;
    // The value is unsigned, so a negative number also exceeds the limit: for letter 6, -1 draws
    // the warning and is cut to 63.
    uint64_t value = imm_expr.X_add_number;
    const uint64_t max = letter == '6' ? 63 : 0x7ff;
    if (value > max) {
      as_warn(_("Invalid value for `%s' (%lu)"), std::string(row.name).c_str(),
              static_cast<unsigned long>(value));
      value &= max;
    }
    if (letter == '6') {
      insert_field(insn, 5, 0x3f, value);
    } else {
      insn.insn_opcode |= value;
    }
    imm_expr.X_op = as_operator::absent;
    return result::next;
  }
  case 'a':
    my_getExpression(offset_expr, s);
    s = expr_end;
    offset_reloc[0] = QUV_RELOC_MIPS16_JMP;
    // Moves the opcode into the upper half of a 32-bit instruction, leaving the lower half clear
    // for the jump target.
    insn.insn_opcode <<= 16;
    return result::next;
  case 'l':
  case 'L': entry_exit_list(insn, s, letter == 'L'); return result::next;
  case 'm':
  case 'M': save_restore_list(insn, s); return result::next;
  case '5':
  case 'H':
  case 'W':
  case 'D':
  case 'j':
  case 'V':
  case 'C':
  case 'U':
  case 'k':
  case 'K': return immediate(letter, true);
  case '<':
  case '>':
  case '[':
  case ']':
  case '4':
  case '8': return immediate(letter, false);
  case 'p':
  case 'q':
  case 'A':
  case 'B':
  case 'E':
    my_getExpression(offset_expr, s);
    s = expr_end;
    // A register cannot be a target or address, so the row fails and another form of the
    // instruction gets its chance.
    if (offset_expr.X_op == as_operator::reg) return result::fail;
    offset_reloc[0] = mips16_operand_code(letter);
    return result::next;
  default: MIPS_INTERNAL_ERROR();
  }
}

// Branches to the macro's own target, which the matcher left in offset_expr.
void mips16_branch(const char *name) { mips16_macro_build(&offset_expr, name, "p", {}); }

}  // namespace

// On success insn describes the matched row; on failure insn_error usually says why. The text is
// changed in place: str ends up holding just the mnemonic.
void mips16_ip(char *str, mips_insn_record &insn) {
  insn_error = nullptr;
  mips16_small = mips16_ext = false;
  char *s = str;
  while (std::islower(static_cast<unsigned char>(*s))) ++s;
  char *operands;
  if (*s == '\0') {
    operands = s;
  } else if (*s == ' ') {
    *s = '\0';
    // A .t or .e suffix asks for the short or the extended form and is cut off before the table
    // lookup.
    operands = s + 1;
  } else if (*s == '.' && (s[1] == 't' || s[1] == 'e') && (s[2] == ' ' || s[2] == '\0')) {
    (s[1] == 't' ? mips16_small : mips16_ext) = true;
    *s = '\0';
    operands = s[2] == ' ' ? s + 3 : s + 2;
  } else {
    insn_error = N_("unknown opcode");
    return;
  }
  // With automatic extension off, an instruction without .e is held to the short form.
  if (mips_opts.noautoextend && !mips16_ext) mips16_small = true;

  // The loop only moves forward, so the lookup has to give the first of the rows that share the
  // name.
  const mips_opcode *row = mips16_op_hash.find(str);
  if (!row) {
    insn_error = N_("unrecognized opcode");
    return;
  }
  const mips_opcode *end = mips16_opcodes.data() + mips16_opcodes.size();
  const int errors_before = had_errors();
  for (;;) {
    const bool more = row + 1 < end && row[1].name == row->name;
    if (!row_usable(*row)) {
      if (more) {
        ++row;
        continue;
      }
      if (!insn_error) report_unsupported_opcode();
      return;
    }
    // An earlier row may have filled in some fields before failing, so the record, expressions and
    // relocations all start afresh.
    create_insn(insn, row);
    imm_expr.X_op = imm2_expr.X_op = offset_expr.X_op = as_operator::absent;
    imm_reloc = offset_reloc = no_relocs;
    mips16_row_matcher matcher{insn, *row, operands, row->args.data()};
    result outcome = result::next;
    while (outcome == result::next) {
      outcome = matcher.step();
      if (outcome == result::next) ++matcher.args;
    }
    if (outcome == result::match) return;
    // Text that the expression parser has reported would only be reported again by the next row.
    if (more && had_errors() == errors_before) {
      ++row;
      continue;
    }
    insn_error = N_("illegal operands");
    return;
  }
}

// Register fields hold three-bit numbers, which mips16_macro_build takes as they are, except for
// letter X, which needs the full register number.
void mips16_macro(mips_insn_record &insn) {
  const auto code = insn.opcode_row->macro_code();
  const int xreg = insn_field(insn, 8, 7), yreg = insn_field(insn, 5, 7),
            zreg = insn_field(insn, 2, 7);
  // Only reports the error; the expansion goes on with whatever number the expression holds.
  auto need_constant = [] {
    if (!is_constant(imm_expr)) as_bad(_("Unsupported large constant"));
  };
  switch (code) {
  case MACRO_ABS: {
    as_expression zero = constant_expression(0);
    mips16_macro_build(&zero, "slti", "x,8", {yreg});
    if (xreg != yreg)
      mips16_macro_build(nullptr, "move", "y,X", {xreg, mips16_to_32_reg_map[yreg]});
    // Branch offsets count from the following instruction, so 2 steps over one 16-bit instruction.
    // Here a non-negative source skips the neg.
    as_expression skip = constant_expression(2);
    mips16_macro_build(&skip, "bteqz", "p", {});
    mips16_macro_build(nullptr, "neg", "x,w", {xreg, xreg});
    return;
  }
  case MACRO_DIV:
  case MACRO_DIVU:
  case MACRO_DDIV:
  case MACRO_DDIVU:
  case MACRO_REM:
  case MACRO_REMU:
  case MACRO_DREM:
  case MACRO_DREMU: {
    const bool remainder =
        code == MACRO_REM || code == MACRO_REMU || code == MACRO_DREM || code == MACRO_DREMU;
    const char *name = code == MACRO_DIV || code == MACRO_REM     ? "div"
                       : code == MACRO_DIVU || code == MACRO_REMU ? "divu"
                       : code == MACRO_DDIV || code == MACRO_DREM ? "ddiv"
                                                                  : "ddivu";
    // Reordering is off so that the break stays directly behind the branch, whose fixed offset of
    // 2 skips it when the divisor is not zero.
    start_noreorder();
    mips16_macro_build(nullptr, name, "0,x,y", {xreg, yreg});
    as_expression skip = constant_expression(2);
    mips16_macro_build(&skip, "bnez", "x,p", {yreg});
    mips16_macro_build(nullptr, "break", "6", {7});
    end_noreorder();
    mips16_macro_build(nullptr, remainder ? "mfhi" : "mflo", "x", {zreg});
    return;
  }
  case MACRO_MUL:
  case MACRO_DMUL:
    // The unsigned multiply also serves signed operands, because the low half of the product is
    // the same.
    mips16_macro_build(nullptr, code == MACRO_DMUL ? "dmultu" : "multu", "x,y", {xreg, yreg});
    mips16_macro_build(nullptr, "mflo", "x", {zreg});
    return;
  case MACRO_SUBU_IMM:
  case MACRO_DSUBU_IMM:
    need_constant();
    // Subtraction becomes addition of the negated constant: subtracting 5 adds -5.
    imm_expr.X_add_number = -imm_expr.X_add_number;
    mips16_macro_build(&imm_expr, code == MACRO_DSUBU_IMM ? "daddiu" : "addiu", "y,x,4",
                       {yreg, xreg});
    return;
  case MACRO_SUBU_IN_PLACE:
    need_constant();
    imm_expr.X_add_number = -imm_expr.X_add_number;
    mips16_macro_build(&imm_expr, "addiu", "x,k", {xreg});
    return;
  case MACRO_DSUBU_IN_PLACE:
    need_constant();
    imm_expr.X_add_number = -imm_expr.X_add_number;
    mips16_macro_build(&imm_expr, "daddiu", "y,j", {yreg});
    return;
  case MACRO_BEQ:
  case MACRO_BNE:
    // cmp leaves zero in $t8 when the registers are equal, so beq branches on zero and bne on
    // non-zero.
    mips16_macro_build(nullptr, "cmp", "x,y", {xreg, yreg});
    return mips16_branch(code == MACRO_BEQ ? "bteqz" : "btnez");
  case MACRO_BEQ_IMM:
  case MACRO_BNE_IMM:
    need_constant();
    mips16_macro_build(&imm_expr, "cmpi", "x,U", {xreg});
    return mips16_branch(code == MACRO_BEQ_IMM ? "bteqz" : "btnez");
  default: break;
  }
  // The comparison branches: slt(u)[i] into $t8, then a branch on it.
  struct form {
    mips_macro_code reg, imm;
    // swap applies to the register form and increment to the immediate form. branch_if_zero
    // describes the register form; the immediate form inverts it when increment is set.
    bool swap, increment, branch_if_zero;
  };
  static constexpr form forms[] = {
      {MACRO_BGE, MACRO_BGE_IMM, false, false, true},
      {MACRO_BGEU, MACRO_BGEU_IMM, false, false, true},
      {MACRO_BLT, MACRO_BLT_IMM, false, false, false},
      {MACRO_BLTU, MACRO_BLTU_IMM, false, false, false},
      {MACRO_BGT, MACRO_BGT_IMM, true, true, false},
      {MACRO_BGTU, MACRO_BGTU_IMM, true, true, false},
      {MACRO_BLE, MACRO_BLE_IMM, true, true, true},
      {MACRO_BLEU, MACRO_BLEU_IMM, true, true, true},
  };
  for (const form &f : forms) {
    const bool unsignedp =
        f.reg == MACRO_BGEU || f.reg == MACRO_BLTU || f.reg == MACRO_BGTU || f.reg == MACRO_BLEU;
    if (code == f.reg) {
      if (f.swap) {
        mips16_macro_build(nullptr, unsignedp ? "sltu" : "slt", "x,y", {yreg, xreg});
      } else {
        mips16_macro_build(nullptr, unsignedp ? "sltu" : "slt", "x,y", {xreg, yreg});
      }
      return mips16_branch(f.branch_if_zero ? "bteqz" : "btnez");
    }
    if (code == f.imm) {
      need_constant();
      // bgt and ble against an immediate compare with the next value, inverting the branch.
      if (f.increment) ++imm_expr.X_add_number;
      mips16_macro_build(&imm_expr, unsignedp ? "sltiu" : "slti", "x,8", {xreg});
      // For bgt against 5, slti compares with 6 and gives 0 exactly when the register is above 5,
      // so the branch is taken on zero, although the register form branches on non-zero.
      const bool if_zero = f.increment ? !f.branch_if_zero : f.branch_if_zero;
      return mips16_branch(if_zero ? "bteqz" : "btnez");
    }
  }
  MIPS_INTERNAL_ERROR();
}
