#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "zox/readers/stabs/type_numbers.h"

namespace {

TEST(stab_numbers, type_numbers) {
  const struct {
    const char *text;
    bool sound;
    int file, index;
    const char *rest;
  } cases[] = {
      {"12=*2", true, 0, 12, "=*2"},
      {"(3,7)", true, 3, 7, ""},
      {"-9;", true, 0, -9, ";"},
      {"(1,x)", false, 0, 0, ""},
  };
  for (const auto &c : cases) {
    stab_cursor cursor = c.text;
    type_number number;
    EXPECT_EQ(read_type_number(cursor, number), c.sound) << c.text;
    if (!c.sound) continue;
    EXPECT_EQ(number.file, c.file) << c.text;
    EXPECT_EQ(number.index, c.index) << c.text;
    EXPECT_STREQ(cursor, c.rest) << c.text;
  }
}

TEST(stab_numbers, bounds) {
  const struct {
    const char *text;
    int size_bits;
    long value;
    int bits;
    const char *rest;
  } cases[] = {
      {"127;", 0, 127, 0, ""},
      {"-128;", 0, -128, 0, ""},
      {"0177;", 0, 127, 0, ""},
      // A 64-bit value written in octal gives its bit count when it does not fit a long.
      {"01000000000000000000000;", 0, 0, 64, ""},
      {"0777777777777777777777;", 0, LONG_MAX, 0, ""},
      // With a size, a full-width octal pattern is two's complement.
      {"037777777777;", 32, -1, 0, ""},
      {"020000000000;", 32, INT_MIN, 0, ""},
      {"017777777777;", 32, INT_MAX, 0, ""},
      // Too wide for the size, a decimal overflow and a wrong terminator are malformed; only the
      // overflow moves the cursor.
      {"0777777777777;", 32, 0, -1, "0777777777777;"},
      {"99999999999999999999999;", 0, 0, -1, ""},
      {"12x", 0, 0, -1, "12x"},
      {"5", 0, 5, 0, ""},
  };
  for (const auto &c : cases) {
    stab_cursor cursor = c.text;
    huge_number number = read_huge_number(cursor, ';', c.size_bits);
    EXPECT_EQ(number.bits, c.bits) << c.text;
    if (number.bits == 0) {
      EXPECT_EQ(number.value, c.value) << c.text;
    }
    EXPECT_STREQ(cursor, c.rest) << c.text;
  }
}

}  // namespace
