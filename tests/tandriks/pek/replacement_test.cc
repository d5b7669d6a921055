#include "tandriks/pek/replacement.h"

#include <gtest/gtest.h>

#include "tests/quv/core/scratch.h"

namespace {

using replacement = in_scratch_folder;

/// Puts an archive in the place of `name` as the archiver does: written in full beside it, then
/// renamed over it, or copied into it where it has other names.
auto replace_archive(const std::string &name) {
  return [name](const std::string &text) {
    std::unique_ptr<unfinished_file> beside = make_unfinished_tempname(name);
    ASSERT_NE(beside, nullptr);
    std::ofstream(beside->path()) << text;
    ASSERT_TRUE(smart_rename(*beside, name));
  };
}

TEST_F(replacement, an_archive_replaced_or_copied_into_is_read_anew_by_the_same_process) {
  put_file("lib.a", "first");
  EXPECT_EQ(read_after_rewrite("lib.a", "first", "other", replace_archive("lib.a")), "other");
  std::filesystem::create_hard_link("lib.a", "twin.a");
  EXPECT_EQ(read_after_rewrite("lib.a", "first", "other", replace_archive("lib.a")), "other");
  EXPECT_EQ(read_after_rewrite("twin.a", "first", "other", replace_archive("lib.a")), "other");
  EXPECT_EQ(std::filesystem::hard_link_count("lib.a"), 2u);
}

}  // namespace
