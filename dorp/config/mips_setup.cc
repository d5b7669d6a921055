// Start-up: indexing and checking the opcode tables, the register names, the output's
// architecture, and the special sections that record register use and procedures.

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "dorp/config/itbl.h"
#include "dorp/config/mips.h"
#include "dorp/diagnostics.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/target.h"
#include "formats/mips_elf.h"
#include "quv/core/arch.h"
#include "quv/core/queries.h"
#include "quv/core/target.h"
#include "quv/mips/abi.h"

// Prepares the assembler before the first source line is read. mips_init_after_args chooses the
// opcode table, and md_begin then indexes it, so they must run in that order. Indexing also checks
// the rows and builds the nop instructions for both modes; a bad row stops the program, but not
// before both tables have been gone through. After that md_begin resets the register masks, aligns
// the standard sections and creates the special ones, whose register record is reserved here and
// reached later through mips_regmask_bytes.
void mips_enter_register_names();

namespace {

/// The instruction bits that each operand letter occupies.
struct operand_coverage {
  // Each character is an operand letter of its own; letters that cover the same bits share a row.
  std::string_view letters;
  uint32_t bits;
};

// clang-format off
constexpr operand_coverage operand_coverages[] = {
    {"(),AFIL[]flxz", 0},  {"!", 0x20},          {"$", 0x10},         {"%3O", 0xe00000},
    {"&", 0x6000},         {"'", 0x3f0000},      {"*", 0xc0000},      {"0", 0x3f00000},
    {"1<>DX", 0x7c0},      {"27", 0x1800},       {"4", 0x1e00000},    {"5", 0xff0000},
    {"6Rbrsv", 0x3e00000}, {"8", 0x1f800},       {"9", 0x600000},     {":", 0x3f80000},
    {"@Qc", 0x3ff0000},    {"B", 0x3ffffc0},     {"C", 0x1ffffff},    {"ETWZktw", 0x1f0000},
    {"GKSVYdgh", 0xf800},  {"H", 0x7},           {"J", 0x1ffffc0},    {"M", 0x700},
    {"N", 0x1c0000},       {"P", 0x3e},          {"U", 0x1ff800},     {"a", 0x3ffffff},
    {"e", 0x1c00000},      {"ijopu", 0xffff},    {"q", 0xffc0},
};

/// The same for the letters after "+".
constexpr operand_coverage extension_coverages[] = {
    {"1AEPp", 0x7c0},    {"2Q", 0xffc0},      {"3", 0x1fffc0},     {"4", 0x3ffffc0},
    {"BCFGHSs", 0xf800}, {"D", 0xf807},       {"I", 0},            {"T", 0x1f0007},
    {"Xtx", 0x1f0000},
};
// clang-format on

/// A table by letter; letters without a row are unknown.
template <size_t count>
constexpr std::array<std::optional<uint32_t>, 256>
by_letter(const operand_coverage (&rows)[count]) {
  // Entries start out empty, which is not the same as 0: "(" is a known operand that covers no
  // bits, while a letter without a row is an error.
  std::array<std::optional<uint32_t>, 256> table{};
  for (const operand_coverage &row : rows) {
    for (const char letter : row.letters) table[static_cast<unsigned char>(letter)] = row.bits;
  }
  return table;
}

constexpr auto operand_bits = by_letter(operand_coverages);
constexpr auto extension_bits = by_letter(extension_coverages);

/// Reports what is wrong with a row. Returns whether it is sound.
bool validate_mips_insn(const mips_opcode &row) {
  // The views need not end in a NUL, so copies are made for the %s in the messages.
  const std::string name(row.name), args(row.args);
  // A match bit outside the mask could never be compared equal, so the row would match no
  // instruction.
  if ((row.match & row.mask) != row.match) {
    as_bad(_("internal: bad mips opcode (mask error): %s %s"), name.c_str(), args.c_str());
    return false;
  }
  // Collects the bits that are accounted for, by the mask or by an operand. With mask 0xfc0007ff
  // and operands "d,v,t", the letters add 0xf800, 0x3e00000 and 0x1f0000, which makes all 32 bits.
  // Any bit left over is an error.
  uint32_t used = row.mask;
  for (size_t i = 0; i < row.args.size(); ++i) {
    const char letter = row.args[i];
    if (letter == '+') {
      // A "+" at the very end names no operand and adds no bits, so the check after the loop
      // decides.
      if (++i == row.args.size()) break;
      const std::optional<uint32_t> bits = extension_bits[static_cast<unsigned char>(row.args[i])];
      if (!bits) {
        as_bad(_("internal: bad mips opcode (unknown extension operand type `+%c'): %s %s"),
               row.args[i], name.c_str(), args.c_str());
        return false;
      }
      used |= *bits;
      continue;
    }
    const std::optional<uint32_t> bits = operand_bits[static_cast<unsigned char>(letter)];
    if (!bits) {
      as_bad(_("internal: bad mips opcode (unknown operand type `%c'): %s %s"), letter,
             name.c_str(), args.c_str());
      return false;
    }
    used |= *bits;
  }
  if (used != 0xffffffff) {
    as_bad(_("internal: bad mips opcode (bits 0x%lx undefined): %s %s"),
           static_cast<unsigned long>(~used & 0xffffffff), name.c_str(), args.c_str());
    return false;
  }
  return true;
}

// Enters each name with its first row, so rows of one name must stand together: a name that turns
// up again later fails to insert and ends the program. Unsound rows are merely noted, so that one
// run reports them all.
bool index_mips_table() {
  bool broken = false;
  const std::span<const mips_opcode> rows = mips_opcodes;
  op_hash.reserve(rows.size());
  for (size_t i = 0; i < rows.size();) {
    const std::string_view name = rows[i].name;
    if (!op_hash.insert(name, &rows[i])) {
      std::fprintf(stderr, _("internal error: can't hash `%s': %s\n"), std::string(name).c_str(),
                   _("exists"));
      as_fatal(_("Broken assembler.  No assembly attempted."));
    }
    // This loop advances the outer index, and its first pass always succeeds, so the outer loop
    // needs no step of its own.
    for (; i < rows.size() && rows[i].name == name; ++i) {
      // Rows that an instruction table declared carry no mask of their own.
      if (!rows[i].is_macro() && !is_declared_row(rows[i]) && !validate_mips_insn(rows[i])) {
        broken = true;
      }
      // The first "nop" row is taken; the test on opcode_row keeps later ones from replacing it.
      if (name == "nop" && !nop_insn.opcode_row) {
        create_insn(nop_insn, &rows[i]);
        nop_insn.fixed = true;
      }
    }
  }
  return !broken;
}

// Works like index_mips_table, but checks only the match bits against the mask, not whether
// operands cover the remaining bits.
bool index_mips16_table() {
  bool broken = false;
  const std::span<const mips_opcode> rows = mips16_opcodes;
  for (size_t i = 0; i < rows.size();) {
    const std::string_view name = rows[i].name;
    if (!mips16_op_hash.insert(name, &rows[i])) {
      as_fatal(_("internal: can't hash `%s': %s"), std::string(name).c_str(), _("exists"));
    }
    for (; i < rows.size() && rows[i].name == name; ++i) {
      if (!rows[i].is_macro() && (rows[i].match & rows[i].mask) != rows[i].match) {
        std::fprintf(stderr, _("internal error: bad mips16 opcode: %s %s\n"),
                     std::string(rows[i].name).c_str(), std::string(rows[i].args).c_str());
        broken = true;
      }
      if (name == "nop" && !mips16_nop_insn.opcode_row) {
        create_insn(mips16_nop_insn, &rows[i]);
        mips16_nop_insn.fixed = true;
      }
    }
  }
  return !broken;
}

// Leaves the new section current, so frag_more calls that follow put their bytes into it. The
// alignment is given as a power of two.
quv_section *make_special_section(const char *name, flagword flags, unsigned power) {
  quv_section *section = subseg_new(name, 0);
  section->flags = flags;
  section->alignment_power = power;
  return section;
}

void make_special_sections() {
  // Each section made below becomes the current one; this puts the earlier section back on return.
  const scoped_section back;
  constexpr flagword info_flags = SEC_ALLOC | SEC_LOAD | SEC_READONLY | SEC_DATA;
  if (mips_abi == ABI_N64) {
    make_special_section(".MIPS.options", info_flags, 3);
    // The size counts the 8-byte header as well as the 32 bytes of register data reserved after
    // it. The header is written now, the data through mips_regmask_bytes.
    const elf_mips_options_header header{.kind = ODK_REGINFO, .size = 40};
    quv_mips_elf_swap_options_out(stdoutput, header, {frag_more(8), 8});
    mips_regmask_bytes = frag_more(32);
  } else {
    make_special_section(".reginfo", info_flags, mips_abi == ABI_N32 ? 3 : 2);
    mips_regmask_bytes = frag_more(24);
  }
  if (mips_flag_mdebug) {
    make_special_section(".mdebug", SEC_READONLY | SEC_HAS_CONTENTS, 2);
  } else if (mips_flag_pdr) {
    pdr_seg = make_special_section(".pdr", SEC_RELOC | SEC_READONLY | SEC_DEBUGGING, 2);
  }
}

}  // namespace

// Must run before md_begin, which indexes whatever table mips_opcodes refers to.
void mips_init_after_args() { mips_opcodes = mips_builtin_opcodes; }

void md_begin() {
  if (mips_pic != NO_PIC) {
    if (g_switch_seen && g_switch_value != 0) {
      as_bad(_("-G may not be used in position-independent code"));
    }
    // Position-independent code can't use the small-data area, so the limit becomes 0 whether or
    // not the option was given; an error is due only for an explicit nonzero value. This must come
    // before the limit is passed to quv_set_gp_size.
    g_switch_value = 0;
  }
  if (!quv_set_arch_mach(stdoutput, quv_arch_mips, file_mips_arch)) {
    as_warn(_("Could not set architecture and machine"));
  }

  const bool sound = index_mips_table();
  // The MIPS16 table is indexed first in this condition, so its errors are reported even if the
  // other table was already found broken.
  if (!index_mips16_table() || !sound) as_fatal(_("Broken assembler.  No assembly attempted."));

  itbl_enter_registers();
  mips_enter_register_names();
  mips_no_prev_insn();
  mips_gprmask = 0;
  mips_cprmask = {};

  record_alignment(text_section, 2);
  quv_set_gp_size(stdoutput, g_switch_value);
  // These are powers of two, so each of the three sections starts on a 16-byte boundary.
  text_section->alignment_power = 4;
  data_section->alignment_power = 4;
  bss_section->alignment_power = 4;

  make_special_sections();
  if (mips_fix_vr4120) vr4120_conflicts = {0x3c, 0x3e, 0, 0xb, 0x3, 0};
}
