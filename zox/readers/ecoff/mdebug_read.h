// The reader of ECOFF symbolic debugging information: the ".mdebug" section of a MIPS ELF file.
//
// A first pass makes one partial symbol table for each file descriptor; a table is expanded into
// full symbols, blocks and lines when a lookup needs it. Types are named by chains of auxiliary
// entries, and a type defined by a symbol is shared by every reference to that symbol, read before
// or after it, through the pending types of its file.
#pragma once

struct ecoff_debug_info;
struct ecoff_debug_swap;
struct objfile;
struct quv_section;

/// Reads the section and scans it. Throws "Error reading ECOFF debugging information: %s" when
/// the section cannot be read.
void elfmdebug_build_psymtabs(objfile *file, const ecoff_debug_swap &swap, quv_section *section);
/// Scans tables already read into `info`, which the objfile then owns.
void mdebug_build_psymtabs(objfile *file, const ecoff_debug_swap &swap, ecoff_debug_info info);
