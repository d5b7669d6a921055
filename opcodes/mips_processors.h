// The processors that -march=, -mtune= and `.set arch=` name: for each, the instruction set it
// implements, the extensions it has unless told otherwise, and its machine number, which the
// output file records and which selects a processor's own instructions and hazards. The
// assembler and the compiler proper read this one table, so that a name one takes the other takes
// as the same processor.
//
// The order of the rows is part of their meaning: names match loosely, and the first row that
// matches wins.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct mips_cpu_info {
  const char *name;
  std::uint32_t flags;
  /// 1 to 5 for MIPS I to V; 6 MIPS32, 7 MIPS32 release 2, 8 MIPS64, 9 MIPS64 release 2.
  int isa;
  /// The object-file library's machine number.
  int cpu;
};

enum : std::uint32_t {
  /// The row names an instruction set rather than a processor.
  MIPS_CPU_IS_ISA = 0x1,
  MIPS_CPU_ASE_SMARTMIPS = 0x2,
  MIPS_CPU_ASE_DSP = 0x4,
  MIPS_CPU_ASE_MT = 0x8,
  MIPS_CPU_ASE_MIPS3D = 0x10,
  MIPS_CPU_ASE_MDMX = 0x20,
  MIPS_CPU_ASE_DSPR2 = 0x40,
};

extern const std::span<const mips_cpu_info> mips_cpu_info_table;

/// Whether `given` spells `canonical`: letter case does not count, and a final "k" stands for a
/// final "000" ("r4k" is "r4000").
bool mips_strict_matching_cpu_name_p(std::string_view canonical, std::string_view given);

/// The strict match, or else, for a given name of digits after at most one "r", the strict match
/// against the canonical name without its "vr", "rm" or "r" ("4000", "r4k" and "R4000" all name
/// "r4000"; "5000" names "vr5000").
bool mips_matching_cpu_name_p(std::string_view canonical, std::string_view given);

/// The first row whose name matches, or null.
const mips_cpu_info *mips_cpu_info_from_name(std::string_view name);

/// The row of the instruction set, or null.
const mips_cpu_info *mips_cpu_info_from_isa(int isa);

/// The first row of the machine number, or null.
const mips_cpu_info *mips_cpu_info_from_arch(int arch);
