#include "platform/tovic/processors.h"

#include <cctype>

namespace {

/// The instruction sets, in the assembler's numbering of them from 1.
constexpr processor instruction_sets[] = {
    {"mips1", 1, 0, "mips1"},        {"mips2", 2, 0, "mips2"},    {"mips3", 3, 0, "mips3"},
    {"mips4", 4, 0, "mips4"},        {"mips5", 5, 0, "mips5"},    {"mips32", 32, 1, "mips32"},
    {"mips32r2", 32, 2, "mips32r2"}, {"mips64", 64, 1, "mips64"}, {"mips64r2", 64, 2, "mips64r2"},
};

struct processor_row {
  std::string_view name;
  int instruction_set;  ///< 1 to 9, as the assembler numbers them.
  unsigned extensions = 0;
};

constexpr unsigned dsp = dsp_extension;
constexpr unsigned dsp2 = dsp_extension | dsp_release_2_extension;

/// The assembler's processor table, in its order: the first name that matches wins.
constexpr processor_row processor_rows[] = {
    {"mips1", 1},
    {"mips2", 2},
    {"mips3", 3},
    {"mips4", 4},
    {"mips5", 5},
    {"mips32", 6},
    {"mips32r2", 7},
    {"mips64", 8},
    {"mips64r2", 9},
    {"r3000", 1},
    {"r2000", 1},
    {"r3900", 1},
    {"r6000", 2},
    {"r4000", 3},
    {"r4010", 2},
    {"vr4100", 3},
    {"vr4111", 3},
    {"vr4120", 3},
    {"vr4130", 3},
    {"vr4181", 3},
    {"vr4300", 3},
    {"r4400", 3},
    {"r4600", 3},
    {"orion", 3},
    {"r4650", 3},
    {"loongson2e", 3},
    {"loongson2f", 3},
    {"r8000", 4},
    {"r10000", 4},
    {"r12000", 4},
    {"r14000", 4},
    {"r16000", 4},
    {"vr5000", 4},
    {"vr5400", 4},
    {"vr5500", 4},
    {"rm5200", 4},
    {"rm5230", 4},
    {"rm5231", 4},
    {"rm5261", 4},
    {"rm5721", 4},
    {"rm7000", 4},
    {"rm9000", 4},
    {"4kc", 6},
    {"4km", 6},
    {"4kp", 6},
    {"4ksc", 6},
    {"4kec", 7},
    {"4kem", 7},
    {"4kep", 7},
    {"4ksd", 7},
    {"m4k", 7},
    {"m4kp", 7},
    {"24kc", 7},
    {"24kf2_1", 7},
    {"24kf", 7},
    {"24kf1_1", 7},
    {"24kfx", 7},
    {"24kx", 7},
    {"24kec", 7, dsp},
    {"24kef2_1", 7, dsp},
    {"24kef", 7, dsp},
    {"24kef1_1", 7, dsp},
    {"24kefx", 7, dsp},
    {"24kex", 7, dsp},
    {"34kc", 7, dsp},
    {"34kf2_1", 7, dsp},
    {"34kf", 7, dsp},
    {"34kf1_1", 7, dsp},
    {"34kfx", 7, dsp},
    {"34kx", 7, dsp},
    {"74kc", 7, dsp2},
    {"74kf2_1", 7, dsp2},
    {"74kf", 7, dsp2},
    {"74kf1_1", 7, dsp2},
    {"74kf3_2", 7, dsp2},
    {"74kfx", 7, dsp2},
    {"74kx", 7, dsp2},
    {"1004kc", 7, dsp},
    {"1004kf2_1", 7, dsp},
    {"1004kf", 7, dsp},
    {"1004kf1_1", 7, dsp},
    {"5kc", 8},
    {"5kf", 8},
    {"20kc", 8},
    {"25kf", 8},
    {"sb1", 8},
    {"sb1a", 8},
    {"octeon", 9},
    {"xlr", 8},
};

bool same_letter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool matches_strictly(std::string_view canonical, std::string_view given) {
  while (!given.empty() && !canonical.empty() && same_letter(given.front(), canonical.front())) {
    given.remove_prefix(1);
    canonical.remove_prefix(1);
  }
  if (given.empty()) return canonical.empty();
  return (given == "k" || given == "K") && canonical == "000";
}

bool matches(std::string_view canonical, std::string_view given) {
  if (matches_strictly(canonical, given)) return true;
  if (!given.empty() && same_letter(given.front(), 'r')) given.remove_prefix(1);
  if (given.empty() || !std::isdigit(static_cast<unsigned char>(given.front()))) return false;
  if (canonical.starts_with("vr") || canonical.starts_with("rm")) {
    canonical.remove_prefix(2);
  } else if (canonical.starts_with("r")) {
    canonical.remove_prefix(1);
  }
  return matches_strictly(canonical, given);
}

}  // namespace

std::optional<processor> find_processor(std::string_view name) {
  for (const processor_row &row : processor_rows) {
    if (!matches(row.name, name)) continue;
    processor found = instruction_sets[row.instruction_set - 1];
    found.name = row.name;
    found.extensions = row.extensions;
    // The compiler proper knows this one by name, with the instructions of its own.
    if (row.name == "octeon") found.compiler_cpu = row.name;
    return found;
  }
  return std::nullopt;
}

std::string_view instruction_set_name(const processor &cpu) {
  for (const processor &set : instruction_sets)
    if (set.level == cpu.level && set.revision == cpu.revision) return set.name;
  return cpu.name;
}
