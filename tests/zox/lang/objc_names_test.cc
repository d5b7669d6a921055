// Encoded Objective-C method names, and the method specifications of breakpoint locations.

#include <gtest/gtest.h>

#include "zox/lang/objc/objc_lang.h"

namespace {

// Pins the encoding as a kind letter, a class, a category that may be empty, and a selector in
// which underscores stand for colons. In "_c_Shape_Drawing_drawAt_with_" the 'c' gives '+',
// Drawing is the category, and "drawAt_with_" becomes "drawAt:with:".
TEST(objc_names, decodes_encoded_methods) {
  struct row {
    const char *mangled, *demangled;
  };
  const row rows[] = {
      {"_i_Shape__area", "-[Shape area]"},
      {"_c_Shape_Drawing_drawAt_with_", "+[Shape(Drawing) drawAt:with:]"},
      {"_i_Foo__bar_baz_", "-[Foo bar:baz:]"},
      {"_i__Private__init", "-[_Private init]"},
      {"_i_Foo___hidden", "-[Foo hidden]"},
  };
  // The fallback text lets a name that fails to decode show up as a mismatch instead of reading an
  // empty optional.
  for (const row &each : rows)
    EXPECT_EQ(objc_demangle(each.mangled, 0).value_or("<none>"), each.demangled) << each.mangled;
  // Near misses must be refused: no category separator after the class, no selector after the
  // category, an unknown kind letter.
  for (const char *plain : {"main", "_i_Foo", "_i_Foo_Category", "_x_Foo__bar", "_i"})
    EXPECT_FALSE(objc_demangle(plain, 0)) << plain;
}

TEST(objc_names, parses_method_specifications) {
  std::string_view text = "'-[Foo bar: baz:]' if x";
  std::optional<objc_method_spec> method = parse_method(text);
  ASSERT_TRUE(method);
  EXPECT_EQ(method->kind, '-');
  EXPECT_EQ(method->class_name, "Foo");
  EXPECT_FALSE(method->category);
  EXPECT_EQ(method->selector, "bar:baz:");
  // The end lies past the closing quote and the blank after it, at 19 here, so a caller can go on
  // with the condition.
  EXPECT_EQ(text.substr(method->end), "if x");

  method = parse_method("+[Shape (Drawing) drawAt:with:]");
  ASSERT_TRUE(method);
  EXPECT_EQ(method->kind, '+');
  EXPECT_EQ(method->class_name, "Shape");
  EXPECT_EQ(method->category.value_or("<none>"), "Drawing");
  EXPECT_EQ(method->selector, "drawAt:with:");

  // A missing sign is accepted and reported as kind 0.
  method = parse_method("[Foo bar]");
  ASSERT_TRUE(method);
  EXPECT_EQ(method->kind, 0);

  EXPECT_FALSE(parse_method("-[Foo bar"));
  EXPECT_FALSE(parse_method("'-[Foo bar]"));
  EXPECT_FALSE(parse_method("Foo bar]"));
}

TEST(objc_names, parses_selectors) {
  std::optional<objc_method_spec> selector = parse_selector("  set: to: ");
  ASSERT_TRUE(selector);
  EXPECT_EQ(selector->selector, "set:to:");
  // All 11 characters are consumed, the trailing blank included, while the stored selector loses
  // its blanks.
  EXPECT_EQ(selector->end, 11u);

  selector = parse_selector("'count' rest");
  ASSERT_TRUE(selector);
  EXPECT_EQ(selector->selector, "count");

  EXPECT_FALSE(parse_selector("a;b"));
}

}  // namespace
