// The raw breakpoints of a software single-step have no location, yet run control must know them
// for planted breakpoints when it explains a trap at their address.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/zox/lang/started_debugger.h"
#include "tests/zox/target/made_up_layer.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/run/progspace.h"
#include "zox/target/target.h"

namespace {

// Two places where one instruction may continue, the next address and a branch's target, so one
// step needs two breakpoints at once.
constexpr CORE_ADDR next_pc = 0x400104;
constexpr CORE_ADDR branch_target = 0x400200;

// The target callbacks below capture nothing, so what they record and the switch that makes them
// fail live at namespace scope. SetUp resets both, which keeps the tests independent of order.
std::vector<CORE_ADDR> planted;
bool refuse_inserts = false;
target_ops stepping_ops;

class single_step_breakpoints : public testing::Test {
protected:
  static void SetUpTestSuite() {
    start_debugger();
    made_up_process_layer(stepping_ops, "stepping", "A made-up process stepped in software");
    made_up_zero_memory(stepping_ops);
    stepping_ops.to_insert_breakpoint = [](zoxarch *, bp_placement *placement) {
      // Refusing comes before recording, so planted lists only the addresses whose insertion
      // succeeded.
      if (refuse_inserts) return EIO;
      planted.push_back(placement->placed_address);
      return 0;
    };
    stepping_ops.to_remove_breakpoint = [](zoxarch *, bp_placement *placement) {
      // This drops every entry with the address, so planting one place twice would be undone by a
      // single removal.
      std::erase(planted, placement->placed_address);
      return 0;
    };
  }
  void SetUp() override {
    planted.clear();
    refuse_inserts = false;
    push_target(&stepping_ops);
  }
  void TearDown() override { pop_all_targets_above(stratum_file, false); }

  // Read when the fixture object is made, which gtest does after SetUpTestSuite has started the
  // debugger.
  address_space *aspace = current_program_space->aspace;
};

TEST_F(single_step_breakpoints, count_as_planted_where_they_are_until_removed) {
  insert_single_step_breakpoint(target_zoxarch, aspace, next_pc);
  insert_single_step_breakpoint(target_zoxarch, aspace, branch_target);
  EXPECT_EQ(planted, (std::vector<CORE_ADDR>{next_pc, branch_target}));
  for (const CORE_ADDR pc : {next_pc, branch_target}) {
    SCOPED_TRACE(pc);
    EXPECT_TRUE(single_step_breakpoint_inserted_here_p(aspace, pc));
    EXPECT_TRUE(breakpoint_inserted_here_p(aspace, pc));
    EXPECT_TRUE(software_breakpoint_inserted_here_p(aspace, pc));
    // The general and the software question both count raw breakpoints; this one must not, or a
    // step's own breakpoint would pass for one with a location.
    EXPECT_FALSE(regular_breakpoint_inserted_here_p(aspace, pc)) << "no location is there";
  }
  EXPECT_FALSE(breakpoint_inserted_here_p(aspace, next_pc + 4));
  // One call lifts every single-step breakpoint; it takes no address, so the two cannot be removed
  // separately.
  remove_single_step_breakpoints();
  EXPECT_TRUE(planted.empty());
  EXPECT_FALSE(breakpoint_inserted_here_p(aspace, next_pc));
  EXPECT_FALSE(software_breakpoint_inserted_here_p(aspace, branch_target));
}

TEST_F(single_step_breakpoints, that_cannot_be_planted_are_an_error_naming_the_place) {
  refuse_inserts = true;
  try {
    insert_single_step_breakpoint(target_zoxarch, aspace, next_pc);
    // Without this the test would pass silently when nothing is thrown, since the check of the
    // message sits in the handler.
    ADD_FAILURE() << "no error";
  } catch (const zox_error &e) {
    EXPECT_EQ(std::string(e.what()), "Could not insert single-step breakpoint at 0x400104");
  }
  // A failed insertion must leave no record behind, or a later trap here would be put down to a
  // breakpoint that was never planted.
  EXPECT_FALSE(breakpoint_inserted_here_p(aspace, next_pc));
}

}  // namespace
