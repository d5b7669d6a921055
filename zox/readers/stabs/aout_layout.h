// Where the symbols of an a.out file are: what a back end of that flavour keeps as the handle's
// private data. No target vector of the object-file library has the flavour, so the debugger
// states here what its a.out reader needs of one.
#pragma once

#include <cstdint>

#include "quv/core/handle.h"

struct aout_symbol_layout : quv_format_data {
  /// Of the symbol table, from where the object begins in its file.
  int64_t symbol_position = 0;
  /// Of the string table, from the same place; 0 when the file has none.
  int64_t string_position = 0;
  unsigned entry_size = 12;
  uint64_t symbol_count = 0;
};

/// The a.out layout of a handle, or null when it has none.
const aout_symbol_layout *aout_layout(const quv *file);
