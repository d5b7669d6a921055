#include "platform/tovic/debug_locations.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

/// The rewritten text of a unit that must read.
std::string located(const std::string &text, bool big_endian, unsigned slot_size = 8) {
  debugger_locations result = with_debugger_locations(text, big_endian, slot_size);
  EXPECT_FALSE(result.error) << *result.error << "\n" << text;
  return result.text;
}

std::string hexadecimal(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

/// A unit's header up to its first entry, which lies at 0xb.
const std::string unit_header = "\t.4byte\t.Lend-.Lstart\t# Length of Unit\n"
                                "\t.2byte\t3\t# DWARF version number\n"
                                "\t.4byte\t.debug_abbrev\t# Offset Into Abbrev. Section\n"
                                "\t.byte\t4\t# Address Size (in bytes)\n";

/// The abbreviations that the units of a function and its parameter begin with: 1 a subprogram with
/// its low pc and children, 2 a parameter with a location list, whose further attributes follow.
const std::string subprogram_and_parameter_abbrevs =
    "\t.section\t.debug_abbrev,\"\",@progbits\n"
    "\t.byte\t1\t# Abbreviation Code\n\t.byte\t46\t# DW_TAG_subprogram\n"
    "\t.byte\t1\t# DW_CHILDREN_yes\n\t.byte\t17\t# DW_AT_low_pc\n\t.byte\t1\t# DW_FORM_addr\n"
    "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n"
    "\t.byte\t2\t# Abbreviation Code\n\t.byte\t5\t# DW_TAG_formal_parameter\n"
    "\t.byte\t0\t# DW_CHILDREN_no\n\t.byte\t2\t# DW_AT_location\n\t.byte\t23\t# DW_FORM_sec_offset\n";

/// The same, the parameter with a type, and a base type with a size.
const std::string typed_parameter_abbrevs =
    subprogram_and_parameter_abbrevs +
    "\t.byte\t73\t# DW_AT_type\n\t.byte\t19\t# DW_FORM_ref4\n"
    "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n"
    "\t.byte\t3\t# Abbreviation Code\n\t.byte\t36\t# DW_TAG_base_type\n"
    "\t.byte\t0\t# DW_CHILDREN_no\n\t.byte\t11\t# DW_AT_byte_size\n\t.byte\t11\t# DW_FORM_data1\n"
    "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n\t.byte\t0\t# EOM(3)\n";

std::string unit_with_type_form(const char *form) {
  return std::string(
             "\t.section\t.debug_abbrev,\"\",@progbits\n"
             "\t.byte\t1\t# Abbreviation Code\n\t.byte\t46\t# DW_TAG_subprogram\n"
             "\t.byte\t0\t# DW_CHILDREN_no\n\t.byte\t64\t# DW_AT_frame_base\n\t.byte\t10\t# DW_FORM_block1\n"
             "\t.byte\t73\t# DW_AT_type\n\t.byte\t") +
         (std::string_view(form) == "DW_FORM_ref1" ? "17" : "19") + "\t# " + form +
         "\n\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n"
         "\t.byte\t2\t# Abbreviation Code\n\t.byte\t36\t# DW_TAG_base_type\n\t.byte\t0\t# DW_CHILDREN_no\n"
         "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n\t.byte\t0\t# EOM(3)\n"
         "\t.section\t.debug_info,\"\",@progbits\n" +
         unit_header +
         "\t.byte\t1\t# Abbrev [1] 0xb:0x7 DW_TAG_subprogram\n\t.byte\t1\t# DW_AT_frame_base\n\t.byte\t109\n"
         "\t.4byte\t18\t# DW_AT_type\n"
         "\t.byte\t1\t# Abbrev [1] 0x12:0x7 DW_TAG_subprogram\n\t.byte\t1\t# DW_AT_frame_base\n\t.byte\t110\n"
         "\t.4byte\t25\t# DW_AT_type\n"
         "\t.byte\t2\t# Abbrev [2] 0x19:0x1 DW_TAG_base_type\n";
}

TEST(debug_locations, frame_base_becomes_the_register_plus_nothing_and_moves_the_references) {
  const std::string rewritten = located(unit_with_type_form("DW_FORM_ref4"), false);
  EXPECT_NE(
      rewritten.find(
          "\t.byte\t2\t# DW_AT_frame_base\n\t.byte\t141\n\t.byte\t0\n\t.4byte\t19\t# DW_AT_type\n"),
      std::string::npos)
      << rewritten;
  EXPECT_NE(
      rewritten.find(
          "\t.byte\t2\t# DW_AT_frame_base\n\t.byte\t142\n\t.byte\t0\n\t.4byte\t27\t# DW_AT_type\n"),
      std::string::npos)
      << rewritten;
}

TEST(debug_locations, a_unit_that_cannot_be_read_is_an_error_and_plain_code_is_left_alone) {
  const debugger_locations refused =
      with_debugger_locations(unit_with_type_form("DW_FORM_ref1"), false);
  EXPECT_EQ(refused.error, "\".byte 17 # DW_FORM_ref1\": references of other sizes than four "
                           "bytes cannot be moved");
  const std::string plain = "\t.text\n\tjr\t$ra\n\tnop\n";
  EXPECT_EQ(located(plain, false), plain);
}

}  // namespace

namespace {

/// How the length of a location held in a block is written, by the block's form.
struct block_form {
  const char *name, *code, *length;
  int size;
};
constexpr block_form block1{"DW_FORM_block1", "10", ".byte", 1},
    block2{"DW_FORM_block2", "3", ".2byte", 2}, block4{"DW_FORM_block4", "4", ".4byte", 4};

/// A unit whose one variable has the given location, and a second entry that refers to the type
/// after it; and a list entry with the same expression.
std::string unit_with_location(const std::string &length, const std::string &expression,
                               const block_form &form = block1) {
  const std::string length_line =
      std::string("\t") + form.length + "\t" + length + "\t# DW_AT_location\n";
  const std::string second_entry = std::string("\t.byte\t1\t# Abbrev [1] ") +
                                   hexadecimal(0xb + 5 + form.size + std::stoi(length)) +
                                   ":0x7 DW_TAG_variable\n" + "\t" + form.length +
                                   "\t1\t# DW_AT_location\n";
  return std::string("\t.section\t.debug_abbrev,\"\",@progbits\n"
                     "\t.byte\t1\t# Abbreviation Code\n\t.byte\t52\t# DW_TAG_variable\n"
                     "\t.byte\t0\t# DW_CHILDREN_no\n\t.byte\t2\t# DW_AT_location\n\t.byte\t") +
         form.code + "\t# " + form.name + "\n" +
         "\t.byte\t73\t# DW_AT_type\n\t.byte\t19\t# DW_FORM_ref4\n"
         "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n\t.byte\t0\t# EOM(3)\n"
         "\t.section\t.debug_info,\"\",@progbits\n" +
         unit_header + "\t.byte\t1\t# Abbrev [1] 0xb:0x10 DW_TAG_variable\n" + length_line +
         expression + "\t.4byte\t40\t# DW_AT_type\n" + second_entry +
         "\t.byte\t84\n\t.4byte\t40\t# DW_AT_type\n"
         "\t.section\t.debug_loc,\"\",@progbits\n"
         "\t.4byte\t.Lb-.Lf\n\t.4byte\t.Le-.Lf\n\t.2byte\t" +
         length + "\t# Loc expr size\n" + expression + "\t.4byte\t0\n\t.4byte\t0\n";
}

TEST(debug_locations, computed_values_lose_their_location) {
  const struct {
    const char *length, *expression;
    int kept;  ///< Bytes of the expression that remain; -1 if it is kept as it is.
  } cases[] = {
      // A global shrunk to a flag and scaled back: a value, whose marker DWARF 3 lacks.
      {"7", "\t.byte\t3\n\t.4byte\tg\n\t.byte\t148\n\t.byte\t1\n", 0},
      {"11",
       "\t.byte\t3\n\t.4byte\tg\n\t.byte\t148\n\t.byte\t1\n\t.byte\t50\n\t.byte\t30\n"
       "\t.byte\t55\n\t.byte\t34\n",
       0},
      // Long numbers come as strings.
      {"17",
       "\t.byte\t3\n\t.4byte\tg\n\t.byte\t148\n\t.byte\t1\n\t.byte\t16\n"
       "\t.ascii\t\"\\272\\261\\270\\267\\f\"\n\t.byte\t30\n\t.byte\t16\n\t.ascii\t\"\\003\"\n"
       "\t.byte\t34\n",
       0},
      {"6", "\t.byte\t17\n\t.ascii\t\"\\200\\200\\001\"\n\t.byte\t147\n\t.byte\t4\n", 2},
      // A constant, and a parameter's value at entry.
      {"2", "\t.byte\t17\n\t.byte\t12\n", 0},
      // Operations that cannot be read, an operand cut short, are not judged and say nothing.
      {"2", "\t.byte\t17\n\t.byte\t128\n", 0},
      {"5", "\t.byte\t84\n\t.byte\t147\n\t.byte\t4\n\t.byte\t18\n\t.byte\t147\n", 0},
      {"3", "\t.byte\t163\n\t.byte\t1\n\t.byte\t84\n", 0},
      // Places: memory moved by constants, a register, a frame slot read through.
      {"5", "\t.byte\t3\n\t.4byte\tg\n", -1},
      {"7", "\t.byte\t3\n\t.4byte\tg\n\t.byte\t35\n\t.byte\t4\n", -1},
      {"1", "\t.byte\t84\n", -1},
      {"3", "\t.byte\t141\n\t.byte\t8\n\t.byte\t6\n", -1},
      // Pieces: the one that computes becomes empty, the others stay.
      {"7",
       "\t.byte\t84\n\t.byte\t147\n\t.byte\t4\n\t.byte\t17\n\t.byte\t12\n\t.byte\t147\n\t.byte\t4\n",
       5},
  };
  // A location too long for one byte to count (a large array described element by element)
  // is held in a wider block, and judged and rewritten in it the same way.
  for (const block_form &form : {block1, block2, block4})
    for (const auto &row : cases) {
      const std::string text = unit_with_location(row.length, row.expression, form);
      const std::string rewritten = located(text, false);
      if (row.kept < 0) {
        EXPECT_EQ(rewritten, text) << row.expression;
        continue;
      }
      const int shrink = std::stoi(row.length) - row.kept;
      const std::string length = std::string("\t") + form.length + "\t" + std::to_string(row.kept) +
                                 "\t# DW_AT_location\n";
      EXPECT_NE(rewritten.find(length), std::string::npos) << rewritten;
      // The reference behind the changed entry moves; the one before it does not.
      EXPECT_NE(rewritten.find("\t.4byte\t" + std::to_string(40 - shrink) + "\t# DW_AT_type\n"),
                std::string::npos)
          << rewritten;
      // A list entry that describes no byte is dropped.
      const bool dropped =
          row.kept == 0 || rewritten.find("\t.byte\t84\n\t.byte\t147") == std::string::npos;
      EXPECT_EQ(rewritten.find("# Loc expr size") == std::string::npos, dropped) << rewritten;
    }
}

}  // namespace

namespace {

/// A function that reads the slots at 0 and 8 on the stack whole, and one parameter of a
/// structure type whose list entry has the given expression.
std::string unit_with_stack_parameter(const std::string &length, const std::string &expression,
                                      const char *read = "ld") {
  return std::string("\t.text\n\t.ent\tf\nf:\n.Lbegin:\n\t") + read +
         "\t$8, 0($sp)\n\tlw\t$9, 8($sp)\n.Lend:\n\tjr\t$ra\n\tnop\n\t.end\tf\n" +
         subprogram_and_parameter_abbrevs +
         "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n\t.byte\t0\t# EOM(3)\n"
         "\t.section\t.debug_info,\"\",@progbits\n" +
         unit_header +
         "\t.byte\t1\t# Abbrev [1] 0xb:0x10 DW_TAG_subprogram\n\t.8byte\t.Lbegin\t# DW_AT_low_pc\n"
         "\t.byte\t2\t# Abbrev [2] 0x14:0x5 DW_TAG_formal_parameter\n"
         "\t.4byte\t.Llist\t# DW_AT_location\n"
         "\t.section\t.debug_loc,\"\",@progbits\n"
         ".Llist:\n\t.8byte\t.Lbegin-.Lbegin\n\t.8byte\t.Lend-.Lbegin\n\t.2byte\t" +
         length + "\t# Loc expr size\n" + expression + "\t.8byte\t0\n\t.8byte\t0\n";
}

/// The bytes of the list entry's expression after the rewrite, one number a line.
std::string list_expression(const std::string &text) {
  const size_t size = text.find("# Loc expr size\n");
  if (size == std::string::npos) return "(dropped)";
  std::string bytes;
  for (size_t at = text.find('\n', size) + 1; text.compare(at, 7, "\t.byte\t") == 0;) {
    const size_t end = text.find('\n', at);
    bytes += text.substr(at + 7, end - at - 7).substr(0, text.substr(at + 7).find('\t')) + " ";
    at = end + 1;
  }
  return bytes;
}

TEST(debug_locations, big_endian_stack_members_lie_where_the_slot_holds_them) {
  // reg4 piece 1; piece 3; (stack) piece 4: the member at 4 in the slot read whole at 0.
  const std::string member_at_4 =
      "\t.byte\t84\n\t.byte\t147\n\t.byte\t1\n\t.byte\t147\n\t.byte\t3\n\t.byte\t141\n\t.byte\t0\n"
      "\t.byte\t147\n\t.byte\t4\n";
  const struct {
    const char *expression, *read;
    unsigned slot_size;
    bool big_endian;
    const char *bytes;
  } cases[] = {
      // The low half of the slot at 0 lies at its end.
      {member_at_4.c_str(), "ld", 8, true, "84 147 1 147 3 141 4 147 4 "},
      // A little-endian target keeps the low half at the slot's address.
      {member_at_4.c_str(), "ld", 8, false, "84 147 1 147 3 141 0 147 4 "},
      // A slot that the code never reads whole: where the member lies is not known.
      {member_at_4.c_str(), "lw", 8, true, "84 147 1 147 3 147 4 "},
      // A member that starts its slot, or lies where a member at its offset can, is right.
      {"\t.byte\t141\n\t.byte\t0\n\t.byte\t147\n\t.byte\t4\n\t.byte\t147\n\t.byte\t4\n", "ld", 8,
       true, nullptr},
      {"\t.byte\t147\n\t.byte\t4\n\t.byte\t141\n\t.byte\t4\n\t.byte\t147\n\t.byte\t4\n", "ld", 8,
       true, nullptr},
      // Whole slots are right as they stand.
      {"\t.byte\t147\n\t.byte\t8\n\t.byte\t141\n\t.byte\t8\n\t.byte\t147\n\t.byte\t8\n", "ld", 8,
       true, nullptr},
      // A member in the middle of its slot cannot be its low part.
      {"\t.byte\t84\n\t.byte\t147\n\t.byte\t2\n\t.byte\t141\n\t.byte\t0\n\t.byte\t147\n"
       "\t.byte\t2\n\t.byte\t147\n\t.byte\t4\n",
       "ld", 8, true, "84 147 2 147 2 147 4 "},
      // Under o32 a slot is four bytes, read with lw: the short at 2 is the slot's low half.
      {"\t.byte\t147\n\t.byte\t2\n\t.byte\t141\n\t.byte\t8\n\t.byte\t147\n\t.byte\t2\n", "ld", 4,
       true, "147 2 141 10 147 2 "},
  };
  for (const auto &row : cases) {
    const std::string expression = row.expression;
    size_t length = 0;
    for (size_t at = 0; (at = expression.find("\t.byte\t", at)) != std::string::npos; at += 7)
      ++length;
    const std::string text =
        unit_with_stack_parameter(std::to_string(length), expression, row.read);
    const std::string rewritten = located(text, row.big_endian, row.slot_size);
    if (!row.bytes) {
      EXPECT_EQ(rewritten, text) << expression;
      continue;
    }
    EXPECT_EQ(list_expression(rewritten), row.bytes) << rewritten;
  }
}

}  // namespace

namespace {

/// A function whose code moves the stack word at 36 with the given instructions, and a
/// parameter of a two-byte type that lies at 36.
std::string unit_with_spilled_short(const std::string &code) {
  return "\t.text\n\t.ent\tf\nf:\n.Lbegin:\n" + code + ".Lend:\n\tjr\t$ra\n\tnop\n\t.end\tf\n" +
         typed_parameter_abbrevs + "\t.section\t.debug_info,\"\",@progbits\n" + unit_header +
         "\t.byte\t1\t# Abbrev [1] 0xb:0x10 DW_TAG_subprogram\n\t.8byte\t.Lbegin\t# DW_AT_low_pc\n"
         "\t.byte\t2\t# Abbrev [2] 0x14:0x9 DW_TAG_formal_parameter\n"
         "\t.4byte\t.Llist\t# DW_AT_location\n\t.4byte\t29\t# DW_AT_type\n"
         "\t.byte\t3\t# Abbrev [3] 0x1d:0x2 DW_TAG_base_type\n\t.byte\t2\t# DW_AT_byte_size\n"
         "\t.section\t.debug_loc,\"\",@progbits\n"
         ".Llist:\n\t.4byte\t.Lbegin-.Lbegin\n\t.4byte\t.Lend-.Lbegin\n\t.2byte\t2\t# Loc expr size\n"
         "\t.byte\t141\n\t.byte\t36\n\t.4byte\t0\n\t.4byte\t0\n";
}

TEST(debug_locations, big_endian_values_spilled_as_wider_words_lie_at_their_end) {
  // Spilled and reloaded as a word: the short is its last two bytes.
  const std::string spilled = unit_with_spilled_short("\tsw\t$7, 36($sp)\n\tlw\t$20, 36($sp)\n");
  EXPECT_EQ(list_expression(located(spilled, true, 4)), "141 38 ");
  EXPECT_EQ(located(spilled, false, 4), spilled);
  // Moved at two sizes wider than the short, it lies at the end of the word after one and not
  // after the other: the entry is dropped.
  EXPECT_EQ(list_expression(located(
                unit_with_spilled_short("\tsw\t$7, 36($sp)\n\tsd\t$7, 36($sp)\n"), true, 4)),
            "(dropped)");
  // Moved at its own size, at its own and a narrower one, or not at all, the place is left as
  // the compiler gave it.
  for (const char *code : {"\tsh\t$7, 36($sp)\n", "\tsh\t$7, 36($sp)\n\tsb\t$7, 36($sp)\n", ""}) {
    const std::string text = unit_with_spilled_short(code);
    EXPECT_EQ(located(text, true, 4), text) << code;
  }
}

}  // namespace

namespace {

/// A unit of the function `f` whose text is given, with one parameter whose location is the list
/// that `entries` make.
std::string unit_with_parameter_list(const std::string &function, const std::string &entries) {
  return function + subprogram_and_parameter_abbrevs +
         "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n\t.byte\t0\t# EOM(3)\n"
         "\t.section\t.debug_info,\"\",@progbits\n" +
         unit_header +
         "\t.byte\t1\t# Abbrev [1] 0xb:0x10 DW_TAG_subprogram\n\t.4byte\t.Ltmp0\t# DW_AT_low_pc\n"
         "\t.byte\t2\t# Abbrev [2] 0x10:0x5 DW_TAG_formal_parameter\n"
         "\t.4byte\t.Llist\t# DW_AT_location\n"
         "\t.section\t.debug_loc,\"\",@progbits\n"
         ".Llist:\n" +
         entries;
}

/// A function that copies its argument $7 to $13 only after the list entry's range, whose
/// expression is a piece in $17 and a piece in the given register (by its DWARF number).
std::string unit_with_register_pieces(const std::string &code, unsigned second) {
  return unit_with_parameter_list(
      "\t.text\n\t.ent\tf\nf:\n.Ltmp0:\n\tmove\t$17, $6\n" + code +
          ".Ltmp1:\n\tmove\t$2, $4\n.Ltmp2:\n\tsll\t$13, $7, 2\n\tjr\t$ra\n\tnop\n\t.end\tf\n",
      std::string("\t.4byte\t.Ltmp1-.Ltmp0\n\t.4byte\t.Ltmp2-.Ltmp0\n\t.2byte\t") +
          (second < 32 ? "6" : "7") + "\t# Loc expr size\n\t.byte\t97\n\t.byte\t147\n\t.byte\t4\n" +
          (second < 32 ? "\t.byte\t" + std::to_string(80 + second) + "\n"
                       : "\t.byte\t144\n\t.byte\t" + std::to_string(second) + "\n") +
          "\t.byte\t147\n\t.byte\t4\n\t.4byte\t0\n\t.4byte\t0\n");
}

TEST(debug_locations, a_register_untouched_since_the_entry_holds_no_argument_of_its_own) {
  // $13 is named only after the range: the piece in it is left empty, in either byte order.
  for (bool big_endian : {true, false}) {
    const std::string text = unit_with_register_pieces("", 13);
    EXPECT_EQ(list_expression(located(text, big_endian, 4)), "97 147 4 147 4 ");
  }
  const struct {
    const char *code;
    unsigned second;
  } kept[] = {
      {"", 7},                    // an argument register holds the argument from the entry on
      {"\tmove\t$13, $7\n", 13},  // the function has set the register
      {"\tbeqz\t$4, $BB0_2\n\tnop\n$BB0_1:\n", 13},  // code that may come from elsewhere
      {"\tmove\t$t5, $7\n", 13},                     // a name not read here
      {"\tldc1\t$f0, 8($sp)\n", 33},                 // $f1, the odd half of a double in $f0
  };
  for (const auto &row : kept) {
    const std::string text = unit_with_register_pieces(row.code, row.second);
    EXPECT_EQ(located(text, false, 4), text) << row.code;
  }
}

}  // namespace

namespace {

/// A variable of a type of `type_size` bytes at the given location, beside the data directive
/// that defines the object the location names.
std::string unit_with_global(const std::string &object, const std::string &length,
                             const std::string &expression, const char *type_size = "4") {
  return "\t.data\n" + object +
         "\t.section\t.debug_abbrev,\"\",@progbits\n"
         "\t.byte\t1\t# Abbreviation Code\n\t.byte\t52\t# DW_TAG_variable\n"
         "\t.byte\t0\t# DW_CHILDREN_no\n\t.byte\t2\t# DW_AT_location\n\t.byte\t10\t# DW_FORM_block1\n"
         "\t.byte\t73\t# DW_AT_type\n\t.byte\t19\t# DW_FORM_ref4\n"
         "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n"
         "\t.byte\t2\t# Abbreviation Code\n\t.byte\t36\t# DW_TAG_base_type\n"
         "\t.byte\t0\t# DW_CHILDREN_no\n\t.byte\t11\t# DW_AT_byte_size\n\t.byte\t11\t# DW_FORM_data1\n"
         "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n\t.byte\t0\t# EOM(3)\n"
         "\t.section\t.debug_info,\"\",@progbits\n" +
         unit_header + "\t.byte\t1\t# Abbrev [1] 0xb:0x10 DW_TAG_variable\n\t.byte\t" + length +
         "\t# DW_AT_location\n" + expression + "\t.4byte\t" +
         std::to_string(0xb + 6 + std::stoi(length)) + "\t# DW_AT_type\n" +
         "\t.byte\t2\t# Abbrev [2] " + hexadecimal(0xb + 6 + std::stoi(length)) +
         ":0x2 DW_TAG_base_type\n\t.byte\t" + type_size + "\t# DW_AT_byte_size\n";
}

TEST(debug_locations, an_object_smaller_than_the_variable_is_not_its_place) {
  const std::string address = "\t.byte\t3\n\t.4byte\tg\n";
  const std::string address_plus_2 = address + "\t.byte\t35\n\t.byte\t2\n";
  const struct {
    const char *object;
    std::string expression;
    const char *type_size;
    int kept;  ///< Bytes of the expression that remain; -1 if it is kept as it is.
  } cases[] = {
      // An int kept as a one-byte flag, in common or defined with its size.
      {"\t.local\tg\n\t.comm\tg,1,4\n", address, "4", 0},
      {"\t.lcomm\tg,2,2\n", address, "4", 0},
      {"g:\n\t.byte\t1\n\t.size\tg, 1\n", address, "4", 0},
      {"\t.comm\tg,4,4\n", address, "4", -1},
      {"\t.comm\tg,8,8\n", address, "4", -1},
      // A member further in: its end must lie within the object.
      {"\t.comm\tg,4,4\n", address_plus_2, "2", -1},
      {"\t.comm\tg,4,4\n", address_plus_2, "4", 0},
      // A piece says its own size.
      {"\t.comm\tg,1,4\n", address + "\t.byte\t147\n\t.byte\t1\n", "4", -1},
      {"\t.comm\tg,1,4\n", address + "\t.byte\t147\n\t.byte\t2\n", "4", 2},
      // Nothing known of the object: the place stands.
      {"", address, "4", -1},
      {"\t.size\tg, .Lend-g\n", address, "4", -1},
  };
  for (const auto &row : cases) {
    const int length = row.expression.size() == address.size() ? 5 : 7;
    const std::string text =
        unit_with_global(row.object, std::to_string(length), row.expression, row.type_size);
    const std::string rewritten = located(text, false);
    if (row.kept < 0) {
      EXPECT_EQ(rewritten, text) << row.object << row.expression;
      continue;
    }
    EXPECT_NE(rewritten.find("\t.byte\t" + std::to_string(row.kept) + "\t# DW_AT_location\n"),
              std::string::npos)
        << rewritten;
    EXPECT_EQ(rewritten.find("\t.4byte\tg\n"), std::string::npos) << rewritten;
    EXPECT_NE(
        rewritten.find("\t.4byte\t" + std::to_string(0xb + 6 + row.kept) + "\t# DW_AT_type\n"),
        std::string::npos)
        << rewritten;
  }
}

}  // namespace

namespace {

TEST(debug_locations, a_unit_that_does_not_read_as_expected_is_refused_at_its_line) {
  const std::string good = unit_with_location("5", "\t.byte\t3\n\t.4byte\tg\n");
  ASSERT_EQ(located(good, false), good);
  const struct {
    const char *from, *to, *error;
  } cases[] = {
      {"# Length of Unit", "# Unit length",
       "\".4byte .Lend-.Lstart # Unit length\": debugging information before a unit's \"Length of "
       "Unit\""},
      {"\t.2byte\t3\t", "\t.2byte\t4\t",
       "\".2byte 4 # DWARF version number\": a unit of DWARF version 4, where the rewrite reads "
       "versions 2 and 3"},
      {"\t.byte\t4\t# Address", "\t.byte\t2\t# Address",
       "\".byte 2 # Address Size (in bytes)\": the unit's address size is neither 4 nor 8"},
      {"Abbrev [1] 0xb:", "Abbrev [1] 0xc:",
       "\".byte 1 # Abbrev [1] 0xc:0x10 DW_TAG_variable\": this entry lies at 0xb of its unit, "
       "not at 0xc as its comment says"},
      {"\t.byte\t1\t# Abbrev [1] 0xb", "\t.byte\t1\t# Entry 0xb",
       "\".byte 1 # Entry 0xb:0x10 DW_TAG_variable\": the unit's first entry does not have the "
       "comment \"Abbrev [N] 0xOFFSET\""},
      {"\t.4byte\t40\t# DW_AT_type", "\t.uleb128\t40\t# DW_AT_type",
       "\".uleb128 40 # DW_AT_type\": the rewrite cannot tell how many bytes this line of a "
       "debugging section gives"},
      {"# Abbreviation Code", "# Code",
       "\".byte 1 # Code\": the abbreviations do not begin with the comment \"Abbreviation "
       "Code\""},
      {"# Loc expr size", "# size",
       "\".2byte 5 # size\": a location list entry's size is not a \".2byte N # Loc expr size\""},
      {"\t.2byte\t5\t", "\t.2byte\t6\t",
       "\".4byte 0\": this line runs past the size of its location list entry"},
      {"\t.byte\t5\t# DW_AT_location", "\t.byte\t6\t# DW_AT_location",
       "\".byte 6 # DW_AT_location\": a location that does not hold as many bytes as its size "
       "says"},
      {"\t.byte\t10\t# DW_FORM_block1", "\t.byte\t9\t# DW_FORM_block",
       "\".byte 5 # DW_AT_location\": a location of the form DW_FORM_block, which the rewrite "
       "cannot judge"},
      {"\t.byte\t2\t# DW_AT_location", "\t.byte\t2\t# DW_AT_place",
       "\".byte 2 # DW_AT_place\": the comment does not name the attribute that this code is"},
      {"\t.byte\t10\t# DW_FORM_block1", "\t.byte\t10\t# DW_FORM_block2",
       "\".byte 10 # DW_FORM_block2\": the comment does not name the form that this code is"},
      {"\t.4byte\t40\t# DW_AT_type", "\t.4byte\t40\t# DW_AT_name",
       "\".4byte 40 # DW_AT_name\": this attribute is not the next that its entry's abbreviation "
       "names"},
      {"\t.byte\t3\n\t.4byte\tg\n\t.4byte\t40", "\t.byte\t3\n\t.4byte\tg\n\t.byte\t0\n\t.4byte\t40",
       "\".byte 1 # Abbrev [1] 0x16:0x7 DW_TAG_variable\": this entry lies at 0x17 of its unit, "
       "not at 0x16 as its comment says"},
  };
  for (const auto &row : cases) {
    std::string damaged = good;
    const size_t at = damaged.find(row.from);
    ASSERT_NE(at, std::string::npos) << row.from;
    damaged.replace(at, std::string_view(row.from).size(), row.to);
    const debugger_locations result = with_debugger_locations(damaged, false);
    EXPECT_EQ(result.error.value_or("(read)"), row.error) << damaged;
  }
}

}  // namespace

namespace {

TEST(debug_locations, abbreviation_codes_beyond_one_byte_are_read) {
  std::string text = unit_with_location("2", "\t.byte\t17\n\t.byte\t12\n");
  auto replace_all = [&](std::string_view from, std::string_view to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
  };
  replace_all("\t.byte\t1\t# Abbreviation Code", "\t.ascii\t\"\\310\\001\"\t# Abbreviation Code");
  replace_all("\t.byte\t1\t# Abbrev [1] ", "\t.ascii\t\"\\310\\001\"\t# Abbrev [200] ");
  replace_all("0x13:0x7", "0x14:0x7");  // the first entry's code is a byte longer
  const std::string rewritten = located(text, false);
  EXPECT_NE(rewritten.find("\t.byte\t0\t# DW_AT_location\n"), std::string::npos) << rewritten;
}

}  // namespace

namespace {

/// The bytes of a one-register location: DW_OP_regN, or DW_OP_regx N for a floating-point one.
std::string register_bytes(unsigned number) {
  return number < 32 ? "\t.byte\t" + std::to_string(80 + number) + "\n"
                     : "\t.byte\t144\n\t.byte\t" + std::to_string(number) + "\n";
}

/// A function with the given code before the list entry's range, and a parameter of a number of
/// `size` bytes whose entry is the given expression of `length` bytes.
std::string unit_with_split_number(const std::string &code, const std::string &expression,
                                   unsigned length, unsigned size) {
  return "\t.text\n\t.ent\tf\nf:\n.Ltmp0:\n" + code +
         ".Ltmp1:\n\tmove\t$2, $3\n.Ltmp2:\n\tjr\t$ra\n\tnop\n\t.end\tf\n" +
         typed_parameter_abbrevs + "\t.section\t.debug_info,\"\",@progbits\n" + unit_header +
         "\t.byte\t1\t# Abbrev [1] 0xb:0x10 DW_TAG_subprogram\n\t.4byte\t.Ltmp0\t# DW_AT_low_pc\n"
         "\t.byte\t2\t# Abbrev [2] 0x10:0x9 DW_TAG_formal_parameter\n"
         "\t.4byte\t.Llist\t# DW_AT_location\n\t.4byte\t25\t# DW_AT_type\n"
         "\t.byte\t3\t# Abbrev [3] 0x19:0x2 DW_TAG_base_type\n\t.byte\t" +
         std::to_string(size) +
         "\t# DW_AT_byte_size\n"
         "\t.section\t.debug_loc,\"\",@progbits\n"
         ".Llist:\n\t.4byte\t.Ltmp1-.Ltmp0\n\t.4byte\t.Ltmp2-.Ltmp0\n\t.2byte\t" +
         std::to_string(length) + "\t# Loc expr size\n" + expression + "\t.4byte\t0\n\t.4byte\t0\n";
}

/// The same with an eight-byte number in a 4-byte piece in each of two registers.
std::string unit_with_split_number(const std::string &code, unsigned first, unsigned second) {
  const unsigned length = (first < 32 ? 3 : 4) + (second < 32 ? 3 : 4);
  return unit_with_split_number(code,
                                register_bytes(first) + "\t.byte\t147\n\t.byte\t4\n" +
                                    register_bytes(second) + "\t.byte\t147\n\t.byte\t4\n",
                                length, 8);
}

/// The unit with its parameter made a local variable.
std::string as_local(std::string text) {
  for (auto [from, to] :
       {std::pair("\t.byte\t5\t# DW_TAG_formal_parameter", "\t.byte\t52\t# DW_TAG_variable"),
        std::pair("DW_TAG_formal_parameter", "DW_TAG_variable")}) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, std::string_view(from).size(), to);
  }
  return text;
}

TEST(debug_locations, pieces_in_registers_that_hold_an_argument_follow_the_argument_registers) {
  const struct {
    const char *code;
    unsigned first, second;
    const char *expected;  ///< The entry's bytes after the rewrite; null if it is left alone.
  } cases[] = {
      // The argument registers themselves, in their order: right as they stand.
      {"", 4, 5, nullptr},
      // Copies of $5 and $4 listed in the order of the copies: put in that of $4 and $5.
      {"\tmove\t$16, $5\n\tmove\t$17, $4\n", 16, 17, "97 147 4 96 147 4 "},
      {"\tor\t$16, $zero, $5\n\taddu\t$17, $4, $zero\n", 16, 17, "97 147 4 96 147 4 "},
      // The copies in the order of the argument registers already.
      {"\tmove\t$16, $4\n\tmove\t$17, $5\n", 16, 17, nullptr},
      // A register computed from an argument holds none of it: the compiler's order stands.
      {"\tmove\t$16, $5\n\taddiu\t$17, $4, 1\n", 16, 17, nullptr},
      {"\tmove\t$16, $5\n\tmove\t$17, $4\n\tlw\t$16, 0($sp)\n", 16, 17, nullptr},
      // A store writes no register.
      {"\tmove\t$16, $5\n\tmove\t$17, $4\n\tsw\t$16, 0($sp)\n", 16, 17, "97 147 4 96 147 4 "},
      // After a branch the copies are not followed.
      {"\tmove\t$16, $5\n\tbeqz\t$6, $BB0_2\n\tnop\n\tmove\t$17, $4\n", 16, 17, nullptr},
  };
  for (const auto &row : cases) {
    // A local in argument registers out of their order may be a copy or a rearrangement of
    // them: it has no location.
    for (bool local : {false, true}) {
      std::string text = unit_with_split_number(row.code, row.first, row.second);
      if (local) text = as_local(text);
      if (row.expected)
        EXPECT_EQ(list_expression(located(text, true, 4)), local ? "(dropped)" : row.expected)
            << row.code << local;
      else
        EXPECT_EQ(located(text, true, 4), text) << row.code << local;
      // On a little-endian target the compiler's order stands.
      EXPECT_EQ(located(text, false, 4), text) << row.code << local;
    }
  }
}

TEST(debug_locations, a_number_whose_pieces_name_one_register_twice_has_no_location) {
  // $20 for both halves, as the compiler says where it moved only one of them there.
  const std::string text = unit_with_split_number("\tmove\t$20, $6\n", 20, 20);
  for (bool big_endian : {true, false})
    EXPECT_EQ(list_expression(located(text, big_endian, 4)), "(dropped)") << big_endian;
  const std::string two = unit_with_split_number("\tmove\t$20, $6\n\tmove\t$21, $7\n", 20, 21);
  EXPECT_EQ(located(two, false, 4), two);
}

TEST(debug_locations, part_of_a_big_endian_number_in_an_argument_register_has_no_location) {
  // The first half of a long long in a copy of $5, the rest not described: on a big-endian
  // target $5 holds the second half, and where the compiler meant the part cannot be known.
  const std::string text =
      unit_with_split_number("\tmove\t$16, $5\n", "\t.byte\t96\n\t.byte\t147\n\t.byte\t4\n", 3, 8);
  EXPECT_EQ(list_expression(located(text, true, 4)), "(dropped)");
  EXPECT_EQ(located(text, false, 4), text);
  // In a register computed in, the part stands.
  const std::string computed = unit_with_split_number(
      "\taddiu\t$16, $5, 1\n", "\t.byte\t96\n\t.byte\t147\n\t.byte\t4\n", 3, 8);
  EXPECT_EQ(located(computed, true, 4), computed);
}

TEST(debug_locations, only_a_copy_of_a_whole_64_bit_register_carries_its_argument) {
  // A long double in $16 and $17 (general, soft float) or $f16 and $f17, listed 16 first, made
  // of $5 or $f13 and of what the second instruction makes of $4 or $f12.
  const std::string general = "\t.byte\t96\n\t.byte\t147\n\t.byte\t8\n"
                              "\t.byte\t97\n\t.byte\t147\n\t.byte\t8\n";
  const std::string floating = "\t.byte\t144\n\t.byte\t48\n\t.byte\t147\n\t.byte\t8\n"
                               "\t.byte\t144\n\t.byte\t49\n\t.byte\t147\n\t.byte\t8\n";
  const struct {
    const char *code;
    bool floating;
    const char *expected;  ///< The entry's bytes after the rewrite; null if it is left alone.
  } cases[] = {
      {"\tmove\t$16, $5\n\tdaddu\t$17, $4, $zero\n", false, "97 147 8 96 147 8 "},
      {"\tmove\t$16, $5\n\tor\t$17, $zero, $4\n", false, "97 147 8 96 147 8 "},
      // The low 32 bits, sign-extended: none of the argument's upper half.
      {"\tmove\t$16, $5\n\taddu\t$17, $4, $zero\n", false, nullptr},
      {"\tmov.d\t$f16, $f13\n\tmov.d\t$f17, $f12\n", true, "144 49 147 8 144 48 147 8 "},
      {"\tmov.d\t$f16, $f13\n\tmov.s\t$f17, $f12\n", true, nullptr},
  };
  for (const auto &row : cases) {
    const std::string text = unit_with_split_number(row.code, row.floating ? floating : general,
                                                    row.floating ? 8 : 6, 16);
    if (row.expected)
      EXPECT_EQ(list_expression(located(text, true, 8)), row.expected) << row.code;
    else
      EXPECT_EQ(located(text, true, 8), text) << row.code;
  }
}

TEST(debug_locations, pieces_in_stack_words_that_hold_an_argument_follow_the_argument_registers) {
  // A long double in $f16 and $f17 stored at 8 and 16, listed 16 first.
  const std::string pieces = "\t.byte\t141\n\t.byte\t16\n\t.byte\t147\n\t.byte\t8\n"
                             "\t.byte\t141\n\t.byte\t8\n\t.byte\t147\n\t.byte\t8\n";
  const char *spills = "\tsdc1\t$f17, 16($sp)\n\tsdc1\t$f16, 8($sp)\n";
  EXPECT_EQ(list_expression(located(unit_with_split_number(spills, pieces, 8, 16), true)),
            "141 8 147 8 141 16 147 8 ");
  // A word stored twice, or stored after a branch, holds no argument that is known.
  for (std::string code : {std::string(spills) + "\tsd\t$2, 16($sp)\n",
                           "\tbeqz\t$4, $BB0_2\n\tnop\n" + std::string(spills)}) {
    const std::string text = unit_with_split_number(code, pieces, 8, 16);
    EXPECT_EQ(located(text, true), text) << code;
  }
}

TEST(debug_locations, an_o32_double_in_a_floating_point_pair_is_its_even_register) {
  // $f13 and $f12 (DWARF 45 and 44) in either order: all of it is in $f12.
  for (auto [first, second] : {std::pair(44u, 45u), std::pair(45u, 44u)}) {
    const std::string text = unit_with_split_number("", first, second);
    EXPECT_EQ(list_expression(located(text, true, 4)), "144 44 ") << first;
  }
  // Under n32 and n64 each of the pair is a register of its own.
  const std::string text = unit_with_split_number("", 44, 45);
  EXPECT_EQ(located(text, true, 8), text);
}

}  // namespace

namespace {

/// A function that calls `g` with the given code, then returns; its parameter's list entry runs
/// from `from` to `to` (labels of the code) in the location of the given bytes.
/// The code begins past a branch, so that no register is taken to be untouched there.
std::string unit_with_call(const std::string &code, const std::string &expression, unsigned length,
                           const char *from = ".Ltmp1", const char *to = ".Ltmp9") {
  return unit_with_parameter_list(
      "\t.text\n\t.ent\tf\nf:\n.Ltmp0:\n\tbeqz\t$4, $BB0_2\n\tnop\n$BB0_1:\n.Ltmp1:\n" + code +
          "$BB0_2:\n\tjr\t$ra\n\tnop\n.Ltmp9:\n\t.end\tf\n",
      "\t.4byte\t" + std::string(from) + "-.Ltmp0\n\t.4byte\t" + to + "-.Ltmp0\n\t.2byte\t" +
          std::to_string(length) + "\t# Loc expr size\n" + expression +
          "\t.4byte\t0\n\t.4byte\t0\n");
}

/// The line that the list entry's range now ends before, "(unchanged)" where it still ends at
/// .Ltmp9, or "(dropped)".
std::string line_after_entry_end(const std::string &text) {
  const size_t list = text.find(".Llist:\n");
  if (text.find("# Loc expr size", list) == std::string::npos) return "(dropped)";
  const size_t end = text.find("\t.4byte\t", text.find('\n', list + 8) + 1) + 8;
  const std::string label = text.substr(end, text.find('-', end) - end);
  if (label == ".Ltmp9") return "(unchanged)";
  const size_t at = text.find("\n" + label + ":\n");
  if (at == std::string::npos) return "(no label " + label + ")";
  const size_t next = at + label.size() + 3;
  const bool back = text.compare(end + label.size(), 3, "-4-") == 0;
  return text.substr(next, text.find('\n', next) - next) + (back ? ", less a slot" : "");
}

std::string rewritten_for(const std::string &text, target_abi abi) {
  const register_mask clobbered = registers_calls_clobber(abi);
  const debugger_locations result =
      with_debugger_locations(text, true, abi == target_abi::o32 ? 4 : 8, nullptr, &clobbered);
  EXPECT_FALSE(result.error) << *result.error << "\n" << text;
  return result.text;
}

TEST(debug_locations, a_value_in_a_register_that_calls_clobber_ends_before_the_delay_slot) {
  const std::string noreorder = "\t.set\tnoreorder\n";
  const std::string call = "\tjal\tg\n\tmove\t$4, $5\n";
  const struct {
    target_abi abi;
    unsigned number;  // the register, by its DWARF number
    const char *after;
  } rows[] = {
      {target_abi::o32, 4, "\tmove\t$4, $5"},   // $a0
      {target_abi::n64, 2, "\tmove\t$4, $5"},   // $v0
      {target_abi::n32, 31, "\tmove\t$4, $5"},  // $ra
      {target_abi::n64, 16, "(unchanged)"},     // $s0
      {target_abi::o32, 30, "(unchanged)"},     // $fp
      {target_abi::o32, 52, "(unchanged)"},     // $f20 is kept under o32 and n32
      {target_abi::n32, 52, "(unchanged)"},
      {target_abi::n32, 53, "\tmove\t$4, $5"},  // but $f21 only under o32
      {target_abi::o32, 53, "(unchanged)"},
      {target_abi::n64, 52, "\tmove\t$4, $5"},  // n64 keeps $f24 to $f31
      {target_abi::n64, 56, "(unchanged)"},
      {target_abi::n32, 44, "\tmove\t$4, $5"},  // $f12
  };
  for (const auto &row : rows) {
    const std::string place = row.number < 32
                                  ? "\t.byte\t" + std::to_string(80 + row.number) + "\n"
                                  : "\t.byte\t144\n\t.byte\t" + std::to_string(row.number) + "\n";
    const std::string text = unit_with_call(noreorder + call, place, row.number < 32 ? 1 : 2);
    EXPECT_EQ(line_after_entry_end(rewritten_for(text, row.abi)), row.after) << row.number;
  }
}

TEST(debug_locations, a_call_ends_a_clobbered_location_wherever_the_range_runs_across_it) {
  const std::string a0 = "\t.byte\t84\n";
  const std::string noreorder = "\t.set\tnoreorder\n";
  const struct {
    std::string code;
    std::string expression;
    unsigned length;
    const char *from, *after;
  } rows[] = {
      // An address taken from $a0, and calls through a register or a linking branch.
      {noreorder + "\tjalr\t$25\n\tnop\n", "\t.byte\t116\n\t.byte\t0\n", 2, ".Ltmp1", "\tnop"},
      {noreorder + "\tbal\tg\n\tnop\n", a0, 1, ".Ltmp1", "\tnop"},
      {noreorder + "\tmove\t$4, $16\n\tjalx\tg\n\taddiu\t$5, $5, 1\n", a0, 1, ".Ltmp1",
       "\taddiu\t$5, $5, 1"},
      // Where the assembler fills the delay slot, it puts the slot last; in code for shared
      // objects, where it expands a call, all it makes of the call lies outside.
      {"\tmove\t$4, $16\n\tjal\tg\n", a0, 1, ".Ltmp1", "$BB0_2:, less a slot"},
      {"\tmove\t$4, $16\n\tjalr\t$25\n\taddiu\t$5, $5, 1\n", a0, 1, ".Ltmp1",
       "\taddiu\t$5, $5, 1, less a slot"},
      {"\t.abicalls\n\tmove\t$4, $16\n\tjal\tg\n", a0, 1, ".Ltmp1", "\tjal\tg"},
      // The first of two calls ends it.
      {noreorder + "\tjal\tg\n\tnop\n\tjal\tg\n\tnop\n", a0, 1, ".Ltmp1", "\tnop"},
      // A range that begins past the call stands; a return is no call.
      {noreorder + "\tjal\tg\n\tnop\n.Ltmp2:\n\tmove\t$4, $2\n", a0, 1, ".Ltmp2", "(unchanged)"},
      {noreorder + "\tj\tg\n\tnop\n", a0, 1, ".Ltmp1", "(unchanged)"},
      // One that holds nothing but the call's expansion says nothing.
      {"\t.abicalls\n\tjal\tg\n", a0, 1, ".Ltmp1", "(dropped)"},
      {noreorder + "\tjal\tg\n.Ltmp2:\n\tnop\n", a0, 1, ".Ltmp2", "(dropped)"},
  };
  for (const auto &row : rows) {
    const std::string text = unit_with_call(row.code, row.expression, row.length, row.from);
    EXPECT_EQ(line_after_entry_end(rewritten_for(text, target_abi::o32)), row.after) << row.code;
  }
  // Without the registers that calls clobber, nothing is cut.
  const std::string text = unit_with_call(noreorder + "\tjal\tg\n\tnop\n", a0, 1);
  EXPECT_EQ(located(text, true, 4), text);
}

}  // namespace

namespace {

/// A unit whose function calls `g` and whose parameter has one location, in `reg`, over the
/// function's code; a base type follows, which the parameter refers to.
std::string unit_with_single_location(unsigned reg) {
  return "\t.text\n\t.ent\tf\nf:\n.Ltmp0:\n\t.set\tnoreorder\n\tmove\t$16, $4\n\tjal\tg\n"
         "\tmove\t$4, $5\n\tjr\t$ra\n\tnop\n.Ltmp9:\n\t.end\tf\n"
         "\t.section\t.debug_abbrev,\"\",@progbits\n"
         "\t.byte\t1\t# Abbreviation Code\n\t.byte\t17\t# DW_TAG_compile_unit\n"
         "\t.byte\t1\t# DW_CHILDREN_yes\n\t.byte\t17\t# DW_AT_low_pc\n\t.byte\t1\t# DW_FORM_addr\n"
         "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n"
         "\t.byte\t2\t# Abbreviation Code\n\t.byte\t46\t# DW_TAG_subprogram\n"
         "\t.byte\t1\t# DW_CHILDREN_yes\n\t.byte\t17\t# DW_AT_low_pc\n\t.byte\t1\t# DW_FORM_addr\n"
         "\t.byte\t18\t# DW_AT_high_pc\n\t.byte\t1\t# DW_FORM_addr\n"
         "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n"
         "\t.byte\t3\t# Abbreviation Code\n\t.byte\t5\t# DW_TAG_formal_parameter\n"
         "\t.byte\t0\t# DW_CHILDREN_no\n\t.byte\t2\t# DW_AT_location\n\t.byte\t10\t# DW_FORM_block1\n"
         "\t.byte\t73\t# DW_AT_type\n\t.byte\t19\t# DW_FORM_ref4\n"
         "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n"
         "\t.byte\t4\t# Abbreviation Code\n\t.byte\t36\t# DW_TAG_base_type\n"
         "\t.byte\t0\t# DW_CHILDREN_no\n\t.byte\t11\t# DW_AT_byte_size\n\t.byte\t11\t# DW_FORM_data1\n"
         "\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n\t.byte\t0\t# EOM(3)\n"
         "\t.section\t.debug_info,\"\",@progbits\n" +
         unit_header +
         "\t.byte\t1\t# Abbrev [1] 0xb:0x1e DW_TAG_compile_unit\n\t.4byte\t.Ltmp0\t# DW_AT_low_pc\n"
         "\t.byte\t2\t# Abbrev [2] 0x10:0x13 DW_TAG_subprogram\n\t.4byte\t.Ltmp0\t# DW_AT_low_pc\n"
         "\t.4byte\t.Ltmp9\t# DW_AT_high_pc\n"
         "\t.byte\t3\t# Abbrev [3] 0x19:0x7 DW_TAG_formal_parameter\n"
         "\t.byte\t1\t# DW_AT_location\n\t.byte\t" +
         std::to_string(80 + reg) +
         "\n\t.4byte\t33\t# DW_AT_type\n"
         "\t.byte\t0\t# End Of Children Mark\n"
         "\t.byte\t4\t# Abbrev [4] 0x21:0x2 DW_TAG_base_type\n\t.byte\t4\t# DW_AT_byte_size\n"
         "\t.byte\t0\t# End Of Children Mark\n";
}

TEST(debug_locations, a_single_location_clobbered_by_a_call_becomes_a_list_that_ends_there) {
  const std::string text = rewritten_for(unit_with_single_location(4), target_abi::n32);
  // The entry takes an abbreviation of its own, which names a list.
  EXPECT_NE(
      text.find("\t.byte\t5\t# Abbrev [5] 0x19:0x7 DW_TAG_formal_parameter\n"
                "\t.4byte\t.Lclobbered_list0\t# DW_AT_location\n\t.4byte\t35\t# DW_AT_type\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("\t.byte\t5\t# Abbreviation Code\n\t.byte\t5\t# DW_TAG_formal_parameter\n"
                      "\t.byte\t0\t# DW_CHILDREN_no\n\t.byte\t2\t# DW_AT_location\n"
                      "\t.byte\t6\t# DW_FORM_data4\n\t.byte\t73\t# DW_AT_type\n"
                      "\t.byte\t19\t# DW_FORM_ref4\n\t.byte\t0\t# EOM(1)\n\t.byte\t0\t# EOM(2)\n"
                      "\t.byte\t0\t# EOM(3)\n"),
            std::string::npos)
      << text;
  // Its one entry runs from the function's beginning to the call's delay slot.
  const size_t list = text.find(".Lclobbered_list0:\n\t.4byte\t.Ltmp0-.Ltmp0\n\t.4byte\t");
  ASSERT_NE(list, std::string::npos) << text;
  const size_t label =
      list + std::string_view(".Lclobbered_list0:\n\t.4byte\t.Ltmp0-.Ltmp0\n\t.4byte\t").size();
  const std::string cut = text.substr(label, text.find('-', label) - label);
  EXPECT_NE(text.find("\tjal\tg\n" + cut + ":\n\tmove\t$4, $5\n"), std::string::npos) << text;
  EXPECT_NE(
      text.find("-.Ltmp0\n\t.2byte\t1\t# Loc expr size\n\t.byte\t84\n\t.4byte\t0\n\t.4byte\t0\n",
                label),
      std::string::npos)
      << text;
  // Past code 127 the copy's code takes two bytes, and the references after it move by one more.
  std::string wide = unit_with_single_location(4);
  for (const auto &[from, to] :
       {std::pair{"\t.byte\t4\t# Abbreviation Code", "\t.byte\t127\t# Abbreviation Code"},
        std::pair{"\t.byte\t4\t# Abbrev [4]", "\t.byte\t127\t# Abbrev [127]"}})
    wide.replace(wide.find(from), std::string_view(from).size(), to);
  const std::string widened = rewritten_for(wide, target_abi::n32);
  EXPECT_NE(widened.find("\t.byte\t128\t# Abbreviation Code\n\t.byte\t1\n"
                         "\t.byte\t5\t# DW_TAG_formal_parameter\n"),
            std::string::npos)
      << widened;
  EXPECT_NE(widened.find("\t.byte\t128\n\t.byte\t1\t# Abbrev [128] 0x19:0x7 "
                         "DW_TAG_formal_parameter\n\t.4byte\t.Lclobbered_list0\t# DW_AT_location\n"
                         "\t.4byte\t36\t# DW_AT_type\n"),
            std::string::npos)
      << widened;
  // A register that calls keep stays as it is.
  const std::string kept = unit_with_single_location(16);
  EXPECT_EQ(rewritten_for(kept, target_abi::n32), kept);
}

}  // namespace

namespace {

TEST(debug_locations, a_register_bound_again_after_it_is_overwritten_holds_the_old_value_only) {
  const std::string v0 = "\t.byte\t82\n";
  const std::string first = "\tsll\t$2, $4, 1\n.Ltmp2:\n\t#DEBUG_VALUE: f:w0 <- $v0\n";
  auto again = [](const std::string &instruction, const std::string &bound) {
    return instruction + ".Ltmp3:\n" + bound + "\t.loc\t1 5 3\n\tsll\t$3, $3, 1\n";
  };
  const std::string w0 = "\t#DEBUG_VALUE: f:w0 <- $v0\n";
  const std::string xor_in_place = "\txor\t$2, $3, $2\n";
  const variable_bindings once = {{"f:w0", 1}, {"f:v2", 1}, {"f:x", 2}};
  const struct {
    std::string code;
    const char *from;
    const char *after;
  } rows[] = {
      {first + again(xor_in_place, w0), ".Ltmp1", "\tsll\t$3, $3, 1"},
      {first + again("\tlw\t$2, 4($2)\n", w0), ".Ltmp1", "\tsll\t$3, $3, 1"},
      // A variable first bound there alongside changes nothing; one given several values may
      // be given the new one.
      {first + again(xor_in_place, w0 + "\t#DEBUG_VALUE: f:v2 <- $v0\n"), ".Ltmp1",
       "\tsll\t$3, $3, 1"},
      {first + "\t#DEBUG_VALUE: f:x <- $v0\n" +
           again(xor_in_place, w0 + "\t#DEBUG_VALUE: f:x <- $v0\n"),
       ".Ltmp1", "(unchanged)"},
      // What keeps the value, or does not read the register, or is bound where a branch may
      // come in, ends nothing.
      {first + again("\tsll\t$2, $2, 0\n", w0), ".Ltmp1", "(unchanged)"},
      {first + again("\tandi\t$2, $2, 255\n", w0), ".Ltmp1", "(unchanged)"},
      {first + again("\taddu\t$2, $2, $zero\n", w0), ".Ltmp1", "(unchanged)"},
      {first + again("\tsll\t$2, $2, 24\n\tsra\t$2, $2, 24\n", w0), ".Ltmp1", "(unchanged)"},
      {first + again("\tmult\t$2, $2\n", w0), ".Ltmp1", "(unchanged)"},
      {first + again("\tmovn\t$2, $3, $5\n", w0), ".Ltmp1", "(unchanged)"},
      {first + again("\txor\t$2, $3, $4\n", w0), ".Ltmp1", "(unchanged)"},
      {first + xor_in_place + "$BB0_3:\n" + w0 + "\tsll\t$3, $3, 1\n", ".Ltmp1", "(unchanged)"},
      // Nor is a variable bound to another register: only one in the register written.
      {first + again(xor_in_place, "\t#DEBUG_VALUE: f:w0 <- $v1\n"), ".Ltmp1", "(unchanged)"},
      // An entry that begins there names the new value throughout, unless a variable is first
      // bound there, whose entry it may be.
      {first + again(xor_in_place, w0), ".Ltmp3", "(dropped)"},
      {first + again(xor_in_place, w0 + "\t#DEBUG_VALUE: f:v2 <- $v0\n"), ".Ltmp3", "(unchanged)"},
  };
  for (const auto &row : rows) {
    const std::string text = unit_with_call(row.code, v0, 1, row.from);
    const debugger_locations result =
        with_debugger_locations(text, true, 4, nullptr, nullptr, &once);
    ASSERT_FALSE(result.error) << *result.error << "\n" << text;
    EXPECT_EQ(line_after_entry_end(result.text), row.after) << row.code;
  }
  // Without what the intermediate text says, or where it gives the variable several values,
  // nothing ends.
  const std::string text = unit_with_call(first + again(xor_in_place, w0), v0, 1);
  EXPECT_EQ(located(text, true, 4), text);
  const variable_bindings twice = {{"f:w0", 2}};
  EXPECT_EQ(with_debugger_locations(text, true, 4, nullptr, nullptr, &twice).text, text);
}

}  // namespace
