// Keeping the hazards of HI and LO in the compiler's code.
//
// Up to MIPS III a read of HI or LO (`mfhi`, `mflo`) must stand at least two instructions before
// the next instruction that writes either, and the compiler leaves that to the assembler, which
// keeps it only in reorder mode.  Where the code puts a write closer, instructions of the same
// straight run that can change places with it take up the distance, as a list scheduler of one
// block would, and only what none can fill is padded with nops.
//
// A run is broken by every label, directive and comment, and by every instruction that is not
// plainly read here (branches and their delay slots, floating-point code, the compiler's own nops,
// inline assembly), so no instruction moves across what the line table, the location lists or the
// frame information describe, into or out of a delay slot, or past a branch target; the last
// instruction before a label stays there, since the label may bound a location that it sets up or
// overwrites.  Memory accesses keep their order among themselves: a device register is a word of
// memory too.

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
