// Keeping the hazards of HI and LO in the compiler's code.
//
// Up to MIPS III a read of HI or LO (`mfhi`, `mflo`) must stand at least two instructions before
// the next instruction that writes either, and the compiler leaves that to the assembler, which
// keeps it only in reorder mode.  Where the code puts a write closer, other work of its straight
// run fills the distance: the first later instruction that may move up above the write goes
// first, or else an earlier one moves down past the read, and only what nothing fills is padded
// with nops.  An instruction moves only past instructions that share none of its registers, loads
// pass no store, and a store or a write of $gp, $sp, $fp or $ra moves only where a write of HI
// or LO alone passes it.
//
// The new order depends on the instructions alone.  What exists only for the debugging
// information (`.loc` and `.file` lines, frame directives, comments, labels that neither code nor
// data outside the debugging sections refers to) neither ends a run nor counts as an
// instruction, so the code is the same at every level of debugging information; labels that
// code or data refers to, other directives, branches and their delay slots, floating-point code
// that is not plainly read here, the compiler's own nops, inline assembly, and frame directives
// or locations that name HI or LO end it.  Of the instructions of a run, the heaviest chain that
// the new order keeps in order stays among those lines; a write of HI or LO weighs least, since
// it writes no register that a location names.  Each moved instruction keeps its own line in a
// row that starts no statement, and the line in force comes back after it the same way; where the
// text has debugging information, labels mark its old and new places for the locations and
// scopes to follow it (`moved_locations.h`).

#pragma once

#include <string>
#include <string_view>

struct hi_lo_hazards {
  /// Whether the compiler fills its delay slots: then a read of HI or LO may be the last
  /// instruction before any call's return, any function's entry, and the targets of its own
  /// branches, so the first two instructions at each of those are kept from writing HI or LO.
  bool slots_filled = true;
  /// MIPS I: an instruction must not use what the load before it loads, so loads stay in place.
  bool load_delays = false;
};

/// The text with every write of HI or LO at least two instructions after the last read of them.
std::string with_hi_lo_hazards_kept(std::string_view text, hi_lo_hazards hazards);
