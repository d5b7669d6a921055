// What the stabs reader keeps for each object file: where its entries and strings are, its text
// range and the header files of its units. The ELF reader fills it first with where each source
// file's contributions to the data sections start, for stabs in ELF files.

#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zox/base/defs.h"

struct quv_section;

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
  /// The first of `headers` of each name and instance, by `stabs_header_key`.
  std::unordered_map<std::string, int> header_index;

  // Where the entries lie in the file, when they are read from it rather than from a section's
  // relocated contents (a.out symbol tables, COFF stab sections).
  uint64_t entry_count = 0;
  unsigned entry_size = 12;
  int64_t entries_offset = 0;
  /// Bytes of the entries at `entries_offset`; the rest are in `more_stab_sections`.
  uint64_t first_part_size = 0;
  std::vector<quv_section *> more_stab_sections;
  bool entries_in_memory = false;

  /// The sections of an a.out file that its minimal symbols belong to.
  quv_section *text_sect = nullptr;
  quv_section *data_sect = nullptr;
  quv_section *bss_sect = nullptr;

  ~stabs_file_info();
};

/// The key of a header file's name and instance in `stabs_file_info::header_index`.
inline std::string stabs_header_key(std::string_view name, int32_t instance) {
  std::string key(name);
  key += '\0';
  key += std::to_string(instance);
  return key;
}
