// Converting a COFF symbol table into the debugging-information model: files, functions with
// their lines and blocks, variables, parameters, typedefs and tagged types.
//
// The reader asks its questions about symbols through `coff_symbol_source`, which the object
// library answers for the handles it reads; COFF numbers every auxiliary entry as a symbol of its
// own, and tags are found by those numbers, so the reader keeps both counts as it goes.

#pragma once

#include <memory>
#include <span>

#include "formats/coff.h"
#include "quv/core/types.h"
#include "tandriks/debug_info/model.h"

/// What the reader needs to know of a file's COFF symbols beyond the generic symbol.
class coff_symbol_source {
public:
  virtual ~coff_symbol_source() = default;
  /// False, with the library's error code set, when the symbol is not a COFF one.
  virtual bool syment(const quv_symbol *symbol, coff_syment &entry) = 0;
  virtual bool auxent(const quv_symbol *symbol, int index, coff_auxent &entry) = 0;
  /// A function's line-number table; empty when it has none.
  virtual std::span<const coff_line_number> line_numbers(const quv_symbol *symbol) = 0;
  virtual coff_type_fields type_fields() const = 0;
};

/// The object library's answers for `file`.
std::unique_ptr<coff_symbol_source> library_coff_symbols(quv *file);

/// False after a message; the model then holds what was converted before.
bool parse_coff(std::span<quv_symbol *const> symbols, debug_handle &model,
                coff_symbol_source &source);
