// Turns a row's trace text and an instruction word into the text of a trace line.

#include <algorithm>

#include "pallum/text.h"
#include "sim/mips/itable.h"

namespace mips_sim {
namespace {

/// Another text for the words whose field has one particular value.
struct short_form {
  // The row the form belongs to. A match also needs `word & mask` to equal `value`, so `value` is
  // given in place, already shifted to the field's position.
  itable_index nr;
  std::uint32_t mask;
  std::uint32_t value;
  const char *text;
  // Comma-separated field names without spaces, taken in order, one for each conversion in `text`.
  const char *operands;
};

// A JALR that links to r31 with RS 25 prints "jalr r25", leaving out the usual destination.
constexpr short_form short_forms[] = {
    {itable_SLL, 0xffffffff, 0, "nop", ""},
    {itable_JALR, 0x1f << 11, reg_ra << 11, "jalr r%ld", "RS"},
    {itable_SYNC, 0x1f << 6, 0, "sync", ""},
    {itable_BC1, 0x7 << 18, 0, "bc1%s%s %ld", "TF,ND,OFFSET"},
    {itable_C_cond_fmt, 0x7 << 8, 0, "c.%s.%s f%ld, f%ld", "COND,FMT,FS,FT"},
};

constexpr const char *format_names[] = {"s", "d", "?", "?", "w", "l", "ps", "?"};
constexpr const char *condition_names[] = {"f",  "un",   "eq",  "ueq", "olt", "ult", "ole", "ule",
                                           "sf", "ngle", "seq", "ngl", "lt",  "nge", "le",  "ngt"};

// FMT and COND index their tables directly, so FMT must be below 8 and COND below 16.
const char *value_name(std::string_view field, unsigned value) {
  if (field == "FMT") return format_names[value];
  if (field == "COND") return condition_names[value];
  if (field == "TF") return value ? "t" : "f";
  return value ? "l" : "";  // ND, "likely"
}

const std::vector<encoding_field> &fields_of(const itable_info &entry) {
  // Indexed by row number and filled on a row's first use. The array never moves, so the returned
  // references stay valid.
  static std::array<std::vector<encoding_field>, nr_itable_entries> parsed;
  if (parsed[entry.nr].empty()) parsed[entry.nr] = entry.fields();
  return parsed[entry.nr];
}

// Copies text up to each '%', then replaces that conversion with the next operand's value. Only
// %s, %#lx and %ld are understood, and every operand must name a field of `entry`. For example,
// "c.%s.%s" with COND 2 and FMT 1 gives "c.eq.d".
std::string expand(const itable_info &entry, instruction insn, std::string_view text,
                   std::string_view operands) {
  std::string result;
  while (true) {
    result += consume_while(text, [](char c) { return c != '%'; });
    if (text.empty()) return result;

    const std::string_view name = consume_while(operands, [](char c) { return c != ','; });
    consume(operands, ',');
    const encoding_field &field = *std::ranges::find(fields_of(entry), name, &encoding_field::name);
    const unsigned value = insn.field(field.shift, field.width);
    if (consume(text, "%s")) {
      result += value_name(name, value);
    } else if (consume(text, "%#lx")) {
      string_appendf(result, "%#x", value);
    } else if (consume(text, "%ld")) {
      result += std::to_string(value);
    }
  }
}

}  // namespace

std::string instruction_trace_text(const itable_info &entry, instruction insn) {
  // The short forms go first, because the row's own text fits every word of the row.
  for (const short_form &form : short_forms) {
    if (form.nr == entry.nr && (insn.word & form.mask) == form.value) {
      return expand(entry, insn, form.text, form.operands);
    }
  }
  return expand(entry, insn, entry.trace_text, entry.trace_operands);
}

}  // namespace mips_sim
