// What the compiler proper makes of a processor that -march names. The processors are the
// assembler's own table, so that a name one takes the other takes too, as the same processor; the
// compiler proper makes code for the instruction set, and the predefined names say both the set
// and the processor.

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "opcodes/mips_processors.h"

struct processor {
  std::string_view name;
  /// 1 to 5 for MIPS I to V; 32 and 64 for the MIPS32 and MIPS64 families.
  int level;
  /// Within the MIPS32 and MIPS64 families, 1 or 2; 0 for the earlier sets, which have none.
  int revision;
  /// The assembler's name of the instruction set that the processor implements.
  std::string_view instruction_set;
  /// What the compiler proper is told to make code for.
  std::string_view compiler_cpu;
  /// The extensions that the processor has unless told otherwise: the table's `MIPS_CPU_ASE_*`.
  std::uint32_t extensions;
};

/// The processor of that name, or nothing for one that neither program knows.
std::optional<processor> find_processor(std::string_view name);

/// Whether the instruction set has room for the DSP extension: only the second releases do.
inline bool has_dsp_room(const processor &cpu) {
  return (cpu.level == 32 || cpu.level == 64) && cpu.revision == 2;
}

/// Whether the instruction set has the 64-bit registers and instructions that n32 and n64 need.
inline bool is_64_bit(const processor &cpu) {
  return cpu.level == 3 || cpu.level == 4 || cpu.level == 5 || cpu.level == 64;
}
