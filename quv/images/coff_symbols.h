// Questions about COFF symbols and sections.
//
// No target vector has the COFF flavour, so whatever handle is asked about, the answer is that the
// symbol or section is not a COFF one.
#pragma once

#include "quv/core/error.h"

struct coff_auxent;
struct coff_symbol;
struct coff_syment;

/// What selects one copy of a section that several inputs hold.
struct coff_comdat_info {
  const char *name;
  long symbol;
};

inline coff_symbol *coff_symbol_from(const quv *, const quv_symbol *) { return nullptr; }

inline const coff_comdat_info *quv_coff_get_comdat_section(const quv *, const quv_section *) {
  return nullptr;
}

/// A symbol's raw entry, and one of the auxiliary entries that follow it.
inline bool quv_coff_get_syment(const quv *, const quv_symbol *, coff_syment &) {
  return quv_fail(quv_error_invalid_operation);
}
inline bool quv_coff_get_auxent(const quv *, const quv_symbol *, int, coff_auxent &) {
  return quv_fail(quv_error_invalid_operation);
}
