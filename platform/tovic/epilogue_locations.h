// Locations that hold only where the function's own code has set up the registers they read.
//
// The compiler describes a value in the frame by $sp or $fp plus an offset, and a value in a
// saved register by that register, from the function's first instruction to its last.  Before
// the prologue has moved $sp down (or copied it into $fp) such a location reads the caller's
// frame, and before the prologue has stored an incoming value in its slot it reads whatever the
// slot held; through the epilogue, which reloads the saved registers ($fp among them) and frees
// the frame, it reads the caller's register or the words above the frame.  A reader would show
// the caller's value as the function's, or a watchpoint stop where nothing was written.  So a
// location that reads such a register says nothing up to where the straight code from the
// function's entry sets the register up (a slot that the prologue stores in, up to the
// prologue's end), nor from the instruction that gives the register back to the return's delay
// slot; it holds again in the code past the return, which branches from the body reach.
//
// An epilogue gives back a register that calls keep where it loads the register from the stack
// word that the straight code from the function's entry saved it in, or where it does so in the
// straight code before the function's return; it gives back $sp where it moves $sp up just
// before the return or in the return's delay slot.  Which instructions may run after such a one
// is followed over the function's branches, as far as the function's own labels tell: a jump
// through a register other than $ra or $t9 may reach every label that a jump table names.  Where
// the assembler fills delay slots (`.set reorder`) an instruction may move past the branch after
// it, and the location ends before the instruction instead of after it, or begins after the
// branch.

#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tovic/call_clobbers.h"
#include "platform/tovic/location_expression.h"

/// The text with each entry of a location list that reads $sp, $fp or a register that an
/// epilogue gives back (`DW_OP_fbreg` reading both $sp and $fp, either of which a frame base is)
/// cut out of the code where the register holds the caller's value, and an entry for a slot that
/// the prologue stores in out of the code before the value is there.  `kept` are the registers
/// that calls keep.
std::string with_locations_ended_in_epilogues(std::string_view text, const register_mask &kept);

/// By the line of each instruction of `lines` where the prologue has not set up some registers
/// yet, or an epilogue has given them back (that the code before it may have run), those
/// registers.
std::map<size_t, register_mask> registers_unset(std::span<const std::string_view> lines,
                                                const register_mask &kept);

/// The registers that an expression holds its value in or takes an address from, `DW_OP_fbreg`
/// counting as both $sp and $fp; nothing where its operations do not read.
std::optional<register_mask> registers_located_by(const std::vector<expression_item> &items);
