#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <tuple>

#include "pallum/bytes.h"
#include "quv/archive/archive.h"
#include "quv/core/io.h"
#include "quv/core/read_ahead.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "tests/quv/core/scratch.h"

namespace {

using held_bytes = in_scratch_folder;

void give_up(quv *file, ufile_ptr offset, size_t size) {
  const quv_byte_range gone{offset, size};
  quv_give_up_held_bytes(file, std::span(&gone, 1));
}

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
  // Checks and copies give the same verdicts, and leave the handle where a read would.
  for (const read_case &one : cases) {
    SCOPED_TRACE(testing::Message() << one.member->filename << " at " << one.position);
    quv_set_error(quv_error_no_error);
    EXPECT_EQ(quv_file_holds(one.member, one.position, one.size), one.expected != nullptr);
    std::string copy(one.size, '?');
    const bool read = quv_read_at(one.member, one.position,
                                  {reinterpret_cast<quv_byte *>(copy.data()), one.size});
    if (one.expected == nullptr) {
      EXPECT_FALSE(read);
      EXPECT_EQ(quv_get_error(), quv_error_file_truncated);
      continue;
    }
    EXPECT_TRUE(read);
    EXPECT_EQ(copy, one.expected);
    EXPECT_EQ(quv_tell(one.member), one.position + static_cast<file_ptr>(one.size));
  }
}

/// A 32-bit MIPS relocatable object, made a field at a time.
struct object_image {
  struct section_header {
    uint32_t name, type, flags, offset, size, link, info, entsize;
  };

  object_image(size_t size, byte_order order) : bytes(size, '\0'), order(order) {}

  template <typename value_type>
  void put(size_t offset, value_type value) {
    store<value_type>(reinterpret_cast<quv_byte *>(bytes.data()) + offset, value, order);
  }

  /// With `count` section headers at `table_offset`, the one at `names` naming them.
  void put_file_header(uint32_t flags, uint32_t table_offset, uint16_t count, uint16_t names) {
    bytes.replace(0, 7,
                  order == byte_order::big ? "\x7f"
                                             "ELF\x01\x02\x01"
                                           : "\x7f"
                                             "ELF\x01\x01\x01");
    put(16, uint16_t{1});  // A relocatable object,
    put(18, uint16_t{8});  // for MIPS.
    put(20, uint32_t{1});
    put(32, table_offset);
    put(36, flags);
    put(40, uint16_t{52});
    put(46, uint16_t{40});
    put(48, count);
    put(50, names);
  }

  void put_section_header(uint32_t table_offset, size_t index, const section_header &header) {
    const size_t at = table_offset + index * 40;
    for (const auto &[field, value] : {std::pair{0, header.name},
                                       {4, header.type},
                                       {8, header.flags},
                                       {16, header.offset},
                                       {20, header.size},
                                       {24, header.link},
                                       {28, header.info},
                                       {32, 1u},
                                       {36, header.entsize}}) {
      put(at + field, value);
    }
  }

  std::string bytes;
  byte_order order;
};

// An object with one symbol, whose name table of 4 bytes, "\0foo", lacks its final NUL and is
// followed by other bytes in the file.
std::string object_with_unended_name_table() {
  object_image image(280, byte_order::little);
  image.put_file_header(0, 120, 4, 3);  // Four section headers, the last naming them.
  image.bytes.replace(52, 8, std::string("\0fooXY\0", 8));
  image.bytes.replace(60, 27, std::string("\0.symtab\0.strtab\0.shstrtab\0", 27));
  image.put(88 + 16, uint32_t{1});  // The symbol "foo", global and absolute.
  image.put(88 + 28, uint8_t{0x10});
  image.put(88 + 30, uint16_t{0xfff1});
  image.put_section_header(
      120, 1,
      {.name = 1, .type = 2, .offset = 88, .size = 32, .link = 2, .info = 1, .entsize = 16});
  image.put_section_header(120, 2, {.name = 9, .type = 3, .offset = 52, .size = 4});
  image.put_section_header(120, 3, {.name = 17, .type = 3, .offset = 60, .size = 27});
  return image.bytes;
}

// A name table the file keeps is read where it is only if its last name ends inside it; a name
// cut off by the table's end still ends there.
TEST_F(held_bytes, a_kept_name_table_ends_its_last_name_at_its_end) {
  put_file("o.o", object_with_unended_name_table());
  const quv_ptr file(quv_openr("o.o", nullptr));
  ASSERT_TRUE(quv_check_format(file.get(), quv_object));
  ASSERT_TRUE(quv_cache_close(file.get()));
  std::filesystem::remove("o.o");
  ASSERT_TRUE(quv_held_bytes(file.get(), 52, 4));
  const std::optional<quv_symbol_table> symbols = quv_canonicalize_symtab(file.get());
  ASSERT_TRUE(symbols);
  ASSERT_EQ(symbols->size(), 1u);
  EXPECT_STREQ((*symbols)[0]->name, "foo");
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

// Bytes given up in the middle of a file kept whole are read from the file again; those before
// and after stay held where they were read, as views.
TEST_F(held_bytes, bytes_given_up_are_read_again_and_the_rest_stay_held) {
  put_file("f", "0123456789abcdefghij");
  quv_read_ahead ahead({"f"}, 1, quv_read_ahead_use::laid_out_parts);
  ahead.finish();
  const quv_ptr file(quv_openr("f", nullptr));
  ASSERT_TRUE(file);
  ASSERT_TRUE(quv_held_bytes(file.get(), 0, 20));
  give_up(file.get(), 5, 5);
  struct read_case {
    file_ptr position;
    size_t size;
    const char *expected;  ///< Null where the read must fail.
    bool held;
  };
  const read_case cases[] = {
      {0, 5, "01234", true},
      {10, 10, "abcdefghij", true},
      {12, 3, "cde", true},
      {3, 4, "3456", false},
      {6, 2, "67", false},
      {4, 8, "456789ab", false},
      {0, 20, "0123456789abcdefghij", false},
      {18, 3, nullptr, false},
  };
  for (const read_case &one : cases) {
    SCOPED_TRACE(testing::Message() << one.size << " at " << one.position);
    const auto held = quv_held_bytes(file.get(), one.position, one.size);
    EXPECT_EQ(held.has_value(), one.held);
    if (held) {
      EXPECT_EQ(text_of(*held), one.expected);
    }
    quv_set_error(quv_error_no_error);
    std::string copy(one.size, '?');
    const bool read = quv_read_at(file.get(), one.position,
                                  {reinterpret_cast<quv_byte *>(copy.data()), one.size});
    EXPECT_EQ(read, one.expected != nullptr);
    if (one.expected != nullptr) {
      EXPECT_EQ(copy, one.expected);
      EXPECT_EQ(quv_tell(file.get()), one.position + static_cast<file_ptr>(one.size));
    } else {
      EXPECT_EQ(quv_get_error(), quv_error_file_truncated);
    }
  }
  EXPECT_EQ(quv_get_size(file.get()), 20u);
}

// Bytes lent are held like the rest until the loan ends, with all the file's bytes while it lasts,
// and then read from the file like those given up; the bytes kept stay where they were lent out.
// Only a file read for tables read once lends: any other keeps what it was to lend.
TEST_F(held_bytes, bytes_lent_are_held_until_the_loan_ends) {
  const std::string text = "0123456789abcdefghijklmnopqrstuvwxyz";
  const quv_byte_range gone[] = {{5, 5}};
  // Out of order, touching the gap and each other, and one past the end, which is kept.
  const quv_byte_range lent[] = {{30, 3}, {10, 3}, {13, 2}, {20, 2}, {34, 9}};
  struct use_case {
    quv_read_ahead_use use;
    bool lends;
  };
  for (const use_case one : {use_case{quv_read_ahead_use::laid_out_parts_tables_once, true},
                             use_case{quv_read_ahead_use::laid_out_parts, false}}) {
    SCOPED_TRACE(one.lends ? "lending" : "keeping");
    put_file("f", text);
    quv_read_ahead ahead({"f"}, 1, one.use);
    ahead.finish();
    const quv_ptr file(quv_openr("f", nullptr));
    ASSERT_TRUE(file);
    quv_give_up_held_bytes(file.get(), gone, lent);
    const auto kept = quv_held_bytes(file.get(), 22, 8);
    ASSERT_TRUE(kept);
    const auto check = [&](bool loan_ended) {
      const bool on_loan = one.lends && !loan_ended;
      const bool lent_held = on_loan || !one.lends;
      for (const auto &[offset, size, held] : {std::tuple{0, 5, true},
                                               {5, 5, on_loan},
                                               {10, 5, lent_held},
                                               {15, 5, true},
                                               {20, 2, lent_held},
                                               {22, 8, true},
                                               {30, 3, lent_held},
                                               {33, 3, true},
                                               {28, 4, lent_held},
                                               {0, 36, on_loan}}) {
        SCOPED_TRACE(testing::Message() << size << " at " << offset);
        const auto bytes = quv_held_bytes(file.get(), offset, size);
        EXPECT_EQ(bytes.has_value(), held);
        if (bytes) {
          EXPECT_EQ(text_of(*bytes), text.substr(offset, size));
        }
        std::string copy(size, '?');
        ASSERT_TRUE(quv_read_at(file.get(), offset,
                                {reinterpret_cast<quv_byte *>(copy.data()), copy.size()}));
        EXPECT_EQ(copy, text.substr(offset, size));
      }
    };
    check(false);
    quv_end_loan_of_held_bytes(file.get());
    check(true);
    EXPECT_EQ(quv_held_bytes(file.get(), 22, 8)->data(), kept->data());
    EXPECT_EQ(quv_get_size(file.get()), text.size());
  }
}

// Lent ranges that would leave more gaps than a file keeps track of are not lent: the file keeps
// them, and gives up only what was to go.
TEST_F(held_bytes, a_file_that_would_be_left_too_many_gaps_lends_nothing) {
  const std::string text = "0123456789abcdefghijklmnopqrstuvwxyz";
  put_file("f", text);
  quv_read_ahead ahead({"f"}, 1, quv_read_ahead_use::laid_out_parts_tables_once);
  ahead.finish();
  const quv_ptr file(quv_openr("f", nullptr));
  ASSERT_TRUE(file);
  const quv_byte_range gone[] = {{2, 2}};
  const quv_byte_range lent[] = {{6, 2}, {10, 2}, {14, 2}, {18, 2}, {22, 2}};
  quv_give_up_held_bytes(file.get(), gone, lent);
  quv_end_loan_of_held_bytes(file.get());
  EXPECT_FALSE(quv_held_bytes(file.get(), 2, 2));
  for (const quv_byte_range &range : lent) {
    const auto held = quv_held_bytes(file.get(), range.offset, range.size);
    ASSERT_TRUE(held);
    EXPECT_EQ(text_of(*held), text.substr(range.offset, range.size));
  }
}

// Files that give up their middles hand the bytes they were read into to the threads, which read
// later files, smaller and larger, into them: each file holds its own bytes and its own size.
TEST_F(held_bytes, files_read_into_bytes_other_files_gave_up_hold_their_own) {
  std::vector<std::string> names, texts;
  for (int i = 0; i < 700; ++i) {
    names.push_back(std::to_string(i));
    texts.emplace_back(1000 + i * 37 % 600, static_cast<char>('a' + i % 26));
    texts.back().replace(0, names.back().size(), names.back());
    put_file(names.back(), texts.back());
  }
  const auto read_text = [](quv *file, file_ptr position,
                            size_t size) -> std::optional<std::string> {
    std::string text(size, '?');
    if (!quv_read_at(file, position, {reinterpret_cast<quv_byte *>(text.data()), size}))
      return std::nullopt;
    return text;
  };
  quv_read_ahead ahead(names, 2, quv_read_ahead_use::laid_out_parts);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const quv_ptr file(quv_openr(names[i], nullptr));
    ASSERT_TRUE(file);
    const std::string &text = texts[i];
    const size_t size = text.size();
    EXPECT_EQ(read_text(file.get(), 0, size), text);
    EXPECT_EQ(read_text(file.get(), 0, size + 1), std::nullopt);
    EXPECT_EQ(quv_get_size(file.get()), size);
    give_up(file.get(), 10, size - 20);
    EXPECT_EQ(read_text(file.get(), 0, 10), text.substr(0, 10));
    EXPECT_EQ(read_text(file.get(), size - 10, 10), text.substr(size - 10));
  }
}

// A big-endian MIPS object: its name table of sections, then a `.data` section of the 16 bytes
// "data-0123456789!", and its three section headers.
std::string object_with_data(uint32_t flags) {
  object_image image(208, byte_order::big);
  image.put_file_header(flags, 88, 3, 1);
  image.bytes.replace(52, 17, std::string("\0.shstrtab\0.data\0", 17));
  image.put_section_header(88, 1, {.name = 1, .type = 3, .offset = 52, .size = 17});
  // Written and allocated.
  image.put_section_header(88, 2, {.name = 11, .type = 1, .flags = 3, .offset = 72, .size = 16});
  image.bytes.replace(72, 16, "data-0123456789!");
  return image.bytes;
}

constexpr uint32_t n32_flags = 0x20;  // EF_MIPS_ABI2
constexpr uint32_t o32_flags = 0;

// An object read ahead for a linker and removed before its turn is read from what was read
// ahead, all of it, whatever vectors are asked of it before one takes it.
TEST_F(held_bytes, an_object_read_ahead_needs_its_file_no_more) {
  struct object_case {
    const char *what;
    uint32_t flags;
  };
  const object_case cases[] = {
      {"n32, taken by the first vector asked", n32_flags},
      {"o32, turned away by the first vectors asked", o32_flags},
  };
  const auto check = [](const object_case &one) {
    put_file("f.o", object_with_data(one.flags));
    quv_read_ahead ahead({"f.o"}, 1, quv_read_ahead_use::laid_out_parts);
    ahead.finish();
    const quv_ptr file(quv_openr("f.o", nullptr));
    ASSERT_TRUE(file);
    std::filesystem::remove("f.o");
    ASSERT_TRUE(quv_check_format(file.get(), quv_object)) << quv_errmsg(quv_get_error());
    quv_section *data = quv_get_section_by_name(file.get(), ".data");
    ASSERT_NE(data, nullptr);
    std::string contents(16, '?');
    ASSERT_TRUE(quv_get_section_contents(
        file.get(), data, {reinterpret_cast<quv_byte *>(contents.data()), contents.size()}, 0));
    EXPECT_EQ(contents, "data-0123456789!");
  };
  for (const object_case &one : cases) {
    SCOPED_TRACE(one.what);
    check(one);
  }
}

// A program that may copy its files whole, as an archiver copies its members, keeps them whole:
// giving bytes up would have it open each file again.
TEST_F(held_bytes, files_that_may_be_copied_whole_give_up_nothing) {
  put_file("f", "0123456789abcdefghij");
  quv_read_ahead ahead({"f"}, 1);
  ahead.finish();
  const quv_ptr file(quv_openr("f", nullptr));
  ASSERT_TRUE(file);
  give_up(file.get(), 5, 5);
  const auto held = quv_held_bytes(file.get(), 0, 20);
  ASSERT_TRUE(held);
  EXPECT_EQ(text_of(*held), "0123456789abcdefghij");
}

// A member read whole out of an archive too large to be kept lends its own bytes, and no more.
TEST_F(held_bytes, a_member_held_whole_lends_its_own_bytes) {
  const std::string filler(40'000, 'z');
  put_file("lib.a", "!<arch>\n"
                    "a/              0           0     0     644     40000     `\n" +
                        filler +
                        "b/              0           0     0     644     6         `\nBBBBCD");
  const quv_ptr archive(quv_openr("lib.a", nullptr));
  ASSERT_TRUE(quv_check_format(archive.get(), quv_archive));
  quv *first = quv_openr_next_archived_file(archive.get(), nullptr);
  quv *second = quv_openr_next_archived_file(archive.get(), first);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(quv_held_bytes(second, 0, 6));
  quv_hold_member_bytes(second);
  const auto held = quv_held_bytes(second, 2, 4);
  ASSERT_TRUE(held);
  EXPECT_EQ(text_of(*held), "BBCD");
  EXPECT_FALSE(quv_held_bytes(second, 2, 5));
  EXPECT_FALSE(quv_file_holds(second, 2, 5));
  EXPECT_EQ(quv_get_size(second), 6u);
  std::string copy(6, '?');
  EXPECT_TRUE(quv_read_at(second, 0, {reinterpret_cast<quv_byte *>(copy.data()), 6}));
  EXPECT_EQ(copy, "BBBBCD");
  // The first member, and the archive itself, are read as before.
  std::string start(3, '?');
  EXPECT_TRUE(quv_read_at(first, 39'997, {reinterpret_cast<quv_byte *>(start.data()), 3}));
  EXPECT_EQ(start, "zzz");
}

}  // namespace
