// What a handle of the ECOFF flavour keeps as its private data: its back end's external form of
// the symbolic information and the tables read from the file.
//
// No target vector of this library has that flavour; one that is added keeps this record as the
// handle's `tdata`, and the debugger's ECOFF reader finds it there.
#pragma once

#include "quv/core/handle.h"
#include "quv/ecoff/records.h"

struct ecoff_format_data : quv_format_data {
  /// The back end's swap table; its `read_debug_info` reads the whole symbol table of the file
  /// when given no section.
  const ecoff_debug_swap *debug_swap = nullptr;
  ecoff_debug_info debug_info;
};

/// The ECOFF private data of a handle, or null when it has none.
inline ecoff_format_data *quv_ecoff_data(const quv *file) {
  return dynamic_cast<ecoff_format_data *>(file->tdata.get());
}
