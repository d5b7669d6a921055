// MIPS machines: the header flags that stand for each, and which extends which.

#include "quv/mips/object.h"

#include <array>

namespace {

// Converts between machine numbers and the architecture and variant fields of the header flags,
// and tells whether one machine runs another's code. The `machines` rows serve both directions: a
// search of them turns a machine into flags, and two arrays folded from them at compile time turn
// flags into a machine. A second list leads from an extension to its nearest base, and the
// extension test climbs it.
struct machine_row {
  unsigned long machine;
  flagword architecture;
  flagword variant = 0;
};

/// Where several machines have the same flags, the flags are read as the first.
constexpr machine_row machines[] = {
    {quv_mach_mips3000, E_MIPS_ARCH_1},
    {quv_mach_mips3900, E_MIPS_ARCH_1, E_MIPS_MACH_3900},
    {quv_mach_mips6000, E_MIPS_ARCH_2},
    {quv_mach_mips4000, E_MIPS_ARCH_3},
    {quv_mach_mips4300, E_MIPS_ARCH_3},
    {quv_mach_mips4400, E_MIPS_ARCH_3},
    {quv_mach_mips4600, E_MIPS_ARCH_3},
    {quv_mach_mips4010, E_MIPS_ARCH_3, E_MIPS_MACH_4010},
    {quv_mach_mips4100, E_MIPS_ARCH_3, E_MIPS_MACH_4100},
    {quv_mach_mips4111, E_MIPS_ARCH_3, E_MIPS_MACH_4111},
    {quv_mach_mips4120, E_MIPS_ARCH_3, E_MIPS_MACH_4120},
    {quv_mach_mips4650, E_MIPS_ARCH_3, E_MIPS_MACH_4650},
    {quv_mach_mips_loongson_2e, E_MIPS_ARCH_3, E_MIPS_MACH_LS2E},
    {quv_mach_mips_loongson_2f, E_MIPS_ARCH_3, E_MIPS_MACH_LS2F},
    {quv_mach_mips8000, E_MIPS_ARCH_4},
    {quv_mach_mips5000, E_MIPS_ARCH_4},
    {quv_mach_mips7000, E_MIPS_ARCH_4},
    {quv_mach_mips10000, E_MIPS_ARCH_4},
    {quv_mach_mips12000, E_MIPS_ARCH_4},
    {quv_mach_mips14000, E_MIPS_ARCH_4},
    {quv_mach_mips16000, E_MIPS_ARCH_4},
    {quv_mach_mips5400, E_MIPS_ARCH_4, E_MIPS_MACH_5400},
    {quv_mach_mips5500, E_MIPS_ARCH_4, E_MIPS_MACH_5500},
    {quv_mach_mips9000, E_MIPS_ARCH_4, E_MIPS_MACH_9000},
    {quv_mach_mips5, E_MIPS_ARCH_5},
    {quv_mach_mipsisa32, E_MIPS_ARCH_32},
    {quv_mach_mipsisa32r2, E_MIPS_ARCH_32R2},
    {quv_mach_mipsisa64, E_MIPS_ARCH_64},
    {quv_mach_mips_sb1, E_MIPS_ARCH_64, E_MIPS_MACH_SB1},
    {quv_mach_mips_xlr, E_MIPS_ARCH_64, E_MIPS_MACH_XLR},
    {quv_mach_mipsisa64r2, E_MIPS_ARCH_64R2},
    {quv_mach_mips_octeon, E_MIPS_ARCH_64R2, E_MIPS_MACH_OCTEON},
};

// A machine is the `extension` of at most one row, so its bases form a single path. A new row must
// stand above the row whose `extension` is its `base`, or the single pass in `mips_mach_extends_p`
// misses the rest of the path.
struct extension_row {
  unsigned long extension;
  unsigned long base;
};

/// In an order that lets one pass follow any chain to its end.
constexpr extension_row mips_mach_extensions[] = {
    {quv_mach_mips_octeon, quv_mach_mipsisa64r2},
    {quv_mach_mipsisa64r2, quv_mach_mipsisa64},
    {quv_mach_mips_sb1, quv_mach_mipsisa64},
    {quv_mach_mips_xlr, quv_mach_mipsisa64},
    {quv_mach_mipsisa64, quv_mach_mips5},
    {quv_mach_mips12000, quv_mach_mips10000},
    {quv_mach_mips14000, quv_mach_mips10000},
    {quv_mach_mips16000, quv_mach_mips10000},
    {quv_mach_mips5500, quv_mach_mips5400},
    {quv_mach_mips5400, quv_mach_mips5000},
    {quv_mach_mips5, quv_mach_mips8000},
    {quv_mach_mips10000, quv_mach_mips8000},
    {quv_mach_mips5000, quv_mach_mips8000},
    {quv_mach_mips7000, quv_mach_mips8000},
    {quv_mach_mips9000, quv_mach_mips8000},
    {quv_mach_mips4120, quv_mach_mips4100},
    {quv_mach_mips4111, quv_mach_mips4100},
    {quv_mach_mips_loongson_2e, quv_mach_mips4000},
    {quv_mach_mips_loongson_2f, quv_mach_mips4000},
    {quv_mach_mips8000, quv_mach_mips4000},
    {quv_mach_mips4650, quv_mach_mips4000},
    {quv_mach_mips4600, quv_mach_mips4000},
    {quv_mach_mips4400, quv_mach_mips4000},
    {quv_mach_mips4300, quv_mach_mips4000},
    {quv_mach_mips4100, quv_mach_mips4000},
    {quv_mach_mips4010, quv_mach_mips4000},
    {quv_mach_mipsisa32r2, quv_mach_mipsisa32},
    {quv_mach_mips4000, quv_mach_mips6000},
    {quv_mach_mipsisa32, quv_mach_mips6000},
    {quv_mach_mips6000, quv_mach_mips3000},
    {quv_mach_mips3900, quv_mach_mips3000},
};

/// The machine each value of the EF_MIPS_MACH byte names, 0 for a value no machine has.
constexpr auto machine_of_variant = [] {
  std::array<unsigned long, (EF_MIPS_MACH >> 16) + 1> table{};
  for (const machine_row &row : machines) {
    unsigned long &slot = table[row.variant >> 16];
    // Rows without a variant are skipped, so entry 0 stays 0 and flags that name no variant fall
    // through to the architecture array.
    if (row.variant != 0 && slot == 0) slot = row.machine;
  }
  return table;
}();

/// The machine each value of the EF_MIPS_ARCH field is read as, where no variant is named.
constexpr auto machine_of_architecture = [] {
  std::array<unsigned long, (EF_MIPS_ARCH >> 28) + 1> table{};
  table.fill(quv_mach_mips3000);
  for (size_t value = 0; value < table.size(); ++value) {
    for (const machine_row &row : machines) {
      // The row's variant is not looked at, so a plain row must come before the variant rows of
      // its architecture. E_MIPS_ARCH_3 gives mips4000 because that row precedes mips4300 and
      // mips4010.
      if (row.architecture >> 28 == value) {
        table[value] = row.machine;
        break;
      }
    }
  }
  return table;
}();

}  // namespace

// A known variant decides alone, whatever the architecture field holds; an unknown one yields 0
// and the architecture decides.
unsigned long _quv_elf_mips_mach(flagword flags) {
  // Asked of every input, so the table above is searched while compiling, and here only indexed.
  if (const unsigned long machine = machine_of_variant[(flags & EF_MIPS_MACH) >> 16]) {
    return machine;
  }
  return machine_of_architecture[(flags & EF_MIPS_ARCH) >> 28];
}

flagword mips_flags_of_machine(unsigned long machine) {
  for (const machine_row &row : machines) {
    if (row.machine == machine) return row.architecture | row.variant;
  }
  return E_MIPS_ARCH_1;
}

bool mips_mach_extends_p(unsigned long base, unsigned long extension) {
  // The path of the 64-bit ISAs runs through mips5 and mips4000 and never meets mipsisa32 or
  // mipsisa32r2, so these two bases are also tried as their 64-bit counterparts.
  if (base == quv_mach_mipsisa32 && mips_mach_extends_p(quv_mach_mipsisa64, extension)) return true;
  if (base == quv_mach_mipsisa32r2 && mips_mach_extends_p(quv_mach_mipsisa64r2, extension)) {
    return true;
  }
  for (const extension_row &row : mips_mach_extensions) {
    // Climbs until `base` is met, after which no row changes anything. From mips_octeon with base
    // mips4000 the steps are mipsisa64r2, mipsisa64, mips5, mips8000, mips4000. A machine extends
    // itself, even one that has no row.
    if (extension != base && extension == row.extension) extension = row.base;
  }
  return extension == base;
}
