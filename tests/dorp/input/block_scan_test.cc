// The scans that read source text sixteen bytes at a time must stop where the byte-by-byte loops
// stop: at each place in a block, in either half of it, and in the short piece at the end.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "dorp/input/block_scan.h"
#include "dorp/input/cursor.h"

namespace {

const char *first_stop(const char *at, const char *end, const std::string &stops) {
  while (at != end && stops.find(*at) == std::string::npos) ++at;
  return at;
}

TEST(block_scan, stops_at_the_first_marked_character_or_before_the_last_short_piece) {
  const std::string stops = "\n;\"";
  const auto marks = [](auto c) { return (c == '\n') | (c == ';') | (c == '"'); };
  for (size_t length = 0; length <= 40; ++length) {
    for (size_t stop = 0; stop <= length; ++stop) {
      std::string text(length, 'x');
      if (stop < length) text[stop] = stops[stop % stops.size()];
      const char *const end = text.data() + text.size();
      const char *const found = skip_blocks_without(text.data(), end, marks);
      const char *const expected = first_stop(text.data(), end, stops);
      if (expected - text.data() < static_cast<ptrdiff_t>(length - length % 16)) {
        EXPECT_EQ(found, expected) << length << ' ' << stop;
      } else {
        // Only whole blocks are read; the caller's loop goes on from the last short piece.
        EXPECT_LE(found, expected) << length << ' ' << stop;
        EXPECT_LT(end - found, 16) << length << ' ' << stop;
      }
    }
  }
}

TEST(block_scan, finds_the_end_of_a_statement_as_the_byte_by_byte_loop_does) {
  const std::string ends[] = {"\n", ";", std::string(1, '\0')};
  for (size_t length = 0; length <= 40; ++length) {
    for (const std::string &end : ends) {
      for (const char *const inside : {"", "\"a;b\"", "\\x"}) {
        std::string text = std::string(length, 'a') + inside + end + "tail of the run\n";
        text.push_back('\0');
        char *const start = text.data();
        const char *const limit = text.data() + text.size() - 1;
        EXPECT_EQ(find_end_of_line(start, limit), find_end_of_line(start))
            << length << ' ' << inside;
      }
    }
  }
}

}  // namespace
