/*
 * Checks the base helpers that turn numbers into text and back, compare symbol names loosely, and
 * take paths apart. Each test calls free functions directly on literal input, with no debugger
 * started. The number reader advances the text it is given past what it used, so the tables check
 * the remainder along with the value.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "zox/base/exceptions.h"
#include "zox/base/number_text.h"
#include "zox/base/paths.h"
#include "zox/base/scanning.h"

TEST(number_text, formats) {
  // The size counts bytes: two bytes keep the low four hex digits, so 0x51234 loses its 5, and
  // four bytes pad 0x12 to eight digits.
  EXPECT_STREQ(phex(0x51234, 2), "1234");
  EXPECT_STREQ(phex(0x12, 4), "00000012");
  EXPECT_STREQ(phex_nz(0x100000000), "100000000");
  EXPECT_STREQ(hex_string_custom(0x1f, 4), "0x001f");
  // The width is only a minimum, so a fifth digit is printed rather than cut.
  EXPECT_STREQ(hex_string_custom(0x12345, 4), "0x12345");
  EXPECT_STREQ(plongest(INT64_MIN), "-9223372036854775808");
  EXPECT_STREQ(int_string(-5, 10, true, 3, false), "-005");
  EXPECT_STREQ(int_string(-1, 10, false, 0, false), "18446744073709551615");
  EXPECT_STREQ(int_string(255, 16, false, 4, false), "00ff");
  EXPECT_STREQ(int_string(8, 8, false, 0, true), "010");
  EXPECT_STREQ(int_string(8, 8, false, 0, false), "10");
  EXPECT_STREQ(int_string(0, 8, false, 0, true), "0");
}

TEST(number_text, sixteen_texts_live_together) {
  const char *first = hex_string(1);
  // The first call and these fifteen make sixteen results; nothing here promises that the first
  // text survives a seventeenth.
  for (int i = 0; i < 15; ++i) hex_string(2);
  EXPECT_STREQ(first, "0x1");
}

TEST(number_text, reads) {
  // Base 0 takes the base from the prefix: "0108" is octal, so 010 gives 8 and reading stops at
  // the digit 8.
  const struct {
    std::string_view text;
    int base;
    ULONGEST value;
    std::string_view rest;
  } cases[] = {
      {" 0x1Fg", 0, 31, "g"}, {"0108", 0, 8, "8"}, {"-1", 10, ~0ul, ""}, {"z!", 36, 35, "!"}};
  // Each row is bound by copy, because the call shortens text while the table is const.
  for (auto [text, base, value, rest] : cases) {
    EXPECT_EQ(strtoulst(text, base), value);
    EXPECT_EQ(text, rest);
  }

  // This is 2^64, one more than ULONGEST holds: the result sticks at the maximum, and the minus
  // sign does not negate it.
  std::string_view too_big = "-18446744073709551616";
  EXPECT_EQ(strtoulst(too_big, 10), ~0ul);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(string_to_core_addr("0XfF"), 255u);
  EXPECT_STREQ(catch_exception(nullptr, [] { string_to_core_addr("0x1G"); }).what(),
               "invalid hex \"0x1G\"");
}

TEST(names, match_ignoring_spaces_and_parameters) {
  EXPECT_EQ(strcmp_iw("f o o", "foo"), 0);
  EXPECT_EQ(strcmp_iw("foo(int)", "foo"), 0);
  EXPECT_EQ(strcmp_iw("foo(int, char)", "foo (int,char)"), 0);
  // The order of arguments matters: parameters may be missing from the second name, not from the
  // first.
  EXPECT_NE(strcmp_iw("foo", "foo(int)"), 0);
  EXPECT_NE(strcmp_iw("foo (int)", "foo"), 0);
  // A function's parameter list is no end of the name when its local scope follows.
  EXPECT_EQ(strcmp_iw("foo(int) const", "foo"), 0);
  EXPECT_EQ(strcmp_iw("foo(int (*)(char))", "foo"), 0);
  EXPECT_NE(strcmp_iw("foo(int)::$_0::operator()(int) const", "foo"), 0);
  EXPECT_NE(strcmp_iw("foo(int (*)(char)) :: bar", "foo"), 0);
  EXPECT_EQ(strcmp_iw("foo(int)::$_0::operator()(int) const", "foo(int)::$_0::operator()"), 0);

  // Plain byte order would put '$' (0x24) before '(' (0x28); here a parameter list sorts straight
  // after the bare name. Neighbours are compared both ways, so the sign must flip with the
  // arguments.
  const char *ascending[] = {"foo", "foo(char)", "foo(int)", "foo$", "foo<int>", "foobar"};
  for (size_t i = 1; i < std::size(ascending); ++i) {
    EXPECT_LT(strcmp_iw_ordered(ascending[i - 1], ascending[i]), 0) << ascending[i];
    EXPECT_GT(strcmp_iw_ordered(ascending[i], ascending[i - 1]), 0) << ascending[i];
  }
}

TEST(paths, directory_parts) {
  EXPECT_EQ(ldirname("ab//c"), "ab");
  EXPECT_EQ(ldirname("/x"), std::nullopt);
  EXPECT_EQ(ldirname("c"), std::nullopt);
  EXPECT_EQ(xfullpath("/../name"), "/name");
}
