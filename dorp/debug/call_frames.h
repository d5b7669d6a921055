// The frame descriptions that the .cfi_* directives collect, for the writer of their sections.

#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "dorp/expr/expression.h"
#include "formats/dwarf.h"

/// Offsets of saved registers are stored as multiples of this.
constexpr int cfi_data_alignment = -4;

/// The `opcode` of one byte of .cfi_escape.
constexpr uint32_t cfi_escape_byte = 0x100;

struct cfi_insn {
  /// A DW_CFA code in its plainest form; the writer picks the variant that holds the operands.
  /// DW_CFA_val_expression stands for an encoded address.
  uint32_t opcode;
  unsigned reg = 0;
  /// An offset, a second register or a pointer encoding.
  int64_t operand = 0;
  /// The distance of an advance, the byte of an escape, or an encoded address.
  as_expression value = {};

  bool operator==(const cfi_insn &) const = default;
};

struct encoded_pointer {
  uint8_t encoding = DW_EH_PE_omit;
  as_expression value = {};

  bool present() const { return encoding != DW_EH_PE_omit; }
  bool operator==(const encoded_pointer &) const = default;
};

struct cfi_fde {
  as_symbol *start = nullptr;
  as_symbol *end = nullptr;  ///< null until .cfi_endproc
  std::vector<cfi_insn> instructions;
  encoded_pointer personality;
  encoded_pointer lsda;
  unsigned return_column = 31;
  bool signal_frame = false;
};

void write_eh_frame(const std::deque<cfi_fde> &frames);
void write_debug_frame(const std::deque<cfi_fde> &frames);
