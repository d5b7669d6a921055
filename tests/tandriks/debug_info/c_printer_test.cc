// The model written as C-like declarations, built by hand as a reader would build it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/tandriks/debug_info/printed.h"

namespace {

struct model : ::testing::Test {
  std::shared_ptr<debug_handle> handle = debug_init();
  debug_handle &info = *handle;
  debug_type int32 = debug_make_int_type(info, 4, false);

  void SetUp() override { ASSERT_TRUE(debug_set_filename(info, "x.c")); }

  template <typename T>
  T *list(std::initializer_list<T> items) {
    T *result = info.make_list<T>(items.size());
    std::copy(items.begin(), items.end(), result);
    return result;
  }
};

TEST_F(model, declarators_nest_as_in_c) {
  debug_type range = debug_make_range_type(info, int32, 0, 9);
  debug_type array = debug_make_array_type(info, int32, range, 0, 9, false);
  debug_record_variable(info, "p", debug_make_pointer_type(info, array), DEBUG_GLOBAL, 0x10);
  debug_type pointers =
      debug_make_array_type(info, debug_make_pointer_type(info, int32), range, 0, 9, false);
  debug_record_variable(info, "q", pointers, DEBUG_STATIC, 0x20);
  debug_type function = debug_make_function_type(info, int32, list<debug_type>({int32}), false);
  debug_type returns = debug_make_function_type(info, debug_make_pointer_type(info, function),
                                                list<debug_type>({}), true);
  debug_record_variable(info, "f", debug_make_pointer_type(info, returns), DEBUG_GLOBAL, 0x30);
  EXPECT_EQ(printed(info), "x.c:\n"
                           "int32 (*p)[10]:range (int32):0:9 /* 0x10 */;\n"
                           "static int32 *q[10]:range (int32):0:9 /* 0x20 */;\n"
                           "int32 (*(*f) (...)) (int32) /* 0x30 */;\n");
}

TEST_F(model, a_tagged_struct_refers_to_itself_by_its_tag) {
  debug_type slot = nullptr;
  debug_type self = debug_make_indirect_type(info, &slot, "node");
  debug_field fields[] = {debug_make_field(info, "next", debug_make_pointer_type(info, self), 0, 0,
                                           DEBUG_VISIBILITY_PUBLIC),
                          debug_make_field(info, "bits", int32, 32, 3, DEBUG_VISIBILITY_PRIVATE),
                          nullptr};
  slot = debug_tag_type(info, "node", debug_make_struct_type(info, true, 8, fields));
  debug_name_type(info, "node_t", slot);
  debug_record_variable(info, "head", debug_find_named_type(info, "node_t"), DEBUG_GLOBAL, 0);
  EXPECT_EQ(printed(info), "x.c:\n"
                           "struct node { /* size 8 id 1 */\n"
                           "  struct node /* id 1 */ *next; /* bitpos 0 */\n"
                           " private:\n"
                           "  int32 bits; /* bitsize 3, bitpos 32 */\n"
                           "};\n"
                           "typedef struct node /* id 1 */ node_t;\n"
                           "node_t head /* 0x0 */;\n");
}

TEST_F(model, enumerators_show_only_unexpected_values) {
  const char *names[] = {"a", "b", "c", "d", nullptr};
  const int64_t values[] = {0, 1, 5, 6};
  debug_tag_type(info, "e", debug_make_enum_type(info, names, values));
  EXPECT_EQ(printed(info), "x.c:\nenum e { a, b, c = 5, d };\n");
}

TEST_F(model, functions_blocks_and_lines_come_in_address_order) {
  debug_record_line(info, 3, 0x100);
  ASSERT_TRUE(debug_record_function(info, "add", int32, true, 0x100));
  debug_record_parameter(info, "k", debug_make_pointer_type(info, int32), DEBUG_PARM_REG, 4);
  debug_record_parameter(info, "n", int32, DEBUG_PARM_STACK, 8);
  debug_record_line(info, 4, 0x108);
  ASSERT_TRUE(debug_start_block(info, 0x104));
  debug_record_variable(info, "s", int32, DEBUG_LOCAL, 0x10);
  ASSERT_TRUE(debug_end_block(info, 0x110));
  debug_record_line(info, 5, 0x110);
  EXPECT_FALSE(debug_end_block(info, 0x120));
  ASSERT_TRUE(debug_end_function(info, 0x120));
  EXPECT_EQ(printed(info), "x.c:\n"
                           "int32 add (register int32 *k /* 0x4 */, int32 n /* 0x8 */)\n"
                           "{ /* 0x100 */\n"
                           "  /* file x.c line 3 addr 0x100 */\n"
                           "  { /* 0x104 */\n"
                           "    int32 s /* 0x10 */;\n"
                           "    /* file x.c line 4 addr 0x108 */\n"
                           "  } /* 0x110 */\n"
                           "  /* file x.c line 5 addr 0x110 */\n"
                           "} /* 0x120 */\n");
}

TEST_F(model, identical_anonymous_structs_share_an_id_and_a_second_pass_renumbers) {
  debug_field a[] = {debug_make_field(info, "x", int32, 0, 0, DEBUG_VISIBILITY_PUBLIC), nullptr};
  debug_field b[] = {debug_make_field(info, "x", int32, 0, 0, DEBUG_VISIBILITY_PUBLIC), nullptr};
  debug_record_variable(info, "u", debug_make_struct_type(info, true, 4, a), DEBUG_GLOBAL, 0);
  debug_record_variable(info, "v", debug_make_struct_type(info, true, 4, b), DEBUG_GLOBAL, 4);
  const std::string first = printed(info);
  EXPECT_EQ(first, "x.c:\n"
                   "struct %anon1 { /* size 4 */\n  int32 x; /* bitpos 0 */\n} u /* 0x0 */;\n"
                   "struct %anon1 { /* size 4 */\n  int32 x; /* bitpos 0 */\n} v /* 0x4 */;\n");
  EXPECT_NE(printed(info).find("%anon2"), std::string::npos);
}

TEST_F(model, a_cycle_of_indirect_slots_is_an_unresolved_type) {
  debug_type one = nullptr;
  debug_type two = nullptr;
  one = debug_make_indirect_type(info, &two, nullptr);
  two = debug_make_indirect_type(info, &one, nullptr);
  debug_record_variable(info, "v", debug_make_pointer_type(info, one), DEBUG_GLOBAL, 0);
  EXPECT_EQ(printed(info), "x.c:\n<undefined> *v /* 0x0 */;\n");
  EXPECT_EQ(debug_get_type_size(info, one), 0u);
  EXPECT_EQ(debug_get_type_name(info, one), nullptr);
  EXPECT_FALSE(debug_type_samep(info, one, two));
}

TEST_F(model, line_records_hold_ten_pairs_of_one_file) {
  for (uint64_t line = 1; line <= 11; ++line) debug_record_line(info, line, line * 4);
  ASSERT_NE(info.units->linenos->next, nullptr);
  EXPECT_EQ(info.units->linenos->next->linenos[0], 11u);
  debug_start_source(info, "y.h");
  debug_record_line(info, 1, 0x100);
  EXPECT_EQ(info.current_lineno->file->filename, std::string("y.h"));
  EXPECT_EQ(info.current_lineno->linenos[1], ~uint64_t{0});
}

TEST_F(model, tags_and_pointers_are_made_once) {
  debug_type pointer = debug_make_pointer_type(info, int32);
  EXPECT_EQ(debug_make_pointer_type(info, int32), pointer);
  debug_type tagged = debug_tag_type(info, "s", debug_make_struct_type(info, true, 0, nullptr));
  EXPECT_EQ(debug_tag_type(info, "s", tagged), tagged);
  EXPECT_EQ(debug_tag_type(info, "t", tagged), nullptr);
  EXPECT_EQ(debug_find_tagged_type(info, "s", DEBUG_KIND_ILLEGAL), tagged);
}

}  // namespace
