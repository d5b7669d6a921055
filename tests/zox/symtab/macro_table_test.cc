// Where macro definitions are in force in a unit's inclusion tree.

#include <gtest/gtest.h>

#include "zox/symtab/macro_table.h"

namespace {

class macro_tables : public testing::Test {
protected:
  void TearDown() override { free_macro_table(table); }
  // Declared before main_file because members are initialised in order and main_file's initialiser
  // uses the table.
  macro_table *table = new_macro_table(nullptr, nullptr);
  macro_source_file *main_file = macro_set_main(table, "/src/main.c");
};

TEST_F(macro_tables, a_definition_holds_from_its_line_to_its_undef) {
  macro_define_object(main_file, 10, "LIMIT", "20");
  macro_undef(main_file, 20, "LIMIT");
  EXPECT_EQ(macro_lookup_definition(main_file, 9, "LIMIT"), nullptr);
  ASSERT_NE(macro_lookup_definition(main_file, 10, "LIMIT"), nullptr);
  EXPECT_STREQ(macro_lookup_definition(main_file, 19, "LIMIT")->replacement, "20");
  EXPECT_EQ(macro_lookup_definition(main_file, 20, "LIMIT"), nullptr);
  int in_scope = 0;
  macro_for_each_in_scope(main_file, 20,
                          [&](const char *, const macro_definition &) { ++in_scope; });
  EXPECT_EQ(in_scope, 1) << "the #undef line still lists it";
}

TEST_F(macro_tables, an_included_file_sees_what_was_defined_before_its_include) {
  macro_define_object(main_file, 10, "BEFORE", "1");
  // The include stands on the same line as BEFORE and still sees it. AFTER comes a line later, so
  // the header does not see it.
  macro_source_file *header = macro_include(main_file, 10, "/usr/include/stdio.h");
  macro_define_object(main_file, 11, "AFTER", "2");
  EXPECT_NE(macro_lookup_definition(header, 1, "BEFORE"), nullptr);
  EXPECT_EQ(macro_lookup_definition(header, 1, "AFTER"), nullptr);
  EXPECT_EQ(macro_lookup_inclusion(main_file, "stdio.h"), header);
  // A shortened file name must begin at a path component: stdio.h does in /usr/include/stdio.h,
  // dio.h does not.
  EXPECT_EQ(macro_lookup_inclusion(main_file, "dio.h"), nullptr);
  macro_source_file *twin = macro_include(main_file, 10, "other.h");
  EXPECT_EQ(twin->included_at_line, 11) << "a second file at one line takes the next free line";
}

TEST_F(macro_tables, a_redefinition_at_the_same_place_keeps_the_first) {
  macro_define_function(main_file, 5, "MAX", {"a", "b"}, "((a) > (b) ? (a) : (b))");
  // Same name and line but another replacement text, so the checks below can tell which of the two
  // was kept.
  macro_define_function(main_file, 5, "MAX", {"a", "b"}, "a");
  const macro_definition *found = macro_lookup_definition(main_file, 6, "MAX");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->kind, macro_function_like);
  EXPECT_EQ(found->argc, 2);
  EXPECT_STREQ(found->argv[1], "b");
  EXPECT_STREQ(found->replacement, "((a) > (b) ? (a) : (b))");
  int line = 0;
  EXPECT_EQ(macro_definition_location(main_file, 6, "MAX", &line), main_file);
  EXPECT_EQ(line, 5);
}

}  // namespace
