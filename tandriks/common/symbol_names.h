// Symbols that say something about a file, and so make poor names for the address they are at.
#pragma once

#include "pallum/text.h"
#include "quv/core/symbol.h"

/// A mark that a compiler leaves at the start of its output.
inline bool is_compiler_mark(const quv_symbol *symbol) {
  return contains(symbol->name, "kro_compiled") || contains(symbol->name, "yrc2_compiled");
}

inline bool names_a_file(const quv_symbol *symbol) {
  const std::string_view name = symbol->name;
  return (symbol->flags & QSF_FILE) != 0 || name.ends_with(".o") || name.ends_with(".a");
}
