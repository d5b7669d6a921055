// The DWARF reader's entry points and the state it keeps for each object file.
//
// A symbol-file reader asks `dwarf2_has_info`, which locates the sections and makes the state
// current; then `dwarf2_build_psymtabs` reads every section it uses once and makes a partial
// symbol table for each unit.  Units are expanded into full symbols later, on demand.  A section
// may be compressed ("ZLIB", a big-endian 64-bit size, then zlib streams) whatever its name.

#pragma once

#include <cstdint>
#include <string_view>

#include "pallum/bytes.h"
#include "zox/base/defs.h"

struct quv_section;
struct dwarf2_cu_state;
struct partial_symtab;
struct type_hash_table;

/// One DWARF section of one object file.
struct dwarf2_section_info {
  quv_section *section = nullptr;    ///< Null when the file has none.
  const zox_byte *buffer = nullptr;  ///< The contents once read.
  uint64_t size = 0;                 ///< Uncompressed, once read.
  bool mapped = false;               ///< `buffer` lies in a mapping of the file.
  bool read = false;

  byte_span contents() const { return buffer ? byte_span(buffer, size) : byte_span(); }
};

/// One compilation unit of ".debug_info", or type unit of ".debug_types".
struct dwarf2_per_cu_data {
  uint32_t offset = 0;  ///< Of its header in its section.
  uint32_t length = 0;  ///< With its initial length.
  bool queued = false;
  bool load_all_dies = false;
  bool from_debug_types = false;
  /// On the file's `cache_chain`; it may stay there a while after its DIEs are freed.
  bool on_cache_chain = false;
  dwarf2_cu_state *cu = nullptr;         ///< While its DIEs are loaded.
  type_hash_table *type_hash = nullptr;  ///< The types made for its DIEs, kept when unloaded.
  partial_symtab *psymtab = nullptr;
  objfile *file = nullptr;  ///< Whose pool holds it.
};

/// Returns true when the object file has both ".debug_info" and ".debug_abbrev", and makes the
/// file's fresh reader state current.
bool dwarf2_has_info(objfile *file);

/// Reads the sections and makes the partial symbol tables; right after `dwarf2_has_info`.
/// `mainline` is set for the main symbol file.
void dwarf2_build_psymtabs(objfile *file, bool mainline);

/// Frees what the reader holds for the file beyond its pool: the cached units.
void dwarf2_free_objfile(objfile *file);

/// What the call-frame unwinder reads.  `name` is ".eh_frame" or ".debug_frame".
struct dwarf2_frame_section {
  quv_section *section = nullptr;
  const zox_byte *buffer = nullptr;
  uint64_t size = 0;
};
dwarf2_frame_section dwarf2_get_section_info(objfile *file, std::string_view name);

/// The object file that owns a unit: the one a separate debug file serves.
objfile *dwarf2_per_cu_objfile(const dwarf2_per_cu_data *unit);
/// The unit's address size in bytes, from its header.
int dwarf2_per_cu_addr_size(const dwarf2_per_cu_data *unit);

/// Whether `section_name` is "." or ".z" followed by `name`: ("debug_info" matches
/// ".zdebug_info").
bool section_is_p(std::string_view section_name, std::string_view name);
