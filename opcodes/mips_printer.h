// What the 32-bit and the MIPS16 instruction printers share: the settings that a file and the
// user's options select.
#pragma once

#include <array>

#include "opcodes/disassemble.h"

using mips_register_names = std::array<std::string_view, 32>;

/// The name of a coprocessor 0 register under one value of the select field.
struct mips_cp0sel_name {
  unsigned number;
  unsigned select;
  std::string_view name;
};

struct mips_abi_choice {
  std::string_view name;
  const mips_register_names *gpr_names;
  const mips_register_names *fpr_names;
};

struct mips_cp0_naming {
  const mips_register_names *names;
  std::span<const mips_cp0sel_name> select_names;
};

struct mips_arch_choice {
  std::string_view name;
  /// Both the machine and the processor number; 0 in a row that can only be chosen by name.
  unsigned long machine;
  /// A level and extension bits, as in a row's membership.
  std::uint32_t isa;
  mips_cp0_naming cp0;
  const mips_register_names *hwr_names;
};

extern const std::span<const mips_abi_choice> mips_abi_choices;
extern const std::span<const mips_arch_choice> mips_arch_choices;

const mips_abi_choice *choose_abi_by_name(std::string_view name);
const mips_arch_choice *choose_arch_by_name(std::string_view name);
const mips_cp0sel_name *lookup_mips_cp0sel_name(std::span<const mips_cp0sel_name> table,
                                                unsigned number, unsigned select);

struct mips_printer_settings {
  /// What `mips_opcode_is_member` is asked about.
  std::uint32_t membership;
  const mips_register_names *gpr_names;
  const mips_register_names *fpr_names;
  const mips_register_names *hwr_names;
  mips_cp0_naming cp0;
  bool no_aliases = false;
};

/// The settings for this record. They are worked out again only when the record asks for others,
/// so the answer holds until the next call.
const mips_printer_settings &mips_settings_for(const disassemble_info &info);

/// Sets the record's results to those of a plain instruction.
void reset_insn_results(disassemble_info &info, int group_octets);

/// The bits that a jump takes from the address after it.
inline constexpr quv_vma MIPS_JUMP_REGION_MASK = ~quv_vma{0x0fffffff};

/// Whether code addresses should carry the MIPS16 mode in bit 0, as they do at run time.
inline bool shows_mode_bit(const disassemble_info &info) {
  return info.target_flavour == quv_target_unknown_flavour;
}

int print_insn_mips16(quv_vma address, disassemble_info &info,
                      const mips_printer_settings &settings);
