// The MIPS relocation types. One table describes each type as a REL record has it; the howtos of
// each ABI and form of record are derived from that at compile time.

#include <array>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/symbols.h"
#include "quv/mips/relocations.h"

namespace {

/// A set of ABIs.
enum abi_set : unsigned {
  // Each ABI has the bit numbered by its enumerator, so sets combine with a plain "or".
  only_o32 = 1 << unsigned(mips_abi::o32),
  only_n32 = 1 << unsigned(mips_abi::n32),
  only_n64 = 1 << unsigned(mips_abi::n64),
  abis_32 = only_o32 | only_n32,
  new_abis = only_n32 | only_n64,
  every_abi = only_o32 | new_abis,
};

// The shift binds tighter than the `&`, so this tests the bit of `abi`: `new_abis` gives false for
// o32 and true for n32 and n64.
constexpr bool includes(abi_set abis, mips_abi abi) { return abis >> unsigned(abi) & 1; }

/// The size codes of howtos.
enum field_size { byte = 0, half = 1, word = 2, doubleword = 4 };

constexpr quv_vma all_bits = ~quv_vma{0};
constexpr auto unchecked = complain_overflow_dont;
constexpr auto as_signed = complain_overflow_signed;
constexpr auto as_bitfield = complain_overflow_bitfield;
constexpr auto generic = _quv_mips_elf_generic_reloc;
constexpr auto hi16 = _quv_mips_elf_hi16_reloc;
constexpr auto lo16 = _quv_mips_elf_lo16_reloc;
constexpr auto got16 = _quv_mips_elf_got16_reloc;
constexpr auto gprel16 = mips_elf_gprel16_reloc;
// `rel_howto` gives this same function to R_MIPS_GPREL16 on n64; R_MIPS16_GPREL has it on all
// three ABIs.
constexpr auto mips16_gprel = mips_elf64_gprel16_reloc;
constexpr auto literal = mips_elf_literal_reloc;
constexpr auto gprel32 = mips_elf_gprel32_reloc;
constexpr auto shift6 = mips_elf_shift6_reloc;

// One relocation type in REL form, before any change for an ABI or for an addend held in the
// record. `rel_howto` and `with_addend` make those changes, so a row states what the ABIs share.
struct type_row {
  mips_reloc_type type;
  const char *name;
  field_size size;
  unsigned bits;
  // How far the value is shifted down before it is stored: 16 keeps the upper half of an address
  // for R_MIPS_HI16, and 2 drops the two low bits of a jump target for R_MIPS_26.
  unsigned right_shift;
  // The bit of the field where the value's lowest bit goes.
  unsigned position;
  // The bits of the field that the relocation may change. R_MIPS_SHIFT5 puts 5 bits at position 6,
  // so its mask is 0x1f << 6 = 0x7c0; R_MIPS_SHIFT6 adds bit 2, which makes 0x7c4. A zero mask
  // also tells `rel_howto` that the field holds no addend.
  quv_vma mask;
  complain_overflow overflow;
  // May be null, as it is for R_MIPS_GNU_VTINHERIT.
  quv_reloc_function special;
  // The ABIs that have the type. In the tables of the others its entry stays without a name, and
  // lookups return null.
  abi_set abis = every_abi;
};

// clang-format off
constexpr type_row type_rows[] = {
    {R_MIPS_NONE, "R_MIPS_NONE", byte, 0, 0, 0, 0, unchecked, generic},
    {R_MIPS_16, "R_MIPS_16", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_32, "R_MIPS_32", word, 32, 0, 0, 0xffffffff, unchecked, generic},
    {R_MIPS_REL32, "R_MIPS_REL32", word, 32, 0, 0, 0xffffffff, unchecked, generic},
    {R_MIPS_26, "R_MIPS_26", word, 26, 2, 0, 0x3ffffff, unchecked, generic},
    {R_MIPS_HI16, "R_MIPS_HI16", word, 16, 16, 0, 0xffff, unchecked, hi16},
    {R_MIPS_LO16, "R_MIPS_LO16", word, 16, 0, 0, 0xffff, unchecked, lo16},
    {R_MIPS_GPREL16, "R_MIPS_GPREL16", word, 16, 0, 0, 0xffff, as_signed, gprel16},
    {R_MIPS_LITERAL, "R_MIPS_LITERAL", word, 16, 0, 0, 0xffff, as_signed, literal},
    {R_MIPS_GOT16, "R_MIPS_GOT16", word, 16, 0, 0, 0xffff, as_signed, got16},
    {R_MIPS_PC16, "R_MIPS_PC16", word, 16, 2, 0, 0xffff, as_signed, generic},
    {R_MIPS_CALL16, "R_MIPS_CALL16", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_GPREL32, "R_MIPS_GPREL32", word, 32, 0, 0, 0xffffffff, unchecked, gprel32},
    {R_MIPS_SHIFT5, "R_MIPS_SHIFT5", word, 5, 0, 6, 0x7c0, as_bitfield, generic},
    {R_MIPS_SHIFT6, "R_MIPS_SHIFT6", word, 6, 0, 6, 0x7c4, as_bitfield, shift6},
    {R_MIPS_64, "R_MIPS_64", doubleword, 64, 0, 0, all_bits, unchecked, generic},
    {R_MIPS_GOT_DISP, "R_MIPS_GOT_DISP", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_GOT_PAGE, "R_MIPS_GOT_PAGE", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_GOT_OFST, "R_MIPS_GOT_OFST", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_GOT_HI16, "R_MIPS_GOT_HI16", word, 16, 0, 0, 0xffff, unchecked, generic},
    {R_MIPS_GOT_LO16, "R_MIPS_GOT_LO16", word, 16, 0, 0, 0xffff, unchecked, generic},
    {R_MIPS_SUB, "R_MIPS_SUB", doubleword, 64, 0, 0, all_bits, unchecked, generic},
    {R_MIPS_INSERT_A, "R_MIPS_INSERT_A", word, 32, 0, 0, 0xffffffff, unchecked, generic, new_abis},
    {R_MIPS_INSERT_B, "R_MIPS_INSERT_B", word, 32, 0, 0, 0xffffffff, unchecked, generic, new_abis},
    {R_MIPS_DELETE, "R_MIPS_DELETE", word, 32, 0, 0, 0xffffffff, unchecked, generic, new_abis},
    {R_MIPS_HIGHER, "R_MIPS_HIGHER", word, 16, 0, 0, 0xffff, unchecked, generic},
    {R_MIPS_HIGHEST, "R_MIPS_HIGHEST", word, 16, 0, 0, 0xffff, unchecked, generic},
    {R_MIPS_CALL_HI16, "R_MIPS_CALL_HI16", word, 16, 0, 0, 0xffff, unchecked, generic},
    {R_MIPS_CALL_LO16, "R_MIPS_CALL_LO16", word, 16, 0, 0, 0xffff, unchecked, generic},
    {R_MIPS_SCN_DISP, "R_MIPS_SCN_DISP", word, 32, 0, 0, 0xffffffff, unchecked, generic},
    {R_MIPS_REL16, "R_MIPS_REL16", half, 16, 0, 0, 0xffff, as_signed, generic, new_abis},
    {R_MIPS_RELGOT, "R_MIPS_RELGOT", word, 32, 0, 0, 0xffffffff, unchecked, generic, new_abis},
    {R_MIPS_JALR, "R_MIPS_JALR", word, 32, 0, 0, 0, unchecked, generic},
    {R_MIPS_TLS_DTPMOD32, "R_MIPS_TLS_DTPMOD32", word, 32, 0, 0, 0xffffffff, unchecked, generic, abis_32},
    {R_MIPS_TLS_DTPREL32, "R_MIPS_TLS_DTPREL32", word, 32, 0, 0, 0xffffffff, unchecked, generic, abis_32},
    {R_MIPS_TLS_DTPMOD64, "R_MIPS_TLS_DTPMOD64", doubleword, 64, 0, 0, all_bits, unchecked, generic, only_n64},
    {R_MIPS_TLS_DTPREL64, "R_MIPS_TLS_DTPREL64", doubleword, 64, 0, 0, all_bits, unchecked, generic, only_n64},
    {R_MIPS_TLS_GD, "R_MIPS_TLS_GD", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_TLS_LDM, "R_MIPS_TLS_LDM", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_TLS_DTPREL_HI16, "R_MIPS_TLS_DTPREL_HI16", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_TLS_DTPREL_LO16, "R_MIPS_TLS_DTPREL_LO16", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_TLS_GOTTPREL, "R_MIPS_TLS_GOTTPREL", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_TLS_TPREL32, "R_MIPS_TLS_TPREL32", word, 32, 0, 0, 0xffffffff, unchecked, generic, abis_32},
    {R_MIPS_TLS_TPREL64, "R_MIPS_TLS_TPREL64", doubleword, 64, 0, 0, all_bits, unchecked, generic, only_n64},
    {R_MIPS_TLS_TPREL_HI16, "R_MIPS_TLS_TPREL_HI16", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_TLS_TPREL_LO16, "R_MIPS_TLS_TPREL_LO16", word, 16, 0, 0, 0xffff, as_signed, generic},
    {R_MIPS_GLOB_DAT, "R_MIPS_GLOB_DAT", word, 32, 0, 0, 0xffffffff, unchecked, generic},
    {R_MIPS16_26, "R_MIPS16_26", word, 26, 2, 0, 0x3ffffff, unchecked, generic},
    {R_MIPS16_GPREL, "R_MIPS16_GPREL", word, 16, 0, 0, 0xffff, as_signed, mips16_gprel},
    {R_MIPS16_GOT16, "R_MIPS16_GOT16", word, 16, 0, 0, 0xffff, unchecked, got16},
    {R_MIPS16_CALL16, "R_MIPS16_CALL16", word, 16, 0, 0, 0xffff, unchecked, generic},
    {R_MIPS16_HI16, "R_MIPS16_HI16", word, 16, 16, 0, 0xffff, unchecked, hi16},
    {R_MIPS16_LO16, "R_MIPS16_LO16", word, 16, 0, 0, 0xffff, unchecked, lo16},
    {R_MIPS_COPY, "R_MIPS_COPY", byte, 0, 0, 0, 0, as_bitfield, quv_elf_generic_reloc},
    {R_MIPS_JUMP_SLOT, "R_MIPS_JUMP_SLOT", word, 32, 0, 0, 0, as_bitfield, quv_elf_generic_reloc},
    {R_MIPS_PC32, "R_MIPS_PC32", word, 32, 0, 0, 0xffffffff, as_signed, generic},
    {R_MIPS_GNU_REL16_S2, "R_MIPS_GNU_REL16_S2", word, 16, 2, 0, 0xffff, as_signed, generic},
    {R_MIPS_GNU_VTINHERIT, "R_MIPS_GNU_VTINHERIT", word, 0, 0, 0, 0, unchecked, nullptr},
    {R_MIPS_GNU_VTENTRY, "R_MIPS_GNU_VTENTRY", word, 0, 0, 0, 0, unchecked, _quv_elf_rel_vtable_reloc_fn},
};
// clang-format on

struct code_row {
  quv_reloc_code_real code;
  mips_reloc_type type;
  // The ABIs on which the code may be looked up, which can be fewer than have the type:
  // R_MIPS_SHIFT5 is in the o32 table, but its code is accepted on n32 and n64 alone.
  abi_set abis = every_abi;
};

// QUV_RELOC_CTOR is not listed, because its type depends on the file as well as the ABI;
// `constructor_howto` chooses it.
constexpr code_row code_rows[] = {
    {QUV_RELOC_NONE, R_MIPS_NONE},
    {QUV_RELOC_16, R_MIPS_16},
    {QUV_RELOC_32, R_MIPS_32},
    {QUV_RELOC_64, R_MIPS_64},
    {QUV_RELOC_16_PCREL_S2, R_MIPS_PC16},
    {QUV_RELOC_32_PCREL, R_MIPS_PC32},
    {QUV_RELOC_HI16_S, R_MIPS_HI16},
    {QUV_RELOC_LO16, R_MIPS_LO16},
    {QUV_RELOC_GPREL16, R_MIPS_GPREL16},
    {QUV_RELOC_GPREL32, R_MIPS_GPREL32},
    {QUV_RELOC_MIPS_JMP, R_MIPS_26},
    {QUV_RELOC_VTABLE_INHERIT, R_MIPS_GNU_VTINHERIT},
    {QUV_RELOC_VTABLE_ENTRY, R_MIPS_GNU_VTENTRY},
    {QUV_RELOC_MIPS_LITERAL, R_MIPS_LITERAL},
    {QUV_RELOC_MIPS_GOT16, R_MIPS_GOT16},
    {QUV_RELOC_MIPS_CALL16, R_MIPS_CALL16},
    {QUV_RELOC_MIPS_GOT_DISP, R_MIPS_GOT_DISP},
    {QUV_RELOC_MIPS_GOT_PAGE, R_MIPS_GOT_PAGE},
    {QUV_RELOC_MIPS_GOT_OFST, R_MIPS_GOT_OFST},
    {QUV_RELOC_MIPS_GOT_HI16, R_MIPS_GOT_HI16},
    {QUV_RELOC_MIPS_GOT_LO16, R_MIPS_GOT_LO16},
    {QUV_RELOC_MIPS_SUB, R_MIPS_SUB},
    {QUV_RELOC_MIPS_CALL_HI16, R_MIPS_CALL_HI16},
    {QUV_RELOC_MIPS_CALL_LO16, R_MIPS_CALL_LO16},
    {QUV_RELOC_MIPS_JALR, R_MIPS_JALR},
    {QUV_RELOC_MIPS_TLS_DTPMOD32, R_MIPS_TLS_DTPMOD32},
    {QUV_RELOC_MIPS_TLS_DTPREL32, R_MIPS_TLS_DTPREL32},
    {QUV_RELOC_MIPS_TLS_DTPMOD64, R_MIPS_TLS_DTPMOD64},
    {QUV_RELOC_MIPS_TLS_DTPREL64, R_MIPS_TLS_DTPREL64},
    {QUV_RELOC_MIPS_TLS_GD, R_MIPS_TLS_GD},
    {QUV_RELOC_MIPS_TLS_LDM, R_MIPS_TLS_LDM},
    {QUV_RELOC_MIPS_TLS_DTPREL_HI16, R_MIPS_TLS_DTPREL_HI16},
    {QUV_RELOC_MIPS_TLS_DTPREL_LO16, R_MIPS_TLS_DTPREL_LO16},
    {QUV_RELOC_MIPS_TLS_GOTTPREL, R_MIPS_TLS_GOTTPREL},
    {QUV_RELOC_MIPS_TLS_TPREL32, R_MIPS_TLS_TPREL32},
    {QUV_RELOC_MIPS_TLS_TPREL64, R_MIPS_TLS_TPREL64},
    {QUV_RELOC_MIPS_TLS_TPREL_HI16, R_MIPS_TLS_TPREL_HI16},
    {QUV_RELOC_MIPS_TLS_TPREL_LO16, R_MIPS_TLS_TPREL_LO16},
    {QUV_RELOC_MIPS_COPY, R_MIPS_COPY},
    {QUV_RELOC_MIPS_JUMP_SLOT, R_MIPS_JUMP_SLOT},
    {QUV_RELOC_MIPS_SHIFT5, R_MIPS_SHIFT5, new_abis},
    {QUV_RELOC_MIPS_SHIFT6, R_MIPS_SHIFT6, new_abis},
    {QUV_RELOC_MIPS_INSERT_A, R_MIPS_INSERT_A, new_abis},
    {QUV_RELOC_MIPS_INSERT_B, R_MIPS_INSERT_B, new_abis},
    {QUV_RELOC_MIPS_DELETE, R_MIPS_DELETE, new_abis},
    {QUV_RELOC_MIPS_HIGHER, R_MIPS_HIGHER, new_abis},
    {QUV_RELOC_MIPS_HIGHEST, R_MIPS_HIGHEST, new_abis},
    {QUV_RELOC_MIPS_SCN_DISP, R_MIPS_SCN_DISP, new_abis},
    {QUV_RELOC_MIPS_REL16, R_MIPS_REL16, new_abis},
    {QUV_RELOC_MIPS_RELGOT, R_MIPS_RELGOT, new_abis},
    {QUV_RELOC_MIPS16_JMP, R_MIPS16_26},
    {QUV_RELOC_MIPS16_GPREL, R_MIPS16_GPREL},
    {QUV_RELOC_MIPS16_GOT16, R_MIPS16_GOT16},
    {QUV_RELOC_MIPS16_CALL16, R_MIPS16_CALL16},
    {QUV_RELOC_MIPS16_HI16_S, R_MIPS16_HI16},
    {QUV_RELOC_MIPS16_LO16, R_MIPS16_LO16},
};

// Builds the howto for a REL record from the row's values, then adjusts the few types that differ
// between ABIs. `with_addend` starts from this result, so an adjustment made here reaches the RELA
// form too unless it is overwritten there.
constexpr reloc_howto_struct rel_howto(const type_row &row, mips_abi abi) {
  // The rows have no column for this, so a new pc-relative type must be added here as well, or its
  // howto will describe an absolute value.
  const bool pc_relative =
      row.type == R_MIPS_PC16 || row.type == R_MIPS_PC32 || row.type == R_MIPS_GNU_REL16_S2;
  // A REL record has no room for an addend, so the field itself holds it and the source mask
  // equals the destination mask. R_MIPS_GLOB_DAT is the exception: its field is written in full,
  // but nothing is read from it first.
  const bool in_place = row.mask != 0 && row.type != R_MIPS_GLOB_DAT;
  reloc_howto_struct howto = {.type = row.type,
                              .rightshift = row.right_shift,
                              .size = row.size,
                              .bitsize = row.bits,
                              .pc_relative = pc_relative,
                              .bitpos = row.position,
                              .complain_on_overflow = row.overflow,
                              .special_function = row.special,
                              .name = row.name,
                              .partial_inplace = in_place,
                              .src_mask = in_place ? row.mask : 0,
                              .dst_mask = row.mask,
                              .pcrel_offset = pc_relative};
  // The row's own function for this type therefore serves n32 and n64.
  if (abi == mips_abi::o32 && row.type == R_MIPS_SHIFT6) howto.special_function = generic;
  // `o32_constructor64_howto` uses the same function, but with a 32-bit mask.
  if (abi == mips_abi::o32 && row.type == R_MIPS_64) howto.special_function = mips32_64bit_reloc;
  if (abi == mips_abi::n32 && row.type == R_MIPS_GPREL32) {
    howto.special_function = mips_elf_n32_gprel32_reloc;
  }
  if (abi == mips_abi::n64 && row.type == R_MIPS_GPREL16) {
    howto.special_function = mips_elf64_gprel16_reloc;
  }
  // A jump slot holds an address, which takes 64 bits on n64. The masks stay zero, as in the row.
  if (abi == mips_abi::n64 && row.type == R_MIPS_JUMP_SLOT) {
    howto.size = doubleword;
    howto.bitsize = 64;
  }
  return howto;
}

/// The addend moves into the record, except for the thread-local types.
constexpr reloc_howto_struct with_addend(reloc_howto_struct howto) {
  // The thread-local types are numbered without a gap between these two, so a range finds them
  // all. They keep their in-place addend and source mask even in the RELA tables.
  if (howto.type >= R_MIPS_TLS_DTPMOD32 && howto.type <= R_MIPS_TLS_TPREL_LO16) return howto;
  howto.partial_inplace = false;
  // The MIPS16 types keep their source mask, so for them a nonzero mask does not mean that the
  // addend is in the field; `partial_inplace` tells that.
  if (!mips16_reloc_p(howto.type)) howto.src_mask = 0;
  if (howto.type == R_MIPS_HI16) howto.rightshift = 0;
  // In REL form the addend of a high half is completed by the low half that follows it, and the
  // special functions handle that pairing. With the whole addend in the record there is nothing to
  // pair. The MIPS16 counterparts keep their functions.
  if (howto.type == R_MIPS_HI16 || howto.type == R_MIPS_LO16 || howto.type == R_MIPS_GOT16) {
    howto.special_function = generic;
  }
  return howto;
}

/// One howto for each of `type_rows`; without a name where there is no such relocation.
using howto_table = std::array<reloc_howto_struct, std::size(type_rows)>;

// Builds the table of one ABI and one form of record. Entries stand in the order of `type_rows`,
// so one index from `row_of_type` serves every table. A row that is skipped still takes its place,
// with a null name.
constexpr howto_table make_table(mips_abi abi, bool rela) {
  howto_table table;
  for (size_t i = 0; i < table.size(); ++i) {
    const type_row &row = type_rows[i];
    const bool needs_addend = row.type == R_MIPS_HIGHER || row.type == R_MIPS_HIGHEST;
    // R_MIPS_HIGHER and R_MIPS_HIGHEST are left out of the REL tables of n32 and n64 and kept in
    // the RELA ones. On o32, which has the REL table alone, they stay.
    if (!includes(row.abis, abi) || (needs_addend && abi != mips_abi::o32 && !rela)) continue;
    table[i] = rela ? with_addend(rel_howto(row, abi)) : rel_howto(row, abi);
  }
  return table;
}

// There is no RELA table for o32: a lookup there gives the REL howto whichever form is asked for.
constexpr howto_table o32_howtos = make_table(mips_abi::o32, false);
// Indexed by `rela`, so the REL table must come first.
constexpr howto_table n32_howtos[] = {make_table(mips_abi::n32, false),
                                      make_table(mips_abi::n32, true)};
constexpr howto_table n64_howtos[] = {make_table(mips_abi::n64, false),
                                      make_table(mips_abi::n64, true)};

// Marks a type number without a row. Row indexes are kept in a byte, so `type_rows` can have at
// most 255 rows before an index would equal this mark.
constexpr uint8_t no_row = 0xff;

// Maps a type's number to its row, so that finding a howto takes two array reads and no search.
constexpr auto row_of_type = [] {
  std::array<uint8_t, 256> rows;
  rows.fill(no_row);
  // If two rows had the same type, the later one would win without a message. A type number past
  // the array would stop compilation, since this runs at compile time.
  for (size_t i = 0; i < std::size(type_rows); ++i) rows[type_rows[i].type] = i;
  return rows;
}();

/// What a record of a numbered type that the ABI leaves unused reads as: the number and nothing
/// else, so that it can be shown. Nothing applies it.
constexpr auto empty_records = [] {
  // Ends at R_MIPS_GLOB_DAT, so the MIPS16 and GNU types numbered above it have no such record.
  std::array<reloc_howto_struct, R_MIPS_GLOB_DAT + 1> records{};
  for (unsigned type = 0; type < records.size(); ++type) records[type].type = type;
  return records;
}();

/// A constructor's address in the 64-bit variants of o32: 32 bits, sign-extended.
constexpr reloc_howto_struct o32_constructor64_howto = {.type = R_MIPS_64,
                                                        .size = doubleword,
                                                        .bitsize = 32,
                                                        .complain_on_overflow = as_signed,
                                                        .special_function = mips32_64bit_reloc,
                                                        .name = "R_MIPS_64",
                                                        .partial_inplace = true,
                                                        .src_mask = 0xffffffff,
                                                        .dst_mask = 0xffffffff};

// Chooses the howto for a constructor's address, which is as wide as the ABI's pointers: R_MIPS_64
// on n64 and otherwise R_MIPS_32, apart from the o32 variants below.
const reloc_howto_struct *constructor_howto(mips_abi abi, const quv *file) {
  const uint32_t variant = elf_header(file).e_flags & EF_MIPS_ABI;
  // These variants are told apart by the header's flags alone, since they use the o32 tables. The
  // R_MIPS_64 found there covers all 64 bits, while a constructor's address here has 32
  // significant bits.
  if (abi == mips_abi::o32 && (variant == E_MIPS_ABI_O64 || variant == E_MIPS_ABI_EABI64)) {
    return &o32_constructor64_howto;
  }
  return mips_howto(abi, abi == mips_abi::n64 ? R_MIPS_64 : R_MIPS_32, true);
}

}  // namespace

// Turns an ABI known at run time into the template's argument. The last return is reached only by
// a value outside the enumeration.
const reloc_howto_struct *mips_howto(mips_abi abi, unsigned type, bool rela) {
  switch (abi) {
  case mips_abi::o32: return mips_howto_of<mips_abi::o32>(type, rela);
  case mips_abi::n32: return mips_howto_of<mips_abi::n32>(type, rela);
  case mips_abi::n64: return mips_howto_of<mips_abi::n64>(type, rela);
  }
  return nullptr;
}

// The lookup for callers that know the ABI at compile time. Null means that the ABI has no such
// type in this form: R_MIPS_REL16 gives null on o32, and R_MIPS_HIGHER on n32 gives null for REL
// but a howto for RELA. The result points into a constant table, so nobody has to free it.
template <mips_abi Abi>
const reloc_howto_struct *mips_howto_of(unsigned type, bool rela) {
  // The size test must come first, because `type` may come straight from a file and be too large
  // for the array.
  if (type >= row_of_type.size() || row_of_type[type] == no_row) return nullptr;
  const howto_table &table = Abi == mips_abi::o32   ? o32_howtos
                             : Abi == mips_abi::n32 ? n32_howtos[rela]
                                                    : n64_howtos[rela];
  const reloc_howto_struct &howto = table[row_of_type[type]];
  // A null name marks an entry that `make_table` skipped.
  return howto.name != nullptr ? &howto : nullptr;
}

// The template's body is in this file, so callers elsewhere need these instantiations to link
// with.
template const reloc_howto_struct *mips_howto_of<mips_abi::o32>(unsigned, bool);
template const reloc_howto_struct *mips_howto_of<mips_abi::n32>(unsigned, bool);
template const reloc_howto_struct *mips_howto_of<mips_abi::n64>(unsigned, bool);

// Finds the howto for a target-independent code, in RELA form where the ABI has one. Failure
// returns null and sets an error.
const reloc_howto_struct *mips_reloc_type_lookup(mips_abi abi, const quv *file,
                                                 quv_reloc_code_real code) {
  if (code == QUV_RELOC_CTOR) return constructor_howto(abi, file);
  for (const code_row &row : code_rows) {
    if (row.code != code || !includes(row.abis, abi)) continue;
    // A code may be allowed where its type is missing: that of R_MIPS_TLS_DTPMOD32 passes
    // `includes` on n64, but there is no howto for it there. The search then runs on to the error
    // below.
    if (const reloc_howto_struct *howto = mips_howto(abi, row.type, true)) return howto;
  }
  quv_set_error(quv_error_bad_value);
  return nullptr;
}

// Finds a howto by its name, ignoring case. Unlike the lookup by code, it returns null without
// setting an error.
const reloc_howto_struct *mips_reloc_name_lookup(mips_abi abi, std::string_view name) {
  for (const type_row &row : type_rows) {
    if (equal_ignoring_case(name, row.name)) {
      // RELA form is requested for every type but R_MIPS_GNU_REL16_S2, whose REL howto reads its
      // addend from the field on n32 and n64 too. The first match decides, even if the ABI lacks
      // the type and the result is null.
      return mips_howto(abi, row.type, row.type != R_MIPS_GNU_REL16_S2);
    }
  }
  return nullptr;
}

/// Out of line, so that the lookup that every relocation makes stays short.
void mips_report_unsupported_type(const quv *file, unsigned type) {
  _quv_error_handler(_("%B: unsupported relocation type %s"), file, std::to_string(type).c_str());
  quv_set_error(quv_error_bad_value);
}

// Finds the howto for a record read from a file, through the file's own backend. A number that the
// backend does not know still gets a bare record if it is low enough; above that a message is
// printed and the result is null.
const reloc_howto_struct *mips_howto_to_read(const quv *file, unsigned type, bool rela) {
  if (const reloc_howto_struct *howto = elf_backend(file).mips_rtype_to_howto(type, rela)) {
    return howto;
  }
  if (type < empty_records.size()) return &empty_records[type];
  _quv_error_handler(_("%B: unsupported relocation type %s"), file, std::to_string(type).c_str());
  return nullptr;
}

// Sets the howto of a relocation read from a REL record. `sym_ptr_ptr` must be set before the
// call, because the symbol's flags are read here.
bool mips_info_to_howto_rel(quv *file, arelent &reloc, const elf_internal_rela &record) {
  // The type is the low eight bits of a 32-bit `r_info`: 0x507 means symbol 5 and type 7, which is
  // R_MIPS_GPREL16.
  const unsigned type = elf32_r_type(record.r_info);
  reloc.howto = mips_howto_to_read(file, type, false);
  // Taken now, because later handling of the symbol may lose track of this file.
  if (((*reloc.sym_ptr_ptr)->flags & QSF_SECTION_SYM) &&
      (type == R_MIPS_GPREL16 || type == R_MIPS_LITERAL)) {
    // The real addend of a REL record is in the section's bytes, which leaves this field free to
    // carry the gp value.
    reloc.addend = elf_tdata(file)->gp;
  }
  return true;
}

// The RELA counterpart leaves the addend alone, since here that field belongs to the record's own
// addend and cannot carry gp.
bool mips_info_to_howto_rela(quv *file, arelent &reloc, const elf_internal_rela &record) {
  reloc.howto = mips_howto_to_read(file, elf32_r_type(record.r_info), true);
  return true;
}
