// From an instruction word to its semantic function.
//
// The major opcode and the function field select a short list of patterns, of which the first
// nearly always matches. A pattern covers all the fixed fields of an encoding, so a word with a
// reserved bit set matches none. Nothing is remembered per address, so code may be overwritten
// freely.
#pragma once

#include <bit>

#include "sim/mips/itable.h"

namespace mips_sim {

struct decode_pattern {
  std::uint32_t mask;
  std::uint32_t match;
  semantic_fn *semantic;
  const itable_info *entry;  ///< Null in the pattern that ends a list and matches every word.
};

constexpr unsigned nr_decode_keys = 1 << 12;

/// The function field above the major opcode.
constexpr unsigned decode_key(std::uint32_t word) { return std::rotl(word, 6) % nr_decode_keys; }

/// Filled by `init_decoder`.
extern std::array<const decode_pattern *, nr_decode_keys> decode_lists;

void init_decoder();

inline const decode_pattern &decode(instruction insn) {
  const decode_pattern *pattern = decode_lists[decode_key(insn.word)];
  while ((insn.word & pattern->mask) != pattern->match) [[unlikely]]++ pattern;
  return *pattern;
}

/// Executes an instruction that is neither traced nor counted.
inline address_word issue_unobserved(sim_cpu &cpu, instruction insn, address_word cia) {
  cpu.registers[reg_zero] = 0;
  return decode(insn).semantic(cpu, insn, cia);
}

address_word issue_observed(sim_cpu &cpu, instruction insn, address_word cia);

/// Executes an instruction and answers the address of the next.
inline address_word idecode_issue(sim_cpu &cpu, instruction insn, address_word cia) {
  if (cpu.is_observed) [[unlikely]]
    return issue_observed(cpu, insn, cia);
  return issue_unobserved(cpu, insn, cia);
}

}  // namespace mips_sim
