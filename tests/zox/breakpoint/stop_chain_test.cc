// Questions asked of a stop chain that no command of the debugger reaches on its own.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/zox/lang/started_debugger.h"
#include "tests/zox/target/captured_output.h"
#include "zox/arch/zoxarch.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/target/ptid.h"
#include "zox/value/value.h"

namespace {

constexpr CORE_ADDR resume_pc = 0x400100;

// Builds the link of a breakpoint that both stops the program and has something to print. The
// location is copied from the breakpoint as it is now, so the link must not be used after the
// breakpoint is deleted.
bpstat_link link_at(breakpoint *b) {
  return {.location = b->loc, .breakpoint_at = b, .print = true, .stop = true};
}

TEST(stop_chain, finds_the_step_resume_breakpoint_of_the_current_thread_or_of_all) {
  start_debugger();
  breakpoint *user = create_internal_breakpoint(target_zoxarch, resume_pc, bp_breakpoint);
  breakpoint *other_thread = create_internal_breakpoint(target_zoxarch, resume_pc, bp_step_resume);
  // Tied to a thread that is not the current one, so the search must pass over it although it has
  // the right type and comes before the expected answer.
  other_thread->thread = 7;
  breakpoint *every_thread = create_internal_breakpoint(target_zoxarch, resume_pc, bp_step_resume);
  bpstat chain;
  chain.links = {link_at(user), link_at(other_thread), link_at(every_thread)};
  // A link whose location has gone stands first in the chain, so the search meets it before any
  // match and has to skip it without looking through the null pointer.
  bpstat_link gone = link_at(user);
  gone.location = nullptr;
  chain.links.insert(chain.links.begin(), gone);
  EXPECT_EQ(bpstat_find_step_resume_breakpoint(chain), every_thread);
  // Breakpoints stay in the debugger's global chain after a test ends, and the next test walks
  // that chain to its end.
  delete_breakpoint(user);
  delete_breakpoint(other_thread);
  delete_breakpoint(every_thread);
}

// A breakpoint made first comes first in the chain; a watchpoint that triggered at the same stop
// still reports, ahead of the breakpoint whose message leads into the frame.
TEST(stop_chain, prints_each_kind_of_watchpoint_ahead_of_a_breakpoint_before_it) {
  start_debugger();
  struct row {
    bptype type;
    const char *message;
  };
  // N stands for the watchpoint's number, known only once it is made. A read watchpoint shows one
  // value, the other kinds an old and a new one.
  const row rows[] = {
      {bp_watchpoint, "Watchpoint N: $v\n\nOld value = 5\nNew value = 5\n"},
      {bp_hardware_watchpoint, "Hardware watchpoint N: $v\n\nOld value = 5\nNew value = 5\n"},
      {bp_read_watchpoint, "Hardware read watchpoint N: $v\n\nValue = 5\n"},
      {bp_access_watchpoint,
       "Hardware access (read/write) watchpoint N: $v\n\nOld value = 5\nNew value = 5\n"},
  };
  execute_command("set $v = 5", false);
  value *five = parse_and_eval("$v");
  // The deleter frees nothing itself; it owns the keeper, so the value stays held until the last
  // copy of this pointer goes.
  const std::shared_ptr<value> held(five, [keeper = held_value(five)](value *) {});
  for (const row &r : rows) {
    breakpoint *user = create_internal_breakpoint(target_zoxarch, resume_pc, bp_breakpoint);
    execute_command("watch $v", false);
    // The command hands back no pointer, so the new watchpoint is taken from the end of the chain.
    breakpoint *watch = breakpoint_chain;
    while (watch->next) watch = watch->next;
    // Every row starts from the same plain watch command, and overwriting the type gives the
    // hardware kinds without any hardware support.
    watch->type = r.type;
    watch->old_value = held;
    bpstat_link watch_link{.breakpoint_at = watch, .print = true, .stop = true};
    watch_link.old_val = held;
    bpstat chain;
    chain.links = {link_at(user), watch_link};
    std::string printed;
    {
      // The block ends the capture before the comparison.
      captured_output output;
      EXPECT_EQ(bpstat_print(chain), PRINT_SRC_AND_LOC);
      printed = output.text.release();
    }
    std::string expected = r.message;
    // Only the first N is replaced; the one in "New value" comes later and stays.
    expected.replace(expected.find('N'), 1, std::to_string(watch->number));
    EXPECT_EQ(printed, expected + "\nBreakpoint " + std::to_string(user->number) + ", ")
        << "type " << r.type;
    delete_breakpoint(watch);
    delete_breakpoint(user);
  }
}

}  // namespace
