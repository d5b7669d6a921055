// Keeping the hazards of HI and LO in the compiler's code.
//
// Up to MIPS III a read of HI or LO (`mfhi`, `mflo`) must stand at least two instructions before
// the next instruction that writes either, and the compiler leaves that to the assembler, which
// keeps it only in reorder mode.  Where the code puts a write closer, the write moves down its
// straight run, past as few of the instructions after it as take up the distance, and only what
// they cannot fill is padded with nops.
//
// Only the write moves.  It writes no general or floating-point register, so moving it changes no
// variable's location at any address, and it may cross labels and `.loc` lines; every other
// instruction keeps its place among them, since a label may bound a location that the
// instructions around it set up or overwrite.  A write does not cross an instruction that reads or
// writes its operands or touches HI or LO, nor a frame directive or location that names HI or LO.
// What exists only for the debugging information (`.loc` and `.file` lines, frame directives,
// comments, labels that neither code nor data outside the debugging sections refers to) neither
// ends a run nor counts as an instruction, so the code is the same at every level of debugging
// information; labels that code or data refers to, other directives, branches and their delay
// slots, floating-point code that is not plainly read here, the compiler's own nops and inline
// assembly end it.  A moved write keeps its own line in a row that starts no statement, and the
// line in force comes back after it the same way.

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
