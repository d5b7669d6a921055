#include "sim/mips/decoder.h"

#include <algorithm>
#include <deque>

#include "sim/mips/exceptions.h"

namespace mips_sim {
namespace {

constexpr unsigned nr_opcodes = 64;
constexpr unsigned opcode_shift = 26;
constexpr unsigned nr_functions = 64;

/// The only coprocessor that has no instructions of its own, and so uses the general ones.
constexpr unsigned general_coprocessor = 2;

/// Indexed by `FP_formats`.
constexpr std::string_view format_letters = "SD--WLP";

SEMANTIC(undefined) { reserved_instruction(cpu, cia); }

void fix_field(decode_pattern &pattern, const encoding_field &field, std::uint32_t value) {
  pattern.mask |= low_bits_mask(field.width) << field.shift;
  pattern.match |= value << field.shift;
}

/// One pattern for a row, or one for each floating-point format that it accepts.
void add_patterns(std::vector<decode_pattern> &patterns, const itable_info &entry) {
  decode_pattern pattern{0, 0, entry.semantic, &entry};
  encoding_field format_field;
  for (const encoding_field &field : entry.fields()) {
    if (field.constant) fix_field(pattern, field, *field.constant);
    if (field.name == "ZZ") fix_field(pattern, field, general_coprocessor);
    if (field.name == "FMT") format_field = field;
  }
  if (entry.fp_formats.empty()) patterns.push_back(pattern);
  for (const char letter : entry.fp_formats) {
    fix_field(patterns.emplace_back(pattern), format_field, format_letters.find(letter));
  }
}

bool same_list(const std::vector<decode_pattern> &a, const std::vector<decode_pattern> &b) {
  return std::ranges::equal(a, b, {}, &decode_pattern::match, &decode_pattern::match);
}

}  // namespace

std::array<const decode_pattern *, nr_decode_keys> decode_lists;
std::array<std::array<semantic_fn *, nr_itable_entries>, 2> entry_forms;

void init_decoder() {
  static std::deque<std::vector<decode_pattern>> lists;
  if (!lists.empty()) return;

  for (const byte_order order : {byte_order::big, byte_order::little}) {
    for (const itable_info &entry : itable) {
      entry_forms[static_cast<std::size_t>(order)][entry.nr] =
          branch_form_for_entry(untraced_form(for_byte_order(entry.semantic, order)));
    }
  }

  std::vector<decode_pattern> patterns;
  for (const itable_info &entry : itable) add_patterns(patterns, entry);
  std::array<std::vector<decode_pattern>, nr_opcodes> by_opcode;
  for (const decode_pattern &pattern : patterns)
    by_opcode[pattern.match >> opcode_shift].push_back(pattern);

  for (std::uint32_t opcode = 0; opcode < nr_opcodes; ++opcode) {
    std::vector<decode_pattern> list;
    for (std::uint32_t function = 0; function < nr_functions; ++function) {
      list.clear();
      for (const decode_pattern &pattern : by_opcode[opcode]) {
        if ((function & pattern.mask) == pattern.match % nr_functions) list.push_back(pattern);
      }
      list.push_back({0, 0, semantic_undefined, nullptr});
      if (lists.empty() || !same_list(lists.back(), list)) lists.push_back(list);
      decode_lists[decode_key(opcode << opcode_shift | function)] = lists.back().data();
    }
  }
}

address_word issue_observed(sim_cpu &cpu, const instruction &insn, address_word cia) {
  if (const itable_info *entry = decode(insn).entry) {
    if (cpu.trace.any) {
      trace_prefix(cpu, cia, {entry->file, entry->line_nr()}, instruction_trace_text(*entry, insn));
      if (cpu.trace.flags[TRACE_INSN_IDX])
        trace_generic(cpu, TRACE_INSN_IDX, concat(" ", entry->name));
    }
    if (cpu.profile.flags[PROFILE_INSN_IDX]) ++cpu.profile.insn_count[entry->nr];
  }
  return issue_unobserved(cpu, insn, cia);
}

std::size_t sim_cpu::max_insns() const { return nr_itable_entries; }

const char *sim_cpu::insn_name(std::size_t index) const { return itable[index].name; }

}  // namespace mips_sim
