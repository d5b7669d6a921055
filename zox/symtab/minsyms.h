// Minimal symbols: the linker-level symbols of an object file (a name, an address, a kind and a
// size), recorded by every reader before any debugging information and the last resort of every
// lookup.
//
// A reader collects them into chunks, then installs them into the objfile as one array sorted by
// address, with two name hash tables. Lookup by address is a binary search and a short scan back
// over symbols that should not win.

#pragma once

#include "zox/symtab/symtab.h"

enum minimal_symbol_type : uint8_t {
  mst_unknown,
  mst_text,
  mst_data,
  mst_bss,
  mst_abs,
  mst_solib_trampoline,  ///< A call stub named after the function it reaches.
  mst_file_text,
  mst_file_data,
  mst_file_bss,
};

struct minimal_symbol {
  general_symbol_info ginfo;
  ULONGEST size = 0;  ///< 0 when not known.
  /// For file-local symbols, the source file the reader found for them.
  const char *filename = nullptr;
  minimal_symbol_type type = mst_unknown;
  bool target_flag_1 = false;  ///< The architecture's marks (MIPS16 functions on MIPS).
  bool target_flag_2 = false;
  minimal_symbol *hash_next = nullptr;
  minimal_symbol *demangled_hash_next = nullptr;
};

inline CORE_ADDR msymbol_address(const minimal_symbol *msymbol) {
  return msymbol->ginfo.value.address;
}
inline const char *msymbol_linkage_name(const minimal_symbol *msymbol) {
  return msymbol->ginfo.name;
}

// Collecting, one collection at a time.
void init_minimal_symbol_collection();
/// Frees what was collected and not installed.
void discard_minimal_symbols();
/// Starts a collection and discards what is left of it at the end of the scope.
class [[nodiscard]] minimal_symbol_reader {
public:
  minimal_symbol_reader() { init_minimal_symbol_collection(); }
  minimal_symbol_reader(const minimal_symbol_reader &) = delete;
  ~minimal_symbol_reader() { discard_minimal_symbols(); }
};

/// The section index follows from the type: text, data or bss of the objfile.
minimal_symbol *prim_record_minimal_symbol(std::string_view name, CORE_ADDR address,
                                           minimal_symbol_type type, objfile *file);
minimal_symbol *prim_record_minimal_symbol_and_info(std::string_view name, CORE_ADDR address,
                                                    minimal_symbol_type type, int section,
                                                    struct quv_section *quv_section, objfile *file);
/// Null when the name is one that is never recorded (compiler markers).
minimal_symbol *prim_record_minimal_symbol_full(std::string_view name, bool copy_name,
                                                CORE_ADDR address, minimal_symbol_type type,
                                                int section, struct quv_section *quv_section,
                                                objfile *file);
/// Moves the collection into the objfile, merging with what it has.
void install_minimal_symbols(objfile *file);
/// Sorts again after relocation and rebuilds the hash tables.
void msymbols_sort(objfile *file);

unsigned msymbol_hash(std::string_view name);
/// Ignores white space and stops at a '(' outside it.
unsigned msymbol_hash_iw(std::string_view name);

/// An objfile is searched when `objf` is null, is it, or is served by it.
minimal_symbol *lookup_minimal_symbol(std::string_view name, const char *sfile, objfile *objf);
minimal_symbol *lookup_minimal_symbol_text(std::string_view name, objfile *objf);
minimal_symbol *lookup_minimal_symbol_by_pc_name(CORE_ADDR pc, std::string_view name,
                                                 objfile *objf);
minimal_symbol *lookup_minimal_symbol_solib_trampoline(std::string_view name, objfile *objf);
minimal_symbol *lookup_minimal_symbol_and_objfile(std::string_view name, objfile **found_in);
objfile *msymbol_objfile(const minimal_symbol *msymbol);

/// The best symbol at or before `pc` within `section` (null: the section of `pc`).
minimal_symbol *lookup_minimal_symbol_by_pc_section(CORE_ADDR pc, obj_section *section);
minimal_symbol *lookup_minimal_symbol_by_pc(CORE_ADDR pc);
minimal_symbol *lookup_solib_trampoline_symbol_by_pc(CORE_ADDR pc);
CORE_ADDR find_solib_trampoline_target(frame_info *frame, CORE_ADDR pc);

/// The objfile's minimal symbols in address order, without the terminator.
std::span<minimal_symbol> objfile_msymbols(const objfile *file);
