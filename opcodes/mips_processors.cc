/*
 * Turns a processor name, an instruction-set number or a machine number into a row of one constant
 * table. The name lookup offers each row to the loose match, which tries the strict match on the
 * names as given and then again with their prefixes removed. The number lookups compare a single
 * column. All three scan from the top and return a pointer into the table, which stays valid for
 * the whole run, or null.
 */
#include "opcodes/mips_processors.h"

#include <cctype>

namespace {

// The instruction sets come first, so a machine number that one of them shares with processors
// yields the instruction set: 3000 gives "mips1", not "r3000", and 33 gives "mips32r2". Likewise
// 4120 gives "vr4120", not "vr4130". Names must be in lower case, because the prefix tests in
// mips_matching_cpu_name_p are case-sensitive.
constexpr mips_cpu_info rows[] = {
    {"mips1", MIPS_CPU_IS_ISA, 1, 3000},
    {"mips2", MIPS_CPU_IS_ISA, 2, 6000},
    {"mips3", MIPS_CPU_IS_ISA, 3, 4000},
    {"mips4", MIPS_CPU_IS_ISA, 4, 8000},
    {"mips5", MIPS_CPU_IS_ISA, 5, 5},
    {"mips32", MIPS_CPU_IS_ISA, 6, 32},
    {"mips32r2", MIPS_CPU_IS_ISA, 7, 33},
    {"mips64", MIPS_CPU_IS_ISA, 8, 64},
    {"mips64r2", MIPS_CPU_IS_ISA, 9, 65},
    {"r3000", 0, 1, 3000},
    {"r2000", 0, 1, 3000},
    {"r3900", 0, 1, 3900},
    {"r6000", 0, 2, 6000},
    {"r4000", 0, 3, 4000},
    {"r4010", 0, 2, 4010},
    {"vr4100", 0, 3, 4100},
    {"vr4111", 0, 3, 4111},
    {"vr4120", 0, 3, 4120},
    {"vr4130", 0, 3, 4120},
    {"vr4181", 0, 3, 4111},
    {"vr4300", 0, 3, 4300},
    {"r4400", 0, 3, 4400},
    {"r4600", 0, 3, 4600},
    {"orion", 0, 3, 4600},
    {"r4650", 0, 3, 4650},
    {"loongson2e", 0, 3, 3001},
    {"loongson2f", 0, 3, 3002},
    {"r8000", 0, 4, 8000},
    {"r10000", 0, 4, 10000},
    {"r12000", 0, 4, 12000},
    {"r14000", 0, 4, 14000},
    {"r16000", 0, 4, 16000},
    {"vr5000", 0, 4, 5000},
    {"vr5400", 0, 4, 5400},
    {"vr5500", 0, 4, 5500},
    {"rm5200", 0, 4, 5000},
    {"rm5230", 0, 4, 5000},
    {"rm5231", 0, 4, 5000},
    {"rm5261", 0, 4, 5000},
    {"rm5721", 0, 4, 5000},
    {"rm7000", 0, 4, 7000},
    {"rm9000", 0, 4, 9000},
    {"4kc", 0, 6, 32},
    {"4km", 0, 6, 32},
    {"4kp", 0, 6, 32},
    {"4ksc", MIPS_CPU_ASE_SMARTMIPS, 6, 32},
    {"4kec", 0, 7, 33},
    {"4kem", 0, 7, 33},
    {"4kep", 0, 7, 33},
    {"4ksd", MIPS_CPU_ASE_SMARTMIPS, 7, 33},
    {"m4k", 0, 7, 33},
    {"m4kp", 0, 7, 33},
    {"24kc", 0, 7, 33},
    {"24kf2_1", 0, 7, 33},
    {"24kf", 0, 7, 33},
    {"24kf1_1", 0, 7, 33},
    {"24kfx", 0, 7, 33},
    {"24kx", 0, 7, 33},
    {"24kec", MIPS_CPU_ASE_DSP, 7, 33},
    {"24kef2_1", MIPS_CPU_ASE_DSP, 7, 33},
    {"24kef", MIPS_CPU_ASE_DSP, 7, 33},
    {"24kef1_1", MIPS_CPU_ASE_DSP, 7, 33},
    {"24kefx", MIPS_CPU_ASE_DSP, 7, 33},
    {"24kex", MIPS_CPU_ASE_DSP, 7, 33},
    {"34kc", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_MT, 7, 33},
    {"34kf2_1", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_MT, 7, 33},
    {"34kf", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_MT, 7, 33},
    {"34kf1_1", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_MT, 7, 33},
    {"34kfx", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_MT, 7, 33},
    {"34kx", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_MT, 7, 33},
    {"74kc", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_DSPR2, 7, 33},
    {"74kf2_1", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_DSPR2, 7, 33},
    {"74kf", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_DSPR2, 7, 33},
    {"74kf1_1", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_DSPR2, 7, 33},
    {"74kf3_2", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_DSPR2, 7, 33},
    {"74kfx", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_DSPR2, 7, 33},
    {"74kx", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_DSPR2, 7, 33},
    {"1004kc", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_MT, 7, 33},
    {"1004kf2_1", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_MT, 7, 33},
    {"1004kf", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_MT, 7, 33},
    {"1004kf1_1", MIPS_CPU_ASE_DSP | MIPS_CPU_ASE_MT, 7, 33},
    {"5kc", 0, 8, 64},
    {"5kf", 0, 8, 64},
    {"20kc", MIPS_CPU_ASE_MIPS3D, 8, 64},
    {"25kf", MIPS_CPU_ASE_MIPS3D, 8, 64},
    {"sb1", MIPS_CPU_ASE_MIPS3D | MIPS_CPU_ASE_MDMX, 8, 12310201},
    {"sb1a", MIPS_CPU_ASE_MIPS3D | MIPS_CPU_ASE_MDMX, 8, 12310201},
    {"octeon", 0, 9, 6501},
    {"xlr", 0, 8, 887682},
};

// std::tolower is undefined for negative values other than EOF, and a plain char may be negative,
// hence the casts.
bool same_letter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

constinit const std::span<const mips_cpu_info> mips_cpu_info_table = rows;

bool mips_strict_matching_cpu_name_p(std::string_view canonical, std::string_view given) {
  // Strips the common start. "r4k" against "r4000" leaves "k" and "000", which the last line
  // accepts; "r4000k" leaves "k" and nothing, which it rejects.
  while (!given.empty() && !canonical.empty() && same_letter(given.front(), canonical.front())) {
    given.remove_prefix(1);
    canonical.remove_prefix(1);
  }
  if (given.empty()) return canonical.empty();
  return (given == "k" || given == "K") && canonical == "000";
}

bool mips_matching_cpu_name_p(std::string_view canonical, std::string_view given) {
  if (mips_strict_matching_cpu_name_p(canonical, given)) return true;
  // After at most one "r" a digit must follow, so a given "vr5000" or "rm7000" can match only
  // strictly, above.
  if (!given.empty() && same_letter(given.front(), 'r')) given.remove_prefix(1);
  if (given.empty() || !std::isdigit(static_cast<unsigned char>(given.front()))) return false;
  // The two-letter prefixes are tested first: "rm7000" would otherwise lose only its "r", and the
  // "m" left over would keep "7000" from matching.
  if (canonical.starts_with("vr") || canonical.starts_with("rm")) {
    canonical.remove_prefix(2);
  } else if (canonical.starts_with("r")) {
    canonical.remove_prefix(1);
  }
  return mips_strict_matching_cpu_name_p(canonical, given);
}

const mips_cpu_info *mips_cpu_info_from_name(std::string_view name) {
  for (const mips_cpu_info &info : rows)
    if (mips_matching_cpu_name_p(info.name, name)) return &info;
  return nullptr;
}

const mips_cpu_info *mips_cpu_info_from_isa(int isa) {
  // The flag is needed because processors carry the same isa values: 7 belongs to "mips32r2" but
  // also to "4kec" and many others.
  for (const mips_cpu_info &info : rows)
    if ((info.flags & MIPS_CPU_IS_ISA) && info.isa == isa) return &info;
  return nullptr;
}

const mips_cpu_info *mips_cpu_info_from_arch(int arch) {
  for (const mips_cpu_info &info : rows)
    if (info.cpu == arch) return &info;
  return nullptr;
}
