// Building instructions for macros: one instruction from a mnemonic and operand letters, the
// usual sequences (constants, addresses, register moves), and the brackets of macros with a short
// and a long form.

#include <cinttypes>
#include <cstring>
#include <unordered_map>

#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/source.h"
#include "dorp/target.h"
#include "quv/core/target.h"

namespace {

// Side tables keyed by frag. References into an unordered_map survive later insertions, so the
// accessors below can hand them out.
std::unordered_map<const frag *, fix *> first_fixups;
std::unordered_map<const frag *, uint32_t> branch_temporaries;

const char *macro_warning_text(uint32_t bits) {
  // The delay-slot text takes precedence. Bits with neither flag give null, meaning no warning.
  if (bits & RELAX_DELAY_SLOT) {
    return _("Macro instruction expanded into multiple instructions in a branch delay slot");
  }
  if (bits & RELAX_NOMACRO) return _("Macro instruction expanded into multiple instructions");
  return nullptr;
}

/// The row of `name` with the operands `fmt`. An expansion names only rows that exist, but one
/// that the selected processor lacks can be asked for when an option was refused (a trap at
/// MIPS I) or a .set changed the processor; that is the user's error, and gives null.
const mips_opcode *find_macro_row(const as_hash_table<const mips_opcode> &table,
                                  std::span<const mips_opcode> rows, const char *name,
                                  std::string_view fmt, bool check_valid) {
  const mips_opcode *row = table.find(name);
  AS_ASSERT(row != nullptr);
  const mips_opcode *end = rows.data() + rows.size();
  bool exists = false;
  // Relies on rows of the same name being adjacent, with the hash table giving the first of them.
  for (; row < end && row->name == name; ++row) {
    if (row->args != fmt || row->is_macro()) continue;
    if (!check_valid || is_opcode_valid(*row, true)) return row;
    // Separates a row the processor lacks, which is a user error, from one that is not in the
    // table at all, which fails the assertion.
    exists = true;
  }
  AS_ASSERT(exists);
  // One report per expansion is enough, however many of its instructions are unsupported;
  // macro_start and macro_end clear the flag.
  if (mips_macro_warning.unsupported_reported) return nullptr;
  mips_macro_warning.unsupported_reported = true;
  const mips_cpu_info *cpu = mips_cpu_info_from_arch(mips_opts.arch);
  const mips_cpu_info *isa = mips_cpu_info_from_isa(mips_opts.isa);
  as_bad(_("opcode not supported on this processor: %s (%s)"), cpu ? cpu->name : "?",
         isa ? isa->name : "?");
  return nullptr;
}

// Relocations that macro_build accepts for a 16-bit immediate or offset. A macro that uses a new
// one must have it added here, or the assertion fails.
bool allowed_immediate_reloc(quv_reloc_code_real code) {
  switch (code) {
  case QUV_RELOC_GPREL16:
  case QUV_RELOC_HI16_S:
  case QUV_RELOC_LO16:
  case QUV_RELOC_MIPS_LITERAL:
  case QUV_RELOC_MIPS_GOT16:
  case QUV_RELOC_MIPS_CALL16:
  case QUV_RELOC_MIPS_GOT_LO16:
  case QUV_RELOC_MIPS_CALL_LO16:
  case QUV_RELOC_MIPS_GOT_PAGE:
  case QUV_RELOC_MIPS_GOT_OFST:
  case QUV_RELOC_MIPS_GOT_DISP:
  case QUV_RELOC_MIPS_HIGHER: return true;
  default: return false;
  }
}

// The counterpart for the operand of lui. It is consulted for symbols; a constant operand passes
// with whatever code it has.
bool allowed_upper_reloc(quv_reloc_code_real code) {
  return code == QUV_RELOC_GPREL16 || code == QUV_RELOC_HI16 || code == QUV_RELOC_HI16_S ||
         code == QUV_RELOC_MIPS_GOT_HI16 || code == QUV_RELOC_MIPS_CALL_HI16 ||
         code == QUV_RELOC_MIPS_HIGHEST;
}

/// Takes the relocations of an operand: one code, or three.
void read_relocs(const macro_arg *&arg, reloc_codes &codes) {
  // An argument holds either a pointer to a whole set of codes or a single code in its value. The
  // caller's pointer moves on by one argument in both cases.
  if (arg->codes) {
    codes = *arg->codes;
  } else {
    codes = no_relocs;
    codes[0] = static_cast<quv_reloc_code_real>(arg->value);
  }
  ++arg;
}

void check_branch_constant(as_expression &ep, mips_insn_record &insn) {
  const int64_t value = ep.X_add_number;
  if (value & 3)
    as_bad(_("branch to misaligned address (0x%lx)"), static_cast<unsigned long>(value));
  // The field holds 16 signed bits counted in words, hence 18 bits of bytes. A displacement of -8
  // is stored as -2, or 0xfffe. After an error the truncated field is still written.
  if (!in_range(value, -0x20000, 0x1ffff)) {
    as_bad(_("branch address range overflow (0x%lx)"), static_cast<unsigned long>(value));
  }
  insn.insn_opcode |= (value >> 2) & 0xffff;
}

}  // namespace

// The first lookup for a frag creates a null entry.
fix *&relax_first_fixup(frag *fragment) { return first_fixups[fragment]; }

uint32_t &relaxed_branch_temporary(frag *fragment) {
  return branch_temporaries.try_emplace(fragment, AT_DEFAULT).first->second;
}

void macro_start() {
  mips_macro_warning.sizes = {};
  mips_macro_warning.unsupported_reported = false;
  // Sampled before the expansion appends anything, while history[0] is still the instruction ahead
  // of the macro.
  mips_macro_warning.delay_slot =
      mips_opts.noreorder && (history[0].opcode_row->pinfo & PI_ANY_BRANCH);
}

void macro_end() {
  // An instruction built outside an expansion (.cpadd) is a statement of its own.
  mips_macro_warning.unsupported_reported = false;
  const unsigned a = mips_macro_warning.sizes[0], b = mips_macro_warning.sizes[1];
  // A form of at most 4 bytes is a single instruction and gives no cause for a warning.
  if (a <= 4 && b <= 4) return;
  // With sizes 4 and 8 the second form is marked as the longer one; with 12 and 8 it is not.
  uint32_t bits = (a <= 4 || a < b) ? uint32_t{RELAX_SECOND_LONGER} : 0;
  if (mips_opts.macro_warnings) bits |= RELAX_NOMACRO;
  if (mips_macro_warning.delay_slot) bits |= RELAX_DELAY_SLOT;
  // If both forms are long, the warning holds whichever is chosen and is given now. If just one is
  // long, the flags are stored in the frag and the decision waits for relaxation.
  if (a > 4 && b > 4) {
    if (const char *text = macro_warning_text(bits)) as_warn("%s", text);
  } else if (mips_macro_warning.first_frag) {
    mips_macro_warning.first_frag->fr_subtype |= bits;
  }
}

/// Tells relaxation's conversion whether to warn about a macro whose chosen form is long.
const char *mips_deferred_macro_warning(uint32_t bits) { return macro_warning_text(bits); }

void relax_close_frag() {
  mips_macro_warning.first_frag = frag_now;
  // Taken before frag_var so that the fixup is filed under the frag that holds the two forms.
  frag *fragment = frag_now;
  // The subtype packs both sizes: 4 and 8 give 0x408. The second size must stay below 256, and the
  // flags that macro_end adds share the same word.
  frag_var(FT_MACHINE, 0, 0, (mips_relax.sizes[0] << 8) | mips_relax.sizes[1], mips_relax.symbol, 0,
           nullptr);
  relax_first_fixup(fragment) = mips_relax.first_fixup;
  mips_relax.sizes = {};
  mips_relax.first_fixup = nullptr;
}

// Opens the first of two alternative forms. The sequence goes 0, 1, 2 and back to 0 through
// relax_start, relax_switch and relax_end; the assertions reject nesting and a skipped step.
void relax_start(as_symbol *symbol) {
  AS_ASSERT(mips_relax.sequence == 0);
  mips_relax.sequence = 1;
  mips_relax.symbol = symbol;
}

void relax_switch() {
  AS_ASSERT(mips_relax.sequence == 1);
  mips_relax.sequence = 2;
}

void relax_end() {
  AS_ASSERT(mips_relax.sequence == 2);
  relax_close_frag();
  mips_relax.sequence = 0;
}

// Encodes one instruction by walking the operand letters. The arguments must come in the order of
// the letters that consume one; ep supplies the value of the operand that needs a relocation, and
// is null when there is none.
void macro_build(as_expression *ep, const char *name, std::string_view fmt,
                 std::initializer_list<macro_arg> args) {
  reloc_codes codes = no_relocs;
  const mips_opcode *row = find_macro_row(op_hash, mips_opcodes, name, fmt, true);
  // The error has been reported, and nothing is emitted.
  if (!row) return;
  mips_insn_record insn;
  create_insn(insn, row);
  const macro_arg *arg = args.begin();
  auto next = [&] { return (arg++)->value; };
  for (size_t i = 0; i < fmt.size(); ++i) {
    const char letter = fmt[i];
    switch (letter) {
    case '(':
    case ')':
    case ',':
    case 'z': break;
    // A plus sign introduces a two-character operand, so the index moves on to the second
    // character.
    case '+':
      switch (fmt[++i]) {
      case 'A':
      case 'E': insert_field(insn, 6, 0x1f, next()); break;
      case 'B':
      case 'C':
      case 'F':
      case 'G':
      case 'H': insert_field(insn, 11, 0x1f, next()); break;
      case 'Q': insert_field(insn, 6, 0x3ff, next()); break;
      default: MIPS_INTERNAL_ERROR();
      }
      break;
    case '<':
    case 'D': insert_field(insn, 6, 0x1f, next()); break;
    case '2': insert_field(insn, 11, 3, next()); break;
    case 'B': insert_field(insn, 6, 0xfffff, next()); break;
    case 'C': insert_field(insn, 0, 0x1ffffff, next()); break;
    case 'E':
    case 'T':
    case 'W':
    case 't':
    case 'w':
    case 'k': insert_field(insn, 16, 0x1f, next()); break;
    case 'G':
    case 'K':
    case 'S':
    case 'V':
    case 'd': insert_field(insn, 11, 0x1f, next()); break;
    case 'J': insert_field(insn, 6, 0x7ffff, next()); break;
    // One argument fills both register fields, as clz and clo require.
    case 'U': {
      const int64_t reg = next();
      insert_field(insn, 16, 0x1f, reg);
      insert_field(insn, 11, 0x1f, reg);
      break;
    }
    case 'b':
    case 'r':
    case 's':
    case 'v': insert_field(insn, 21, 0x1f, next()); break;
    case 'c': insert_field(insn, 16, 0x3ff, next()); break;
    case 'q': insert_field(insn, 6, 0x3ff, next()); break;
    case 'a':
      AS_ASSERT(ep != nullptr);
      codes[0] = QUV_RELOC_MIPS_JMP;
      break;
    case 'p':
      AS_ASSERT(ep != nullptr);
      if (is_constant(*ep)) {
        check_branch_constant(*ep, insn);
        // The displacement is already in the instruction, so no relocation may follow; clearing ep
        // also keeps the assertion at the end true.
        ep = nullptr;
      } else {
        codes[0] = QUV_RELOC_16_PCREL_S2;
      }
      break;
    case 'i':
    case 'j':
    case 'o':
      read_relocs(arg, codes);
      AS_ASSERT(allowed_immediate_reloc(codes[0]));
      break;
    case 'u':
      read_relocs(arg, codes);
      AS_ASSERT(ep != nullptr && (is_constant(*ep) || (ep->X_op == as_operator::symbol &&
                                                       allowed_upper_reloc(codes[0]))));
      break;
    default: MIPS_INTERNAL_ERROR();
    }
  }
  // An expression and a relocation come together or not at all. This catches an expansion that
  // passes ep to a format without an operand for it, or the reverse.
  AS_ASSERT((codes[0] == QUV_RELOC_UNUSED) == (ep == nullptr));
  append_insn(insn, ep, codes);
}

void mips16_macro_build(as_expression *ep, const char *name, std::string_view fmt,
                        std::initializer_list<macro_arg> args) {
  reloc_codes codes = no_relocs;
  // Processor support is not checked here, so the lookup does not take the path that reports an
  // error and gives null.
  const mips_opcode *row = find_macro_row(mips16_op_hash, mips16_opcodes, name, fmt, false);
  mips_insn_record insn;
  create_insn(insn, row);
  const macro_arg *arg = args.begin();
  auto next = [&] { return (arg++)->value; };
  for (const char letter : fmt) {
    // Each handled letter ends in continue. Falling out of the switch reaches the break below it
    // and ends the scan, so a new case must do the same.
    switch (letter) {
    case '(':
    case ')':
    case ',':
    case '0':
    case 'P':
    case 'R':
    case 'S': continue;
    case 'x':
    case 'v': insert_field(insn, 8, 7, next()); continue;
    case 'y':
    case 'w': insert_field(insn, 5, 7, next()); continue;
    case 'z': insert_field(insn, 2, 7, next()); continue;
    case 'Z': insert_field(insn, 0, 7, next()); continue;
    case '6': insert_field(insn, 5, 0x3f, next()); continue;
    case 'X': insert_field(insn, 0, 0x1f, next()); continue;
    case 'Y': {
      const int64_t reg = next();
      // The register number is stored in two parts, the low three bits first: 29 gives 5 << 5 and
      // 3 << 3, together 0xb8.
      insn.insn_opcode |= ((reg & 7) << 5) | ((reg & 0x18) >> 3) << 3;
      continue;
    }
    case '4':
    case '5':
    case '8':
    case '<':
    case '>':
    case 'C':
    case 'D':
    case 'H':
    case 'K':
    case 'U':
    case 'V':
    case 'W':
    case 'j':
    case 'k':
    case 'p':
    case 'q':
      AS_ASSERT(ep != nullptr);
      if (is_constant(*ep)) {
        // A constant is encoded at once, and the call may turn on the extended form of the
        // instruction; other expressions get the relocation that belongs to the letter.
        mips16_immed(nullptr, 0, letter, ep->X_add_number, true, false, false, &insn.insn_opcode,
                     &insn.use_extend, &insn.extend);
        ep = nullptr;
      } else {
        codes[0] = mips16_operand_code(letter);
      }
      continue;
    default: break;
    }
    break;
  }
  AS_ASSERT((codes[0] == QUV_RELOC_UNUSED) == (ep == nullptr));
  append_insn(insn, ep, codes);
}

void macro_build_lui(as_expression *ep, int reg) {
  as_expression high;
  as_expression *used = ep;
  if (is_constant(*ep)) {
    // The low half is later added as a signed number, so 0x8000 is added first to carry into the
    // upper half. For 0x12348765 this gives 0x1235, which the low part, -0x789b, brings back to
    // the value.
    high = constant_expression(((ep->X_add_number + 0x8000) >> 16) & 0xffff);
    used = &high;
    const mips_opcode *row = find_macro_row(op_hash, mips_opcodes, "lui", "t,u", true);
    if (!row) return;
    mips_insn_record insn;
    create_insn(insn, row);
    insert_field(insn, 16, 0x1f, reg);
    insn.insn_opcode |= high.X_add_number;
    append_insn(insn, nullptr, no_relocs);
    return;
  }
  AS_ASSERT(ep->X_op == as_operator::symbol);
  // In PIC code an absolute upper half is allowed just for the symbols that set up the GP
  // register.
  if (mips_pic != NO_PIC) {
    const char *name = S_GET_NAME(ep->X_add_symbol);
    AS_ASSERT((!abi_is_new(mips_abi) && std::strcmp(name, "_gp_disp") == 0) ||
              (!mips_in_shared && std::strcmp(name, "__gnu_local_gp") == 0));
  }
  macro_build(used, "lui", "t,u", {reg, QUV_RELOC_HI16_S});
}

// Emits a load or store at a constant offset from breg, going through $at when the offset exceeds
// 16 signed bits. In that case breg must not be $at, which the lui overwrites before breg is read.
void macro_build_ldst_constoffset(as_expression *ep, const char *op, int treg, int breg, bool dbl) {
  AS_ASSERT(is_constant(*ep));
  if (!dbl) normalize_constant_expr(*ep);
  const int64_t value = ep->X_add_number;
  // The upper half is rounded up by 0x8000, so offsets from 0x7fff8000 upwards no longer fit in 32
  // signed bits.
  if (!is_int32(value + 0x8000)) as_warn(_("operand overflow"));
  if (is_int16(value)) {
    macro_build(ep, op, "t,o(b)", {treg, QUV_RELOC_LO16, breg});
    return;
  }
  macro_build_lui(ep, mips_opts.at_register);
  macro_build(nullptr, have_64bit_addresses() ? "daddu" : "addu", "d,v,t",
              {mips_opts.at_register, mips_opts.at_register, breg});
  // For 0x18000 the lui loads 2 and this part is -0x8000.
  as_expression low = constant_expression(static_cast<int16_t>(value & 0xffff));
  macro_build(&low, op, "t,o(b)", {treg, QUV_RELOC_LO16, mips_opts.at_register});
  // Checked after the long form has been emitted; the short form returned earlier and needs no
  // $at.
  if (!mips_opts.at_register) as_bad(_("Macro used $at after \".set noat\""));
}

void macro_build_jalr(as_expression *ep) {
  const bool hint =
      abi_is_new(mips_abi) || (ep->X_op == as_operator::symbol && ep->X_add_number == 0);
  frag *fragment = nullptr;
  int64_t where = 0;
  if (hint) {
    // Space is reserved before the position is read, because frag_grow may start a new frag.
    frag_grow(8);
    fragment = frag_now;
    where = frag_now_fix();
  }
  macro_build(nullptr, "jalr", "d,s", {RA, PIC_CALL_REG});
  // The relocation marks the jalr for the linker, which may turn it into a direct branch; it does
  // not supply the call address.
  if (hint) fix_new_exp(fragment, where, 4, *ep, false, QUV_RELOC_MIPS_JALR);
}

void move_register(int dest, int source) {
  // With 64-bit registers addu would keep just the sign-extended low word, so daddu is needed to
  // copy the whole value.
  macro_build(nullptr, have_64bit_gprs() ? "daddu" : "addu", "d,v,t", {dest, source, ZERO});
}

// Sets $at to whether reg is less than imm_expr. In the long form $at first holds the constant, so
// reg must not be $at.
void set_at(int reg, bool unsignedp) {
  // The signed range is right for sltiu too: it sign-extends its immediate and then compares
  // unsigned.
  if (is_constant(imm_expr) && is_int16(imm_expr.X_add_number)) {
    macro_build(&imm_expr, unsignedp ? "sltiu" : "slti", "t,r,j", {at_reg(), reg, QUV_RELOC_LO16});
  } else {
    load_register(at_reg(), &imm_expr, have_64bit_gprs());
    macro_build(nullptr, unsignedp ? "sltu" : "slt", "d,v,t", {at_reg(), reg, at_reg()});
  }
}

void normalize_constant_expr(as_expression &ex) {
  if (is_constant(ex)) {
    const uint64_t high = static_cast<uint64_t>(ex.X_add_number) >> 32;
    // 0xfffffff8 becomes -8. A value with other upper bits, such as 0x100000000, is left alone so
    // that later range checks can still see it.
    if (high == 0 || high == 0xffffffff) ex.X_add_number = static_cast<int32_t>(ex.X_add_number);
  }
}

void normalize_address_expr(as_expression &ex) {
  // Constants follow the address width and symbols the symbol width, which can differ.
  const bool narrow = (is_constant(ex) && !have_64bit_addresses()) ||
                      (ex.X_op == as_operator::symbol && !have_64bit_symbols());
  if (!narrow) return;
  const uint64_t high = static_cast<uint64_t>(ex.X_add_number) >> 32;
  if (high == 0 || high == 0xffffffff) ex.X_add_number = static_cast<int32_t>(ex.X_add_number);
}

// Reports an operand that is not a plain constant but leaves its kind unchanged, so the caller
// continues with the same expression.
void check_absolute_expr(const mips_insn_record &insn, as_expression &ex) {
  if (ex.X_op == as_operator::big) {
    as_bad(_("unsupported large constant"));
  } else if (ex.X_op != as_operator::constant) {
    as_bad(_("Instruction %s requires absolute expression"),
           std::string(insn.opcode_row->name).c_str());
  }
  if (!have_64bit_gprs()) normalize_constant_expr(ex);
}
