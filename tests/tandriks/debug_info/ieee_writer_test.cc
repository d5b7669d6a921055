// Models written as IEEE-695 records into an object file, and read back from it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "tandriks/debug_info/ieee_reader.h"
#include "tandriks/debug_info/ieee_writer.h"
#include "tests/tandriks/debug_info/printed.h"

namespace {

// Builds debug models with the debug_* calls, sends them through the IEEE-695 writer and reader,
// and compares the printed result with expected text. A test fills `info`, written() stores that
// model in an object file and returns the bytes of its ".debug" section, and read_back() parses
// those bytes into a second, fresh model and prints it. SetUp() makes a new directory for the file
// and opens the unit "w.c", so what a test records first belongs to that unit. The comparison is
// of whole texts, so a change in order or numbering shows as well as a lost declaration.
struct round_trip : ::testing::Test {
  // Declared before `info`, which is bound to the object it owns; members are initialised in
  // declaration order, so the two can't be swapped.
  std::shared_ptr<debug_handle> handle = debug_init();
  debug_handle &info = *handle;
  std::string directory;
  std::string path;

  void SetUp() override {
    // mkdtemp() overwrites the X's in place, so the template has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/ieee_writer_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    directory = name;
    path = directory + "/w.o";
    // Opens the unit that appears as "w:" in the expected texts, where the file name has lost its
    // suffix.
    ASSERT_TRUE(debug_set_filename(info, "w.c"));
  }
  void TearDown() override {
    // The file goes first because rmdir() removes only an empty directory. The results are
    // ignored, so a test that never wrote the file ends quietly.
    std::remove(path.c_str());
    rmdir(directory.c_str());
  }

  // Copies the items into an array made by the model, since the array behind an initializer list
  // lasts only until the end of the calling expression. No nullptr is appended, so a caller that
  // needs a terminated array must pass the terminator itself.
  template <typename T>
  T *list(std::initializer_list<T> items) {
    T *result = info.make_list<T>(items.size());
    std::copy(items.begin(), items.end(), result);
    return result;
  }

  /// The ".debug" records that the writer put into an object file with code and data.
  std::vector<uint8_t> written(bool with_sections, debug_handle *model = nullptr) {
    quv *output = quv_openw(path, "elf32-tradbigmips");
    EXPECT_NE(output, nullptr);
    EXPECT_TRUE(quv_set_format(output, quv_object));
    // With its address and size, .text covers 0x100 to 0x13f, which takes in the line, block and
    // function addresses used by the tests. The variables lie between 0x10 and 0x70, within the
    // 0x100 bytes of .data.
    if (with_sections) {
      quv_section *text = quv_make_section_with_flags(output, ".text", SEC_ALLOC | SEC_CODE);
      quv_section *data = quv_make_section_with_flags(output, ".data", SEC_ALLOC);
      text->vma = 0x100;
      quv_set_section_size(output, text, 0x40);
      quv_set_section_size(output, data, 0x100);
    }
    EXPECT_TRUE(write_ieee_debugging_info(output, model != nullptr ? *model : info));
    // The output has to be closed before the same path is opened for reading below, so that the
    // file is complete by then.
    EXPECT_TRUE(quv_close(output));
    quv_ptr input(quv_openr(path, nullptr));
    EXPECT_TRUE(quv_check_format(input.get(), quv_object));
    for (quv_section *section : quv_sections(input.get())) {
      // The string_view makes this a comparison of characters; comparing the two pointers would
      // say nothing about the names.
      if (std::string_view(section->name) != ".debug") continue;
      std::vector<uint8_t> bytes(section->size);
      // The checks here are EXPECT and not ASSERT because a fatal assertion can only stand in a
      // function that returns void. A failure is therefore recorded and the function carries on.
      EXPECT_TRUE(quv_get_section_contents(input.get(), section, bytes, 0));
      return bytes;
    }
    return {};
  }

  /// The records read back and printed.
  std::string read_back(const std::vector<uint8_t> &records) {
    // The records go into a new model, so nothing left in `info` can make up for something the
    // records lost.
    std::shared_ptr<debug_handle> model = debug_init();
    testing::internal::CaptureStderr();
    const bool read = parse_ieee(*model, nullptr, records);
    const std::string errors = testing::internal::GetCapturedStderr();
    // Whatever the reader wrote to stderr is put in front of the text, so even a warning during a
    // successful read breaks the comparison.
    return errors + (read ? printed(*model) : "(failed)");
  }
};

TEST_F(round_trip, types_variables_a_function_and_its_lines) {
  debug_type int32 = debug_name_type(info, "int", debug_make_int_type(info, 4, false));
  // The struct points to itself, so its field list is needed before the type exists. The indirect
  // type holds the address of `slot`, which is filled once the struct has been made and tagged;
  // `slot` must stay alive and in place while the model is written.
  debug_type slot = nullptr;
  debug_type self = debug_make_indirect_type(info, &slot, "node");
  // Positions are in bits while the struct's size is in bytes: `value` starts at bit 0, `next` at
  // bit 32, and together they fill the 8 bytes. The nullptr ends the list.
  debug_field fields[] = {debug_make_field(info, "value", int32, 0, 0, DEBUG_VISIBILITY_PUBLIC),
                          debug_make_field(info, "next", debug_make_pointer_type(info, self), 32, 0,
                                           DEBUG_VISIBILITY_PUBLIC),
                          nullptr};
  slot = debug_tag_type(info, "node", debug_make_struct_type(info, true, 8, fields));
  debug_type node_t = debug_name_type(info, "node_t", slot);
  // Unlike "int" and "node_t", which come back in the global block, this name comes back inside
  // the unit, directly ahead of `count`, the variable that uses it.
  debug_type uint32 = debug_name_type(info, "unsigned int", debug_make_int_type(info, 4, true));
  debug_record_variable(info, "head", debug_make_pointer_type(info, node_t), DEBUG_GLOBAL, 0x10);
  debug_record_variable(info, "count", uint32, DEBUG_STATIC, 0x20);
  debug_record_variable(info, "ip", debug_make_pointer_type(info, int32), DEBUG_GLOBAL, 0x24);
  debug_record_line(info, 3, 0x100);
  ASSERT_TRUE(debug_record_function(info, "add", int32, true, 0x100));
  debug_record_parameter(info, "a", int32, DEBUG_PARM_STACK, 8);
  // For a register parameter the last argument is the register's number, while for the stack
  // parameter above it is an offset. They print as 0x5 and 0x8.
  debug_record_parameter(info, "b", int32, DEBUG_PARM_REG, 5);
  debug_record_line(info, 4, 0x100);
  // Recorded before the block is opened, yet expected inside it: 0x108 lies between the block's
  // bounds 0x104 and 0x110, so the address decides the place and not the order of the calls.
  debug_record_line(info, 5, 0x108);
  ASSERT_TRUE(debug_start_block(info, 0x104));
  debug_record_variable(info, "s", int32, DEBUG_LOCAL, 16);
  ASSERT_TRUE(debug_end_block(info, 0x110));
  ASSERT_TRUE(debug_end_function(info, 0x120));

  // Parameters come back as the function's locals, and the line numbers' file as a source of
  // the unit; the global block ends with a pointer to void.
  EXPECT_EQ(read_back(written(true)), "*global*:\n"
                                      "typedef int32 int;\n"
                                      "struct node { /* size 8 id 1 */\n"
                                      "  int value; /* bitpos 0 */\n"
                                      "  struct node /* id 1 */ *next; /* bitpos 32 */\n"
                                      "};\n"
                                      "typedef struct node /* id 1 */ node_t;\n"
                                      "typedef void void;\n"
                                      "w:\n"
                                      "node_t *head /* 0x10 */;\n"
                                      "typedef uint32 unsigned int;\n"
                                      "static unsigned int count /* 0x20 */;\n"
                                      "int *ip /* 0x24 */;\n"
                                      "int add ()\n"
                                      "{ /* 0x100 */\n"
                                      "  int a /* 0x8 */;\n"
                                      "  register int b /* 0x5 */;\n"
                                      "  /* file w.c line 4 addr 0x100 */\n"
                                      "  { /* 0x104 */\n"
                                      "    int s /* 0x10 */;\n"
                                      "    /* file w.c line 5 addr 0x108 */\n"
                                      "  } /* 0x110 */\n"
                                      "} /* 0x120 */\n"
                                      " w.c:\n");
}

// A struct that two units share is written once, in the global block; of two lines at one
// address only the later is written.
TEST_F(round_trip, shared_structs_classes_and_repeated_lines) {
  // This integer is given no name, and so it comes back under the name "signed long" instead of
  // "int".
  debug_type int32 = debug_make_int_type(info, 4, false);
  debug_field fields[] = {debug_make_field(info, "x", int32, 0, 0, DEBUG_VISIBILITY_PUBLIC),
                          nullptr};
  debug_type point = debug_tag_type(info, "point", debug_make_struct_type(info, true, 4, fields));
  debug_record_variable(info, "p", point, DEBUG_GLOBAL, 0x10);
  debug_record_line(info, 1, 0x100);
  debug_record_line(info, 2, 0x100);
  debug_record_line(info, 3, 0x104);
  // Starts a second unit; the variables recorded from here on are expected under "v:", while `p`
  // and the lines stay under "w:".
  ASSERT_TRUE(debug_set_filename(info, "v.cc"));
  // Looks up the struct tagged in the first unit without saying which kind of type it is. Both `p`
  // and `q` must then print as the struct with id 1; a second copy would show up as another
  // definition.
  debug_type tagged = debug_find_tagged_type(info, "point", DEBUG_KIND_ILLEGAL);
  debug_record_variable(info, "q", tagged, DEBUG_GLOBAL, 0x14);
  debug_field members[] = {debug_make_field(info, "y", int32, 0, 0, DEBUG_VISIBILITY_PRIVATE),
                           nullptr};
  debug_type method = debug_make_method_type(info, int32, nullptr, list<debug_type>({}), false);
  // The two flags make the variant const but not volatile, in step with the K in the mangled name,
  // and the expected text shows "const" after the parameters.
  debug_method_variant variants[] = {debug_make_method_variant(info, "_ZNK1C3getEv", method,
                                                               DEBUG_VISIBILITY_PUBLIC, true, false,
                                                               0, nullptr),
                                     nullptr};
  debug_method methods[] = {debug_make_method(info, "get", variants), nullptr};
  // The class begins with a private member, which prints without a label; " public:" appears only
  // when the access changes for `get`.
  debug_type c = debug_tag_type(
      info, "C", debug_make_object_type(info, true, 4, members, nullptr, methods, nullptr, false));
  debug_record_variable(info, "k", c, DEBUG_GLOBAL, 0x18);

  EXPECT_EQ(read_back(written(true)), "*global*:\n"
                                      "typedef int32 signed long;\n"
                                      "struct point { /* size 4 id 1 */\n"
                                      "  signed long x; /* bitpos 0 */\n"
                                      "};\n"
                                      "class C { /* size 4 id 2 */\n"
                                      "  signed long y; /* bitpos 0 */\n"
                                      " public:\n"
                                      "  void (get) (/* unknown */) const /* _ZNK1C3getEv  */;\n"
                                      "};\n"
                                      "typedef void void;\n"
                                      "w:\n"
                                      "struct point /* id 1 */ p /* 0x10 */;\n"
                                      " w.c:\n"
                                      "/* file w.c line 2 addr 0x100 */\n"
                                      "/* file w.c line 3 addr 0x104 */\n"
                                      "v:\n"
                                      "struct point /* id 1 */ q /* 0x14 */;\n"
                                      "class C /* id 2 */ k /* 0x18 */;\n");
}

// Enumerations, complex numbers and qualified types keep their shape through the records.
TEST_F(round_trip, enumerations_complex_and_qualified_types) {
  debug_type int32 = debug_name_type(info, "int", debug_make_int_type(info, 4, false));
  // The nullptr ends the names only; `values` has no terminator and must hold one number for each
  // name before it. On printing, 0 and 1 follow from counting up and are left out, while blue
  // would be 2 by counting and so shows its 5.
  const char *names[] = {"red", "green", "blue", nullptr};
  const int64_t values[] = {0, 1, 5};
  debug_type colour = debug_tag_type(info, "colour", debug_make_enum_type(info, names, values));
  debug_record_variable(info, "paint", colour, DEBUG_GLOBAL, 0x10);
  debug_record_variable(info, "z", debug_make_complex_type(info, 8), DEBUG_GLOBAL, 0x3c);
  // The qualifiers wrap the named type, so "int" must still be found beneath them; they print
  // after it, as "int const" and "int volatile".
  debug_record_variable(info, "limit", debug_make_const_type(info, int32), DEBUG_GLOBAL, 0x44);
  debug_record_variable(info, "flag", debug_make_volatile_type(info, int32), DEBUG_GLOBAL, 0x48);
  EXPECT_EQ(read_back(written(true)), "*global*:\n"
                                      "enum colour { red, green, blue = 5 };\n"
                                      "typedef int32 int;\n"
                                      "typedef void void;\n"
                                      "w:\n"
                                      "enum colour paint /* 0x10 */;\n"
                                      "complex double z /* 0x3c */;\n"
                                      "int const limit /* 0x44 */;\n"
                                      "int volatile flag /* 0x48 */;\n");
}

// An array keeps its bounds: written and read back, int[10] is still 0 to 9, and an array whose
// lower bound is not zero keeps both bounds.
TEST_F(round_trip, arrays_keep_their_bounds) {
  debug_type int32 = debug_name_type(info, "int", debug_make_int_type(info, 4, false));
  debug_type index = debug_make_int_type(info, 4, false);
  // Both bounds are inclusive, so 0 to 9 gives ten elements. At 4 bytes each they take 0x28 bytes,
  // and the next variable starts at 0x10 + 0x28 = 0x38.
  debug_record_variable(info, "ten", debug_make_array_type(info, int32, index, 0, 9, false),
                        DEBUG_GLOBAL, 0x10);
  // An equal array type made a second time, not the first one reused; it must come back with the
  // same bounds.
  debug_record_variable(info, "again", debug_make_array_type(info, int32, index, 0, 9, false),
                        DEBUG_GLOBAL, 0x38);
  // Four elements, 1 to 4. Because the lower bound is not zero, the text has both bounds, "[1:4]",
  // where a zero-based array shows its count.
  debug_record_variable(info, "from_one", debug_make_array_type(info, int32, index, 1, 4, false),
                        DEBUG_GLOBAL, 0x60);
  // The smallest array: an upper bound of 0 still means one element, so it prints as "[1]".
  debug_record_variable(info, "one", debug_make_array_type(info, int32, index, 0, 0, false),
                        DEBUG_GLOBAL, 0x70);
  EXPECT_EQ(read_back(written(true)), "*global*:\n"
                                      "typedef int32 int;\n"
                                      "typedef void void;\n"
                                      "w:\n"
                                      "int ten[10] /* 0x10 */;\n"
                                      "int again[10] /* 0x38 */;\n"
                                      "int from_one[1:4] /* 0x60 */;\n"
                                      "int one[1] /* 0x70 */;\n");
}

TEST_F(round_trip, nothing_to_say_makes_no_section) {
  // `info` already has the unit "w.c" from SetUp(), so a model with nothing in it has to be a
  // separate one.
  std::shared_ptr<debug_handle> empty = debug_init();
  EXPECT_TRUE(written(false, &*empty).empty());
}

}  // namespace
