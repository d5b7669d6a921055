#include "platform/tovic/prologue_end.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const std::string entry = "f:\n.Ltmp0:\n\t.loc\t1 4 0\n\taddiu\t$sp, $sp, -64\n\tmove\t$fp, $sp\n";

TEST(prologue_end, moves_past_argument_stores_in_code_of_no_line) {
  const std::string text = entry + "\t.loc\t1 7 12 prologue_end\n\tld\t$4, 0($fp)\n.Ltmp3:\n"
                                   "\t.loc\t1 0 12 is_stmt 0\n\tsw\t$6, 8($fp)\n\tsd\t$5, 40($fp)\n"
                                   "\t.loc\t1 5 28 is_stmt 1\n\tld\t$1, 40($fp)\n";
  EXPECT_EQ(with_body_after_argument_stores(text),
            entry + "\tld\t$4, 0($fp)\n.Ltmp3:\n\tsw\t$6, 8($fp)\n\tsd\t$5, 40($fp)\n"
                    "\t.loc\t1 5 28 is_stmt 1\n\tld\t$1, 40($fp)\n");
}

TEST(prologue_end, stays_where_nothing_is_stored_after_it_or_control_leaves_the_entry) {
  const char *const cases[] = {
      // No code of no line.
      "\t.loc\t1 5 3 prologue_end\n\tsw\t$4, 8($fp)\n\t.loc\t1 6 3\n",
      // Code of no line that stores nothing to the frame.
      "\t.loc\t1 5 3 prologue_end\n\tld\t$4, 0($fp)\n\t.loc\t1 0 3 is_stmt 0\n"
      "\tsw\t$4, 0($2)\n\t.loc\t1 6 3 is_stmt 1\n",
      // A branch, or a block that a branch may reach, before the first statement.
      "\t.loc\t1 5 3 prologue_end\n\t.loc\t1 0 3 is_stmt 0\n\tsw\t$4, 8($fp)\n\tb\t$BB0_2\n"
      "\tnop\n\t.loc\t1 6 3 is_stmt 1\n",
      "\t.loc\t1 5 3 prologue_end\n\t.loc\t1 0 3 is_stmt 0\n\tsw\t$4, 8($fp)\n$BB0_1:\n"
      "\t.loc\t1 6 3 is_stmt 1\n",
      // The function ends first.
      "\t.loc\t1 5 3 prologue_end\n\t.loc\t1 0 3 is_stmt 0\n\tsw\t$4, 8($fp)\n\t.end\tf\n",
  };
  for (const char *body : cases) {
    const std::string text = entry + body;
    EXPECT_EQ(with_body_after_argument_stores(text), text) << body;
  }
}

}  // namespace
