/*
 * Checks that DWARF sections given as assembly text stay true when with_hi_lo_hazards_kept moves
 * an instruction. The tests share one function, code, in which addu moves up to fill a distance,
 * and append different sections to it. The pass marks the move with labels at the new place, just
 * past it and at the old place, and rewrites the sections in terms of these. Covered are a block
 * with a list of ranges and register location lists, a block that gains the instruction before its
 * variable is in place, and a block given by two addresses.
 */
#include "platform/tovic/hi_lo_schedule.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// `addu` fills the distance after the first read: it moves up past `mflo $3` and the write,
// from the block of `.Ltmp2`-`.Ltmp3` to where only the call `.Ltmp0`-`.Ltmp3` covers it, after
// the label that starts the call.  The lists begin at the function's first address, which only
// `.set` names.
constexpr const char *code = "\t.ent\tf\n"
                             "f:\n"
                             ".Ltmp9:\n"
                             "\t.set\t.Lfunc_begin0, .Ltmp9\n"
                             "\tmflo\t$2\n"
                             ".Ltmp0:\n"
                             "\tmult\t$4, $5\n"
                             ".Ltmp1:\n"
                             "\tmflo\t$3\n"
                             ".Ltmp2:\n"
                             "\taddu\t$6, $7, $8\n"
                             ".Ltmp3:\n"
                             "\tjr\t$ra\n"
                             "\tnop\n"
                             ".Lfunc_end0:\n"
                             "\t.end\tf\n";

// The call and the block, which hold no variables.
#define SCOPES                                                                                     \
  "\t.section\t.debug_abbrev,\"\",@progbits\n"                                                     \
  "\t.byte\t1\t# Abbreviation Code\n"                                                              \
  "\t.byte\t29\t# DW_TAG_inlined_subroutine\n"                                                     \
  "\t.byte\t0\t# DW_CHILDREN_no\n"                                                                 \
  "\t.byte\t17\t# DW_AT_low_pc\n"                                                                  \
  "\t.byte\t1\t# DW_FORM_addr\n"                                                                   \
  "\t.byte\t18\t# DW_AT_high_pc\n"                                                                 \
  "\t.byte\t6\t# DW_FORM_data4\n"                                                                  \
  "\t.byte\t0\t# EOM(1)\n"                                                                         \
  "\t.byte\t0\t# EOM(2)\n"                                                                         \
  "\t.byte\t2\t# Abbreviation Code\n"                                                              \
  "\t.byte\t11\t# DW_TAG_lexical_block\n"                                                          \
  "\t.byte\t0\t# DW_CHILDREN_no\n"                                                                 \
  "\t.byte\t85\t# DW_AT_ranges\n"                                                                  \
  "\t.byte\t23\t# DW_FORM_sec_offset\n"                                                            \
  "\t.byte\t0\t# EOM(1)\n"                                                                         \
  "\t.byte\t0\t# EOM(2)\n"                                                                         \
  "\t.byte\t0\t# EOM(3)\n"                                                                         \
  "\t.section\t.debug_info,\"\",@progbits\n"                                                       \
  "\t.4byte\t.Linfo_end-.Linfo_start\t# Length of Unit\n"                                          \
  "\t.2byte\t4\t# DWARF version number\n"                                                          \
  "\t.byte\t1\t# Abbrev [1] 0xb:0x9 DW_TAG_inlined_subroutine\n"                                   \
  "\t.4byte\t.Ltmp0\t# DW_AT_low_pc\n"                                                             \
  "\t.4byte\t.Ltmp3-.Ltmp0\t# DW_AT_high_pc\n"                                                     \
  "\t.byte\t2\t# Abbrev [2] 0x14:0x5 DW_TAG_lexical_block\n"                                       \
  "\t.4byte\t.Ldebug_ranges0\t# DW_AT_ranges\n"

// The list's last entry, $7 over the whole function, and its end: `addu` only reads $7, so the
// entry comes out as it went in.
#define REG7_OVER_THE_FUNCTION                                                                     \
  "\t.4byte\t.Lfunc_begin0-.Lfunc_begin0\n"                                                        \
  "\t.4byte\t.Lfunc_end0-.Lfunc_begin0\n"                                                          \
  "\t.2byte\t1\t# Loc expr size\n"                                                                 \
  "\t.byte\t87\t# DW_OP_reg7\n"                                                                    \
  "\t.4byte\t0\n"                                                                                  \
  "\t.4byte\t0\n"

// Both lists hold pairs of offsets from .Lfunc_begin0 and end with a pair of zeros; a location
// pair is followed by the length of its expression and the expression. 86 is 80, for DW_OP_reg0,
// plus 6. The first entry thus claims $6 over the whole function, which stops being true once addu
// writes $6 earlier.
constexpr const char *debugging = SCOPES "\t.section\t.debug_ranges,\"\",@progbits\n"
                                         ".Ldebug_ranges0:\n"
                                         "\t.4byte\t.Ltmp2-.Lfunc_begin0\n"
                                         "\t.4byte\t.Ltmp3-.Lfunc_begin0\n"
                                         "\t.4byte\t0\n"
                                         "\t.4byte\t0\n"
                                         "\t.section\t.debug_loc,\"\",@progbits\n"
                                         ".Ldebug_loc0:\n"
                                         "\t.4byte\t.Lfunc_begin0-.Lfunc_begin0\n"
                                         "\t.4byte\t.Lfunc_end0-.Lfunc_begin0\n"
                                         "\t.2byte\t1\t# Loc expr size\n"
                                         "\t.byte\t86\t# DW_OP_reg6\n" REG7_OVER_THE_FUNCTION;

// mult needs two instructions after mflo $2, and only addu can go there: mflo $3 reads what the
// mult writes, and jr stays last with its delay slot. One place is filled and one nop is added.
// The call's two addresses enclose both the old and the new place and need no change, while the
// block covers only the old one.
TEST(moved_locations, follow_an_instruction_that_fills_a_distance) {
  // The sections refer to the code's labels, so both go through the pass as one text. The entry
  // for $6 is expected to end at .Lmoved1_past and not at .Lmoved1_at, because a debugger stopped
  // at addu still finds the old value there; it resumes at .Lmoved1_was.
  const std::string text = with_hi_lo_hazards_kept(std::string(code) + debugging, {});
  // Cuts the result at the first section directive, as code itself has none. .Ltmp2, .Lmoved1_was
  // and .Ltmp3 end up at one address, so the block's first pair covers nothing any more and only
  // the added pair counts. .Lmoved1_at comes after .Ltmp0, which keeps addu inside the call.
  EXPECT_EQ(text.substr(0, text.find("\t.section")), "\t.ent\tf\n"
                                                     "f:\n"
                                                     ".Ltmp9:\n"
                                                     "\t.set\t.Lfunc_begin0, .Ltmp9\n"
                                                     "\tmflo\t$2\n"
                                                     ".Ltmp0:\n"
                                                     ".Lmoved1_at:\n"
                                                     "\taddu\t$6, $7, $8\n"
                                                     ".Lmoved1_past:\n"
                                                     "\tnop\n"
                                                     "\tmult\t$4, $5\n"
                                                     ".Ltmp1:\n"
                                                     "\tmflo\t$3\n"
                                                     ".Ltmp2:\n"
                                                     ".Lmoved1_was:\n"
                                                     ".Ltmp3:\n"
                                                     "\tjr\t$ra\n"
                                                     "\tnop\n"
                                                     ".Lfunc_end0:\n"
                                                     "\t.end\tf\n");
  // The call keeps it; the block gains it; $6 holds the new value from
  // past it to where it was, and $7, which it only reads, keeps its entry whole.
  EXPECT_EQ(text.substr(text.find("\t.section")),
            SCOPES "\t.section\t.debug_ranges,\"\",@progbits\n"
                   ".Ldebug_ranges0:\n"
                   "\t.4byte\t.Ltmp2-.Lfunc_begin0\n"
                   "\t.4byte\t.Ltmp3-.Lfunc_begin0\n"
                   "\t.4byte\t.Lmoved1_at-.Lfunc_begin0\n"
                   "\t.4byte\t.Lmoved1_past-.Lfunc_begin0\n"
                   "\t.4byte\t0\n"
                   "\t.4byte\t0\n"
                   "\t.section\t.debug_loc,\"\",@progbits\n"
                   ".Ldebug_loc0:\n"
                   "\t.4byte\t.Lfunc_begin0-.Lfunc_begin0\n"
                   "\t.4byte\t.Lmoved1_past-.Lfunc_begin0\n"
                   "\t.2byte\t1\t# Loc expr size\n"
                   "\t.byte\t86\t# DW_OP_reg6\n"
                   "\t.4byte\t.Lmoved1_was-.Lfunc_begin0\n"
                   "\t.4byte\t.Lfunc_end0-.Lfunc_begin0\n"
                   "\t.2byte\t1\t# Loc expr size\n"
                   "\t.byte\t86\t# DW_OP_reg6\n" REG7_OVER_THE_FUNCTION);
}

// A block whose variable lies in $9 over the whole block gains `addu` where it now stands,
// before the code that puts the variable there, so that a stop there is the block's; the
// variable's location, which would be claimed there, is hidden.
TEST(moved_locations, a_scope_that_gains_an_instruction_hides_its_fixed_location) {
  std::string scopes = SCOPES;
  // Swaps the first occurrence of from, which has to be present: otherwise find gives npos and
  // std::string::replace throws.
  const auto replace = [&](std::string_view from, std::string_view to) {
    scopes.replace(scopes.find(from), from.size(), to);
  };
  // The tag line is part of the search because the inlined subroutine's abbreviation comes first
  // and has the same DW_CHILDREN_no line. Without DW_CHILDREN_yes, the variable's entry could not
  // be nested in the block.
  replace("\t.byte\t11\t# DW_TAG_lexical_block\n\t.byte\t0\t# DW_CHILDREN_no\n",
          "\t.byte\t11\t# DW_TAG_lexical_block\n\t.byte\t1\t# DW_CHILDREN_yes\n");
  // EOM(3) is the zero that closes the abbreviation table, so abbreviation 3 goes ahead of it and
  // the replacement puts the closing zero back at its end.
  replace("\t.byte\t0\t# EOM(3)\n", "\t.byte\t3\t# Abbreviation Code\n"
                                    "\t.byte\t52\t# DW_TAG_variable\n"
                                    "\t.byte\t0\t# DW_CHILDREN_no\n"
                                    "\t.byte\t2\t# DW_AT_location\n"
                                    "\t.byte\t24\t# DW_FORM_exprloc\n"
                                    "\t.byte\t0\t# EOM(1)\n"
                                    "\t.byte\t0\t# EOM(2)\n"
                                    "\t.byte\t0\t# EOM(3)\n");
  // Following the block's entry directly, this becomes its child: abbreviation code 3, an
  // expression length of 1, and 89, which is 80 for DW_OP_reg0 plus 9. The last zero ends the
  // block's children. An expression held in the entry has no address range, so it applies wherever
  // the block does.
  scopes += "\t.byte\t3\t# Abbrev [3] 0x19:0x3 DW_TAG_variable\n"
            "\t.byte\t1\t# DW_AT_location\n"
            "\t.byte\t89\t# DW_OP_reg9\n"
            "\t.byte\t0\t# End Of Children Mark\n";
  const std::string ranges = "\t.section\t.debug_ranges,\"\",@progbits\n"
                             ".Ldebug_ranges0:\n"
                             "\t.4byte\t.Ltmp2-.Lfunc_begin0\n"
                             "\t.4byte\t.Ltmp3-.Lfunc_begin0\n"
                             "\t.4byte\t0\n"
                             "\t.4byte\t0\n";
  const std::string text = with_hi_lo_hazards_kept(std::string(code) + scopes + ranges, {});
  // The new pair goes in before the two zeros, since a reader stops there and would miss a pair
  // placed after them.
  EXPECT_TRUE(text.ends_with("\t.4byte\t.Ltmp2-.Lfunc_begin0\n"
                             "\t.4byte\t.Ltmp3-.Lfunc_begin0\n"
                             "\t.4byte\t.Lmoved1_at-.Lfunc_begin0\n"
                             "\t.4byte\t.Lmoved1_past-.Lfunc_begin0\n"
                             "\t.4byte\t0\n"
                             "\t.4byte\t0\n"))
      << text;
  // The entry switches to abbreviation 4, the next free code, with DW_AT_hi_user in place of
  // DW_AT_location, so a reader looking for a location finds none. The entry still takes 0x3 bytes
  // at 0x19, so the offsets of entries after it would not shift.
  EXPECT_NE(text.find("\t.byte\t4\t# Abbrev [4] 0x19:0x3 DW_TAG_variable\n"
                      "\t.byte\t1\t# DW_AT_hi_user\n"),
            std::string::npos)
      << text;
}

// The same move takes `addu` out of the middle of a block given by two addresses: the block's
// entry takes a copy of its abbreviation with its first address made its entry pc and a list of
// ranges in place of its end, of the same sizes, and the list gives the block its code and the
// instruction where it now stands.
constexpr const char *block = "\t.section\t.debug_abbrev,\"\",@progbits\n"
                              "\t.byte\t1\t# Abbreviation Code\n"
                              "\t.byte\t11\t# DW_TAG_lexical_block\n"
                              "\t.byte\t0\t# DW_CHILDREN_no\n"
                              "\t.byte\t17\t# DW_AT_low_pc\n"
                              "\t.byte\t1\t# DW_FORM_addr\n"
                              "\t.byte\t18\t# DW_AT_high_pc\n"
                              "\t.byte\t1\t# DW_FORM_addr\n"
                              "\t.byte\t0\t# EOM(1)\n"
                              "\t.byte\t0\t# EOM(2)\n"
                              "\t.byte\t0\t# EOM(3)\n"
                              "\t.section\t.debug_info,\"\",@progbits\n"
                              "\t.4byte\t.Linfo_end-.Linfo_start\t# Length of Unit\n"
                              "\t.2byte\t3\t# DWARF version number\n"
                              "\t.byte\t1\t# Abbrev [1] 0xb:0x9 DW_TAG_lexical_block\n"
                              "\t.4byte\t.Ltmp1\t# DW_AT_low_pc\n"
                              "\t.4byte\t.Ltmp3\t# DW_AT_high_pc\n";

// After the move the block consists of addu, then a nop and a mult that are not its own, then mflo
// $3 from .Ltmp1, so no single pair of addresses fits. DW_FORM_sec_offset came with DWARF 4 and
// this unit is version 3, so the list's offset is written as DW_FORM_data4. It takes four bytes
// like the address it replaces, and the entry stays at 0x9 bytes: one for the code, then four and
// four.
TEST(moved_locations, a_block_that_an_instruction_leaves_from_its_middle_takes_a_list) {
  const std::string text = with_hi_lo_hazards_kept(std::string(code) + block, {});
  // Abbreviation 1 stays as it was and its changed copy takes the next free code, 2. The input has
  // no .debug_ranges, so the section is added at the end. The pair -1, 0 sets the base address to
  // 0, which makes the pairs after it plain addresses and not offsets from the function's start.
  EXPECT_EQ(text.substr(text.find("\t.section")),
            "\t.section\t.debug_abbrev,\"\",@progbits\n"
            "\t.byte\t1\t# Abbreviation Code\n"
            "\t.byte\t11\t# DW_TAG_lexical_block\n"
            "\t.byte\t0\t# DW_CHILDREN_no\n"
            "\t.byte\t17\t# DW_AT_low_pc\n"
            "\t.byte\t1\t# DW_FORM_addr\n"
            "\t.byte\t18\t# DW_AT_high_pc\n"
            "\t.byte\t1\t# DW_FORM_addr\n"
            "\t.byte\t0\t# EOM(1)\n"
            "\t.byte\t0\t# EOM(2)\n"
            "\t.byte\t2\t# Abbreviation Code\n"
            "\t.byte\t11\t# DW_TAG_lexical_block\n"
            "\t.byte\t0\t# DW_CHILDREN_no\n"
            "\t.byte\t82\t# DW_AT_entry_pc\n"
            "\t.byte\t1\t# DW_FORM_addr\n"
            "\t.byte\t85\t# DW_AT_ranges\n"
            "\t.byte\t6\t# DW_FORM_data4\n"
            "\t.byte\t0\t# EOM(1)\n"
            "\t.byte\t0\t# EOM(2)\n"
            "\t.byte\t0\t# EOM(3)\n"
            "\t.section\t.debug_info,\"\",@progbits\n"
            "\t.4byte\t.Linfo_end-.Linfo_start\t# Length of Unit\n"
            "\t.2byte\t3\t# DWARF version number\n"
            "\t.byte\t2\t# Abbrev [2] 0xb:0x9 DW_TAG_lexical_block\n"
            "\t.4byte\t.Ltmp1\t# DW_AT_entry_pc\n"
            "\t.4byte\t.Lmoved_ranges1\t# DW_AT_ranges\n"
            "\t.section\t.debug_ranges,\"\",@progbits\n"
            ".Lmoved_ranges1:\n"
            "\t.4byte\t-1\n"
            "\t.4byte\t0\n"
            "\t.4byte\t.Lmoved1_at\n"
            "\t.4byte\t.Lmoved1_past\n"
            "\t.4byte\t.Ltmp1\n"
            "\t.4byte\t.Ltmp3\n"
            "\t.4byte\t0\n"
            "\t.4byte\t0\n");
}

}  // namespace
