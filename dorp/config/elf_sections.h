// The ELF layer's own view of its section directives and of section groups.
// What the rest of the assembler needs of them is in elf_format.h.

#pragma once

void obj_elf_popsection(int);
void obj_elf_previous(int);
void obj_elf_subsection(int);
void obj_elf_text(int);
void obj_elf_data(int);
void obj_elf_struct(int);

/// Adds a group section for each group name that the source used. The symbol table must be final.
void elf_make_group_sections();
