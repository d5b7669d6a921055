#include <fnmatch.h>
#include <gmock/gmock.h>

#include "jov/layout/wildcard.h"

namespace {

struct wildcard_case {
  const char *pattern;
  const char *name;
  bool matches;
};

// Stars and question marks are matched without fnmatch; brackets, escapes and bytes outside ASCII
// are left to it. Each answer must be fnmatch's.
constexpr wildcard_case cases[] = {
    {"*crtbegin?.o", "/lib/crtbeginS.o", true},
    {"*crtbegin?.o", "crtbegin.o", false},
    {"*crtbegin?.o", "file_9900.o", false},
    {".text.*", ".text.", true},
    {".text.*", ".text", false},
    {".text.*_unlikely", ".text.a_unlikely_unlikely", true},
    {".text.*_unlikely", ".text.a_unlikely.b", false},
    {"*", "", true},
    {"?", "", false},
    {"a**b", "ab", true},
    {"*a*a*a", "aaaa", true},
    {"*a*a*a", "aab", false},
    {"*/x", "dir/sub/x", true},
    {"*.o", ".o", true},
    {".data.[ab]*", ".data.b1", true},
    {".data.[!ab]*", ".data.b1", false},
    {"\\*.o", "*.o", true},
    {"\\*.o", "x.o", false},
    {"sec\xc3\xa9*", "sec\xc3\xa9tion", true},
    {"sec?tion", "sec\xc3\xa9tion", false},
    {"*crtend?.o", "/a/long/path/to/the/objects/of/a/program/file_19900.o", false},
    {"*\\?x", "a?x", true},
    {"*\\?x", "a?y", false},
    {"*[ab]c", "xbc", true},
    {"*[]]", "a]", true},
    {"a[b", "a[b", true},
};

TEST(wildcard, matches_as_fnmatch_does) {
  for (const wildcard_case &test : cases) {
    SCOPED_TRACE(std::string(test.pattern) + " against " + test.name);
    EXPECT_EQ(name_matches(test.pattern, test.name), test.matches);
    EXPECT_EQ(fnmatch(test.pattern, test.name, 0) == 0, test.matches);
  }
}

}  // namespace
