// Java signatures, primitive types by letter and by name, and the class printer on types built
// by hand.

#include <gtest/gtest.h>

#include <string>

#include "tests/zox/lang/started_debugger.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/lang/java/java_lang.h"
#include "zox/output/stream.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

// The types of these tests are built on the current architecture, which is asked for after the
// debugger has been started for the whole suite.
class java_types : public testing::Test {
protected:
  static void SetUpTestSuite() { start_debugger(); }

  // With `show` 1 a class is printed with its body, with 0 as `class` and its name, and with -1 as
  // the bare name.
  std::string printed(type *of, int show = 1) {
    mem_file out;
    java_print_type(of, "", &out, show, 0);
    return out.release();
  }

  zoxarch *arch = get_current_arch();
};

TEST_F(java_types, signatures_read_as_java_names) {
  // Each leading `[` adds one `[]` at the end, so `[[I` becomes `int[][]`. In class names the
  // slashes turn into dots, and the third row shows that the closing semicolon may be absent.
  const std::pair<const char *, const char *> cases[] = {
      {"[[I", "int[][]"},
      {"[Ljava/lang/String;", "java.lang.String[]"},
      {"Ljava/lang/Object", "java.lang.Object"},
      {"Z", "boolean"},
      {"J", "long"},
      {"[C", "char[]"},
  };
  for (auto [signature, readable] : cases)
    EXPECT_EQ(java_demangle_type_signature(signature), readable) << signature;
}

TEST_F(java_types, an_unknown_letter_is_an_error) {
  // The exception is caught by hand to compare its text.
  try {
    java_primitive_type(arch, 'Q');
    FAIL() << "no error";
  } catch (const exception_record &thrown) {
    EXPECT_STREQ(thrown.what(), "unknown signature 'Q' for primitive type");
  }
  // The letter of an array's elements is checked as well.
  EXPECT_THROW(java_demangle_type_signature("[Q"), exception_record);
}

TEST_F(java_types, primitives_by_letter_and_by_whole_name) {
  const builtin_java_type_set &java = *builtin_java_type(arch);
  EXPECT_EQ(java_primitive_type(arch, 'C'), java.builtin_char);
  EXPECT_EQ(java.builtin_char->length, 2u);
  EXPECT_EQ(java.builtin_long->length, 8u);
  EXPECT_EQ(java_primitive_type_from_name(arch, "char"), java.builtin_char);
  EXPECT_EQ(java_primitive_type_from_name(arch, "boolean"), java.builtin_boolean);
  // The whole name has to match. One letter too many or too few gives a null pointer, not an
  // error.
  EXPECT_EQ(java_primitive_type_from_name(arch, "charx"), nullptr);
  EXPECT_EQ(java_primitive_type_from_name(arch, "cha"), nullptr);
}

TEST_F(java_types, a_class_prints_its_bases_and_fields) {
  const builtin_java_type_set &java = *builtin_java_type(arch);
  type *a = arch_composite_type(arch, "A", TYPE_CODE_STRUCT);
  type *i = arch_composite_type(arch, "I", TYPE_CODE_STRUCT);
  type *j = arch_composite_type(arch, "J", TYPE_CODE_STRUCT);
  type *b = arch_composite_type(arch, "B", TYPE_CODE_STRUCT);
  // The first three of the six fields are bases. The one that is not virtual is the superclass
  // after `extends`, and the virtual ones are the interfaces after `implements`.
  allocate_cplus_struct_type(b).n_baseclasses = 3;
  std::span<field> fields = allocate_fields(b, 6);
  fields[0].type = a;
  fields[1].type = i;
  fields[1].virtual_base = true;
  fields[2].type = j;
  fields[2].virtual_base = true;
  fields[3] = field{.name = "count", .type = java.builtin_int};
  fields[4] =
      field{.name = "classic", .type = java.builtin_int, .access = member_access::is_private};
  // A field called `class` is left out of the printed body. `classic` next to it stays, which
  // shows that the whole name is compared and not its beginning.
  fields[5] = field{.name = "class", .type = java.builtin_int};
  EXPECT_EQ(printed(b), "class B  extends A implements I, J {\n"
                        "    public int count;\n"
                        "    private int classic;\n"
                        "}");
  EXPECT_EQ(printed(b, 0), "class B");
  EXPECT_EQ(printed(b, -1), "B");
  EXPECT_EQ(printed(a), "class A {\n    <no data fields>\n}");
  // A class whose name is an array signature is printed as the readable array type, without the
  // word `class`.
  EXPECT_EQ(printed(arch_composite_type(arch, "[[J", TYPE_CODE_STRUCT)), "long[][]");
  // A null type is allowed and gives a text of its own.
  EXPECT_EQ(printed(nullptr), "<type unknown>");
}

TEST_F(java_types, characters_escape_the_java_way) {
  const std::pair<int, const char *> cases[] = {
      {'a', "a"},    {'\'', "\\'"},       {'\\', "\\\\"}, {'"', "\""},
      {'\t', "\\t"}, {'\n', "\\n"},       {'\r', "\\r"},  {'\b', "\\b"},
      {'\f', "\\f"}, {0x1234, "\\u1234"}, {0, "\\u0000"},
  };
  for (auto [character, text] : cases) {
    mem_file out;
    java_emit_char(character, builtin_java_type(arch)->builtin_char, &out, '"');
    EXPECT_EQ(out.release(), text) << character;
  }
}

}  // namespace
