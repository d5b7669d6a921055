// The .cfi_* directives, which describe call frames for .eh_frame and .debug_frame.

#pragma once

/// Adds the directives to the table.
void cfi_pop_insert();

/// Adds an instruction to the frame that is open in the current subsection.
void cfi_add_CFA_def_cfa_register(unsigned reg);

/// Writes the frames collected.
void cfi_finish();
