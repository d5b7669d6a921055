/*
 * Checks that relocation codes keep their numbers and names, that values too large for a field are
 * reported, and that applying a relocation changes the right bytes or record. The fixture's tests
 * share one small section and symbol, and patched bytes stay in `data` from one call to the next.
 */
#include <gmock/gmock.h>

#include "tests/quv/core/scratch.h"

namespace {

using testing::ElementsAre;

TEST(reloc_codes, keep_their_numbers) {
  EXPECT_EQ(QUV_RELOC_MIPS_JMP, 185);
  EXPECT_EQ(QUV_RELOC_UNUSED, 1314);
  EXPECT_STREQ(quv_get_reloc_code_name(static_cast<quv_reloc_code_real>(453)), "QUV_RELOC_CTOR");
  EXPECT_EQ(quv_get_reloc_code_name(static_cast<quv_reloc_code_real>(1315)), nullptr);
}

TEST(overflow, follows_each_rule) {
  const struct {
    complain_overflow rule;
    unsigned rightshift;
    quv_signed_vma value;
    bool overflows;
  } cases[] = {
      {complain_overflow_signed, 0, 0x7fff, false},
      {complain_overflow_signed, 0, 0x8000, true},
      {complain_overflow_signed, 0, -0x8000, false},
      {complain_overflow_signed, 0, -0x8001, true},
      {complain_overflow_signed, 2, -0x20000, false},
      {complain_overflow_signed, 2, 0x20000, true},
      {complain_overflow_bitfield, 0, 0xffff, false},
      {complain_overflow_bitfield, 0, -0x8000, false},
      {complain_overflow_bitfield, 0, 0x10000, true},
      {complain_overflow_unsigned, 0, 0xffff, false},
      {complain_overflow_unsigned, 0, 0xffff0000, true},
  };
  // The field is 16 bits wide in a 32-bit address, and the shift comes first: 0x20000 >> 2 is
  // 0x8000, one past the signed limit.
  for (const auto &[rule, rightshift, value, overflows] : cases) {
    EXPECT_EQ(quv_check_overflow(rule, 16, rightshift, 32, value) == quv_reloc_overflow, overflows)
        << rule << ' ' << value;
  }
}

class relocating : public testing::Test {
protected:
  relocating() {
    section->size = data.size();
    section->vma = 0x1000;
    // Being its own output section, it puts the symbol at 0x1000 + 0x10 = 0x1010.
    section->output_section = section;
    symbol->section = section;
    symbol->value = 0x10;
  }

  quv_reloc_status apply(quv_vma address, quv *output = nullptr) {
    // The record points at `howto`, so a test's change to it takes effect on the next call.
    reloc = {&symbol, address, 0, &howto};
    return quv_perform_relocation(file.get(), &reloc, data, section, output, nullptr);
  }

  // Must stay declared before the section and symbol, which are made from it.
  quv_ptr file = new_object("elf32-tradbigmips");
  quv_section *section = quv_make_section(file.get(), ".data");
  quv_symbol *symbol = quv_make_empty_symbol(file.get());
  byte_vector data = {0, 0, 0, 0, 0, 0, 0, 1};
  reloc_howto_struct howto = quv_howto_32;
  arelent reloc;
};

TEST_F(relocating, adds_to_the_stored_addend) {
  EXPECT_EQ(apply(4), quv_reloc_ok);
  howto.pc_relative = true;
  EXPECT_EQ(apply(0), quv_reloc_ok);
  // The second word is 1 + 0x1010; the first is 0x1010 less the place's own address, 0x1000.
  EXPECT_THAT(data, ElementsAre(0, 0, 0, 0x10, 0, 0, 0x10, 0x11));
}

TEST_F(relocating, needs_the_whole_field_inside_the_section) {
  // Four bytes from 5 end at 9, past the 8 held; ~1ul + 4 wraps round to 2, so a plain sum would
  // let it through.
  for (const quv_vma address : {5ul, 8ul, ~1ul}) EXPECT_EQ(apply(address), quv_reloc_outofrange);
  EXPECT_THAT(data, ElementsAre(0, 0, 0, 0, 0, 0, 0, 1));
}

TEST_F(relocating, for_another_link_changes_only_the_record) {
  section->output_offset = 0x100;
  EXPECT_EQ(apply(4, file.get()), quv_reloc_ok);
  EXPECT_EQ(reloc.address, 0x104u);
  // The symbol's 0x10 plus the output offset 0x100, without the section's address.
  EXPECT_EQ(reloc.addend, 0x110u);
  EXPECT_THAT(data, ElementsAre(0, 0, 0, 0, 0, 0, 0, 1));
}

TEST_F(relocating, overflows_when_only_the_sum_with_the_field_does) {
  howto = {.size = 1,
           .bitsize = 16,
           .complain_on_overflow = complain_overflow_signed,
           .src_mask = 0xffff,
           .dst_mask = 0xffff};
  EXPECT_EQ(_quv_relocate_contents(&howto, file.get(), 0x7ffe, &data[6]), quv_reloc_ok);
  // The first call left 0x7ffe + 1 = 0x7fff in the field, so one more gives 0x8000.
  EXPECT_EQ(_quv_relocate_contents(&howto, file.get(), 1, &data[6]), quv_reloc_overflow);
}

}  // namespace
