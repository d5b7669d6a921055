#include "opcodes/mips_operands.h"

#include <algorithm>
#include <initializer_list>

namespace {

using enum mips_operand_kind;

struct letter_group {
  std::string_view letters;
  mips_operand operand;
};

constexpr mips_operand_alphabet make_alphabet(std::initializer_list<letter_group> groups) {
  mips_operand_alphabet alphabet{};
  for (const letter_group &group : groups) {
    for (unsigned char letter : group.letters) alphabet[letter] = group.operand;
  }
  return alphabet;
}

// clang-format off
constexpr mips16_immed_operand mips16_immed_operands[] = {
    // letter, field, extended bits, shift, unsigned, extended unsigned, PC-relative, data size
    {'<', {2, 3},   5, 0, true,  true,  false, 0},
    {'>', {8, 3},   5, 0, true,  true,  false, 0},
    {'[', {2, 3},   6, 0, true,  true,  false, 0},
    {']', {8, 3},   6, 0, true,  true,  false, 0},
    {'4', {0, 4},  15, 0, false, false, false, 0},
    {'5', {0, 5},  16, 0, true,  false, false, 1},
    {'H', {0, 5},  16, 1, true,  false, false, 2},
    {'W', {0, 5},  16, 2, true,  false, false, 4},
    {'D', {0, 5},  16, 3, true,  false, false, 8},
    {'j', {0, 5},  16, 0, false, false, false, 0},
    {'8', {0, 8},  16, 0, true,  false, false, 0},
    {'V', {0, 8},  16, 2, true,  false, false, 4},
    {'C', {0, 8},  16, 3, true,  false, false, 8},
    {'U', {0, 8},  16, 0, true,  true,  false, 0},
    {'k', {0, 8},  16, 0, false, false, false, 0},
    {'K', {0, 8},  16, 3, false, false, false, 0},
    {'p', {0, 8},  16, 0, false, false, true,  0},
    {'q', {0, 11}, 16, 0, false, false, true,  0},
    {'A', {0, 8},  16, 2, true,  false, true,  4},
    {'B', {0, 5},  16, 3, true,  false, true,  8},
    {'E', {0, 5},  16, 2, true,  false, true,  0},
};
// clang-format on

}  // namespace

// Of letters that share a line, r, v, w, V and W may be left out of the source: they then repeat
// the register before them.
constinit const mips_operand_alphabet mips_plain_operands = make_alphabet({
    {",()[]", {separator, {}}},
    {"AIFLflx", {assembler_only, {}}},  // address, immediate, four floats, an ignored register
    {"sbrv", {gpr, FIELD_RS}},
    {"tw", {gpr, FIELD_RT}},
    {"d", {gpr, FIELD_RD}},
    {"z", {gpr, {}}},  // must be register 0
    {"U", {gpr_twice, FIELD_RD}},
    {"g", {numbered_register, FIELD_RD}},
    {"E", {numbered_register, FIELD_RT}},
    {"G", {coprocessor_register, FIELD_RD}},
    {"K", {hardware_register, FIELD_RD}},
    {"H", {decimal, FIELD_SELECT}},
    {"P", {decimal, {1, 5}}},  // performance counter
    {"SV", {fpr, FIELD_FS}},
    {"TW", {fpr, FIELD_FT}},
    {"D", {fpr, FIELD_FD}},
    {"R", {fpr, FIELD_FR}},
    {"M", {condition_code, {8, 3}}},
    {"N", {condition_code, {18, 3}}},
    {"iu", {hexadecimal, FIELD_IMMEDIATE}},
    {"jo", {signed_decimal, FIELD_IMMEDIATE}},
    {"p", {branch_target, FIELD_IMMEDIATE}},
    {"a", {jump_target, FIELD_JUMP_TARGET}},
    {"<1", {hexadecimal, FIELD_SHAMT}},  // shift amount, sync type
    {">", {assembler_only, FIELD_SHAMT, 32}},
    {"c", {hexadecimal, {16, 10}}},  // break code
    {"q", {hexadecimal, {6, 10}}},   // lower break or trap code
    {"B", {hexadecimal, {6, 20}}},   // syscall code
    {"J", {hexadecimal, {6, 19}}},   // wait code
    {"C", {hexadecimal, {0, 25}}},   // coprocessor operation
    {"k", {hexadecimal, FIELD_RT}},  // cache operation
    {"h", {hexadecimal, FIELD_RD}},  // prefetch hint

    // Vector units.
    {"e", {decimal, {22, 3}}},   // element
    {"%O", {decimal, {21, 3}}},  // byte alignment
    {"Q", {vector_or_immediate, FIELD_FT}},
    {"X", {vector, FIELD_FD}},
    {"Y", {vector, FIELD_FS}},
    {"Z", {vector, FIELD_FT}},

    // DSP.
    {"0", {signed_decimal, {20, 6}}},
    {":", {signed_decimal, {19, 7}}},
    {"@", {signed_decimal, {16, 10}}},
    {"2", {hexadecimal, {11, 2}}},
    {"3", {hexadecimal, {21, 3}}},
    {"4", {hexadecimal, {21, 4}}},
    {"5", {hexadecimal, {16, 8}}},
    {"6", {hexadecimal, FIELD_RS}},
    {"8", {hexadecimal, {11, 6}}},  // wrdsp mask
    {"'", {hexadecimal, {16, 6}}},  // rddsp mask
    {"7", {accumulator, {11, 2}}},
    {"9", {accumulator, {21, 2}}},

    // Multithreading.
    {"!", {decimal, {5, 1}}},  // user-mode bit
    {"$", {decimal, {4, 1}}},  // high-half bit
    {"*", {accumulator, {18, 2}}},
    {"&", {accumulator, {13, 2}}},
});

constinit const mips_operand_alphabet mips_extension_operands = make_alphabet({
    // Bit fields.
    {"A", {field_position, FIELD_SHAMT}},
    {"E", {field_position, FIELD_SHAMT, 32}},
    {"B", {field_end, FIELD_RD}},
    {"F", {field_end, FIELD_RD, 32}},
    {"CH", {hexadecimal, FIELD_RD, 1}},  // size
    {"G", {hexadecimal, FIELD_RD, 33}},
    {"I", {assembler_only, {}}},  // size, in a macro

    {"D", {cp0_register_and_select, FIELD_RD}},
    {"T", {cp0_register_and_select, FIELD_RT}},
    {"t", {cp0_register, FIELD_RT}},

    // Octeon.
    {"x", {hexadecimal, FIELD_RT}},  // bit index
    {"X", {assembler_only, FIELD_RT, 32}},
    {"p", {hexadecimal, FIELD_SHAMT}},  // position
    {"P", {assembler_only, FIELD_SHAMT, 32}},
    {"sS", {hexadecimal, FIELD_RD}},  // length less one
    {"Q", {signed_decimal, {6, 10}}},

    // User-defined instructions.
    {"1", {hexadecimal, {6, 5}}},
    {"2", {hexadecimal, {6, 10}}},
    {"3", {hexadecimal, {6, 15}}},
    {"4", {hexadecimal, {6, 20}}},
});

const mips16_immed_operand *find_mips16_immed_operand(char letter) {
  const auto found =
      std::ranges::find(mips16_immed_operands, letter, &mips16_immed_operand::letter);
  return found == std::end(mips16_immed_operands) ? nullptr : found;
}
