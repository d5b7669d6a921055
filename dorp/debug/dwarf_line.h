// DWARF line information, from .file and .loc or, under --gdwarf2, about the assembly source
// itself.
//
// Rows are collected per subsection and written as .debug_line at the end. When the source has no
// .debug_info of its own, a minimal compilation unit is written to go with them.

#pragma once

#include <cstdint>

struct as_symbol;
struct frag;

/// Handles .file. Returns the name, which lasts for the run, if it made a numbered entry; else
/// null.
const char *dwarf2_directive_file(int);
void dwarf2_directive_loc(int);
void dwarf2_directive_loc_mark_labels(int);

/// Records the row, if one is due, for the instruction `size` bytes before the current location.
void dwarf2_emit_insn(int size);
void dwarf2_emit_label(as_symbol *label);

/// After a branch traded places with the instruction before it, which now fills its delay slot:
/// the branch's row, made where the branch was first placed, stands where it is now, at
/// `branch_place` (the moved instruction's former place); the slot keeps no row of its own, for a
/// stop by line must never land in it.  `bias` is the offset of a row within its instruction.
void dwarf2_move_branch_row(frag *branch_fragment, int64_t branch_where, frag *slot_fragment,
                            int64_t slot_where, int bias);

void dwarf2_finish();

// Relaxation of FT_DWARF_LINE frags.
int dwarf2dbg_estimate_size_before_relax(frag *fragment);
int dwarf2dbg_relax_frag(frag *fragment);
void dwarf2dbg_convert_frag(frag *fragment);
