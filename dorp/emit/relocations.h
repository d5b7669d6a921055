// The writer's work on fixups: choosing their symbols, applying those whose value is known, and
// turning the others into relocations. The functions are declared in the order of their use.

#pragma once

struct quv_section;

/// Works out the places and the targets of the .reloc directives.
void resolve_explicit_relocs();

/// Moves references from local symbols to their sections' symbols wherever that is safe, so that
/// local labels need not be in the symbol table.
void adjust_reloc_syms(quv_section *section);

/// Applies the fixups that need no relocation, and marks the symbols of the others as used.
void fix_segment(quv_section *section);

/// Hands the relocations to the output file. The symbol table must be complete.
void write_relocs(quv_section *section);
