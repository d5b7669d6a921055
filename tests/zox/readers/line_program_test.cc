#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/dwarf.h"
#include "tests/zox/readers/dwarf_bytes.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/line_program.h"

namespace {

struct program_bytes : big_endian_writer<program_bytes> {
  program_bytes &set_address(uint32_t address) {
    return u8(0).uleb(5).u8(DW_LNE_set_address).put(address, 4);
  }
  program_bytes &end_sequence() { return u8(0).uleb(1).u8(DW_LNE_end_sequence); }
};

struct header_shape {
  uint8_t min_insn = 4, line_range = 14, opcode_base = 13;
  int8_t line_base = -5;
  uint8_t default_is_stmt = 1;
};

/// A 32-bit line unit with directory "inc", files "t.c" (no directory), "t.h" (in "inc") and
/// "u.h" whose directory index 7 is outside the table.
std::vector<uint8_t> line_unit(const program_bytes &program, header_shape shape = {}) {
  program_bytes rest;
  rest.u8(shape.min_insn).u8(shape.default_is_stmt).u8(static_cast<uint8_t>(shape.line_base));
  rest.u8(shape.line_range).u8(shape.opcode_base);
  const uint8_t lengths[] = {0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1};
  for (int i = 0; i + 1 < shape.opcode_base && i < 12; ++i) rest.u8(lengths[i]);
  rest.str("inc").u8(0);
  rest.str("t.c").uleb(0).uleb(0).uleb(0);
  rest.str("t.h").uleb(1).uleb(0).uleb(0);
  rest.str("u.h").uleb(7).uleb(0).uleb(0);
  rest.u8(0);
  program_bytes unit;
  unit.put(2 + 4 + rest.data.size() + program.data.size(), 4).put(2, 2);
  unit.put(rest.data.size(), 4);
  unit.data.insert(unit.data.end(), rest.data.begin(), rest.data.end());
  unit.data.insert(unit.data.end(), program.data.begin(), program.data.end());
  return unit.data;
}

/// Records "FILE:LINE@ADDRESS" for every entry.
class recorder : public line_table_sink {
public:
  std::vector<std::string> names;
  std::vector<std::string> entries;

  int start_subfile(const dwarf2_line_header &header, size_t index) override {
    std::string name = header.file_path(index);
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i);
    }
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
  }
  void record_line(int subfile, int line, CORE_ADDR address, bool is_stmt) override {
    char text[64];
    snprintf(text, sizeof text, "%s:%d@%llx%s", names[subfile].c_str(), line,
             static_cast<unsigned long long>(address), is_stmt || line == 0 ? "" : " within");
    entries.push_back(text);
  }
};

std::vector<std::string> run(const std::vector<uint8_t> &section, line_program_unit unit = {}) {
  auto header = dwarf_decode_line_header(section, byte_order::big, 0, 4);
  EXPECT_TRUE(header.has_value());
  if (!header) return {};
  recorder sink;
  dwarf_decode_lines(*header, unit, &sink);
  return sink.entries;
}

using strings = std::vector<std::string>;

TEST(line_program, runs_sequences) {
  program_bytes p;
  p.set_address(0x80001000);
  p.u8(13 + 5);                   // special: address +0, line +0 (line base -5)
  p.u8(13 + 14 * 2 + 7);          // address +8, line +2
  p.u8(DW_LNS_set_file).uleb(2);  // into the header
  p.u8(DW_LNS_advance_line).sleb(9);
  p.u8(DW_LNS_const_add_pc);  // address + 17 * 4
  p.u8(DW_LNS_copy);
  p.u8(DW_LNS_negate_stmt).u8(DW_LNS_copy).u8(DW_LNS_negate_stmt);
  p.u8(DW_LNS_fixed_advance_pc).put(0x10, 2);
  p.u8(DW_LNS_set_file).uleb(1).u8(DW_LNS_copy);
  p.end_sequence();
  EXPECT_EQ(run(line_unit(p)),
            (strings{"t.c:1@80001000", "t.c:3@80001008", "t.c:0@8000104c", "inc/t.h:12@8000104c",
                     "inc/t.h:0@8000105c", "t.c:12@8000105c", "t.c:0@8000105c"}));
}

TEST(line_program, a_row_of_line_zero_ends_the_line_before_it_even_as_no_statement) {
  program_bytes p;
  p.set_address(0x1000);
  p.u8(DW_LNS_advance_line).sleb(74).u8(DW_LNS_copy);
  p.u8(DW_LNS_negate_stmt);
  p.u8(13 + 14 * 1 + 4);  // address +4, line -1: no statement, so no entry
  p.u8(DW_LNS_advance_line).sleb(-74);
  p.u8(13 + 14 * 1 + 5);  // address +4 to line 0: the code has no line from here
  p.u8(DW_LNS_advance_line).sleb(20);
  p.u8(13 + 14 * 1 + 5);  // no statement, but the only line there is
  p.u8(13 + 14 * 1 + 6);  // no statement yet since line 0: its own line again
  p.u8(DW_LNS_negate_stmt).u8(13 + 14 * 1 + 5);
  p.u8(DW_LNS_negate_stmt).u8(13 + 14 * 1 + 6);  // after a statement: no entry
  p.end_sequence();
  EXPECT_EQ(run(line_unit(p)), (strings{"t.c:75@1000", "t.c:0@1008", "t.c:20@100c within",
                                        "t.c:21@1010 within", "t.c:21@1014", "t.c:0@1018"}));
}

TEST(line_program, honours_the_text_offset_and_defined_files) {
  program_bytes p;
  p.set_address(0);
  p.u8(0).uleb(1 + 4 + 3).u8(DW_LNE_define_file).str("g.c").uleb(0).uleb(0).uleb(0);
  p.u8(DW_LNS_set_file).uleb(4).u8(DW_LNS_copy);
  // A discriminator is skipped whole.
  p.u8(0).uleb(2).u8(DW_LNE_set_discriminator).u8(3);
  p.u8(DW_LNS_advance_pc).uleb(2).u8(DW_LNS_copy);
  p.end_sequence();
  EXPECT_EQ(run(line_unit(p), {.text_offset = 0x400}),
            (strings{"t.c:0@400", "g.c:1@400", "g.c:1@408", "g.c:0@408"}));
}

TEST(line_program, bad_directory_index_names_no_directory) {
  program_bytes p;
  p.u8(DW_LNS_set_file).uleb(3).u8(DW_LNS_copy).end_sequence();
  // Leaving the first file before any row still ends its run.
  EXPECT_EQ(run(line_unit(p)), (strings{"t.c:0@0", "u.h:1@0", "u.h:0@0"}));
}

TEST(line_program, damaged_programs_complain) {
  program_bytes unended;
  unended.set_address(0x100).u8(DW_LNS_copy).u8(DW_LNS_advance_pc).uleb(1);
  EXPECT_EQ(run(line_unit(unended)), (strings{"t.c:1@100", "t.c:0@104"}));

  // A mangled extended opcode keeps the rows before it and drops the rest.
  program_bytes mangled;
  mangled.u8(DW_LNS_copy).u8(0).uleb(3).u8(DW_LNE_end_sequence).u8(0).u8(0).u8(DW_LNS_copy);
  EXPECT_EQ(run(line_unit(mangled)), (strings{"t.c:1@0"}));
  program_bytes unknown;
  unknown.u8(DW_LNS_copy).u8(0).uleb(1).u8(0x55).u8(DW_LNS_copy);
  EXPECT_EQ(run(line_unit(unknown)), (strings{"t.c:1@0"}));

  // A file outside the table gives no row.
  program_bytes no_file;
  no_file.u8(DW_LNS_set_file).uleb(9).u8(DW_LNS_copy).end_sequence();
  // The header's names point into the section, which must outlive it.
  std::vector<uint8_t> section = line_unit(no_file);
  auto header = dwarf_decode_line_header(section, byte_order::big, 0, 4);
  ASSERT_TRUE(header);
  recorder sink;
  dwarf_decode_lines(*header, {}, &sink);
  EXPECT_TRUE(sink.entries.empty());
}

TEST(line_program, unusable_headers_are_refused) {
  program_bytes p;
  p.u8(DW_LNS_copy).end_sequence();
  for (header_shape shape : {header_shape{.line_range = 0}, header_shape{.opcode_base = 0}}) {
    EXPECT_FALSE(dwarf_decode_line_header(line_unit(p, shape), byte_order::big, 0, 4));
  }
  std::vector<uint8_t> section = line_unit(p);
  section.resize(section.size() - 2);
  EXPECT_FALSE(dwarf_decode_line_header(section, byte_order::big, 0, 4));
  EXPECT_FALSE(dwarf_decode_line_header({}, byte_order::big, 0, 4));
  EXPECT_FALSE(dwarf_decode_line_header(line_unit(p), byte_order::big, 1000, 4));
  // A small opcode base makes the standard opcodes above it special.
  program_bytes specials;
  specials.u8(4 + 14 + 5).end_sequence();
  EXPECT_EQ(run(line_unit(specials, {.opcode_base = 4})), (strings{"t.c:1@4", "t.c:0@4"}));
}

TEST(line_program, partial_pass_notes_included_files) {
  program_bytes p;
  p.u8(DW_LNS_copy).u8(DW_LNS_set_file).uleb(2);
  p.u8(DW_LNS_negate_stmt).u8(DW_LNS_copy).end_sequence();
  std::vector<uint8_t> section = line_unit(p);
  auto header = dwarf_decode_line_header(section, byte_order::big, 0, 4);
  ASSERT_TRUE(header);
  dwarf_decode_lines(*header, {}, nullptr);
  EXPECT_EQ(header->included, (std::vector<bool>{true, true, false}));
}

}  // namespace
