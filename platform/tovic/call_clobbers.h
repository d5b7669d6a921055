// Which registers a call leaves with other values than before it, and where a location in one
// of them must end when its range runs across a call.
//
// The compiler ends the range of a value in such a register after the call, past its delay
// slot.  A debugger looks up an outer frame's variables at its return address less one, in the
// delay slot, and takes a register that the callee's frame rules leave unsaid as the callee's
// own: a range that covers the delay slot shows the callee's value as the caller's.  Such a
// range ends before the delay slot instead, where the call has not yet run.

#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/tovic/compile_request.h"

/// DWARF register numbers: the general registers from 0, the floating-point ones from 32, then
/// hi and lo.
inline constexpr unsigned dwarf_register_count = 66;
using register_mask = std::bitset<dwarf_register_count>;

/// The registers whose values a call does not keep under the calling convention of `abi`.
register_mask registers_calls_clobber(target_abi abi);

/// Where a location ends: at a label put before `line`, less one instruction where
/// `back_one_slot` (the assembler puts the call's delay slot just before that line).
struct call_cut {
  size_t line;
  bool back_one_slot = false;
};

/// Where a list entry whose range runs from the label at line `from` to the label at line `to`
/// must end if its value lies in a register that calls clobber: before the delay slot of the
/// first call in the range.  Where the text fills the slot itself (`.set noreorder`) that is a
/// line of the text; where the assembler does, it is the slot that it puts after a call of one
/// instruction, and with `calls_are_macros` (code for shared objects, whose calls the assembler
/// expands) it is the call itself.  A range that begins in a delay slot ends where it begins.
/// Nothing where no call's delay slot lies in the range.
std::optional<call_cut> end_before_call(std::span<const std::string_view> lines, size_t from,
                                        size_t to, bool calls_are_macros);

/// Whether the text makes code for shared objects (`.abicalls`).
bool makes_shared_code(std::span<const std::string_view> lines);
