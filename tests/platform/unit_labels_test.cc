/*
 * Checks one assembly line at a time that with_unit_labels puts .u and the given number after
 * private labels and leaves everything else as it was.
 */
#include "platform/tovic/unit_labels.h"

#include <gtest/gtest.h>

namespace {

TEST(unit_labels, rename_private_labels_but_not_registers_strings_or_symbols) {
  EXPECT_EQ(with_unit_labels("\tbeqz\t$2, .LBB0_2\n", 1, false), "\tbeqz\t$2, .LBB0_2.u1\n");
  EXPECT_EQ(with_unit_labels(".Ltmp3:", 2, false), ".Ltmp3.u2:");
  EXPECT_EQ(with_unit_labels("\t.4byte\t.Lfunc_end0-.Lfunc_begin0", 1, false),
            "\t.4byte\t.Lfunc_end0.u1-.Lfunc_begin0.u1");
  EXPECT_EQ(with_unit_labels("\tlui\t$1, %hi($tmp0)", 1, true), "\tlui\t$1, %hi($tmp0.u1)");
  // Both names begin with $, but $ra is a register and stays.
  EXPECT_EQ(with_unit_labels("$BB0_1:\tsw $ra, 4($sp)", 3, true), "$BB0_1.u3:\tsw $ra, 4($sp)");
  EXPECT_EQ(with_unit_labels("\tmov.d\t$f12, $f0", 1, true), "\tmov.d\t$f12, $f0");
  EXPECT_EQ(with_unit_labels("\tjal\thelper", 1, true), "\tjal\thelper");
  // Here .L stands inside the symbol x.L rather than beginning a name.
  EXPECT_EQ(with_unit_labels("\tlw\t$2, %lo(x.L)($1)", 1, false), "\tlw\t$2, %lo(x.L)($1)");
  EXPECT_EQ(with_unit_labels("\t.asciz\t\".Lnot\" # .Lcomment", 1, false),
            "\t.asciz\t\".Lnot\" # .Lcomment");
  // The L belongs to the number.
  EXPECT_EQ(with_unit_labels("\tli\t$2, 0x1L", 1, false), "\tli\t$2, 0x1L");
}

}  // namespace
