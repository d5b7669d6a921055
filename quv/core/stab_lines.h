// Finding the source position of an address from a file's stabs.
#pragma once

#include <optional>

#include "quv/core/types.h"

struct stab_find_info;

struct stab_line_result {
  bool ok = true;  ///< False when the stabs could not be read; the error is set.
  std::optional<quv_source_location> location;
};

/// `cache` starts out null and is kept by the caller; what it points to lives in the pool.
stab_line_result _quv_stab_section_find_nearest_line(quv *file, quv_symbol_table symbols,
                                                     const quv_section *section, quv_vma offset,
                                                     stab_find_info *&cache);
