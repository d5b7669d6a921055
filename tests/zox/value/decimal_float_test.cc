// Decimal floating point: the scientific text form, and which failures are errors.

#include <gtest/gtest.h>

#include "zox/base/exceptions.h"
#include "zox/value/decimal_float.h"

namespace {

// Converts decimal text to images of 4, 8 or 16 bytes and back, and judges results by their text,
// their order or an error message. An image carries no byte order of its own, so a test has to
// pass the same order to parsed and to text_of.
byte_vector parsed(std::string_view text, size_t length, byte_order order = byte_order::big) {
  byte_vector image(length);
  decimal_from_string({image, order}, text);
  return image;
}

std::string text_of(const byte_vector &image, byte_order order = byte_order::big) {
  return decimal_to_string({image, order});
}

// Returns an empty string when the body throws nothing, so an operation that unexpectedly succeeds
// shows up as a mismatch.
std::string message_of(auto &&body) {
  try {
    body();
  } catch (const zox_error &failure) {
    return failure.what();
  }
  return "";
}

// The exponent is part of the image: 1E+3 and 1000 are equal in value, yet each comes back as it
// was written.
TEST(decimal_float, text_round_trips_in_every_length_and_order) {
  for (size_t length : {4, 8, 16})
    for (byte_order order : {byte_order::big, byte_order::little})
      for (const char *text : {"1.5", "1E+3", "1000", "-0.000123", "0"})
        EXPECT_EQ(text_of(parsed(text, length, order), order), text) << length << " " << text;
}

TEST(decimal_float, arithmetic) {
  byte_vector sum(8);
  decimal_binop({sum, byte_order::big}, BINOP_MUL, {parsed("1.10", 8), byte_order::big},
                {parsed("2", 8), byte_order::big});
  EXPECT_EQ(text_of(sum), "2.20");
  byte_vector quotient(8);
  decimal_binop({quotient, byte_order::big}, BINOP_DIV, {parsed("1", 8), byte_order::big},
                {parsed("0", 8), byte_order::big});
  // A nonzero number over zero gives Infinity without an error, whereas 0 / 0 throws.
  EXPECT_EQ(text_of(quotient), "Infinity");
}

TEST(decimal_float, invalid_operations_are_errors) {
  byte_vector image(8);
  EXPECT_EQ(message_of([&] {
              decimal_from_string({image, byte_order::big}, "abc");
            }),
            "Cannot perform operation: Conversion syntax");
  EXPECT_EQ(message_of([&] {
              decimal_binop({image, byte_order::big}, BINOP_DIV, {parsed("0", 8), byte_order::big},
                            {parsed("0", 8), byte_order::big});
            }),
            "Cannot perform operation: Division undefined");
  EXPECT_EQ(
      message_of([&] {
        // NaN parses without an error; it is the comparison that throws, having no order to
        // report.
        decimal_compare({parsed("NaN", 8), byte_order::big}, {parsed("1", 8), byte_order::big});
      }),
      "Comparison with an invalid number (NaN).");
}

TEST(decimal_float, comparison_and_zero) {
  EXPECT_EQ(
      decimal_compare({parsed("1.5", 4), byte_order::big}, {parsed("2", 16), byte_order::big}), -1);
  // Comparison goes by value, so 2.0 equals 2 although their exponents differ.
  EXPECT_EQ(decimal_compare({parsed("2.0", 8), byte_order::big}, {parsed("2", 8), byte_order::big}),
            0);
  EXPECT_TRUE(decimal_is_zero({parsed("-0", 8), byte_order::big}));
  EXPECT_FALSE(decimal_is_zero({parsed("1E-5", 8), byte_order::big}));
}

}  // namespace
