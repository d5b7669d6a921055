// Target floating-point images: every format pair round-trips, writing rounds to nearest, and
// the special images classify as the printers expect.

#include <gtest/gtest.h>

#include <cmath>

#include "zox/value/target_float.h"

namespace {

// Writes host numbers into target images with image_of, then reads them back, compares their bytes
// or classifies them. A table of format pairs drives the round trip, and the other tests pick
// single formats whose bytes can be written out by hand.
struct named_pair {
  const char *name;
  const floatformat_pair *pair;
};

const named_pair all_pairs[] = {
    {"ieee_single", &floatformats_ieee_single},
    {"ieee_double", &floatformats_ieee_double},
    {"ieee_double_littlebyte_bigword", &floatformats_ieee_double_littlebyte_bigword},
    {"i387_ext", &floatformats_i387_ext},
    {"m68881_ext", &floatformats_m68881_ext},
    {"arm_ext", &floatformats_arm_ext},
    {"ia64_spill", &floatformats_ia64_spill},
    {"ia64_quad", &floatformats_ia64_quad},
    {"vax_f", &floatformats_vax_f},
    {"vax_d", &floatformats_vax_d},
    {"ibm_long_double", &floatformats_ibm_long_double},
};

byte_vector image_of(const floatformat &format, long double number) {
  // totalsize counts bits and is rounded up to whole bytes, so 80 bits take (80 + 7) / 8 = 10.
  byte_vector image((format.totalsize + 7) / 8);
  floatformat_from_doublest(format, number, image);
  return image;
}

TEST(float_format, every_pair_round_trips_in_both_orders) {
  // The numbers are exact even in the narrow formats, which is why plain equality will do: 1234567
  // needs 21 mantissa bits and an IEEE single holds 24.
  for (const named_pair &named : all_pairs)
    for (const floatformat *format : *named.pair)
      for (long double number : {1.0L, -2.5L, 0.375L, 1234567.0L, -0.0078125L}) {
        const byte_vector image = image_of(*format, number);
        EXPECT_EQ(floatformat_to_doublest(*format, image), number)
            << named.name << " " << format->name << " " << static_cast<double>(number);
      }
}

TEST(float_format, known_images) {
  EXPECT_EQ(image_of(floatformat_ieee_single_big, 1.0), (byte_vector{0x3f, 0x80, 0, 0}));
  EXPECT_EQ(image_of(floatformat_ieee_double_little, 1.0),
            (byte_vector{0, 0, 0, 0, 0, 0, 0xf0, 0x3f}));
  // The sign of a negative zero is dropped on writing.
  EXPECT_EQ(image_of(floatformat_ieee_single_big, -0.0), (byte_vector{0, 0, 0, 0}));
}

TEST(float_format, writing_rounds_to_nearest) {
  // 0.1 lies nearer 0x3dcccccd than 0x3dcccccc.
  EXPECT_EQ(image_of(floatformat_ieee_single_big, 0.1L), (byte_vector{0x3d, 0xcc, 0xcc, 0xcd}));
  // A compiled 0.1 and one the debugger writes are the same number.
  const double compiled = 0.1;
  // Truncating would end the mantissa in 99 where rounding gives 9a, and the two numbers would
  // differ.
  byte_vector image = image_of(floatformat_ieee_double_big, 0.1L);
  EXPECT_EQ(static_cast<double>(floatformat_to_doublest(floatformat_ieee_double_big, image)),
            compiled);
}

TEST(float_format, special_images) {
  const byte_vector quiet_nan{0x7f, 0xf8, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(floatformat_classify(floatformat_ieee_double_big, quiet_nan), float_nan);
  // The 52 fraction bits print as 13 hex digits, with the quiet bit at the top of the first.
  EXPECT_EQ(floatformat_mantissa(floatformat_ieee_double_big, quiet_nan), "8000000000000");
  const byte_vector infinity{0x7f, 0xf0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(floatformat_classify(floatformat_ieee_double_big, infinity), float_infinite);
  EXPECT_TRUE(std::isinf(floatformat_to_doublest(floatformat_ieee_double_big, infinity)));
  const byte_vector nan_written = image_of(floatformat_ieee_single_big, NAN);
  EXPECT_EQ(floatformat_classify(floatformat_ieee_single_big, nan_written), float_nan);
  // A zero exponent field with a nonzero fraction makes the number subnormal.
  EXPECT_EQ(floatformat_classify(floatformat_ieee_single_big, byte_vector{0, 0, 0, 1}),
            float_subnormal);
}

TEST(float_format, double_double_keeps_an_exact_double_in_its_top_half) {
  const byte_vector image = image_of(floatformat_ibm_long_double, 1.5L);
  EXPECT_EQ(byte_vector(image.begin() + 8, image.end()), byte_vector(8, 0));
  // 1 + 2^-60 spans 61 bits and a double holds 53, so where the host's long double is wide enough,
  // the second half must carry 2^-60 and reading has to add the halves.
  const long double sum = 1.0L + 0x1p-60L;
  EXPECT_EQ(floatformat_to_doublest(floatformat_ibm_long_double,
                                    image_of(floatformat_ibm_long_double, sum)),
            sum);
}

}  // namespace
