/*
 * Checks that a location list entry of a MIPS function is cut down to the code where the registers
 * it reads hold what it needs. Each table case becomes assembly text with one function and one
 * entry spanning all of it; the rewrite runs on that text, and the bounds it leaves are read back
 * and compared. Cut labels are turned into the line they precede, so the expectations depend on no
 * label numbering. A separate test asks directly which registers a frame base expression reads.
 */
#include "platform/tovic/epilogue_locations.h"

#include "platform/tovic/call_clobbers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

/// A function's code, a list whose one entry holds over all of it, and the ranges that the
/// rewrite leaves: each bound the line of code it lies before, or the label it names.
struct epilogue_case {
  const char *name;
  std::vector<std::string> code;     ///< Between the function's first label and its `.end`.
  // Operands must be given already encoded, since the count of elements is written out as the
  // expression's size.
  std::vector<unsigned> expression;  ///< The entry's, a byte each.
  // Read in pairs, start then end: four bounds mean that the entry was split into two ranges.
  std::vector<std::string> bounds;
};

std::vector<std::string> function_lines(const epilogue_case &c) {
  std::vector<std::string> lines = {"\t.ent\tf", "f:", ".Lfunc_begin0:"};
  lines.insert(lines.end(), c.code.begin(), c.code.end());
  lines.insert(lines.end(), {"\t.end\tf", ".Lfunc_end0:"});
  return lines;
}

// The entry's bounds are written as differences from `.Lfunc_begin0`, so it starts at 0 and ends
// at the function's length; two zero words close the list.
std::string text_of(const epilogue_case &c) {
  std::string text;
  for (const std::string &line : function_lines(c)) text += line + "\n";
  text += "\t.section\t.debug_loc,\"\",@progbits\n.Ldebug_loc0:\n"
          "\t.4byte\t.Lfunc_begin0-.Lfunc_begin0\n\t.4byte\t.Lfunc_end0-.Lfunc_begin0\n"
          "\t.2byte\t" +
          std::to_string(c.expression.size()) + "\t# Loc expr size\n";
  // Bytes are written in decimal: 0x70 + 29 becomes `.byte 141`.
  for (unsigned byte : c.expression) text += "\t.byte\t" + std::to_string(byte) + "\n";
  return text + "\t.4byte\t0\n\t.4byte\t0\n";
}

/// The bounds of the entries in the rewritten list, a cut named by the line after its label.
std::vector<std::string> bounds_in(const std::string &text) {
  std::vector<std::string> lines, bounds;
  for (size_t at = 0; at < text.size();) {
    // Relies on a newline closing the last line too, as text_of writes it.
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  bool in_list = false;
  for (const std::string &line : lines) {
    if (line.starts_with("\t.section\t.debug_loc")) in_list = true;
    // Jump table words in the code, such as `.4byte .LBB0_1`, come before the list and must not
    // count as bounds; nor must the zero words that end it.
    if (!in_list || !line.starts_with("\t.4byte\t") || line == "\t.4byte\t0") continue;
    // The directive with its two tabs is 8 characters, and the name runs to the minus sign:
    // `.Lfunc_end0-.Lfunc_begin0` gives `.Lfunc_end0`.
    std::string label = line.substr(8, line.find('-') - 8);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i] == label + ":" && label.starts_with(".Lepilogue_cut")) label = lines[i + 1];
    bounds.push_back(label);
  }
  return bounds;
}

// In DWARF, 0x70 + n is an address, register n plus the offset that follows, while 0x50 + n says
// that the value is in register n itself. Registers 29 and 30 are $sp and $fp.
const std::vector<unsigned> sp_plus_8 = {0x70 + 29, 8}, fp_plus_8 = {0x70 + 30, 8},
                            in_s0 = {0x50 + 16}, in_a0 = {0x50 + 4};

// Shared by four cases, so that the expression alone decides their bounds. $fp is reloaded before
// the return, but $sp moves only in its delay slot: an entry by $fp ends at `jr`, one by $sp runs
// to the function's end.
const std::vector<std::string> unoptimized_function = {"\t.set\tnoreorder",
                                                       "\taddiu\t$sp, $sp, -16",
                                                       "\tsw\t$fp, 12($sp)",
                                                       "\tmove\t$fp, $sp",
                                                       "\tsw\t$4, 8($fp)",
                                                       "\tsw\t$5, 4($fp)",
                                                       "\t.loc\t1 3 7 prologue_end",
                                                       "\tlw\t$2, 8($fp)",
                                                       "\tmove\t$sp, $fp",
                                                       "\tlw\t$fp, 12($sp)",
                                                       "\tjr\t$ra",
                                                       "\taddiu\t$sp, $sp, 16"};

// In the first case the frame exists from `bnez` on and is freed just before `jr`, which ends the
// first range; the branch to `.LBB0_2` skips the freeing, so a second range opens there. A home
// that the prologue stores into counts only after the store: the second case starts at `jr`, not
// at the `sw` before it.
const std::vector<epilogue_case> cases = {
    {"the frame freed before the return, code past it reached by a branch",
     {"\t.set\tnoreorder", "\taddiu\t$sp, $sp, -16", "\tbnez\t$4, .LBB0_2", "\tnop",
      "\taddiu\t$sp, $sp, 16", "\tjr\t$ra", "\tnop", ".LBB0_2:", "\tsw\t$4, 8($sp)", "\tjr\t$ra",
      "\tnop"},
     sp_plus_8,
     {"\tbnez\t$4, .LBB0_2", "\tjr\t$ra", "\tsw\t$4, 8($sp)", ".Lfunc_end0"}},
    {"the frame freed in the return's delay slot, a value stored in its home before",
     {"\t.set\tnoreorder", "\taddiu\t$sp, $sp, -16", "\tsw\t$4, 8($sp)", "\tjr\t$ra",
      "\taddiu\t$sp, $sp, 16"},
     sp_plus_8,
     {"\tjr\t$ra", ".Lfunc_end0"}},
    {"the assembler may move the freeing into the slot: the entry ends before it",
     {"\t.set\treorder", "\taddiu\t$sp, $sp, -16", "\tsw\t$4, 8($sp)", "\taddiu\t$sp, $sp, 16",
      "\tjr\t$ra", ".LBB0_2:", "\tsw\t$4, 8($sp)", "\tb\t.LBB0_2"},
     sp_plus_8,
     {"\tsw\t$4, 8($sp)", ".Lfunc_end0"}},
    {"$fp reloaded from its save slot, then a branch to a shared return",
     {"\t.set\tnoreorder", "\taddiu\t$sp, $sp, -16", "\tsd\t$fp, 8($sp)", "\tmove\t$fp, $sp",
      "\tbeqz\t$4, .LBB0_3", "\tnop", "\tmove\t$sp, $fp", "\tld\t$fp, 8($sp)", "\tb\t.LBB0_4",
      "\tnop", ".LBB0_3:", "\tsw\t$4, 0($fp)", ".LBB0_4:", "\tjr\t$ra", "\taddiu\t$sp, $sp, 16"},
     fp_plus_8,
     // The shared return is reached from the body too, where $fp still holds the frame, but
     // nothing tells the paths apart there.
     {"\tbeqz\t$4, .LBB0_3", "\tb\t.LBB0_4", "\tsw\t$4, 0($fp)", "\tjr\t$ra"}},
    {"a saved register reloaded before the return",
     {"\t.set\tnoreorder", "\taddiu\t$sp, $sp, -16", "\tsw\t$16, 8($sp)", "\tmove\t$16, $4",
      "\tlw\t$16, 8($sp)", "\tjr\t$ra", "\taddiu\t$sp, $sp, 16"},
     in_s0,
     {".Lfunc_begin0", "\tjr\t$ra"}},
    {"a register that calls clobber, which no epilogue gives back",
     {"\t.set\tnoreorder", "\taddiu\t$sp, $sp, -16", "\tlw\t$4, 8($sp)", "\tjr\t$ra",
      "\taddiu\t$sp, $sp, 16"},
     in_a0,
     {".Lfunc_begin0", ".Lfunc_end0"}},
    {"a jump through a table reaches the labels that data names, not those past the return",
     {"\t.set\tnoreorder", "\taddiu\t$sp, $sp, -16", "\tlw\t$1, %lo(.LJTI0_0)($1)", "\tjr\t$1",
      "\tnop", ".LBB0_1:", "\taddiu\t$sp, $sp, 16", "\tjr\t$ra", "\tnop",
      ".LBB0_2:", "\tsw\t$4, 8($sp)", "\tj\t.LBB0_1", "\tnop", "\t.rdata",
      ".LJTI0_0:", "\t.4byte\t.LBB0_1", "\t.4byte\t.LBB0_2", "\t.text"},
     sp_plus_8,
     {"\tlw\t$1, %lo(.LJTI0_0)($1)", "\tjr\t$ra", "\tsw\t$4, 8($sp)", ".Lfunc_end0"}},
    // The prologue of a function that keeps its frame in $fp, as unoptimized code has it.
    {"a parameter stored in its home holds from the prologue's end",
     unoptimized_function,
     sp_plus_8,
     {"\tlw\t$2, 8($fp)", ".Lfunc_end0"}},
    {"by the frame base, until the epilogue reloads $fp",
     unoptimized_function,
     {0x91, 8},
     {"\tlw\t$2, 8($fp)", "\tjr\t$ra"}},
    {"a local that the prologue does not store holds from where $sp is moved",
     unoptimized_function,
     {0x70 + 29, 0},
     {"\tsw\t$fp, 12($sp)", ".Lfunc_end0"}},
    {"by $fp, from where $sp is copied into it",
     unoptimized_function,
     {0x70 + 30, 0},
     {"\tsw\t$4, 8($fp)", "\tjr\t$ra"}},
};

TEST(epilogue_locations, entries_hold_where_the_function_has_set_up_the_register) {
  // What a callee must give back under n32. $4 is not in it, so the entry in $4 stays whole
  // although the code reloads that register, while the one in $16 ends after its reload.
  register_mask kept = ~registers_calls_clobber(target_abi::n32);
  // $0 is hardwired to zero, so no epilogue can give it back.
  kept.reset(0);
  for (const epilogue_case &c : cases)
    EXPECT_EQ(bounds_in(with_locations_ended_in_epilogues(text_of(c), kept)), c.bounds) << c.name;
}

// The operation 0x91 names no register, and the base may be $sp or $fp, so both must be reported;
// the count of 2 rules out others.
TEST(epilogue_locations, frame_base_operations_read_both_frame_registers) {
  const std::vector<expression_item> by_frame_base = {{0, 1, 0x91, {}}, {1, 1, 8, {}}};
  const std::optional<register_mask> read = registers_located_by(by_frame_base);
  // Ends the test on an empty result, which the lines below would dereference.
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->test(29) && read->test(30));
  EXPECT_EQ(read->count(), 2u);
}

}  // namespace
