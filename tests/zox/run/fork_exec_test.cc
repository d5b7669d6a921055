// Forks, vforks, execs and shared-library event breakpoints, reported by a made-up process layer:
// no target of this system reports them. The layer plays back a list of events, one for each wait,
// and records what run control asks of it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/zox/lang/started_debugger.h"
#include "tests/zox/target/made_up_layer.h"
#include "zox/arch/regcache.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/output/stream.h"
#include "zox/run/follow_exec.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/infrun_settings.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/target/target.h"

namespace {

constexpr int parent_pid = 42;
constexpr int child_pid = 43;
constexpr CORE_ADDR start_pc = 0x400000;
// The layer never moves the pc from start_pc, so a breakpoint here is planted and lifted but never
// hit.
constexpr CORE_ADDR breakpoint_pc = 0x400100;

// The two sides of a test: it fills the events, which the waits take from the front, and
// afterwards looks through the requests that the layer's functions noted. SetUp empties both.
struct fake_process {
  made_up_registers registers{};
  std::deque<target_waitstatus> events;
  std::vector<std::string> requests;  ///< What run control asked, in order.
} machine;

void note(std::string request) { machine.requests.push_back(std::move(request)); }

LONGEST fake_xfer_partial(target_ops *, target_object object, const char *, zox_byte *readbuf,
                          const zox_byte *, ULONGEST, LONGEST length) {
  // Memory reads as zeros and accepts writes without keeping them; readbuf is null for a write.
  // Other objects are not provided.
  if (object != TARGET_OBJECT_MEMORY) return -1;
  if (readbuf) std::fill(readbuf, readbuf + length, 0);
  return length;
}

ptid fake_wait(target_ops *, ptid, target_waitstatus &status, int) {
  // Once the list is used up the program exits, so a resume in these tests comes to an end even if
  // no event stops it.
  if (machine.events.empty()) {
    status = {};
    status.kind = TARGET_WAITKIND_EXITED;
  } else {
    status = machine.events.front();
    machine.events.pop_front();
  }
  // The event belongs to whichever thread is current, not to the one that the caller asked about.
  return inferior_ptid;
}

int fake_insert_breakpoint(zoxarch *, bp_placement *placement) {
  // The pid is part of the text because it tells whose memory is meant: after a fork, "remove 43"
  // is the child's copy and "remove 42" the parent's.
  note(string_printf("insert %d 0x%llx", inferior_ptid.pid,
                     static_cast<unsigned long long>(placement->placed_address)));
  return 0;
}

int fake_remove_breakpoint(zoxarch *, bp_placement *placement) {
  note(string_printf("remove %d 0x%llx", inferior_ptid.pid,
                     static_cast<unsigned long long>(placement->placed_address)));
  return 0;
}

/// Following the child, the layer makes its inferior and thread, as a real one learns of them.
int fake_follow_fork(target_ops *, int follow_child) {
  note(string_printf("follow %s", follow_child ? "child" : "parent"));
  if (follow_child) {
    inferior *child = add_inferior_silent(child_pid);
    // The child is put in the parent's program space and address space; no copy of them is made.
    child->pspace = current_program_space;
    child->aspace = current_program_space->aspace;
    add_thread_silent(ptid_build(child_pid, child_pid, 0));
  }
  return 0;
}

target_ops fake_ops;

target_waitstatus event(target_waitkind kind) {
  target_waitstatus status;
  status.kind = kind;
  return status;
}

target_waitstatus forked(target_waitkind kind) {
  target_waitstatus status = event(kind);
  status.related_pid = ptid_build(child_pid, child_pid, 0);
  return status;
}

/// A trap that nothing explains: the program stops with it.
target_waitstatus trap() {
  target_waitstatus status = event(TARGET_WAITKIND_STOPPED);
  status.sig = TARGET_SIGNAL_TRAP;
  return status;
}

target_waitstatus execd(std::string path) {
  target_waitstatus status = event(TARGET_WAITKIND_EXECD);
  status.execd_pathname = std::move(path);
  return status;
}

/// The internal breakpoints the tests make at `breakpoint_pc`.
int internal_breakpoints_there() {
  int count = 0;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    // Internal breakpoints have negative numbers. The location is tested before its address is
    // read, as a breakpoint may have none.
    count +=
        b->number < 0 && b->type == bp_breakpoint && b->loc && b->loc->address == breakpoint_pc;
  }
  return count;
}

/// A program for the exec to load, made by our assembler and linker.
std::string new_program() {
  // Built once and shared by the tests that need it. The folder is static too, so the file is
  // still there when a later test or the debugger reads it again.
  static std::string program;
  static const scratch_folder folder("exec_image");
  if (!program.empty() || folder.path().empty()) return program;
  const std::string stem = folder / "exec_image";
  // Besides main, the program defines _ovly_debug_event, the symbol at which the debugger plants
  // its overlay event breakpoint; the exec test counts on finding exactly one.
  std::ofstream(stem + ".s")
      << "\t.text\n\t.globl\tmain\nmain:\n\tjr\t$31\n\tnop\n"
         "\t.globl\t_ovly_debug_event\n_ovly_debug_event:\n\tjr\t$31\n\tnop\n";
  const std::string build =
      "as -n32 -o " + stem + ".o " + stem + ".s && jov -o " + stem + ".exe " + stem + ".o -e main";
  // The path is kept only if assembling and linking both succeed. After a failure it stays empty,
  // which the tests assert against, and the next call tries again.
  if (std::system(build.c_str()) == 0) program = stem + ".exe";
  return program;
}

// Runs each test on process 42, stopped at start_pc with the made-up layer on the target stack.
// The inferior list, the settings and the breakpoints are global, so TearDown has to put back what
// a test may have changed.
class fork_exec : public testing::Test {
protected:
  static void SetUpTestSuite() {
    start_debugger();
    made_up_process_layer(fake_ops, "fake", "A made-up process");
    made_up_register_access(fake_ops, &machine.registers);
    fake_ops.to_xfer_partial = fake_xfer_partial;
    fake_ops.to_resume = [](target_ops *, ptid which, bool step, target_signal) {
      // A pid of -1 stands for every thread, so "resume -1" is a general resume, while "resume 42
      // step" steps one thread alone.
      note(string_printf("resume %d%s", which.pid, step ? " step" : ""));
    };
    fake_ops.to_wait = fake_wait;
    fake_ops.to_insert_breakpoint = fake_insert_breakpoint;
    fake_ops.to_remove_breakpoint = fake_remove_breakpoint;
    fake_ops.to_follow_fork = fake_follow_fork;
    // The events come from the list whether or not a catchpoint is planted, so these have nothing
    // to do but succeed.
    fake_ops.to_insert_fork_catchpoint = [](int) {};
    fake_ops.to_remove_fork_catchpoint = [](int) { return 0; };
    fake_ops.to_insert_exec_catchpoint = [](int) {};
    fake_ops.to_remove_exec_catchpoint = [](int) { return 0; };
    fake_ops.to_detach = [](target_ops *, std::string_view, bool) {
      note(string_printf("detach %d", inferior_ptid.pid));
    };
    fake_ops.to_mourn_inferior = [](target_ops *self) {
      // The layer leaves the target stack before the general clean-up, which is why
      // target_has_execution() is false once the program has exited.
      unpush_target(self);
      generic_mourn_inferior();
    };
  }

  void SetUp() override {
    machine = {};
    // Must follow the reset of the machine, which clears the registers as well.
    machine.registers[raw_pc()] = start_pc;
    first_inferior_ = current_inferior();
    inferior_appeared(first_inferior_, parent_pid);
    inferior_ptid = ptid_build(parent_pid, parent_pid, 0);
    add_thread_silent(inferior_ptid);
    push_target(&fake_ops);
    // Drops register values cached from the test before, so that the pc is read afresh from the
    // machine.
    registers_changed();
    saved_stream_ = zox_stdout;
    zox_stdout = &text_;
  }
  void TearDown() override {
    zox_stdout = saved_stream_;
    execute_command("delete", false);
    // Both settings are global; a test that chose the child or a new inferior would otherwise
    // steer the ones after it.
    follow_fork_mode_string = follow_fork_mode_parent;
    follow_exec_mode_string = follow_exec_mode_same;
    pop_all_targets_above(stratum_file, false);
    // Inferiors made during a test may still hold a process. Ending each frees pids 42 and 43 for
    // the next test.
    for (inferior *inf = inferior_list; inf; inf = inf->next) {
      if (inf->pid) exit_inferior_silent(inf->pid);
    }
    inferior_ptid = null_ptid;
    // A test may end with a child or a new inferior current, so both the inferior and its program
    // space are set back.
    set_current_inferior(first_inferior_);
    set_current_program_space(first_inferior_->pspace);
    registers_changed();
  }

  std::string run(const std::string &command) {
    execute_command(command, false);
    return text_.release();
  }
  /// Resumes the program as "continue" does and plays the events back until it stops.
  std::string go(std::initializer_list<target_waitstatus> events) {
    // Replaces events that an earlier call left unplayed.
    machine.events.assign(events.begin(), events.end());
    clear_proceed_status();
    // The address -1 means to go on from the current pc, and the default signal leaves the choice
    // of signal to run control.
    proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
    return text_.release();
  }
  // Looks for the exact text and ignores the order of the requests.
  bool asked(const std::string &request) {
    return std::find(machine.requests.begin(), machine.requests.end(), request) !=
           machine.requests.end();
  }

  mem_file text_;
  ui_file *saved_stream_ = nullptr;
  inferior *first_inferior_ = nullptr;
};

TEST_F(fork_exec, a_fork_lifts_breakpoints_from_the_child_and_follows_the_parent) {
  run("break *0x400100");
  // With only the fork in the list, the wait after it reports the exit.
  go({forked(TARGET_WAITKIND_FORKED)});
  EXPECT_TRUE(asked("remove 43 0x400100")) << "the child's copy loses the planted instruction";
  EXPECT_TRUE(asked("follow parent"));
  EXPECT_EQ(std::count(machine.requests.begin(), machine.requests.end(), "resume -1"), 2)
      << "the parent runs on after the fork, then to its exit";
  EXPECT_EQ(first_inferior_->pid, 0);
}

TEST_F(fork_exec, a_vfork_child_shares_the_parents_planted_breakpoints) {
  run("break *0x400100");
  go({forked(TARGET_WAITKIND_VFORKED), event(TARGET_WAITKIND_VFORK_DONE)});
  // A vfork child runs in the parent's own memory, so lifting the breakpoint from the child would
  // take it from the parent as well.
  EXPECT_FALSE(asked("remove 43 0x400100"));
  EXPECT_TRUE(asked("follow parent"));
  // One resume leads to the vfork, one to its end and one to the exit.
  EXPECT_EQ(std::count(machine.requests.begin(), machine.requests.end(), "resume -1"), 3);
}

TEST_F(fork_exec, a_caught_fork_stops_and_is_followed_at_the_next_resume) {
  run("catch fork");
  const std::string output = go({forked(TARGET_WAITKIND_FORKED)});
  EXPECT_NE(output.find("(forked process 43), "), std::string::npos) << output;
  EXPECT_FALSE(asked("follow parent")) << "the fork is followed only when the program goes on";
  EXPECT_EQ(inferior_thread()->pending_follow.kind, TARGET_WAITKIND_FORKED);

  // Chosen only after the fork was caught, and still obeyed: the side to follow is decided when
  // the program is resumed.
  follow_fork_mode_string = follow_fork_mode_child;
  // The trap stops the program while the child is alive; without it the empty list would report an
  // exit, and no process would be left to check.
  go({trap()});
  EXPECT_TRUE(asked("follow child"));
  EXPECT_EQ(inferior_ptid.pid, child_pid) << "the child is debugged from here on";
}

TEST_F(fork_exec, an_exec_drops_the_old_images_breakpoints_and_reads_the_new_program) {
  const std::string program = new_program();
  ASSERT_FALSE(program.empty()) << "the assembler and the linker made no program";
  run("break *0x400100");
  thread_info *tp = inferior_thread();
  // Planted by hand, as if a step were under way when the exec happens. Its address belongs to the
  // old image, so it must not survive.
  tp->step_resume_breakpoint =
      set_momentary_breakpoint_at_pc(target_zoxarch, breakpoint_pc, bp_step_resume);
  // The trap after the exec halts the new program, so its breakpoints can be looked at before any
  // exit.
  const std::string output = go({execd(program), trap()});
  EXPECT_NE(output.find("process 42 is executing new program: " + program + "\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(current_program_space->exec_filename, program);
  EXPECT_EQ(inferior_thread()->step_resume_breakpoint, nullptr);
  int momentary = 0, user = 0, overlay_events = 0;
  for (breakpoint *b = breakpoint_chain; b; b = b->next) {
    momentary += b->type == bp_step_resume;
    user += b->type == bp_breakpoint;
    if (b->type == bp_overlay_event) {
      ++overlay_events;
      EXPECT_EQ(b->enable_state, bp_disabled) << "overlay debugging is off";
    }
  }
  EXPECT_EQ(momentary, 0) << "run control's breakpoints die with the image";
  EXPECT_EQ(user, 1) << "a breakpoint made from a location text is re-set";
  EXPECT_EQ(overlay_events, 1) << "the new image's overlay manager is watched";
  EXPECT_EQ(current_inferior(), first_inferior_);
}

TEST_F(fork_exec, follow_exec_mode_new_moves_the_process_to_a_new_inferior) {
  const std::string program = new_program();
  ASSERT_FALSE(program.empty()) << "the assembler and the linker made no program";
  follow_exec_mode_string = follow_exec_mode_new;
  program_space *old_space = current_program_space;
  run("catch exec");
  // The exec catchpoint stops the program by itself, so no trap has to follow.
  const std::string output = go({execd(program)});
  EXPECT_NE(output.find("(exec'd " + program + "), "), std::string::npos) << output;
  inferior *inf = current_inferior();
  EXPECT_NE(inf, first_inferior_);
  // The process keeps its pid over an exec; only the inferior that holds it changes, and the old
  // one is left with pid 0.
  EXPECT_EQ(inf->pid, parent_pid);
  EXPECT_EQ(first_inferior_->pid, 0);
  EXPECT_NE(inf->pspace, old_space);
  EXPECT_EQ(current_program_space, inf->pspace);
  EXPECT_EQ(inf->pspace->exec_filename, program);
  EXPECT_TRUE(in_thread_list(inferior_ptid)) << "the exec'd thread goes on in the new inferior";
  // The new inferior is removed in steps: its process ends, the first inferior becomes current
  // again, and only then is the other one deleted.
  exit_inferior_silent(parent_pid);
  inferior_ptid = null_ptid;
  execute_command(string_printf("inferior %d", first_inferior_->num), false);
  execute_command(string_printf("remove-inferior %d", inf->num), false);
  text_.release();
}

TEST_F(fork_exec, a_vfork_child_that_execs_or_exits_gets_spaces_of_its_own) {
  for (const bool exec : {true, false}) {
    SCOPED_TRACE(exec ? "exec" : "exit");
    // Builds by hand the state in which a vfork child is debugged: it shares both spaces with its
    // parent, and each points to the other.
    inferior *child = add_inferior_silent(child_pid);
    child->pspace = first_inferior_->pspace;
    child->aspace = first_inferior_->aspace;
    child->vfork_parent = first_inferior_;
    first_inferior_->vfork_child = child;
    set_current_inferior(child);
    // Works on the current inferior, so the child has to be made current first.
    handle_vfork_child_exec_or_exit(exec);
    EXPECT_NE(child->pspace, first_inferior_->pspace);
    EXPECT_EQ(current_program_space, child->pspace);
    EXPECT_EQ(child->vfork_parent, nullptr);
    EXPECT_EQ(first_inferior_->vfork_child, nullptr);

    // Once the child is gone its space is deleted, and the breakpoints in it with it.
    create_internal_breakpoint(target_zoxarch, breakpoint_pc, bp_breakpoint);
    ASSERT_EQ(internal_breakpoints_there(), 1);
    // The child's space must not be current when the spaces are pruned, because the current one is
    // kept even without an inferior.
    set_current_inferior(first_inferior_);
    set_current_program_space(first_inferior_->pspace);
    // Kept only to compare addresses: the space it points to is deleted by the pruning below.
    const program_space *child_space = child->pspace;
    delete_inferior_silent(child_pid);
    prune_program_spaces();
    for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
      EXPECT_NE(pspace, child_space);
      EXPECT_TRUE(pspace == current_program_space || find_inferior_for_program_space(pspace));
    }
    // The breakpoint was made while the child's space was current, so it belongs to that space and
    // goes with it.
    EXPECT_EQ(internal_breakpoints_there(), 0);
  }
}

TEST_F(fork_exec, a_parent_to_detach_goes_once_its_vfork_child_has_exited) {
  inferior *child = add_inferior_silent(child_pid);
  child->pspace = first_inferior_->pspace;
  child->aspace = first_inferior_->aspace;
  child->vfork_parent = first_inferior_;
  first_inferior_->vfork_child = child;
  // Marks a parent that should be let go but has to wait, because its vfork child is still using
  // its memory.
  first_inferior_->pending_detach = true;
  set_current_inferior(child);
  handle_vfork_child_exec_or_exit(false);
  // Every test uses this same inferior, so the flag must not stay set.
  first_inferior_->pending_detach = false;
  EXPECT_TRUE(asked("detach 42")) << "the parent is detached with one of its threads current";
  EXPECT_EQ(child->pspace, first_inferior_->pspace) << "the shared spaces stay the child's";
  EXPECT_EQ(child->vfork_parent, nullptr);
  set_current_inferior(first_inferior_);
  delete_inferior_silent(child_pid);
}

TEST_F(fork_exec, a_shared_library_event_breakpoint_stops_only_when_asked) {
  // Set at start_pc, where the pc stays, so that the trap played back below is taken for a hit of
  // this breakpoint.
  breakpoint *event_breakpoint =
      create_internal_breakpoint(target_zoxarch, start_pc, bp_shlib_event);
  run("set stop-on-solib-events 1");
  stop_pc = 0;  // the program did not stop here, so nothing is stepped over
  go({trap()});
  EXPECT_TRUE(target_has_execution()) << "the event stops the program";
  EXPECT_FALSE(asked("resume 42 step"));

  run("set stop-on-solib-events 0");
  stop_pc = 0;
  // With the setting off, the same trap no longer stops the program: it is stepped off the
  // breakpoint, and the next wait finds the list empty and reports the exit.
  go({trap()});
  EXPECT_TRUE(asked("resume 42 step")) << "the program steps past the event breakpoint";
  EXPECT_FALSE(target_has_execution()) << "and runs on to its exit";
  // Deleted directly through its pointer, as it is an internal breakpoint and not one that the
  // user made.
  delete_breakpoint(event_breakpoint);
}

}  // namespace
