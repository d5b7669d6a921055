// Relaxation: a jump through a register whose target is known and near becomes a branch.
// No size changes, so one pass is enough.

#include "quv/elf/link/relocs.h"
#include "quv/elf/sections.h"
#include "quv/mips/link/fields.h"
#include "quv/mips/link/hooks.h"
#include "quv/mips/link/instructions.h"
#include "quv/mips/link/table.h"

using namespace mips_code;

namespace {

constexpr size_t instruction_size = 4;
// Bits 21 to 25, the register that holds the jump's target.
constexpr uint32_t target_register_mask = 0x1f << 21;

// Gives no address when the symbol is undefined, its section has no output, or another definition
// could replace it at load time; the jump then stays as it is.
std::optional<quv_vma> global_target(const quv_link_info &info, const elf_link_hash_entry &symbol) {
  const bool can_be_overridden = info.shared && !info.symbolic && !symbol.made_local;
  if (!symbol.is_defined() || !symbol.def.section->output_section || can_be_overridden) {
    return std::nullopt;
  }
  return symbol.address();
}

std::optional<quv_vma> local_target(const quv *input, const elf_internal_sym &sym) {
  // A branch cannot switch to MIPS16 mode, so such a target must keep its jump.
  if (elf_st_is_mips16(sym.st_other)) return std::nullopt;
  if (sym.st_shndx == SHN_ABS || sym.st_shndx == SHN_COMMON) return sym.st_value;
  const quv_section *section = quv_section_from_elf_index(input, sym.st_shndx);
  if (section == nullptr || section->output_section == nullptr) return std::nullopt;
  return quv_output_address(section) + sym.st_value;
}

/// Answers whether the instruction was one that a branch can stand for.
bool turn_into_branch(const quv *input, quv_byte *field, quv_signed_vma distance) {
  // With the register cleared, a jump through any register compares equal to the form that uses
  // register zero. All other bits must match, so a different instruction is left alone.
  const uint32_t operation = quv_get_32(input, field) & ~target_register_mask;
  if (operation != jalr(zero) && operation != jr(zero)) return false;
  quv_put_32(input, operation == jalr(zero) ? bal(distance) : b(distance), field);
  return true;
}

}  // namespace

// False means failure, not "nothing changed"; a section with nothing to relax gives true.
bool _quv_mips_relax_section(quv *input, quv_section *section, quv_link_info &info, bool &again) {
  again = false;
  if (info.relocatable || section->reloc_count == 0 || !is_elf_hash_table(info) ||
      !section->output_section || !(section->flags & SEC_RELOC)) {
    return true;
  }
  elf_reloc_cookie cookie;
  if (!cookie.open(info, input) || !cookie.select(section)) return false;

  byte_vector buffer;
  bool changed = false;
  for (const elf_internal_rela &reloc : cookie.rels) {
    if (elf_sizes(input).r_type(reloc.r_info) != R_MIPS_JALR) continue;
    std::optional<quv_vma> target;
    if (const elf_internal_sym *local = cookie.local_symbol(reloc)) {
      target = local_target(input, *local);
    } else if (const auto *global = elf_global_symbol(input, cookie.symbol_index(reloc))) {
      target = global_target(info, *global);
    }
    if (!target) continue;
    // Branches count from the delay slot: a jump at 0x1000 to 0x1100 with no addend has its slot
    // at 0x1004, so the distance is 0xfc.
    const quv_vma delay_slot = quv_output_address(section) + reloc.r_offset + instruction_size;
    const quv_signed_vma distance = mips_narrow(input, *target + reloc.r_addend - delay_slot);
    if (!branch_reaches(distance)) continue;

    const auto contents = mips_elf_get_section_contents(section, buffer);
    if (!contents) return false;
    quv_byte *field = mips_find_field(section, *contents, reloc.r_offset, instruction_size);
    if (field == nullptr) return false;
    // The relocation stays, so `as_branch` can aim the branch again when the section is relocated.
    changed |= turn_into_branch(input, field, distance);
  }

  // `buffer` dies on return, so edits made in it are copied to the input's memory and hung on the
  // section header.
  if (changed && !buffer.empty()) {
    elf_data(section)->this_hdr.contents = input->memory.copy_array(buffer).data();
  }
  return true;
}
