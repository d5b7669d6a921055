// The operand letters of the opcode tables: which bits each one occupies and what they mean.
//
// The assembler and the printers both work from these descriptions. In the 32-bit table a "+"
// makes the letter after it one of a second alphabet.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pallum/bytes.h"

/// A run of bits in an instruction.
struct mips_field {
  std::uint8_t shift = 0;
  std::uint8_t bits = 0;

  constexpr std::uint32_t maximum() const { return (std::uint32_t{1} << bits) - 1; }
  constexpr std::uint32_t mask() const { return maximum() << shift; }
  constexpr std::uint32_t extract(std::uint32_t word) const { return word >> shift & maximum(); }
  constexpr std::int64_t extract_signed(std::uint32_t word) const {
    return sign_extend(extract(word), bits);
  }
  /// The low bits of `value`, moved into place.
  constexpr std::uint32_t place(std::uint64_t value) const { return (value & maximum()) << shift; }
  constexpr void insert(std::uint32_t &word, std::uint64_t value) const {
    word = (word & ~mask()) | place(value);
  }
};

inline constexpr mips_field FIELD_MAJOR{26, 6};
inline constexpr mips_field FIELD_RS{21, 5};
inline constexpr mips_field FIELD_RT{16, 5};
inline constexpr mips_field FIELD_RD{11, 5};
inline constexpr mips_field FIELD_SHAMT{6, 5};
inline constexpr mips_field FIELD_FUNCTION{0, 6};
inline constexpr mips_field FIELD_FR = FIELD_RS;
inline constexpr mips_field FIELD_FT = FIELD_RT;
inline constexpr mips_field FIELD_FS = FIELD_RD;
inline constexpr mips_field FIELD_FD = FIELD_SHAMT;
inline constexpr mips_field FIELD_IMMEDIATE{0, 16};
inline constexpr mips_field FIELD_JUMP_TARGET{0, 26};
inline constexpr mips_field FIELD_SELECT{0, 3};
/// Whether an MDMX operand is a vector, one of its elements or an immediate, and of which format.
inline constexpr mips_field FIELD_MDMX_SELECT = FIELD_RS;

inline constexpr std::uint32_t MAJOR_COP0 = 0x10;

enum class mips_operand_kind : std::uint8_t {
  undefined,
  separator,
  /// Occupies no bits; only macros and alternative spellings have it.
  assembler_only,
  gpr,
  /// One general register written to both rd and rt.
  gpr_twice,
  fpr,
  vector,
  /// An MDMX vector, vector element or immediate.
  vector_or_immediate,
  accumulator,
  /// A coprocessor register that is always shown by number.
  numbered_register,
  /// A coprocessor register, which has a name if the coprocessor is 0.
  coprocessor_register,
  cp0_register,
  cp0_register_and_select,
  hardware_register,
  condition_code,
  hexadecimal,
  decimal,
  signed_decimal,
  branch_target,
  jump_target,
  /// The lowest bit of a bit field.
  field_position,
  /// The highest bit of a bit field, written as the field's size.
  field_end,
};

struct mips_operand {
  mips_operand_kind kind = mips_operand_kind::undefined;
  mips_field field;
  /// What must be added to the field to get the number that the source shows.
  std::uint8_t bias = 0;

  /// The instruction bits that the operand determines.
  constexpr std::uint32_t covered_bits() const {
    if (kind == mips_operand_kind::gpr_twice) return FIELD_RD.mask() | FIELD_RT.mask();
    if (kind == mips_operand_kind::vector_or_immediate) {
      return field.mask() | FIELD_MDMX_SELECT.mask();
    }
    if (kind == mips_operand_kind::cp0_register_and_select) {
      return field.mask() | FIELD_SELECT.mask();
    }
    return field.mask();
  }
};

using mips_operand_alphabet = std::array<mips_operand, 256>;
extern const mips_operand_alphabet mips_plain_operands;
extern const mips_operand_alphabet mips_extension_operands;

inline const mips_operand &mips_plain_operand(unsigned char letter) {
  return mips_plain_operands[letter];
}

/// The operand that "+" and `letter` name.
inline const mips_operand &mips_extension_operand(unsigned char letter) {
  return mips_extension_operands[letter];
}

// MIPS16.

inline constexpr mips_field M16_FIELD_RX{8, 3};
inline constexpr mips_field M16_FIELD_RY{5, 3};
inline constexpr mips_field M16_FIELD_RZ{2, 3};
inline constexpr mips_field M16_FIELD_MOVE32Z{0, 3};
/// Any of the 32 registers, as the source of a move.
inline constexpr mips_field M16_FIELD_REGR32{0, 5};
/// Any of the 32 registers, as the destination of a move, rotated by `mips16_rotate_register`.
inline constexpr mips_field M16_FIELD_REG32R{3, 5};
inline constexpr mips_field M16_FIELD_IMM6{5, 6};
/// The payload of an EXTEND prefix.
inline constexpr mips_field M16_FIELD_EXTEND{0, 11};
inline constexpr std::uint32_t M16_EXTEND_PREFIX = 0xf000;

constexpr unsigned mips16_rotate_register(unsigned number) {
  return (number & 7) << 2 | number >> 3;
}

/// The register in M16_FIELD_REG32R.
constexpr unsigned mips16_move_destination(std::uint32_t halfword) {
  const unsigned rotated = M16_FIELD_REG32R.extract(halfword);
  return rotated >> 2 | (rotated & 3) << 3;
}

// The operand of entry and exit, within M16_FIELD_IMM6.
inline constexpr mips_field M16_ENTRY_ARGUMENTS{3, 3};
inline constexpr mips_field M16_ENTRY_SAVED{1, 2};
inline constexpr std::uint32_t M16_ENTRY_RA = 1;
/// Values of M16_ENTRY_ARGUMENTS that make an exit, by what it returns in floating-point registers.
enum : unsigned { M16_EXIT_F0 = 5, M16_EXIT_F0_F1 = 6, M16_EXIT_PLAIN = 7 };

// The operand of save and restore: the instruction's low bits, with the EXTEND payload from bit 16.
inline constexpr mips_field M16_SAVE_SHORT_PART{0, 7};
inline constexpr mips_field M16_SAVE_EXTEND_PART{16, 11};
inline constexpr mips_field M16_SAVE_FRAME_LOW{0, 4};
inline constexpr mips_field M16_SAVE_ARGUMENTS{16, 4};
inline constexpr mips_field M16_SAVE_FRAME_HIGH{20, 4};
/// How many of $18 to $23 and $30 are saved.
inline constexpr mips_field M16_SAVE_EXTRA_COUNT{24, 3};
inline constexpr std::uint32_t M16_SAVE_S1 = 0x10;
inline constexpr std::uint32_t M16_SAVE_S0 = 0x20;
inline constexpr std::uint32_t M16_SAVE_RA = 0x40;
enum : unsigned { M16_SAVE_ALL_STATICS = 0xb, M16_SAVE_ALL_ARGUMENTS = 0xe };
/// What a frame size of zero means in the short form.
inline constexpr int M16_SAVE_DEFAULT_FRAME = 128;

/// An immediate that has a short form and, behind an EXTEND prefix, a wider and unscaled one.
struct mips16_immed_operand {
  char letter;
  mips_field field;
  std::uint8_t extended_bits;
  /// The short form counts units of 2^`shift`.
  std::uint8_t shift;
  bool is_unsigned;
  bool extended_unsigned;
  bool pc_relative;
  /// Size of the data that the operand addresses, or 0.
  std::uint8_t data_octets;

  /// The short form of a shift count runs from 1 to 8, with 8 stored as 0.
  constexpr bool is_shift_count() const { return extended_bits < 15; }
  /// A branch counts halfwords from the next instruction.
  constexpr bool is_branch() const { return pc_relative && shift == 0; }
};

/// The immediate that `letter` names, or null.
const mips16_immed_operand *find_mips16_immed_operand(char letter);
