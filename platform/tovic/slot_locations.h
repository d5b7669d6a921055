// Variables' locations around the branches whose delay slots the compiler fills.
//
// The compiler places the labels of its location lists between instructions as it laid them out
// before it filled the slots, so a location that the slot's instruction sets up begins at the
// label before the branch, where the register still holds something else.  Such an entry begins
// after the slot instead; where the slot only copies a register, the two instructions between
// find the value in the copy's source.  An entry that names no register that the slot writes,
// and every other use of the label (a block's range), stays.
//
// A move to or from the floating-point unit that the compiler put in the slot of a call, a return
// or a jump out of the function runs before the branch instead, where its labels still stand as
// though it ran in the slot: a location it sets up begins at the branch, after it, and one that it
// overwrites ends there.

#pragma once

#include <string>
#include <string_view>

std::string with_locations_after_filled_slots(std::string_view text);
