/*
 * Builds, once, the tables that turn an instruction word into the functions that run it. Each row
 * of `itable` becomes one or more mask-and-match patterns, and these are sorted into short lists
 * by the word's opcode and low six bits. The same pass derives, for each row and byte order, the
 * forms that decoded entries call. `init_decoder` must run before a word is decoded or
 * `may_write_zero` is asked, since both read what it fills in.
 */
#include "sim/mips/decoder.h"

#include <algorithm>
#include <deque>

#include "pallum/text.h"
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

// Ends each decode list, so a word that no row matches raises a reserved instruction exception at
// its own address.
SEMANTIC(undefined) { reserved_instruction(cpu, cia); }

void fix_field(decode_pattern &pattern, const encoding_field &field, std::uint32_t value) {
  pattern.mask |= low_bits_mask(field.width) << field.shift;
  pattern.match |= value << field.shift;
}

/// One pattern for a row, or one for each floating-point format that it accepts.
void add_patterns(std::vector<decode_pattern> &patterns, const itable_info &entry) {
  // Mask and match start at 0, so a bit that no fixed field covers stays out of the comparison.
  decode_pattern pattern{0, 0, entry.semantic, &entry};
  encoding_field format_field;
  for (const encoding_field &field : entry.fields()) {
    if (field.constant) fix_field(pattern, field, *field.constant);
    if (field.name == "ZZ") fix_field(pattern, field, general_coprocessor);
    if (field.name == "FMT") format_field = field;
  }
  if (entry.fp_formats.empty()) patterns.push_back(pattern);
  // The position of the letter is the format's number: W is at 4, which is `fmt_word`. Each format
  // fixes its field in a fresh copy, so the values are not ORed together.
  for (const char letter : entry.fp_formats) {
    fix_field(patterns.emplace_back(pattern), format_field, format_letters.find(letter));
  }
}

// Compares match values alone; both lists are drawn from one sequence of patterns in the same
// order.
bool same_list(const std::vector<decode_pattern> &a, const std::vector<decode_pattern> &b) {
  return std::ranges::equal(a, b, {}, &decode_pattern::match, &decode_pattern::match);
}

}  // namespace

std::array<const decode_pattern *, nr_decode_keys> decode_lists;
// The outer index is the byte order as a number, the inner one the instruction's `nr`.
std::array<std::array<semantic_fn *, nr_itable_entries>, 2> entry_forms;
std::array<std::array<semantic_fn *, nr_itable_entries>, 2> clearing_forms;
std::array<std::array<chained_fn *, nr_itable_entries>, 2> chained_forms;
std::array<std::array<slot_forms_of, nr_itable_entries>, 2> slot_forms;
std::array<chained_fn *, nr_itable_entries> near_branch_forms;
std::array<bool, nr_itable_entries> run_ending_branches;

namespace {

/// By instruction, the mask of the field that names the general register it writes, or 0.
std::array<std::uint32_t, nr_itable_entries> written_register_fields;

/// Instructions whose register fields are all read.
constexpr itable_index reading_only[] = {
    itable_BEQ,  itable_BEQL,  itable_BNE,    itable_BNEL,  itable_DDIV,  itable_DDIVU, itable_DIV,
    itable_DIVU, itable_DMULT, itable_DMULTU, itable_MULT,  itable_MULTU, itable_SB,    itable_SD,
    itable_SDCz, itable_SDL,   itable_SDR,    itable_SH,    itable_SW,    itable_SWCz,  itable_SWL,
    itable_SWR,  itable_TEQ,   itable_TGE,    itable_TGEU,  itable_TLT,   itable_TLTU,  itable_TNE,
    itable_CTC1, itable_DMTC1, itable_MTC1,   itable_DMTC0, itable_MTC0,
};

/// The general register that an instruction writes is the first that its trace shows.
std::uint32_t written_field(const itable_info &entry) {
  // This test comes first because the operands these rows trace may name RT or RD though the
  // instruction only reads them.
  if (std::ranges::find(reading_only, entry.nr) != std::end(reading_only)) return 0;
  for (const std::string_view operand : split(entry.trace_operands, ',')) {
    if (operand != "RT" && operand != "RD") continue;
    for (const encoding_field &field : entry.fields()) {
      if (field.name == operand) return low_bits_mask(field.width) << field.shift;
    }
  }
  return 0;
}

// The first family that knows the form decides. A form unknown to them all gets `run_unchained`,
// which stores the countdown and calls the entry's semantic function.
chained_fn *chained_form(semantic_fn *entry_form) {
  if (const chain_forms hilo = hilo_chain(entry_form); hilo.chained) return hilo.chained;
  for (chained_fn *(*family)(semantic_fn *) : {chained_operation, chained_access, chained_branch}) {
    if (chained_fn *chained = family(entry_form)) return chained;
  }
  return run_unchained;
}

// No branch family is asked here, so a form that neither the HI/LO look-up nor these two families
// know runs unchained in a slot.
slot_forms_of slot_form(semantic_fn *entry_form) {
  if (const chain_forms hilo = hilo_chain(entry_form); hilo.chained) return hilo.in_slot;
  for (slot_forms_of (*family)(semantic_fn *) : {operation_in_slot, access_in_slot}) {
    if (const slot_forms_of in_slot = family(entry_form); in_slot[0]) return in_slot;
  }
  return unchained_in_slot;
}

}  // namespace

void init_decoder() {
  // `decode_lists` keeps pointers into these vectors. A deque leaves its elements in place when it
  // grows at the end, so the pointers stay good.
  static std::deque<std::vector<decode_pattern>> lists;
  if (!lists.empty()) return;

  for (const byte_order order : {byte_order::big, byte_order::little}) {
    for (const itable_info &entry : itable) {
      semantic_fn *const form = untraced_form(for_byte_order(entry.semantic, order));
      // Taken before the remembering and branch forms are applied: `then_clear_zero` calls this
      // one and then zeroes register 0.
      clearing_forms[static_cast<std::size_t>(order)][entry.nr] = form;
      semantic_fn *const entry_form = branch_form_for_entry(remembering_form(form));
      entry_forms[static_cast<std::size_t>(order)][entry.nr] = entry_form;
      chained_forms[static_cast<std::size_t>(order)][entry.nr] = chained_form(entry_form);
      slot_forms[static_cast<std::size_t>(order)][entry.nr] = slot_form(entry_form);
      // This table and the next have no index for byte order, so the second pass overwrites the
      // first and both orders share the result.
      near_branch_forms[entry.nr] = near_branch(entry_form);
      run_ending_branches[entry.nr] = chained_branch(entry_form) != nullptr;
    }
  }
  for (const itable_info &entry : itable) written_register_fields[entry.nr] = written_field(entry);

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
        // Only the mask's low six bits count here. A pattern that fixes them all to 0x21 joins the
        // list for function 0x21 alone, while one that leaves them free, as under an immediate,
        // joins all 64.
        if ((function & pattern.mask) == pattern.match % nr_functions) list.push_back(pattern);
      }
      // With mask 0 this matches any word, so it must come last; its null entry marks the word as
      // undefined.
      list.push_back({0, 0, semantic_undefined, nullptr});
      // Neighbouring keys with equal lists share one copy, so an opcode that ignores the function
      // bits needs a single list.
      if (lists.empty() || !same_list(lists.back(), list)) lists.push_back(list);
      decode_lists[decode_key(opcode << opcode_shift | function)] = lists.back().data();
    }
  }
}

// True when the field naming the written register holds 0. For a field of 5 bits at shift 16 the
// mask is 0x1f0000, and the word 0x24000005 has no bit there, so register 0 must be cleared
// afterwards.
bool may_write_zero(const itable_info &entry, std::uint32_t word) {
  if (word == 0) return false;  // a nop shifts register 0 into itself
  const std::uint32_t field = written_register_fields[entry.nr];
  return field != 0 && (word & field) == 0;
}

// Traces and counts before issuing, so an instruction that ends in an exception is still recorded.
// An undefined word has no entry and goes straight to being issued.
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

// `index` is the `nr` by which `issue_observed` counts, so the rows of `itable` must stand in the
// order of `nr`.
const char *sim_cpu::insn_name(std::size_t index) const { return itable[index].name; }

}  // namespace mips_sim
