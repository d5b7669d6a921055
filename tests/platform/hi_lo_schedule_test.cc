#include "platform/tovic/hi_lo_schedule.h"

#include <gtest/gtest.h>

namespace {

struct schedule_case {
  const char *name;
  const char *input;
  const char *expected;
};

// Each input is a function's straight code; `.ent` starts it as a caller's slot may have read LO.
const schedule_case schedule_cases[] = {
    {"independent instructions after the write fill the distance",
     "\tmflo\t$2\n\tmult\t$4, $5\n\taddu\t$6, $7, $8\n\tsw\t$9, 0($sp)\n\tmflo\t$3\n",
     "\tmflo\t$2\n\taddu\t$6, $7, $8\n\tsw\t$9, 0($sp)\n\tmult\t$4, $5\n\tmflo\t$3\n"},
    {"instructions before the read move after it",
     "\taddu\t$6, $7, $8\n\tlw\t$9, 0($sp)\n\tmflo\t$2\n\tmult\t$4, $5\n",
     "\tmflo\t$2\n\taddu\t$6, $7, $8\n\tlw\t$9, 0($sp)\n\tmult\t$4, $5\n"},
    {"the rest of a run fills the distances within a chain of products",
     "\tlw\t$1, 0($4)\n\tlw\t$3, 4($4)\n\tlw\t$5, 8($4)\n\tlw\t$6, 12($4)\n\tmult\t$1, $2\n"
     "\tmflo\t$1\n\tmult\t$3, $2\n\tmflo\t$3\n",
     "\tlw\t$1, 0($4)\n\tmult\t$1, $2\n\tmflo\t$1\n\tlw\t$3, 4($4)\n\tlw\t$5, 8($4)\n"
     "\tmult\t$3, $2\n\tmflo\t$3\n\tlw\t$6, 12($4)\n"},
    {"what the write reads stays before what writes it next",
     "\tmflo\t$2\n\tmult\t$2, $5\n\taddiu\t$5, $5, 1\n",
     "\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$2, $5\n\taddiu\t$5, $5, 1\n"},
    {"only what nothing fills is padded", "\tmflo\t$2\n\tmult\t$4, $5\n\tor\t$6, $7, $zero\n",
     "\tmflo\t$2\n\tor\t$6, $7, $zero\n\tnop\n\tmult\t$4, $5\n"},
    {"memory accesses keep their order",
     "\tlw\t$6, 0($4)\n\tmflo\t$2\n\tsw\t$7, 4($4)\n\tmult\t$8, $9\n\tlw\t$10, 8($4)\n",
     "\tlw\t$6, 0($4)\n\tmflo\t$2\n\tsw\t$7, 4($4)\n\tlw\t$10, 8($4)\n\tmult\t$8, $9\n"},
    {"nothing crosses a line directive, a label or a frame directive",
     "\tmflo\t$2\n\tmult\t$4, $5\n\t.loc\t1 3 0\n\taddu\t$6, $7, $8\n\tmflo\t$3\n"
     ".Ltmp1:\n\tmthi\t$4\n\t.cfi_def_cfa_offset 16\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n",
     "\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$4, $5\n\t.loc\t1 3 0\n\taddu\t$6, $7, $8\n\tmflo\t$3\n"
     ".Ltmp1:\n\tnop\n\tnop\n\tmthi\t$4\n\t.cfi_def_cfa_offset 16\n\taddu\t$6, $7, $8\n"
     "\taddu\t$9, $7, $8\n"},
    {"the instruction before a label stays there",
     "\tmflo\t$2\n\tmult\t$4, $5\n\taddiu\t$6, $6, 1\n.Ltmp5:\n\taddiu\t$6, $6, 1\n",
     "\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$4, $5\n\taddiu\t$6, $6, 1\n.Ltmp5:\n\taddiu\t$6, $6, 1\n"},
    {"floating-point code and the compiler's own nops stay in place",
     "\tmflo\t$2\n\tmult\t$4, $5\n\tmtc1\t$6, $f0\n\tnop\n\tcvt.d.w\t$f0, $f0\n",
     "\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$4, $5\n\tmtc1\t$6, $f0\n\tnop\n\tcvt.d.w\t$f0, $f0\n"},
    {"floating-point arithmetic fills, but not next to a move whose register is unready",
     "\tmflo\t$2\n\tmtc1\t$4, $f2\n\tmult\t$6, $7\n\tmov.s\t$f4, $f2\n\taddu\t$5, $5, $3\n",
     "\tmflo\t$2\n\tmtc1\t$4, $f2\n\taddu\t$5, $5, $3\n\tmult\t$6, $7\n\tmov.s\t$f4, $f2\n"},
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
    {"inline assembly stays as written",
     "\tmflo\t$2\n#APP\n\tmult\t$4, $5\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n#NO_APP\n",
     "\tmflo\t$2\n#APP\n\tnop\n\tnop\n\tmult\t$4, $5\n\taddu\t$6, $7, $8\n\taddu\t$9, $7, $8\n"
     "#NO_APP\n"},
};

class schedule_test : public testing::TestWithParam<schedule_case> {};

TEST_P(schedule_test, keeps_the_distance_with_what_can_move) {
  EXPECT_EQ(with_hi_lo_hazards_kept(GetParam().input, {}), GetParam().expected);
}

std::string case_name(const testing::TestParamInfo<schedule_case> &info) {
  std::string name = info.param.name;
  for (char &c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(cases, schedule_test, testing::ValuesIn(schedule_cases), case_name);

TEST(schedule, keeps_loads_in_place_where_they_have_a_delay) {
  const char *text = "\tmflo\t$2\n\tmult\t$4, $5\n\tlw\t$6, 0($sp)\n\taddu\t$7, $8, $9\n";
  EXPECT_EQ(with_hi_lo_hazards_kept(text, {.load_delays = true}),
            "\tmflo\t$2\n\tnop\n\tnop\n\tmult\t$4, $5\n\tlw\t$6, 0($sp)\n\taddu\t$7, $8, $9\n");
}

}  // namespace
