#include "platform/tovic/epilogue_frames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string joined(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\n";
  return text;
}

/// A function whose frame is found by $fp, with an epilogue that code follows.
const std::vector<std::string> by_frame_pointer = {
    "\t.ent\tf",
    "f:",
    "\t.cfi_startproc",
    "\taddiu\t$sp, $sp, -32",
    "\t.cfi_def_cfa_offset 32",
    "\tsw\t$ra, 28($sp)",
    "\tsw\t$fp, 24($sp)",
    "\t.cfi_offset 31, -4",
    "\t.cfi_offset 30, -8",
    "\tmove\t$fp, $sp",
    "\t.cfi_def_cfa_register 30",
    "\tbeqz\t$4, $BB0_2",
    "\tnop",
    "$tmp3:",
    "\tlw\t$1, 12($fp)",
    "\tmove\t$sp, $1",
    "\tmove\t$sp, $fp",
    "\tlw\t$fp, 24($sp)",
    "\tlw\t$ra, 28($sp)",
    "\taddiu\t$sp, $sp, 32",
    "\tjr\t$ra",
    "\tnop",
    "$BB0_2:",
    "\tjal\tabort",
    "\tnop",
    "\t.cfi_endproc",
    "\t.end\tf",
};

TEST(epilogue_frames, follows_the_epilogue_and_restores_the_body_after_it) {
  std::vector<std::string> expected = by_frame_pointer;
  expected.insert(expected.begin() + 22, "\t.cfi_restore_state");
  expected.insert(expected.begin() + 20, "\t.cfi_def_cfa_offset 0");
  expected.insert(expected.begin() + 19, "\t.cfi_restore 31");
  expected.insert(expected.begin() + 18, "\t.cfi_restore 30");
  expected.insert(expected.begin() + 17, {"\t.cfi_remember_state", "\t.cfi_def_cfa_register 29"});
  EXPECT_EQ(with_epilogue_frame_rules(joined(by_frame_pointer)), joined(expected));
}

TEST(epilogue_frames, leaves_epilogues_it_cannot_follow) {
  auto changed = [](size_t at, const std::vector<std::string> &lines, size_t removed) {
    std::vector<std::string> text = by_frame_pointer;
    text.erase(text.begin() + at, text.begin() + at + removed);
    text.insert(text.begin() + at, lines.begin(), lines.end());
    return text;
  };
  const std::vector<std::vector<std::string>> cases = {
      // $fp reloaded while the frame is still found by it.
      changed(16, {}, 1),
      // $sp moved by other than the frame's size once the frame is found by it: the rules
      // of the reloads before it would hold for a frame that is not freed.
      changed(19, {"\taddiu\t$sp, $sp, 16"}, 1),
      // A rule that is not a prologue's.
      changed(11, {"\t.cfi_escape 0x2e, 0x10"}, 0),
  };
  for (const std::vector<std::string> &lines : cases) {
    const std::string text = joined(lines);
    EXPECT_EQ(with_epilogue_frame_rules(text), text);
  }
}

}  // namespace
