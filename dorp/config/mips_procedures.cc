// The directives of position-independent code (setting up and saving $gp), the $gp-relative and
// thread-local data words, and the procedure descriptions that fill .pdr.

#include <cstring>
#include <optional>
#include <string>

#include "dorp/config/elf_format.h"
#include "dorp/config/mips.h"
#include "dorp/debug/stabs.h"
#include "dorp/diagnostics.h"
#include "dorp/directives/data.h"
#include "dorp/directives/table.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "quv/core/queries.h"

namespace {

// The labels waiting at the current place of the current section. The list belongs to the section,
// so the same call gives another list after a section change. It returns a reference, which lets
// callers clear the list in place.
std::vector<as_symbol *> &pending_labels() { return seg_info(now_seg)->si_tc.labels; }
as_symbol *newest_label() { return pending_labels().empty() ? nullptr : pending_labels().back(); }

// At most one of this and svr4_new_abi holds. Directives meant for the other ABI family are passed
// to s_ignore, so one source can carry both sets and have only the fitting one expanded.
bool svr4_old_abi() { return mips_pic == SVR4_PIC && !abi_is_new(mips_abi); }
bool svr4_new_abi() { return mips_pic == SVR4_PIC && abi_is_new(mips_abi); }

as_symbol *gp_symbol(const char *name) {
  as_symbol *symbol = symbol_find_or_make(name);
  symbol_get_quvsym(symbol)->flags |= QSF_OBJECT;
  return symbol;
}

/// The place of a word whose operand was refused: it keeps the layout, and no fixup reports the
/// operand a second time.
void emit_unrelocated_zeros(int size) { std::memset(frag_more(size), 0, size); }

// Lays down a word holding the distance of a symbol from $gp. The label is picked up first,
// because the pending list is cleared once the alignment is done.
void gp_data_word(int size, const char *message) {
  as_symbol *label = newest_label();
  mips_emit_delays();
  // The alignment is a power of two: 2 means 4 bytes and 3 means 8. The label is handed over so
  // that it can end up on the aligned word and not on the padding before it.
  if (auto_align) mips_align(size == 4 ? 2 : 3, nullptr, label);
  pending_labels().clear();
  as_expression value;
  expression(value);
  // Only a bare symbol is accepted; "sym+4" is refused as well as a constant.
  if (value.X_op != as_operator::symbol || value.X_add_number != 0) {
    as_bad("%s", message);
    ignore_rest_of_line();
    return emit_unrelocated_zeros(size);
  }
  uint8_t *bytes = frag_more(size);
  const int64_t where = bytes - frag_now->fr_bytes;
  // The $gp-relative relocation covers 4 bytes even for .gpdword. There a second one without a
  // symbol follows at the same offset, and the linker treats the pair as one calculation whose
  // result is widened to 64 bits. The order of the two calls is therefore part of the result.
  fix *gprel = fix_new_exp(frag_now, where, 4, value, false, QUV_RELOC_GPREL32);
  if (size == 8) {
    fix *wide = fix_new(frag_now, where, 8, nullptr, 0, false, QUV_RELOC_64);
    gprel->fx_tcbit = wide->fx_tcbit = true;
  }
  demand_empty_rest_of_line();
}

// Unlike gp_data_word, this neither aligns the word nor refuses an addend, so "sym+8" is accepted.
void s_dtprel_internal(int size) {
  as_expression value;
  expression(value);
  if (value.X_op != as_operator::symbol) {
    as_bad(_("Unsupported use of %s"), size == 4 ? ".dtprelword" : ".dtpreldword");
    ignore_rest_of_line();
    return emit_unrelocated_zeros(size);
  }
  uint8_t *bytes = frag_more(size);
  fix_new_exp(frag_now, bytes - frag_now->fr_bytes, size, value, false,
              size == 4 ? QUV_RELOC_MIPS_TLS_DTPREL32 : QUV_RELOC_MIPS_TLS_DTPREL64);
  demand_empty_rest_of_line();
}

/// The set-up directives expand into 32-bit instructions, which MIPS16 code cannot hold.
bool refused_in_mips16(const char *directive) {
  if (!mips_opts.mips16) return false;
  as_bad(_("%s is not supported in MIPS16 mode"), directive);
  ignore_rest_of_line();
  return true;
}

/// Reads a directive's register operand. Anything else is an error on the line, which the
/// directive then leaves alone rather than expand with a register it was not given.
std::optional<int> register_operand() {
  skip_blank();
  int reg = -1;
  // Kept so that the error below can quote the operand from its first character.
  char *start = input_line_pointer;
  if (reg_lookup(input_line_pointer, RTYPE_NUM | RTYPE_GP, &reg)) return reg;
  char *end = start;
  if (is_name_beginner(*end)) ++end;
  while (is_part_of_name(*end)) ++end;
  as_bad(_("Unrecognized register name `%s'"), std::string(start, end).c_str());
  ignore_rest_of_line();
  return std::nullopt;
}

// The comma is optional, so "name, 0" and "name 0" are both read.
void skip_comma_with_blanks() {
  skip_blank();
  if (*input_line_pointer == ',') ++input_line_pointer;
  skip_blank();
}

}  // namespace

// Has the effect of -KPIC from within the source. Small data reached through $gp does not go
// together with this model, so the -G size drops to 0 here and in the output file. The warning has
// to look at the old value before it is cleared.
void s_abicalls(int) {
  mips_pic = SVR4_PIC;
  mips_abicalls = 1;
  if (g_switch_seen && g_switch_value != 0) as_warn(_("-G may not be used with SVR4 PIC code"));
  g_switch_value = 0;
  quv_set_gp_size(stdoutput, 0);
  demand_empty_rest_of_line();
}

// Sets $gp at the start of an old-ABI function. The register operand, usually $25, must hold the
// function's own address. It is read before macro_start, so a bad operand produces no
// instructions.
void s_cpload(int) {
  if (!svr4_old_abi()) return s_ignore(0);
  if (refused_in_mips16(".cpload")) return;
  if (mips_opts.noreorder == 0) as_warn(_(".cpload not in noreorder section"));
  const std::optional<int> reg = register_operand();
  if (!reg) return;
  // _gp_disp stands for the distance from the function to the $gp value, so the register has to be
  // added afterwards. __gnu_local_gp is the value itself, which is why code that is not shared
  // does without the third instruction.
  const char *name = mips_in_shared ? "_gp_disp" : "__gnu_local_gp";
  as_expression ex = symbol_expression(gp_symbol(name));
  macro_start();
  macro_build_lui(&ex, mips_gp_register);
  macro_build(&ex, "addiu", "t,r,j", {mips_gp_register, mips_gp_register, QUV_RELOC_LO16});
  if (mips_in_shared) {
    macro_build(nullptr, "addu", "d,v,t", {mips_gp_register, mips_gp_register, *reg});
  }
  macro_end();
  demand_empty_rest_of_line();
}

// Saves the caller's $gp and sets up a new one for n32 and n64. Operands are the register holding
// the function address, the place to save to, and the function label. All are read before the
// first instruction is built.
void s_cpsetup(int) {
  if (!svr4_new_abi()) return s_ignore(0);
  if (refused_in_mips16(".cpsetup")) return;
  auto take_separator = [] {
    skip_blank();
    if (*input_line_pointer != ',') {
      as_bad(_("missing argument separator ',' for .cpsetup"));
      return false;
    }
    ++input_line_pointer;
    skip_blank();
    return true;
  };
  const std::optional<int> reg = register_operand();
  if (!reg) return;
  if (!take_separator()) return ignore_rest_of_line();
  // A register or a stack offset may be given, and the two variables record which. A
  // mips_cpreturn_register of -1 means the stack, and .cpreturn relies on the same marking.
  if (*input_line_pointer == '$') {
    const std::optional<int> save = register_operand();
    if (!save) return;
    mips_cpreturn_register = *save;
    mips_cpreturn_offset = -1;
  } else {
    mips_cpreturn_offset = static_cast<int>(get_absolute_expression());
    mips_cpreturn_register = -1;
  }
  // Set before the label is read, so a refused label does not also make the matching .cpreturn
  // complain.
  mips_cpreturn_known = true;
  if (!take_separator()) return ignore_rest_of_line();
  as_expression label;
  expression(label);
  if (label.X_op == as_operator::absent || label.X_op == as_operator::reg ||
      label.X_op == as_operator::big || label.X_op == as_operator::illegal) {
    as_bad(_("expected address expression"));
    return ignore_rest_of_line();
  }

  macro_start();
  if (mips_cpreturn_register == -1) {
    as_expression offset = constant_expression(mips_cpreturn_offset);
    macro_build(&offset, "sd", "t,o(b)", {mips_gp_register, QUV_RELOC_LO16, SP});
  } else {
    macro_build(nullptr, "daddu", "d,v,t", {mips_cpreturn_register, mips_gp_register, ZERO});
  }
  // With 32-bit symbols and no sharing, $gp is loaded as a constant, and the function address and
  // label go unused in the code.
  if (!mips_in_shared && !have_64bit_symbols()) {
    as_expression ex = symbol_expression(gp_symbol("__gnu_local_gp"));
    macro_build_lui(&ex, mips_gp_register);
    macro_build(&ex, "addiu", "t,r,j", {mips_gp_register, mips_gp_register, QUV_RELOC_LO16});
  } else {
    // Three relocations act on one field in turn: take the label relative to $gp, negate it, then
    // keep one half. With the label at 0x1000 and $gp at 0x19000 the negated distance is 0x18000.
    // The high half is rounded to 2 because the low half, -0x8000, is sign-extended: 0x20000 -
    // 0x8000 = 0x18000. Adding the register, 0x1000, gives 0x19000.
    static constexpr reloc_codes high = {QUV_RELOC_GPREL16, QUV_RELOC_MIPS_SUB, QUV_RELOC_HI16_S};
    static constexpr reloc_codes low = {QUV_RELOC_GPREL16, QUV_RELOC_MIPS_SUB, QUV_RELOC_LO16};
    macro_build(&label, "lui", "t,u", {mips_gp_register, high});
    macro_build(&label, "addiu", "t,r,j", {mips_gp_register, mips_gp_register, low});
    macro_build(nullptr, have_64bit_addresses() ? "daddu" : "addu", "d,v,t",
                {mips_gp_register, mips_gp_register, *reg});
  }
  macro_end();
  demand_empty_rest_of_line();
}

// Emits nothing: it changes which register later expansions treat as $gp, which is why MIPS16 mode
// is not checked.
void s_cplocal(int) {
  if (!svr4_new_abi()) return s_ignore(0);
  const std::optional<int> reg = register_operand();
  if (!reg) return;
  mips_gp_register = *reg;
  demand_empty_rest_of_line();
}

// Stores $gp in the frame and records the offset for later use. The record is valid only within
// one procedure, since .ent and .end both clear the flag.
void s_cprestore(int) {
  if (!svr4_old_abi()) return s_ignore(0);
  if (refused_in_mips16(".cprestore")) return;
  mips_cprestore_offset = static_cast<int>(get_absolute_expression());
  mips_cprestore_valid = 1;
  as_expression offset = constant_expression(mips_cprestore_offset);
  macro_start();
  macro_build_ldst_constoffset(&offset, have_64bit_addresses() ? "sd" : "sw", mips_gp_register, SP,
                               have_64bit_addresses());
  macro_end();
  demand_empty_rest_of_line();
}

// Undoes .cpsetup from the place it recorded. The record is left standing, so a function with
// several exits can use the directive at each of them.
void s_cpreturn(int) {
  if (!svr4_new_abi()) return s_ignore(0);
  if (refused_in_mips16(".cpreturn")) return;
  if (!mips_cpreturn_known) {
    as_bad(_(".cpreturn without a .cpsetup to restore $gp from"));
    return ignore_rest_of_line();
  }
  macro_start();
  if (mips_cpreturn_register == -1) {
    as_expression offset = constant_expression(mips_cpreturn_offset);
    macro_build(&offset, "ld", "t,o(b)", {mips_gp_register, QUV_RELOC_LO16, SP});
  } else {
    macro_build(nullptr, "daddu", "d,v,t", {mips_gp_register, mips_cpreturn_register, ZERO});
  }
  macro_end();
  demand_empty_rest_of_line();
}

// Turns a $gp-relative value, such as a jump table entry written by .gpword, back into an address
// by adding $gp to the register in place.
void s_cpadd(int) {
  if (mips_pic != SVR4_PIC) return s_ignore(0);
  if (refused_in_mips16(".cpadd")) return;
  const std::optional<int> reg = register_operand();
  if (!reg) return;
  macro_build(nullptr, have_64bit_addresses() ? "daddu" : "addu", "d,v,t",
              {*reg, *reg, mips_gp_register});
  demand_empty_rest_of_line();
}

// The operand is read and dropped, which only checks its syntax.
void s_gpvalue(int) {
  if (!svr4_new_abi()) return s_ignore(0);
  get_absolute_expression();
  demand_empty_rest_of_line();
}

void s_gpword(int) {
  // Without SVR4 PIC this is an ordinary data word. The argument is a power of two, so 2 means 4
  // bytes here and 3 means 8 for .gpdword.
  if (mips_pic != SVR4_PIC) return s_cons(2);
  gp_data_word(4, _("Unsupported use of .gpword"));
}

void s_gpdword(int) {
  if (mips_pic != SVR4_PIC) return s_cons(3);
  gp_data_word(8, _("Unsupported use of .gpdword"));
}

void s_dtprelword(int) { s_dtprel_internal(4); }
void s_dtpreldword(int) { s_dtprel_internal(8); }

// Serves .ent with aent 0 and .aent otherwise. An .aent marks one more entry point as a function
// but leaves the current procedure description alone.
void s_mips_ent(int aent) {
  const std::optional<std::string_view> name = demand_name();
  if (!name) return;
  as_symbol *symbol = symbol_find_or_make(*name);
  skip_comma_with_blanks();
  // A number after the name is allowed and has no effect.
  if (std::isdigit(static_cast<unsigned char>(*input_line_pointer)) || *input_line_pointer == '-') {
    get_number();
  }
  if (!(now_seg->flags & SEC_CODE)) as_warn(_(".ent or .aent not in text section."));
  if (!aent) {
    if (cur_proc_ptr) as_warn(_("missing .end"));
    mips_frame_reg_valid = 0;
    mips_cprestore_valid = 0;
    // Cleared as a whole, so that masks and frame data of the previous procedure cannot show up in
    // this one's .pdr record.
    cur_proc = {};
    cur_proc.func_sym = symbol;
    cur_proc_ptr = &cur_proc;
    ++numprocs;
    if (debug_type == debug_format::stabs)
      stabs_generate_asm_func(S_GET_NAME(symbol), S_GET_NAME(symbol));
  }
  symbol_get_quvsym(symbol)->flags |= QSF_FUNCTION;
  demand_empty_rest_of_line();
}

void s_mips_end(int) {
  mips_frame_reg_valid = 0;
  mips_cprestore_valid = 0;
  as_symbol *symbol = nullptr;
  if (!is_end_of_line(*input_line_pointer) && *input_line_pointer != ' ') {
    symbol = symbol_find_or_make(read_name());
  } else {
    skip_blank();
    if (!is_end_of_line(*input_line_pointer)) symbol = symbol_find_or_make(read_name());
  }
  if (!(now_seg->flags & SEC_CODE)) as_warn(_(".end not in text section"));
  if (!cur_proc_ptr) {
    as_warn(_(".end directive without a preceding .ent directive."));
    demand_empty_rest_of_line();
    return;
  }
  if (symbol) {
    // A mismatch is only a warning. The size and end are then worked out for the name given on
    // .end, while the masks and frame still come from the last .ent.
    if (symbol != cur_proc_ptr->func_sym) as_warn(_(".end symbol does not match .ent symbol."));
    if (debug_type == debug_format::stabs)
      stabs_generate_asm_endfunc(S_GET_NAME(symbol), S_GET_NAME(symbol));
    // The end is marked while the code section is still current. The size is kept as the
    // difference of two symbols, because the distance may not be known yet.
    as_symbol *end = symbol_temp_new_now();
    symbol_get_obj(symbol).size = difference_expression(end, symbol);
    cur_proc_ptr->func_end_sym = end;
  } else {
    as_warn(_(".end directive missing or unknown symbol"));
  }
  if (!mips_flag_mdebug && mips_flag_pdr && pdr_seg) {
    mips_emit_delays();
    // Brings back the code section when this block is left, so the switch to .pdr does not reach
    // the following source lines.
    const scoped_section back;
    subseg_set(pdr_seg, 0);
    // A record is eight words: the procedure address, then the seven values below in a fixed
    // order, 4 + 7 * 4 = 32 bytes. The loop puts frame_offset, at index 4, at byte 20 and pc_reg
    // at byte 28.
    uint8_t *bytes = frag_more(32);
    if (symbol) {
      fix_new_exp(frag_now, bytes - frag_now->fr_bytes, 4, symbol_expression(symbol), false,
                  QUV_RELOC_32);
    }
    const uint64_t values[] = {cur_proc_ptr->reg_mask,     cur_proc_ptr->reg_offset,
                               cur_proc_ptr->fpreg_mask,   cur_proc_ptr->fpreg_offset,
                               cur_proc_ptr->frame_offset, cur_proc_ptr->frame_reg,
                               cur_proc_ptr->pc_reg};
    for (int i = 0; i < 7; ++i) md_number_to_chars(bytes + 4 + 4 * i, values[i], 4);
  }
  cur_proc_ptr = nullptr;
  demand_empty_rest_of_line();
}

void s_mips_frame(int) {
  if (!cur_proc_ptr) {
    as_warn(_(".frame outside of .ent"));
    return ignore_rest_of_line();
  }
  cur_proc_ptr->frame_reg = tc_get_register(true);
  skip_blank();
  // Each comma test steps over the character it looked at, whether or not it was a comma. The step
  // back in the error path therefore makes the offending character visible again to
  // demand_empty_rest_of_line.
  if (*input_line_pointer++ != ',' || (cur_proc_ptr->frame_offset = get_absolute_expression(),
                                       skip_blank(), *input_line_pointer++ != ',')) {
    as_warn(_("Bad .frame directive"));
    --input_line_pointer;
    return demand_empty_rest_of_line();
  }
  cur_proc_ptr->pc_reg = tc_get_register(false);
  demand_empty_rest_of_line();
}

// Serves .mask and, with reg_type 'F', .fmask. Both numbers are read before either is stored, so a
// line without its comma leaves the description as it was.
void s_mips_mask(int reg_type) {
  if (!cur_proc_ptr) {
    as_warn(_(".mask/.fmask outside of .ent"));
    return ignore_rest_of_line();
  }
  const uint64_t mask = get_absolute_expression();
  skip_blank();
  if (*input_line_pointer++ != ',') {
    as_warn(_("Bad .mask/.fmask directive"));
    --input_line_pointer;
    return demand_empty_rest_of_line();
  }
  // Offsets are usually negative and are held as unsigned 64-bit values. Only four bytes go into
  // .pdr, so -4 appears there as 0xfffffffc.
  const uint64_t offset = get_absolute_expression();
  if (reg_type == 'F') {
    cur_proc_ptr->fpreg_mask = mask;
    cur_proc_ptr->fpreg_offset = offset;
  } else {
    cur_proc_ptr->reg_mask = mask;
    cur_proc_ptr->reg_offset = offset;
  }
  demand_empty_rest_of_line();
}
