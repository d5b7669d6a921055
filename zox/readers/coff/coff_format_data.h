// What a back end of the COFF flavour keeps as the handle's private data, as the debugger's COFF
// reader needs it: where the symbol table is, the sizes of its entries, the target's type-word
// layout, and the operations that turn external entries into host form.
//
// No target vector of the object-file library has the flavour; one that is added fills this
// record (or a class derived from it) as the handle's `tdata`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/coff.h"
#include "pallum/bytes.h"
#include "quv/core/handle.h"

/// The name of a symbol or a file: inline, or an offset into the string table.
struct coff_entry_name {
  std::string inline_name;  ///< Up to its first NUL.
  std::optional<uint64_t> string_offset;
};

/// An auxiliary entry with what the reader takes from it besides the common host form. A section
/// symbol's length is the host form's `x_size`.
struct coff_aux_record {
  coff_auxent aux;
  uint64_t line_number_pointer = 0;  ///< Of a function: its entries' file position.
  coff_entry_name file_name;         ///< Of a C_FILE symbol.
};

struct coff_format_data : quv_format_data {
  int64_t symbol_table_position = 0;
  unsigned symbol_entry_size = 18;
  unsigned aux_entry_size = 18;
  unsigned line_entry_size = 6;
  coff_type_fields type_fields = coff_standard_type_fields;

  void (*swap_sym_in)(const quv *file, byte_span external, coff_syment &symbol,
                      coff_entry_name &name) = nullptr;
  /// The meaning of an auxiliary entry depends on its symbol's type and class, its place among
  /// the symbol's entries and their count.
  void (*swap_aux_in)(const quv *file, byte_span external, unsigned type, int sclass, int index,
                      int count, coff_aux_record &record) = nullptr;
  void (*swap_lineno_in)(const quv *file, byte_span external, coff_line_number &line) = nullptr;
};

/// The COFF private data of a handle, or null when it has none.
inline const coff_format_data *quv_coff_data(const quv *file) {
  return dynamic_cast<const coff_format_data *>(file->tdata.get());
}
