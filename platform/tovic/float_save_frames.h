// Call-frame rules for the floating-point registers that a prologue saves, where each is 64 bits.
//
// Under n32 and n64 a floating-point register holds a whole double, and `sdc1 $fN` saves all of
// it.  The compiler describes each such save as it would a pair of 32-bit registers: $fN and
// $fN+1, a word apart, so that a reader finds the caller's $fN in the wrong place, takes $fN+1
// (which may not be saved at all) from the save slot of $fN, and so on.  Each of those pairs of
// rules is made one rule, for the register that the store names at the slot it stores to.  A
// function whose rules do not pair with its stores is left as it is.

#pragma once

#include <string>
#include <string_view>

/// The text with one rule for each 64-bit floating-point register that a prologue saves.
std::string with_float_save_rules(std::string_view text);
