// IEEE-695 debugging records, written byte by byte, read and printed as declarations.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tandriks/debug_info/ieee_reader.h"
#include "tests/tandriks/debug_info/printed.h"

namespace {

/// Records in the format's elements.
struct records {
  std::vector<uint8_t> bytes;

  records &raw(std::initializer_list<int> values) {
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  records &number(uint64_t value) {
    if (value < 0x80) return raw({static_cast<int>(value)});
    int length = 0;
    for (uint64_t v = value; v != 0; v >>= 8) ++length;
    bytes.push_back(static_cast<uint8_t>(0x80 + length));
    for (int i = length - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
  }
  records &id(std::string_view name) {
    number(name.size());
    bytes.insert(bytes.end(), name.begin(), name.end());
    return *this;
  }
  records &nn(unsigned index, std::string_view name) { return raw({0xf0}).number(index).id(name); }
  records &ty(unsigned type, unsigned var, char code) {
    return raw({0xf2}).number(type).raw({0xce}).number(var).number(static_cast<uint8_t>(code));
  }
  records &bb(int kind, std::string_view name) { return raw({0xf8, kind}).number(0).id(name); }
  records &be() { return raw({0xf9}); }
  records &atn(unsigned var, unsigned type, unsigned code) {
    return raw({0xf1, 0xce}).number(var).number(type).number(code);
  }
  records &asn(uint64_t value) { return raw({0xe2, 0xce}).number(0).number(value); }
  records &atn65(std::string_view name) {
    return raw({0xf1, 0xce}).number(0).number(0).number(65).id(name);
  }
};

/// The records read and printed, after whatever the reader reported.
std::string converted(const records &r) {
  std::shared_ptr<debug_handle> model = debug_init();
  testing::internal::CaptureStderr();
  const bool read = parse_ieee(*model, nullptr, r.bytes);
  const std::string errors = testing::internal::GetCapturedStderr();
  if (!read) return "(failed) " + errors;
  return errors + printed(*model);
}

constexpr unsigned builtin_int = 16, builtin_char = 19, pointer_to_int = 32 + 16;

/// A C++ module opened, and the records of class A: its members x, an int, and p, a reference
/// to one.
records module_with_class_a() {
  records r;
  r.bb(1, "c.cc");
  r.nn(32, "A").ty(256, 32, 'S').number(8).id("x").number(builtin_int).number(0);
  r.id("p").number(pointer_to_int).number(4);
  r.nn(33, "").atn(33, 0, 62).number(80).number(11);
  r.asn('T').asn('o').atn65("A");
  r.asn('d').asn(1).atn65("x").atn65("x");
  r.asn('d').asn(0).atn65("p").atn65("p");
  return r;
}

// A static variable belongs to the file even inside a nested block, which then has no locals of
// its own to show.
TEST(ieee_reader, a_module_of_types_variables_and_a_function_with_a_block) {
  records r;
  r.bb(1, "m.c");
  // struct point { int x; struct point *next; }, whose pointer type is defined after its use.
  r.nn(32, "point").ty(256, 32, 'S').number(8).id("x").number(builtin_int).number(0);
  r.id("next").number(257).number(4);
  r.nn(33, "").ty(257, 33, 'P').number(256);
  r.nn(34, "point_t").ty(258, 34, 'T').number(256);
  r.be();
  r.bb(3, "m.c");
  r.nn(35, "head").atn(35, 257, 8).asn(0x100);
  r.bb(4, "f").number(0).number(builtin_int).number(0x200);
  r.nn(36, "k").atn(36, builtin_int, 1).number(8);
  r.nn(37, "c").atn(37, builtin_char, 2).number(5);
  r.atn(0, 0, 7).number(3).number(0).asn(0x204);
  r.bb(6, "").number(0).number(0).number(0x208);
  r.nn(38, "s").atn(38, builtin_int, 3).asn(0x300);
  r.be().number(0x20b);
  r.be().number(5).number(0x20a).raw({0xa5, 0x90});  // The end, 0x20f, as a sum.
  r.be();
  EXPECT_EQ(converted(r), "m.c:\n"
                          "typedef int32 int;\n"
                          "struct point { /* size 8 id 1 */\n"
                          "  int x; /* bitpos 0 */\n"
                          "  struct point /* id 1 */ *next; /* bitpos 32 */\n"
                          "};\n"
                          "typedef struct point /* id 1 */ point_t;\n"
                          "struct point /* id 1 */ *head /* 0x100 */;\n"
                          "int f ()\n"
                          "{ /* 0x200 */\n"
                          "  int k /* 0x8 */;\n"
                          "  register int8 c /* 0x5 */;\n"
                          "  /* file m.c line 3 addr 0x204 */\n"
                          "} /* 0x210 */\n"
                          "typedef int8 char;\n"
                          "static int s /* 0x300 */;\n");
}

TEST(ieee_reader, cxx_records_make_a_class_and_references) {
  records r = module_with_class_a();
  r.nn(34, "").atn(34, 0, 62).number(80).number(4).asn('R').asn(3).atn65("A").atn65("p");
  r.nn(35, "g").atn(35, pointer_to_int, 8).asn(0x10);
  r.nn(36, "").atn(36, 0, 62).number(80).number(3).asn('R').asn(0).atn65("g");
  r.be();
  EXPECT_EQ(converted(r), "c.cc:\n"
                          "typedef int32 int;\n"
                          "class A { /* size 8 id 1 */\n"
                          "  int x; /* bitpos 0 */\n"
                          " public:\n"
                          "  int &p; /* bitpos 32 */\n"
                          "};\n"
                          "int &g /* 0x10 */;\n");
}

TEST(ieee_reader, damaged_records_are_reported_where_they_are) {
  struct damaged {
    const char *what;
    records bytes;
    const char *message;
  };
  records nested;
  for (int i = 0; i < 17; ++i) nested.bb(3, "m");
  const damaged cases[] = {
      {"number", records().raw({0x05}), ": 0x0: unexpected number (0x5)\n"},
      {"record", records().raw({0xfa}), ": 0x0: unexpected record type (0xfa)\n"},
      {"bb type", records().bb(12, "x"), ": 0x0: unknown BB type (0xf8)\n"},
      {"open", records().bb(3, "m"), ": blocks left on stack at end\n"},
      {"close", records().be(), ": 0x0: stack underflow (0xf9)\n"},
      {"nesting", nested, ": stack overflow\n"},
      {"cut id", records().raw({0xf0, 0x20, 0x05, 'a'}),
       ": unexpected end of debugging information\n"},
      {"cut number", records().raw({0xf0, 0x84, 0x01}),
       ": unexpected end of debugging information\n"},
      {"mismatch",
       records().bb(1, "m").atn(0, 0, 7).number(1).number(0).asn(5).number(7).raw({0x90}),
       ": 0xf: expression stack mismatch (0x5)\n"},
      {"variable", records().nn(5, "v"), ": 0x0: illegal variable index (0xf0)\n"},
      {"huge type", records().ty(0xffffffff, 32, 'V'), ": 0x0: illegal type index (0xf2)\n"},
      {"ty name", records().ty(256, 40, 'V'), ": 0x0: undefined variable in TY (0xf2)\n"},
      {"builtin", records().bb(1, "m").nn(32, "v").atn(32, 25, 8),
       ": 0xc: BCD float type not supported (0x19)\n"},
      {"cxx", records().bb(1, "m").nn(32, "").atn(32, 0, 62).number(80).number(2).asn('T').asn('o'),
       ": 0x17: missing required ATN65 (0x0)\n"},
  };
  for (const damaged &c : cases) {
    EXPECT_EQ(converted(c.bytes), std::string("(failed) ") + c.message) << c.what;
  }
}

// Every byte of a module with C++ records replaced in turn: the reader reports and stops, and
// whatever it built can still be written.
TEST(ieee_reader, damage_anywhere_is_reported) {
  records r = module_with_class_a();
  r.nn(34, "f").ty(257, 34, 'x').number(0).number(0).number(0).number(builtin_int).number(1);
  r.number(pointer_to_int).number(0);
  r.bb(4, "f").number(0).number(257).number(0x100);
  r.nn(35, "").atn(35, 0, 62).number(80).number(4).asn('B').atn65("f").asn(0).asn(1);
  r.be().number(0x10f);
  r.be();
  for (size_t at = 0; at < r.bytes.size(); ++at) {
    for (uint8_t value : {uint8_t{0x3a}, uint8_t{0xff}, uint8_t{0x80}}) {
      records damaged = r;
      damaged.bytes[at] = value;
      converted(damaged);
    }
  }
  EXPECT_EQ(converted(r), "c.cc:\n"
                          "typedef int32 int;\n"
                          "class A { /* size 8 id 1 */\n"
                          "  int x; /* bitpos 0 */\n"
                          " public:\n"
                          "  int *p; /* bitpos 32 */\n"
                          "};\n"
                          "int f ()\n"
                          "{ /* 0x100 */\n"
                          "} /* 0x110 */\n");
}

TEST(ieee_reader, a_sum_of_two_numbers_is_an_address) {
  records r;
  r.bb(1, "m").atn(0, 0, 7).number(9).number(0);
  r.raw({0xe2, 0xce}).number(0).number(5).number(7).raw({0xa5, 0x90});
  r.be();
  EXPECT_EQ(converted(r), "m:\n/* file m line 9 addr 0xc */\n");
}

}  // namespace
