// Locations that a DWARF 3 debugger reads as the compiler meant them.
//
// The compiler describes a function's frame base as a register (DW_OP_reg29), which names where
// a value lives but is no address; collecting a frame's locals at a tracepoint needs an address
// expression, so each becomes the register plus nothing (DW_OP_breg29 0).
//
// Asked for DWARF 3, the compiler still describes values that it computes (a global shrunk to a
// flag and scaled back, a constant, a register masked to its low half, a parameter's value at
// entry) and drops only the marker that would say so, which DWARF 3 lacks: what remains reads as
// an address.  Such a location, or such a piece of one, is left empty instead, which says that
// the value was not kept; a list entry that is left with nothing is dropped.
//
// DWARF lists the pieces of a value in the order of its bytes in memory.  The compiler does so for
// a number that it split over registers (a long long in two, a long double in two 64-bit ones)
// where it names the argument registers themselves or registers it computed the value in, but a
// copy that it makes of an argument at the entry it may list the other way round on a big-endian
// target: there the pieces of a parameter in registers that still hold an argument are put in
// the order of the registers that the calling convention filled (`function_code.h`).  A value
// made of the same registers in another order (two int parameters joined into a long long, the
// halves of one swapped) is listed as such a copy is.  Where the compiler's intermediate text
// says that the function gives a variable a value made of its arguments' bits (for a local, any
// local of the function), whether the pieces are a copy or a rearrangement cannot be known, and
// a variable whose pieces hold arguments out of that order is left empty; so is such a local
// where the intermediate text is not read.  On a little-endian target the compiler's order
// stands.  A parameter given another value before the function's first instruction (two
// parameters swapped) the compiler may go on describing by its own argument's registers, in
// either byte order: where such a parameter is said to lie only where arguments are, it is left
// empty.  A parameter given another value after a call the compiler may go on describing by the
// register of its old value up to a later instruction than the one that gives the new value:
// there an entry of its list that runs over a call ends where the call returns (one that begins
// at a call whose delay slot the assembler fills is dropped), and one that begins past the call
// in registers or stack words that all still hold values that an earlier entry of the list named
// before the call, or that the parameter arrived in (two parameters traded, one piece of each in
// a register), is dropped; a stack word that the code stores a register in past the call holds
// what the register held, and a register that it loads there from an argument word that the
// caller left on the stack holds that argument.  The compiler may also describe such a parameter
// by its new value before the call, from where the code fetches that value (a double under o32
// that arrives in general registers and goes into floating-point ones through the stack): an
// entry that begins before the function's first call, of a parameter that keeps its own argument
// up to there, and names a register or stack word that holds another argument, is dropped.  A
// value narrower than a slot (a float under n32 and n64) that the code spills past the call into
// a word of its own size holds there what the register held.  Part of a big-endian number in
// registers whose origins are not followed where its entry begins (past a call), the rest
// undescribed, lies at an end of the number that cannot be known, and has no location.  Under o32
// a double in a pair of floating-point registers lies whole in the even one, which has 64 bits,
// and is described as that register.
//
// A number that the code computes a piece at a time (the low half of a sum, then its carry into
// the high half) the compiler goes on describing by both registers while only one holds its new
// value: from the instruction that writes one piece's register, or from an entry that names one
// piece in a register that is no copy of its old one, up to the last instruction that writes
// another piece's register, the number is half old and half new, and an entry says nothing there
// (it ends before, and begins again after, inside its range).
//
// The compiler gives a pointer type no size; it has the unit's address size.
//
// The compiler describes a value that it holds as the low part of a wider word on the stack (a
// member of a structure argument read a slot at a time, a short spilled from a whole register)
// by the word's address, which is right on a little-endian target only: on a big-endian one such
// a value is moved to the end of the word where the compiler's code moves the word whole, and a
// member that cannot lie where it is said to, or a value in a word that the code moves at several
// widths (an 8-byte spill and a 4-byte one of the same pointer), is left empty.  The compiler
// may also give a spill slot to another value (a product computed once for a loop) and go on
// describing the first by the slot: an entry in a stack word that its code reads and then
// stores to before its last instruction is dropped.
//
// The compiler does not see a write by an instruction in a delay slot that it fills itself: it
// goes on naming the register for what it held.  A parameter's entry in a register that such an
// instruction in its range writes ends after the slot, or, where a branch from the slot on goes
// back into the range before it, at the label that branch goes to.
//
// The compiler ends the range of a value in a register that calls clobber after the call's
// delay slot, where a debugger looks up the caller's frame; such an entry ends before the slot
// (`call_clobbers.h`), and one left with no instruction is dropped.  One that begins past the
// call stands.  A value with one location over all the code of its subprogram, inlined call or
// block, in such a register, where that code runs across a call, becomes a list of one entry
// that ends there: its entry takes a copy of its abbreviation whose location is a list's offset.
//
// The compiler may bind a variable again to a register right after an instruction that computed
// another value there from the register's own, though its intermediate text gives the variable
// one value: a location in the register ends after that instruction, and an entry that begins
// there is dropped (`location_rebindings.h`).  A single location over a scope becomes a list
// that ends there, where no other variable is bound to the register for the first time later in
// the code that the scope spans (the compiler gives such a variable its location from the
// scope's beginning).
//
// The compiler sometimes names, from a function's entry on, a register for a parameter that it
// copies there only later; a register that the function has not touched on its way to an entry
// of a list, and that carries no argument, holds nothing of the function's, and a piece in it is
// left empty.
//
// Expressions in entries grow and shrink, and the compiler's references between entries are
// numbers, so every reference behind a changed entry is moved too.  The offsets of entries come
// from the compiler's own comments, which are checked first (`debug_layout.h`).
//
// Nothing that could not be judged is passed on: an expression whose operations do not read is
// left empty like a computed one, and a unit whose layout, abbreviations or attributes do not
// read as expected is an error, with the line where reading stopped.

#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tovic/argument_values.h"
#include "platform/tovic/call_clobbers.h"
#include "platform/tovic/location_rebindings.h"

struct debugger_locations {
  std::string text;
  /// Why the debugging information cannot be read, quoting the line: the text is then unusable.
  std::optional<std::string> error;
};

/// `slot_size` is the size of an argument slot on the stack: 4 under o32, 8 under n32 and n64.
/// Without `reassigned` every parameter is taken to keep its arguments' bits in their order,
/// and to be given nothing else before the function's first instruction.  With
/// `clobbered_by_calls` (`registers_calls_clobber`) an entry of a list in any of those registers
/// ends before the delay slot of the first call that its range runs across.  With `bindings`
/// (`variables_given_values`, `intermediate_text.h`) a location in a general register ends after
/// an instruction that gives the register another value where the compiler goes on naming it
/// only for variables given one value (`location_rebindings.h`).
debugger_locations with_debugger_locations(std::string_view text, bool big_endian,
                                           unsigned slot_size = 8,
                                           const reassigned_parameters *reassigned = nullptr,
                                           const register_mask *clobbered_by_calls = nullptr,
                                           const variable_bindings *bindings = nullptr);
