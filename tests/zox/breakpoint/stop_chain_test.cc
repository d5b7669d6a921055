// Questions asked of a stop chain that no command of the debugger reaches on its own.

#include <gtest/gtest.h>

#include "tests/zox/lang/started_debugger.h"
#include "zox/arch/zoxarch.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/target/ptid.h"

namespace {

constexpr CORE_ADDR resume_pc = 0x400100;

bpstat_link link_at(breakpoint *b) {
  return {.location = b->loc, .breakpoint_at = b, .print = true, .stop = true};
}

TEST(stop_chain, finds_the_step_resume_breakpoint_of_the_current_thread_or_of_all) {
  start_debugger();
  breakpoint *user = create_internal_breakpoint(target_zoxarch, resume_pc, bp_breakpoint);
  breakpoint *other_thread = create_internal_breakpoint(target_zoxarch, resume_pc, bp_step_resume);
  other_thread->thread = 7;
  breakpoint *every_thread = create_internal_breakpoint(target_zoxarch, resume_pc, bp_step_resume);
  bpstat chain;
  chain.links = {link_at(user), link_at(other_thread), link_at(every_thread)};
  bpstat_link gone = link_at(user);
  gone.location = nullptr;
  chain.links.insert(chain.links.begin(), gone);
  EXPECT_EQ(bpstat_find_step_resume_breakpoint(chain), every_thread);
  delete_breakpoint(user);
  delete_breakpoint(other_thread);
  delete_breakpoint(every_thread);
}

}  // namespace
