/*
 * Runs short MIPS assembly listings through with_hi_lo_hazards_kept and compares the whole
 * returned text with an expected listing. The rule behind the listings is that two instructions
 * stand between a read of HI or LO, such as mflo, and a later write, such as mult, divu or mthi.
 * Independent instructions are moved to make that distance, and nop pads what they leave open. A
 * table of rows drives one parameterized test under the default options; a separate test turns on
 * load_delays.
 */
#include "platform/tovic/hi_lo_schedule.h"

#include <gtest/gtest.h>

namespace {

struct schedule_case {
  // Also becomes the test's name through case_name, so it must stay distinct from the others even
  // once spaces and punctuation have turned into underscores.
  const char *name;
  // A listing without .ent starts with no read pending. In the row with two multiplications by $2,
  // the first mult follows a single lw and gets no nop, while the row that starts f and calls g
  // pads its first mult to two instructions, addiu and nop.
  const char *input;
  // The full text, so a label, .loc or comment that lands on the wrong side of a moved instruction
  // fails the row just as a wrong nop count does. For mflo, mult, or, the or passes mult and fills
  // one of the two places, which leaves one nop: mflo, or, nop, mult.
  const char *expected;
};

// Each input is a function's straight code; `.ent` starts it as a caller's slot may have read LO.
const schedule_case schedule_cases[] = {
    {"the write moves past independent instructions after it",
     "\tmflo\t$2\n\tmult\t$4, $5\n\taddu\t$6, $7, $8\n\tsw\t$9, 0($sp)\n\tmflo\t$3\n",
     "\tmflo\t$2\n\taddu\t$6, $7, $8\n\tsw\t$9, 0($sp)\n\tmult\t$4, $5\n\tmflo\t$3\n"},
    {"the read moves up past independent instructions before it",
     "\taddu\t$6, $7, $8\n\tlw\t$9, 0($sp)\n\tmflo\t$2\n\tmult\t$4, $5\n",
     "\tmflo\t$2\n\taddu\t$6, $7, $8\n\tlw\t$9, 0($sp)\n\tmult\t$4, $5\n"},
    {"a store keeps its place but for a write passing it, as does what sets the frame",
     "\tsw\t$9, 0($sp)\n\tmflo\t$2\n\tmult\t$4, $5\n\taddu\t$5, $6, $7\n\tsw\t$3, 4($sp)\n"
     "\taddiu\t$sp, $sp, 8\n",
     "\tsw\t$9, 0($sp)\n\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$4, $5\n\taddu\t$5, $6, $7\n"
     "\tsw\t$3, 4($sp)\n\taddiu\t$sp, $sp, 8\n"},
    {"a write stops at the next read of HI or LO; a load moves up past both",
     "\tlw\t$1, 0($4)\n\tmult\t$1, $2\n\tmflo\t$1\n\tmult\t$3, $2\n\tmflo\t$3\n"
     "\tlw\t$6, 12($4)\n",
     "\tlw\t$1, 0($4)\n\tmult\t$1, $2\n\tmflo\t$1\n\tlw\t$6, 12($4)\n\tnop\n\tmult\t$3, $2\n"
     "\tmflo\t$3\n"},
    {"a write stays before what writes or reads its operands",
     "\tmflo\t$2\n\tmult\t$2, $5\n\taddiu\t$5, $5, 1\n\tmflo\t$3\n\tmult\t$6, $7\n"
     "\taddu\t$8, $6, $9\n",
     "\tmflo\t$2\n\taddu\t$8, $6, $9\n\tnop\n\tmult\t$2, $5\n\tmflo\t$3\n\taddiu\t$5, $5, 1\n"
     "\tnop\n\tmult\t$6, $7\n"},
    {"only what nothing fills is padded", "\tmflo\t$2\n\tmult\t$4, $5\n\tor\t$6, $7, $zero\n",
     "\tmflo\t$2\n\tor\t$6, $7, $zero\n\tnop\n\tmult\t$4, $5\n"},
    {"a write keeps its line, and the next line starts its statement again",
     "\t.loc\t1 3 0\n\tmflo\t$2\n\t.loc\t1 4 7 prologue_end\n\tmult\t$4, $5\n\t.loc\t1 5 0\n"
     "\taddu\t$6, $7, $8\n.Ltmp1:\n\t#DEBUG_VALUE: f:x <- $6\n\t.cfi_def_cfa_offset 16\n"
     "\taddu\t$9, $7, $8\n\t.loc\t1 6 0\n\tsw\t$9, 0($sp)\n",
     "\t.loc\t1 3 0\n\tmflo\t$2\n\t.loc\t1 4 7 prologue_end\n\t.loc\t1 5 0\n\taddu\t$6, $7, $8\n"
     ".Ltmp1:\n\t#DEBUG_VALUE: f:x <- $6\n\t.cfi_def_cfa_offset 16\n\taddu\t$9, $7, $8\n"
     "\t.loc\t1 4 7 is_stmt 0\n\tmult\t$4, $5\n\t.loc\t1 6 0 is_stmt 1\n"
     "\tsw\t$9, 0($sp)\n"},
    {"a write that does not move keeps its place among the lines around it",
     "\tmflo\t$2\n\t.loc\t1 4 0\n\tmult\t$2, $5\n\t.loc\t1 5 0\n\taddiu\t$5, $5, 1\n",
     "\tmflo\t$2\n\t.loc\t1 4 0\n\tnop\n\tnop\n\tmult\t$2, $5\n\t.loc\t1 5 0\n\taddiu\t$5, $5, 1\n"},
    {"a label that code or data refers to ends the run",
     "\tmflo\t$2\n\tmult\t$4, $5\n$BB0_1:\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n"
     "\tbnez\t$6, $BB0_1\n\tnop\n\t.rdata\n\t.4byte\t.Ltmp1\n",
     "\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$4, $5\n$BB0_1:\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n"
     "\tbnez\t$6, $BB0_1\n\tnop\n\t.rdata\n\t.4byte\t.Ltmp1\n"},
    {"a label of data ends the run, one of the debugging information does not",
     "\tmflo\t$2\n\tmult\t$4, $5\n.Ltmp1:\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n"
     "\tmflo\t$3\n\tmult\t$4, $5\n.Ltmp2:\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n"
     "\t.section\t.gcc_except_table\n\t.4byte\t.Ltmp1\n\t.section\t.debug_loc\n\t.4byte\t.Ltmp2\n",
     "\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$4, $5\n.Ltmp1:\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n"
     "\tmflo\t$3\n.Ltmp2:\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n\tmult\t$4, $5\n"
     "\t.section\t.gcc_except_table\n\t.4byte\t.Ltmp1\n\t.section\t.debug_loc\n\t.4byte\t.Ltmp2\n"},
    {"nothing crosses what names HI or LO, or a directive that is in every build",
     "\tmflo\t$2\n\tmult\t$4, $5\n\t#DEBUG_VALUE: f:x <- $lo\n\taddu\t$6, $7, $8\n"
     "\tmflo\t$3\n\tmthi\t$4\n\t.cfi_offset 64, -8\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n"
     "\tmflo\t$3\n\tmthi\t$4\n\t.p2align\t3\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n",
     "\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$4, $5\n\t#DEBUG_VALUE: f:x <- $lo\n\tmflo\t$3\n"
     "\taddu\t$6, $7, $8\n\tnop\n\tmthi\t$4\n\t.cfi_offset 64, -8\n\tmflo\t$3\n"
     "\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n\tmthi\t$4\n\t.p2align\t3\n\taddu\t$6, $7, $8\n"
     "\taddu\t$9, $7, $8\n"},
    {"floating-point code and the compiler's own nops stay in place",
     "\tmflo\t$2\n\tmult\t$4, $5\n\tmtc1\t$6, $f0\n\tnop\n\tcvt.d.w\t$f0, $f0\n",
     "\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$4, $5\n\tmtc1\t$6, $f0\n\tnop\n\tcvt.d.w\t$f0, $f0\n"},
    {"a write does not leave an unready register's use next to the move that sets it",
     "\tmflo\t$2\n\tmtc1\t$4, $f2\n\tmult\t$6, $7\n\tmov.s\t$f4, $f2\n\taddu\t$5, $5, $3\n"
     "\tmflo\t$2\n\tmtc1\t$4, $f2\n\tmult\t$6, $7\n\taddu\t$5, $5, $3\n",
     "\tmflo\t$2\n\tmtc1\t$4, $f2\n\taddu\t$5, $5, $3\n\tmult\t$6, $7\n\tmov.s\t$f4, $f2\n"
     "\tmflo\t$2\n\tmtc1\t$4, $f2\n\taddu\t$5, $5, $3\n\tmult\t$6, $7\n"},
    {"nothing that shares a register with an unready one comes first",
     "\tmflo\t$2\n\tmtc1\t$4, $f2\n\tmult\t$6, $7\n\tmov.s\t$f4, $f2\n\tmflo\t$2\n\tmtc1\t$4, $f2\n"
     "\taddu\t$5, $5, $3\n\tmult\t$4, $7\n\tmov.s\t$f6, $f4\n",
     "\tmflo\t$2\n\tmtc1\t$4, $f2\n\tnop\n\tmult\t$6, $7\n\tmov.s\t$f4, $f2\n\tmflo\t$2\n"
     "\tmtc1\t$4, $f2\n\taddu\t$5, $5, $3\n\tmult\t$4, $7\n\tmov.s\t$f6, $f4\n"},
    {"a delay slot that writes is reached past its branch, which stays last",
     "\tmflo\t$2\n\taddu\t$3, $4, $4\n\tbeqz\t$3, $BB0_2\n\tmult\t$4, $5\n",
     "\tmflo\t$2\n\taddu\t$3, $4, $4\n\tbeqz\t$3, $BB0_2\n\tmult\t$4, $5\n"},
    {"a delay slot's instruction never moves out of it",
     "\tmflo\t$2\n\tmult\t$4, $5\n\tbnez\t$6, $BB0_2\n\taddu\t$6, $7, $8\n",
     "\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$4, $5\n\tbnez\t$6, $BB0_2\n\taddu\t$6, $7, $8\n"},
    {"a function's entry and a call's return are filled like a read before them",
     "\t.ent\tf\nf:\n\tmult\t$4, $5\n\taddiu\t$sp, $sp, -8\n\tjal\tg\n\tnop\n\tdivu\t$zero, $4, "
     "$5\n\tsw\t$2, 0($sp)\n\tsw\t$3, 4($sp)\n",
     "\t.ent\tf\nf:\n\taddiu\t$sp, $sp, -8\n\tnop\n\tmult\t$4, $5\n\tjal\tg\n\tnop\n\tsw\t$2, "
     "0($sp)\n\tsw\t$3, 4($sp)\n\tdivu\t$zero, $4, $5\n"},
    {"what moves between two instructions goes after the labels and frame rules that say what "
     "holds after the first, and before the line of the second",
     "\t.loc\t1 4 0\n\tmflo\t$2\n\tmult\t$2, $5\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n"
     ".Ltmp1:\n\t.cfi_def_cfa_offset 16\n\t.loc\t1 5 0\n\tsw\t$6, 0($sp)\n",
     "\t.loc\t1 4 0\n\tmflo\t$2\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n.Ltmp1:\n"
     "\t.cfi_def_cfa_offset 16\n\tmult\t$2, $5\n\t.loc\t1 5 0\n\tsw\t$6, 0($sp)\n"},
    {"what moves ahead of a run's first instruction goes after the labels and before the line "
     "that start it",
     "\t.ent\tf\nf:\n\t.loc\t1 1 0 prologue_end\n\tmult\t$4, $5\n\tmflo\t$2\n\t.loc\t1 2 0\n"
     "\taddu\t$6, $7, $8\n",
     "\t.ent\tf\nf:\n\t.loc\t1 2 0 is_stmt 0\n\taddu\t$6, $7, $8\n"
     "\t.loc\t1 1 0 prologue_end is_stmt 1\n\tnop\n\tmult\t$4, $5\n\tmflo\t$2\n\t.loc\t1 2 0\n"},
    {"inline assembly stays as written",
     "\tmflo\t$2\n#APP\n\tmult\t$4, $5\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n#NO_APP\n",
     "\tmflo\t$2\n#APP\n\tnop\n\tnop\n\tmult\t$4, $5\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n"
     "#NO_APP\n"},
};

class schedule_test : public testing::TestWithParam<schedule_case> {};

TEST_P(schedule_test, keeps_the_distance_with_what_can_move) {
  // The empty braces leave the options at their defaults, under which loads may move: one row
  // carries lw $6, 12($4) up past a mult and an mflo.
  EXPECT_EQ(with_hi_lo_hazards_kept(GetParam().input, {}), GetParam().expected);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique
// within a suite. For example, "a delay slot's instruction" becomes a_delay_slot_s_instruction.
std::string case_name(const testing::TestParamInfo<schedule_case> &info) {
  std::string name = info.param.name;
  // std::isalnum is undefined for negative values other than EOF, and a plain char can be
  // negative, hence the cast.
  for (char &c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(cases, schedule_test, testing::ValuesIn(schedule_cases), case_name);

// Neither lw nor addu touches $4, $5, HI or LO, so by registers alone both could pass the mult, as
// addu and sw do in the table's first row. With load_delays set the load may not move.
TEST(schedule, keeps_loads_in_place_where_they_have_a_delay) {
  const char *text = "\tmflo\t$2\n\tmult\t$4, $5\n\tlw\t$6, 0($sp)\n\taddu\t$7, $8, $9\n";
  // The addu keeps its place behind the load too, although it does not use $6, so both places are
  // padded.
  EXPECT_EQ(with_hi_lo_hazards_kept(text, {.load_delays = true}),
            "\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$4, $5\n\tlw\t$6, 0($sp)\n\taddu\t$7, $8, $9\n");
}

}  // namespace
