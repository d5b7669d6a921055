// The processors that -march names: the assembler's, each with the instruction set it
// implements. The compiler proper makes code for the instruction set, and the predefined names
// say both the set and the processor.
//
// A processor is found by the assembler's rules, so that a name that one takes the other takes
// too: letter case does not count, a final "k" stands for "000", and a name of digits may leave
// out the "r", "vr" or "rm" before them ("4000", "r4k" and "R4000" all name the R4000).

#pragma once

#include <optional>
#include <string_view>

struct processor {
  std::string_view name;
  /// 1 to 5 for MIPS I to V; 32 and 64 for the MIPS32 and MIPS64 families.
  int level;
  /// Within the MIPS32 and MIPS64 families, 1 or 2; 0 for the earlier sets, which have none.
  int revision;
  /// What the compiler proper is told to make code for.
  std::string_view compiler_cpu;
  /// The extensions that the processor has unless told otherwise, as the assembler's table marks
  /// them.
  unsigned extensions = 0;
};

/// The assembler's marks of the extensions in its processor table.
inline constexpr unsigned dsp_extension = 0x4;
inline constexpr unsigned dsp_release_2_extension = 0x40;

/// The processor of that name, or nothing for one that neither program knows.
std::optional<processor> find_processor(std::string_view name);

/// Whether the instruction set has the 64-bit registers and instructions that n32 and n64 need.
/// The assembler's name of the instruction set that the processor implements.
std::string_view instruction_set_name(const processor &cpu);

/// Whether the instruction set has room for the DSP extension: only the second releases do.
inline bool has_dsp_room(const processor &cpu) {
  return (cpu.level == 32 || cpu.level == 64) && cpu.revision == 2;
}

inline bool is_64_bit(const processor &cpu) {
  return cpu.level == 3 || cpu.level == 4 || cpu.level == 5 || cpu.level == 64;
}
