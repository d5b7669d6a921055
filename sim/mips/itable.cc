/*
 * Expands itable.def into the constant table of instructions and answers questions about a row
 * from the text it carries. The enumeration in the header expands the same rows in the same order,
 * so an instruction's index finds its own row. The queries split the comma-joined strings afresh
 * on each call and keep nothing between calls.
 */
#include "sim/mips/itable.h"

#include <algorithm>
#include <charconv>

#include "pallum/text.h"

namespace mips_sim {
namespace {

// The sets of processors that share instructions.
constexpr const char *every_processor =
    "mips32,mips32r2,mips64,mips64r2,mipsI,mipsII,mipsIII,mipsIV,mipsV,r3900,vr4100,vr5000";
// The processors here and in the other lists are spelled as in itable_processor_names.
constexpr const char *from_mips3 = "mips64,mips64r2,mipsIII,mipsIV,mipsV,vr4100,vr5000";
constexpr const char *from_mips2 =
    "mips32,mips32r2,mips64,mips64r2,mipsII,mipsIII,mipsIV,mipsV,r3900,vr4100,vr5000";
constexpr const char *from_mips2_but_r3900 =
    "mips32,mips32r2,mips64,mips64r2,mipsII,mipsIII,mipsIV,mipsV,vr4100,vr5000";
constexpr const char *extended_fpu = "mips32r2,mips64,mips64r2,mipsIV,mipsV,vr5000";
constexpr const char *from_mips4 = "mips32,mips32r2,mips64,mips64r2,mipsIV,mipsV,vr5000";
constexpr const char *with_tlb =
    "mips32,mips32r2,mips64,mips64r2,mipsI,mipsII,mipsIII,mipsIV,mipsV,vr4100,vr5000";
constexpr const char *long_conversions =
    "mips32r2,mips64,mips64r2,mipsIII,mipsIV,mipsV,r3900,vr4100,vr5000";
constexpr const char *hilo_moves =
    "mips32,mips64,mipsI,mipsII,mipsIII,mipsIV,mipsV,r3900,vr4100,vr5000";
constexpr const char *fpu_moves =
    "mips32,mips32r2,mips64,mips64r2,mipsIV,mipsV,r3900,vr4100,vr5000";
constexpr const char *doubleword_multiply = "mips64,mips64r2,mipsIII,mipsIV,mipsV,vr4100";
constexpr const char *word_multiply = "mips32,mips64,mipsI,mipsII,mipsIII,mipsIV,mipsV,vr4100";
constexpr const char *before_mips32 = "mipsI,mipsII,mipsIII,mipsIV,mipsV,r3900,vr4100,vr5000";
constexpr const char *fpu_control_moves = "mipsIV,r3900,vr4100,vr5000";
constexpr const char *fpu_doubleword_moves = "mips64,mips64r2,mipsIV,mipsV,r3900,vr4100,vr5000";
constexpr const char *fpu_doubleword_access =
    "mips64,mips64r2,mipsIII,mipsIV,mipsV,r3900,vr4100,vr5000";
constexpr const char *fpu_indexed_doubleword = "mips64,mips64r2,mipsIV,mipsV,vr5000";
constexpr const char *cop0_doubleword_moves = "mips64,mips64r2,mipsIII,mipsIV,mipsV";
constexpr const char *no_processor = "";
constexpr const char *fpu_branches = "mips32,mips32r2,mips64,mips64r2,mipsIV,mipsV,r3900,vr5000";
constexpr const char *cop0_true_branch =
    "mips32,mips32r2,mips64,mips64r2,mipsI,mipsII,mipsIII,mipsIV,mipsV,vr4100";
constexpr const char *with_cache =
    "mips32,mips32r2,mips64,mips64r2,mipsIII,mipsIV,mipsV,r3900,vr4100,vr5000";
constexpr const char *with_eret =
    "mips32,mips32r2,mips64,mips64r2,mipsIII,mipsIV,mipsV,vr4100,vr5000";
constexpr const char *with_cop2 =
    "mips32,mips32r2,mips64,mips64r2,mipsI,mipsII,mipsIII,mipsIV,mipsV,r3900,vr4100";

// Compares whole names, so "mipsI" is not found in a list that holds only "mipsII", as a substring
// search would find it.
bool list_has(std::string_view list, std::string_view name) {
  const std::vector<std::string_view> names = split(list, ',');
  return std::ranges::find(names, name) != names.end();
}

}  // namespace

// Each row's arguments fill the members after nr and semantic in the order itable_info declares
// them, so reordering those members means reordering every row. A row that stops short of
// fp_formats gets its empty default.
constinit const itable_info itable[nr_itable_entries] = {
#define INSTRUCTION(id, ...) {itable_##id, semantic_##id, __VA_ARGS__},
#include "sim/mips/itable.def"
#undef INSTRUCTION
};

bool itable_info::has_flag(std::string_view flag) const { return list_has(flags, flag); }

// Unlisted rows count from 1 by their place in itable.def, so a row inserted there shifts the
// number that traces show for the later ones.
int itable_info::line_nr() const {
  switch (nr) {
  case itable_BC0F: return 5679;
  case itable_BC0FL: return 5702;
  case itable_BC0T: return 5717;
  case itable_BC0TL: return 5731;
  case itable_TLBP: return 5897;
  case itable_TLBR: return 5912;
  case itable_TLBWI: return 5927;
  case itable_TLBWR: return 5942;
  default: return nr + 1;
  }
}

std::vector<encoding_field> itable_info::fields() const {
  std::vector<encoding_field> fields;
  // One past the top bit; each width is taken off before the shift is stored. "6.0x23,5.RS" gives
  // shifts 26 and 21.
  unsigned position = 32;
  for (std::string_view text : split(format, ',')) {
    encoding_field &field = fields.emplace_back();
    // The width must be there, since the result is dereferenced unchecked.
    field.width = static_cast<unsigned>(*consume_number(text));
    field.shift = position -= field.width;
    consume(text, '.');
    if (consume(text, "0x")) field.constant = consume_number(text, 16);
    // A constant's digits are consumed by now, which leaves its name empty; otherwise the name is
    // a view into format.
    field.name = text;
  }
  return fields;
}

}  // namespace mips_sim
