// Relocation operators in operands, and the fixups and relocations they become.
//
// Under the old ABIs a high part (%hi, and %got of a local symbol) must be followed by its low
// part in the relocation table, since the linker needs both to compute the carry. Before the
// fixups are applied, each unpaired high part is moved in front of the best low part.

#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>

#include "dorp/config/elf_format.h"
#include "dorp/config/mips.h"
#include "dorp/debug/ecoff.h"
#include "dorp/diagnostics.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "formats/mips_elf.h"
#include "pallum/bytes.h"
#include "pallum/char_class.h"
#include "quv/core/target.h"

namespace {

// Turns the operators written in operands into relocation codes, and fixups into patched bytes or
// relocations. my_getSmallExpression reads the operators and the expression under them and hands
// back the codes, innermost first. mips_frob_file then works on the fixup chains, so it has to run
// before md_apply_fix, which writes known values into the instruction and leaves the value in
// fx_addnumber. Fixups still open go to tc_gen_reloc, which takes that number as the addend.
// mips_frob_file_after_relocs comes last, because it changes symbol values that relocations depend
// on.
struct percent_op {
  // Lower case, with the leading percent sign: parse_relocation lowers the source text but not
  // this.
  std::string_view text;
  quv_reloc_code_real code;
};

// The order of rows does not decide a match, because an operator must be followed by a space or
// parenthesis: "%hi" fails on "%higher(x)" at the "g".
constexpr percent_op mips_percent_op[] = {
    {"%lo", QUV_RELOC_LO16},
    {"%call_hi", QUV_RELOC_MIPS_CALL_HI16},
    {"%call_lo", QUV_RELOC_MIPS_CALL_LO16},
    {"%call16", QUV_RELOC_MIPS_CALL16},
    {"%got_disp", QUV_RELOC_MIPS_GOT_DISP},
    {"%got_page", QUV_RELOC_MIPS_GOT_PAGE},
    {"%got_ofst", QUV_RELOC_MIPS_GOT_OFST},
    {"%got_hi", QUV_RELOC_MIPS_GOT_HI16},
    {"%got_lo", QUV_RELOC_MIPS_GOT_LO16},
    {"%got", QUV_RELOC_MIPS_GOT16},
    {"%gp_rel", QUV_RELOC_GPREL16},
    {"%half", QUV_RELOC_16},
    {"%highest", QUV_RELOC_MIPS_HIGHEST},
    {"%higher", QUV_RELOC_MIPS_HIGHER},
    {"%neg", QUV_RELOC_MIPS_SUB},
    {"%tlsgd", QUV_RELOC_MIPS_TLS_GD},
    {"%tlsldm", QUV_RELOC_MIPS_TLS_LDM},
    {"%dtprel_hi", QUV_RELOC_MIPS_TLS_DTPREL_HI16},
    {"%dtprel_lo", QUV_RELOC_MIPS_TLS_DTPREL_LO16},
    {"%tprel_hi", QUV_RELOC_MIPS_TLS_TPREL_HI16},
    {"%tprel_lo", QUV_RELOC_MIPS_TLS_TPREL_LO16},
    {"%gottprel", QUV_RELOC_MIPS_TLS_GOTTPREL},
    {"%hi", QUV_RELOC_HI16_S},
};

// Used instead of the table above while MIPS16 code is being assembled, so an operator without a
// row here is not recognised in that mode.
constexpr percent_op mips16_percent_op[] = {
    {"%lo", QUV_RELOC_MIPS16_LO16},   {"%gprel", QUV_RELOC_MIPS16_GPREL},
    {"%got", QUV_RELOC_MIPS16_GOT16}, {"%call16", QUV_RELOC_MIPS16_CALL16},
    {"%hi", QUV_RELOC_MIPS16_HI16_S},
};

bool is_space_or_paren(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '(';
}

/// Reads one operator at `text` and moves past it.
bool parse_relocation(char *&text, quv_reloc_code_real &code) {
  const std::span<const percent_op> table = mips_opts.mips16 > 0
                                                ? std::span<const percent_op>(mips16_percent_op)
                                                : std::span<const percent_op>(mips_percent_op);
  // Compared a character at a time: a mismatch, at the latest the statement's NUL, ends it.
  const char first = to_lower(static_cast<unsigned char>(text[1]));
  // The percent sign is compared last, since the first letter rules out more rows. Indexing starts
  // at 2 because both earlier characters are handled separately.
  const auto starts_with_operator = [&](std::string_view name) {
    if (first != name[1]) return false;
    for (size_t i = 2; i < name.size(); ++i) {
      if (to_lower(static_cast<unsigned char>(text[i])) != name[i]) return false;
    }
    return text[0] == name[0];
  };
  for (const percent_op &op : table) {
    const size_t length = op.text.size();
    if (!starts_with_operator(op.text) || !is_space_or_paren(text[length])) continue;
    text += length;
    code = op.code;
    // An operator the ABI lacks is still consumed and counts as parsed, so the operand gives this
    // one error and parsing goes on with a harmless code.
    if (!mips_reloc_howto(code)) {
      as_bad(_("relocation %s isn't supported by the current ABI"), std::string(op.text).c_str());
      code = QUV_RELOC_UNUSED;
    }
    return true;
  }
  return false;
}

// Low codes map to themselves, so a caller that asks about a fixup which may itself be a low part
// must rule that out first, as partner_of does.
quv_reloc_code_real matching_lo_reloc(quv_reloc_code_real high) {
  switch (high) {
  case QUV_RELOC_MIPS16_JMP:
  case QUV_RELOC_MIPS16_GPREL:
  case QUV_RELOC_MIPS16_GOT16:
  case QUV_RELOC_MIPS16_CALL16:
  case QUV_RELOC_MIPS16_HI16:
  case QUV_RELOC_MIPS16_HI16_S:
  case QUV_RELOC_MIPS16_LO16: return QUV_RELOC_MIPS16_LO16;
  default: return QUV_RELOC_LO16;
  }
}

bool is_tls_code(quv_reloc_code_real code) {
  switch (code) {
  case QUV_RELOC_MIPS_TLS_DTPREL32:
  case QUV_RELOC_MIPS_TLS_DTPREL64:
  case QUV_RELOC_MIPS_TLS_GD:
  case QUV_RELOC_MIPS_TLS_LDM:
  case QUV_RELOC_MIPS_TLS_DTPREL_HI16:
  case QUV_RELOC_MIPS_TLS_DTPREL_LO16:
  case QUV_RELOC_MIPS_TLS_GOTTPREL:
  case QUV_RELOC_MIPS_TLS_TPREL_HI16:
  case QUV_RELOC_MIPS_TLS_TPREL_LO16: return true;
  default: return false;
  }
}

// Codes for which md_apply_fix patches no bytes: the value travels to the relocation through
// fx_addnumber. The default case is a range test, so it depends on the order of the enumerators
// between QUV_RELOC_MIPS_LITERAL and QUV_RELOC_MIPS_JALR.
bool carries_value_in_relocation(quv_reloc_code_real code) {
  switch (code) {
  case QUV_RELOC_32_PCREL:
  case QUV_RELOC_GPREL16:
  case QUV_RELOC_GPREL32:
  case QUV_RELOC_MIPS_JMP:
  case QUV_RELOC_MIPS16_JMP:
  case QUV_RELOC_MIPS16_GPREL:
  case QUV_RELOC_MIPS16_GOT16:
  case QUV_RELOC_MIPS16_CALL16:
  case QUV_RELOC_MIPS16_HI16:
  case QUV_RELOC_MIPS16_HI16_S: return true;
  default: return code >= QUV_RELOC_MIPS_LITERAL && code <= QUV_RELOC_MIPS_JALR;
  }
}

uint8_t *fixup_bytes(const fix *fixup) { return fixup->fx_frag->fr_bytes + fixup->fx_where; }

// Builds the word in the target's byte order, independent of the host: big-endian bytes 08 00 00
// 01 give 0x08000001, and little-endian ones give 0x01000008.
uint32_t read_insn(const uint8_t *bytes) {
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i)
    word |= uint32_t{bytes[i]} << (target_big_endian ? 8 * (3 - i) : 8 * i);
  return word;
}

// The low halfword of a 32-bit instruction is its last two bytes on a big-endian target and its
// first two on a little-endian one. The field is overwritten, not merged, so earlier contents do
// not matter.
void write_low_half(fix *fixup, uint64_t value) {
  uint8_t *bytes = fixup_bytes(fixup) + (target_big_endian ? 2 : 0);
  md_number_to_chars(bytes, value & 0xffff, 2);
}

uint16_t read_halfword(const uint8_t *bytes) {
  return load<uint16_t>(bytes, target_big_endian ? byte_order::big : byte_order::little);
}

/// Puts 16 bits into an extended MIPS16 instruction, where they are split between the extension
/// halfword (bits 11-15 at its bits 0-4, bits 5-10 at its bits 5-10) and the instruction (bits
/// 0-4).
void write_mips16_extended_field(fix *fixup, uint64_t value) {
  // The extension halfword comes first in either byte order. For 0x1234 it receives 0x0220 | 0x2
  // and the instruction receives 0x14; the masks keep the opcode bits of both.
  uint8_t *extend = fixup_bytes(fixup);
  uint8_t *insn = extend + 2;
  const uint16_t field = value & 0xffff;
  md_number_to_chars(extend, (read_halfword(extend) & 0xf800) | (field & 0x07e0) | (field >> 11),
                     2);
  md_number_to_chars(insn, (read_halfword(insn) & ~0x1fu) | (field & 0x1f), 2);
}

/// Puts a MIPS16 jump's target into its two halfwords: of the target's word index, bits 16-20
/// and 21-25 go to bits 5-9 and 0-4 of the first, bits 0-15 make the second.
void apply_mips16_jump(fix *fixup, uint64_t value, bool judged) {
  if (judged && (value & 3)) {
    as_bad_where(fixup->fx_file, fixup->fx_line, _("jump to misaligned address (0x%lx)"),
                 static_cast<unsigned long>(value));
  }
  uint8_t *bytes = fixup_bytes(fixup);
  // For target 0x12345678 the index is 0x48d159e: bits 16-20 are 0xd and bits 21-25 are 4, so the
  // first halfword gets 0x1a4 and the second 0x159e. Address bits from 28 up have no place in the
  // field and are dropped.
  const uint64_t index = value >> 2;
  const unsigned high = ((index >> 16) & 0x1f) << 5 | ((index >> 21) & 0x1f);
  md_number_to_chars(bytes, (read_halfword(bytes) & 0xfc00) | high, 2);
  md_number_to_chars(bytes + 2, index & 0xffff, 2);
}

/// Whether a plain immediate operand's value, known only at the end, fits its field. The fixup's
/// back-end field holds the operand letter: 'j' is signed and 'i' unsigned. Unlike a number
/// written in place, a signed field takes no unsigned halfword: the value is the symbol's, and
/// would read back as another.
bool fits_immediate_field(const fix *fixup, uint64_t value) {
  // Values arrive as unsigned 64-bit numbers, so -1 must be made signed before the comparison. It
  // then fits 'j' but not 'i', while 0xffff fits 'i' but not 'j'.
  const int64_t number = static_cast<int64_t>(value);
  return fixup->fx_tcfield == 'j' ? number >= -0x8000 && number <= 0x7fff
                                  : number >= 0 && number <= 0xffff;
}

void apply_jump(fix *fixup, uint64_t value, bool judged) {
  if (judged && (value & 3)) {
    as_bad_where(fixup->fx_file, fixup->fx_line, _("jump to misaligned address (0x%lx)"),
                 static_cast<unsigned long>(value));
  }
  uint8_t *bytes = fixup_bytes(fixup);
  // The target is merged with OR, so the 26-bit field must still be zero here. Target 0x400020
  // sets it to 0x100008.
  md_number_to_chars(bytes, read_insn(bytes) | ((value >> 2) & 0x3ffffff), 4);
}

/// The codes whose field holds a part of the value, which the whole value need not fit.
bool takes_part_of_value(quv_reloc_code_real code) {
  switch (code) {
  case QUV_RELOC_LO16:
  case QUV_RELOC_MIPS16_LO16:
  case QUV_RELOC_MIPS_GOT_DISP:
  case QUV_RELOC_HI16:
  case QUV_RELOC_HI16_S:
  case QUV_RELOC_MIPS_HIGHER:
  case QUV_RELOC_MIPS_HIGHEST:
  case QUV_RELOC_MIPS_JMP:
  case QUV_RELOC_MIPS16_HI16:
  case QUV_RELOC_MIPS16_HI16_S:
  case QUV_RELOC_MIPS16_JMP: return true;
  default: return false;
  }
}

/// The operators whose field has no meaning for a plain number: a value that turns out to be
/// one is refused, as it is when the number is written in place.
bool needs_symbol(quv_reloc_code_real code) {
  switch (code) {
  case QUV_RELOC_GPREL16:
  case QUV_RELOC_GPREL32:
  case QUV_RELOC_MIPS_GOT16:
  case QUV_RELOC_MIPS_CALL16:
  case QUV_RELOC_MIPS_GOT_PAGE:
  case QUV_RELOC_MIPS_GOT_OFST:
  case QUV_RELOC_MIPS_GOT_HI16:
  case QUV_RELOC_MIPS_GOT_LO16:
  case QUV_RELOC_MIPS_CALL_HI16:
  case QUV_RELOC_MIPS_CALL_LO16:
  case QUV_RELOC_MIPS16_GPREL:
  case QUV_RELOC_MIPS16_GOT16:
  case QUV_RELOC_MIPS16_CALL16: return true;
  default:
    return is_tls_code(code) && code != QUV_RELOC_MIPS_TLS_DTPREL32 &&
           code != QUV_RELOC_MIPS_TLS_DTPREL64;
  }
}

// Fills in a branch whose distance is known, or turns one that is too far into a jump. The value
// is the byte distance from the instruction after the branch, and it is passed by reference
// because the conversion replaces it with an address that md_apply_fix then stores as the addend.
void apply_branch(fix *fixup, uint64_t &value, quv_section *section) {
  if (value & 3) {
    as_bad_where(fixup->fx_file, fixup->fx_line, _("Branch to misaligned address (%lx)"),
                 static_cast<unsigned long>(value));
  }
  // An open branch keeps its field untouched; its value goes out with the relocation.
  if (!fixup->fx_done) return;
  uint8_t *bytes = fixup_bytes(fixup);
  uint32_t word = read_insn(bytes);
  // One unsigned comparison tests both ends: -0x20000 wraps to 0 and 0x1ffff gives 0x3ffff, both
  // accepted, while 0x20000 gives 0x40000 and is too far. A distance of -4 is stored as 0xffff.
  if (value + 0x20000 <= 0x3ffff) {
    word |= (value >> 2) & 0xffff;
    md_number_to_chars(bytes, word, 4);
    return;
  }
  // Only in .text does the section's own start give a jump its target.
  const uint32_t kind = word & 0xffff0000;
  // The whole upper half is compared, register fields included, so a branch that depends on a
  // register value never becomes a jump.
  const bool convertible = kind == 0x04010000 || kind == 0x10000000 || kind == 0x04110000;
  if (mips_pic != NO_PIC || section != text_section || !convertible) {
    as_bad_where(fixup->fx_file, fixup->fx_line, _("Branch out of range"));
    return;
  }
  word = kind == 0x04110000 ? 0x0c000000 : 0x08000000;
  // Adding back the base turns the distance into an offset from the start of .text. The fixup is
  // then reopened against the section's symbol, so that a relocation is made and the linker
  // supplies the final address.
  value += md_pcrel_from(fixup);
  fixup->fx_reloc_code = QUV_RELOC_MIPS_JMP;
  fixup->fx_done = false;
  fixup->fx_add_symbol = section_symbol(text_section);
  md_number_to_chars(bytes, word, 4);
}

/// Whether the fixup's value will be a number by the end, as a difference of two labels of one
/// section is: it then fills its field alone, and pairing would change its offset.
bool becomes_number(fix *fixup) {
  const as_symbol *added = fixup->fx_add_symbol;
  if (added == nullptr) return true;
  // Under the old ABIs, the ones mips_frob_file handles, this comes down to the generic test.
  if (mips_force_relocation(fixup)) return false;
  const quv_section *section = S_GET_SEGMENT(added);
  const as_symbol *subtracted = fixup->fx_subtract_symbol;
  if (subtracted == nullptr) return section == absolute_section;
  const quv_section *other = S_GET_SEGMENT(subtracted);
  // Being in the same section is not enough: for two undefined symbols, for example, the
  // difference is still unknown.
  return other == section && (section_is_ordinary(section) || section == absolute_section);
}

/// A section's fixup chain, indexed so that each high part finds its partner without a walk of
/// the whole chain: the low parts of each symbol in chain order, and each fixup's predecessor.
struct pairing_index {
  // Filled once, in the constructor. It stays valid while high parts are moved, because the low
  // parts keep their order among themselves.
  std::unordered_map<const as_symbol *, std::vector<fix *>> lows;
  // The chain is singly linked, so this supplies the way back. The first fixup maps to null, and
  // move_before must update the map with each change to the chain.
  std::unordered_map<const fix *, fix *> previous;

  explicit pairing_index(quv_section *section) {
    fix *before = nullptr;
    for (fix *fixup = seg_info(section)->si_fix_root; fixup; fixup = fixup->fx_next) {
      previous[fixup] = before;
      before = fixup;
      if (fixup->fx_reloc_code == QUV_RELOC_LO16 || fixup->fx_reloc_code == QUV_RELOC_MIPS16_LO16) {
        lows[fixup->fx_add_symbol].push_back(fixup);
      }
    }
  }

  // Picks the low part of the same symbol and kind with the smallest offset not below the high
  // part's. For a high part at offset 4 and lows at 0, 12 and 8, the first is skipped, 12 is taken
  // and 8 then replaces it. Among equal offsets the last unpaired one wins, or the first one if
  // all are paired. Null means there is no candidate.
  fix *partner_of(const fix *hi) {
    const quv_reloc_code_real low = matching_lo_reloc(hi->fx_reloc_code);
    const auto candidates = lows.find(hi->fx_add_symbol);
    if (candidates == lows.end()) return nullptr;
    fix *best = nullptr;
    for (fix *candidate : candidates->second) {
      if (candidate->fx_reloc_code != low || candidate->fx_offset < hi->fx_offset) continue;
      // A low part that already follows its own high part gives way to one of the same offset.
      const fix *before = previous[candidate];
      // The code test comes first because a low part matches itself in matching_lo_reloc: two
      // adjacent lows with one offset would otherwise look like a pair.
      const bool paired = before && before->fx_reloc_code != low && fixup_has_matching_lo_p(before);
      if (!best || candidate->fx_offset < best->fx_offset ||
          (candidate->fx_offset == best->fx_offset && !paired)) {
        best = candidate;
      }
    }
    return best;
  }

  // Unlinks the high part and links it in again in front of its partner, keeping the root, the
  // tail and the predecessor map in step. The chain A, lo, B, hi becomes A, hi, lo, B, with B as
  // the new tail. Both fixups must be in this section's chain and must differ.
  void move_before(quv_section *section, fix *hi, fix *partner) {
    segment_info *info = seg_info(section);
    fix *before_hi = previous[hi];
    (before_hi ? before_hi->fx_next : info->si_fix_root) = hi->fx_next;
    if (hi->fx_next) {
      previous[hi->fx_next] = before_hi;
    } else {
      // Needed just for unlinking: the high part goes in front of its partner, so it can't become
      // the tail again.
      info->si_fix_tail = before_hi;
    }
    fix *before_partner = previous[partner];
    (before_partner ? before_partner->fx_next : info->si_fix_root) = hi;
    previous[hi] = before_partner;
    hi->fx_next = partner;
    previous[partner] = hi;
  }
};

}  // namespace

// Looks up how the output format represents a code, or null if it can't. Answers are kept per code
// and dropped when stdoutput changes.
const reloc_howto_struct *mips_reloc_howto(quv_reloc_code_real code) {
  struct answer {
    // Tells a code not yet asked about from one whose answer is null, so unsupported codes are
    // remembered too.
    bool known = false;
    const reloc_howto_struct *howto = nullptr;
  };
  static std::array<answer, QUV_RELOC_UNUSED + 1> answers;
  static const quv *asked_of = nullptr;
  // Codes outside the array bypass the cache, which would otherwise be indexed out of bounds.
  if (code < 0 || code > QUV_RELOC_UNUSED) return quv_reloc_type_lookup(stdoutput, code);
  if (asked_of != stdoutput) {
    answers.fill({});
    asked_of = stdoutput;
  }
  answer &kept = answers[code];
  if (!kept.known) kept = {true, quv_reloc_type_lookup(stdoutput, code)};
  return kept.howto;
}

// Whether the very next fixup in the chain is the fitting low part, with the same symbol and
// offset. A pair with another fixup in between does not count, even if both parts are present.
bool fixup_has_matching_lo_p(const fix *fixp) {
  const fix *next = fixp->fx_next;
  return next && next->fx_reloc_code == matching_lo_reloc(fixp->fx_reloc_code) &&
         next->fx_add_symbol == fixp->fx_add_symbol && next->fx_offset == fixp->fx_offset;
}

// Parses an expression at `text` rather than at the input position. expression() reads through
// input_line_pointer, so that pointer is borrowed and restored, and the end of the expression is
// left in expr_end.
void my_getExpression(as_expression &ep, char *text) {
  char *saved = input_line_pointer;
  input_line_pointer = text;
  expression(ep);
  expr_end = input_line_pointer;
  input_line_pointer = saved;

  // These tests single out the label that stands for the current location. In MIPS16 mode a code
  // address has bit 0 set, so at offset 0x10 the label becomes 0x11. A label from another frag or
  // place must not be touched.
  if (mips_opts.mips16 > 0 && ep.X_op == as_operator::symbol && ep.X_add_symbol &&
      std::strcmp(S_GET_NAME(ep.X_add_symbol), FAKE_LABEL_NAME) == 0 &&
      S_GET_SEGMENT(ep.X_add_symbol) == now_seg && symbol_get_frag(ep.X_add_symbol) == frag_now &&
      symbol_constant_p(ep.X_add_symbol) &&
      static_cast<uint64_t>(ep.X_add_symbol->sy_value.X_add_number) == frag_now_fix()) {
    ep.X_add_symbol->sy_value.X_add_number += 1;
  }
}

// Reads nested operators and the expression they apply to, and returns the number of operators.
// For "%hi(%neg(%gp_rel(x)))" the codes come out as GPREL16, SUB and HI16_S. With no operator
// `codes` is left alone, so the caller must have set it beforehand.
int my_getSmallExpression(as_expression &ep, reloc_codes &codes, char *text) {
  std::array<quv_reloc_code_real, 3> found{};
  int count = 0;
  int parens = 0;
  int parens_at_last = 0;
  char *start = text;
  // The new ABIs can apply up to three relocations at one place, while the old ones take a single
  // operator. A further operator is left for the expression parser.
  const int limit = abi_is_new(mips_abi) ? 3 : 1;
  for (;;) {
    while (*text == ' ' || *text == '\t' || *text == '(') {
      if (*text == '(') ++parens;
      ++text;
    }
    quv_reloc_code_real code;
    char *at = text;
    if (*text != '%' || count >= limit || !parse_relocation(at, code)) break;
    found[count++] = code;
    // Parentheses opened before the last operator are closed here; later ones belong to the
    // expression. That is why `start` points just behind the operator: in the example above,
    // expression() sees "(x)" and two closings remain.
    parens_at_last = parens;
    text = start = at;
  }
  my_getExpression(ep, start);
  text = expr_end;
  for (int i = 0; i < parens_at_last; ++i) {
    while (*text == ' ' || *text == '\t') ++text;
    if (*text != ')') {
      as_bad(_("unclosed '('"));
      // One missing parenthesis is reported once, however many are still open.
      break;
    }
    ++text;
  }
  expr_end = text;
  if (count > 0) {
    prev_reloc_op_frag = frag_now;
    for (int i = 0; i < 3; ++i) codes[i] = i < count ? found[count - 1 - i] : QUV_RELOC_UNUSED;
  }
  return count;
}

int64_t md_pcrel_from(fix *fixup) {
  const int64_t address = fixup->fx_frag->fr_address + fixup->fx_where;
  switch (fixup->fx_reloc_code) {
  case QUV_RELOC_16_PCREL_S2:
  // Distances count from the following instruction, so a branch at 0x100 to itself has the value
  // -4.
  case QUV_RELOC_MIPS_JMP: return address + 4;
  case QUV_RELOC_8_PCREL:
  case QUV_RELOC_16_PCREL:
  case QUV_RELOC_32_PCREL:
  case QUV_RELOC_64_PCREL: return address;
  default:
    if (fixup->fx_add_symbol && S_GET_SEGMENT(fixup->fx_add_symbol) != now_seg) {
      as_bad_where(fixup->fx_file, fixup->fx_line,
                   _("PC relative MIPS16 instruction references a different section"));
    }
    return address;
  }
}

// Whether a relocation must be kept even though the value could be computed. The new ABIs keep
// high, low and negated parts of absolute symbols, unless fx_tcfield marks a plain immediate
// operand.
bool mips_force_relocation(fix *fixup) {
  if (generic_force_reloc(fixup)) return true;
  // A plain immediate operand takes the value of an absolute symbol, as a number in its place.
  if (!abi_is_new(mips_abi) || fixup->fx_tcfield != 0 || !fixup->fx_add_symbol ||
      S_GET_SEGMENT(fixup->fx_add_symbol) != absolute_section) {
    return false;
  }
  switch (fixup->fx_reloc_code) {
  case QUV_RELOC_HI16_S:
  case QUV_RELOC_MIPS16_HI16_S:
  case QUV_RELOC_MIPS_SUB:
  case QUV_RELOC_LO16:
  case QUV_RELOC_MIPS16_LO16: return true;
  default: return false;
  }
}

// Whether the fixup may refer to the symbol's section plus an offset instead of the symbol itself.
// False keeps the symbol.
bool mips_fix_adjustable(fix *fixup) {
  const quv_reloc_code_real code = fixup->fx_reloc_code;
  if (code == QUV_RELOC_VTABLE_INHERIT || code == QUV_RELOC_VTABLE_ENTRY) return false;
  as_symbol *symbol = fixup->fx_add_symbol;
  if (!symbol) return true;
  // An item in a mergeable section is identified by its offset. Here that offset would be split
  // over a high and a low part, neither of which names the item alone, so the symbol has to stay.
  if (!abi_is_new(mips_abi) && (S_GET_SEGMENT(symbol)->flags & SEC_MERGE)) {
    const bool got = code == QUV_RELOC_MIPS_GOT16 || code == QUV_RELOC_MIPS16_GOT16;
    if (code == QUV_RELOC_LO16 || code == QUV_RELOC_MIPS16_LO16 || code == QUV_RELOC_HI16_S ||
        code == QUV_RELOC_MIPS16_HI16_S || (got && mips_pic != VXWORKS_PIC)) {
      return false;
    }
  }
  if (code == QUV_RELOC_MIPS_JALR) return false;
  // A section symbol does not carry the MIPS16 mark, so replacing the symbol would lose the
  // target's instruction mode.
  if (!fixup->fx_subtract_symbol &&
      (elf_st_is_mips16(elf_s_get_other(symbol)) || symbol_get_tc(symbol))) {
    return false;
  }
  return true;
}

// Writes a known value into the section's bytes and hands `value` on through fx_addnumber. Fixups
// with fx_done clear mostly keep their bytes and become relocations later.
void md_apply_fix(fix *fixup, uint64_t &value, quv_section *section) {
  const quv_reloc_code_real code = fixup->fx_reloc_code;
  // A code the output can't represent is left as it is; if it is still open, tc_gen_reloc reports
  // it.
  if (!mips_reloc_howto(code)) return;
  // No symbol and no PC-relative base means the value is final, unless fx_tcbit asks for the
  // relocation to be kept.
  if (!fixup->fx_add_symbol && !fixup->fx_pcrel && !fixup->fx_tcbit) fixup->fx_done = true;

  if (fixup->fx_done && (takes_part_of_value(code) || needs_symbol(code))) {
    // The generic check looks at the whole value: 0x12345678 does not fit two bytes, although %hi
    // stores just 0x1234.
    fixup->fx_no_overflow = true;
  }
  // A subtraction left over, or a symbol whose value was wrong, has been reported already; the
  // value says nothing more.
  const bool judged = fixup->fx_done && fixup->fx_subtract_symbol == nullptr && !fixup->fx_reported;

  switch (code) {
  case QUV_RELOC_64:
    if (fixup->fx_done) md_number_to_chars(fixup_bytes(fixup), value, 8);
    break;
  case QUV_RELOC_32:
  case QUV_RELOC_16:
  case QUV_RELOC_RVA:
    if (fixup->fx_done) md_number_to_chars(fixup_bytes(fixup), value, fixup->fx_size);
    break;
  case QUV_RELOC_16_PCREL_S2: apply_branch(fixup, value, section); break;
  case QUV_RELOC_LO16:
    // A low part is the value's low halfword, whatever the value; a plain immediate operand
    // is the whole value, and must fit.
    if (fixup->fx_done) {
      if (judged && fixup->fx_tcfield != 0 && !fits_immediate_field(fixup, value)) {
        as_bad_where(fixup->fx_file, fixup->fx_line, _("relocation overflow"));
      }
      write_low_half(fixup, value);
    }
    break;
  case QUV_RELOC_MIPS16_LO16:
    if (fixup->fx_done) write_mips16_extended_field(fixup, value);
    break;
  case QUV_RELOC_MIPS16_HI16:
    if (fixup->fx_done) write_mips16_extended_field(fixup, value >> 16);
    break;
  case QUV_RELOC_MIPS16_HI16_S:
    if (fixup->fx_done) write_mips16_extended_field(fixup, (value + 0x8000) >> 16);
    break;
  case QUV_RELOC_MIPS16_JMP:
    if (fixup->fx_done) apply_mips16_jump(fixup, value, judged);
    break;
  case QUV_RELOC_MIPS_GOT_DISP:
    if (fixup->fx_done) write_low_half(fixup, value);
    break;
  case QUV_RELOC_HI16:
    if (fixup->fx_done) write_low_half(fixup, value >> 16);
    break;
  case QUV_RELOC_HI16_S:
    // The low part is sign-extended when it is added, so the high part is rounded up to make good
    // for it. For 0x12348765 it is 0x1235, since 0x12350000 - 0x789b gives the value back.
    if (fixup->fx_done) write_low_half(fixup, (value + 0x8000) >> 16);
    break;
  case QUV_RELOC_MIPS_HIGHER:
    // Rounds for the two sign-extended parts below. For 0x80000000 the result is 1, because the
    // next part, 0x8000, counts as negative.
    if (fixup->fx_done) write_low_half(fixup, (value + 0x80008000ull) >> 32);
    break;
  case QUV_RELOC_MIPS_HIGHEST:
    if (fixup->fx_done) write_low_half(fixup, (value + 0x800080008000ull) >> 48);
    break;
  case QUV_RELOC_MIPS_JMP:
    if (fixup->fx_done) apply_jump(fixup, value, judged);
    break;
  case QUV_RELOC_VTABLE_INHERIT:
    fixup->fx_done = false;
    if (fixup->fx_add_symbol && !S_IS_DEFINED(fixup->fx_add_symbol) &&
        !S_IS_WEAK(fixup->fx_add_symbol)) {
      // An undefined weak symbol does not make the link fail, so the reference can't demand a
      // definition by itself.
      S_SET_WEAK(fixup->fx_add_symbol);
    }
    break;
  case QUV_RELOC_VTABLE_ENTRY: fixup->fx_done = false; break;
  default:
    if (judged && needs_symbol(code)) {
      const char *name = quv_get_reloc_code_name(code);
      as_bad_where(fixup->fx_file, fixup->fx_line,
                   _("Can not represent %s relocation in this object file format"),
                   name ? name : "?");
    } else if (is_tls_code(code)) {
      // Done for open fixups too, so that the symbol table marks the symbol as thread-local
      // wherever a TLS relocation refers to it.
      if (fixup->fx_add_symbol) S_SET_THREAD_LOCAL(fixup->fx_add_symbol);
    } else if (!carries_value_in_relocation(code) && code != QUV_RELOC_MIPS_SUB &&
               code != QUV_RELOC_CTOR && code != QUV_RELOC_GPREL32) {
      MIPS_INTERNAL_ERROR();
    }
    break;
  }
  // Read after the switch, so the address that apply_branch may have put in `value` is what
  // reaches the relocation.
  fixup->fx_addnumber = value;
}

// Goes through the recorded high parts and gives each one that needs it a low part directly behind
// it. Parts already paired, finished or due to become plain numbers are passed over.
void mips_frob_file() {
  std::unordered_map<quv_section *, pairing_index> indexes;
  for (mips_hi_fixup *hi = mips_hi_fixup_list; hi; hi = hi->next) {
    AS_ASSERT(!abi_is_new(mips_abi));
    const quv_reloc_code_real code = hi->fixp->fx_reloc_code;
    if (code == QUV_RELOC_MIPS_GOT16 || code == QUV_RELOC_MIPS16_GOT16) {
      // Only a GOT entry for a local symbol needs a low part; for other symbols the relocation
      // stands alone.
      if (!pic_need_relax(hi->fixp->fx_add_symbol, hi->seg)) continue;
    } else {
      AS_ASSERT(code == QUV_RELOC_HI16_S || code == QUV_RELOC_MIPS16_HI16_S);
    }
    if (hi->fixp->fx_done || becomes_number(hi->fixp) || fixup_has_matching_lo_p(hi->fixp)) {
      continue;
    }
    // A section is indexed at its first unpaired high part and the index is reused for later ones,
    // so the chain must not be changed except through move_before during this loop.
    pairing_index &index = indexes.try_emplace(hi->seg, hi->seg).first->second;
    fix *partner = index.partner_of(hi->fixp);
    // Without a candidate the high part stays where it is, and no message is given.
    if (!partner) continue;
    // A pair must agree on the offset, so this is needed even when the two are already neighbours.
    hi->fixp->fx_offset = partner->fx_offset;
    if (hi->fixp->fx_next != partner) index.move_before(hi->seg, hi->fixp, partner);
  }
}

// Builds the relocation for a fixup that is still open, or reports an error and returns nothing if
// the output has no such relocation.
std::optional<arelent> tc_gen_reloc(quv_section *, fix *fixup) {
  arelent reloc;
  reloc.sym_ptr_ptr = symbol_reloc_reference(fixup->fx_add_symbol);
  reloc.address = fixup->fx_frag->fr_address + fixup->fx_where;
  reloc.addend = fixup->fx_addnumber;
  if (fixup->fx_pcrel) {
    const quv_reloc_code_real code = fixup->fx_reloc_code;
    AS_ASSERT(code == QUV_RELOC_16_PCREL_S2 || code == QUV_RELOC_8_PCREL ||
              code == QUV_RELOC_16_PCREL || code == QUV_RELOC_32_PCREL ||
              code == QUV_RELOC_64_PCREL);
    // The value had the place of the fixup subtracted, and the relocation wants the symbol's
    // offset. A branch at 0x100 to an outside symbol arrives as -0x104, and adding 0x100 leaves
    // -4.
    reloc.addend += reloc.address;
  }
  if (fixup->fx_reloc_code == QUV_RELOC_VTABLE_ENTRY && !abi_is_new(mips_abi)) {
    // The old ABIs' entries have no addend field, so the table offset travels as the address.
    reloc.address = reloc.addend;
    reloc.addend = 0;
  }
  reloc.howto = mips_reloc_howto(fixup->fx_reloc_code);
  if (!reloc.howto) {
    const char *name = quv_get_reloc_code_name(fixup->fx_reloc_code);
    as_bad_where(fixup->fx_file, fixup->fx_line,
                 _("Can not represent %s relocation in this object file format"),
                 name ? name : "?");
    return std::nullopt;
  }
  return reloc;
}

void mips_frob_file_before_adjust() {
  if (mips_flag_mdebug && mips_debug && !ecoff_debugging_seen) flag_keep_locals = true;
}

// Clears bit 0 from the output values of MIPS16 symbols, which carry their mode in the "other"
// field instead. It must follow the relocations, which are computed from the odd values.
void mips_frob_file_after_relocs() {
  for (as_symbol *symbol = symbol_rootP; symbol; symbol = symbol_next(symbol)) {
    if (symbol_compact_p(symbol) || !elf_st_is_mips16(elf_s_get_other(symbol))) continue;
    const uint64_t value = S_GET_VALUE(symbol);
    if (!(value & 1)) continue;
    symbol_get_quvsym(symbol)->value &= ~quv_vma{1};
    const uint64_t size = elf_s_get_size(symbol);
    // An even end minus an odd start is one too small: 0x20 - 0x11 is 0xf, and 0x10 is recorded.
    if (size & 1) elf_s_set_size(symbol, size + 1);
  }
}
