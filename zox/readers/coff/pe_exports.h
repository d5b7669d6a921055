// The exported functions and data of a PE image, which name its code when it has no COFF symbol
// table.  The export directory is read from the image's bytes, every offset checked against them.

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pallum/bytes.h"
#include "zox/base/defs.h"

struct pe_export {
  std::string name;
  uint32_t rva = 0;
};

/// A section whose exports are recorded.
struct pe_section_range {
  std::string name;  ///< ".text", ".data" or ".bss".
  uint32_t start = 1;
  uint32_t end = 0;  ///< Exclusive; [1, 0) when the image has no such section.
};

struct pe_export_table {
  std::string dll_name;  ///< Up to its first '.'.
  std::vector<pe_export> exports;
  pe_section_range sections[3] = {{".text"}, {".data"}, {".bss"}};
};

/// The exports of an image; nothing when it has none or they cannot be read.  `pe32plus` for
/// the 64-bit layout of the optional header.
std::optional<pe_export_table> read_pe_export_table(byte_span image, bool pe32plus);

/// 0 for ".text", 1 for ".data", 2 for ".bss", -1 for any other name.
int read_pe_section_index(std::string_view name);

/// Records two minimal symbols for each export in one of the three sections: "DLL!name" and
/// "name".  Into the collection that the caller has open.
void read_pe_exported_syms(objfile *file);
