#include "platform/tovic/slot_locations.h"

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

}  // namespace
