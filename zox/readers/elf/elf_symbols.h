// The reader of ELF symbol files: minimal symbols from the symbol tables, then the debugging
// passes, then a separate debug file when the file itself has no debugging information.

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zox/base/defs.h"

struct quv;
struct partial_symtab;

/// The build-id note of an ELF file; nothing for another file or one without the note.
std::optional<std::vector<zox_byte>> build_id_quv_get(quv *file);

/// The canonical path of a debug file under the debug-file directories whose build-id is this.
std::optional<std::string> build_id_to_debug_filename(const std::vector<zox_byte> &build_id);

/// The path below a debug-file directory that names a build-id's file: ".build-id/xx/yyyy.debug".
std::string build_id_path(std::string_view directory, const std::vector<zox_byte> &build_id);

/// Gives a stabs partial table the section offsets of its source file, from the ELF symbols.
void elfstab_offset_sections(objfile *file, partial_symtab *pst);
