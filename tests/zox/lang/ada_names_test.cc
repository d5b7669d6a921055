// Ada's encoded names: decoding, the suffixes a lookup accepts after a name, and wild matching
// by last components.

#include <gtest/gtest.h>

#include <string>

#include "zox/lang/ada/ada_lang.h"

namespace {

TEST(ada_names, decode) {
  // A name that cannot be decoded comes back in angle brackets, and one already in brackets gets
  // no second pair. An upper-case letter in an ordinary component is enough to refuse it, as in
  // pkg__Upper. Overload numbers and the block part B_12 vanish from the result.
  const struct {
    const char *encoded, *decoded;
  } cases[] = {
      {"pkg__proc", "pkg.proc"},
      {"_ada_main", "main"},
      {"pkg__Oadd", "pkg.\"+\""},
      {"foo__2", "foo"},
      {"foo$3", "foo"},
      {"pkg__taskTKB", "pkg.task"},
      {"pkg__blk__B_12__x", "pkg.blk.x"},
      {"foo___XVE", "foo"},
      {"_hidden", "<_hidden>"},
      {"pkg__Upper", "<pkg__Upper>"},
      {"<already>", "<already>"},
      {"foo___Y", "<foo___Y>"},
      {"fooXbn", "foo"},
      {"fooXbq", "<fooXbq>"},
      {"pkg__entry_E12b", "pkg.entry"},
      {"pkg__Oexpon__2", "pkg.\"**\""},
  };
  for (const auto &c : cases) EXPECT_EQ(ada_decode(c.encoded), c.decoded) << c.encoded;
}

TEST(ada_names, wild_match_by_last_components) {
  // The name sought must be a whole last component: pkg__myproc ends in the right letters but does
  // not match. The components before it count too, as pkg__Proc__proc shows.
  const struct {
    const char *linkage;
    bool matches;
  } cases[] = {
      {"pkg__proc", true},   {"pkg__proc__2", true}, {"_ada_proc", true},
      {"proc.3", true},      {"proc", true},         {"proc___XR_x___XE", true},
      {"pkg__procx", false}, {"pkg__myproc", false}, {"pkg__Proc__proc", false},
      {"proc___XRT", false}, {"proc_E2x", false},    {"pkg__proc_E12b", true},
  };
  for (const auto &c : cases) EXPECT_EQ(wild_match("proc", c.linkage), c.matches) << c.linkage;
}

TEST(ada_names, full_match_takes_the_main_procedure_form) {
  EXPECT_TRUE(ada_full_match("pkg__proc__3", "pkg__proc"));
  EXPECT_TRUE(ada_full_match("_ada_pkg__proc", "pkg__proc"));
  EXPECT_FALSE(ada_full_match("pkg__procs", "pkg__proc"));
  // Leading components are not skipped as in wild matching; only the _ada_ prefix may come before
  // the name.
  EXPECT_FALSE(ada_full_match("other__pkg__proc", "pkg__proc"));
}

TEST(ada_names, fold) {
  EXPECT_EQ(ada_fold_name("Pkg.Proc"), "pkg.proc");
  // Quotes keep the case of the text and are themselves dropped.
  EXPECT_EQ(ada_fold_name("'Exact'"), "Exact");
  // A lone apostrophe leaves nothing rather than running past the text.
  EXPECT_EQ(ada_fold_name("'"), "");
}

TEST(ada_names, field_names) {
  EXPECT_TRUE(field_name_match("x___XVL", "x"));
  EXPECT_TRUE(field_name_match("x", "x"));
  // The ___XVN suffix marks a variant part named after its discriminant, so asking for kind must
  // not find the variant part instead.
  EXPECT_FALSE(field_name_match("kind___XVN", "kind"));
  EXPECT_FALSE(field_name_match("xy", "x"));
}

}  // namespace
