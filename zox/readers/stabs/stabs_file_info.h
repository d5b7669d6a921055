// What the stabs reader keeps for each object file, which the ELF reader fills first: where each
// source file's contributions to the data sections start, for stabs in ELF files.

#pragma once

#include <string>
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

/// A header file whose stabs a unit includes, with the types numbered in it.
struct stabs_header_file {
  std::string name;
  int32_t instance = 0;
  std::vector<type *> types;
};

struct stabs_file_info {
  /// Newest first, as the ELF symbols were read.
  std::vector<stab_file_sections> section_list;

  CORE_ADDR text_start = 0;
  uint64_t text_length = 0;
  /// The entries, relocated, and the string table.
  std::vector<zox_byte> entries;
  std::vector<zox_byte> strings;
  std::vector<stabs_header_file> headers;

  ~stabs_file_info();
};
