// Matching an instruction line against the rows of its mnemonic, and encoding its operands.
//
// The rows of one mnemonic are tried in table order; the first whose operand letters all accept
// the text wins. A row fails quietly so that a later one, often a macro, can take the line.

#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "opcodes/mips_operands.h"
#include "pallum/text.h"

namespace {

/// The user-defined-instruction immediates of +1 to +4.
struct immed_row {
  // The letter that follows '+' in a row's operand string.
  char letter;
  int shift;
  // Applied to the value before the shift, so it counts from bit 0.
  unsigned long mask;
};
// extension_letter indexes this table with letter - '1', so the entries must stay in the order '1'
// to '4' without gaps.
constexpr immed_row mips_immed[] = {
    {'1', 6, 0x1f}, {'2', 6, 0x3ff}, {'3', 6, 0x7fff}, {'4', 6, 0xfffff}};

// What step() skips before an operand. A line end is not blank here, unlike in is_space, which
// decides where the mnemonic stops.
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// Rows of one mnemonic lie together, and mostly share the text of their name.
bool same_name(const mips_opcode &a, const mips_opcode &b) {
  // When both views start at the same address, equal lengths are enough to prove the text equal;
  // otherwise the characters are compared.
  return a.name.data() == b.name.data() ? a.name.size() == b.name.size() : a.name == b.name;
}

// Stays silent when at_register is 0, so register 0 cannot raise a warning. A value of 1 is worded
// as $at, and another register by its number.
void warn_at(int reg, bool at_letter) {
  if (!at_letter || reg != mips_opts.at_register || mips_opts.at_register == 0) return;
  if (mips_opts.at_register == 1) {
    as_warn(_("used $at without \".set noat\""));
  } else {
    as_warn(_("used $%u with \".set at=$%u\""), mips_opts.at_register, mips_opts.at_register);
  }
}

/// Reads the absolute value of an operand into `imm_expr` and moves past it.
int64_t absolute_operand(mips_insn_record &insn, char *&s) {
  my_getExpression(imm_expr, s);
  check_absolute_expr(insn, imm_expr);
  s = expr_end;
  const int64_t value = imm_expr.X_add_number;
  // md_assemble takes a present imm_expr as an operand still to be attached to the instruction.
  // The callers put the returned value into the word themselves, so the expression is marked
  // absent again.
  imm_expr.X_op = as_operator::absent;
  return value;
}

bool row_allows_odd_fpr(const mips_opcode &row, int argnum) {
  if (row.is_macro()) return true;
  const bool sgl = row.pinfo & PI_FP_SINGLE, dbl = row.pinfo & PI_FP_DOUBLE;
  if (mips_opts.isa >= 6 && mips_opts.isa <= 9) {
    // With both flags set, the name tells the format of each operand: the letter after the first
    // dot, or after the second dot for operand 2. For cvt.s.d, operand 1 finds 's' and may be odd,
    // while operand 2 finds 'd' and may not.
    if (sgl && dbl) {
      std::string_view name = row.name;
      size_t dot = name.find('.');
      if (dot != std::string_view::npos && argnum == 2) dot = name.find('.', dot + 1);
      if (dot == std::string_view::npos || dot + 1 >= name.size()) return false;
      return name[dot + 1] == 'w' || name[dot + 1] == 's';
    }
    // A row with neither flag also comes here and is allowed an odd register.
    return !dbl;
  }
  // For the other ISA values, an odd register is accepted just for single-precision rows that
  // load, store or move.
  return sgl && (row.pinfo & (PI_LOAD_DELAY | PI_COP_LOAD_DELAY | PI_COP_MOVE_DELAY |
                              PI_COP_MEM_DELAY | PI_STORE));
}

bool fpr_32bit() { return mips_opts.fp32 || !isa_has_64bit_fprs(mips_opts.isa); }

/// Builds a floating-point literal for li.d and li.s, in registers or in a literal section.
void float_constant(char letter, char *&s) {
  // 'F' and 'L' are doubles, 'f' and 'l' singles. The result is left in imm_expr, with offset_expr
  // for a low word, or as the address of a stored literal in offset_expr.
  const bool is_double = letter == 'F' || letter == 'L';
  const int length = is_double ? 8 : 4;
  char *saved = input_line_pointer;
  // md_atof reads from the global input pointer, so that is aimed at the operand for the call and
  // put back afterwards; s takes over the place where parsing stopped.
  input_line_pointer = s;
  float_image image = md_atof(is_double ? 'd' : 'f');
  if (image.error) {
    as_bad(_("Bad floating point constant: %s"), image.error);
    // A zero image lets the rest of the function run on defined bytes after the error.
    image.bytes.fill(0);
  }
  s = input_line_pointer;
  input_line_pointer = saved;
  const uint8_t *t = image.bytes.data();
  // Turns four image bytes, which lie in target order, into a host number. The bytes 3f 80 00 00
  // on a big-endian target give 0x3f800000.
  auto word = [&](int at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      value |= uint32_t{t[at + i]} << (target_big_endian ? 8 * (3 - i) : 8 * i);
    }
    return value;
  };
  // Tests one halfword of the image. A word with a zero half can be loaded by a single
  // instruction, which makes building it cheaper than reading a literal.
  auto zero2 = [&](int at) { return t[at] == 0 && t[at + 1] == 0; };

  // 'f' is an immediate whatever its value. 'l' becomes one when the small-data limit is below 4
  // or when a half is zero: 1.0 is 0x3f800000, whose low half is zero.
  if (letter == 'f' || (letter == 'l' && (g_switch_value < 4 || zero2(0) || zero2(2)))) {
    imm_expr = constant_expression(static_cast<int32_t>(word(0)));
    return;
  }
  const bool gpr_form = letter == 'F';
  // A 64-bit floating-point register takes a built value only from a 64-bit general register,
  // which a .set gp=64 on a 32-bit processor does not give.
  const bool buildable = gpr_form || !(mips_opts.fp32 == 0 && !have_64bit_gprs());
  // Each word of the double needs a zero half. 1.0 is 0x3ff00000 00000000 and is built; 0.1 is
  // 0x3fb99999 9999999a and goes to a literal section.
  if (length == 8 && !mips_disable_float_construction && buildable && (zero2(0) || zero2(2)) &&
      (zero2(4) || zero2(6))) {
    // Decides whether the value is split over two 32-bit registers: general registers for 'F',
    // floating-point registers for 'L'.
    const bool narrow = gpr_form ? (mips_opts.gp32 || !isa_is_64bit(mips_opts.isa)) : fpr_32bit();
    const uint32_t high = target_big_endian ? word(0) : word(4);
    const uint32_t low = target_big_endian ? word(4) : word(0);
    if (narrow) {
      imm_expr = constant_expression(static_cast<int32_t>(high));
      offset_expr = constant_expression(static_cast<int32_t>(low));
      // A low word of zero is passed on as an absent offset_expr rather than as a constant 0.
      if (low == 0) offset_expr.X_op = as_operator::absent;
    } else {
      imm_expr = constant_expression(static_cast<int64_t>((uint64_t{high} << 32) | low));
    }
    return;
  }

  // 'L' goes to .lit8 when the small-data limit admits 8 bytes, and otherwise shares .rodata with
  // 'F'.
  const char *section_name = letter == 'F'   ? ".rodata"
                             : letter == 'L' ? (g_switch_value >= 8 ? ".lit8" : ".rodata")
                                             : ".lit4";
  // A smaller limit has already sent 'l' down the immediate path above.
  if (letter == 'l') AS_ASSERT(g_switch_value >= 4);
  // Kept because subseg_new changes the current section; the subseg_set at the end returns to this
  // place.
  quv_section *assembling = now_seg;
  const int subsection = now_subseg;
  quv_section *literals = subseg_new(section_name, 0);
  literals->flags |= SEC_ALLOC | SEC_LOAD | SEC_READONLY | SEC_DATA;
  // Four-byte alignment for a single, eight for a double. It has to come before the symbol is
  // made, or padding could come between the symbol and the literal.
  frag_align(letter == 'l' ? 2 : 3, 0, 0);
  record_alignment(literals, 4);
  // Reached when the statement is itself being assembled into the literal section. The error is
  // reported and the literal is still emitted, so offset_expr stays defined.
  if (literals == assembling) as_bad(_("Can't use floating point insn in this section"));
  // The symbol marks the current position, so it must be taken before the bytes are appended.
  offset_expr = symbol_expression(symbol_temp_new_now());
  frag_append({t, static_cast<size_t>(length)});
  subseg_set(assembling, subsection);
}

// next goes on to the following operand letter, match accepts the row, and fail rejects it so that
// mips_ip may try a later one.
enum class outcome { next, match, fail };

/// The letters of immediates, codes, addresses and the DSP and MT operands.
constexpr std::array<bool, 256> immediate_letters = [] {
  // Filled at compile time. step() consults it for letters without a case of their own, so a new
  // letter in immediate_letter or dsp_letter must be added to this string as well, or it ends in
  // the internal error.
  std::array<bool, 256> table{};
  for (const char c : std::string_view("<>1hkcqBJCPOe%HijuopaAIMNFLfl23456780:@!$'7*&9")) {
    table[static_cast<unsigned char>(c)] = true;
  }
  return table;
}();

/// The matcher's position in one row.
struct row_matcher {
  mips_insn_record &insn;
  const mips_opcode &row;
  // The operand text still to be read. It is a reader's position in the statement, which the
  // matcher does not own.
  char *s;
  // The operand letter being handled. mips_ip moves it on after each step that returns next.
  const char *args;
  // Number of the current operand, counted from 1 by the commas in the row; it lets
  // row_allows_odd_fpr choose the right format suffix.
  int argnum = 1;
  // The register read last, or -1 before the first. An omitted operand takes its value from here.
  int lastregno = -1;
  // Bit position set by a position letter and used by the size letters after it, so a row must
  // name the position first.
  unsigned lastpos = 0;

  outcome step();
  outcome general_register(char letter);
  outcome fp_register(char letter);
  outcome immediate_letter(char letter);
  outcome extension_letter(char letter);
  outcome dsp_letter(char letter);
  // Together with the advance in mips_ip, this passes over the letter after the current one,
  // usually the comma of an operand that was left out.
  void skip_next_letter() { ++args; }
};

outcome row_matcher::general_register(char letter) {
  char *start = s;
  int regno = -1;
  unsigned types = RTYPE_NUM | RTYPE_GP;
  if (letter == 'E' || letter == 'K') types = RTYPE_NUM;
  // Names of coprocessor 0 registers are accepted for 'G' when the row's major opcode is 0x10;
  // other rows take general register names.
  if (letter == 'G')
    types = FIELD_MAJOR.extract(row.match) == 0x10 ? RTYPE_NUM | RTYPE_CP0 : RTYPE_NUM | RTYPE_GP;
  const bool ok = reg_lookup(s, types, &regno);
  if (letter == 'G') {
    insert_field(insn, 11, 0x1f, regno < 0 ? 0 : regno);
    if (!ok) return outcome::fail;
    lastregno = regno;
    return outcome::next;
  }
  if (!ok) {
    // The operand is not a register, so it was left out. With the letters t,r,j and the text
    // "$4,100", 'r' meets 100, reuses register 4, skips its comma, and 'j' then reads 100.
    if (letter == 'r' || letter == 'v') {
      insert_field(insn, 21, 0x1f, lastregno);
      skip_next_letter();
      return outcome::next;
    }
    if (letter == 'w') {
      insert_field(insn, 16, 0x1f, lastregno);
      skip_next_letter();
      return outcome::next;
    }
    return outcome::fail;
  }
  warn_at(regno, letter != 'E' && letter != 'K');
  // 'z' accepts register 0 alone and, like 'x', puts nothing in the word.
  if (letter == 'z' && regno != 0) return outcome::fail;
  // The row goes on matching with insn_error set, and md_assemble reports it after a match. A
  // lastregno below zero means that no destination was written before this register.
  if (letter == 's' && row.name.starts_with("jalr")) {
    if (regno == lastregno) {
      insn_error = N_("source and destination must be different");
      return outcome::next;
    }
    if (regno == RA && lastregno < 0) {
      insn_error = N_("a destination register must be supplied");
      return outcome::next;
    }
  }
  if (*s == ' ') ++s;
  // With the letters d,v,t and the text "$4,$5", 'v' reads $5 but finds the end where a comma is
  // due. Register 4 is then used for 'v', and s goes back so that 't' reads $5.
  if (args[1] != *s && (letter == 'r' || letter == 'v' || letter == 'w')) {
    // An omitted operand: this register serves for both.
    regno = lastregno;
    s = start;
    skip_next_letter();
  }
  switch (letter) {
  case 'b':
  case 'r':
  case 's':
  case 'v': insert_field(insn, 21, 0x1f, regno); break;
  case 'd':
  case 'g':
  case 'K': insert_field(insn, 11, 0x1f, regno); break;
  case 't':
  case 'w':
  case 'E': insert_field(insn, 16, 0x1f, regno); break;
  // One register fills both fields.
  case 'U':
    insert_field(insn, 11, 0x1f, regno);
    insert_field(insn, 16, 0x1f, regno);
    break;
  default: break;
  }
  // After an omitted operand this stores the same register again, so a further omission still
  // repeats it.
  lastregno = regno;
  return outcome::next;
}

outcome row_matcher::fp_register(char letter) {
  // 'Q' takes a vector register, a register with an element selector, or an immediate; without '$'
  // it is the immediate.
  if (letter == 'Q' && *s != '$') {
    const int64_t value = absolute_operand(insn, s);
    // The cast makes a negative value very large, so one comparison catches both ends of the
    // range. The same test is used throughout the matcher.
    if (static_cast<uint64_t>(value) > 31) {
      as_warn(_("Invalid MDMX Immediate (%ld)"), static_cast<long>(value));
    }
    insert_field(insn, 16, 0x1f, value);
    // Bits 21 to 25 already in the word choose between the two immediate forms. They are read here
    // before being changed, so the order of operands in the row matters.
    insn.insn_opcode |= (insn.insn_opcode & (0x1f << 21)) ? 0x1du << 21 : 0x1eu << 21;
    return outcome::next;
  }
  char *start = s;
  unsigned types = RTYPE_FPU;
  // These letters accept vector register names in any row. Other letters accept them just for
  // double-precision loads, stores and moves while MDMX is enabled.
  if (letter == 'X' || letter == 'Y' || letter == 'Z' || letter == 'Q') {
    types = RTYPE_FPU | RTYPE_VEC;
  } else if (mips_opts.mdmx > 0 && (row.pinfo & PI_FP_DOUBLE) &&
             (row.pinfo & (PI_LOAD_DELAY | PI_COP_LOAD_DELAY | PI_COP_MOVE_DELAY |
                           PI_COP_MEM_DELAY | PI_STORE))) {
    types = RTYPE_FPU | RTYPE_VEC;
  }
  int regno = -1;
  if (!reg_lookup(s, types, &regno)) {
    // Same rule as for omitted general registers: the last register fills the field and the
    // following comma is skipped.
    if (letter == 'V') {
      insert_field(insn, 11, 0x1f, lastregno);
      skip_next_letter();
      return outcome::next;
    }
    if (letter == 'W') {
      insert_field(insn, 16, 0x1f, lastregno);
      skip_next_letter();
      return outcome::next;
    }
    return outcome::fail;
  }
  if ((regno & 1) && fpr_32bit() && !row_allows_odd_fpr(row, argnum)) {
    as_warn(_("Float register should be even, was %d"), regno);
  }
  if (*s == ' ') ++s;
  // The register just read belongs to the next operand, so the text is rewound and the last
  // register stands in here.
  if (args[1] != *s && (letter == 'V' || letter == 'W')) {
    regno = lastregno;
    s = start;
    skip_next_letter();
  }
  switch (letter) {
  case 'D':
  case 'X': insert_field(insn, 6, 0x1f, regno); break;
  case 'S':
  case 'V':
  case 'Y': insert_field(insn, 11, 0x1f, regno); break;
  case 'T':
  case 'W':
  case 'Z':
  case 'Q': insert_field(insn, 16, 0x1f, regno); break;
  case 'R': insert_field(insn, 21, 0x1f, regno); break;
  default: break;
  }
  if (letter == 'Q') {
    if (*s == '[') {
      ++s;
      const int64_t element = absolute_operand(insn, s);
      // Bit 21 tells the element size: set means four elements with the index at bit 23, clear
      // means eight with the index at bit 22.
      const bool quarter = insn.insn_opcode & (1u << 21);
      const int64_t max_el = quarter ? 3 : 7;
      if (element > max_el) as_bad(_("Bad element selector %ld"), static_cast<long>(element));
      // The mask keeps an index that was reported as too large from reaching neighbouring bits.
      insn.insn_opcode |= (element & max_el) << (quarter ? 23 : 22);
      if (*s == ']') {
        ++s;
      } else {
        as_warn(_("Expecting ']' found '%s'"), s);
      }
    } else {
      // No selector was written, so the whole register is used, and its form again depends on the
      // bits already set.
      insn.insn_opcode |= (insn.insn_opcode & (0x1f << 21)) ? 0x15u << 21 : 0x16u << 21;
    }
  }
  lastregno = regno;
  return outcome::next;
}

outcome row_matcher::dsp_letter(char letter) {
  if (letter == '7' || letter == '9' || letter == '*' || letter == '&') {
    // Just the four characters $ac0 to $ac3 are consumed; what follows is checked against the next
    // operand letter. Any other text is reported at once, which also stops mips_ip from trying
    // later rows.
    if (s[0] == '$' && s[1] == 'a' && s[2] == 'c' && s[3] >= '0' && s[3] <= '3') {
      const unsigned acc = s[3] - '0';
      s += 4;
      const int shift = letter == '7' ? 11 : letter == '9' ? 21 : letter == '*' ? 18 : 13;
      insert_field(insn, shift, 3, acc);
      return outcome::next;
    }
    as_bad("%s", letter == '7' || letter == '9' ? _("Invalid dsp acc register")
                                                : _("Invalid dsp/smartmips acc register"));
    return outcome::fail;
  }
  const int64_t value = absolute_operand(insn, s);
  // For 3 bits at shift 21 the limit is (1 << 3) - 1 = 7. A larger value is an error, but matching
  // continues so that the rest of the line is still read.
  auto unsigned_field = [&](int shift, int bits) {
    const uint64_t max = (uint64_t{1} << bits) - 1;
    if (static_cast<uint64_t>(value) > max) {
      as_bad(_("DSP immediate not in range 0..%d (%lu)"), static_cast<int>(max),
             static_cast<unsigned long>(value));
    }
    insert_field(insn, shift, static_cast<unsigned>(max), value);
  };
  // Six bits give -32 to 31, seven give -64 to 63 and ten give -512 to 511. The mask cuts a
  // negative value down to its two's-complement field.
  auto signed_field = [&](int shift, int bits) {
    const int64_t min = -(int64_t{1} << (bits - 1)), max = -min - 1;
    if (value < min || value > max) {
      as_bad(_("DSP immediate not in range %ld..%ld (%ld)"), static_cast<long>(min),
             static_cast<long>(max), static_cast<long>(value));
    }
    insert_field(insn, shift, (1u << bits) - 1, value);
  };
  switch (letter) {
  case '2':
    if (value != 1 && value != 3) {
      as_bad(_("BALIGN immediate not 1 or 3 (%lu)"), static_cast<unsigned long>(value));
    }
    insert_field(insn, 11, 3, value);
    break;
  case '3': unsigned_field(21, 3); break;
  case '4': unsigned_field(21, 4); break;
  case '5': unsigned_field(16, 8); break;
  case '6': unsigned_field(21, 5); break;
  case '8': unsigned_field(11, 6); break;
  case '\'': unsigned_field(16, 6); break;
  case '0': signed_field(20, 6); break;
  case ':': signed_field(19, 7); break;
  case '@': signed_field(16, 10); break;
  case '!':
    if (static_cast<uint64_t>(value) > 1) {
      as_bad(_("MT usermode bit not 0 or 1 (%lu)"), static_cast<unsigned long>(value));
    }
    insert_field(insn, 5, 1, value);
    break;
  case '$':
    if (static_cast<uint64_t>(value) > 1) {
      as_bad(_("MT load high bit not 0 or 1 (%lu)"), static_cast<unsigned long>(value));
    }
    insert_field(insn, 4, 1, value);
    break;
  default: break;
  }
  return outcome::next;
}

outcome row_matcher::extension_letter(char letter) {
  // Formats with a single number ignore the second argument, so b may be left at 0.
  auto improper = [](const char *format, uint64_t a, uint64_t b = 0) {
    as_bad(format, static_cast<unsigned long>(a), static_cast<unsigned long>(b));
  };
  switch (letter) {
  case '1':
  case '2':
  case '3':
  case '4': {
    const immed_row &imm = mips_immed[letter - '1'];
    uint64_t value = absolute_operand(insn, s);
    // An excess value is warned about and cut down: for '1' the value 35 becomes 35 & 0x1f = 3,
    // which is placed at bit 6.
    if (value & ~imm.mask) {
      as_warn(_("Illegal %s number (%lu, 0x%lx)"), std::string(row.name).c_str(),
              static_cast<unsigned long>(value), static_cast<unsigned long>(value));
      value &= imm.mask;
    }
    insn.insn_opcode |= value << imm.shift;
    return outcome::next;
  }
  case 'A':
  case 'E': {
    uint64_t value = absolute_operand(insn, s);
    // 'A' covers positions 0 to 31 and 'E' 32 to 63. A bad position is replaced by the lowest
    // legal one, so the size check that follows starts from a usable lastpos.
    const uint64_t low = letter == 'A' ? 0 : 32;
    if (value < low || value > low + 31) {
      improper(_("Improper position (%lu)"), value);
      value = low;
    }
    insert_field(insn, 6, 0x1f, value);
    lastpos = value;
    return outcome::next;
  }
  // Insert sizes are stored as the last bit of the field. Position 4 with size 8 is checked as 12
  // against 1 to 32 and stored as 4 + 8 - 1 = 11.
  case 'B':
  case 'F': {
    int64_t size = absolute_operand(insn, s);
    const int64_t low = letter == 'B' ? 1 : 33, high = letter == 'B' ? 32 : 64;
    if (size < 0 || lastpos + size < low || lastpos + size > high) {
      improper(_("Improper insert size (%lu, position %lu)"), size, lastpos);
      // Chosen so that position plus size equals the lower limit, which keeps the stored number
      // within the field.
      size = low - lastpos;
    }
    insert_field(insn, 11, 0x1f, lastpos + size - 1);
    return outcome::next;
  }
  // Extract sizes pass the same kind of range check as insert sizes, but the field holds size - 1
  // without the position: size 8 is stored as 7.
  case 'C':
  case 'G':
  case 'H': {
    int64_t size = absolute_operand(insn, s);
    const int64_t low = letter == 'C' ? 1 : 33, high = letter == 'C' ? 32 : 64;
    if (size < 0 || lastpos + size < low || lastpos + size > high) {
      improper(_("Improper extract size (%lu, position %lu)"), size, lastpos);
      size = low - lastpos;
    }
    insert_field(insn, 11, 0x1f, size - 1);
    return outcome::next;
  }
  // Rejects the row quietly, leaving the line to a later one.
  case 'D':
  case 'T': return outcome::fail;
  case 'I':
    // The second immediate has its own expression, so a row can also carry one in imm_expr. A
    // value that is not constant sets insn_error but does not end the row.
    my_getExpression(imm2_expr, s);
    if (imm2_expr.X_op != as_operator::big && imm2_expr.X_op != as_operator::constant) {
      insn_error = N_("absolute expression required");
    }
    if (mips_opts.gp32) normalize_constant_expr(imm2_expr);
    s = expr_end;
    return outcome::next;
  case 't': {
    // Takes a numeric register such as $12. A name is reported as an error instead of a quiet
    // failure, so no later row is tried.
    if (s[0] == '$' && std::isdigit(static_cast<unsigned char>(s[1]))) {
      ++s;
      int regno = 0;
      while (std::isdigit(static_cast<unsigned char>(*s))) regno = regno * 10 + (*s++ - '0');
      if (regno > 31) {
        as_bad(_("Invalid register number (%d)"), regno);
        return outcome::fail;
      }
      insert_field(insn, 16, 0x1f, regno);
      return outcome::next;
    }
    as_bad(_("Invalid coprocessor 0 register number"));
    return outcome::fail;
  }
  case 'x':
  case 'X': {
    uint64_t value = absolute_operand(insn, s);
    // 'X' rejects a value outside 32 to 63 quietly, giving another row a chance, and stores the
    // rest less 32, so 40 becomes 8. 'x' reports a bad value and continues with 0.
    if (letter == 'X') {
      if (value < 32 || value > 63) return outcome::fail;
      value -= 32;
    } else if (value > 31) {
      improper(_("Improper bit index (%lu)"), value);
      value = 0;
    }
    insert_field(insn, 16, 0x1f, value);
    return outcome::next;
  }
  case 'p':
  case 'P': {
    uint64_t value = absolute_operand(insn, s);
    // 'p' is written as 0 to 31 but means a position 32 higher, while 'P' is written as 32 to 63.
    // Both leave the full position in lastpos and the low five bits in the field.
    if (letter == 'p') {
      if (value > 31) {
        improper(_("Improper position (%lu)"), value);
        value = 0;
      }
      lastpos = value + 32;
    } else {
      if (value < 32 || value > 63) return outcome::fail;
      lastpos = value;
      value -= 32;
    }
    insert_field(insn, 6, 0x1f, value);
    return outcome::next;
  }
  case 's':
  case 'S': {
    uint64_t value = absolute_operand(insn, s);
    // 's' is limited to 31 by itself, 'S' by the position before it: after 'p' with 5, lastpos is
    // 37, so 26 is accepted and 27 is not.
    if (letter == 's' ? value > 31 : (static_cast<int64_t>(value) < 0 || value + lastpos > 63)) {
      improper(_("Improper size (%lu)"), value);
      value = 0;
    }
    insert_field(insn, 11, 0x1f, value);
    return outcome::next;
  }
  case 'Q': {
    int64_t value = absolute_operand(insn, s);
    if (!in_range(value, -512, 511)) {
      as_bad(_("Improper immediate (%ld)"), static_cast<long>(value));
      value = 0;
    }
    insert_field(insn, 6, 0x3ff, value);
    return outcome::next;
  }
  default:
    as_bad(_("internal: bad mips opcode (unknown extension operand type `+%c'): %s %s"), letter,
           std::string(row.name).c_str(), std::string(row.args).c_str());
    // Ends the search through the rows, as the error has been reported already.
    return outcome::match;
  }
}

outcome row_matcher::immediate_letter(char letter) {
  auto warn_range = [&](const char *format, uint64_t value) {
    as_warn(format, std::string(row.name).c_str(), static_cast<unsigned long>(value));
  };
  switch (letter) {
  case '<': {
    uint64_t value = absolute_operand(insn, s);
    // A shift that is too large is a warning here, whereas '>' below fails quietly when the amount
    // is not 32 to 63.
    if (value > 31) as_warn(_("Improper shift amount (%lu)"), static_cast<unsigned long>(value));
    insert_field(insn, 6, 0x1f, value);
    return outcome::next;
  }
  case '>': {
    const uint64_t value = absolute_operand(insn, s);
    if (value < 32 || value > 63) return outcome::fail;
    insert_field(insn, 6, 0x1f, value - 32);
    return outcome::next;
  }
  case '1':
  case 'h':
  case 'k': {
    const uint64_t value = absolute_operand(insn, s);
    if (value > 31) warn_range(_("Invalid value for `%s' (%lu)"), value);
    // The three letters share a five-bit range and differ in where the field lies.
    insert_field(insn, letter == '1' ? 6 : letter == 'h' ? 11 : 16, 0x1f, value);
    return outcome::next;
  }
  case 'c':
  case 'q': {
    const uint64_t value = absolute_operand(insn, s);
    if (value > 1023) {
      warn_range(letter == 'c' ? _("Code for %s not in range 0..1023 (%lu)")
                               : _("Lower code for %s not in range 0..1023 (%lu)"),
                 value);
    }
    insert_field(insn, letter == 'c' ? 16 : 6, 0x3ff, value);
    return outcome::next;
  }
  case 'B': {
    const uint64_t value = absolute_operand(insn, s);
    if (value > 1048575) warn_range(_("Code for %s not in range 0..1048575 (%lu)"), value);
    insert_field(insn, 6, 0xfffff, value);
    return outcome::next;
  }
  case 'J': {
    const uint64_t value = absolute_operand(insn, s);
    if (value > 0x7ffff) as_warn(_("Illegal 19-bit code (%lu)"), static_cast<unsigned long>(value));
    insert_field(insn, 6, 0x7ffff, value);
    return outcome::next;
  }
  case 'C': {
    const uint64_t value = absolute_operand(insn, s);
    if (value > 0x1ffffff) {
      as_warn(_("Coproccesor code > 25 bits (%lu)"), static_cast<unsigned long>(value));
    }
    insert_field(insn, 0, 0x1ffffff, value);
    return outcome::next;
  }
  case 'P': {
    const uint64_t value = absolute_operand(insn, s);
    if (value > 1)
      as_warn(_("Invalid performance register (%lu)"), static_cast<unsigned long>(value));
    insert_field(insn, 1, 0x1f, value);
    return outcome::next;
  }
  case 'O': {
    const int64_t value = absolute_operand(insn, s);
    if (!in_range(value, 0, 7)) {
      as_warn(_("Improper align amount (%ld), using low bits"), static_cast<long>(value));
    }
    insert_field(insn, 21, 7, value);
    return outcome::next;
  }
  case 'e':
  case '%': {
    int64_t value = absolute_operand(insn, s);
    if (!in_range(value, 0, 7)) {
      as_bad(_("bad byte vector index (%ld)"), static_cast<long>(value));
      // Index 0 replaces the bad one, so the field stays valid after the error.
      value = 0;
    }
    insert_field(insn, letter == 'e' ? 22 : 21, 7, value);
    return outcome::next;
  }
  case 'H': {
    // The prefix is stepped over and the digits after it are read as decimal, so 0x5 and 5 both
    // give 5.
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s += 2;
    if (!std::isdigit(static_cast<unsigned char>(*s))) {
      as_bad(_("invalid coprocessor sub-selection value (0-7)"));
      return outcome::next;
    }
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*s))) value = value * 10 + (*s++ - '0');
    if (value > 7) {
      as_bad(_("invalid coprocessor sub-selection value (0-7)"));
    } else {
      // Goes straight into the lowest three bits, which the check above has ensured it fits.
      insn.insn_opcode |= value;
    }
    return outcome::next;
  }
  case 'i':
  case 'j': {
    imm_reloc = no_relocs;
    // The default for a plain value. A relocation operator in the text makes my_getSmallExpression
    // return more than 0, and the operand is then accepted without a range check.
    imm_reloc[0] = QUV_RELOC_LO16;
    imm_field_letter = 0;
    if (my_getSmallExpression(imm_expr, imm_reloc, s) > 0) {
      s = expr_end;
      return outcome::next;
    }
    // A later row of the same mnemonic can take what this one refuses, so this row may be strict.
    // The bounds check comes first because the last table row has no successor.
    const bool more =
        &row + 1 < mips_opcodes.data() + mips_opcodes.size() && (&row)[1].name == row.name;
    const int64_t min = letter == 'i' ? 0 : -0x8000;
    // For 'j' the value 0x9000 is refused while another row remains, but accepted by the last row,
    // where it is then turned into the signed -0x7000.
    const int64_t max = letter == 'i' ? 0xffff : more ? 0x7fff : 0xffff;
    const bool known = imm_expr.X_op == as_operator::constant || imm_expr.X_op == as_operator::big;
    const bool fits =
        imm_expr.X_op == as_operator::constant && in_range(imm_expr.X_add_number, min, max);
    if (!fits) {
      // A symbol whose value is unknown also does not fit, so it too goes to a later row if there
      // is one.
      if (more) return outcome::fail;
      if (known) as_bad(_("expression out of range"));
    }
    if (fits && letter == 'j' && imm_expr.X_add_number > 0x7fff) {
      imm_expr.X_add_number = static_cast<int16_t>(imm_expr.X_add_number);
    }
    // Remembered for md_assemble, which marks the fixup with the letter so that the value can be
    // checked once it is known.
    if (!known) imm_field_letter = letter;
    s = expr_end;
    return outcome::next;
  }
  case 'u':
    imm_field_letter = 0;
    // The range applies to a plain constant; a relocation operator or a symbol passes without it.
    if (my_getSmallExpression(imm_expr, imm_reloc, s) == 0 &&
        imm_expr.X_op == as_operator::constant && !in_range(imm_expr.X_add_number, 0, 0xffff)) {
      as_bad(_("lui expression not in range 0..65535"));
    }
    s = expr_end;
    return outcome::next;
  case 'o': {
    // "($4)" has no offset, so 0 is used and s stays on the parenthesis for the '(' letter. A
    // second '(' later on means that the first one opens an expression, as in "(4+4)($5)".
    if (*s == '(' && !std::strchr(s + 1, '(')) {
      offset_expr = constant_expression(0);
      return outcome::next;
    }
    // Without a relocation operator, the offset must be a constant that fits 16 signed bits. A
    // symbol or a larger offset fails quietly, so a macro row can build the address.
    if (my_getSmallExpression(offset_expr, offset_reloc, s) == 0 &&
        (offset_expr.X_op != as_operator::constant || !is_int16(offset_expr.X_add_number))) {
      return outcome::fail;
    }
    s = expr_end;
    return outcome::next;
  }
  case 'p':
    offset_reloc = no_relocs;
    // The target stays in offset_expr, and md_assemble hands it to append_insn with this
    // relocation.
    offset_reloc[0] = QUV_RELOC_16_PCREL_S2;
    my_getExpression(offset_expr, s);
    s = expr_end;
    return outcome::next;
  case 'a':
    my_getExpression(offset_expr, s);
    s = expr_end;
    offset_reloc = no_relocs;
    offset_reloc[0] = QUV_RELOC_MIPS_JMP;
    return outcome::next;
  case 'A':
    my_getExpression(offset_expr, s);
    normalize_address_expr(offset_expr);
    imm_reloc = no_relocs;
    imm_reloc[0] = QUV_RELOC_32;
    s = expr_end;
    return outcome::next;
  case 'I':
    my_getExpression(imm_expr, s);
    if (imm_expr.X_op != as_operator::big && imm_expr.X_op != as_operator::constant) {
      insn_error = N_("absolute expression required");
    }
    if (mips_opts.gp32) normalize_constant_expr(imm_expr);
    s = expr_end;
    return outcome::next;
  case 'M':
  case 'N': {
    // Floating-point names for condition codes are accepted just in rows that are floating-point
    // instructions and not macros.
    const unsigned types = (row.pinfo & (PI_FP_SINGLE | PI_FP_DOUBLE)) && !row.is_macro()
                               ? RTYPE_CCC | RTYPE_FCC
                               : RTYPE_CCC;
    int regno = -1;
    if (!reg_lookup(s, types, &regno)) return outcome::fail;
    const std::string_view n = row.name;
    const std::string name(row.name);
    // These forms work on pairs of condition codes, and the any4 forms below on groups of four, so
    // the first code must be a multiple of 2 or 4. An odd choice is a warning and is still
    // encoded.
    if ((n.ends_with(".ps") || n.ends_with("any2f") || n.ends_with("any2t")) && (regno & 1)) {
      as_warn(_("Condition code register should be even for %s, was %d"), name.c_str(), regno);
    }
    if ((n.ends_with("any4f") || n.ends_with("any4t")) && (regno & 3)) {
      as_warn(_("Condition code register should be 0 or 4 for %s, was %d"), name.c_str(), regno);
    }
    insert_field(insn, letter == 'N' ? 18 : 8, 7, regno);
    return outcome::next;
  }
  case 'F':
  case 'L':
  case 'f':
  case 'l': float_constant(letter, s); return outcome::next;
  default: return dsp_letter(letter);
  }
}

outcome row_matcher::step() {
  while (is_blank(*s)) ++s;
  const char letter = *args;
  switch (letter) {
  // The row matches if the text ends together with its letters; leftover text rejects it.
  case '\0': return *s == '\0' ? outcome::match : outcome::fail;
  case ',':
    ++argnum;
    if (*s == ',') {
      ++s;
      return outcome::next;
    }
    // The text has no comma where the row has one. The next operand may then repeat the last
    // register: "$4" against d,w puts 4 into both fields and skips 'w'.
    switch (args[1]) {
    case 'r':
    case 'v': insert_field(insn, 21, 0x1f, lastregno); break;
    case 'w':
    case 'W': insert_field(insn, 16, 0x1f, lastregno); break;
    case 'V': insert_field(insn, 11, 0x1f, lastregno); break;
    default: return outcome::fail;
    }
    skip_next_letter();
    return outcome::next;
  case '(':
    AS_ASSERT(args[1] == 'b' || args[1] == '4' || args[1] == '5' || args[1] == '-');
    // The text may end before the base register, as in "$4,8" against t,o(b). The row is accepted
    // at once and the remaining letters are not examined.
    if (*s == '\0') return outcome::match;
    if (*s != '(') return outcome::fail;
    ++s;
    return outcome::next;
  case ')':
  case '[':
  case ']':
    if (*s != letter) return outcome::fail;
    ++s;
    return outcome::next;
  // The letter after '+' has its own meaning, so args moves to it before the dispatch.
  case '+': ++args; return extension_letter(*args);
  case 'b':
  case 'r':
  case 's':
  case 'v':
  case 'd':
  case 'g':
  case 't':
  case 'w':
  case 'U':
  case 'x':
  case 'z':
  case 'E':
  case 'K':
  case 'G': return general_register(letter);
  case 'D':
  case 'X':
  case 'S':
  case 'V':
  case 'Y':
  case 'T':
  case 'W':
  case 'Z':
  case 'R':
  case 'Q': return fp_register(letter);
  default:
    if (immediate_letters[static_cast<unsigned char>(letter)]) return immediate_letter(letter);
    as_bad(_("bad char = '%c'\n"), letter);
    MIPS_INTERNAL_ERROR();
  }
}

}  // namespace

void report_unsupported_opcode() {
  // insn_error keeps a pointer into this string after the function returns, so it must be static.
  // The next call overwrites the text.
  static std::string message;
  const mips_cpu_info *cpu = mips_cpu_info_from_arch(mips_opts.arch);
  const mips_cpu_info *isa = mips_cpu_info_from_isa(mips_opts.isa);
  message = string_printf(_("opcode not supported on this processor: %s (%s)"),
                          cpu ? cpu->name : "?", isa ? isa->name : "?");
  insn_error = message.c_str();
}

[[noreturn]] void mips_internal_error(int line) {
  as_fatal(_("internal Error, line %d, %s"), line, __FILE__);
}

void mips_ip(char *str, mips_insn_record &insn) {
  // Cleared so that a message from the previous statement is not taken for one of this line.
  insn_error = nullptr;
  char *s = str;
  while (*s && !is_space(*s)) ++s;
  char save_c = 0;
  char *operands = s;
  if (*s) {
    // The mnemonic is ended by a NUL inside the statement itself. Every path out must put this
    // character back, because md_assemble prints the whole statement in its error message.
    save_c = *s;
    *s = '\0';
    operands = s + 1;
  }
  const mips_opcode *row = op_hash.find({str, static_cast<size_t>(s - str)});
  if (!row) {
    // The full mnemonic is unknown, so the part before its first dot is looked up. "foo.bar $4"
    // becomes the name "foo" with the operands "bar $4".
    if (save_c) *s = save_c;
    save_c = 0;
    s = str;
    while (*s && *s != '.' && !is_space(*s)) ++s;
    if (*s != '.') {
      insn_error = N_("unrecognized opcode");
      return;
    }
    *s = '\0';
    row = op_hash.find(str);
    if (!row) {
      *s = '.';
      insn_error = N_("unrecognized opcode");
      return;
    }
    save_c = '.';
    operands = s + 1;
  }

  const mips_opcode *end = mips_opcodes.data() + mips_opcodes.size();
  // Compared after a failed row, to tell a quiet mismatch from one that has already been reported.
  const int errors_before = had_errors();
  for (;;) {
    const bool more = row + 1 < end && same_name(row[1], *row);
    // Rows not available for the current settings are passed over without trying their operands.
    if (!is_opcode_valid(*row, false)) {
      if (more) {
        ++row;
        continue;
      }
      // An "illegal operands" left by an earlier row is kept, as it tells the user more than an
      // unsupported opcode would.
      if (!insn_error) report_unsupported_opcode();
      if (save_c) *s = save_c;
      return;
    }
    // Starts the word afresh for each row, so fields set by a row that failed do not leak into the
    // next.
    create_insn(insn, row);
    insn_error = nullptr;
    row_matcher matcher{insn, *row, operands, row->args.data()};
    // Every row's operand letters are followed by a NUL.
    outcome result = outcome::next;
    while (result == outcome::next) {
      // step() leaves args on the letter it handled last, so one advance reaches the next.
      result = matcher.step();
      if (result == outcome::next) ++matcher.args;
    }
    if (result == outcome::match) {
      if (save_c) *s = save_c;
      return;
    }
    // Text that the expression parser has reported would only be reported again by the next row.
    if (more && had_errors() == errors_before) {
      ++row;
      // Stands if the remaining rows all prove unavailable; a row that is tried clears it again.
      insn_error = N_("illegal operands");
      continue;
    }
    if (save_c) *s = save_c;
    insn_error = N_("illegal operands");
    return;
  }
}

void mips16_ip(char *str, mips_insn_record &insn);

void md_assemble(char *statement) {
  // Absent is how the matcher and the code below tell that an operand was not used, so values from
  // the previous statement must be cleared first.
  imm_expr.X_op = imm2_expr.X_op = offset_expr.X_op = as_operator::absent;
  imm_reloc = offset_reloc = no_relocs;
  imm_field_letter = 0;
  mips_insn_record insn;
  const int errors_before = had_errors();
  if (mips_opts.mips16 > 0) {
    mips16_ip(statement, insn);
  } else {
    mips_ip(statement, insn);
  }
  if (insn_error) {
    // An operand that has been reported already is why no row matched.
    if (had_errors() == errors_before) as_bad("%s `%s'", _(insn_error), statement);
    // With insn_error set, nothing is emitted for the statement.
    return;
  }
  if (insn.opcode_row->is_macro()) {
    // A macro would only find fault again with the operand that has been reported.
    if (had_errors() != errors_before) return;
    // macro_start and macro_end must enclose the whole expansion, so no return may be added
    // between them.
    macro_start();
    if (mips_opts.mips16 > 0) {
      mips16_macro(insn);
    } else {
      macro(insn);
    }
    macro_end();
  } else if (imm_expr.X_op != as_operator::absent) {
    append_insn(insn, &imm_expr, imm_reloc);
    // fixp[0] is empty when append_insn had no need of a fixup, and then there is nothing to mark.
    if (imm_field_letter && insn.fixp[0]) {
      // The end of the file may give the value; it must then fit as if written in place.
      insn.fixp[0]->fx_tcfield = imm_field_letter;
    }
  } else if (offset_expr.X_op != as_operator::absent) {
    append_insn(insn, &offset_expr, offset_reloc);
  } else {
    // All operands were put into the word by the matcher, so nothing is left to relocate.
    append_insn(insn, nullptr, no_relocs);
  }
}
