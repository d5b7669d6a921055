/*
 * Checks that byte_writer and byte_reader agree in both byte orders, that neither goes past the
 * end of its bytes, and that hexadecimal text converts strictly. Running over is not an error at
 * the call: it is remembered, and the tests ask for it afterwards through overran.
 */
#include "pallum/byte_reader.h"
#include "pallum/byte_writer.h"
#include "pallum/hex.h"

#include <gtest/gtest.h>

TEST(bytes, written_values_read_back_in_both_orders) {
  for (byte_order order : {byte_order::big, byte_order::little}) {
    byte_vector bytes;
    byte_writer out(bytes, order);
    out.u16(0x1234);
    out.unsigned_of_size(0xfffffe, 3);
    out.c_string("name");
    out.uleb128(UINT64_MAX);
    out.sleb128(INT64_MIN);
    // In signed LEB128 64 needs a second byte, since bit 6 of the last byte is the sign; 0x40
    // alone would read back as -64.
    out.sleb128(64);
    EXPECT_EQ(hex_encode(byte_span(bytes).first(5)),
              order == byte_order::big ? "1234fffffe" : "3412feffff");

    byte_reader in(bytes, order);
    EXPECT_EQ(in.u16(), 0x1234);
    // Written as 0xfffffe and read as signed: 0xfffffe - 0x1000000 is -2.
    EXPECT_EQ(in.signed_of_size(3), -2);
    EXPECT_EQ(in.c_string(), "name");
    EXPECT_EQ(in.uleb128(), UINT64_MAX);
    EXPECT_EQ(in.sleb128(), INT64_MIN);
    EXPECT_EQ(in.sleb128(), 64);
    EXPECT_TRUE(in.at_end() && !in.overran());
  }
}

TEST(bytes, every_kind_of_read_stops_at_the_end) {
  // Every byte has its high bit set and none is zero, so neither a LEB128 number nor a string ends
  // within the three.
  const byte_vector bytes = {0x81, 0x82, 0x83};
  void (*reads[])(byte_reader &) = {
      [](byte_reader &in) { EXPECT_EQ(in.u32(), 0u); },
      [](byte_reader &in) { EXPECT_EQ(in.uleb128(), 0u); },
      [](byte_reader &in) { EXPECT_EQ(in.c_string(), ""); },
      [](byte_reader &in) { EXPECT_TRUE(in.take(4).overran()); },
      [](byte_reader &in) { in.skip(UINT64_MAX); },
      [](byte_reader &in) { in.seek(4); },
  };
  for (auto read : reads) {
    byte_reader in(bytes, byte_order::big);
    read(in);
    EXPECT_TRUE(in.at_end() && in.overran());
  }
  EXPECT_EQ(string_at(bytes, 1), nullptr);
}

TEST(bytes, a_write_beyond_a_span_is_dropped) {
  uint8_t field[3] = {};
  byte_writer out(field, byte_order::big);
  out.u16(0xaabb);
  out.u16(0xccdd);
  EXPECT_TRUE(out.overran());
  // One byte was left for a value of two, and it stays zero: a value that does not fit is not
  // written in part.
  EXPECT_EQ(hex_encode(field), "aabb00");
}

TEST(bytes, hexadecimal_text_must_be_whole_pairs) {
  EXPECT_EQ(hex_decode("0aFf"), (byte_vector{0x0a, 0xff}));
  EXPECT_FALSE(hex_decode("0aF"));
  EXPECT_FALSE(hex_decode("0g"));
}
