/*
 * Checks when without_partly_needed_values replaces the value in a debug description with undef.
 * Each row supplies statements for a small LLVM function, the test wraps them in a definition of
 * @f, and the result is searched for an undefined description of !9. The test then puts the
 * original value back and compares the whole text, so any other change to the module fails too.
 */
#include "platform/tovic/unneeded_bits.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One row of the table. The body may also close @f, add metadata and open a second function,
// because the test only puts a header before it and a closing brace after it.
struct description_case {
  const char *name;
  const char *body;  ///< Statements of `define i16 @f(i64 %p, i32 %a, i32 %b)`, described by !1.
  bool left_out;     ///< Whether the description of !9 becomes undefined.
};

// Most rows end in a truncation to i16, which needs only bits 0 to 15 of its operand. With the
// mask 255 the kept bits 0 to 7 are all needed, and the description goes. The mask -61441 is
// 0xffff0fff, which also keeps bits 16 to 31 that nothing needs, and there the description stays.
// A volatile store needs the whole value. In the parameter rows, arg: 2 is %a, since LLVM counts
// arguments from 1, and scope !1 is @f itself while !2 is not.
const description_case description_cases[] = {
    {"halves traded, the high one unneeded",
     "  %or = lshr i64 %p, 32, !dbg !7\n"
     "  call void @llvm.dbg.value(metadata i64 %or, metadata !9, metadata !DIExpression()), !dbg "
     "!8\n"
     "  %t = trunc i64 %or to i16\n"
     "  ret i16 %t\n",
     true},
    {"the order of a value's uses is no use",
     "  %or = lshr i64 %p, 32\n"
     "  call void @llvm.dbg.value(metadata i64 %or, metadata !9, metadata !DIExpression())\n"
     "  %s = add i64 %or, %p\n"
     "  %t = trunc i64 %s to i16\n"
     "  ret i16 %t\n"
     "  uselistorder i64 %or, { 1, 0 }\n",
     true},
    {"the same shift needed whole",
     "  %or = lshr i64 %p, 32, !dbg !7\n"
     "  call void @llvm.dbg.value(metadata i64 %or, metadata !9, metadata !DIExpression()), !dbg "
     "!8\n"
     "  store volatile i64 %or, i64* @g\n"
     "  ret i16 0\n",
     false},
    {"a sum round a loop made of the shifted value",
     "entry:\n"
     "  %or = lshr i64 %p, 32\n"
     "  br label %loop\n"
     "loop:\n"
     "  %sum = phi i64 [ 0, %entry ], [ %add, %loop ]\n"
     "  %mul = mul i64 %sum, 7\n"
     "  %add = add i64 %mul, %or\n"
     "  call void @llvm.dbg.value(metadata i64 %add, metadata !9, metadata !DIExpression())\n"
     "  %c = icmp eq i32 %a, 0\n"
     "  br i1 %c, label %loop, label %out\n"
     "out:\n"
     "  %t = trunc i64 %add to i16\n"
     "  ret i16 %t\n",
     true},
    {"a zero extension whose high bits are unneeded",
     "  %e = zext i32 %a to i64\n"
     "  call void @llvm.dbg.value(metadata i64 %e, metadata !9, metadata !DIExpression())\n"
     "  %t = trunc i64 %e to i16\n"
     "  ret i16 %t\n",
     true},
    {"a signed extension is as the source made it",
     "  %e = sext i32 %a to i64\n"
     "  call void @llvm.dbg.value(metadata i64 %e, metadata !9, metadata !DIExpression())\n"
     "  %t = trunc i64 %e to i16\n"
     "  ret i16 %t\n",
     false},
    {"a mask that keeps unneeded bits was not shrunk",
     "  %m = and i32 %a, -61441\n"
     "  call void @llvm.dbg.value(metadata i32 %m, metadata !9, metadata !DIExpression())\n"
     "  %t = trunc i32 %m to i16\n"
     "  ret i16 %t\n",
     false},
    {"a mask that keeps only needed bits",
     "  %m = and i32 %a, 255\n"
     "  call void @llvm.dbg.value(metadata i32 %m, metadata !9, metadata !DIExpression())\n"
     "  %t = trunc i32 %m to i16\n"
     "  ret i16 %t\n",
     true},
    {"a local described by an argument whose high half nothing reads",
     "  call void @llvm.dbg.value(metadata i32 %a, metadata !9, metadata !DIExpression())\n"
     "  %t = trunc i32 %a to i16\n"
     "  ret i16 %t\n",
     true},
    {"a parameter described by its own argument, whatever is read of it",
     "  call void @llvm.dbg.value(metadata i32 %a, metadata !9, metadata !DIExpression())\n"
     "  %t = trunc i32 %a to i16\n"
     "  ret i16 %t\n"
     "}\n"
     "!9 = !DILocalVariable(name: \"a\", arg: 2, scope: !1)\n"
     "define void @g() {\n",
     false},
    {"a parameter described by its own argument again, after the source gives it another value",
     "  call void @llvm.dbg.value(metadata i32 %a, metadata !9, metadata !DIExpression())\n"
     "  call void @llvm.dbg.value(metadata i32 %a, metadata !9, metadata !DIExpression())\n"
     "  %t = trunc i32 %a to i16\n"
     "  ret i16 %t\n"
     "}\n"
     "!9 = !DILocalVariable(name: \"a\", arg: 2, scope: !1)\n"
     "define void @g() {\n",
     true},
    {"a parameter described by an argument in the same place of another function's list",
     "  call void @llvm.dbg.value(metadata i32 %a, metadata !9, metadata !DIExpression())\n"
     "  %t = trunc i32 %a to i16\n"
     "  ret i16 %t\n"
     "}\n"
     "!9 = !DILocalVariable(name: \"v\", arg: 2, scope: !2)\n"
     "define void @g() {\n",
     true},
    {"a sum of arguments returned narrowed",
     "  %s = add nsw i32 %a, %b\n"
     "  call void @llvm.dbg.value(metadata i32 %s, metadata !9, metadata !DIExpression())\n"
     "  %t = trunc i32 %s to i16\n"
     "  ret i16 %t\n",
     false},
    {"a fragment of the variable's width is judged as a whole value",
     "  %or = lshr i64 %p, 32\n"
     "  call void @llvm.dbg.value(metadata i64 %or, metadata !9, metadata "
     "!DIExpression(DW_OP_LLVM_fragment, 64, 64))\n"
     "  %t = trunc i64 %or to i16\n"
     "  ret i16 %t\n",
     true},
    {"a description that computes something of such a value",
     "  %or = lshr i64 %p, 32\n"
     "  call void @llvm.dbg.value(metadata i64 %or, metadata !9, metadata "
     "!DIExpression(DW_OP_plus_uconst, 1, DW_OP_stack_value))\n"
     "  %t = trunc i64 %or to i16\n"
     "  ret i16 %t\n",
     true},
    {"a description that computes something of a value needed whole",
     "  %or = lshr i64 %p, 32\n"
     "  call void @llvm.dbg.value(metadata i64 %or, metadata !9, metadata "
     "!DIExpression(DW_OP_plus_uconst, 1, DW_OP_stack_value))\n"
     "  store volatile i64 %or, i64* @g\n"
     "  ret i16 0\n",
     false},
    {"a use after a shift by an unknown amount needs every bit",
     "  %or = lshr i64 %p, 32\n"
     "  call void @llvm.dbg.value(metadata i64 %or, metadata !9, metadata !DIExpression())\n"
     "  %n = zext i32 %a to i64\n"
     "  %s = lshr i64 %or, %n\n"
     "  %t = trunc i64 %s to i16\n"
     "  ret i16 %t\n",
     false},
};

// Holds no state of its own. It ties the rows to the test, which reads the current one through
// GetParam().
class description : public testing::TestWithParam<description_case> {};

TEST_P(description, is_left_out_only_where_reshaped) {
  // The last brace closes whichever function is open. Three rows end @f themselves, define !9 and
  // open @g, so there it closes @g.
  const std::string text =
      std::string("define i16 @f(i64 %p, i32 %a, i32 %b) !dbg !1 {\n") + GetParam().body + "}\n";
  const std::string result = without_partly_needed_values(text);
  // The described value is an i64 in some rows and an i32 in others, so either undefined form
  // counts.
  const bool left_out = result.find("metadata i64 undef, metadata !9") != std::string::npos ||
                        result.find("metadata i32 undef, metadata !9") != std::string::npos;
  EXPECT_EQ(left_out, GetParam().left_out) << result;
  // Nothing but the description changes.
  std::string restored = result;
  // Undoes the expected change by taking the described value from the input. Only one undefined
  // description of each type is put back, so in the row that describes %a twice the comparison
  // also fails if both were made undefined.
  for (const char *type : {"i64", "i32"}) {
    const std::string undefined = std::string("metadata ") + type + " undef, metadata !9";
    if (size_t at = restored.find(undefined); at != std::string::npos) {
      // The first description with a named value of this type is taken as the original, so a row
      // must not describe another variable with the same type before !9.
      const size_t original = text.find(std::string("metadata ") + type + " %");
      const size_t end = text.find(", metadata !9", original);
      // The 13 is the length of ", metadata !9", which the undefined text includes as well. For an
      // i64 %or, the piece copied back is "metadata i64 %or, metadata !9".
      restored.replace(at, undefined.size(), text.substr(original, end - original + 13));
    }
  }
  EXPECT_EQ(restored, text);
}

INSTANTIATE_TEST_SUITE_P(unneeded_bits, description, testing::ValuesIn(description_cases),
                         [](const testing::TestParamInfo<description_case> &info) {
                           // GoogleTest allows only letters, digits and underscores in these names
                           // and wants each to be unique, so two rows must not differ in
                           // punctuation alone.
                           std::string name = info.param.name;
                           // The cast matters because isalnum is undefined for a negative char.
                           for (char &c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
