// Values on an architecture of our own: bit-fields, the value chain, arithmetic, convenience
// variables and the expression builder.

#include <gtest/gtest.h>

#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/value/arithmetic.h"
#include "zox/value/convenience.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"

// Runs value operations on a made-up big-endian architecture with 32-bit addresses, so that
// layouts and wrap-around are the same on any host. The fixture registers the languages, catches
// printed output in a memory file and frees the value chain after a test. New values belong to
// that chain, which is why tests pass raw pointers around and take a held_value just where a value
// must outlive a mark. The value history and the convenience variables are reached by global
// lookups, not through the fixture.
void _initialize_language();

namespace {

zoxarch *big_endian_arch() {
  // Built on the first call and then shared, so the tests see the same architecture and the same
  // built-in types, some of which are compared by address.
  static zoxarch *arch = [] {
    zoxarch_info info = zoxarch_info_init();
    info.byte_order = byte_order::big;
    zoxarch *made = zoxarch_alloc(info, nullptr);
    // Bit 0 is the top bit of a byte; the positions in the bit-field tests count from there.
    set_zoxarch_bits_big_endian(made, 1);
    set_zoxarch_char_signed(made, 1);
    set_zoxarch_addr_bit(made, 32);
    set_zoxarch_num_regs(made, 0);
    return made;
  }();
  return arch;
}

std::string message_of(auto &&body) {
  try {
    body();
  } catch (const zox_error &failure) {
    return failure.what();
  }
  return "";
}

class values : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // gtest may set the suite up again when tests are repeated in one process; the flag keeps the
    // registration to a single run.
    static bool registered = false;
    if (!registered) _initialize_language();
    registered = true;
  }
  values() { divert_standard_streams(&printed); }
  ~values() override {
    // Has to come before the members are destroyed, or the standard streams would go on pointing
    // at a dead printed.
    divert_standard_streams(nullptr);
    free_all_values();
  }

  zoxarch *arch = big_endian_arch();
  // Initialised from arch, so it must stay declared after it.
  const builtin_type_set &types = *builtin_type(arch);
  mem_file printed;
};

TEST_F(values, bitfields_unpack_with_the_sign_of_their_type) {
  const byte_vector bits{0b1010'0000};
  // The top three bits are 101: -3 when read as signed, 5 as unsigned.
  EXPECT_EQ(unpack_bits_as_long(types.bt_int, bits, 0, 3), -3);
  EXPECT_EQ(unpack_bits_as_long(types.bt_unsigned_int, bits, 0, 3), 5);
  // A field that straddles a byte reads both.
  const byte_vector straddling{0b0000'0011, 0b1100'0000};
  // Bits 6 to 9 are the last two of the first byte and the first two of the second.
  EXPECT_EQ(unpack_bits_as_long(types.bt_unsigned_int, straddling, 6, 4), 0b1111);
}

TEST_F(values, modify_field_touches_only_the_bytes_of_the_field) {
  byte_vector word{0xff, 0x00};
  // The span holds one byte, so a write as wide as an int would run past it. -1 in four bits is
  // 1111, which counts as fitting and prints no warning.
  modify_field(types.bt_int, mutable_byte_span(word).first(1), -1, 4, 4);
  EXPECT_EQ(word, (byte_vector{0xff, 0x00}));
  EXPECT_EQ(printed.contents(), "");
  byte_vector narrow{0x00};
  // 17 is 10001; its low four bits, 0001, go to the top half of the byte and give 0x10. The
  // overflow is a printed warning, not an error.
  modify_field(types.bt_int, narrow, 17, 0, 4);
  EXPECT_EQ(narrow, byte_vector{0x10});
  EXPECT_NE(printed.contents().find("Value does not fit in 4 bits."), std::string_view::npos);
}

TEST_F(values, the_chain_frees_what_it_holds_and_release_keeps_a_value) {
  value_chain_mark mark = value_mark();
  value *kept = value_from_longest(types.bt_int, 5);
  value_from_longest(types.bt_int, 6);
  // Takes the 5 off the chain, so freeing to the mark destroys the 6 and leaves this one to its
  // owner.
  held_value owner = release_value(kept);
  value_free_to_mark(mark);
  EXPECT_EQ(value_as_long(owner.get()), 5);
  // A mark taken just now has no newer values to hand over.
  EXPECT_TRUE(value_release_to_mark(value_mark()).empty());
}

TEST_F(values, releasing_to_a_mark_hands_over_the_newer_values_and_leaves_the_older) {
  value *older = value_from_longest(types.bt_int, 1);
  value_chain_mark mark = value_mark();
  value_from_longest(types.bt_int, 2);
  value_from_longest(types.bt_int, 3);
  // The newest value comes first: 3, then 2. The vector now owns both, and older stays with the
  // chain.
  std::vector<held_value> released = value_release_to_mark(mark);
  ASSERT_EQ(released.size(), 2u);
  EXPECT_EQ(value_as_long(released[0].get()), 3);
  EXPECT_EQ(value_as_long(released[1].get()), 2);
  EXPECT_EQ(value_as_long(older), 1);
  released.clear();
  free_all_values();
}

struct binop_case {
  LONGEST left;
  bool left_unsigned;
  exp_opcode op;
  LONGEST right;
  LONGEST expected;
};

TEST_F(values, integer_arithmetic) {
  // DIV truncates, so 7 / -2 is -3 and REM leaves 1; MOD follows the floor, -4, and leaves 7 - 8 =
  // -1. MOD by zero returns the left operand. The shift count wraps, 65 acting as 1. An unsigned
  // left operand makes 3 - 5 wrap to 2^32 - 2, and INT32_MIN / -1 wraps back to itself.
  const binop_case cases[] = {
      {7, false, BINOP_DIV, -2, -3},       {7, false, BINOP_REM, -2, 1},
      {7, false, BINOP_MOD, -2, -1},       {-7, false, BINOP_MOD, 0, -7},
      {1, false, BINOP_LSH, 65, 2},        {2, false, BINOP_EXP, -1, 0},
      {3, true, BINOP_SUB, 5, 4294967294}, {INT32_MIN, false, BINOP_DIV, -1, INT32_MIN},
  };
  for (const binop_case &one : cases) {
    value *left =
        value_from_longest(one.left_unsigned ? types.bt_unsigned_int : types.bt_int, one.left);
    value *right = value_from_longest(types.bt_int, one.right);
    EXPECT_EQ(value_as_long(value_binop(left, right, one.op)), one.expected)
        << one.left << " " << op_name_standard(one.op) << " " << one.right;
  }
  value *int_min = value_from_longest(types.bt_long_long, INT64_MIN);
  value *minus_one = value_from_longest(types.bt_long_long, -1);
  // The host's own division of INT64_MIN by -1 overflows, which is undefined in C++, so this pair
  // needs its own path; the quotient wraps and the remainder is 0.
  EXPECT_EQ(value_as_long(value_binop(int_min, minus_one, BINOP_DIV)), INT64_MIN);
  EXPECT_EQ(value_as_long(value_binop(int_min, minus_one, BINOP_REM)), 0);
  EXPECT_EQ(
      message_of([&] { value_binop(value_from_longest(types.bt_int, 0), minus_one, BINOP_EXP); }),
      "Attempt to raise 0 to negative power.");
  EXPECT_EQ(message_of([&] {
              value_binop(value_from_longest(types.bt_int, 1), value_zero(types.bt_int, not_lval),
                          BINOP_DIV);
            }),
            "Division by zero");
}

TEST_F(values, casts) {
  // Keeps the low byte: 300 - 256 = 44.
  EXPECT_EQ(value_as_long(value_cast(types.bt_char, value_from_longest(types.bt_int, 300))), 44);
  // A cast to bool tests for nonzero; cutting 0x100 down to its low byte would give 0.
  EXPECT_EQ(value_as_long(value_cast(types.bt_bool, value_from_longest(types.bt_int, 0x100))), 1);
  EXPECT_EQ(value_as_long(value_from_double(types.bt_double, -2.9)), -2);
  EXPECT_EQ(message_of([&] { value_one(types.bt_data_pointer, not_lval); }), "Not a numeric type.");
}

TEST_F(values, history_counts_back_from_the_newest) {
  // Recording returns the absolute number of the entry. Zero and negative numbers count back from
  // the newest, so with 30 newest, -2 is 10; positive ones are absolute.
  const int first = record_latest_value(value_from_longest(types.bt_int, 10));
  record_latest_value(value_from_longest(types.bt_int, 20));
  record_latest_value(value_from_longest(types.bt_int, 30));
  EXPECT_EQ(value_as_long(access_value_history(-2)), 10);
  EXPECT_EQ(value_as_long(access_value_history(first)), 10);
  EXPECT_EQ(message_of([] { access_value_history(1000); }), "History has not yet reached $1000.");
  value *recorded = access_value_history(0);
  EXPECT_EQ(message_of([&] { value_assign(recorded, value_from_longest(types.bt_int, 1)); }),
            "Left operand of assignment is not a modifiable lvalue.");
}

TEST_F(values, convenience_variables_and_their_parts) {
  internalvar *number = lookup_internalvar("n");
  // Looking up a new name yields a variable that is void until it is set.
  EXPECT_TRUE(internalvar_is_void(number));
  set_internalvar(number, value_from_longest(types.bt_short, 7));
  EXPECT_EQ(get_internalvar_integer(number), 7);

  // A structure of two ints; assigning to a member of the variable changes only that member.
  type *pair = arch_composite_type(arch, "pair", TYPE_CODE_STRUCT);
  append_composite_type_field(pair, "a", types.bt_int);
  append_composite_type_field(pair, "b", types.bt_int);
  value *whole = allocate_value(pair);
  internalvar *stored = lookup_internalvar("s");
  set_internalvar(stored, whole);
  value *read = value_of_internalvar(arch, stored);
  // A member of read still knows the variable it came from, so the assignment goes through to
  // stored. The variable is then read afresh, to check it and not the earlier copy.
  value_assign(value_field(read, 1), value_from_longest(types.bt_int, 9));
  value *again = value_of_internalvar(arch, stored);
  EXPECT_EQ(value_as_long(value_field(again, 0)), 0);
  EXPECT_EQ(value_as_long(value_field(again, 1)), 9);

  // A part copied out keeps no trace of where it lay in its former whole.
  internalvar *part = lookup_internalvar("b");
  set_internalvar(part, value_field(again, 1));
  EXPECT_EQ(get_internalvar_integer(part), 9);
}

TEST_F(values, dollar_names) {
  // One dollar sign gives an absolute number and two count back from the newest: $3 is entry 3,
  // $$3 is three before the last. A bare $$ means one back, but $$0 is the newest itself.
  struct {
    const char *text;
    LONGEST number;
  } const cases[] = {{"$", 0}, {"$$", -1}, {"$0", 0}, {"$$0", 0}, {"$3", 3}, {"$$3", -3}};
  for (const auto &one : cases) {
    parser_state ps;
    ps.expout = std::make_unique<expression>();
    ps.expout->arch = arch;
    ps.expout->language = current_language;
    write_dollar_variable(ps, {one.text, static_cast<int>(std::strlen(one.text))});
    ASSERT_EQ(ps.expout->nelts(), 3) << one.text;
    EXPECT_EQ(ps.expout->op(0), OP_LAST);
    EXPECT_EQ(ps.expout->elts[1].longconst, one.number) << one.text;
  }
}

TEST_F(values, strings_and_the_turn_to_prefix_order) {
  // An element holds 16 bytes: 15 characters and a closing null fill one, and one more character
  // takes a second.
  EXPECT_EQ(bytes_to_elements(15 + 1), 1);
  EXPECT_EQ(bytes_to_elements(16 + 1), 2);
  parser_state ps;
  ps.expout = std::make_unique<expression>();
  ps.expout->arch = arch;
  ps.expout->language = current_language;
  write_exp_string_vector(ps, 0, {});
  EXPECT_EQ(ps.expout->nelts(), 5);
  EXPECT_EQ(ps.expout->elts[1].longconst, 15);

  // 1 + 2 * 3, written in postfix order, evaluates once turned around.
  ps.expout->elts.clear();
  for (LONGEST number : {1, 2, 3}) {
    write_exp_elt_opcode(ps, OP_LONG);
    write_exp_elt_type(ps, types.bt_int);
    write_exp_elt_longcst(ps, number);
    // The opcode is repeated at the end of the literal, so that a walk from the back can recognise
    // the operand and step over it.
    write_exp_elt_opcode(ps, OP_LONG);
  }
  write_exp_elt_opcode(ps, BINOP_MUL);
  write_exp_elt_opcode(ps, BINOP_ADD);
  prefixify_expression(*ps.expout, -1);
  EXPECT_EQ(ps.expout->op(0), BINOP_ADD);
  EXPECT_EQ(value_as_long(evaluate_expression(*ps.expout)), 7);
  int pos = 0;
  // Skipping computes nothing and returns a placeholder 1, but must still move pos over the whole
  // expression, here 3 * 4 + 2 = 14 elements.
  EXPECT_EQ(value_as_long(evaluate_subexp(nullptr, *ps.expout, pos, EVAL_SKIP)), 1);
  EXPECT_EQ(pos, ps.expout->nelts());
}

TEST_F(values, template_name_ends) {
  auto end_of = [](const char *text) -> std::string {
    const char *end = find_template_name_end(text);
    return end ? std::string(text, end) : "null";
  };
  EXPECT_EQ(end_of("<int> x"), "<int>");
  // The closing >> is not split into two brackets, so the outer list stays open; with a space
  // between them it ends.
  EXPECT_EQ(end_of("<a<b>>"), "null");
  EXPECT_EQ(end_of("<a<b> >"), "<a<b> >");
  EXPECT_EQ(end_of("<a::b>"), "<a::b>");
  EXPECT_EQ(end_of("<a:::b>"), "null");
}

TEST_F(values, opcode_names) {
  EXPECT_STREQ(op_name_standard(OP_TYPE), "OP_TYPE");
  // An opcode without a name is shown by its number, so renumbering the opcodes changes this text.
  EXPECT_STREQ(op_name_standard(OP_TYPE_INSTANCE), "<unknown 29>");
}

TEST_F(values, types) {
  EXPECT_EQ(types.bt_int0->length, 0u);
  EXPECT_EQ(types.bt_int128->length, 16u);
  EXPECT_EQ(lookup_pointer_type(types.bt_void), types.bt_data_pointer);
  type *set = create_set_type(nullptr, create_range_type(nullptr, types.bt_int, 0, 9));
  // The members 0 to 9 need ten bits, hence two bytes.
  EXPECT_EQ(set->length, 2u);
  EXPECT_TRUE(set->is_unsigned());
  // A high bound one below the low one means no elements, not an error.
  type *empty = lookup_array_range_type(types.bt_int, 5, 4);
  EXPECT_EQ(empty->length, 0u);
  // INT64_MAX elements of an int overflow the byte length; the check asks for some error, whatever
  // its wording.
  EXPECT_NE(message_of([&] { lookup_array_range_type(types.bt_int, 0, INT64_MAX - 1); }), "");
  auto bounds = get_discrete_bounds(types.bt_long_long);
  EXPECT_EQ(bounds->low, INT64_MIN);
  EXPECT_EQ(bounds->high, INT64_MAX);
  // An unsigned enumeration orders its values as unsigned, a signed one as signed.
  type *wide = arch_type(arch, TYPE_CODE_ENUM, 8, nullptr);
  std::span<field> values = allocate_fields(wide, 3);
  const LONGEST numbers[] = {1, -1, 0x100000000};
  // An enumerator keeps its value in bitpos.
  for (int i = 0; i < 3; ++i) values[i].bitpos = numbers[i];
  wide->set(TYPE_FLAG_UNSIGNED);
  bounds = get_discrete_bounds(wide);
  // As unsigned numbers the order is 1, 0x100000000, then -1 with all its bits set, so the high
  // bound reads as -1.
  EXPECT_EQ(bounds->low, 1);
  EXPECT_EQ(bounds->high, -1);
  wide->set(TYPE_FLAG_UNSIGNED, false);
  bounds = get_discrete_bounds(wide);
  EXPECT_EQ(bounds->low, -1);
  EXPECT_EQ(bounds->high, 0x100000000);
  // A typedef that leads back to itself resolves to the error type instead of looping.
  type *looped = arch_type(arch, TYPE_CODE_TYPEDEF, 0, "loop");
  looped->main->target_type = looped;
  EXPECT_EQ(check_typedef(looped)->code(), TYPE_CODE_ERROR);
}

}  // namespace

namespace {

TEST_F(values, overload_ranking) {
  type *int_pointer = lookup_pointer_type(types.bt_int);
  // The parameter type comes first and the argument second: a short passed to an int is promoted,
  // while an int passed to a short is converted.
  EXPECT_EQ(rank_one_type(types.bt_int, types.bt_short), PROMOTION_BADNESS);
  EXPECT_EQ(rank_one_type(types.bt_short, types.bt_int), CONVERSION_BADNESS);
  EXPECT_EQ(rank_one_type(types.bt_int, types.bt_float), CONVERSION_BADNESS);
  EXPECT_EQ(rank_one_type(types.bt_int, int_pointer), NON_STANDARD_BADNESS);
  EXPECT_EQ(rank_one_type(types.bt_data_pointer, int_pointer), CONVERSION_BADNESS);
  EXPECT_EQ(rank_one_type(types.bt_data_pointer, types.bt_data_pointer), EXACT_MATCH_BADNESS);
  // A qualifier on the pointed-to type costs nothing.
  EXPECT_EQ(rank_one_type(lookup_pointer_type(make_cv_type(true, false, types.bt_char)),
                          lookup_pointer_type(types.bt_char)),
            EXACT_MATCH_BADNESS);
  EXPECT_EQ(rank_one_type(lookup_reference_type(types.bt_int), types.bt_int), CONVERSION_BADNESS);
  // Signedness is ignored, and long long counts as long.
  EXPECT_TRUE(integer_types_same_name_p("unsigned int", "int"));
  EXPECT_TRUE(integer_types_same_name_p("long", "long long"));
  EXPECT_FALSE(integer_types_same_name_p("short", "int"));

  field two[2];
  two[0].type = two[1].type = types.bt_int;
  type *three_ints[] = {types.bt_int, types.bt_int, types.bt_int};
  // The first rank is for the argument count, 100 here because two parameters meet three
  // arguments. Two exact matches follow, then 100 for the argument left over.
  EXPECT_EQ(rank_function(two, three_ints), (rank_vector{100, 0, 0, 100}));
  // Ranks are compared place by place: the first vector wins the second place and loses the third,
  // so neither is better. Below, it ties twice and wins once.
  EXPECT_EQ(compare_badness({0, 1, 2}, {0, 2, 1}), badness_order::incomparable);
  EXPECT_EQ(compare_badness({0, 1, 1}, {0, 1, 2}), badness_order::better);
}

}  // namespace
