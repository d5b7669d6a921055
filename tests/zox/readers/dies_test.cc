/*
 * Feeds hand-made DWARF sections to the DIE reader and checks the tree, the attribute values and
 * the error messages that come back. Helpers build an abbreviation table, wrap DIE bytes in a unit
 * header and keep the sections together for read_unit. Blocks point into these buffers, so a
 * section must stay unchanged while its unit is still asked for values. Many offsets in references
 * and expected messages are counted by hand from the start of the unit, so a change to one DIE's
 * bytes moves those of the DIEs after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/dwarf.h"
#include "tests/zox/readers/dwarf_bytes.h"
#include "zox/base/exceptions.h"
#include "zox/base/options.h"
#include "zox/output/stream.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/dies.h"

namespace {

using bytes = dwarf_bytes;

/// Abbreviations: 1 compile unit with children, 2 base type, 3 variable, 4 a declaration that
/// names its specification, 5 a DIE with children and a sibling.
bytes standard_abbrevs() {
  // An entry is a code, a tag, a children flag, pairs of name and form, and a pair of zeros; a
  // zero code ends the table. The pairs fix the order in which a DIE of that code has to write its
  // values.
  bytes a;
  a.uleb(1).uleb(DW_TAG_compile_unit).u8(1);
  a.uleb(DW_AT_name).uleb(DW_FORM_string).uleb(DW_AT_producer).uleb(DW_FORM_strp);
  a.uleb(DW_AT_low_pc).uleb(DW_FORM_addr).uleb(0).uleb(0);
  a.uleb(2).uleb(DW_TAG_base_type).u8(0);
  a.uleb(DW_AT_name).uleb(DW_FORM_string).uleb(DW_AT_byte_size).uleb(DW_FORM_data4);
  a.uleb(0).uleb(0);
  a.uleb(3).uleb(DW_TAG_variable).u8(0);
  a.uleb(DW_AT_name).uleb(DW_FORM_string).uleb(DW_AT_type).uleb(DW_FORM_ref4);
  a.uleb(DW_AT_location).uleb(DW_FORM_block1).uleb(DW_AT_byte_size).uleb(DW_FORM_indirect);
  a.uleb(0).uleb(0);
  a.uleb(4).uleb(DW_TAG_variable).u8(0);
  a.uleb(DW_AT_specification).uleb(DW_FORM_ref4).uleb(0).uleb(0);
  a.uleb(5).uleb(DW_TAG_lexical_block).u8(1);
  a.uleb(DW_AT_sibling).uleb(DW_FORM_ref4).uleb(0).uleb(0);
  a.uleb(0);
  return a;
}

/// A version 2 unit of 32-bit DWARF around the given DIEs.
bytes unit_around(const bytes &dies, int version = 2, uint64_t abbrev_offset = 0) {
  bytes u;
  // The length leaves out its own four bytes and counts the version (2), the abbreviation offset
  // (4), the address size (1) and the DIEs. The whole header takes 11 bytes, so the first DIE is
  // at 0x0b.
  u.u32(2 + 4 + 1 + dies.size()).u16(version).u32(abbrev_offset).u8(4);
  return u.raw(dies.data);
}

// Owns the bytes of the three sections. Blocks that the reader returns point into "info", so a
// fixture has to outlive the use of its unit.
struct fixture {
  bytes info, abbrev = standard_abbrevs(), str;
  dwarf2_file_view view() const {
    return {.module = "prog",
            .order = byte_order::big,
            .info = info.data,
            .abbrev = abbrev.data,
            .str = str.data};
  }
};

// Gives an empty string when the read succeeds, so a test that expects a message fails then.
std::string error_of(const fixture &f) {
  try {
    read_unit(f.view(), 0);
  } catch (const zox_error &e) {
    return e.what();
  }
  return "";
}

/// The standard unit: "t.c" with "int" at offset 0x18 and "x" of type int at 0x21, and a
/// declaration at 0x33 whose specification is "x".
fixture standard_unit() {
  fixture f;
  // The empty string takes one byte, which puts "tovic 1" at offset 1, the producer's value below.
  f.str.str("").str("tovic 1");
  bytes dies;
  // This DIE starts at 0x0b and takes 1 + 4 + 4 + 4 = 13 bytes, the name with its NUL, so "int" is
  // at 0x18. That one takes 9 bytes, so "x" is at 0x21.
  dies.uleb(1).str("t.c").u32(1).u32(0x80001000);
  dies.uleb(2).str("int").u32(4);
  // For the indirect form, the form's code stands in the DIE before the value. The bytes are 1 for
  // the code, 2 for the name, 4 for the type, 6 for the block with its length, 1 for the form and
  // 4 for the size: 18 in all, so the declaration is at 0x33.
  dies.uleb(3)
      .str("x")
      .u32(0x18)
      .u8(5)
      .raw({DW_OP_addr, 0x80, 0, 0x20, 0})
      .uleb(DW_FORM_data4)
      .u32(0xffffffff);
  dies.uleb(4).u32(0x21);
  // The null entry that ends the compile unit's children.
  dies.u8(0);
  f.info = unit_around(dies);
  return f;
}

TEST(dies, read_a_unit) {
  fixture f = standard_unit();
  auto unit = read_unit(f.view(), 0);
  EXPECT_EQ(unit->header.version, 2);
  EXPECT_EQ(unit->header.first_die_offset, 11u);
  die_info *cu = unit->root;
  ASSERT_NE(cu, nullptr);
  EXPECT_EQ(cu->tag(), DW_TAG_compile_unit);
  EXPECT_STREQ(dwarf2_attr_no_follow(cu, DW_AT_name)->string, "t.c");
  EXPECT_STREQ(dwarf2_attr_no_follow(cu, DW_AT_producer)->string, "tovic 1");
  EXPECT_EQ(dwarf2_attr_no_follow(cu, DW_AT_low_pc)->unsigned_value, 0x80001000u);

  die_info *base = cu->child();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->offset, 0x18u);
  die_info *var = base->sibling();
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(var->offset, 0x21u);
  found_attribute type = dwarf2_attr(var, DW_AT_type, *unit);
  // The reference holds 0x18, counted from the start of the unit, and has to lead to the very DIE
  // in the tree, not to a copy.
  EXPECT_EQ(follow_die_ref(var, *type, *unit), base);
  EXPECT_EQ(dwarf2_attr(var, DW_AT_location, *unit)->block.size(), 5u);
  // The indirect form resolves to data4, which gets the byte-size check.
  found_attribute size = dwarf2_attr(var, DW_AT_byte_size, *unit);
  EXPECT_EQ(size->form, DW_FORM_data4);
  EXPECT_EQ(size->unsigned_value, 0u);

  die_info *decl = var->sibling();
  ASSERT_NE(decl, nullptr);
  EXPECT_EQ(decl->parent(), cu);
  // The declaration holds nothing but its specification. dwarf2_attr goes on to "x" for the name,
  // while the lookup that does not follow finds none.
  EXPECT_STREQ(dwarf2_attr(decl, DW_AT_name, *unit)->string, "x");
  EXPECT_EQ(dwarf2_attr_no_follow(decl, DW_AT_name), nullptr);
}

/// A DIE keeps a word for each attribute and makes the attribute again when asked: a value
/// noted as the tree was read is not noted again, and a name given its canonical form keeps it,
/// in the word of a string and beside the unit for a form given with the value.
TEST(dies, attributes_made_again_keep_what_reading_settled) {
  // Shown, a note says what it is each time it is made.
  mem_file notes;
  ui_file *saved_stream = std::exchange(zox_stderr, &notes);
  // The limit is raised so that a repeated note would be printed and seen below; with a limit of 0
  // it would be counted in silence.
  int saved_limit = std::exchange(stop_whining, 100);
  clear_complaints(&symfile_complaints, false, false);
  fixture f = standard_unit();
  auto unit = read_unit(f.view(), 0);
  die_info *var = unit->root->child()->sibling();
  for (int again = 0; again < 2; ++again) {
    found_attribute size = dwarf2_attr(var, DW_AT_byte_size, *unit);
    EXPECT_EQ(size->form, DW_FORM_data4);
    EXPECT_EQ(size->unsigned_value, 0u);
    found_attribute location = dwarf2_attr(var, DW_AT_location, *unit);
    ASSERT_EQ(location->block.size(), 5u);
    EXPECT_EQ(location->block[0], DW_OP_addr);
    // The block points into the section itself. From the DIE at 0x21 it lies past the code (1),
    // the name (2), the type (4) and the length byte (1), at 0x29.
    EXPECT_EQ(location->block.data(), f.info.data.data() + 0x21 + 1 + 2 + 4 + 1);
  }
  // Cleared while the stream is still the memory file, so that the end of the notes goes there
  // too.
  clear_complaints(&symfile_complaints, false, false);
  stop_whining = saved_limit;
  zox_stderr = saved_stream;
  std::string said = notes.release();
  const std::string suspicious = "Suspicious DW_AT_byte_size value treated as zero";
  ASSERT_NE(said.find(suspicious), std::string::npos);
  // The second search starts one character past the first hit and finds nothing, so the note was
  // printed exactly once.
  EXPECT_EQ(said.find(suspicious, said.find(suspicious) + 1), std::string::npos) << said;

  found_attribute name = dwarf2_attr(var, DW_AT_name, *unit);
  EXPECT_FALSE(name->canonical);
  // The name is set through the attribute found, and lookups made afterwards have to return it.
  dwarf2_set_canonical_name(name, "y");
  EXPECT_STREQ(dwarf2_attr(var, DW_AT_name, *unit)->string, "y");
  EXPECT_TRUE(dwarf2_attr(var, DW_AT_name, *unit)->canonical);
  // The declaration finds the name through its specification.
  EXPECT_STREQ(dwarf2_attr(var->sibling(), DW_AT_name, *unit)->string, "y");
  // A new name must leave the DIE's other values as they were.
  EXPECT_EQ(dwarf2_attr(var, DW_AT_type, *unit)->unsigned_value, 0x18u);
  std::vector<dwarf2_attribute> all = dwarf2_all_attrs(var);
  ASSERT_EQ(all.size(), 4u);
  // The list follows the abbreviation: the name is first and the byte size, of indirect form, is
  // last. The canonical mark belongs to the name and must not spread to the size.
  EXPECT_TRUE(all[0].canonical);
  EXPECT_FALSE(all[3].canonical);

  // A name of a form given with the value has no word to hold the canonical form.
  fixture indirect;
  indirect.str.str("");
  indirect.abbrev = bytes();
  // The children flag is 0, so the unit needs no null entry at its end.
  indirect.abbrev.uleb(1).uleb(DW_TAG_compile_unit).u8(0);
  indirect.abbrev.uleb(DW_AT_name).uleb(DW_FORM_indirect).uleb(DW_AT_language);
  indirect.abbrev.uleb(DW_FORM_data1).uleb(0).uleb(0).uleb(0);
  bytes dies;
  // The form's code comes first, then the string in that form, then the one byte of the language.
  dies.uleb(1).uleb(DW_FORM_string).str("n.cc").u8(DW_LANG_C_plus_plus);
  indirect.info = unit_around(dies);
  auto other = read_unit(indirect.view(), 0);
  found_attribute unit_name = dwarf2_attr_no_follow(other->root, DW_AT_name);
  EXPECT_EQ(unit_name->form, DW_FORM_string);
  EXPECT_STREQ(unit_name->string, "n.cc");
  dwarf2_set_canonical_name(unit_name, "m.cc");
  EXPECT_STREQ(dwarf2_attr_no_follow(other->root, DW_AT_name)->string, "m.cc");
  EXPECT_TRUE(dwarf2_attr_no_follow(other->root, DW_AT_name)->canonical);
  // The language stands after a value whose form is known only from the DIE, so its place depends
  // on that form being decoded rightly, also once the name has changed.
  EXPECT_EQ(dwarf2_attr_no_follow(other->root, DW_AT_language)->unsigned_value,
            unsigned{DW_LANG_C_plus_plus});
}

/// Each form's word gives back the whole value, wherever its attribute stands, at the limits of
/// the form; numbers are taken alone as they are when the attribute is made.
TEST(dies, every_form_keeps_its_whole_value) {
  struct value_case {
    dwarf_attribute_code name;
    dwarf_form_code form;
    uint64_t value;
  };
  // Forms of four bytes or less and wider ones in turn.
  const value_case cases[] = {
      {DW_AT_decl_file, DW_FORM_data1, 0xff},
      {DW_AT_const_value, DW_FORM_data8, 0xfedcba9876543210},
      {DW_AT_decl_line, DW_FORM_data2, 0xffff},
      {DW_AT_low_pc, DW_FORM_addr, 0x80001000},
      {DW_AT_upper_bound, DW_FORM_data4, 0xfffffffe},
      {DW_AT_lower_bound, DW_FORM_udata, 0x123456789abcdef},
      {DW_AT_external, DW_FORM_flag, 1},
      {DW_AT_count, DW_FORM_sdata, static_cast<uint64_t>(-5)},
      {DW_AT_type, DW_FORM_ref4, 0x0c},
      {DW_AT_byte_stride, DW_FORM_ref_udata, 0x0c},
  };
  fixture f;
  f.abbrev = bytes();
  f.abbrev.uleb(1).uleb(DW_TAG_compile_unit).u8(1).uleb(0).uleb(0);
  f.abbrev.uleb(2).uleb(DW_TAG_subrange_type).u8(0);
  for (const value_case &each : cases) f.abbrev.uleb(each.name).uleb(each.form);
  f.abbrev.uleb(DW_AT_name).uleb(DW_FORM_string);
  f.abbrev.uleb(DW_AT_location).uleb(DW_FORM_block1).uleb(0).uleb(0).uleb(0);
  bytes dies;
  // The compile unit has no attributes and takes one byte, so the subrange is at 0x0c. Both
  // reference cases hold that offset.
  dies.uleb(1).uleb(2);
  for (const value_case &each : cases) {
    // Writes each value as its form lays it out. The default serves the unsigned variable-size
    // forms, DW_FORM_udata and DW_FORM_ref_udata; a case with another form needs a branch of its
    // own.
    switch (each.form) {
    case DW_FORM_data1:
    case DW_FORM_flag: dies.u8(each.value); break;
    case DW_FORM_data2: dies.u16(each.value); break;
    case DW_FORM_data4:
    case DW_FORM_addr:
    case DW_FORM_ref4: dies.u32(each.value); break;
    case DW_FORM_data8: dies.u64(each.value); break;
    case DW_FORM_sdata: dies.sleb(static_cast<int64_t>(each.value)); break;
    default: dies.uleb(each.value); break;
    }
  }
  // The name and the location are last in the abbreviation, so their bytes follow those of the
  // cases.
  dies.str("r").u8(2).raw({DW_OP_lit1, DW_OP_stack_value});
  dies.u8(0);
  f.info = unit_around(dies);
  auto unit = read_unit(f.view(), 0);
  die_info *range = unit->root->child();
  ASSERT_NE(range, nullptr);
  for (const value_case &each : cases) {
    found_attribute attr = dwarf2_attr_no_follow(range, each.name);
    ASSERT_TRUE(attr) << dwarf_attr_name_or_unknown(each.name);
    EXPECT_EQ(attr->form, each.form);
    EXPECT_EQ(attr->unsigned_value, each.value) << dwarf_attr_name_or_unknown(each.name);
    // The number asked for alone has to agree with the one in the whole attribute.
    EXPECT_EQ(dwarf2_attr_number(range, each.name, *unit), each.value);
  }
  // The abbreviation has no such attribute, and that must differ from a value of 0.
  EXPECT_EQ(dwarf2_attr_number(range, DW_AT_bit_size, *unit), std::nullopt);
  // The subrange's type is its own offset, so following it comes back to the same DIE.
  EXPECT_EQ(follow_die_ref(range, *dwarf2_attr_no_follow(range, DW_AT_type), *unit), range);
  EXPECT_STREQ(dwarf2_attr_no_follow(range, DW_AT_name)->string, "r");
  found_attribute location = dwarf2_attr_no_follow(range, DW_AT_location);
  ASSERT_EQ(location->block.size(), 2u);
  EXPECT_EQ(location->block[1], DW_OP_stack_value);
}

/// DIEs of one abbreviation share its layout until one's name is given a canonical form: each
/// keeps its own values, small and large, and its own name.
TEST(dies, dies_of_one_abbreviation_keep_their_own_values_and_names) {
  fixture f;
  // "from_str" is at offset 1 and takes 9 bytes with its NUL, so "other_str" is at 10.
  f.str.str("").str("from_str").str("other_str");
  f.abbrev = bytes();
  f.abbrev.uleb(1).uleb(DW_TAG_compile_unit).u8(1).uleb(0).uleb(0);
  f.abbrev.uleb(2).uleb(DW_TAG_variable).u8(0);
  f.abbrev.uleb(DW_AT_name).uleb(DW_FORM_string).uleb(DW_AT_const_value).uleb(DW_FORM_udata);
  f.abbrev.uleb(DW_AT_linkage_name).uleb(DW_FORM_strp).uleb(0).uleb(0).uleb(0);
  // These lie on both sides of the 32-bit limit: 7 and 0xffffffff fit in four bytes, the other two
  // do not.
  const uint64_t values[] = {7, 0x123456789ab, 0xffffffff, uint64_t{1} << 32};
  const uint32_t str_offsets[] = {1, 10, 1, 10};
  bytes dies;
  dies.uleb(1);
  for (size_t i = 0; i < std::size(values); ++i) {
    dies.uleb(2).str("v" + std::to_string(i)).uleb(values[i]).u32(str_offsets[i]);
  }
  dies.u8(0);
  f.info = unit_around(dies);
  auto unit = read_unit(f.view(), 0);
  std::vector<die_info *> vars;
  for (die_info *die = unit->root->child(); die; die = die->sibling()) vars.push_back(die);
  ASSERT_EQ(vars.size(), std::size(values));
  // Only DIEs 0 and 2 are renamed. If the change reached the layout that they share with 1 and 3,
  // the names "v1" and "v3" would be lost.
  for (size_t i = 0; i < vars.size(); i += 2) {
    dwarf2_set_canonical_name(dwarf2_attr_no_follow(vars[i], DW_AT_name), "even");
  }
  for (size_t i = 0; i < vars.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(vars[i]->tag(), DW_TAG_variable);
    EXPECT_EQ(vars[i]->parent(), unit->root);
    EXPECT_EQ(dwarf2_attr_number(vars[i], DW_AT_const_value, *unit), values[i]);
    found_attribute name = dwarf2_attr_no_follow(vars[i], DW_AT_name);
    EXPECT_EQ(name->string, i % 2 ? "v" + std::to_string(i) : "even");
    EXPECT_EQ(name->canonical, i % 2 == 0);
    EXPECT_STREQ(dwarf2_attr_no_follow(vars[i], DW_AT_linkage_name)->string,
                 i % 2 ? "other_str" : "from_str");
  }
}

/// Where every form of an abbreviation has a value of 32 bits or less, its DIEs keep words of that
/// size: each value comes back whole, a sign-extended address too, strings of both sections and
/// empty ones, canonical names; a number of variable size too wide for its word is decoded again
/// from the section, for that DIE alone.
TEST(dies, narrow_words_give_back_every_value) {
  fixture f;
  // Offset 1 is "from_str" and offset 10 the second empty string, so a linkage name at 10 counts
  // as missing.
  f.str.str("").str("from_str").str("");
  f.abbrev = bytes();
  f.abbrev.uleb(1).uleb(DW_TAG_compile_unit).u8(1).uleb(DW_AT_producer).uleb(DW_FORM_strp);
  f.abbrev.uleb(DW_AT_low_pc).uleb(DW_FORM_addr).uleb(0).uleb(0);
  f.abbrev.uleb(2).uleb(DW_TAG_variable).u8(0);
  f.abbrev.uleb(DW_AT_name).uleb(DW_FORM_string).uleb(DW_AT_linkage_name).uleb(DW_FORM_strp);
  f.abbrev.uleb(DW_AT_const_value).uleb(DW_FORM_udata).uleb(DW_AT_lower_bound);
  f.abbrev.uleb(DW_FORM_sdata).uleb(DW_AT_type).uleb(DW_FORM_ref4).uleb(DW_AT_byte_stride);
  f.abbrev.uleb(DW_FORM_ref_udata).uleb(DW_AT_low_pc).uleb(DW_FORM_addr).uleb(DW_AT_location);
  f.abbrev.uleb(DW_FORM_block1).uleb(DW_AT_byte_size).uleb(DW_FORM_data4).uleb(DW_AT_decl_line);
  f.abbrev.uleb(DW_FORM_data2).uleb(DW_AT_external).uleb(DW_FORM_flag).uleb(0).uleb(0).uleb(0);
  struct variable_case {
    uint64_t udata;
    int64_t sdata;
    uint32_t linkage;  ///< In ".debug_str".
    uint32_t address;
    uint32_t byte_size;
  };
  // Rows 1 and 2 each have a number too wide for 32 bits, 2^32 unsigned and -2^40 signed. Rows 0
  // and 3 fit, with INT32_MIN at the very edge. The addresses lie on both sides of the sign bit,
  // and row 1 has the byte size that is read as zero.
  const variable_case cases[] = {
      {7, -5, 1, 0x80001000, 4},
      {uint64_t{1} << 32, 3, 10, 0x7ffffff0, 0xffffffff},
      {0xffffffff, int64_t{-1} << 40, 1, 0xfffffffc, 0},
      {0, INT32_MIN, 10, 0, 8},
  };
  bytes dies;
  dies.uleb(1).u32(1).u32(0x80000000);
  std::vector<size_t> locations;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const variable_case &c = cases[i];
    dies.uleb(2).str(i == 3 ? "" : "v" + std::to_string(i)).u32(c.linkage).uleb(c.udata);
    // Both references name 0x0b, the compile unit's own DIE.
    dies.sleb(c.sdata).u32(0x0b).uleb(0x0b).u32(c.address);
    // Noted before the length byte is written: 11 bytes of header, the DIE bytes so far, and 1 for
    // that length. For the first variable this is 11 + 28 + 1 = 40.
    locations.push_back(11 + dies.size() + 1);
    dies.u8(2).raw({static_cast<uint8_t>(DW_OP_lit0 + i), DW_OP_stack_value});
    dies.u32(c.byte_size).u16(0x1234 + i).u8(i % 2);
  }
  dies.u8(0);
  f.info = unit_around(dies);
  dwarf2_file_view view = f.view();
  // Makes the reader extend the sign of four-byte addresses: the unit's 0x80000000 comes back as
  // 0xffffffff80000000.
  view.signed_addr = true;
  view.str_terminated = true;
  // With a limit of 0 the note about row 1's byte size is not printed.
  int saved_limit = std::exchange(stop_whining, 0);
  auto unit = read_unit(view, 0);
  stop_whining = saved_limit;
  ASSERT_TRUE(unit->root->layout()->narrow);
  EXPECT_EQ(dwarf2_attr_no_follow(unit->root, DW_AT_low_pc)->unsigned_value, 0xffffffff80000000u);
  EXPECT_STREQ(dwarf2_attr_no_follow(unit->root, DW_AT_producer)->string, "from_str");
  std::vector<die_info *> vars;
  for (die_info *die = unit->root->child(); die; die = die->sibling()) vars.push_back(die);
  ASSERT_EQ(vars.size(), std::size(cases));
  // Row 2 already has a signed number too wide for its word, so here one DIE has to keep that and
  // a canonical name together.
  dwarf2_set_canonical_name(dwarf2_attr_no_follow(vars[2], DW_AT_name), "canonical");
  for (size_t i = 0; i < vars.size(); ++i) {
    SCOPED_TRACE(i);
    const variable_case &c = cases[i];
    die_info *var = vars[i];
    EXPECT_TRUE(var->layout()->narrow);
    EXPECT_EQ(var->parent(), unit->root);
    EXPECT_EQ(dwarf2_attr_number(var, DW_AT_const_value, *unit), c.udata);
    EXPECT_EQ(dwarf2_attr_no_follow(var, DW_AT_const_value)->form, DW_FORM_udata);
    EXPECT_EQ(dwarf2_attr_no_follow(var, DW_AT_lower_bound)->signed_value(), c.sdata);
    EXPECT_EQ(dwarf2_attr_number(var, DW_AT_type, *unit), 0x0bu);
    EXPECT_EQ(dwarf2_attr_no_follow(var, DW_AT_byte_stride)->unsigned_value, 0x0bu);
    EXPECT_EQ(follow_die_ref(var, *dwarf2_attr_no_follow(var, DW_AT_type), *unit), unit->root);
    // The cast through int32_t gives the expected sign extension: 0x80001000 becomes
    // 0xffffffff80001000, while 0x7ffffff0 stays as it is.
    EXPECT_EQ(dwarf2_attr_no_follow(var, DW_AT_low_pc)->unsigned_value,
              static_cast<uint64_t>(static_cast<int32_t>(c.address)));
    // The suspicious size is mended as the value is read.
    EXPECT_EQ(dwarf2_attr_number(var, DW_AT_byte_size, *unit),
              c.byte_size == 0xffffffff ? 0 : c.byte_size);
    EXPECT_EQ(dwarf2_attr_number(var, DW_AT_decl_line, *unit), 0x1234 + i);
    EXPECT_EQ(dwarf2_attr_number(var, DW_AT_external, *unit), i % 2);
    found_attribute location = dwarf2_attr_no_follow(var, DW_AT_location);
    ASSERT_EQ(location->block.size(), 2u);
    EXPECT_EQ(location->block.data(), f.info.data.data() + locations[i]);
    EXPECT_EQ(location->block[0], DW_OP_lit0 + i);
    EXPECT_STREQ(dwarf2_attr_string(var, DW_AT_linkage_name, *unit),
                 c.linkage == 1 ? "from_str" : nullptr);
    found_attribute name = dwarf2_attr_no_follow(var, DW_AT_name);
    EXPECT_EQ(name->canonical, i == 2);
    const std::string expected_name = i == 2 ? "canonical" : i == 3 ? "" : "v" + std::to_string(i);
    // An empty name comes back as a null pointer, from which no std::string may be made.
    EXPECT_EQ(name->string ? std::string(name->string) : "", expected_name);
    EXPECT_EQ(name->string == nullptr, i == 3);
    // This compares pointers, so both ways of asking have to give the same string, or null for row
    // 3.
    EXPECT_EQ(dwarf2_attr_string(var, DW_AT_name, *unit), name->string);
    std::vector<dwarf2_attribute> all = dwarf2_all_attrs(var);
    ASSERT_EQ(all.size(), 11u);
    // The list follows the abbreviation: after the two names come the unsigned number at 2 and the
    // signed one at 3, whole even where they were too wide for their words.
    EXPECT_EQ(all[2].unsigned_value, c.udata);
    EXPECT_EQ(all[3].signed_value(), c.sdata);
  }
  // The wide numbers moved their DIEs alone to the layout that decodes them again.
  EXPECT_EQ(vars[0]->layout(), vars[3]->layout());
  EXPECT_NE(vars[0]->layout(), vars[1]->layout());
}

TEST(dies, empty_strings_are_missing) {
  fixture f;
  f.str.str("");
  bytes dies;
  // One empty string stands in the DIE, the other at offset 0 of the string section. Both
  // attributes are present, but their strings are null.
  dies.uleb(1).str("").u32(0).u32(0).u8(0);
  f.info = unit_around(dies);
  auto unit = read_unit(f.view(), 0);
  EXPECT_EQ(dwarf2_attr_no_follow(unit->root, DW_AT_name)->string, nullptr);
  EXPECT_EQ(dwarf2_attr_no_follow(unit->root, DW_AT_producer)->string, nullptr);
}

TEST(dies, irix_and_64_bit_lengths) {
  fixture f;
  f.str.str("").str("p");
  bytes dies;
  // The producer's offset takes 8 bytes, as offsets do in both forms below, while the address
  // still takes 4.
  dies.uleb(1).str("a.c").u64(1).u32(0x400).u8(0);
  // The IRIX form: a first word of 0, then the 8-byte length from the field itself.
  bytes irix;
  // In big-endian order the upper half of this length is the first word of 0. It counts the
  // version (2), the abbreviation offset (8), the address size (1) and the DIEs.
  irix.u64(2 + 8 + 1 + dies.size()).u16(2).u64(0).u8(4).raw(dies.data);
  f.info = irix;
  auto unit = read_unit(f.view(), 0);
  EXPECT_EQ(unit->header.initial_length_size, 8u);
  EXPECT_EQ(unit->header.offset_size, 8u);
  EXPECT_STREQ(dwarf2_attr_no_follow(unit->root, DW_AT_producer)->string, "p");

  bytes dwarf64;
  // The escape word takes 4 bytes and the length 8, so the first DIE is at 12 + 2 + 8 + 1 = 23.
  dwarf64.u32(0xffffffff).u64(2 + 8 + 1 + dies.size()).u16(3).u64(0).u8(4).raw(dies.data);
  f.info = dwarf64;
  unit = read_unit(f.view(), 0);
  EXPECT_EQ(unit->header.initial_length_size, 12u);
  EXPECT_EQ(unit->header.first_die_offset, 23u);
}

TEST(dies, damaged_units_are_errors) {
  fixture f = standard_unit();
  // Bytes 4 and 5 hold the version, and this is the lower one.
  f.info.data[5] = 4;
  EXPECT_EQ(error_of(f), "Dwarf Error: wrong version in compilation unit header (is 4, should be "
                         "2) [in module prog]");

  f = standard_unit();
  // The abbreviation offset lies far past the table. The message gives the place of the field in
  // the header: 4 bytes of length and 2 of version come before it.
  f.info = unit_around(bytes().uleb(1).str("t.c").u32(1).u32(0).u8(0), 2, 0x1000);
  EXPECT_EQ(error_of(f), "Dwarf Error: bad offset (0x1000) in compilation unit header (offset 0x0 "
                         "+ 6) [in module prog]");

  f = standard_unit();
  // The lowest byte of the length: 0x35 becomes 0x36, one byte more than the section holds.
  f.info.data[3] += 1;
  EXPECT_EQ(error_of(f),
            "Dwarf Error: bad length (0x36) in compilation unit header (offset 0x0 + 0) [in module "
            "prog]");

  const struct {
    bytes dies;
    const char *error;
  } cases[] = {
      {bytes().uleb(9), "Dwarf Error: Could not find abbrev number 9 [in module prog]"},
      // A string without its NUL, and a block longer than the unit.
      {bytes().uleb(2).raw({'i', 'n', 't'}),
       "Dwarf Error: DWARF data at offset 0xc runs past the end of its unit [in module prog]"},
      {bytes().uleb(3).str("x").u32(0).u8(200),
       "Dwarf Error: DWARF data at offset 0x12 runs past the end of its unit [in module prog]"},
      {bytes().uleb(1).str("t.c").u32(1).u32(0).uleb(2).str("i"),
       "Dwarf Error: DWARF data at offset 0x1b runs past the end of its unit [in module prog]"},
      {bytes().uleb(3).str("x").u32(0).u8(0).uleb(0x7f).u8(0),
       "Dwarf Error: Cannot handle DW_FORM_<unknown> in DWARF reader [in module prog]"},
      {bytes().uleb(3).str("x").u32(0).u8(0).uleb(DW_FORM_exprloc).u8(0),
       "Dwarf Error: Cannot handle DW_FORM_exprloc in DWARF reader [in module prog]"},
  };
  // The offsets in the messages count from the first DIE at 0x0b. The long block, for example,
  // follows a code (1), "x" with its NUL (2) and a type (4), so it starts with its length byte at
  // 0x0b + 7 = 0x12.
  for (const auto &c : cases) {
    f = standard_unit();
    f.info = unit_around(c.dies);
    EXPECT_EQ(error_of(f), c.error);
  }

  // An endless chain of nested DIEs.
  bytes deep;
  // Abbreviation 5 says that it has children and no null entry closes any of these, so each DIE
  // nests in the one before it. The error has to come at the limit, before the bytes run out.
  for (int i = 0; i < 300; ++i) deep.uleb(5).u32(0);
  f = standard_unit();
  f.info = unit_around(deep);
  EXPECT_EQ(error_of(f), "Dwarf Error: DIEs nest more than 256 deep in the unit at offset 0x0 "
                         "[in module prog]");

  f = standard_unit();
  f.str = bytes();
  EXPECT_EQ(error_of(f), "DW_FORM_strp used without .debug_str section [in module prog]");
  f = standard_unit();
  // A section that is there but too short gets a different message from an empty one. It has a
  // single byte, so the producer's offset 1 is just past its end.
  f.str = bytes().u8(0);
  EXPECT_EQ(error_of(f), "DW_FORM_strp pointing outside of .debug_str section [in module prog]");
}

TEST(dies, cycles_and_bad_siblings_complain) {
  fixture f;
  f.str.str("");
  bytes dies;
  // Two declarations, each completing the other.
  dies.uleb(1).str("c.c").u32(0).u32(0);
  // This declaration is at 0x18 and takes 5 bytes, so the next is at 0x1d. Each names the other as
  // its specification.
  dies.uleb(4).u32(0x1d);
  dies.uleb(4).u32(0x18);
  dies.u8(0);
  f.info = unit_around(dies);
  auto unit = read_unit(f.view(), 0);
  die_info *first = unit->root->child();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->offset, 0x18u);
  // The search through the specifications has to end with nothing found instead of going round for
  // ever.
  EXPECT_EQ(dwarf2_attr(first, DW_AT_name, *unit), nullptr);

  // A sibling that points back is not followed: the children are skipped one by one.
  bytes block;
  // The sibling reference of 0 lies before the block itself at 0x0b. The block holds "i" and a
  // null entry; "j" comes right after it.
  block.uleb(5).u32(0).uleb(2).str("i").u32(4).u8(0).uleb(2).str("j").u32(4).u8(0);
  f.info = unit_around(block);
  auto skipping = read_unit(f.view(), 0);
  // Starts at the first DIE, past the 11 bytes of the header.
  byte_reader in(f.info.data, byte_order::big, 11);
  const dwarf_abbreviation *abbrev = peek_die_abbrev(in, *skipping);
  skip_one_die(in, *abbrev, *skipping);
  // The block's code (1) and reference (4), the child "i" (1 + 2 + 4) and the null entry (1) bring
  // the reader to 24, where "j" starts.
  EXPECT_EQ(in.position(), 11u + 1 + 4 + 1 + 2 + 4 + 1);
  EXPECT_EQ(peek_die_abbrev(in, *skipping)->tag, DW_TAG_base_type);
}

/// Finding an attribute by its abbreviation's table answers as a walk over the attributes does:
/// the first of a repeated name, the later of a specification and an abstract origin, the
/// vendors' names; and skipping a DIE by its forms' sizes ends where reading it does.
/// Parents are worked out from the links when first asked for, at every depth, and a unit read
/// after another is freed gets layouts of its own though it takes their numbers.
TEST(dies, links_and_parents_at_every_depth) {
  { auto gone = read_unit(standard_unit().view(), 0); }
  fixture f;
  bytes a;
  a.uleb(1).uleb(DW_TAG_compile_unit).u8(1).uleb(0).uleb(0);
  a.uleb(2).uleb(DW_TAG_lexical_block).u8(1).uleb(0).uleb(0);
  a.uleb(3).uleb(DW_TAG_variable).u8(0).uleb(DW_AT_name).uleb(DW_FORM_string).uleb(0).uleb(0);
  a.uleb(0);
  f.abbrev = a;
  bytes dies;
  // No name here is empty, because the walk appends the string of each variable and an empty one
  // would be a null pointer.
  dies.uleb(1).uleb(3).str("a");
  dies.uleb(2).uleb(3).str("b").uleb(2).uleb(3).str("c").u8(0).uleb(3).str("d").u8(0);
  // This block is closed at once: a DIE may say that it has children and have none, and then
  // child() is null.
  dies.uleb(2).u8(0).uleb(3).str("e").u8(0);
  f.info = unit_around(dies);
  auto unit = read_unit(f.view(), 0);

  std::string shape;
  // The lambda takes itself as an argument so that it can recurse. Each DIE's parent() has to be
  // the DIE from which the walk came down, and null for the root.
  auto walk = [&](auto &self, const die_info *die, const die_info *parent) -> void {
    EXPECT_EQ(die->parent(), parent);
    if (die->tag() == DW_TAG_variable) {
      shape += dwarf2_attr_no_follow(die, DW_AT_name)->string;
      return;
    }
    shape += die->tag() == DW_TAG_lexical_block ? "{" : "<";
    for (const die_info *child = die->child(); child; child = child->sibling()) {
      self(self, child, die);
    }
    shape += die->tag() == DW_TAG_lexical_block ? "}" : ">";
  };
  walk(walk, unit->root, nullptr);
  // Braces stand for lexical blocks, angle brackets for the unit and letters for variables, so one
  // comparison checks nesting and order together.
  EXPECT_EQ(shape, "<a{b{c}d}{}e>");
}

TEST(dies, lookups_and_skips_agree_with_reading) {
  fixture f;
  f.str.str("").str("n");
  bytes a;
  a.uleb(1).uleb(DW_TAG_compile_unit).u8(1).uleb(0).uleb(0);
  a.uleb(2).uleb(DW_TAG_variable).u8(0);
  // The name is given twice, and a lookup has to return the first: "a", not "b".
  a.uleb(DW_AT_name).uleb(DW_FORM_string).uleb(DW_AT_name).uleb(DW_FORM_string);
  a.uleb(DW_AT_MIPS_linkage_name).uleb(DW_FORM_strp).uleb(0).uleb(0);
  a.uleb(3).uleb(DW_TAG_variable).u8(0);
  a.uleb(DW_AT_specification).uleb(DW_FORM_ref4).uleb(DW_AT_abstract_origin).uleb(DW_FORM_ref4);
  a.uleb(0).uleb(0);
  a.uleb(4).uleb(DW_TAG_variable).u8(0);
  a.uleb(DW_AT_location).uleb(DW_FORM_block1).uleb(DW_AT_const_value).uleb(DW_FORM_udata);
  a.uleb(DW_AT_name).uleb(DW_FORM_strp).uleb(0).uleb(0);
  a.uleb(0);
  f.abbrev = a;
  bytes dies;
  dies.uleb(1);                                     // at 0x0b
  dies.uleb(2).str("a").str("b").u32(1);            // 0x0c
  dies.uleb(2).str("c").str("d").u32(0);            // 0x15
  // Refers to both variables above: the first as its specification, the second as its abstract
  // origin.
  dies.uleb(3).u32(0x0c).u32(0x15);                 // 0x1e
  dies.uleb(4).u8(2).u8(1).u8(2).uleb(300).u32(1);  // 0x27
  dies.u8(0);
  f.info = unit_around(dies);
  dwarf2_file_view view = f.view();
  view.str_terminated = true;
  auto unit = read_unit(view, 0);
  die_info *first = unit->root->child();
  ASSERT_NE(first, nullptr);
  die_info *second = first->sibling(), *both = second->sibling(), *last = both->sibling();
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(dwarf2_attr(first, DW_AT_name, *unit)->string, "a");
  EXPECT_STREQ(dwarf2_attr(first, DW_AT_MIPS_linkage_name, *unit)->string, "n");
  // The attribute is present with an empty string, so it is found and its string is null. One that
  // the DIE does not have, such as the type below, is itself null.
  EXPECT_EQ(dwarf2_attr(second, DW_AT_MIPS_linkage_name, *unit)->string, nullptr);
  EXPECT_EQ(dwarf2_attr(first, DW_AT_type, *unit), nullptr);
  // The abstract origin is the later of the two references and wins, which gives "c". Its empty
  // linkage name is also taken as the answer, with no return to the specification for "n".
  EXPECT_STREQ(dwarf2_attr(both, DW_AT_name, *unit)->string, "c");
  EXPECT_EQ(dwarf2_attr(both, DW_AT_MIPS_linkage_name, *unit)->string, nullptr);
  EXPECT_EQ(dwarf2_attr_no_follow(both, DW_AT_name), nullptr);
  EXPECT_EQ(dwarf2_attr(last, DW_AT_location, *unit)->block.size(), 2u);
  EXPECT_EQ(dwarf2_attr(last, DW_AT_const_value, *unit)->unsigned_value, 300u);
  EXPECT_STREQ(dwarf2_attr(last, DW_AT_name, *unit)->string, "n");

  // Starts at the first child, past the one byte of the compile unit. At the closing null entry
  // peek_die_abbrev gives null, which ends the loop.
  byte_reader in(f.info.data, byte_order::big, 0x0c);
  while (const dwarf_abbreviation *abbrev = peek_die_abbrev(in, *unit)) {
    skip_one_die(in, *abbrev, *unit);
  }
  // The null entry counts as read too, so the reader stands at 0x32, the end of the section.
  EXPECT_EQ(in.position(), f.info.size());
}

}  // namespace

#include "zox/output/stream.h"
#include "zox/readers/dwarf/maintenance.h"

namespace {

// Depth 1 stops at the compile unit's own attributes and says that there are children; depth 2
// adds them. The offsets expected are those of the standard unit.
TEST(dies, dump_to_a_depth) {
  fixture f = standard_unit();
  auto unit = read_unit(f.view(), 0);
  mem_file text;
  dump_die_1(&text, 0, 1, unit->root);
  EXPECT_EQ(text.release(),
            "Die: DW_TAG_compile_unit (abbrev 1, offset 0xb)\n"
            "  has children: TRUE\n"
            "  attributes:\n"
            "    DW_AT_name (DW_FORM_string) string: \"t.c\" (not canonicalized)\n"
            "    DW_AT_producer (DW_FORM_strp) string: \"tovic 1\" (not canonicalized)\n"
            "    DW_AT_low_pc (DW_FORM_addr) address: 0x80001000\n"
            "  Children: [not printed, max nesting level reached]\n");
  // The release above emptied the buffer, so this dump stands alone. Each child is indented by
  // four more columns and names its parent by offset.
  dump_die_1(&text, 0, 2, unit->root);
  std::string two = text.release();
  EXPECT_NE(two.find("    Die: DW_TAG_base_type (abbrev 2, offset 0x18)\n"
                     "      parent at offset: 0xb\n"),
            std::string::npos);
  EXPECT_NE(two.find("        DW_AT_type (DW_FORM_ref4) constant ref: 0x18 (adjusted)\n"),
            std::string::npos);
  EXPECT_NE(two.find("        DW_AT_location (DW_FORM_block1) block: size 5\n"), std::string::npos);
}

}  // namespace
