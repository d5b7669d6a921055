#include "platform/tovic/growing_frame.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

/// A function that sets $fp, moves $sp below its frame, calls, and takes its frame down.
const std::vector<std::string> growing = {
    "\t.ent\tf",
    "f:",
    ".Lfunc_begin0:",
    "\t.frame\t$fp,32,$ra",
    "\taddiu\t$sp, $sp, -32",
    "\tsd\t$fp, 24($sp)",
    ".Ltmp0:",
    "\tmove\t$fp, $sp",
    "\tsw\t$4, 16($fp)",
    "\tsubu\t$sp, $sp, $2",
    "\tsw\t$5, 0($sp)",
    "\tjal\tg",
    "\tnop",
    "\tmove\t$sp, $fp",
    "\tld\t$fp, 24($sp)",
    "\taddiu\t$sp, $sp, 32",
    "\tjr\t$ra",
    "\tnop",
    ".Ltmp6:",
    "\t.end\tf",
};

std::string joined(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\n";
  return text;
}

/// The label that the rewrite puts before the line of `growing` that is `line`.
std::string cut_before(const std::string &line) {
  for (size_t i = 0; i < growing.size(); ++i)
    if (growing[i] == line) return ".Lframe_cut" + std::to_string(i);
  ADD_FAILURE() << line;
  return "";
}

std::string list_of(const std::string &expression) {
  return "\t.section\t.debug_loc,\"\",@progbits\n.Ldebug_loc0:\n"
         "\t.4byte\t.Ltmp0-.Lfunc_begin0\n\t.4byte\t.Ltmp6-.Lfunc_begin0\n"
         "\t.2byte\t2\t# Loc expr size\n" +
         expression + "\t.4byte\t0\n\t.4byte\t0\n";
}

TEST(growing_frame, reads_frame_accesses_through_fp_as_through_sp) {
  const std::string seen = frame_accesses_by_stack(joined(growing));
  EXPECT_NE(seen.find("\t.frame\t$sp,32,$ra\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("\tsw\t$4, 16($sp)\n"), std::string::npos) << seen;
  // $sp lies below the frame: the store is to none of its words.
  EXPECT_NE(seen.find("\tsw\t$5, 0($fp)\n"), std::string::npos) << seen;
  // Before $fp is set, and from `move $sp,$fp` on, $sp is at the frame.
  EXPECT_NE(seen.find("\tsd\t$fp, 24($sp)\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("\tld\t$fp, 24($sp)\n"), std::string::npos) << seen;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), '\n'), long(growing.size()));
}

TEST(growing_frame, cuts_a_list_entry_where_the_frame_changes_register) {
  const std::string text = joined(growing) + list_of("\t.byte\t141\t# DW_OP_breg29\n\t.byte\t16\n");
  const std::string rewritten = with_frame_pointer_locations(text, 8);
  const std::string after_fp = cut_before("\tsw\t$4, 16($fp)");
  const std::string taken_down = cut_before("\taddiu\t$sp, $sp, 32");
  const std::string returned = cut_before("\tjr\t$ra");
  const std::string entries =
      "\t.4byte\t.Ltmp0-.Lfunc_begin0\n\t.4byte\t" + after_fp +
      "-.Lfunc_begin0\n\t.2byte\t2\t# Loc expr size\n\t.byte\t141\t# DW_OP_breg29\n\t.byte\t16\n"
      "\t.4byte\t" +
      after_fp + "-.Lfunc_begin0\n\t.4byte\t" + taken_down +
      "-.Lfunc_begin0\n\t.2byte\t2\t# Loc expr size\n\t.byte\t142\n\t.byte\t16\n"
      "\t.4byte\t" +
      taken_down + "-.Lfunc_begin0\n\t.4byte\t" + returned +
      "-.Lfunc_begin0\n\t.2byte\t2\t# Loc expr size\n\t.byte\t141\t# DW_OP_breg29\n\t.byte\t16\n"
      "\t.4byte\t0\n";
  EXPECT_NE(rewritten.find(entries), std::string::npos) << rewritten;
  for (const std::string &label : {after_fp, taken_down, returned})
    EXPECT_NE(rewritten.find(label + ":\n"), std::string::npos) << label;
}

TEST(growing_frame, describes_a_home_in_the_body_by_fp) {
  const std::string info = "\t.section\t.debug_info,\"\",@progbits\n"
                           "\t.byte\t1\t# Abbrev [1] 0xb:0x10 DW_TAG_subprogram\n"
                           "\t.4byte\t.Lfunc_begin0\t# DW_AT_low_pc\n"
                           "\t.byte\t2\t# Abbrev [2] 0x10:0x4 DW_TAG_variable\n"
                           "\t.byte\t3\t# DW_AT_location\n\t.byte\t141\n\t.byte\t16\n\t.byte\t6\n";
  const std::string rewritten = with_frame_pointer_locations(joined(growing) + info, 8);
  EXPECT_NE(rewritten.find("\t.byte\t3\t# DW_AT_location\n\t.byte\t142\n\t.byte\t16\n\t.byte\t6\n"),
            std::string::npos)
      << rewritten;
}

TEST(growing_frame, leaves_functions_whose_frame_stays_or_is_aligned) {
  std::vector<std::string> still = growing;
  still.erase(still.begin() + 9);  // no `subu $sp`: the frame stays where the prologue put it
  std::vector<std::string> aligned = growing;
  aligned.insert(aligned.begin() + 8, "\tand\t$sp, $sp, $1");
  for (const std::vector<std::string> &lines : {still, aligned}) {
    const std::string text = joined(lines) + list_of("\t.byte\t141\t# DW_OP_breg29\n\t.byte\t16\n");
    EXPECT_EQ(with_frame_pointer_locations(text, 8), text);
    EXPECT_EQ(frame_accesses_by_stack(text), text);
  }
}

}  // namespace

/// A function whose spill of $4 at 16($fp) the compiler describes by $sp only until $sp moves,
/// with `changed` put after the call: what the code does to the words and registers the
/// location reads before its end.
std::vector<std::string> spilling(const std::string &changed) {
  return {
      "\t.ent\tf",
      "f:",
      ".Lfunc_begin0:",
      "\t.frame\t$fp,32,$ra",
      "\taddiu\t$sp, $sp, -32",
      "\tsd\t$fp, 24($sp)",
      "\tmove\t$fp, $sp",
      "\tsw\t$4, 16($fp)",
      ".Ltmp0:",
      "\tsubu\t$sp, $sp, $2",
      ".Ltmp1:",
      "\tsw\t$5, 0($sp)",
      "\tsw\t$5, 0($3)",
      "\tjal\tg",
      "\tnop",
      changed,
      "\tlw\t$2, 16($fp)",
      "\tmove\t$sp, $fp",
      "\tld\t$fp, 24($sp)",
      "\taddiu\t$sp, $sp, 32",
      "\tjr\t$ra",
      "\tnop",
      ".Ltmp6:",
      "\t.end\tf",
  };
}

TEST(growing_frame, holds_an_entry_past_a_move_of_sp_only_until_what_it_reads_changes) {
  struct held_case {
    const char *changed;
    unsigned piece_register;  ///< Of the value's second half; its first is the word at 16.
    const char *ends_before;  ///< The line before which the entry ends, if before the epilogue.
  };
  const held_case cases[] = {
      {"\tsw\t$2, 16($fp)", 16, "\tsw\t$2, 16($fp)"},
      {"\tsh\t$2, 18($fp)", 16, "\tsh\t$2, 18($fp)"},
      {"\tsw\t$2, 20($fp)", 16, nullptr},
      {"\tmove\t$16, $2", 16, "\tmove\t$16, $2"},
      {"\tmove\t$17, $2", 16, nullptr},
      {"\tnop", 2, "\tjal\tg"},  // calls need not keep $2
  };
  for (const held_case &c : cases) {
    const std::vector<std::string> lines = spilling(c.changed);
    const std::string list =
        "\t.section\t.debug_loc,\"\",@progbits\n.Ldebug_loc0:\n"
        "\t.4byte\t.Ltmp0-.Lfunc_begin0\n\t.4byte\t.Ltmp1-.Lfunc_begin0\n"
        "\t.2byte\t7\t# Loc expr size\n\t.byte\t141\n\t.byte\t16\n\t.byte\t147\n\t.byte\t4\n"
        "\t.byte\t" +
        std::to_string(80 + c.piece_register) +
        "\n\t.byte\t147\n\t.byte\t4\n\t.4byte\t0\n\t.4byte\t0\n";
    const std::string rewritten = with_frame_pointer_locations(joined(lines) + list, 4);
    // Without a change, the entry holds on into the epilogue.
    for (size_t i = 0; lines[i] != "\tld\t$fp, 24($sp)"; ++i) {
      const std::string end = "\t.4byte\t.Lframe_cut" + std::to_string(i) + "-.Lfunc_begin0\n";
      EXPECT_EQ(rewritten.find(end) != std::string::npos,
                c.ends_before && lines[i] == c.ends_before)
          << c.changed << " at " << lines[i] << "\n"
          << rewritten;
    }
  }
}
