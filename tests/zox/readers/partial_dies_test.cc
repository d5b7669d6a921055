/*
 * Builds small DWARF 2 units in memory and checks which DIEs the partial reader keeps, how it
 * links them, and how it follows a specification. The partial_unit constructor does the whole
 * read, so errors in loading come out of the constructor, while errors in following a
 * specification come from fixup_partial_die. Tests state DIE positions as offsets from first_die,
 * which ties them to the exact size of the header and unit DIE written there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/dwarf.h"
#include "tests/zox/readers/dwarf_bytes.h"
#include "zox/base/exceptions.h"
#include "zox/readers/dwarf/partial_dies.h"
#include "zox/readers/dwarf/sections.h"

namespace {

/// Abbreviations: 1 compile unit (name, language), 2 typedef, 3 structure with children,
/// 4 member, 5 variable, 6 enumeration with children, 7 enumerator, 8 namespace with children,
/// 9 variable with a specification.
dwarf_bytes abbreviations() {
  dwarf_bytes a;
  auto abbrev = [&a](unsigned number, unsigned tag, bool children,
                     std::vector<std::pair<unsigned, unsigned>> attributes) {
    a.uleb(number).uleb(tag).u8(children);
    for (auto [name, form] : attributes) a.uleb(name).uleb(form);
    a.uleb(0).uleb(0);
  };
  abbrev(1, DW_TAG_compile_unit, true,
         {{DW_AT_name, DW_FORM_string}, {DW_AT_language, DW_FORM_data1}});
  abbrev(2, DW_TAG_typedef, false, {{DW_AT_name, DW_FORM_string}});
  abbrev(3, DW_TAG_structure_type, true, {{DW_AT_name, DW_FORM_string}});
  abbrev(4, DW_TAG_member, false, {{DW_AT_name, DW_FORM_string}});
  abbrev(5, DW_TAG_variable, false, {{DW_AT_name, DW_FORM_string}});
  abbrev(6, DW_TAG_enumeration_type, true, {{DW_AT_name, DW_FORM_string}});
  abbrev(7, DW_TAG_enumerator, false, {{DW_AT_name, DW_FORM_string}});
  abbrev(8, DW_TAG_namespace, true, {{DW_AT_name, DW_FORM_string}});
  // The reference counts from the start of the unit. The unit lies at offset 0 of its section, so
  // first_die plus an offset can be used directly.
  abbrev(9, DW_TAG_variable, false, {{DW_AT_specification, DW_FORM_ref4}});
  // A zero in place of an abbreviation number ends the table.
  a.uleb(0);
  return a;
}

/// A unit of the given language around the DIEs, read up to its partial DIEs.
struct partial_unit {
  // These buffers are declared before the unit, so they are destroyed after it. The unit also
  // points to the member per_cu, so the object must stay where it was constructed.
  dwarf_bytes info, abbrev = abbreviations();
  dwarf2_per_cu_data per_cu;
  std::unique_ptr<dwarf2_unit> unit;
  dwarf2_partial_die *first = nullptr;

  partial_unit(unsigned language, const dwarf_bytes &dies) {
    // The length leaves out its own 4 bytes: version 2, abbreviation offset 4, address size 1,
    // unit DIE 4, then the DIEs and the zero that ends the unit's children. A change to the unit
    // DIE must be matched here and in first_die.
    info.u32(2 + 4 + 1 + 4 + dies.size() + 1).u16(2).u32(0).u8(4);
    info.uleb(1).str("u").u8(language).raw(dies.data).u8(0);
    unit = open_unit(
        {.module = "prog", .order = byte_order::big, .info = info.data, .abbrev = abbrev.data}, 0);
    unit->per_cu = &per_cu;
    byte_reader in = unit_reader(*unit);
    read_unit_die(*unit, in);
    first = load_partial_dies(*unit, nullptr);
  }
};

// Follows sibling links only; children need a call of their own. A DIE without a name shows as
// "-".
std::vector<std::string> names_of(const dwarf2_partial_die *die) {
  std::vector<std::string> names;
  for (; die; die = die->next) names.push_back(die->name ? die->name : "-");
  return names;
}

/// The unit DIE is at 11 and takes 4 bytes.
constexpr uint64_t first_die = 15;

TEST(partial_dies, keeps_what_can_give_a_symbol) {
  dwarf_bytes dies;
  dies.uleb(2).str("word");                                           // +0: not kept
  dies.uleb(3).str("s").uleb(4).str("m").u8(0);                       // +6
  dies.uleb(5).str("v");                                              // +13
  dies.uleb(6).str("e").uleb(7).str("one").uleb(7).str("two").u8(0);  // +16
  partial_unit c(DW_LANG_C89, dies);
  EXPECT_EQ(names_of(c.first), (std::vector<std::string>{"s", "v", "e"}));
  // Top-level enumerators become symbols without records; a C structure's members are not read.
  EXPECT_EQ(c.first->child, nullptr);
  EXPECT_EQ(c.first->next->next->child, nullptr);
  // Only variables, functions, namespaces and declarations are found by offset.
  EXPECT_EQ(find_partial_die_in_comp_unit(first_die + 13, *c.unit), c.first->next);
  // The structure is in the list of kept DIEs, but a search by its offset still finds nothing.
  EXPECT_EQ(find_partial_die_in_comp_unit(first_die + 6, *c.unit), nullptr);

  partial_unit cplus(DW_LANG_C_plus_plus, dies);
  ASSERT_NE(cplus.first->child, nullptr);
  EXPECT_EQ(names_of(cplus.first->child), std::vector<std::string>{"m"});
}

TEST(partial_dies, a_specification_of_a_dropped_die_reads_the_unit_again) {
  dwarf_bytes dies;
  dies.uleb(3).str("s").uleb(4).str("count").u8(0);  // the member at +3
  dies.uleb(9).u32(first_die + 3);                   // names the member
  partial_unit c(DW_LANG_C89, dies);
  // In C the first pass skips the member, so the offset 15 + 3 = 18 has no record yet. The fixup
  // sets load_all_dies, reads the unit again and takes the name from the member. The definition
  // loaded by the first pass stays usable throughout.
  dwarf2_partial_die *definition = c.first->next;
  ASSERT_NE(definition, nullptr);
  fixup_partial_die(*definition, *c.unit);
  EXPECT_STREQ(definition->name, "count");
  EXPECT_TRUE(c.per_cu.load_all_dies);
}

TEST(partial_dies, scopes_and_damage) {
  dwarf_bytes dies;
  dies.uleb(8).str("ns").uleb(3).str("point").uleb(2).str("t").u8(0).u8(0);
  dies.uleb(9).u32(first_die + 6);  // names a byte of the string "point"
  partial_unit cplus(DW_LANG_C_plus_plus, dies);
  dwarf2_partial_die *typedef_die = cplus.first->child->child;
  ASSERT_NE(typedef_die, nullptr);
  // The scope joins the names of the enclosing DIEs and leaves out the typedef's own name.
  EXPECT_STREQ(partial_die_parent_scope(*typedef_die, *cplus.unit), "ns::point");
  try {
    fixup_partial_die(*cplus.first->next, *cplus.unit);
    // Reached only when nothing was thrown; without this line the test would then pass.
    ADD_FAILURE() << "a specification that names no DIE was followed";
  } catch (const zox_error &e) {
    // The reference is 15 + 6 = 21, or 0x15. The structure's abbreviation number is at +4 and its
    // name starts at +5, so no DIE begins at +6.
    EXPECT_STREQ(e.what(), "could not find partial DIE 0x15 in cache [from module prog]\n");
  }

  dwarf_bytes deep;
  for (int i = 0; i < 300; ++i) deep.uleb(8).str("n");
  // Every namespace is closed, so the depth of 300 is the only thing wrong with this unit.
  for (int i = 0; i < 300; ++i) deep.u8(0);
  try {
    partial_unit nested(DW_LANG_C_plus_plus, deep);
    ADD_FAILURE() << "nesting was not bounded";
  } catch (const zox_error &e) {
    EXPECT_NE(std::string(e.what()).find("DIEs nest more than 256 deep"), std::string::npos);
  }
}

}  // namespace
