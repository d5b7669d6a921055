/*
 * Runs without_unaccessed_globals over small LLVM modules and checks whether the definition of @g
 * loses its !dbg attachment. Each row gives that definition and the body of @f, and the loop
 * builds the rest of the module around them. The first line of the result is judged against the
 * row, and all later lines must come back unchanged.
 */
#include "platform/tovic/unaccessed_globals.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(unaccessed_globals, takes_the_address_off_only_where_no_code_reaches_the_memory) {
  const struct {
    const char *name;
    const char *definition;  ///< Of @g, described by !7.
    const char *body;        ///< Statements of `define i32 @f(i32* %p)`.
    bool taken_off;
  } cases[] = {
      {"its address only compared", "@g = internal global i32 5, align 4, !dbg !7",
       "  %c = icmp eq i32* %p, @g\n"
       "  call void @llvm.dbg.value(metadata i32* @g, metadata !9, metadata !DIExpression())\n",
       true},
      {"read", "@g = internal global i32 5, align 4, !dbg !7", "  %v = load i32, i32* @g\n", false},
      {"its address stored", "@g = internal global i32 5, align 4, !dbg !7",
       "  store i32* @g, i32** @q, align 4\n", false},
      {"its address passed", "@g = internal global i32 5, align 4, !dbg !7",
       "  %r = call i32 @h(i32* @g)\n", false},
      {"another whose name begins with its own read", "@g = internal global i32 5, !dbg !7",
       "  %c = icmp eq i32* %p, @g\n  %v = load i32, i32* @g.1\n", true},
      {"named in another variable's first value", "@g = internal global i32 5, align 4, !dbg !7",
       "  %c = icmp eq i32* %p, @g\n", false},
      {"constant", "@g = internal constant i32 5, align 4, !dbg !7", "  %c = icmp eq i32* %p, @g\n",
       false},
      {"seen outside the unit", "@g = dso_local global i32 5, align 4, !dbg !7",
       "  %c = icmp eq i32* %p, @g\n", false},
  };
  for (const auto &row : cases) {
    // The row is recognised by its name, so the two strings must stay equal. In it the first value
    // of @q holds the address of @g. In the others @q is null and @g.1 exists for the row that
    // loads from it.
    const std::string others = std::string(row.name) == "named in another variable's first value"
                                   ? "@q = global i32* @g, align 4\n"
                                   : "@q = global i32* null, align 4\n@g.1 = global i32 0\n";
    const std::string text = std::string(row.definition) + "\n" + others +
                             "define i32 @f(i32* %p) {\nentry:\n" + row.body +
                             "  ret i32 0\n}\n!7 = !DIGlobalVariableExpression(var: !8)\n";
    const std::string result = without_unaccessed_globals(text);
    // The text begins with the definition, so the first line of the result is the one for @g.
    const std::string definition = result.substr(0, result.find('\n'));
    EXPECT_EQ(definition.find("!dbg") == std::string::npos, row.taken_off) << row.name;
    // Nothing but the attachment changes.
    EXPECT_EQ(result.substr(result.find('\n')), text.substr(text.find('\n'))) << row.name;
  }
}

}  // namespace
