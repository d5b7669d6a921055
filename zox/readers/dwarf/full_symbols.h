// Expanding a unit's partial symbol table into full symbols, blocks, types and lines.

#pragma once

struct partial_symtab;

/// The read hook of every DWARF partial symbol table.
void dwarf2_psymtab_to_symtab(partial_symtab *pst);
