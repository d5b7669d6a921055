// Ada's scalar encodings and printers on types built by hand: fixed-point types whose small is
// written in their names, literal names, variant choices, and characters wider than a byte.

#include <gtest/gtest.h>

#include <string>

#include "tests/zox/lang/started_debugger.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/output/stream.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

class ada_values : public testing::Test {
protected:
  static void SetUpTestSuite() { start_debugger(); }

  // Prints one value from raw target bytes and returns the text. The bytes must cover the whole
  // length of the type.
  std::string printed(type *of, const byte_vector &bytes) {
    mem_file out;
    ada_val_print(of, bytes, 0, 0, &out, 0, get_user_print_options());
    return out.release();
  }

  std::string printed_string(type *character, const byte_vector &bytes) {
    mem_file out;
    ada_printstr(&out, character, bytes, std::nullopt, nullptr, false, get_user_print_options());
    return out.release();
  }

  // Encodes the number in the type's own length and byte order, so the expected texts do not
  // depend on the architecture's endianness.
  byte_vector word(type *of, LONGEST number) {
    byte_vector bytes(of->length);
    store_signed_integer(bytes, type_byte_order(of), number);
    return bytes;
  }

  // Fetched when each fixture object is made, by which time the suite's set-up has started the
  // debugger.
  zoxarch *arch = get_current_arch();
};

TEST_F(ada_values, fixed_point_values_scale_by_their_small) {
  // The name carries the small as numerator and denominator, here 1/4, so the stored integer 3
  // stands for 3 * 1/4 = 0.75.
  type *quarter = arch_integer_type(arch, 32, false, "pkg__quarter___XF_1_4");
  // With two fractions the first is the delta, 1/10, and the second the small, 1/8. Values scale
  // by the small: a stored 4 prints as 0.5, not 0.4.
  type *tenth = arch_integer_type(arch, 16, false, "pkg__tenth___XF_1_10_1_8");
  EXPECT_TRUE(ada_is_fixed_point_type(quarter));
  EXPECT_FALSE(ada_is_fixed_point_type(arch_integer_type(arch, 32, false, "integer")));
  EXPECT_EQ(printed(quarter, word(quarter, 3)), "0.75");
  EXPECT_EQ(printed(quarter, word(quarter, -6)), "-1.5");
  // Narrowed to double before comparing, since a tenth held in a wider type would differ from the
  // literal 0.1.
  EXPECT_EQ(static_cast<double>(ada_delta(tenth)), 0.1);
  EXPECT_EQ(printed(tenth, word(tenth, 4)), "0.5");
}

TEST_F(ada_values, converting_to_fixed_point_rounds_to_nearest_on_both_sides) {
  type *quarter = arch_integer_type(arch, 32, false, "pkg__quarter___XF_1_4");
  // Each real is divided by 1/4 and rounded: -0.3 becomes -1.2 and then -1, 2.12 becomes 8.48 and
  // then 8. Adding a half and truncating for both signs would turn -1.0 into -3.5 and then -3.
  const std::pair<long double, LONGEST> cases[] = {
      {-1.0L, -4}, {1.0L, 4}, {-0.3L, -1}, {0.3L, 1}, {-0.1L, 0}, {2.12L, 8},
  };
  for (auto [real, stored] : cases)
    EXPECT_EQ(ada_float_to_fixed(quarter, real), stored) << static_cast<double>(real);
}

TEST_F(ada_values, literal_names_lose_their_scopes) {
  // QU and QW are followed by a character code in hex: 41 is a printable 'A', while 07 is not
  // printable and keeps its code in brackets. Qx has no hex digits and passes unchanged.
  const std::pair<const char *, const char *> cases[] = {
      {"pkg__color__red", "red"}, {"pkg.green", "green"}, {"QU41", "'A'"}, {"QU07", "[\"07\"]"},
      {"QW263a", "[\"263a\"]"},   {"blue__2", "blue"},    {"Qx", "Qx"},    {"plain$1", "plain"},
  };
  for (auto [encoded, shown] : cases) EXPECT_EQ(ada_enum_name(encoded), shown) << encoded;
}

TEST_F(ada_values, variant_types_name_their_discriminant) {
  // The discriminant is the part just before ___XVN, back to a triple underscore or a dot. With
  // nothing before the suffix, or no suffix, the answer is empty rather than an error.
  const std::pair<const char *, const char *> cases[] = {
      {"pkg__rec___kind___XVN", "kind"},
      {"pkg.rec.kind___XVN", "kind"},
      {"rec__kind___XVN", "__kind"},
      {"a___XVN", ""},
      {"no_suffix", ""},
  };
  for (auto [name, discriminant] : cases) {
    type *variant = arch_type(arch, TYPE_CODE_UNION, 4, name);
    EXPECT_EQ(ada_variant_discrim_name(variant), discriminant) << name;
  }
}

TEST_F(ada_values, wide_characters_keep_their_width) {
  type *wide = arch_integer_type(arch, 16, true, "wide_character");
  type *wide_wide = arch_integer_type(arch, 32, true, "wide_wide_character");
  // Two characters of two bytes each share one buffer. The unprintable one shows two hex digits
  // for each byte of its type, which is why the four-byte character below gets eight digits,
  // 0001f600.
  byte_vector two = word(wide, 'h');
  byte_vector more = word(wide, 0x263a);
  two.insert(two.end(), more.begin(), more.end());
  EXPECT_EQ(printed_string(wide, two), "\"h[\"263a\"]\"");
  byte_vector four = word(wide_wide, 0x1f600);
  EXPECT_EQ(printed_string(wide_wide, four), "\"[\"0001f600\"]\"");
  mem_file out;
  // The low byte of 0x141 is 0x41, so a printer that cut the character to one byte would show 'A'.
  ada_printchar(0x141, wide, &out);
  EXPECT_EQ(out.release(), "'[\"0141\"]'");
}

}  // namespace

namespace {

TEST_F(ada_values, parallel_types_come_from_the_descriptive_chain) {
  auto named = [&](const char *name) {
    type *made = arch_composite_type(arch, nullptr, TYPE_CODE_STRUCT);
    made->main->name = name;
    return made;
  };
  type *record = named("pkg__rec");
  type *first = named("pkg__rec___XVS");
  type *second = named("pkg__rec___XA");
  // The auxiliary part must exist before a link is stored in it. The second type ends the chain,
  // so it needs none.
  allocate_brult_aux_type(record);
  allocate_brult_aux_type(first);
  record->main->type_specific.brult_stuff = first;
  first->main->type_specific.brult_stuff = second;
  EXPECT_EQ(ada_find_parallel_type(record, "___XVS"), first);
  // Found only by going on through the first type, since the record itself links to just one.
  EXPECT_EQ(ada_find_parallel_type(record, "___XA"), second);
  EXPECT_EQ(ada_find_parallel_type(record, "___XVE"), nullptr);
  // A link without a name ends the chain.
  first->main->type_specific.brult_stuff = named(nullptr);
  EXPECT_EQ(ada_find_parallel_type(record, "___XA"), nullptr);
}

}  // namespace
