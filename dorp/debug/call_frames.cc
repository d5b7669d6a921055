#include "dorp/debug/call_frames.h"

#include <algorithm>

#include "dorp/debug/dwarf_output.h"
#include "dorp/debug/eh_frame.h"
#include "dorp/directives/data.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "quv/core/quv.h"

namespace {

constexpr uint8_t cie_version = 1;
constexpr unsigned code_alignment = 1;
constexpr int eh_frame_entry_alignment = 2;

using instruction_list = std::span<const cfi_insn>;

int pointer_size() { return quv_get_arch_size(stdoutput) / 8; }

int encoding_size(uint8_t encoding, int absolute_size = pointer_size()) {
  if (encoding == DW_EH_PE_omit) return 0;
  switch (encoding & DW_EH_PE_SIZE_MASK) {
  case DW_EH_PE_udata2: return 2;
  case DW_EH_PE_udata4: return 4;
  case DW_EH_PE_udata8: return 8;
  default: return absolute_size;
  }
}

// Instructions.

void output_advance(const as_expression &distance) {
  as_expression known = distance;
  if (resolve_expression(known) && known.X_op == as_operator::constant) {
    return emit_cfa_advance(known.X_add_number);
  }
  uint8_t *opcode = frag_more(1);
  emit_relaxed_cfa_advance(opcode, make_expr_symbol(distance), code_alignment);
}

void emit_opcode_and_register(uint8_t opcode, unsigned reg) {
  frag_append_1_char(opcode);
  emit_uleb128(reg);
}

/// For the instructions that have room for a small register number in the opcode.
void emit_packed_register(uint8_t packed_opcode, uint8_t extended_opcode, unsigned reg) {
  if (reg > DW_CFA_OPERAND_MASK) return emit_opcode_and_register(extended_opcode, reg);
  frag_append_1_char(packed_opcode | reg);
}

/// A negative offset is factored, for the "_sf" variant of the opcode.
void emit_cfa_offset(int64_t offset) {
  offset < 0 ? emit_sleb128(offset / cfi_data_alignment) : emit_uleb128(offset);
}

void output_saved_register(unsigned reg, int64_t factored_offset) {
  if (factored_offset < 0) {
    emit_opcode_and_register(DW_CFA_offset_extended_sf, reg);
    emit_sleb128(factored_offset);
  } else {
    emit_packed_register(DW_CFA_offset, DW_CFA_offset_extended, reg);
    emit_uleb128(factored_offset);
  }
}

void output_encoded_address(const cfi_insn &instruction) {
  const uint8_t encoding = instruction.operand;
  const int size = encoding_size(encoding, mips_dwarf2_addr_size());
  emit_opcode_and_register(DW_CFA_val_expression, instruction.reg);
  if (encoding == DW_EH_PE_absptr) {
    emit_uleb128(1 + size);
    frag_append_1_char(DW_OP_addr);
  } else {
    emit_uleb128(2 + size);
    frag_append_1_char(DW_OP_GNU_encoded_addr);
    frag_append_1_char(encoding);
  }
  emit_expr(instruction.value, size);
}

void output_cfi_insn(const cfi_insn &instruction) {
  const auto &[opcode, reg, operand, value] = instruction;
  switch (opcode) {
  case DW_CFA_advance_loc: return output_advance(value);
  case DW_CFA_def_cfa:
    emit_opcode_and_register(operand < 0 ? DW_CFA_def_cfa_sf : DW_CFA_def_cfa, reg);
    return emit_cfa_offset(operand);
  case DW_CFA_def_cfa_offset:
    frag_append_1_char(operand < 0 ? DW_CFA_def_cfa_offset_sf : DW_CFA_def_cfa_offset);
    return emit_cfa_offset(operand);
  case DW_CFA_offset: return output_saved_register(reg, operand / cfi_data_alignment);
  case DW_CFA_restore: return emit_packed_register(DW_CFA_restore, DW_CFA_restore_extended, reg);
  case DW_CFA_def_cfa_register:
  case DW_CFA_undefined:
  case DW_CFA_same_value: return emit_opcode_and_register(opcode, reg);
  case DW_CFA_register: emit_opcode_and_register(opcode, reg); return emit_uleb128(operand);
  case DW_CFA_val_expression: return output_encoded_address(instruction);
  case cfi_escape_byte: return emit_expr(value, 1);
  default: return frag_append_1_char(opcode);
  }
}

// Entries.

bool can_be_in_cie(const cfi_insn &instruction) {
  return instruction.opcode != DW_CFA_advance_loc && instruction.opcode != DW_CFA_remember_state &&
         instruction.opcode != cfi_escape_byte && instruction.opcode != DW_CFA_val_expression;
}

bool is_shareable(const cfi_insn &instruction) {
  return instruction.opcode != DW_CFA_restore_state && instruction.opcode != DW_CFA_GNU_window_save;
}

/// What frames have in common.
struct cfi_cie {
  unsigned return_column;
  bool signal_frame;
  encoded_pointer personality;
  uint8_t lsda_encoding;
  instruction_list instructions;
  as_symbol *start = nullptr;

  bool can_serve_as(const cfi_cie &wanted) const {
    return return_column == wanted.return_column && signal_frame == wanted.signal_frame &&
           personality == wanted.personality && lsda_encoding == wanted.lsda_encoding &&
           std::ranges::equal(instructions, wanted.instructions) &&
           std::ranges::all_of(instructions, is_shareable);
  }
};

/// Writes to the current section, which is .eh_frame or .debug_frame.
class frame_writer {
public:
  explicit frame_writer(bool is_eh_frame)
      : is_eh_frame_(is_eh_frame),
        format_(is_eh_frame ? dwarf2_format::dwarf32 : mips_dwarf2_format(now_seg)),
        entry_alignment_(is_eh_frame ? eh_frame_entry_alignment : quv_log2(address_size_)) {}

  void write(const std::deque<cfi_fde> &frames, int section_alignment) {
    record_alignment(now_seg, section_alignment);
    for (const cfi_fde &fde : frames) {
      output_fde(fde, select_cie_for_fde(fde),
                 &fde == &frames.back() ? section_alignment : entry_alignment_);
    }
  }

private:
  const cfi_cie &select_cie_for_fde(const cfi_fde &fde) {
    cfi_cie wanted{
        fde.return_column,
        fde.signal_frame,
        is_eh_frame_ ? fde.personality : encoded_pointer(),
        is_eh_frame_ ? fde.lsda.encoding : uint8_t{DW_EH_PE_omit},
        {fde.instructions.begin(), std::ranges::find_if_not(fde.instructions, can_be_in_cie)}};
    for (const cfi_cie &cie : cies_) {
      if (cie.can_serve_as(wanted)) return cie;
    }
    output_cie(wanted);
    return cies_.emplace_front(wanted);
  }

  void output_cie(cfi_cie &cie) const {
    cie.start = dwarf_label_now();
    length_field length(format_);
    emit_number(is_eh_frame_ ? 0 : DW64_CIE_ID, dwarf_offset_size(format_));
    frag_append_1_char(cie_version);
    emit_c_string(is_eh_frame_ ? augmentation_of(cie) : "");
    emit_uleb128(code_alignment);
    emit_sleb128(cfi_data_alignment);
    frag_append_1_char(cie.return_column);
    if (is_eh_frame_) output_augmentation_data(cie);
    finish_entry(length, cie.instructions, entry_alignment_);
  }

  static std::string augmentation_of(const cfi_cie &cie) {
    std::string letters = "z";
    if (cie.personality.present()) letters += 'P';
    if (cie.lsda_encoding != DW_EH_PE_omit) letters += 'L';
    return letters + (cie.signal_frame ? "RS" : "R");
  }

  void output_augmentation_data(const cfi_cie &cie) const {
    const bool has_lsda = cie.lsda_encoding != DW_EH_PE_omit;
    const int personality_size = encoding_size(cie.personality.encoding);
    emit_uleb128(cie.personality.present() + personality_size + has_lsda + 1);
    if (cie.personality.present()) {
      frag_append_1_char(cie.personality.encoding);
      emit_expr(cie.personality.value, personality_size);
    }
    if (has_lsda) frag_append_1_char(cie.lsda_encoding);
    frag_append_1_char(address_size_ == 8 ? DW_EH_PE_sdata8 : DW_EH_PE_sdata4);
  }

  void output_fde(const cfi_fde &fde, const cfi_cie &cie, int alignment) const {
    length_field length(format_);
    if (is_eh_frame_) {
      emit_distance(cie.start, length.start(), dwarf_offset_size(format_));
    } else {
      emit_address(cie.start, dwarf_offset_size(format_));
    }
    emit_address(fde.start, address_size_);
    emit_distance(fde.start, fde.end, address_size_);
    if (is_eh_frame_) {
      emit_uleb128(encoding_size(fde.lsda.encoding));
      if (fde.lsda.present()) emit_expr(fde.lsda.value, encoding_size(fde.lsda.encoding));
    }
    finish_entry(length, std::span(fde.instructions).subspan(cie.instructions.size()), alignment);
  }

  static void finish_entry(length_field &length, instruction_list instructions, int alignment) {
    for (const cfi_insn &instruction : instructions) output_cfi_insn(instruction);
    frag_align(alignment, DW_CFA_nop, 0);
    length.close();
  }

  const int address_size_ = mips_dwarf2_addr_size();
  const bool is_eh_frame_;
  const dwarf2_format format_;
  const int entry_alignment_;
  std::deque<cfi_cie> cies_;  ///< newest first
};

}  // namespace

void write_eh_frame(const std::deque<cfi_fde> &frames) {
  subseg_new(".eh_frame", 0)->flags = SEC_ALLOC | SEC_LOAD | SEC_READONLY | SEC_DATA;
  frame_writer(true).write(frames, quv_log2(pointer_size()));
}

void write_debug_frame(const std::deque<cfi_fde> &frames) {
  enter_debug_section(".debug_frame");
  frame_writer(false).write(frames, quv_log2(mips_dwarf2_addr_size()));
}
