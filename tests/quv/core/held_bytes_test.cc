#include <gmock/gmock.h>

#include "quv/archive/archive.h"
#include "tests/quv/core/scratch.h"

namespace {

using held_bytes = in_scratch_folder;

// A small file that gave up its descriptor keeps its bytes, and reads of them are served from
// there: they must still be each member's own, leave the handle where a read would, and stop at
// the member's end.
TEST_F(held_bytes, a_kept_archive_serves_each_member_its_own_bytes) {
  put_file("lib.a", "!<arch>\n"
                    "a/              0           0     0     644     4         `\nAAAA"
                    "b/              0           0     0     644     6         `\nBBBBCD");
  const quv_ptr archive(quv_openr("lib.a", nullptr));
  ASSERT_TRUE(quv_check_format(archive.get(), quv_archive));
  quv *first = quv_openr_next_archived_file(archive.get(), nullptr);
  ASSERT_NE(first, nullptr);
  quv *second = quv_openr_next_archived_file(archive.get(), first);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(quv_cache_close(archive.get()));
  std::filesystem::remove("lib.a");

  struct read_case {
    quv *member;
    file_ptr position;
    size_t size;
    const char *expected;  ///< Null where the read must fail.
  };
  const read_case cases[] = {
      {second, 4, 2, "CD"},   {first, 0, 4, "AAAA"},   {second, 0, 6, "BBBBCD"},
      {first, 1, 4, nullptr}, {second, 5, 2, nullptr},
  };
  for (const read_case &one : cases) {
    SCOPED_TRACE(testing::Message() << one.member->filename << " at " << one.position);
    quv_set_error(quv_error_no_error);
    const auto bytes = quv_read_transient_bytes(one.member, one.position, one.size);
    if (one.expected == nullptr) {
      EXPECT_FALSE(bytes);
      EXPECT_EQ(quv_get_error(), quv_error_file_truncated);
      continue;
    }
    ASSERT_TRUE(bytes);
    EXPECT_EQ(text_of(bytes->bytes()), one.expected);
    EXPECT_EQ(quv_tell(one.member), one.position + static_cast<file_ptr>(one.size));
    EXPECT_EQ(quv_get_error(), quv_error_no_error);
  }
}

}  // namespace
