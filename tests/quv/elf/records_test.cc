/*
 * Writes a symbol, a relocation and a section header with the swap routines of one ELF class, then
 * reads each back whole and from a shortened span. One template body serves both classes and both
 * byte orders. The buffers hold the complete record, so a shortened read that strays past its span
 * finds real bytes there and fails a check.
 */
#include <gtest/gtest.h>

#include <array>

#include "quv/elf/class.h"
#include "tests/quv/core/scratch.h"

namespace {

// A record cut short reads each field that lies wholly within it, and zero for the rest.

template <class Class>
void check_cut_short_records(const char *target) {
  SCOPED_TRACE(target);
  const quv_ptr file = new_object(target);
  // A relocation without an addend is two words, offset and info, so this is 8 / 2 = 4 for ELF32
  // and 16 / 2 = 8 for ELF64.
  constexpr size_t word = Class::sizeof_rel / 2;

  const elf_internal_sym symbol{.st_value = 0x1234,
                                .st_size = 0x56,
                                .st_name = 7,
                                .st_info = 0x12,
                                .st_other = 1,
                                .st_shndx = 3};
  std::array<quv_byte, 24> bytes{};
  Class::swap_symbol_out(file.get(), symbol, {bytes.data(), Class::sizeof_sym}, {});
  elf_internal_sym read;
  ASSERT_TRUE(Class::swap_symbol_in(file.get(), {bytes.data(), Class::sizeof_sym}, {}, read));
  EXPECT_EQ(read.st_value, symbol.st_value);
  EXPECT_EQ(read.st_size, symbol.st_size);
  EXPECT_EQ(read.st_shndx, symbol.st_shndx);
  // Up to within the second field of each class: the value of an ELF32 record, the section index
  // of an ELF64 one.
  ASSERT_TRUE(Class::swap_symbol_in(file.get(), {bytes.data(), 7}, {}, read));
  EXPECT_EQ(read.st_name, 7u);
  EXPECT_EQ(read.st_value, 0u);
  EXPECT_EQ(read.st_size, 0u);
  // Seven bytes of an ELF64 symbol cover the name (0 to 3), info (4) and other (5); ELF32 keeps
  // info and other at 12 and 13, out of reach.
  EXPECT_EQ(read.st_info, word == 8 ? 0x12 : 0);
  EXPECT_EQ(read.st_other, word == 8 ? 1 : 0);
  EXPECT_EQ(read.st_shndx, 0u);

  const elf_internal_rela reloc{.r_offset = 0x40, .r_info = 0x305, .r_addend = -8};
  Class::template swap_reloc_out<true>(file.get(), &reloc, bytes);
  elf_internal_rela whole;
  Class::template swap_reloc_in<true>(file.get(), {bytes.data(), 3 * word}, &whole);
  EXPECT_EQ(whole.r_offset, reloc.r_offset);
  EXPECT_EQ(whole.r_info, reloc.r_info);
  EXPECT_EQ(whole.r_addend, reloc.r_addend);
  // The first size, 9 or 17 bytes, ends one byte into the addend; the second, 7 or 15, ends one
  // byte short of the whole info.
  for (const size_t size : {2 * word + 1, 2 * word - 1}) {
    elf_internal_rela part;
    Class::template swap_reloc_in<true>(file.get(), {bytes.data(), size}, &part);
    EXPECT_EQ(part.r_offset, reloc.r_offset);
    EXPECT_EQ(part.r_info, size > 2 * word ? reloc.r_info : 0);
    EXPECT_EQ(part.r_addend, 0);
  }

  std::array<quv_byte, 64> header_bytes{};
  const elf_internal_shdr header{
      .sh_name = 1, .sh_type = SHT_PROGBITS, .sh_flags = 6, .sh_size = 0x20, .sh_entsize = 4};
  Class::swap_shdr_out(file.get(), header, {header_bytes.data(), Class::sizeof_shdr});
  // Name and type take 8 bytes, then flags, address and offset a word each, so the span ends one
  // byte into the size: 21 bytes for ELF32, 33 for ELF64.
  const elf_internal_shdr cut =
      Class::swap_shdr_in(file.get(), {header_bytes.data(), 8 + 3 * word + 1});
  EXPECT_EQ(cut.sh_type, header.sh_type);
  EXPECT_EQ(cut.sh_flags, header.sh_flags);
  EXPECT_EQ(cut.sh_size, 0u);
  EXPECT_EQ(Class::swap_shdr_in(file.get(), {header_bytes.data(), Class::sizeof_shdr}).sh_entsize,
            header.sh_entsize);
}

TEST(elf_records, cut_short_read_whole_fields_only) {
  check_cut_short_records<elf_class<uint32_t>>("elf32-tradbigmips");
  check_cut_short_records<elf_class<uint32_t>>("elf32-tradlittlemips");
  check_cut_short_records<elf_class<uint64_t>>("elf64-tradbigmips");
  check_cut_short_records<elf_class<uint64_t>>("elf64-tradlittlemips");
}

}  // namespace
