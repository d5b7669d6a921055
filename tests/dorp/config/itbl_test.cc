// The parts of the instruction-table store that the assembler itself never calls: assembling and
// printing declared instructions, and the name and field lookups behind them.

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "dorp/config/itbl.h"
#include "tests/support/scratch_folder.h"

namespace {

// The instruction table outlives a test, as the itbl functions take no handle to it. Each test
// therefore starts from a reset, or names declared by an earlier one could still be found.
class itbl_store : public testing::Test {
protected:
  void SetUp() override {
    itbl_reset();
    ASSERT_FALSE(folder_.path().empty());
  }

  // The stream is a temporary that closes at the end of its statement, so the text is on file
  // before itbl_parse opens it. A result of 0 does not mean that every line was good, as
  // keeps_good_lines_around_bad_ones shows.
  void declare(const std::string &text) {
    const std::string path = folder_ / "table.tbl";
    std::ofstream(path) << text;
    ASSERT_EQ(itbl_parse(path.c_str()), 0);
  }

  scratch_folder folder_{"itbl"};
};

TEST_F(itbl_store, assembles_and_prints_declared_instructions) {
  declare("p0 dreg d1 1\n"
          "p0 creg c5 5\n"
          "p0 insn cop 0x3 :24-20 dreg :15-11 creg :10-6 immed :5-0\n");
  const unsigned long word = itbl_assemble("cop", "d1,c5,0x2a");
  // The fields add up to 0x4230096a: 0x300000 for the function, 0x800 for d1, 0x140 for c5 and
  // 0x2a for the immediate.
  EXPECT_EQ(word, 0x42000000ul | (3ul << 20) | (1ul << 11) | (5ul << 6) | 0x2a);
  std::string text;
  ASSERT_TRUE(itbl_disassemble(text, word));
  EXPECT_EQ(text, "cop\td1,c5,0x2a");

  // Registers without a name are printed by number; unused text and unknown names fail.
  ASSERT_TRUE(itbl_disassemble(text, itbl_assemble("cop", "$7,$9,3")));
  // The text replaces what the string held before, and the immediate comes back in hexadecimal
  // although it was given as a plain 3.
  EXPECT_EQ(text, "cop\t$7,$9,0x3");
  EXPECT_EQ(itbl_assemble("cop", "d1,c5,1,2"), 0u);
  EXPECT_EQ(itbl_assemble("cop", "nosuch,c5,1"), 0u);
  EXPECT_EQ(itbl_assemble("nosuch", ""), 0u);
  EXPECT_FALSE(itbl_disassemble(text, 0x00000000));
}

TEST_F(itbl_store, looks_up_names_and_values) {
  declare("p0 greg g2 2\np0 dreg d1 1\np1 dreg elsewhere 4\n");
  unsigned long value = 0;
  EXPECT_TRUE(itbl_get_reg_val("g2", &value));
  EXPECT_EQ(value, 2u);
  // Declared for p1, and not found, while names declared for p0 are.
  EXPECT_FALSE(itbl_get_reg_val("elsewhere", &value));
  EXPECT_STREQ(itbl_get_name(0, ITBL_DREG, 1), "d1");
  EXPECT_EQ(itbl_get_name(0, ITBL_DREG, 2), nullptr);
}

TEST_F(itbl_store, splits_operand_fields) {
  // Each separator ends one field, so two in a row have an empty field between them: ",(" gives
  // one before b2 and ") " one before c. After the last field the cursor is null.
  const char *cursor = "a1,(b2) c";
  EXPECT_STREQ(itbl_get_field(cursor), "a1");
  EXPECT_STREQ(itbl_get_field(cursor), "");
  EXPECT_STREQ(itbl_get_field(cursor), "b2");
  EXPECT_STREQ(itbl_get_field(cursor), "");
  EXPECT_STREQ(itbl_get_field(cursor), "c");
  EXPECT_EQ(cursor, nullptr);
}

TEST_F(itbl_store, keeps_good_lines_around_bad_ones) {
  testing::internal::CaptureStdout();
  declare("p0 dreg d1 1\n# comment\np0 nonsense\np0 insn flags 1 * [1|2]\np0 dreg d2 2");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "line 3: syntax error\nline 5: syntax error\n");
  unsigned long value = 0;
  EXPECT_TRUE(itbl_get_reg_val("d1", &value));
  EXPECT_FALSE(itbl_get_reg_val("d2", &value));
  EXPECT_EQ(itbl_assemble("flags", ""), 0x42000001u);
}

}  // namespace
