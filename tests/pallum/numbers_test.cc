/*
 * Checks the digests, the CRC and the floating-point conversions against fixed values. Each
 * message goes through MD5 in pieces and as a stream, and through SHA-1 as one buffer. The float
 * cases run both ways: image_of makes a hex image from a double, and floatformat_to_double must
 * read the same value back from it. The validity test joins two such images into one pair.
 */
#include "pallum/digest.h"
#include "pallum/files.h"
#include "pallum/floatformat.h"
#include "pallum/hex.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(digest, published_examples) {
  struct {
    std::string message;
    const char *md5, *sha1;
  } examples[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "8215ef0796a20bcaaae116d3876c664a", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21",
       "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (auto &[message, md5, sha1] : examples) {
    md5_ctx in_pieces;
    // 97 is neither a divisor nor a multiple of MD5's 64-byte block, so pieces straddle blocks;
    // the million bytes end with a piece of 27.
    for (size_t at = 0; at < message.size(); at += 97)
      in_pieces.process_bytes(bytes_of(message.substr(at, 97)));
    EXPECT_EQ(hex_encode(in_pieces.finish()), md5);
    EXPECT_EQ(hex_encode(sha1_ctx::of_buffer(bytes_of(message))), sha1);
    unique_stream stream(fmemopen(message.data(), message.size(), "r"));
    EXPECT_EQ(hex_encode(*md5_ctx::of_stream(stream.get())), md5);
  }
  EXPECT_EQ(crc32_update(crc32_update(0, bytes_of("1234")), bytes_of("56789")), 0xcbf43926);
}

std::string image_of(const floatformat &format, double value) {
  // Filled with ones first, so that padding the conversion must clear, as in the m68881 image,
  // shows if it is left unwritten.
  byte_vector image(format.totalsize / 8, 0xff);
  floatformat_from_double(format, value, image);
  return hex_encode(image);
}

TEST(floatformat, values_and_images_correspond) {
  struct {
    const floatformat &format;
    double value;
    const char *image;
  } cases[] = {
      {floatformat_ieee_single_big, 1.0, "3f800000"},
      {floatformat_ieee_single_little, -2.5, "000020c0"},
      {floatformat_ieee_single_big, 0x1p-149, "00000001"},
      {floatformat_ieee_single_big, -INFINITY, "ff800000"},
      {floatformat_ieee_double_big, 1 + 0x1p-52, "3ff0000000000001"},
      {floatformat_ieee_double_big, 0x1p-1074, "0000000000000001"},
      {floatformat_i387_ext, 1.5, "00000000000000c0ff3f"},
      {floatformat_m68881_ext, -1.0, "bfff00008000000000000000"},
      {floatformat_ia64_quad_big, 3.0, "40008000000000000000000000000000"},
  };
  for (auto &[format, value, image] : cases) {
    EXPECT_EQ(image_of(format, value), image);
    EXPECT_EQ(floatformat_to_double(format, *hex_decode(image)), value) << image;
  }
  // NaN stands outside the table because it does not compare equal to itself.
  EXPECT_EQ(image_of(floatformat_ieee_single_big, NAN), "7f800001");
  EXPECT_EQ(image_of(floatformat_ieee_single_big, 1e300), "7f800000");
  EXPECT_EQ(image_of(floatformat_ieee_single_big, -0.0), "00000000");
  EXPECT_TRUE(
      std::isnan(floatformat_to_double(floatformat_ieee_single_big, *hex_decode("7f800001"))));
}

TEST(floatformat, validity) {
  auto pair_is_valid = [](double high, double low) {
    const floatformat &half = floatformat_ieee_double_big;
    return floatformat_is_valid(floatformat_ibm_long_double,
                                *hex_decode(image_of(half, high) + image_of(half, low)));
  };
  // The high double must be the sum rounded to even: a low part of half a unit leaves 1 alone but
  // would round 1 + 0x1p-52 up.
  EXPECT_TRUE(pair_is_valid(1, 0x1p-53));
  EXPECT_FALSE(pair_is_valid(1 + 0x1p-52, 0x1p-53));
  EXPECT_TRUE(pair_is_valid(1 + 0x1p-52, 0x1p-54));
  EXPECT_FALSE(pair_is_valid(INFINITY, 1));
  EXPECT_TRUE(pair_is_valid(NAN, 1));
  EXPECT_TRUE(pair_is_valid(0x1p-1000, 0x1p-1053));
  EXPECT_FALSE(pair_is_valid(0x1p-1000, 0x1.8p-1053));
  // The top mantissa bit is explicit in this format; 0x40 leaves it clear under a nonzero
  // exponent.
  EXPECT_FALSE(floatformat_is_valid(floatformat_i387_ext, *hex_decode("0000000000000040ff3f")));
}

}  // namespace
