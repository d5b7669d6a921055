#include "dorp/debug/cfi.h"

#include "dorp/debug/call_frames.h"
#include "dorp/debug/dwarf_output.h"
#include "dorp/directives/table.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/operators.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/notes.h"
#include "dorp/settings.h"
#include "pallum/scope.h"

/// A frame between its .cfi_startproc and its .cfi_endproc.
struct cfi_frame_state {
  cfi_fde *fde;
  as_symbol *last_address;
  int64_t cfa_offset = 0;
  std::vector<int64_t> remembered_cfa_offsets = {};
};

namespace {

/// The directives that do not stand for one instruction as it is.
enum cfi_directive_kind {
  CFI_ADJUST_CFA_OFFSET = 0x100,
  CFI_RETURN_COLUMN,
  CFI_REL_OFFSET,
  CFI_SIGNAL_FRAME,
};

std::deque<cfi_fde> frames;
bool wants_eh_frame = true;
bool wants_debug_frame = false;

cfi_frame_state &open_frame() { return *frchain_now->frch_cfi_data; }

void add(const cfi_insn &instruction) { open_frame().fde->instructions.push_back(instruction); }

bool demand_open_frame() {
  if (frchain_now->frch_cfi_data) return true;
  as_bad(_("CFI instruction used without previous .cfi_startproc"));
  ignore_rest_of_line();
  return false;
}

/// Makes the instructions that follow apply from the current location.
bool advance_open_frame() {
  if (!demand_open_frame()) return false;
  as_symbol *&last = open_frame().last_address;
  if (last->sy_frag == frag_now && S_GET_VALUE(last) == frag_now_fix()) return true;
  as_symbol *here = dwarf_label_now();
  add({.opcode = DW_CFA_advance_loc,
       .value = difference_expression(here, std::exchange(last, here))});
  return true;
}

// Operands.

unsigned cfi_parse_reg() {
  skip_blank();
  if (*input_line_pointer == '%' && is_name_beginner(input_line_pointer[1])) ++input_line_pointer;
  int64_t number = -1;
  if (is_name_beginner(*input_line_pointer)) {
    number = tc_mips_regname_to_dw2regnum(read_name());
  } else {
    as_expression value;
    expression(value, expr_mode::evaluate);
    if (value.X_op == as_operator::constant || value.X_op == as_operator::reg) {
      number = value.X_add_number;
    }
  }
  if (number >= 0) return static_cast<unsigned>(number);
  as_bad(_("bad register expression"));
  return 0;
}

void cfi_parse_separator() {
  if (!accept_comma()) as_bad(_("missing separator"));
}

unsigned parse_first_register() {
  const unsigned reg = cfi_parse_reg();
  cfi_parse_separator();
  return reg;
}

bool is_supported_encoding(int64_t encoding) {
  const int64_t size = encoding & DW_EH_PE_SIZE_MASK;
  return encoding >= 0 && encoding <= UINT8_MAX && (encoding & DW_EH_PE_APPLICATION_MASK) == 0 &&
         size != DW_EH_PE_uleb128 && size <= DW_EH_PE_udata8;
}

bool parse_pointer_value(as_expression &value) {
  expression(value, expr_mode::evaluate);
  return value.X_op == as_operator::constant || value.X_op == as_operator::symbol;
}

void reject(const char *complaint) {
  as_bad("%s", complaint);
  ignore_rest_of_line();
}

// Instructions.

void define_cfa(uint32_t opcode, unsigned reg, int64_t offset) {
  add({opcode, reg, offset});
  open_frame().cfa_offset = offset;
}

void parse_saved_register(int64_t base) {
  const unsigned reg = parse_first_register();
  const int64_t offset = wrapping_subtract(get_absolute_expression(), base);
  add({DW_CFA_offset, reg, offset});
  if (offset % cfi_data_alignment != 0) {
    as_bad(_("register save offset not a multiple of %u"), -cfi_data_alignment);
  }
}

void restore_state(cfi_frame_state &frame) {
  add({DW_CFA_restore_state});
  if (frame.remembered_cfa_offsets.empty()) {
    return as_bad(_("CFI state restore without previous remember"));
  }
  frame.cfa_offset = frame.remembered_cfa_offsets.back();
  frame.remembered_cfa_offsets.pop_back();
}

void parse_instruction(uint32_t kind) {
  cfi_frame_state &frame = open_frame();
  switch (kind) {
  case DW_CFA_undefined:
  case DW_CFA_restore: do { add({kind, cfi_parse_reg()});
    } while (accept_comma());
    return;
  case DW_CFA_same_value:
  case DW_CFA_def_cfa_register: return add({kind, cfi_parse_reg()});
  case DW_CFA_register: return add({kind, parse_first_register(), cfi_parse_reg()});
  case DW_CFA_def_cfa: {
    const unsigned reg = parse_first_register();
    return define_cfa(kind, reg, get_absolute_expression());
  }
  case DW_CFA_def_cfa_offset: return define_cfa(kind, 0, get_absolute_expression());
  case CFI_ADJUST_CFA_OFFSET:
    return define_cfa(DW_CFA_def_cfa_offset, 0,
                      wrapping_add(frame.cfa_offset, get_absolute_expression()));
  case DW_CFA_offset: return parse_saved_register(0);
  case CFI_REL_OFFSET: return parse_saved_register(frame.cfa_offset);
  case DW_CFA_remember_state:
    frame.remembered_cfa_offsets.push_back(frame.cfa_offset);
    return add({kind});
  case DW_CFA_restore_state: return restore_state(frame);
  case CFI_RETURN_COLUMN: frame.fde->return_column = cfi_parse_reg(); return;
  case CFI_SIGNAL_FRAME: frame.fde->signal_frame = true; return;
  default: return add({kind});
  }
}

// Directives.

void dot_cfi(int kind) {
  if (!advance_open_frame()) return;
  parse_instruction(kind);
  demand_empty_rest_of_line();
}

/// Moves past `word` if it is the next name.
bool accept_word(std::string_view word) {
  char *const start = input_line_pointer;
  skip_blank();
  if (read_name() == word) return true;
  input_line_pointer = start;
  return false;
}

void dot_cfi_sections(int) {
  wants_eh_frame = wants_debug_frame = false;
  char *end_of_list = input_line_pointer;
  do {
    if (accept_word(".eh_frame")) {
      wants_eh_frame = true;
    } else if (accept_word(".debug_frame")) {
      wants_debug_frame = true;
    } else {
      if (!is_name_beginner(*input_line_pointer)) input_line_pointer = end_of_list;
      break;
    }
    end_of_list = input_line_pointer;
  } while (accept_comma());
  demand_empty_rest_of_line();
}

void dot_cfi_startproc(int) {
  if (frchain_now->frch_cfi_data) {
    return reject(_("previous CFI entry not closed (missing .cfi_endproc)"));
  }
  cfi_fde &fde = frames.emplace_back();
  fde.start = dwarf_label_now();
  frchain_now->frch_cfi_data = notes.make<cfi_frame_state>(&fde, fde.start);
  if (!accept_word("simple")) mips_cfi_frame_initial_instructions();
  demand_empty_rest_of_line();
}

void dot_cfi_endproc(int) {
  if (!frchain_now->frch_cfi_data) {
    return reject(_(".cfi_endproc without corresponding .cfi_startproc"));
  }
  open_frame().fde->end = dwarf_label_now();
  frchain_now->frch_cfi_data = nullptr;
  demand_empty_rest_of_line();
}

void dot_cfi_escape(int) {
  if (!advance_open_frame()) return;
  do {
    cfi_insn byte{cfi_escape_byte};
    expression(byte.value);
    add(byte);
  } while (accept_comma());
  demand_empty_rest_of_line();
}

struct pointer_complaints {
  const char *bad_encoding;
  const char *missing_value;
  const char *bad_value;
};

void parse_frame_pointer(encoded_pointer cfi_fde::*field, const pointer_complaints &complaints) {
  if (!demand_open_frame()) return;
  encoded_pointer &pointer = open_frame().fde->*field = {};
  const int64_t encoding = get_absolute_expression();
  if (encoding != DW_EH_PE_omit) {
    as_expression value;
    if (!is_supported_encoding(encoding)) return reject(complaints.bad_encoding);
    if (!accept_comma()) return reject(complaints.missing_value);
    if (!parse_pointer_value(value)) return reject(complaints.bad_value);
    pointer = {static_cast<uint8_t>(encoding), value};
  }
  demand_empty_rest_of_line();
}

void dot_cfi_personality(int) {
  parse_frame_pointer(&cfi_fde::personality,
                      {_("invalid or unsupported encoding in .cfi_personality"),
                       _(".cfi_personality requires encoding and symbol arguments"),
                       _("wrong second argument to .cfi_personality")});
}

void dot_cfi_lsda(int) {
  parse_frame_pointer(&cfi_fde::lsda, {_("invalid or unsupported encoding in .cfi_lsda"),
                                       _(".cfi_lsda requires encoding and symbol arguments"),
                                       _("wrong second argument to .cfi_lsda")});
}

void dot_cfi_val_encoded_addr(int) {
  if (!advance_open_frame()) return;
  cfi_insn address{DW_CFA_val_expression, parse_first_register(), get_absolute_expression()};
  const bool is_supported = is_supported_encoding(address.operand);
  if (!is_supported) as_bad(_("invalid or unsupported encoding in .cfi_val_encoded_addr"));
  cfi_parse_separator();
  if (!parse_pointer_value(address.value) || !is_supported) {
    return reject(_("wrong third argument to .cfi_val_encoded_addr"));
  }
  add(address);
  demand_empty_rest_of_line();
}

constexpr pseudo_op cfi_pseudo_table[] = {
    {"cfi_sections", dot_cfi_sections, 0},
    {"cfi_startproc", dot_cfi_startproc, 0},
    {"cfi_endproc", dot_cfi_endproc, 0},
    {"cfi_def_cfa", dot_cfi, DW_CFA_def_cfa},
    {"cfi_def_cfa_register", dot_cfi, DW_CFA_def_cfa_register},
    {"cfi_def_cfa_offset", dot_cfi, DW_CFA_def_cfa_offset},
    {"cfi_adjust_cfa_offset", dot_cfi, CFI_ADJUST_CFA_OFFSET},
    {"cfi_offset", dot_cfi, DW_CFA_offset},
    {"cfi_rel_offset", dot_cfi, CFI_REL_OFFSET},
    {"cfi_register", dot_cfi, DW_CFA_register},
    {"cfi_return_column", dot_cfi, CFI_RETURN_COLUMN},
    {"cfi_restore", dot_cfi, DW_CFA_restore},
    {"cfi_undefined", dot_cfi, DW_CFA_undefined},
    {"cfi_same_value", dot_cfi, DW_CFA_same_value},
    {"cfi_remember_state", dot_cfi, DW_CFA_remember_state},
    {"cfi_restore_state", dot_cfi, DW_CFA_restore_state},
    {"cfi_window_save", dot_cfi, DW_CFA_GNU_window_save},
    {"cfi_escape", dot_cfi_escape, 0},
    {"cfi_signal_frame", dot_cfi, CFI_SIGNAL_FRAME},
    {"cfi_personality", dot_cfi_personality, 0},
    {"cfi_lsda", dot_cfi_lsda, 0},
    {"cfi_val_encoded_addr", dot_cfi_val_encoded_addr, 0},
};

}  // namespace

void cfi_pop_insert() { pop_insert(cfi_pseudo_table); }

void cfi_add_CFA_def_cfa_register(unsigned reg) { add({DW_CFA_def_cfa_register, reg}); }

void cfi_finish() {
  if (frames.empty() || (!wants_eh_frame && !wants_debug_frame)) return;
  for (cfi_fde &fde : frames) {
    if (fde.end) continue;
    as_bad(_("open CFI at the end of file; missing .cfi_endproc directive"));
    fde.end = fde.start;
  }

  // This keeps the optimiser for hand-written frames away from ours.
  const scoped_restore unwatched(flag_traditional_format, true);
  if (wants_eh_frame) write_eh_frame(frames);
  if (wants_debug_frame) write_debug_frame(frames);
}
