// IEEE binary128 numbers are printed exactly from their images, as "%.35g" would print the
// number, and convert to and from the narrower formats with a single rounding.

#include <gtest/gtest.h>

#include <cstring>

#include "zox/value/target_float.h"

namespace {

using uint128 = unsigned __int128;

/// A big-endian image from its two 64-bit halves, the sign and exponent in the first.
byte_vector big_image(uint64_t high, uint64_t low) {
  byte_vector image(16);
  for (int i = 0; i < 8; ++i) {
    image[i] = static_cast<zox_byte>(high >> (56 - 8 * i));
    image[8 + i] = static_cast<zox_byte>(low >> (56 - 8 * i));
  }
  return image;
}

struct text_case {
  uint64_t high, low;
  int precision;
  const char *text;
};

TEST(binary128_text, prints_the_exact_number_rounded_as_printf_would) {
  const text_case cases[] = {
      {0x4000400000000000, 0, 35, "2.5"},
      {0xc000400000000000, 0, 35, "-2.5"},
      {0, 0, 35, "0"},
      // 0.1 rounded to 113 bits: the digits past the 35th are below half of the last one.
      {0x3ffb999999999999, 0x999999999999999a, 35, "0.1"},
      {0x3ffb999999999999, 0x999999999999999a, 40, "0.1000000000000000000000000000000000048148"},
      {0x3ffd555555555555, 0x5555555555555555, 35, "0.33333333333333333333333333333333332"},
      // Rounding that carries into a new first digit, in fixed and in exponent form.
      {0x40023fff2e48e8a7, 0x1de69ad42c3c9eed, 4, "10"},
      {0x4002400000000000, 0, 1, "1e+01"},
      // Where the fixed form gives way to the exponent form, at both ends.
      {0x3fee4f8b588e368f, 0x08461f9f01b866e4, 35, "9.9999999999999999999999999999999997e-06"},
      {0x3ff23a92a3055326, 0x17c1bda5119ce076, 35, "0.00015"},
      {0x4073000000000000, 0, 35, "83076749736557242056487941267521536"},
      {0x4074000000000000, 0, 35, "1.6615349947311448411297588253504307e+35"},
      // The largest number, the smallest normal and the smallest subnormal.
      {0x7ffeffffffffffff, 0xffffffffffffffff, 35, "1.189731495357231765085759326628007e+4932"},
      {0x0001000000000000, 0, 35, "3.3621031431120935062626778173217526e-4932"},
      {0, 1, 35, "6.4751751194380251109244389582276466e-4966"},
      {0xffff000000000000, 0, 35, "-inf"},
      {0x7fff800000000000, 0, 35, "nan"},
  };
  for (const text_case &each : cases) {
    const byte_vector image = big_image(each.high, each.low);
    EXPECT_EQ(ieee_quad_to_string(floatformat_ieee_quad_big, image, each.precision), each.text)
        << each.text;
    byte_vector little(image.rbegin(), image.rend());
    EXPECT_EQ(ieee_quad_to_string(floatformat_ieee_quad_little, little, each.precision), each.text)
        << each.text;
  }
}

TEST(binary128_text, converts_with_one_rounding) {
  // 1 + 2^-53 + 2^-80: through a 64-bit mantissa it would become 1 + 2^-53, a tie that rounds
  // to 1 as a double; rounded once, it is above the tie.
  host_quad number = 1;
  number += static_cast<host_quad>(0x1p-53) + static_cast<host_quad>(0x1p-80);
  byte_vector image(8);
  store_host_quad(floatformat_ieee_double_big, number, image);
  EXPECT_EQ(floatformat_to_double(floatformat_ieee_double_big, image), 1 + 0x1p-52);

  byte_vector quad(16);
  store_host_quad(floatformat_ieee_quad_little, number, quad);
  EXPECT_TRUE(extract_ieee_quad(floatformat_ieee_quad_little, quad) == number);
  EXPECT_EQ(quad[15], 0x3f);
  EXPECT_EQ(quad[14], 0xff);

  // Negative zero is stored as zero, as in every other format.
  store_host_quad(floatformat_ieee_quad_big, -static_cast<host_quad>(0), quad);
  EXPECT_EQ(quad, byte_vector(16));
}

struct conversion_case {
  uint64_t high, low;
  float_conversion spec;
  const char *text;
};

TEST(binary128_text, converts_for_printf_from_the_exact_number) {
  constexpr uint64_t tenth_high = 0x3ffb999999999999, tenth_low = 0x999999999999999a;
  constexpr uint64_t third_high = 0x3ffd555555555555, third_low = 0x5555555555555555;
  constexpr uint64_t two5 = 0x4000400000000000, big = 0x4073000000000000;
  const conversion_case cases[] = {
      // Digits past the 19th, which the host's long double does not hold.
      {tenth_high,
       tenth_low,
       {.precision = 40, .letter = 'e'},
       "1.0000000000000000000000000000000000481482e-01"},
      {tenth_high,
       tenth_low,
       {.precision = 38, .letter = 'f'},
       "0.10000000000000000000000000000000000481"},
      {third_high,
       third_low,
       {.precision = 36, .letter = 'g'},
       "0.333333333333333333333333333333333317"},
      {big, 0, {.precision = 2, .letter = 'f'}, "83076749736557242056487941267521536.00"},
      {big, 0, {.precision = 10, .letter = 'E'}, "8.3076749737E+34"},
      // Signs, padding and the point.
      {third_high | 1ull << 63, third_low, {.plus = true, .precision = 3, .letter = 'f'}, "-0.333"},
      {third_high, third_low, {.plus = true, .precision = 3, .letter = 'f'}, "+0.333"},
      {two5, 0, {.zero = true, .width = 10, .precision = 2, .letter = 'f'}, "0000002.50"},
      {two5, 0, {.left = true, .width = 8, .precision = 1, .letter = 'f'}, "2.5     "},
      {two5, 0, {.width = 8, .precision = 1, .letter = 'f'}, "     2.5"},
      {two5, 0, {.space = true, .letter = 'e'}, " 2.500000e+00"},
      {two5, 0, {.alternate = true, .precision = 0, .letter = 'f'}, "2."},
      {two5, 0, {.alternate = true, .letter = 'g'}, "2.50000"},
      {two5, 0, {.letter = 'g'}, "2.5"},
      // Ties go to the even digit, and a carry can make a new one.
      {two5, 0, {.precision = 0, .letter = 'f'}, "2"},
      {0x4000c00000000000, 0, {.precision = 0, .letter = 'f'}, "4"},
      {0x4002300000000000, 0, {.precision = 0, .letter = 'f'}, "10"},
      {0x4002300000000000, 0, {.precision = 0, .letter = 'e'}, "1e+01"},
      // Below the last digit kept, or just reaching it.
      {0x3feb000000000000, 0, {.precision = 3, .letter = 'f'}, "0.000"},
      {0x3feb000000000000, 0, {.precision = 6, .letter = 'f'}, "0.000001"},
      {0x3ff1000000000000, 0, {.letter = 'g'}, "6.10352e-05"},
      {0x400f86a000000000, 0, {.letter = 'g'}, "100000"},
      {0x4012e84800000000, 0, {.letter = 'g'}, "1e+06"},
      {0, 0, {.letter = 'e'}, "0.000000e+00"},
      {1ull << 63, 0, {.letter = 'f'}, "-0.000000"},
      // Infinities and NaNs take no zeros.
      {0x7fff000000000000, 0, {.zero = true, .width = 8, .letter = 'f'}, "     inf"},
      {0xffff000000000000, 0, {.letter = 'E'}, "-INF"},
      {0x7fff800000000000, 0, {.letter = 'g'}, "nan"},
  };
  for (const conversion_case &each : cases) {
    const byte_vector image = big_image(each.high, each.low);
    EXPECT_EQ(ieee_quad_to_printf(floatformat_ieee_quad_big, image, each.spec), each.text)
        << each.text;
    byte_vector little(image.rbegin(), image.rend());
    EXPECT_EQ(ieee_quad_to_printf(floatformat_ieee_quad_little, little, each.spec), each.text)
        << each.text;
  }
}

struct literal_case {
  const char *text;
  uint64_t high, low;
};

TEST(binary128_text, reads_a_literal_rounded_once) {
  constexpr uint64_t infinity = 0x7fff000000000000;
  const literal_case cases[] = {
      {"0.1", 0x3ffb999999999999, 0x999999999999999a},
      {".1e1", 0x3fff000000000000, 0},
      {"2.5", 0x4000400000000000, 0},
      {"0", 0, 0},
      {"0x1.8p1", 0x4000800000000000, 0},
      {"0X.Cp-1", 0x3ffd800000000000, 0},
      // Halfway between two numbers: to the even one, up or down.
      {"10384593717069655257060992658440193", 0x4070000000000000, 0},
      {"10384593717069655257060992658440195", 0x4070000000000000, 2},
      // The largest number, and what lies beyond it.
      {"1.189731495357231765085759326628007e+4932", 0x7ffeffffffffffff, 0xffffffffffffffff},
      {"1.19e4932", infinity, 0},
      {"1e99999999999999999999", infinity, 0},
      // The smallest subnormal, half of it (a tie, to zero) and a little more than half.
      {"6.4751751194380251109244389582276466e-4966", 0, 1},
      {"0x1p-16495", 0, 0},
      {"0x1.000001p-16495", 0, 1},
      {"1e-99999999999", 0, 0},
      // Rounding up out of the subnormals.
      {"0x1.ffffffffffffffffffffffffffffp-16383", 0x0001000000000000, 0},
  };
  for (const literal_case &each : cases) {
    byte_vector image(16);
    ASSERT_TRUE(parse_ieee_quad(floatformat_ieee_quad_big, each.text, image)) << each.text;
    EXPECT_EQ(image, big_image(each.high, each.low)) << each.text;
    byte_vector little(16);
    ASSERT_TRUE(parse_ieee_quad(floatformat_ieee_quad_little, each.text, little)) << each.text;
    EXPECT_EQ(little, byte_vector(image.rbegin(), image.rend())) << each.text;
  }
  for (const char *bad : {"", ".", "1e", "1e+", "0x1.8", "1.2.3", "1f", "0x"}) {
    byte_vector image(16);
    EXPECT_FALSE(parse_ieee_quad(floatformat_ieee_quad_big, bad, image)) << bad;
  }
}

}  // namespace
