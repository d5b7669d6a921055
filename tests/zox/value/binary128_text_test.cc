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

}  // namespace
