/*
 * Feeds LLVM IR, as plain text, to functions that rewrite or inspect it, and compares their
 * answers. prepared_for_code_generation puts a freeze behind conversions to 64 bits whose value is
 * used in part, unfreezable_conversion names the function where such a conversion is a constant,
 * and without_refused_use_orders drops lines that an IR reader rejected. The other functions read
 * debugging calls: which variables get values other than their own, where traded parameters
 * arrive, and how many values a variable is given.
 */
#include "platform/tovic/intermediate_text.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

struct text_case {
  const char *name;
  const char *input;
  const char *expected;  ///< null where the text is left as it is
};

// A floating-point value that does not fit the integer type converts to poison, and a trunc of it
// may then be computed by a different, narrower conversion; freeze fixes one value for all uses.
// The conversion is renamed %frozen.conversion.N, with N counted from 0 in text order, and the
// freeze takes over the old name, so no use has to change: in the second row the phi reads %4
// ahead of its definition and stays as written.
const text_case text_cases[] = {
    {"a narrowed signed conversion is read through a freeze",
     "define void @f(double %x) {\n"
     "  %conv = fptosi double %x to i64, !dbg !7\n"
     "  %low = trunc i64 %conv to i32, !dbg !8\n"
     "}\n",
     "define void @f(double %x) {\n"
     "  %frozen.conversion.0 = fptosi double %x to i64, !dbg !7\n"
     "  %conv = freeze i64 %frozen.conversion.0\n"
     "  %low = trunc i64 %conv to i32, !dbg !8\n"
     "}\n"},
    {"numbered, quoted and unsigned values, vectors, and uses before the definition",
     "define void @f(float %x, <2 x double> %v) {\n"
     "  %1 = fptoui float %x to i64\n"
     "  %\"a b\" = fptosi float %x to i64\n"
     "  %2 = trunc i64 %1 to i16\n"
     "  %3 = phi i64 [ %\"a b\", %0 ], [ %4, %5 ]\n"
     "  %4 = fptosi <2 x double> %v to <2 x i64>\n"
     "  %6 = trunc <2 x i64> %4 to <2 x i32>\n"
     "}\n",
     "define void @f(float %x, <2 x double> %v) {\n"
     "  %frozen.conversion.0 = fptoui float %x to i64\n"
     "  %1 = freeze i64 %frozen.conversion.0\n"
     "  %frozen.conversion.1 = fptosi float %x to i64\n"
     "  %\"a b\" = freeze i64 %frozen.conversion.1\n"
     "  %2 = trunc i64 %1 to i16\n"
     "  %3 = phi i64 [ %\"a b\", %0 ], [ %4, %5 ]\n"
     "  %frozen.conversion.2 = fptosi <2 x double> %v to <2 x i64>\n"
     "  %4 = freeze <2 x i64> %frozen.conversion.2\n"
     "  %6 = trunc <2 x i64> %4 to <2 x i32>\n"
     "}\n"},
    {"a conversion merged into a wider word, as a bit-field is, is read through a freeze",
     "define void @f(double %x, i64 %old, i64* %p) {\n"
     "  %c = fptosi double %x to i64\n"
     "  %low = and i64 %c, 4294967295\n"
     "  %or = or i64 %old, %low\n"
     "  store i64 %or, i64* %p\n"
     "}\n",
     "define void @f(double %x, i64 %old, i64* %p) {\n"
     "  %frozen.conversion.0 = fptosi double %x to i64\n"
     "  %c = freeze i64 %frozen.conversion.0\n"
     "  %low = and i64 %c, 4294967295\n"
     "  %or = or i64 %old, %low\n"
     "  store i64 %or, i64* %p\n"
     "}\n"},
    {"conversions stored whole or narrower than 64 bits, and another function's names, stay",
     "define void @f(double %x, i64 %y, i64* %p) {\n"
     "  %a = fptosi double %x to i32\n"
     "  %b = trunc i64 %y to i32\n"
     "  %c = fptosi double %x to i64\n"
     "  store i64 %c, i64* %p, align 8\n"
     "  store volatile i64 %c, i64* %p\n"
     "  call void @llvm.dbg.value(metadata i64 %c, metadata !9, metadata !DIExpression())\n"
     "  uselistorder i64 %c, { 1, 0 }\n"
     "}\n"
     "define void @g(i64 %c) {\n"
     "  %d = trunc i64 %c to i32\n"
     "}\n",
     nullptr},
    {"a conversion stored as the address is no whole store of it",
     "define void @f(double %x, i64 %y) {\n"
     "  %c = fptosi double %x to i64\n"
     "  store i64 %y, i64* %c\n"
     "}\n",
     "define void @f(double %x, i64 %y) {\n"
     "  %frozen.conversion.0 = fptosi double %x to i64\n"
     "  %c = freeze i64 %frozen.conversion.0\n"
     "  store i64 %y, i64* %c\n"
     "}\n"},
    {"the use order of inline assembly goes, others stay",
     "uselistorder void (i32)* asm sideeffect \"break 1023\", \"{$4},~{$1}\", { 0, 2, 1 }\n"
     "uselistorder i32 (i32)* @f, { 1, 0 }\n",
     "uselistorder i32 (i32)* @f, { 1, 0 }\n"},
};

// Holds no state. The tests written with TEST below use the same suite name without this class;
// the prefix cases/ given at instantiation keeps the table's tests in a suite of their own.
class intermediate_text : public testing::TestWithParam<text_case> {};

// Value names count within one function only. In the row that is left as it is, @f stores its %c
// whole while @g truncates its own %c; a match across the two would add a freeze to @f.
TEST_P(intermediate_text, prepares) {
  const text_case &given = GetParam();
  EXPECT_EQ(prepared_for_code_generation(given.input),
            given.expected ? given.expected : given.input);
}

INSTANTIATE_TEST_SUITE_P(cases, intermediate_text, testing::ValuesIn(text_cases),
                         [](const testing::TestParamInfo<text_case> &info) {
                           std::string name;
                           for (const char *c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// freeze is an instruction and cannot stand inside a constant expression, so the answer is the
// name of the function that uses such a conversion in part, or std::nullopt if there is none.
TEST(intermediate_text, refuses_constant_conversions_it_cannot_freeze) {
  const std::string constant =
      "fptosi (double sitofp (i64 ptrtoint (i32* @g to i64) to double) to i64)";
  // The second module puts @f, which has no conversion, ahead of @h, so the answer must be the
  // function that encloses the use and not the first one in the text. Its use in part is a mask
  // with and, where the first module has a trunc.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"define void @set() {\n  store i32 trunc (i64 " + constant + " to i32), i32* @p\n}\n",
       "set"},
      {"define void @f() {\n  ret void\n}\ndefine i64 @h(i64 %x) {\n  %a = and i64 %x, " +
           constant + "\n}\n",
       "h"},
      // Stored whole, described for the debugger, converted to 32 bits, an initial value.
      {"define void @set() {\n  store i64 " + constant + ", i64* @whole\n" +
           "  call void @llvm.dbg.value(metadata i64 " + constant + ", metadata !9)\n" +
           "  store i32 fptosi (double sitofp (i64 ptrtoint (i32* @g to i64) to double) to i32), "
           "i32* @p\n}\n@q = global i32 trunc (i64 " +
           constant + " to i32)\n",
       std::nullopt},
  };
  for (const auto &[input, refused_in] : cases)
    EXPECT_EQ(unfreezable_conversion(input), refused_in) << input;
}

// Messages name a line as path:line:column. The line goes only if the path matches and it holds a
// uselistorder, which records no more than the order of a use list, so the module means the same
// without it.
TEST(intermediate_text, drops_only_the_use_orders_the_reader_refused) {
  const std::string module =
      "@a = global [6 x i32] zeroinitializer\n"
      "define void @f() {\n"
      "  uselistorder i32 0, { 1, 0 }\n"
      "}\n"
      "uselistorder i32* getelementptr ([6 x i32], [6 x i32]* @a, i32 0, i32 5), { 1, 0 }\n"
      "uselistorder void ()* @f, { 1, 0 }";
  // The echoed source line, the caret and the count below the message name no line and must be
  // passed over.
  const std::string refused_last = "/tmp/x.ll:6:1: error: wrong number of indexes, expected 3\n"
                                   "uselistorder void ()* @f, { 1, 0 }\n"
                                   "^\n"
                                   "1 error generated.\n";
  EXPECT_EQ(without_refused_use_orders(module, refused_last, "/tmp/x.ll"),
            module.substr(0, module.rfind('\n') + 1));
  const std::string refused_two = "/tmp/x.ll:3:3: error: value only has one use\n"
                                  "/tmp/x.ll:5:1: error: wrong number of indexes, expected 3\n";
  // The last line gains the newline that it lacks in the module.
  EXPECT_EQ(without_refused_use_orders(module, refused_two, "/tmp/x.ll"),
            "@a = global [6 x i32] zeroinitializer\n"
            "define void @f() {\n"
            "}\n"
            "uselistorder void ()* @f, { 1, 0 }\n");
  // Refusals of other lines, of another file, or no line at all leave nothing to drop.
  for (const char *messages : {"/tmp/x.ll:2:1: error: expected type\n",
                               "/tmp/y.ll:6:1: error: wrong number of indexes, expected 3\n",
                               "error: unable to open /tmp/x.ll\n", ""})
    EXPECT_EQ(without_refused_use_orders(module, messages, "/tmp/x.ll"), std::nullopt) << messages;
}

}  // namespace

namespace {

/// A function `f` of a long long `x`, an unnamed pad and a long long `z`, with the given body;
/// its variables are !10 (x, the first parameter), !11 (z, the second in the source's count, the
/// third argument in the text's), !12 (a local) and !13 (a parameter of a function inlined here).
std::string module_with_body(const std::string &body) {
  // body is pasted straight between entry: and ret, so its last line must end in a newline.
  return "define i64 @f(i64 %x, i64 %0, i64 %z) !dbg !9 {\nentry:\n" + body +
         "  ret i64 %x\n}\n"
         "!10 = !DILocalVariable(name: \"x\", arg: 1, scope: !9, file: !1)\n"
         "!11 = !DILocalVariable(name: \"z\", arg: 2, scope: !9, file: !1)\n"
         "!12 = !DILocalVariable(name: \"t\", scope: !9, file: !1)\n"
         "!13 = !DILocalVariable(name: \"y\", arg: 1, scope: !20, file: !1)\n";
}

// Builds one debugging call: value_of("10", "%x") binds i64 %x to !10 with an empty expression.
// The variable comes first here although the value comes first in the text, and expression is only
// what goes between the parentheses of DIExpression.
std::string value_of(const char *variable, const char *value, const char *expression = "") {
  return std::string("  call void @llvm.dbg.value(metadata i64 ") + value + ", metadata !" +
         variable + ", metadata !DIExpression(" + expression + ")), !dbg !30\n";
}

// before_first_instruction holds parameters that get something other than their own argument ahead
// of any real instruction; rearranged holds those that later get a value put together from
// register halves. Whole arguments given later, undef and computed values go into neither. Locals
// and parameters of inlined functions only set the flag.
TEST(intermediate_text, finds_parameters_given_other_values) {
  const std::string own = value_of("10", "%x") + value_of("11", "%z");
  // The first real instruction. Debugging calls emit no code and do not count as one, so only
  // bindings placed ahead of this store can fall into before_first_instruction.
  const std::string first = "  store volatile i32 1, i32* @step, align 4\n";
  const struct {
    const char *name;
    std::string body;
    // Parameters are counted from 1, as arg: does. In the row joined from shifts, %h is z shifted
    // left by 32 and %l is x shifted right by 32, so z gets its own low half on top and the high
    // half of x below, which gives {2}.
    std::set<unsigned> before_first_instruction, rearranged;
    bool locals_rearranged = false;
  } cases[] = {
      {"each its own argument", own + first, {}, {}},
      {"swapped before the first instruction",
       own + value_of("10", "%z") + value_of("11", "%x"),
       {1, 2},
       {}},
      {"a structure passed in two arguments, each given its part",
       value_of("10", "%x", "DW_OP_LLVM_fragment, 0, 64") +
           value_of("10", "%0", "DW_OP_LLVM_fragment, 64, 64") + first,
       {},
       {}},
      {"two structures swapped before the first instruction",
       value_of("10", "%x", "DW_OP_LLVM_fragment, 0, 64") +
           value_of("10", "%0", "DW_OP_LLVM_fragment, 64, 64") +
           value_of("10", "%z", "DW_OP_LLVM_fragment, 0, 64"),
       {1},
       {}},
      {"swapped after it, or given undef",
       own + first + value_of("10", "%z") + value_of("11", "undef"),
       {},
       {}},
      {"given its halves swapped",
       own + first + "  %or = call i64 @llvm.fshl.i64(i64 %x, i64 %x, i64 32)\n" +
           value_of("10", "%or"),
       {},
       {1}},
      {"joined from shifts by whole registers",
       own + first + "  %h = shl i64 %z, 32\n  %l = lshr i64 %x, 32\n  %j = or i64 %h, %l\n" +
           value_of("11", "%j"),
       {},
       {2}},
      {"computed, or shifted by less than a register",
       own + first + "  %m = mul i64 %x, 3\n  %s = ashr i64 %x, 1\n" + value_of("10", "%m") +
           value_of("11", "%s"),
       {},
       {}},
      {"a local given its parameter's halves swapped",
       own + "  %or = call i64 @llvm.fshl.i64(i64 %x, i64 %x, i64 32)\n" + value_of("12", "%or"),
       {},
       {},
       true},
      {"a parameter of an inlined function, joined from shifts",
       own + "  %h = shl i64 %z, 32\n  %l = lshr i64 %x, 32\n  %j = or i64 %h, %l\n" +
           value_of("13", "%j"),
       {},
       {},
       true},
      {"locals that copy arguments whole, or are given what is computed from them",
       own + "  %m = mul i64 %x, 3\n" + value_of("12", "%z") + value_of("13", "%m"),
       {},
       {}},
  };
  for (const auto &row : cases) {
    const reassigned_parameters found = parameters_given_other_values(module_with_body(row.body));
    // A row that expects nothing wants no entry for f at all, not an entry with empty sets.
    if (row.before_first_instruction.empty() && row.rearranged.empty() && !row.locals_rearranged) {
      EXPECT_TRUE(found.empty()) << row.name;
      continue;
    }
    // at throws on a missing key, so a row without an entry has to stop the test here; the rows
    // after it are then not run.
    ASSERT_TRUE(found.contains("f")) << row.name;
    EXPECT_EQ(found.at("f").before_first_instruction, row.before_first_instruction) << row.name;
    EXPECT_EQ(found.at("f").rearranged, row.rearranged) << row.name;
    EXPECT_EQ(found.at("f").locals_rearranged, row.locals_rearranged) << row.name;
  }
}

}  // namespace

// An argument's place follows from the target and the types before it. On o32, $4 to $7 are four
// 32-bit slots and a long long starts at an even one: after an int, x skips $5 and takes $6 and
// $7, and z goes to the stack. On n32 and n64 there are eight 64-bit slots, $4 to $11, and a
// double uses one up even though it travels in a floating-point register.
TEST(intermediate_text, finds_where_parameters_traded_after_a_call_arrive) {
  // x and z trade after a call; where each arrives is its old value.
  const std::string traded = value_of("10", "%x") + value_of("11", "%z") + "  call void @g()\n" +
                             value_of("10", "%z") + value_of("11", "%x") +
                             "  ret i64 %x\n}\n"
                             "!10 = !DILocalVariable(name: \"x\", arg: 1, scope: !9, file: !1)\n"
                             "!11 = !DILocalVariable(name: \"z\", arg: 2, scope: !9, file: !1)\n";
  const struct {
    const char *name;
    // The triple separates o32 (mips, mipsel) from n32 and n64 (mips64, mips64el).
    const char *triple, *parameters;
    // General registers by number; rows that put a value on the stack give 64 for its first place
    // there and 65 for the next. An argument in a floating-point register counts as not known: of
    // three floats on o32, only the third has a number, 6.
    std::vector<unsigned> x, z;  ///< Empty where not known.
    // With soft float, doubles travel in general registers, so double %x, double %z expects {4, 5}
    // and {6, 7} on o32, where the same list without the attribute expects nothing.
    const char *attributes = "";
  } cases[] = {
      {"o32: long longs in pairs", "mips-unknown-elf", "i64 %x, i64 %z", {4, 5}, {6, 7}},
      {"o32: a long long after an int in the next even pair, the next on the stack",
       "mips-unknown-elf",
       "i32 %w, i64 %x, i64 %z",
       {6, 7},
       {64, 65}},
      {"o32: a double before them takes its slots",
       "mipsel-unknown-elf",
       "double %d, i64 %x, i64 %z",
       {6, 7},
       {64, 65}},
      {"n32 and n64: a slot each",
       "mips64-unknown-elf",
       "i32 %w, i64 %x, double %d, i64 %z",
       {5},
       {7}},
      {"past nine slots, on the stack",
       "mips64-unknown-elf",
       "i64 %a, i64 %b, i64 %c, i64 %d, i64 %e, i64 %f, i64 %g, i64 %x, i64 %z",
       {11},
       {64}},
      {"o32: doubles in floating-point registers",
       "mips-unknown-elf",
       "double %x, double %z",
       {},
       {}},
      {"o32: doubles behind an int in general registers, the second on the stack",
       "mips-unknown-elf",
       "i32 %w, double %x, double %z",
       {6, 7},
       {64, 65}},
      {"o32: a third float in a general register",
       "mipsel-unknown-elf",
       "float %a, float %x, float %z",
       {},
       {6}},
      {"o32: doubles of a function that takes further arguments in pairs",
       "mips-unknown-elf",
       "double %x, double %z, ...",
       {4, 5},
       {6, 7}},
      {"n32 and n64: doubles of a function that takes further arguments in floating-point "
       "registers",
       "mips64-unknown-elf",
       "double %x, double %z, ...",
       {},
       {}},
      {"o32 without a floating-point unit: doubles in pairs",
       "mips-unknown-elf",
       "double %x, double %z",
       {4, 5},
       {6, 7},
       "attributes #0 = { \"use-soft-float\"=\"true\" }\n"},
      {"n32 and n64 without a floating-point unit: a float in its slot",
       "mips64-unknown-elf",
       "i32 %w, float %x, i64 %z",
       {5},
       {6},
       "attributes #0 = { \"use-soft-float\"=\"true\" }\n"},
      {"n32 and n64: a long double before them takes two slots",
       "mips64-unknown-elf",
       "fp128 %w, i32 %x, i64 %pad, fp128 %v, i64 %z",
       {6},
       {10}},
      {"n32 and n64 without a floating-point unit: long doubles in even pairs",
       "mips64el-unknown-elf",
       "fp128 %x, i32 %w, i64 %pad, fp128 %z",
       {4, 5},
       {8, 9},
       "attributes #0 = { \"use-soft-float\"=\"true\" }\n"},
      {"after a structure passed whole, not known",
       "mips-unknown-elf",
       "{ i32, i32 } %s, i64 %x, i64 %z",
       {},
       {}},
  };
  for (const auto &row : cases) {
    // traded brings the closing brace and the metadata, so it must follow the body's start.
    // value_of writes i64 even where the row declares a double or float, so the registers can come
    // only from the parameter list.
    const std::string text = std::string("target triple = \"") + row.triple + "\"\ndefine i64 @f(" +
                             row.parameters + ") !dbg !9 {\nentry:\n" + traded + row.attributes;
    const reassigned_parameters found = parameters_given_other_values(text);
    // f must be found even in rows that expect no registers, since the trade itself is there.
    ASSERT_TRUE(found.contains("f")) << row.name;
    const auto &own = found.at("f").own_registers;
    EXPECT_EQ(own.contains(1) ? own.at(1) : std::vector<unsigned>{}, row.x) << row.name;
    EXPECT_EQ(own.contains(2) ? own.at(2) : std::vector<unsigned>{}, row.z) << row.name;
  }
}

// Bindings are counted under function:variable, where the function is the subprogram at the end of
// the scope chain: !14 lies in block !11, whose scope is !10. The key takes its name, f, and not
// its linkageName.
TEST(intermediate_text, counts_the_values_given_each_variable_by_its_function) {
  // y gets 2, once through a DIArgList and once plainly; x gets 2 from a dbg.value of !13 and a
  // dbg.declare of !16. No call binds unused, so it must be absent from the result, not present
  // with 0.
  const std::string module =
      "define i32 @f(i32 %a) !dbg !10 {\n"
      "  call void @llvm.dbg.value(metadata i32 %a, metadata !12, metadata !DIExpression()), !dbg "
      "!20\n"
      "  %x = mul i32 %a, 3\n"
      "  call void @llvm.dbg.value(metadata i32 %x, metadata !13, metadata !DIExpression()), !dbg "
      "!20\n"
      "  call void @llvm.dbg.value(metadata !DIArgList(i32 %a, i32 %x), metadata !14, metadata "
      "!DIExpression(DW_OP_LLVM_arg, 0, DW_OP_LLVM_arg, 1, DW_OP_plus, DW_OP_stack_value)), !dbg "
      "!20\n"
      "  call void @llvm.dbg.value(metadata i32 %x, metadata !14, metadata !DIExpression()), !dbg "
      "!20\n"
      "  call void @llvm.dbg.declare(metadata i32* %p, metadata !16, metadata !DIExpression()), "
      "!dbg !20\n"
      "  ret i32 %x\n"
      "}\n"
      "declare void @llvm.dbg.value(metadata, metadata, metadata)\n"
      "!10 = distinct !DISubprogram(name: \"f\", linkageName: \"_Z1fi\", scope: !1, file: !1)\n"
      "!11 = distinct !DILexicalBlock(scope: !10, file: !1, line: 3)\n"
      "!12 = !DILocalVariable(name: \"a\", arg: 1, scope: !10, file: !1, line: 2, type: !5)\n"
      "!13 = !DILocalVariable(name: \"x\", scope: !11, file: !1, line: 3, type: !5)\n"
      "!14 = !DILocalVariable(name: \"y\", scope: !11, file: !1, line: 4, type: !5)\n"
      "!15 = !DILocalVariable(name: \"unused\", scope: !10, file: !1, line: 5, type: !5)\n"
      "!16 = !DILocalVariable(name: \"x\", scope: !10, file: !1, line: 6, type: !5)\n";
  // The two variables named x in f, one in a block, are counted together.
  const variable_bindings expected = {{"f:a", 1}, {"f:x", 2}, {"f:y", 2}};
  EXPECT_EQ(variables_given_values(module), expected);
}
