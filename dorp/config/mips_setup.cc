// Start-up: indexing and checking the opcode tables, the register names, the output's
// architecture, and the special sections that record register use and procedures.

#include <cstdio>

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

void mips_enter_register_names();

namespace {

/// The instruction bits that an operand letter occupies, or nullopt for an unknown letter.
std::optional<uint32_t> operand_bits(char letter) {
  switch (letter) {
    case '(': case ')': case ',': case 'A': case 'F': case 'I': case 'L': case '[': case ']':
    case 'f': case 'l': case 'x': case 'z': return 0;
    case '!': return 0x20;
    case '$': return 0x10;
    case '%': case '3': case 'O': return 0xe00000;
    case '&': return 0x6000;
    case '\'': return 0x3f0000;
    case '*': return 0xc0000;
    case '0': return 0x3f00000;
    case '1': case '<': case '>': case 'D': case 'X': return 0x7c0;
    case '2': case '7': return 0x1800;
    case '4': return 0x1e00000;
    case '5': return 0xff0000;
    case '6': case 'R': case 'b': case 'r': case 's': case 'v': return 0x3e00000;
    case '8': return 0x1f800;
    case '9': return 0x600000;
    case ':': return 0x3f80000;
    case '@': case 'Q': case 'c': return 0x3ff0000;
    case 'B': return 0x3ffffc0;
    case 'C': return 0x1ffffff;
    case 'E': case 'T': case 'W': case 'Z': case 'k': case 't': case 'w': return 0x1f0000;
    case 'G': case 'K': case 'S': case 'V': case 'Y': case 'd': case 'g': case 'h': return 0xf800;
    case 'H': return 0x7;
    case 'J': return 0x1ffffc0;
    case 'M': return 0x700;
    case 'N': return 0x1c0000;
    case 'P': return 0x3e;
    case 'U': return 0x1ff800;
    case 'a': return 0x3ffffff;
    case 'e': return 0x1c00000;
    case 'i': case 'j': case 'o': case 'p': case 'u': return 0xffff;
    case 'q': return 0xffc0;
    default: return std::nullopt;
  }
}

std::optional<uint32_t> extension_bits(char letter) {
  switch (letter) {
    case '1': case 'A': case 'E': case 'P': case 'p': return 0x7c0;
    case '2': case 'Q': return 0xffc0;
    case '3': return 0x1fffc0;
    case '4': return 0x3ffffc0;
    case 'B': case 'C': case 'F': case 'G': case 'H': case 'S': case 's': return 0xf800;
    case 'D': return 0xf807;
    case 'I': return 0;
    case 'T': return 0x1f0007;
    case 'X': case 't': case 'x': return 0x1f0000;
    default: return std::nullopt;
  }
}

/// Reports what is wrong with a row. Returns whether it is sound.
bool validate_mips_insn(const mips_opcode &row) {
  const std::string name(row.name), args(row.args);
  if ((row.match & row.mask) != row.match) {
    as_bad(_("internal: bad mips opcode (mask error): %s %s"), name.c_str(), args.c_str());
    return false;
  }
  uint32_t used = row.mask;
  for (size_t i = 0; i < row.args.size(); ++i) {
    const char letter = row.args[i];
    if (letter == '+') {
      if (++i == row.args.size()) break;
      const std::optional<uint32_t> bits = extension_bits(row.args[i]);
      if (!bits) {
        as_bad(_("internal: bad mips opcode (unknown extension operand type `+%c'): %s %s"),
               row.args[i], name.c_str(), args.c_str());
        return false;
      }
      used |= *bits;
      continue;
    }
    const std::optional<uint32_t> bits = operand_bits(letter);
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
    for (; i < rows.size() && rows[i].name == name; ++i) {
      // Rows that an instruction table declared carry no mask of their own.
      if (!rows[i].is_macro() && !is_declared_row(rows[i]) && !validate_mips_insn(rows[i])) {
        broken = true;
      }
      if (name == "nop" && !nop_insn.opcode_row) {
        create_insn(nop_insn, &rows[i]);
        nop_insn.fixed = true;
      }
    }
  }
  return !broken;
}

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

quv_section *make_special_section(const char *name, flagword flags, unsigned power) {
  quv_section *section = subseg_new(name, 0);
  section->flags = flags;
  section->alignment_power = power;
  return section;
}

void make_special_sections() {
  const scoped_section back;
  constexpr flagword info_flags = SEC_ALLOC | SEC_LOAD | SEC_READONLY | SEC_DATA;
  if (mips_abi == ABI_N64) {
    make_special_section(".MIPS.options", info_flags, 3);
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

void mips_init_after_args() { mips_opcodes = mips_builtin_opcodes; }

void md_begin() {
  if (mips_pic != NO_PIC) {
    if (g_switch_seen && g_switch_value != 0) {
      as_bad(_("-G may not be used in position-independent code"));
    }
    g_switch_value = 0;
  }
  if (!quv_set_arch_mach(stdoutput, quv_arch_mips, file_mips_arch)) {
    as_warn(_("Could not set architecture and machine"));
  }

  const bool sound = index_mips_table();
  if (!index_mips16_table() || !sound) as_fatal(_("Broken assembler.  No assembly attempted."));

  itbl_enter_registers();
  mips_enter_register_names();
  mips_no_prev_insn();
  mips_gprmask = 0;
  mips_cprmask = {};

  record_alignment(text_section, 2);
  quv_set_gp_size(stdoutput, g_switch_value);
  text_section->alignment_power = 4;
  data_section->alignment_power = 4;
  bss_section->alignment_power = 4;

  make_special_sections();
  if (mips_fix_vr4120) vr4120_conflicts = {0x3c, 0x3e, 0, 0xb, 0x3, 0};
}
