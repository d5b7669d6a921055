// Finding the source position of an address or a symbol from a file's DWARF.
//
// Each reader keeps what it has read in a cache, which starts out null and is kept by the caller.
// What it points to lives in the handle's pool, so closing the handle is all the cleaning up.
// `symbols` are used to relocate the debugging sections of an unlinked object; when empty, the
// file's own are read.
#pragma once

#include <optional>

#include "quv/core/types.h"

class dwarf1_stash;
class dwarf2_stash;

/// From the ".debug" and ".line" sections of DWARF 1.
std::optional<quv_source_location>
_quv_dwarf1_find_nearest_line(quv *file, const quv_section *section, quv_symbol_table symbols,
                              quv_vma offset, dwarf1_stash *&cache);

/// From DWARF 2 or 3, in the file itself or in the debug file that it links to. Either the function
/// or the file and line may be missing from the answer.
std::optional<quv_source_location>
_quv_dwarf2_find_nearest_line(quv *file, const quv_section *section, quv_symbol_table symbols,
                              quv_vma offset, dwarf2_stash *&cache);

/// The file and line at which a function or a variable is declared.
std::optional<quv_source_location> _quv_dwarf2_find_line(quv *file, quv_symbol_table symbols,
                                                         const quv_symbol *symbol,
                                                         dwarf2_stash *&cache);

/// Where the inlined function of the last address lookup was called; each call steps further out.
std::optional<quv_source_location> _quv_dwarf2_find_inliner_info(dwarf2_stash *cache);
