#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/zox/readers/pe_image.h"
#include "zox/readers/coff/pe_exports.h"

namespace {

TEST(pe_exports, read_names_and_addresses) {
  pe_image image;
  auto table = read_pe_export_table(image.bytes, false);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->dll_name, "my");
  ASSERT_EQ(table->exports.size(), 2u);
  // The ordinal table pairs "alpha" with the second address and "beta" with the first.
  EXPECT_EQ(table->exports[0].name, "alpha");
  EXPECT_EQ(table->exports[0].rva, 0x2050u);
  EXPECT_EQ(table->exports[1].name, "beta");
  EXPECT_EQ(table->exports[1].rva, 0x1010u);
  EXPECT_EQ(table->sections[0].start, 0x1000u);
  EXPECT_EQ(table->sections[0].end, 0x1100u);
  EXPECT_EQ(table->sections[1].start, 1u);  // no ".data"
  EXPECT_EQ(read_pe_section_index(".rdata"), -1);
}

TEST(pe_exports, damaged_images_yield_what_lies_inside) {
  // An export table said to be larger than its section is cut at the section's end.
  pe_image large(0x10000);
  auto table = read_pe_export_table(large.bytes, false);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->exports.size(), 2u);

  // Names that point outside the export data are dropped; so is a count beyond the table.
  pe_image outside;
  outside.u32(0x400 + 0x34, 0x9000);
  outside.u32(0x400 + 24, 1000);
  table = read_pe_export_table(outside.bytes, false);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->exports.size(), 1u);
  EXPECT_EQ(table->exports[0].name, "alpha");

  pe_image truncated;
  truncated.bytes.resize(0x100);
  EXPECT_FALSE(read_pe_export_table(truncated.bytes, false));
  EXPECT_FALSE(read_pe_export_table({}, false));
}

}  // namespace
