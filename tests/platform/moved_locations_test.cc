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

constexpr const char *debugging = "\t.section\t.debug_info,\"\",@progbits\n"
                                  "\t.4byte\t.Ltmp0\t# DW_AT_low_pc\n"
                                  "\t.4byte\t.Ltmp3-.Ltmp0\t# DW_AT_high_pc\n"
                                  "\t.section\t.debug_ranges,\"\",@progbits\n"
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
                                  "\t.byte\t86\t# DW_OP_reg6\n"
                                  "\t.4byte\t.Lfunc_begin0-.Lfunc_begin0\n"
                                  "\t.4byte\t.Lfunc_end0-.Lfunc_begin0\n"
                                  "\t.2byte\t1\t# Loc expr size\n"
                                  "\t.byte\t87\t# DW_OP_reg7\n"
                                  "\t.4byte\t0\n"
                                  "\t.4byte\t0\n";

TEST(moved_locations, follow_an_instruction_that_fills_a_distance) {
  const std::string text = with_hi_lo_hazards_kept(std::string(code) + debugging, {});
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
  EXPECT_EQ(text.substr(text.find("\t.section")), "\t.section\t.debug_info,\"\",@progbits\n"
                                                  "\t.4byte\t.Ltmp0\t# DW_AT_low_pc\n"
                                                  "\t.4byte\t.Ltmp3-.Ltmp0\t# DW_AT_high_pc\n"
                                                  "\t.section\t.debug_ranges,\"\",@progbits\n"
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
                                                  "\t.byte\t86\t# DW_OP_reg6\n"
                                                  "\t.4byte\t.Lfunc_begin0-.Lfunc_begin0\n"
                                                  "\t.4byte\t.Lfunc_end0-.Lfunc_begin0\n"
                                                  "\t.2byte\t1\t# Loc expr size\n"
                                                  "\t.byte\t87\t# DW_OP_reg7\n"
                                                  "\t.4byte\t0\n"
                                                  "\t.4byte\t0\n");
}

}  // namespace
