// Reading stabs: a quick scan at load that makes a partial symbol table for each unit and the
// minimal symbols of the linker-level entries, and the full reading of a unit on demand.
//
// The entries come from an a.out symbol table, from the ".stab" section of an ELF file (relocated,
// in memory) or from the stab sections of a COFF file, which are read as one table.

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zox/base/defs.h"

struct quv_section;
struct stabs_file_info;

/// Set while the string indexes of the entries count from the start of their unit's strings, as
/// they do in stab sections; each unit opens with an N_UNDF entry giving the size of its strings.
extern int processing_acc_compilation;

/// Scans the stab section; called by the ELF reader when the file has ".stab" and ".stabstr".
void elfstab_build_psymtabs(objfile *file, quv_section *stab_section, quv_section *stabstr);
/// Scans the stab sections of a COFF file, with the text range and the string section's place.
void coffstab_build_psymtabs(objfile *file, CORE_ADDR text_address, uint64_t text_size,
                             std::span<quv_section *const> stab_sections, int64_t stabstr_offset,
                             uint64_t stabstr_size);

/// Reads the entries that the reader information places in the file, unless they are in memory
/// already, and scans them with a minimal-symbol collection of its own.
void dbx_symfile_read(objfile *file, int flags);
/// The scan over entries in memory, recording into the open minimal-symbol collection.
void read_dbx_symtab(objfile *file, stabs_file_info &info);
/// Records a minimal symbol of the kind that a stab type of a linker-level entry gives
/// (N_TEXT | N_EXT a global function, N_BSS a file-local bss symbol, ...).
void record_stab_minimal_symbol(std::string_view name, CORE_ADDR address, int type, objfile *file);

#include <memory>

struct partial_symtab;
struct symtab;

/// Reads the stabs of one unit that another format keeps (ECOFF files hold them among their local
/// symbols): each entry in order, then the end of the unit. The builder's state is this reader's
/// while it lives.
class stabs_unit_reader {
public:
  explicit stabs_unit_reader(objfile *file);
  stabs_unit_reader(const stabs_unit_reader &) = delete;
  ~stabs_unit_reader();

  void symbol(int type, int desc, CORE_ADDR value, const char *name);
  /// Ends the open unit at `end`; its primary symtab, or null when no unit was open.
  symtab *finish(CORE_ADDR end);

private:
  struct state;
  std::unique_ptr<state> state_;
};
