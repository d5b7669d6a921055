#include <fnmatch.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The index's sort must give what a stable sort by name gives, for names that repeat, that extend
// one another, that share long stems and that hold bytes above 0x7f, at sizes on both sides of the
// point where it stops partitioning.
TEST(wildcard, index_sorts_names_as_a_stable_sort_would) {
  const std::vector<std::string> stock = {".text",
                                          ".text.",
                                          ".text.function_10",
                                          ".text.function_1",
                                          ".text.function_2",
                                          ".data",
                                          "",
                                          ".bss",
                                          "sec\xc3\xa9",
                                          "sec",
                                          "sec\x7f",
                                          "sec\xff\x01",
                                          ".text.function_100",
                                          ".a",
                                          ".b"};
  for (const size_t count : {0u, 1u, 7u, 15u, 16u, 17u, 100u, 3000u}) {
    SCOPED_TRACE(count);
    std::vector<std::string> names;
    for (size_t at = 0; at < count; ++at) {
      // Repeats of the stock names and a function's own name each, in a scrambled order.
      const size_t pick = (at * 7919) % (stock.size() + 5);
      names.push_back(pick < stock.size() ? stock[pick] : ".text.function_" + std::to_string(at));
    }
    std::vector<wild_section_index::entry> entries, expected;
    for (size_t at = 0; at < names.size(); ++at) entries.push_back({names[at], nullptr, at});
    expected = entries;
    std::ranges::stable_sort(expected, {}, &wild_section_index::entry::name);
    wild_section_index::sort_by_name(entries);
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t at = 0; at < entries.size(); ++at) {
      EXPECT_EQ(entries[at].name, expected[at].name) << at;
      EXPECT_EQ(entries[at].position, expected[at].position) << at;
    }
  }
}

}  // namespace
