// Variables' locations where the rewrite of HI and LO hazards moved an instruction.
//
// An instruction that writes a register and changes places changes what the register holds
// between its old place and its new one, and the compiler's labels still say what it meant
// there.  The rewrite marks both places with labels; every entry of a location list that reads
// such a register loses the part of its range between them, so that a variable is at worst
// without a location for an instruction or two, never shown with another value.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/tovic/call_clobbers.h"

struct moved_span {
  register_mask registers;  ///< That the moved instruction writes.
  std::string at_new_place;  ///< The label after the instruction where it now is.
  std::string at_old_place;  ///< The label where it was.
};

/// The text with every list entry cut out of the code between the labels of each span whose
/// registers it reads; an entry whose expression does not read counts as reading all of them.
std::string with_locations_clipped_at_moves(std::string_view text,
                                            const std::vector<moved_span> &spans);
