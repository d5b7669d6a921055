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

// Where nothing holds the bytes, each read has a buffer of its own for as long as it is kept,
// though buffers let go serve the reads that follow.
TEST_F(held_bytes, reads_kept_at_once_keep_their_own_bytes) {
  const quv_ptr file = open_text("abcdefghijklmnopqrstuvwxyz");
  std::optional<quv_transient_bytes> early = quv_read_transient_bytes(file.get(), 0, 20);
  ASSERT_TRUE(early);
  {
    const auto small = quv_read_transient_bytes(file.get(), 20, 3);
    const auto large = quv_read_transient_bytes(file.get(), 1, 25);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(text_of(small->bytes()), "uvw");
    EXPECT_EQ(text_of(large->bytes()), "bcdefghijklmnopqrstuvwxyz");
  }
  EXPECT_EQ(text_of(early->bytes()), "abcdefghijklmnopqrst");
  early.reset();
  for (const auto &[position, expected] : {std::pair<file_ptr, std::string_view>{2, "cdefghij"},
                                           {24, "yz"},
                                           {0, "abcdefghijklmnopqrstuvwxyz"}}) {
    const auto again = quv_read_transient_bytes(file.get(), position, expected.size());
    ASSERT_TRUE(again);
    EXPECT_EQ(text_of(again->bytes()), expected);
  }
}

}  // namespace
