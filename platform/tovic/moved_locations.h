// Variables' locations and the ranges of blocks and inlined calls where the rewrite of HI and LO
// hazards moved an instruction.
//
// An instruction that writes a register and changes places changes what the register holds
// between its old place and its new one, and the compiler's labels still say what it meant
// there.  The rewrite marks both places with labels; every entry of a location list that reads
// such a register loses the part of its range between them, so that a variable is at worst
// without a location for an instruction or two, never shown with another value.
//
// A moved instruction belongs to the blocks and inlined calls that it belonged to where the
// compiler put it: a range list that covers its new place but not its old one leaves a hole for
// it, and one that covers its old place but not its new one gains it.  A block or call given by
// its first and end address gains or loses the instruction where it stands at an end of it; one
// that it moved into the middle of, or out of from further than its end, takes a list of ranges.
// A variable that has one location for its whole scope is claimed there wherever the scope gains
// an instruction, and wherever a moved instruction changes its register inside the scope: such a
// location is hidden, and the variable shows as optimized out.
//
// A debugger shows a stop in the line of the last row that starts a statement.  Where that row
// may be another scope's than a moved instruction's, the instruction's own row starts one, and
// the statement in force comes back after it.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/tovic/call_clobbers.h"

struct moved_span {
  register_mask registers;  ///< That the moved instruction writes.
  std::string at;           ///< The label right before the instruction where it now is.
  std::string past;         ///< The label right after it.
  std::string was;          ///< The label where it was.
};

/// The text with every list entry cut out of the code between the old and the new place of each
/// moved instruction that writes a register it reads (an entry whose expression does not read
/// counts as reading every register), and with the ranges of blocks and inlined calls keeping
/// each moved instruction where it belongs.
std::string with_debugging_kept_at_moves(std::string_view text,
                                         const std::vector<moved_span> &spans);
