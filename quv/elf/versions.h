// Symbol versions: the definitions and needs of a dynamic object.
//
// The records are the same in both classes. A converter's span begins at the record and may be
// longer; only the fields of the file's form are converted.
#pragma once

#include "quv/elf/object.h"

elf_internal_verdef _quv_elf_swap_verdef_in(const quv *file, byte_span record);
elf_internal_verdaux _quv_elf_swap_verdaux_in(const quv *file, byte_span record);
elf_internal_verneed _quv_elf_swap_verneed_in(const quv *file, byte_span record);
elf_internal_vernaux _quv_elf_swap_vernaux_in(const quv *file, byte_span record);
uint16_t _quv_elf_swap_versym_in(const quv *file, byte_span record);

void _quv_elf_swap_verdef_out(const quv *file, const elf_internal_verdef &, mutable_byte_span);
void _quv_elf_swap_verdaux_out(const quv *file, const elf_internal_verdaux &, mutable_byte_span);
void _quv_elf_swap_verneed_out(const quv *file, const elf_internal_verneed &, mutable_byte_span);
void _quv_elf_swap_vernaux_out(const quv *file, const elf_internal_vernaux &, mutable_byte_span);
void _quv_elf_swap_versym_out(const quv *file, uint16_t version, mutable_byte_span);

/// Reads the handle's `verdef` and `verref`. With `default_imported_symver` one more definition,
/// named after the shared object, takes the first free index.
bool _quv_elf_slurp_version_tables(quv *file, bool default_imported_symver);

/// Reads them unless that has been done.
bool elf_need_version_tables(quv *file);

/// Prints the program headers, the dynamic section and the versions.
bool _quv_elf_print_private_quv_data(quv *file, FILE *stream);
