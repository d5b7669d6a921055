/*
 * Checks the rewrite of DWARF frame bases from a register to the address that the register holds,
 * written as register plus zero. One small unit serves both tests: the form of its type references
 * decides whether they can be moved or the text must come back unchanged.
 */
#include "platform/tovic/frame_base.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A subprogram takes 7 bytes: code, block length, one operation and a 4-byte reference. Starting
// at 0xb, the next entries lie at 18 and 25, which are the values of the two references.
std::string unit_with_type_form(const char *form) {
  return std::string(
             "\t.section\t.debug_abbrev,\"\",@progbits\n"
             "\t.byte\t1\t# Abbreviation Code\n\t.byte\t46\t# DW_TAG_subprogram\n"
             "\t.byte\t0\t# DW_CHILDREN_no\n\t.byte\t64\t# DW_AT_frame_base\n\t.byte\t10\t# DW_FORM_block1\n"
             "\t.byte\t73\t# DW_AT_type\n\t.byte\t19\t# ") +
         form +
         "\n\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n"
         "\t.byte\t2\t# Abbreviation Code\n\t.byte\t36\t# DW_TAG_base_type\n\t.byte\t0\t# DW_CHILDREN_no\n"
         "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n\t.byte\t0\t# EOM(3)\n"
         "\t.section\t.debug_info,\"\",@progbits\n"
         "\t.4byte\t.Lend-.Lstart\t# Length of Unit\n"
         "\t.byte\t1\t# Abbrev [1] 0xb:0x7 DW_TAG_subprogram\n\t.byte\t1\t# DW_AT_frame_base\n\t.byte\t109\n"
         "\t.4byte\t18\t# DW_AT_type\n"
         "\t.byte\t1\t# Abbrev [1] 0x12:0x7 DW_TAG_subprogram\n\t.byte\t1\t# DW_AT_frame_base\n\t.byte\t110\n"
         "\t.4byte\t25\t# DW_AT_type\n"
         "\t.byte\t2\t# Abbrev [2] 0x19:0x1 DW_TAG_base_type\n";
}

// Operation 109 becomes 141 followed by 0, so each subprogram grows by one byte. The target at 18
// has one grown entry before it and moves to 19; the one at 25 has two and moves to 27.
TEST(frame_base, becomes_the_register_plus_nothing_and_moves_the_references) {
  const std::string rewritten = with_address_frame_bases(unit_with_type_form("DW_FORM_ref4"));
  EXPECT_NE(
      rewritten.find(
          "\t.byte\t2\t# DW_AT_frame_base\n\t.byte\t141\n\t.byte\t0\n\t.4byte\t19\t# DW_AT_type\n"),
      std::string::npos)
      << rewritten;
  EXPECT_NE(
      rewritten.find(
          "\t.byte\t2\t# DW_AT_frame_base\n\t.byte\t142\n\t.byte\t0\n\t.4byte\t27\t# DW_AT_type\n"),
      std::string::npos)
      << rewritten;
}

TEST(frame_base, leaves_what_it_cannot_move) {
  const std::string text = unit_with_type_form("DW_FORM_ref1");
  EXPECT_EQ(with_address_frame_bases(text), text);
  const std::string plain = "\t.text\n\tjr\t$ra\n\tnop\n";
  EXPECT_EQ(with_address_frame_bases(plain), plain);
}

}  // namespace
