// The external forms of the ECOFF records, at both widths and in both byte orders.

#include <gtest/gtest.h>

#include "formats/ecoff.h"
#include "quv/core/quv.h"
#include "quv/mips/mdebug.h"
#include "tests/quv/core/scratch.h"

namespace {

struct form {
  const char *target;
  const ecoff_debug_swap &swap;
};

const form forms[] = {
    {"elf32-tradbigmips", mips_elf32_ecoff_debug_swap},
    {"elf32-tradlittlemips", mips_elf32_ecoff_debug_swap},
    {"elf64-tradbigmips", mips_elf64_ecoff_debug_swap},
    {"elf64-tradlittlemips", mips_elf64_ecoff_debug_swap},
};

class each_form : public testing::TestWithParam<form> {
protected:
  quv_ptr file = new_object(GetParam().target);
  const ecoff_debug_swap &swap = GetParam().swap;
};

TEST_P(each_form, records_come_back_as_they_went) {
  byte_vector bytes(256, 0xee);

  ecoff_hdr hdr{.magic = swap.symbol_magic,
                .vstamp = -3,
                .ilineMax = 7,
                .cbLine = 9,
                .cbLineOffset = 0x1234,
                .idnMax = 1,
                .ipdMax = 2,
                .isymMax = 3,
                .issMax = 44,
                .issExtMax = 55,
                .ifdMax = 6,
                .crfd = 8,
                .iextMax = 10,
                .cbExtOffset = 0x4000};
  swap.hdr_out(file.get(), hdr, bytes);
  const ecoff_hdr hdr_back = swap.hdr_in(file.get(), bytes);
  EXPECT_EQ(hdr_back.vstamp, -3);
  EXPECT_EQ(hdr_back.cbLineOffset, 0x1234);
  EXPECT_EQ(hdr_back.iextMax, 10);
  EXPECT_EQ(hdr_back.cbExtOffset, 0x4000);

  ecoff_fdr fdr{.adr = 0x400100,
                .rss = 5,
                .issBase = 6,
                .cbSs = 7,
                .isymBase = 8,
                .csym = 9,
                .ipdFirst = 3,
                .cpd = 4,
                .caux = 11,
                .crfd = 12,
                .lang = 17,
                .fMerge = true,
                .fBigendian = true,
                .glevel = 2,
                .cbLineOffset = 13,
                .cbLine = 14};
  std::fill(bytes.begin(), bytes.end(), 0xee);
  swap.fdr_out(file.get(), fdr, bytes);
  const ecoff_fdr fdr_back = swap.fdr_in(file.get(), bytes);
  EXPECT_EQ(fdr_back.adr, 0x400100u);
  EXPECT_EQ(fdr_back.rss, 5);
  EXPECT_EQ(fdr_back.cpd, 4);
  EXPECT_EQ(fdr_back.lang, 17);
  EXPECT_TRUE(fdr_back.fMerge);
  EXPECT_FALSE(fdr_back.fReadin);
  EXPECT_TRUE(fdr_back.fBigendian);
  EXPECT_EQ(fdr_back.glevel, 2);
  EXPECT_EQ(fdr_back.cbLine, 14);
  // The reserved bits are written as zeros.
  const size_t bit_bytes = swap.size_fdr == 72 ? 60 : 88;
  EXPECT_EQ(bytes[bit_bytes + 2], 0);
  EXPECT_EQ(bytes[bit_bytes + 3], 0);

  ecoff_pdr pdr{.adr = 0x400200,
                .isym = 3,
                .iline = 4,
                .regmask = 0x80000000,
                .regoffset = -4,
                .frameoffset = 24,
                .framereg = 29,
                .pcreg = 31,
                .lnLow = 10,
                .lnHigh = 20,
                .cbLineOffset = 6};
  swap.pdr_out(file.get(), pdr, bytes);
  const ecoff_pdr pdr_back = swap.pdr_in(file.get(), bytes);
  EXPECT_EQ(pdr_back.adr, 0x400200u);
  EXPECT_EQ(pdr_back.regoffset, -4);
  EXPECT_EQ(pdr_back.framereg, 29);
  EXPECT_EQ(pdr_back.pcreg, 31);
  EXPECT_EQ(pdr_back.lnHigh, 20);
  EXPECT_EQ(pdr_back.cbLineOffset, 6);

  ecoff_ext ext{.weakext = true,
                .ifd = -1,
                .asym = {.iss = 12, .value = 0x1000, .st = stProc, .sc = scText, .index = 77}};
  swap.ext_out(file.get(), ext, bytes);
  const ecoff_ext ext_back = swap.ext_in(file.get(), bytes);
  EXPECT_TRUE(ext_back.weakext);
  EXPECT_FALSE(ext_back.jmptbl);
  EXPECT_EQ(ext_back.ifd, -1);
  EXPECT_EQ(ext_back.asym.iss, 12);
  EXPECT_EQ(ext_back.asym.value, 0x1000);
  EXPECT_EQ(ext_back.asym.st, stProc);
  EXPECT_EQ(ext_back.asym.sc, scText);
  EXPECT_EQ(ext_back.asym.index, 77u);

  ecoff_opt opt{
      .ot = 9, .value = 0x123456, .rndx = {.rfd = 0xabc, .index = 0x12345}, .offset = 0xdeadbeef};
  swap.opt_out(file.get(), opt, bytes);
  const ecoff_opt opt_back = swap.opt_in(file.get(), bytes);
  EXPECT_EQ(opt_back.ot, 9);
  EXPECT_EQ(opt_back.value, 0x123456u);
  EXPECT_EQ(opt_back.rndx.rfd, 0xabc);
  EXPECT_EQ(opt_back.rndx.index, 0x12345u);
  EXPECT_EQ(opt_back.offset, 0xdeadbeefu);

  swap.dnr_out(file.get(), {.rfd = 3, .index = 4}, bytes);
  EXPECT_EQ(swap.dnr_in(file.get(), bytes).index, 4);
  swap.rfd_out(file.get(), 7, bytes);
  EXPECT_EQ(swap.rfd_in(file.get(), bytes), 7);

  const bool big = quv_big_endian(file.get());
  const ecoff_tir tir{
      .continued = true, .bt = 0x2a, .tq4 = 4, .tq5 = 5, .tq0 = 1, .tq1 = 2, .tq2 = 3, .tq3 = 15};
  swap.tir_out(big, tir, bytes);
  const ecoff_tir tir_back = swap.tir_in(big, bytes);
  EXPECT_FALSE(tir_back.fBitfield);
  EXPECT_TRUE(tir_back.continued);
  EXPECT_EQ(tir_back.bt, 0x2a);
  const std::array<int, 6> qualifiers{tir_back.tq0, tir_back.tq1, tir_back.tq2,
                                      tir_back.tq3, tir_back.tq4, tir_back.tq5};
  EXPECT_EQ(qualifiers, (std::array<int, 6>{1, 2, 3, 15, 4, 5}));
}

TEST_P(each_form, a_short_record_reads_as_zeros) {
  const byte_vector three(3, 0xff);
  EXPECT_EQ(swap.fdr_in(file.get(), three).cpd, 0);
  EXPECT_EQ(swap.sym_in(file.get(), three).index, 0u);
}

INSTANTIATE_TEST_SUITE_P(widths_and_orders, each_form, testing::ValuesIn(forms),
                         [](const auto &info) {
                           std::string name = info.param.target;
                           std::erase(name, '-');
                           return name;
                         });

TEST(ecoff_swap, symbol_bit_words_follow_the_byte_order) {
  const ecoff_sym sym{.st = 6, .sc = 1, .index = 0x12345};
  byte_vector bytes(12);
  quv_ptr big = new_object("elf32-tradbigmips");
  mips_elf32_ecoff_debug_swap.sym_out(big.get(), sym, bytes);
  EXPECT_EQ(byte_vector(bytes.begin() + 8, bytes.end()), (byte_vector{0x18, 0x21, 0x23, 0x45}));
  quv_ptr little = new_object("elf32-tradlittlemips");
  mips_elf32_ecoff_debug_swap.sym_out(little.get(), sym, bytes);
  EXPECT_EQ(byte_vector(bytes.begin() + 8, bytes.end()), (byte_vector{0x46, 0x50, 0x34, 0x12}));
}

TEST(ecoff_swap, narrow_addresses_are_sign_extended) {
  quv_ptr file = new_object("elf32-tradbigmips");
  byte_vector bytes(72);
  mips_elf32_ecoff_debug_swap.fdr_out(file.get(), {.adr = 0x80001000}, bytes);
  EXPECT_EQ(mips_elf32_ecoff_debug_swap.fdr_in(file.get(), bytes).adr, 0xffffffff80001000u);
}

TEST(ecoff_swap, wide_string_index_of_all_ones_is_nil) {
  quv_ptr file = new_object("elf64-tradbigmips");
  byte_vector bytes(16);
  mips_elf64_ecoff_debug_swap.sym_out(file.get(), {.iss = -1}, bytes);
  EXPECT_EQ(mips_elf64_ecoff_debug_swap.sym_in(file.get(), bytes).iss, -1);
}

TEST(ecoff_swap, external_flag_byte_and_reserved_byte) {
  byte_vector bytes(16, 0xff);
  quv_ptr big = new_object("elf32-tradbigmips");
  mips_elf32_ecoff_debug_swap.ext_out(big.get(), {.weakext = true}, bytes);
  EXPECT_EQ(bytes[0], 0x20);
  EXPECT_EQ(bytes[1], 0);
  quv_ptr little = new_object("elf32-tradlittlemips");
  mips_elf32_ecoff_debug_swap.ext_out(little.get(), {.weakext = true}, bytes);
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(bytes[1], 0);
}

TEST(ecoff_swap, optimisation_value_is_three_bytes_after_its_kind) {
  byte_vector bytes(12);
  quv_ptr big = new_object("elf32-tradbigmips");
  mips_elf32_ecoff_debug_swap.opt_out(big.get(), {.ot = 1, .value = 0x123456}, bytes);
  EXPECT_EQ(byte_vector(bytes.begin(), bytes.begin() + 4), (byte_vector{1, 0x12, 0x34, 0x56}));
}

TEST(ecoff_swap, tables_of_the_two_widths) {
  EXPECT_EQ(mips_elf32_ecoff_debug_swap.symbol_magic, 0x7009);
  EXPECT_EQ(mips_elf64_ecoff_debug_swap.symbol_magic, 0x1992);
  EXPECT_EQ(mips_elf32_ecoff_debug_swap.size_hdr, 96u);
  EXPECT_EQ(mips_elf64_ecoff_debug_swap.size_fdr, 96u);
  EXPECT_EQ(mips_elf64_ecoff_debug_swap.table_alignment, 8u);
}

}  // namespace
