// The external forms of register information and of an options entry's header.

#include <type_traits>

#include "pallum/byte_writer.h"
#include "quv/mips/abi.h"

namespace {

/// The 64-bit form has a word of padding after the first mask.
template <class Word>
constexpr size_t reginfo_size = sizeof(Word) + 4 * sizeof(uint32_t) + sizeof(Word);

/// A whole record, whose bounds are checked once. Every input holds one.
template <class Word, byte_order Order>
mips_reginfo whole_reginfo(const uint8_t *record) {
  // The first mask takes four bytes in both forms; the loads below start at `sizeof(Word)` and so
  // step over the padding of the 64-bit one.
  mips_reginfo info{.ri_gprmask = load<uint32_t>(record, Order)};
  for (size_t i = 0; i < info.ri_cprmask.size(); ++i) {
    info.ri_cprmask[i] = load<uint32_t>(record + sizeof(Word) + 4 * i, Order);
  }
  using signed_word = std::make_signed_t<Word>;
  // Going through the signed type extends the sign when a 32-bit value is widened: 0xffff8000 is
  // taken as -0x8000. The field lies at offset 20 in the 32-bit form and 24 in the 64-bit one.
  info.ri_gp_value =
      static_cast<signed_word>(load<Word>(record + sizeof(Word) + 4 * sizeof(uint32_t), Order));
  return info;
}
// 4 + 16 + 4 = 24 bytes here, and 8 + 16 + 8 = 32 for the 64-bit form.
static_assert(reginfo_size<uint32_t> == MIPS_REGINFO32_SIZE);
static_assert(reginfo_size<uint64_t> == MIPS_REGINFO64_SIZE);

template <class Word>
mips_reginfo read_reginfo(const quv *file, byte_span record) {
  // A longer span is fine, and the bytes after the record are ignored. The byte order is tested
  // once here, then fixed as a template argument for every load.
  if (record.size() >= reginfo_size<Word>) {
    return quv_byte_order(file) == byte_order::big
               ? whole_reginfo<Word, byte_order::big>(record.data())
               : whole_reginfo<Word, byte_order::little>(record.data());
  }
  // A record cut short reads as zero past its end.
  byte_reader in = quv_reader(file, record);
  mips_reginfo info{.ri_gprmask = in.u32()};
  // Moves from offset 4 to 8 in the 64-bit form, and nowhere in the 32-bit one.
  in.align(sizeof(Word));
  for (uint32_t &mask : info.ri_cprmask) mask = in.u32();
  // Signed, to agree with what `whole_reginfo` gives for a complete record.
  info.ri_gp_value = in.signed_of_size(sizeof(Word));
  return info;
}

// Fields go out in the order `read_reginfo` takes them in, with the same alignment step; the two
// must change together.
template <class Word>
void write_reginfo(const quv *file, const mips_reginfo &info, mutable_byte_span record) {
  byte_writer out(record, quv_byte_order(file));
  out.u32(info.ri_gprmask);
  out.align(sizeof(Word));
  for (uint32_t mask : info.ri_cprmask) out.u32(mask);
  out.write<Word>(info.ri_gp_value);
}

}  // namespace

mips_reginfo quv_mips_elf32_swap_reginfo_in(const quv *file, byte_span record) {
  return read_reginfo<uint32_t>(file, record);
}

mips_reginfo quv_mips_elf64_swap_reginfo_in(const quv *file, byte_span record) {
  return read_reginfo<uint64_t>(file, record);
}

void quv_mips_elf32_swap_reginfo_out(const quv *file, const mips_reginfo &info,
                                     mutable_byte_span record) {
  write_reginfo<uint32_t>(file, info, record);
}

void quv_mips_elf64_swap_reginfo_out(const quv *file, const mips_reginfo &info,
                                     mutable_byte_span record) {
  write_reginfo<uint64_t>(file, info, record);
}

elf_mips_options_header quv_mips_elf_swap_options_in(const quv *file, byte_span record) {
  byte_reader in = quv_reader(file, record);
  // Initialisers in braces are evaluated from left to right, so the reads follow the layout:
  // offsets 0, 1, 2 and 4, eight bytes in all.
  return {.kind = in.u8(), .size = in.u8(), .section = in.u16(), .info = in.u32()};
}

void quv_mips_elf_swap_options_out(const quv *file, const elf_mips_options_header &header,
                                   mutable_byte_span record) {
  byte_writer out(record, quv_byte_order(file));
  out.u8(header.kind);
  out.u8(header.size);
  out.u16(header.section);
  out.u32(header.info);
}
