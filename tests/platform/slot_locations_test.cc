#include "platform/tovic/slot_locations.h"

#include "pallum/text.h"

#include <gtest/gtest.h>

namespace {

// A function whose branch takes the copy that sets up x's new register into its delay slot,
// with x's list beginning there.
std::string text_with(std::string_view branch, std::string_view slot, std::string_view list) {
  return std::string("f:\n\tmove\t$16, $5\n.Ltmp1:\n\t") + std::string(branch) + "\n\t" +
         std::string(slot) +
         "\n.Ltmp2:\n\tjr\t$ra\n\tnop\n\t.section\t.debug_loc,\"\",@progbits\n" + std::string(list);
}

constexpr std::string_view two_entries =
    "\t.4byte\t.Lfunc_begin0-.Lfunc_begin0\n\t.4byte\t.Ltmp1-.Lfunc_begin0\n\t.2byte\t1\n"
    "\t.byte\t84\n\t.4byte\t.Ltmp1-.Lfunc_begin0\n\t.4byte\t.Ltmp2-.Lfunc_begin0\n\t.2byte\t1\n"
    "\t.byte\t97\n\t.4byte\t0\n\t.4byte\t0\n";

TEST(slot_locations, an_entry_that_the_slot_sets_up_begins_after_it) {
  const std::string text = text_with("blez\t$16, .LBB0_2", "move\t$17, $4", two_entries);
  const std::string result = with_locations_after_filled_slots(text);
  // The entry before lasts through the branch and the slot, where $4 still holds x.
  EXPECT_NE(result.find("\tmove\t$17, $4\n.Ltmp1_after_slot:\n"), std::string::npos) << result;
  EXPECT_NE(result.find("\t.4byte\t.Ltmp1_after_slot-.Lfunc_begin0\n\t.2byte\t1\n\t.byte\t84\n"
                        "\t.4byte\t.Ltmp1_after_slot-.Lfunc_begin0\n"),
            std::string::npos)
      << result;
}

TEST(slot_locations, at_a_call_the_entry_before_ends_at_the_slot) {
  const std::string text = text_with("jal\tg", "move\t$17, $4", two_entries);
  const std::string result = with_locations_after_filled_slots(text);
  EXPECT_NE(result.find("\tjal\tg\n.Ltmp1_at_slot:\n\tmove\t$17, $4\n.Ltmp1_after_slot:\n"),
            std::string::npos)
      << result;
  EXPECT_NE(result.find("\t.4byte\t.Ltmp1_at_slot-.Lfunc_begin0\n\t.2byte\t1\n\t.byte\t84\n"
                        "\t.4byte\t.Ltmp1_after_slot-.Lfunc_begin0\n"),
            std::string::npos)
      << result;
}

TEST(slot_locations, an_entry_ended_by_a_write_before_the_branch_ends_there) {
  // The instruction before the branch gives x's register another value: the compiler ends x's
  // entry right after it, which the slot does not move. A write that leaves the register as x's
  // 32 bits read it (a move to itself, a sign extension in place) moves it as any other entry.
  struct write_case {
    const char *before;
    bool ends_at_label;
  };
  for (const write_case &c :
       {write_case{"daddiu\t$4, $zero, 0", true}, write_case{"lw\t$4, 0($16)", true},
        write_case{"move\t$4, $4", false}, write_case{"sll\t$4, $4, 0", false}}) {
    for (std::string_view branch : {"blez\t$16, .LBB0_2", "jal\tg"}) {
      std::string text = text_with(branch, "move\t$17, $5", two_entries);
      text.replace(text.find("move\t$16, $5"), 12, c.before);
      const std::string result = with_locations_after_filled_slots(text);
      EXPECT_EQ(
          result.find("\t.4byte\t.Lfunc_begin0-.Lfunc_begin0\n\t.4byte\t.Ltmp1-.Lfunc_begin0\n"
                      "\t.2byte\t1\n\t.byte\t84\n") != std::string::npos,
          c.ends_at_label)
          << c.before << "\n"
          << result;
    }
  }
}

TEST(slot_locations, a_copy_alone_stands_for_its_destination_in_between) {
  const std::string list =
      "\t.4byte\t.Ltmp1-.Lfunc_begin0\n\t.4byte\t.Ltmp2-.Lfunc_begin0\n\t.2byte\t1\n"
      "\t.byte\t97\n\t.4byte\t0\n\t.4byte\t0\n";
  const std::string result =
      with_locations_after_filled_slots(text_with("blez\t$16, .LBB0_2", "move\t$17, $4", list));
  EXPECT_NE(
      result.find("\t.4byte\t.Ltmp1-.Lfunc_begin0\n\t.4byte\t.Ltmp1_after_slot-.Lfunc_begin0\n"
                  "\t.2byte\t1\n\t.byte\t84\n\t.4byte\t.Ltmp1_after_slot-.Lfunc_begin0\n"
                  "\t.4byte\t.Ltmp2-.Lfunc_begin0\n\t.2byte\t1\n\t.byte\t97\n"),
      std::string::npos)
      << result;
}

TEST(slot_locations, an_entry_by_an_address_that_the_slot_stores_to_begins_after_it) {
  // x in $4, then in its home at 84($sp), which the call's slot stores.
  const std::string list =
      "\t.4byte\t.Lfunc_begin0-.Lfunc_begin0\n\t.4byte\t.Ltmp1-.Lfunc_begin0\n\t.2byte\t1\n"
      "\t.byte\t84\n\t.4byte\t.Ltmp1-.Lfunc_begin0\n\t.4byte\t.Ltmp2-.Lfunc_begin0\n"
      "\t.2byte\t3\n\t.byte\t141\n\t.byte\t212\n\t.byte\t0\n\t.4byte\t0\n\t.4byte\t0\n";
  const std::string result =
      with_locations_after_filled_slots(text_with("jal\tg", "sw\t$4, 84($sp)", list));
  EXPECT_NE(result.find("\t.4byte\t.Ltmp1_at_slot-.Lfunc_begin0\n\t.2byte\t1\n\t.byte\t84\n"
                        "\t.4byte\t.Ltmp1_after_slot-.Lfunc_begin0\n"),
            std::string::npos)
      << result;
}

TEST(slot_locations, what_the_slot_does_not_write_stays) {
  for (std::string_view slot : {"move\t$18, $4", "sw\t$17, 0($sp)", "nop"}) {
    SCOPED_TRACE(slot);
    const std::string text = text_with("blez\t$16, .LBB0_2", slot, two_entries);
    EXPECT_EQ(with_locations_after_filled_slots(text), text);
  }
}

// A move that the compiler laid out in the slot of a call or a return, run before its branch:
// a's list in $f12 ($f12 is DWARF 44) ends after the slot, and the new value's list in it
// begins right before the move.
std::string moved_text(std::string_view move, std::string_view branch, std::string_view list) {
  return concat("f:\n.Ltmp0:\n.set .Lfunc_begin0, .Ltmp0\n\tlui\t$1, %hi(count)\n", move, "\n\t",
                branch,
                "\n\tnop\n.Ltmp2:\n\tjr\t$ra\n\tnop\n.Lfunc_end0:\n"
                "\t.section\t.debug_loc,\"\",@progbits\n",
                list);
}

std::string entry(std::string_view from, std::string_view to, std::string_view bytes) {
  return concat("\t.4byte\t", from, "-.Lfunc_begin0\n\t.4byte\t", to,
                "-.Lfunc_begin0\n\t.2byte\t2\n", bytes, "\t.4byte\t0\n\t.4byte\t0\n");
}

constexpr std::string_view in_f12 = "\t.byte\t144\n\t.byte\t44\n";
constexpr std::string_view in_f14 = "\t.byte\t144\n\t.byte\t46\n";

TEST(slot_locations, a_value_that_a_moved_move_overwrites_ends_at_its_branch) {
  for (std::string_view move : {"\tmtc1\t$5, $f12", "\tdmtc1\t$5, $f12"}) {
    for (std::string_view branch : {"jal\tg", "jr\t$ra", "j\tg"}) {
      SCOPED_TRACE(concat(move, " ", branch));
      const std::string result = with_locations_after_filled_slots(
          moved_text(move, branch, entry(".Lfunc_begin0", ".Ltmp2", in_f12)));
      // At the move itself the register still holds a.
      EXPECT_NE(result.find(concat("%hi(count)\n", move, "\n.Ltmp2_after_move4:\n\t", branch)),
                std::string::npos)
          << result;
      EXPECT_NE(result.find(concat("\t.4byte\t.Lfunc_begin0-.Lfunc_begin0\n\t.4byte\t.Ltmp2_"
                                   "after_move4-.Lfunc_begin0\n")),
                std::string::npos)
          << result;
    }
  }
}

TEST(slot_locations, a_value_that_a_moved_move_sets_up_begins_at_its_branch) {
  const std::string text = concat("f:\n.Ltmp0:\n.set .Lfunc_begin0, .Ltmp0\n.Ltmp1:\n"
                                  "\tmfc1\t$2, $f0\n\tjr\t$ra\n\tnop\n.Lfunc_end0:\n"
                                  "\t.section\t.debug_loc,\"\",@progbits\n",
                                  entry(".Lfunc_begin0", ".Ltmp1", "\t.byte\t82\n\t.byte\t0\n"),
                                  entry(".Ltmp1", ".Lfunc_end0", "\t.byte\t82\n\t.byte\t0\n"));
  const std::string result = with_locations_after_filled_slots(text);
  // Never in the slot: from the branch on the register holds the new value.
  EXPECT_NE(result.find("\tmfc1\t$2, $f0\n.Ltmp1_after_move:\n\tjr\t$ra\n"), std::string::npos)
      << result;
  // The old value's entry already ends at the move.
  EXPECT_NE(result.find("\t.4byte\t.Lfunc_begin0-.Lfunc_begin0\n\t.4byte\t.Ltmp1-.Lfunc_begin0\n"),
            std::string::npos)
      << result;
  EXPECT_NE(result.find("\t.4byte\t.Ltmp1_after_move-.Lfunc_begin0\n\t.4byte\t.Lfunc_end0-"),
            std::string::npos)
      << result;
}

// The move is the function's first instruction: what $f12 holds there came in with the call.
TEST(slot_locations, a_moved_move_first_in_its_function_in_o32) {
  const std::string text =
      "f:\n$tmp0:\n.set $func_begin0, ($tmp0)\n\tmtc1\t$5, $f12\n\tjal\tg\n\tnop\n$tmp2:\n"
      "\t.section\t.debug_loc,\"\",@progbits\n\t.4byte\t($func_begin0)-($func_begin0)\n"
      "\t.4byte\t($tmp2)-($func_begin0)\n\t.2byte\t2\n\t.byte\t144\n\t.byte\t44\n"
      "\t.4byte\t0\n\t.4byte\t0\n";
  const std::string result = with_locations_after_filled_slots(text);
  EXPECT_NE(result.find("\tmtc1\t$5, $f12\n$tmp2_after_move3:\n\tjal\tg\n"), std::string::npos)
      << result;
  EXPECT_NE(result.find("\t.4byte\t($func_begin0)-($func_begin0)\n\t.4byte\t($tmp2_after_move3)-("),
            std::string::npos)
      << result;
}

TEST(slot_locations, what_a_moved_move_does_not_write_stays) {
  const std::string list = entry(".Lfunc_begin0", ".Ltmp2", in_f14);
  for (std::string_view move : {"\tmtc1\t$5, $f12", "\tmfc1\t$5, $f14"}) {
    SCOPED_TRACE(move);
    const std::string text = moved_text(move, "jal\tg", list);
    EXPECT_EQ(with_locations_after_filled_slots(text), text);
  }
}

}  // namespace
