// Verilog images have no reader and the linker cannot make them, so only the library reaches them.
#include "pallum/files.h"
#include "tests/quv/core/scratch.h"

namespace {

using verilog = in_scratch_folder;

struct piece {
  size_t start, size;
};

/// Writes the pieces of `data` in the order given, to a loadable section at `address`.
bool write_image(const char *name, quv_vma address, std::string_view data,
                 std::initializer_list<piece> pieces) {
  quv *file = quv_openw(name, "verilog");
  if (file == nullptr || !quv_set_format(file, quv_object)) return false;
  quv_section *section =
      quv_make_section_with_flags(file, ".data", SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS);
  section->lma = section->vma = address;
  section->size = data.size();
  const std::span bytes(reinterpret_cast<const quv_byte *>(data.data()), data.size());
  for (const piece piece : pieces) {
    if (!quv_set_section_contents(file, section, bytes.subspan(piece.start, piece.size),
                                  piece.start)) {
      return false;
    }
  }
  return quv_close(file);
}

TEST_F(verilog, blocks_follow_their_address_lines_in_address_order) {
  ASSERT_TRUE(
      write_image("image.v", 0xffffffff80000100, "ABCDEFGHIJKLMNOPQRST", {{12, 8}, {0, 12}}));
  EXPECT_EQ(read_whole_file("image.v"), "@80000100\r\n41 42 43 44 45 46 47 48 49 4A 4B 4C \r\n"
                                        "@8000010C\r\n4D 4E 4F 50 51 52 53 54 \r\n");
  ASSERT_TRUE(write_image("long.v", 0x100, "ABCDEFGHIJKLMNOPQRST", {{0, 20}}));
  EXPECT_EQ(read_whole_file("long.v"),
            "@00000100\r\n41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 \r\n51 52 53 54 \r\n");
}

TEST_F(verilog, a_write_that_fails_is_reported) {
  EXPECT_FALSE(write_image("/dev/full", 0, "A", {{0, 1}}));
  EXPECT_EQ(quv_get_error(), quv_error_system_call);
}

}  // namespace
