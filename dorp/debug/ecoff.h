// ECOFF symbolic debugging information, which -mdebug selects in place of DWARF and stabs sections.
//
// Nothing here is called unless `mips_flag_mdebug` is set. The per-symbol state is part of
// `elf_symbol_data`, and .extern, which works either way, is in dorp/directives/symbols.h.

#pragma once

#include <cstdint>
#include <string_view>

struct as_symbol;
struct frag;

/// Whether the source has used the ECOFF debugging directives or stabs.
inline bool ecoff_debugging_seen = false;

/// Adds .def, .ent, .frame and the others to the directive table, right after the ELF directives.
void ecoff_pop_insert();
void ecoff_read_begin_hook();

/// Called for every symbol that gets an object-file symbol.
void ecoff_symbol_new_hook(as_symbol *symbol);
/// Called for .file with a name alone, and for .appfile.
void ecoff_new_file(std::string_view name, bool is_appfile);
/// Called before each instruction when `debug_type` is ECOFF.
void ecoff_generate_asm_lineno();
/// Moves the latest line entry, if it is at the old place, to the current location.
void ecoff_fix_loc(frag *old_frag, uint64_t old_offset);
/// Records a stab, reading its value from `input_line_pointer`. `kind` is 's', 'n' or 'd'.
void ecoff_stab(int kind, std::string_view string, int type, int other, int desc);

/// Called for every symbol that the writer considers for the symbol table.
void ecoff_frob_symbol(as_symbol *symbol);
/// Lays the tables out and writes them to .mdebug. Called after the relocations have been made and
/// before any section's contents are written.
void ecoff_write_mdebug();

// For back ends that generate code with a GP prologue; this one does not.
/// Sets the open procedure's GP prologue size, which must fit in eight bits, and marks GP as used.
void ecoff_set_gp_prolog_size(int size);
as_symbol *ecoff_get_cur_proc_sym();
bool ecoff_no_current_file();
/// Gives a symbol's clone the original's debugging state.
void ecoff_symbol_clone_hook(as_symbol *clone, as_symbol *original);
