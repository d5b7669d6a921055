// MIPS relocations outside the ELF linker: the howtos of the three ABIs, the special functions
// that apply them, and the n64 records that carry three types each.
#pragma once

#include "quv/core/reloc.h"
#include "quv/mips/abi.h"

enum class mips_abi { o32, n32, n64 };

// Finding howtos. The new ABIs have one for each form of record; by code or name they answer the
// one with an addend.

/// Null for a number that the ABI does not have.
const reloc_howto_struct *mips_howto(mips_abi abi, unsigned type, bool rela);
/// The same for an ABI fixed in advance, as a back end looks up each relocation's howto.
template <mips_abi Abi>
const reloc_howto_struct *mips_howto_of(unsigned type, bool rela);
const reloc_howto_struct *mips_reloc_type_lookup(mips_abi abi, const quv *file,
                                                 quv_reloc_code_real code);
const reloc_howto_struct *mips_reloc_name_lookup(mips_abi abi, std::string_view name);

[[gnu::cold]] void mips_report_unsupported_type(const quv *file, unsigned type);

/// The howto for a type that `file` holds; null, after a report, for one it should not. Asked of
/// every relocation, so inline.
inline const reloc_howto_struct *mips_checked_howto(const quv *file, unsigned type, bool rela) {
  const reloc_howto_struct *howto = elf_backend(file).mips_rtype_to_howto(type, rela);
  if (howto == nullptr) mips_report_unsupported_type(file, type);
  return howto;
}

/// The howto of a relocation read for showing or for a generic link, which go on past one they
/// cannot apply: a numbered type that the ABI leaves unused gets a howto with no name, and any
/// other unknown type null, after a report.
const reloc_howto_struct *mips_howto_to_read(const quv *file, unsigned type, bool rela);

bool mips_info_to_howto_rel(quv *file, arelent &reloc, const elf_internal_rela &record);
bool mips_info_to_howto_rela(quv *file, arelent &reloc, const elf_internal_rela &record);

// The parts of an address, each made up for the signs of the lower ones.

constexpr quv_vma mips_elf_high(quv_vma value) { return (value + 0x8000) >> 16 & 0xffff; }
constexpr quv_vma mips_elf_higher(quv_vma value) { return (value + 0x80008000) >> 32 & 0xffff; }
constexpr quv_vma mips_elf_highest(quv_vma value) { return (value + 0x800080008000) >> 48; }

/// The field of a MIPS16 instruction is scattered over its two halfwords. Unshuffling rewrites them
/// as one word in which it is contiguous, and shuffling undoes that; other types are left alone.
/// An object holds the target of a `jal` unscattered, so `jal_shuffle` is for linked code only.
void _quv_mips16_elf_reloc_unshuffle(const quv *file, unsigned type, bool jal_shuffle,
                                     quv_byte *field);
void _quv_mips16_elf_reloc_shuffle(const quv *file, unsigned type, bool jal_shuffle,
                                   quv_byte *field);

// The special functions.

using mips_special_function = quv_reloc_status(quv *, arelent *, quv_symbol *, quv_reloc_data,
                                               quv_section *, quv *, const char **);

mips_special_function _quv_mips_elf_generic_reloc, _quv_mips_elf_hi16_reloc,
    _quv_mips_elf_lo16_reloc, _quv_mips_elf_got16_reloc, mips_elf_gprel16_reloc,
    mips_elf64_gprel16_reloc, mips_elf_literal_reloc, mips_elf_gprel32_reloc,
    mips_elf_n32_gprel32_reloc, mips_elf_shift6_reloc, mips32_64bit_reloc;

bool _quv_elf_mips_get_relocated_section_contents(quv *output, quv_link_info &info,
                                                  quv_link_order &order, mutable_byte_span data,
                                                  bool relocatable, quv_symbol_table symbols);

/// The ELF64 class with the n64 relocation records. One gives three host relocations at the same
/// offset: the first has the symbol and the addend, the second the special symbol.
extern const elf_size_info mips_elf64_size_info;

/// The special symbol that one record, as three host relocations, gives its second type that takes
/// a symbol; none when it gives none or no second type takes one.
std::optional<size_t> mips_elf64_used_special_symbol(std::span<const elf_internal_rela> record);
