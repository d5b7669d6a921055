// What the stabs reader keeps for each object file, which the ELF reader fills first: where each
// source file's contributions to the data sections start, for stabs in ELF files.

#pragma once

#include <vector>

#include "zox/base/defs.h"

/// The section addresses of one source file, from its "Bbss.bss", "Ddata.data" and
/// "Drodata.rodata" symbols.
struct stab_file_sections {
  const char *filename = nullptr;  ///< Null when no file symbol came first.
  int use_count = 0;
  int highest_index = -1;
  std::vector<CORE_ADDR> addresses;  ///< By section index, 0 up to `highest_index`.
};

struct stabs_file_info {
  /// Newest first, as the ELF symbols were read.
  std::vector<stab_file_sections> section_list;
};
