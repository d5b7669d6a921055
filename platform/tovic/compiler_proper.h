// The compiler proper behind tovic: clang's front end, which is asked only for preprocessed text
// or assembly text, never for objects.
//
// clang is found on PATH; its freestanding headers lie in its resource directory, which is found
// beside its real path without running it.

#pragma once

#include "platform/tovic/compile_request.h"

#include <optional>
#include <string>

struct compiler_location {
  std::string program;
  std::string resource_directory;
  std::string version;  ///< As its resource directory names it: "14.0.6".
};

/// The major version of clang whose assembly text, and the comments in it, this program reads.
inline constexpr std::string_view written_for_version = "14";

/// The compiler fills delay slots itself; the rewrite then keeps HI and LO apart from reads in
/// slots and starts the locations that a slot sets up after it.
inline constexpr bool compiler_fills_delay_slots = true;

/// Whether the request's instruction set leaves a register that a move to or from the
/// floating-point unit writes unready for the next instruction: MIPS I to III, where the compiler
/// itself keeps a use of it one instruction away.
bool has_coprocessor_move_delays(const compile_request &request);

/// What the request's instruction set leaves to the code beside: whether a write of HI or LO must
/// keep two instructions from a read of them (MIPS I to III, and any processor not known to be
/// newer), and whether an instruction must not use what the load before it loads (MIPS I).
struct code_hazards {
  bool hi_lo;
  bool loads;
};
code_hazards hazards_of(const compile_request &request);

/// Whether the compiler is of the version this program was written for.
bool is_written_for(const compiler_location &compiler);

/// Nothing when clang or its headers cannot be found; `missing` then says what is missing.
std::optional<compiler_location> find_compiler_proper(std::string &missing);

/// What one run of the compiler makes of its input.
enum class compiler_step {
  whole,             ///< the request as it stands: assembly, preprocessed text, or a check
  to_intermediate,   ///< the optimised intermediate text of the source, in place of assembly
  from_intermediate  ///< assembly from intermediate text, which `input` names, not optimised again
};

/// The front end's command for the request; it writes to `output`.
argument_list compiler_proper_command(const compile_request &request,
                                      const compiler_location &compiler,
                                      const std::optional<std::string> &runtime_includes,
                                      const std::string &output,
                                      compiler_step step = compiler_step::whole,
                                      const std::string &input = {});
