// Turning the compiler's assembly text into the dialect of our assembler.
//
// The compiler writes for a newer assembler: it names files by directory and name, marks debug
// sections with a numeric type, announces modes that ours does not know, and leaves the hazards
// of HI and LO to the assembler, which pads them only in reorder mode (they are kept as
// hi_lo_schedule.h says).  The rewrite works line by line and leaves every line that needs nothing
// as it is.

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct rewrite_result {
  std::string text;
  /// Lines that cannot be carried over, each with its unit and line number; the compilation fails.
  std::vector<std::string> errors;
};

/// The output of one compilation, named by its source.
struct assembly_unit {
  std::string_view name;
  std::string_view text;
};

/// How the compiler leaves its delay slots.  Where it fills them, a read of HI or LO may be the
/// last instruction before any call's return, any function's entry, and the targets of its own
/// branch, so the first two instructions at each of those are kept from writing HI or LO.
enum class delay_slots { nops, filled };

/// What the target's pipeline leaves to the code: up to MIPS III a write of HI or LO must come two
/// instructions after a read of them, and on MIPS I an instruction must not use the register that
/// the load before it loads.  From MIPS IV and MIPS32 on the hardware waits.
enum class pipeline_hazards { none, hi_lo, hi_lo_and_loads };

/// Where a move to or from the floating-point unit leaves its register unready for the next
/// instruction, the compiler keeps a use of it one instruction away, but only within a function: a
/// move in the delay slot of a call, a return or a jump out of the function goes back before it.
enum class coprocessor_moves { interlocked, delayed };

rewrite_result rewrite_assembly(std::string_view text, delay_slots slots = delay_slots::nops,
                                coprocessor_moves moves = coprocessor_moves::interlocked,
                                pipeline_hazards hazards = pipeline_hazards::hi_lo);

/// Several compilations as one file: they share the file numbers, and the private labels of each
/// unit after the first are renamed.  o32 code has private labels that begin with "$".
rewrite_result rewrite_units(std::span<const assembly_unit> units, bool dollar_labels,
                             delay_slots slots, coprocessor_moves moves, pipeline_hazards hazards);

/// The instruction lines of the text, one a line without comments or line directives: what a
/// compilation with other debugging options must repeat exactly.
std::string final_instructions(std::string_view text);
