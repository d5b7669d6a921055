// The C printers of types, strings and class members, and the current C++ ABI's pointers to
// members, on types built by hand.

#include <gtest/gtest.h>

#include <string>

#include "tests/zox/lang/started_debugger.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/lang/c/char_print.h"
#include "zox/lang/c/type_print.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/cplus/class_print.h"
#include "zox/output/stream.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"

namespace {

// Every test builds its types on the current architecture and compares what a printer writes with
// exact text. The byte strings in the tests put the high byte first and give an `int` four bytes,
// so "\0\0\0\1" reads as 1. The tests hold on targets that do the same.
class c_printers : public testing::Test {
protected:
  // The debugger starts once, before the first fixture object exists, because the member
  // initialisers below already ask for the current architecture.
  static void SetUpTestSuite() { start_debugger(); }
  ~c_printers() override { free_all_values(); }

  /// A type printed as the declaration of `name`.
  std::string declared(type *of, std::string_view name, int show = 1) {
    // The tests show what `show` does: 1 opens the body of a type, 0 stops at its keyword and
    // name, and -1 shortens the body of an unnamed enum to `{...}`.
    mem_file out;
    c_print_type(of, name, &out, show, 0);
    return out.release();
  }

  // Parameters are stored as the fields of the function type, in order. The flags decide how the
  // list is printed: TYPE_FLAG_PROTOTYPED and TYPE_FLAG_VARARGS change the output even when the
  // parameters are the same.
  type *function(type *returned, std::initializer_list<type *> parameters, unsigned flags) {
    type *made = arch_type(arch, TYPE_CODE_FUNC, 1, nullptr);
    made->main->target_type = returned;
    std::span<field> fields = allocate_fields(made, parameters.size());
    size_t i = 0;
    for (type *parameter : parameters) fields[i++].type = parameter;
    made->main->flags |= flags;
    return made;
  }

  // Members are laid out in the order given, so the second of two ints starts at byte 4. The type
  // has no C++ part until a test calls `allocate_cplus_struct_type`, and one test below depends on
  // that.
  type *structure(const char *tag, std::initializer_list<std::pair<const char *, type *>> members) {
    type *made = arch_composite_type(arch, tag, TYPE_CODE_STRUCT);
    for (auto [name, member] : members) append_composite_type_field(made, name, member);
    return made;
  }

  // `length` is separate from the size of `bytes`, so a test can also leave it out. `bytes` is a
  // view that must outlive the call; a temporary string in the argument does, since it lives to
  // the end of the full expression.
  std::string string_of(std::string_view bytes, std::optional<size_t> length,
                        value_print_options options, bool force_ellipses = false,
                        const char *encoding = nullptr) {
    mem_file out;
    c_printstr(&out, types.bt_char,
               byte_span(reinterpret_cast<const zox_byte *>(bytes.data()), bytes.size()), length,
               encoding, force_ellipses, options);
    return out.release();
  }

  std::string members_of(type *of, std::string_view bytes,
                         value_print_options options = get_user_print_options()) {
    mem_file out;
    cp_print_value_fields(of, of,
                          byte_span(reinterpret_cast<const zox_byte *>(bytes.data()), bytes.size()),
                          0, 0, &out, 0, options, nullptr, false);
    return out.release();
  }

  // `arch` must stay declared before `types`: members are initialised in the order of declaration,
  // and `types` is looked up with `arch`.
  zoxarch *arch = get_current_arch();
  const builtin_type_set &types = *builtin_type(arch);
};

TEST_F(c_printers, declarators_nest_the_other_way_round) {
  // The bounds are inclusive, so 0 to 2 makes three elements. The `*` stands before the name and
  // the brackets after it, although the array is the outer type.
  type *char_pointer = lookup_pointer_type(types.bt_char);
  EXPECT_EQ(declared(lookup_array_range_type(char_pointer, 0, 2), "argv"), "char *argv[3]");
  type *open = lookup_array_range_type(char_pointer, 0, -1);
  // The flag on the bounds of the index type says that the upper bound is unknown, and the printer
  // then leaves the brackets empty.
  open->index_type()->main->bounds->high_undefined = true;
  EXPECT_EQ(declared(open, "argv"), "char *argv[]");

  type *takes_int_char =
      function(types.bt_int, {types.bt_int, types.bt_char}, TYPE_FLAG_PROTOTYPED);
  // The parentheses around `*fp` carry meaning: `int *fp(int, char)` would declare a function that
  // returns a pointer.
  EXPECT_EQ(declared(lookup_pointer_type(takes_int_char), "fp"), "int (*fp)(int, char)");
  EXPECT_EQ(declared(function(types.bt_int, {types.bt_int}, TYPE_FLAG_VARARGS), "f"),
            "int f(int, ...)");
  // An empty list has two forms in C. With a prototype it is `(void)`, a function without
  // parameters; without one it is `()`, which says nothing about them.
  EXPECT_EQ(declared(function(types.bt_int, {}, TYPE_FLAG_PROTOTYPED), "f"), "int f(void)");
  EXPECT_EQ(declared(function(types.bt_int, {}, 0), "f"), "int f()");

  // The first flag of `make_cv_type` is const, the second volatile. The volatile belongs to the
  // int pointed to and comes before the `*`, the const belongs to the pointer itself and follows
  // it.
  type *volatile_int = make_cv_type(false, true, types.bt_int);
  type *const_pointer = make_cv_type(true, false, lookup_pointer_type(volatile_int));
  EXPECT_EQ(declared(const_pointer, "p"), "volatile int * const p");
  EXPECT_EQ(declared(lookup_pointer_type(lookup_pointer_type(types.bt_char)), ""), "char **");
}

TEST_F(c_printers, enumerators_show_only_unexpected_values) {
  type *colours = arch_type(arch, TYPE_CODE_ENUM, 4, nullptr);
  std::span<field> enumerators = allocate_fields(colours, 4);
  const char *names[] = {"A", "B", "C", "D"};
  // The printer expects each value to be one more than the last, starting at 0. A and B fit, C
  // should be 2 but is 5 and gets its `= 5`, and D is then expected to be 6, which it is.
  int values[] = {0, 1, 5, 6};
  for (int i = 0; i < 4; ++i) {
    enumerators[i].name = names[i];
    // For an enumerator `bitpos` holds its value, not a position.
    enumerators[i].bitpos = values[i];
  }
  EXPECT_EQ(declared(colours, ""), "enum {A, B, C = 5, D}");
  EXPECT_EQ(declared(colours, "", -1), "enum {...}");
}

TEST_F(c_printers, structures_and_classes) {
  type *empty = structure("empty", {});
  EXPECT_EQ(declared(empty, ""), "struct empty {\n    <no data fields>\n}");
  // The stub flag marks a type whose definition is not known. It changes the explanation in the
  // empty body, while with `show` 0 there is no body to explain.
  empty->set(TYPE_FLAG_STUB);
  EXPECT_EQ(declared(empty, ""), "struct empty {\n    <incomplete type>\n}");
  EXPECT_EQ(declared(empty, "", 0), "struct empty");

  type *point = structure("point", {{"x", types.bt_int}, {"y", types.bt_int}});
  EXPECT_EQ(declared(point, ""), "struct point {\n    int x;\n    int y;\n}");

  // A class whose data are all private needs no label; a method brings its own.
  type *secret = structure("secret", {{"hidden", types.bt_int}});
  secret->fields()[0].access = member_access::is_private;
  allocate_cplus_struct_type(secret);
  EXPECT_EQ(declared(secret, ""), "class secret {\n    int hidden;\n}");
  type *method = alloc_type_arch(arch);
  // The method type is allocated blank and filled in here, with its class, its return type, no
  // further parameters and no variable arguments.
  smash_to_method_type(method, secret, types.bt_int, {}, false);
  // These arrays are static because the type goes on referring to them after the assignment: the
  // class to `groups`, and `groups` to `getter`. Locals would leave it with dangling references
  // once the test returns.
  static fn_field getter[1];
  getter[0] = {.physname = "secret::get()", .type = method, .access = member_access::is_private};
  static fn_fieldlist groups[1];
  groups[0] = {.name = "get", .fn_fields = getter};
  secret->main->cplus_stuff()->fn_fieldlists = groups;
  std::string printed = declared(secret, "");
  // The search stops at the opening parenthesis, so the way the parameter list of `get` is printed
  // is not fixed by this test.
  EXPECT_NE(printed.find("\n  private:\n    int get("), std::string::npos) << printed;

  // The name is cut after the last `::` at the outermost level. Those inside `<C::D>` and `(E::F)`
  // do not count, the `<` of `operator<` opens no template list, and a quoted `::` is plain text.
  EXPECT_EQ(remove_qualifiers("A::B<C::D>::f(E::F)"), "f(E::F)");
  EXPECT_EQ(remove_qualifiers("operator<"), "operator<");
  EXPECT_EQ(remove_qualifiers("x::'::'"), "'::'");
}

TEST_F(c_printers, strings_are_quoted_escaped_and_counted) {
  value_print_options options = get_user_print_options();
  // A long run of one character becomes a piece of its own with a count. Thirty are enough for
  // that, the ten in the next check are not and stay inside the quotes.
  EXPECT_EQ(string_of(std::string(30, 'x') + "yz", std::nullopt, options),
            "'x' <repeats 30 times>, \"yz\"");
  EXPECT_EQ(string_of("xxxxxxxxxxyz", 12, options), "\"xxxxxxxxxxyz\"");
  // The length is given to `std::string` because a plain literal would end at the NUL. A closing
  // NUL is dropped when the string is shown whole, but with forced ellipses it is printed as
  // `\000`.
  EXPECT_EQ(string_of(std::string("a\0", 2), 2, options), "\"a\"");
  EXPECT_EQ(string_of(std::string("a\0", 2), 2, options, true), "\"a\\000\"...");
  // The literal holds two bytes, 1 and the digit `2`, since an octal escape takes at most three
  // digits. A digit right after an escape is itself escaped, here as `\062`.
  EXPECT_EQ(string_of("\0012", 2, options), "\"\\001\\062\"");
  EXPECT_EQ(string_of("", 0, options), "\"\"");
  options.elements_limit = 5;
  EXPECT_EQ(string_of("abcdefg", 7, options), "\"abcde\"...");
  // A run too short for a count is not split at the limit: all eight `a` appear although the limit
  // is 5, and the `b` after them is dropped.
  EXPECT_EQ(string_of("aaaaaaaab", 9, options), "\"aaaaaaaa\"...");
  options.elements_limit = 200;
  // With `inspect` set, the quotes around the string get a backslash of their own.
  options.inspect = true;
  EXPECT_EQ(string_of("hi", 2, options), "\\\"hi\\\"");
  options.inspect = false;
  // In UTF-8 the byte 0xc3 opens a sequence of two bytes, and the second is absent. The stray byte
  // is shown outside the quotes in octal, 0xc3 being 303.
  EXPECT_EQ(string_of("ab\xc3", 3, options, false, "UTF-8"), "\"ab\", <incomplete sequence \\303>");
}

TEST_F(c_printers, characters_escape_what_cannot_be_seen) {
  struct row {
    int character;
    const char *printed;
  };
  // Inside single quotes the single quote needs a backslash and the double quote does not. NUL
  // comes out as three octal digits.
  const row rows[] = {
      {'A', "'A'"},     {0, "'\\000'"},  {'\'', "'\\''"},
      {'\\', "'\\\\'"}, {'\n', "'\\n'"}, {'"', "'\"'"},
  };
  for (const row &each : rows) {
    mem_file out;
    c_printchar(each.character, types.bt_char, &out);
    EXPECT_EQ(out.release(), each.printed) << each.character;
  }
}

TEST_F(c_printers, members_of_structures_and_classes) {
  // The explicit size keeps the NUL bytes, which would otherwise end the string at once.
  std::string one_two("\0\0\0\1\0\0\0\2", 8);
  type *point = structure("point", {{"x", types.bt_int}, {"y", types.bt_int}});
  EXPECT_EQ(members_of(point, one_two), "{x = 1, y = 2}");
  value_print_options pretty = get_user_print_options();
  pretty.pretty_mode = 1;
  // Pretty mode puts each member on its own line, and the separator keeps its space, so there is a
  // blank between comma and newline.
  EXPECT_EQ(members_of(point, one_two, pretty), "{\n  x = 1, \n  y = 2\n}");

  type *base = structure("Base", {{"a", types.bt_int}});
  type *derived = structure("Derived", {{"Base", base}, {"y", types.bt_int}});
  // Base classes are the first `n_baseclasses` fields. Field 0 is therefore printed as `<Base>`
  // with its own braces, and `y` follows at byte 4 as ordinary data.
  allocate_cplus_struct_type(derived).n_baseclasses = 1;
  EXPECT_EQ(members_of(derived, one_two), "{<Base> = {a = 1}, y = 2}");
  type *only_bases = structure("Only", {{"Base", base}});
  allocate_cplus_struct_type(only_bases).n_baseclasses = 1;
  // A base does not count as data, so a class with nothing else still reports that it has no data
  // fields.
  EXPECT_EQ(members_of(only_bases, one_two), "{<Base> = {a = 1}, <No data fields>}");

  type *anonymous = arch_composite_type(arch, nullptr, TYPE_CODE_UNION);
  append_composite_type_field(anonymous, "i", types.bt_int);
  // A member with an empty name is printed without a name and equals sign, leaving just the braces
  // of the union.
  type *holder = structure("holder", {{"", anonymous}, {"n", types.bt_int}});
  EXPECT_EQ(members_of(holder, one_two), "{{i = 1}, n = 2}");

  type *bits = structure("bits", {{"low", types.bt_unsigned_int}, {"gone", types.bt_int}});
  // Bits are counted from the high end here: three bits from bit 29 are the lowest three of the
  // first word, and the 5 in it is binary 101. The ignored field gets a remark in place of a
  // value.
  bits->fields()[0].bitsize = 3;
  bits->fields()[0].bitpos = 29;
  bits->fields()[1].ignored = true;
  EXPECT_EQ(members_of(bits, std::string("\0\0\0\5\0\0\0\0", 8)),
            "{low = 5, gone = <optimized out or zero length>}");
}

TEST_F(c_printers, pointers_to_data_members) {
  type *point = structure("A", {{"x", types.bt_int}, {"y", types.bt_int}});
  type *member = lookup_memberptr_type(types.bt_int, point);
  // The four bytes are the member's offset in the class, as a pointer to a data member stores it.
  auto printed = [&](std::string_view bytes) {
    mem_file out;
    cp_print_class_member(byte_span(reinterpret_cast<const zox_byte *>(bytes.data()), bytes.size()),
                          member, &out, "&");
    return out.release();
  };
  // Offset 4 is bit 32, where `y` starts. The null pointer is all ones, because 0 is the valid
  // offset of the first member. Hex 63 is 99, where no member lies, so the bare number is printed.
  EXPECT_EQ(printed(std::string("\0\0\0\4", 4)), "&A::y");
  EXPECT_EQ(printed("\xff\xff\xff\xff"), "NULL");
  EXPECT_EQ(printed(std::string("\0\0\0\x63", 4)), "99");
}

TEST_F(c_printers, pointers_to_methods_of_the_current_abi) {
  // The chosen ABI is shared by the whole debugger, so the last line goes back to "auto". The
  // checks between are EXPECTs, which let the test go on to that line after a failure.
  ASSERT_TRUE(switch_to_cp_abi("kro-v3"));
  type *owner = structure("A", {{"x", types.bt_int}});
  type *method = alloc_type_arch(arch);
  smash_to_method_type(method, owner, types.bt_int, {}, false);
  type *pointer = lookup_methodptr_type(method);
  EXPECT_EQ(cplus_method_ptr_size(method), 8u);
  auto printed = [&](CORE_ADDR value, bool is_virtual, zox_byte adjustment = 0) {
    // The pointer is two words of four bytes: the function's address or its virtual table offset,
    // then the adjustment of `this`. Byte 7 is the low byte of the second. With the virtual bit
    // there, an adjustment of 4 is stored as 8 and the bit makes it 9, hence the `|=`, which keeps
    // what is already set.
    zox_byte bytes[8] = {};
    cplus_make_method_ptr(pointer, bytes, value, is_virtual);
    // Where the architecture keeps the virtual bit, the adjustment moves over to make room.
    if (adjustment) bytes[7] |= zoxarch_vbit_in_delta(arch) ? adjustment << 1 : adjustment;
    mem_file out;
    cplus_print_method_ptr(bytes, pointer, &out);
    return out.release();
  };
  EXPECT_EQ(printed(0, false), "NULL");
  EXPECT_EQ(printed(8, true), "&virtual table offset 8");
  EXPECT_EQ(printed(8, true, 4), "&virtual table offset 8, this adjustment 4");
  ASSERT_TRUE(switch_to_cp_abi("auto"));
}

TEST_F(c_printers, the_abi_looks_at_a_class_without_changing_it) {
  ASSERT_TRUE(switch_to_cp_abi("kro-v3"));
  type *plain = structure("plain", {{"x", types.bt_int}});
  // Without virtual functions the class has no run-time type to find. The two checks after this
  // one make sure that the question did not give the type a C++ part.
  EXPECT_FALSE(value_rtti_type(allocate_value(plain)));
  EXPECT_EQ(plain->main->cplus_stuff(), nullptr);
  EXPECT_EQ(declared(plain, "", 0), "struct plain");

  // A static member of the class's own type travels not with the object.
  type *recursive = structure("R", {{"x", types.bt_int}, {"self", types.bt_int}});
  // The field starts as an int because the type cannot name itself while it is being built. The
  // location kind is what makes the member static; counted as part of the object, it would contain
  // itself without end.
  recursive->fields()[1].type = recursive;
  recursive->fields()[1].loc_kind = FIELD_LOC_KIND_PHYSNAME;
  recursive->fields()[1].physname = "R::self";
  EXPECT_FALSE(cp_pass_by_reference(recursive));
  ASSERT_TRUE(switch_to_cp_abi("auto"));
}

TEST_F(c_printers, strings_for_scripts_stay_within_their_array) {
  std::string bytes("ab\0cd", 5);
  value *array =
      value_cstring(byte_span(reinterpret_cast<const zox_byte *>(bytes.data()), 5), types.bt_char);
  auto text = [](const struct value_string &read) {
    return std::string(read.bytes.begin(), read.bytes.end());
  };
  // Without a length, reading stops before the NUL. A given length reads past it, and 100 is cut
  // down to the five bytes of the array.
  EXPECT_EQ(text(c_get_string(array, std::nullopt)), "ab");
  EXPECT_EQ(text(c_get_string(array, 4)), std::string("ab\0c", 4));
  EXPECT_EQ(text(c_get_string(array, 100)), bytes);
  EXPECT_EQ(c_get_string(array, std::nullopt).char_type, types.bt_char);
  value *number = value_from_longest(types.bt_int, 1);
  // The error is caught by hand because its text is checked too; ADD_FAILURE covers the case that
  // nothing is thrown.
  try {
    c_get_string(number, std::nullopt);
    ADD_FAILURE() << "an int is no string";
  } catch (const zox_error &e) {
    EXPECT_STREQ(e.what(), "Trying to read string with inappropriate type `int'.");
  }
}

}  // namespace
