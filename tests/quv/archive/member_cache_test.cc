// Members are opened once, by the place of their header, and kept until the archive is closed.

#include <gmock/gmock.h>

#include "quv/archive/archive_data.h"
#include "tests/quv/core/scratch.h"

namespace {

using member_cache = in_scratch_folder;

// A place that holds no member header is asked about as often as it is named, and is never kept
// as if it were a member: closing the archive closes only what was opened.
TEST_F(member_cache, keeps_what_opened_and_nothing_for_what_did_not) {
  const quv_ptr archive = open_two_member_archive();
  ASSERT_TRUE(quv_check_format(archive.get(), quv_archive));
  constexpr file_ptr first = 8, second = 8 + 60 + 4, nowhere = 9;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    quv_set_error(quv_error_no_error);
    EXPECT_EQ(_quv_get_elt_at_filepos(archive.get(), nowhere), nullptr);
    EXPECT_EQ(quv_get_error(), quv_error_malformed_archive);
  }
  quv *a = _quv_get_elt_at_filepos(archive.get(), first);
  quv *b = _quv_get_elt_at_filepos(archive.get(), second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(a->filename, "a");
  EXPECT_STREQ(b->filename, "b");
  EXPECT_EQ(_quv_get_elt_at_filepos(archive.get(), first), a);
  EXPECT_EQ(archive_data_of(archive.get())->member_cache.size(), 2u);
}

}  // namespace
