// Patterns over symbol names: a plain piece of a name and a real expression must agree with
// what the expression library says about the same text.

#include "zox/symtab/name_pattern.h"

#include <gtest/gtest.h>

#include "zox/base/exceptions.h"

namespace {

// Gives the reference answer from the POSIX library. Without REG_EXTENDED the pattern is a basic
// expression, and REG_NOSUB will do because the match positions are not used.
bool library_matches(const char *pattern, const char *name) {
  regex_t compiled;
  EXPECT_EQ(regcomp(&compiled, pattern, REG_NOSUB), 0) << pattern;
  const bool matched = regexec(&compiled, name, 0, nullptr, 0) == 0;
  regfree(&compiled);
  return matched;
}

TEST(name_pattern, agrees_with_the_expression_library) {
  // In a basic expression a bare +, ?, |, parenthesis or brace stands for itself, so "a+" finds
  // "a+" but not "aa". Several patterns are plain text that merely looks like an expression, and
  // others put ^ or $ where it may not be an anchor.
  const char *const patterns[] = {
      "f7",        "",           "7",    "main",   "f7$",         "^f7", "f.7",      "f7*",
      "f[7]",      "a\\+",       "a+",   "a?",     "a|b",         "(a)", "a{2}",     "x+y",
      "operator+", "operator()", "::",   "~A",     "ab c",        "F7",  "a\\(b\\)", "$",
      "^",         "f7f7",       "^f7$", "^$",     "^a+$",        "^::", "~A$",      "$$",
      "^^f7",      "f7^",        "$f7",  "^f7\\$", "^operator()$"};
  const char *const names[] = {"f7",         "f70",   "af7",  "f77", "F7",     "f",   "",
                               "a+",         "aa",    "a|b",  "(a)", "a{2}",   "x+y", "operator+",
                               "operator()", "A::~A", "ab c", "b",   "f7f7f7", "af.7"};
  for (const char *pattern : patterns) {
    name_pattern compiled{std::string_view(pattern)};
    for (const char *name : names)
      EXPECT_EQ(compiled.matches(name), library_matches(pattern, name))
          << "pattern \"" << pattern << "\" name \"" << name << "\"";
  }
}

TEST(name_pattern, no_pattern_matches_everything_and_a_bad_one_is_an_error) {
  // No pattern at all is a different input from the empty pattern in the list above.
  name_pattern everything{std::nullopt};
  EXPECT_TRUE(everything.matches(""));
  EXPECT_TRUE(everything.matches("anything"));
  try {
    name_pattern bad{std::string_view("f[7"), name_pattern::report::message_and_pattern};
    FAIL() << "a pattern with an open bracket compiled";
  } catch (const zox_error &e) {
    // The library's own reason stands between the two pieces checked, and its wording varies by
    // platform, so it is left out of the comparison.
    EXPECT_NE(std::string(e.what()).find("Invalid regexp ("), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("): f[7"), std::string::npos) << e.what();
  }
}

}  // namespace
