// The execution commands that move a program already running: continue, the stepping commands,
// until, advance, jump, signal, finish and interrupt, and info program; the program's arguments
// and terminal; and the registration of every execution command.

#include "zox/run/infcmd.h"

#include <optional>
#include <string>
#include <vector>

#include "pallum/scope.h"
#include "quv/core/quv.h"
#include "zox/arch/regcache.h"
#include "zox/arch/target_desc.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/observers.h"
#include "zox/base/options.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/input.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/special_frames.h"
#include "zox/frame/stack.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/infcmd_internal.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/infrun_internal.h"
#include "zox/run/progspace.h"
#include "zox/run/solib.h"
#include "zox/run/thread.h"
#include "zox/symtab/linespec.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symfile.h"
#include "zox/symtab/symtab.h"
#include "zox/target/exec.h"
#include "zox/target/target.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

// Implements the commands that resume a stopped program and report how it stopped. A command
// checks that there is a live process, takes a trailing "&" off its arguments, clears the thread's
// proceed status, fills in step ranges or temporary breakpoints, and then calls proceed. If the
// target is synchronous, proceed returns after the stop and the command finishes its work
// directly; if it is asynchronous, the rest runs later as a continuation attached to the thread.
// Arguments and terminal are kept per inferior, and the set and show commands go through the
// accessors near the end.
bool strip_bg_char(std::string_view &args) {
  const std::size_t amp = args.find('&');
  // Only an "&" that is the first in the text and also its last character counts. "3 &" becomes
  // "3" and gives true; "a & b" is left alone, so the operator still works inside an expression.
  if (amp == std::string_view::npos || amp != args.size() - 1) return false;
  args.remove_suffix(1);
  while (!args.empty() && (args.back() == ' ' || args.back() == '\t')) args.remove_suffix(1);
  return true;
}

// Edits the caller's view in place, so it must run before the arguments are parsed; otherwise the
// "&" would reach the expression evaluator. A foreground command on an asynchronous target also
// turns off command input, since proceed returns there while the program still runs.
void prepare_execution(std::string_view &args) {
  const bool background = strip_bg_char(args);
  if (background && !target_can_async_p()) {
    error(_("Asynchronous execution not supported on this target."));
  }
  if (!background && target_can_async_p()) async_disable_stdin();
}

// Rejects both no selection at all and a selected thread that has exited. It does not check
// whether the thread is stopped; callers use ensure_not_running for that.
void ensure_valid_thread() {
  if (inferior_ptid == null_ptid || is_exited(inferior_ptid)) {
    error(_("Cannot execute this command without a live selected thread."));
  }
}

void require_process_being_run() {
  if (!target_has_execution()) error(_("The program is not being run."));
}

// Makes the same test as require_process_being_run; only the message differs, so each command
// keeps its own wording.
void require_process_running() {
  if (!target_has_execution()) error(_("The program is not running."));
}

namespace {

void continue_command(std::string_view args, bool from_tty) {
  require_process_being_run();
  prepare_execution(args);
  bool all_threads = false;
  if (args.starts_with("-a")) {
    all_threads = true;
    args.remove_prefix(2);
    while (!args.empty() && (args.front() == ' ' || args.front() == '\t')) args.remove_prefix(1);
    // In all-stop mode a resume covers the threads anyway, so the option is refused. An error also
    // follows if text remains after "-a", so the ignore-count part below never runs together with
    // it.
    if (!non_stop) error(_("`-a' is meaningless in all-stop mode."));
    if (!args.empty()) {
      error(_("Can't resume all threads and specify proceed count simultaneously."));
    }
  }
  if (!args.empty()) {
    ptid last_ptid;
    target_waitstatus last;
    get_last_target_status(&last_ptid, &last);
    // In all-stop mode the count belongs to the thread that reported the last stop, which need not
    // be the one the user has selected since.
    thread_info *tp = find_thread_ptid(non_stop ? inferior_ptid : last_ptid);
    bool stopped_at_breakpoint = false;
    if (tp) {
      for (const bpstat_link &link : tp->stop_bpstat.links) {
        // Skips entries whose breakpoint has been deleted since the stop, and breakpoints without
        // a positive number, which a user could not refer to.
        if (!link.breakpoint_at || link.breakpoint_at->number <= 0) continue;
        // "continue 3" sets an ignore count of 2: the next two hits pass and the third one stops.
        // Every numbered breakpoint recorded for this stop gets the count.
        set_ignore_count(link.breakpoint_at->number,
                         static_cast<int>(parse_and_eval_long(args)) - 1, from_tty);
        if (from_tty) printf_filtered("  ");
        stopped_at_breakpoint = true;
      }
    }
    // The argument is ignored with a message, not an error, so the program still continues.
    if (!stopped_at_breakpoint && from_tty) {
      printf_filtered(_("Not stopped at any breakpoint; argument ignored.\n"));
    }
  }
  if (from_tty) printf_filtered(_("Continuing.\n"));
  continue_1(all_threads);
}

/// The line a step starts from is the one the frame shows: where inlined functions begin at the pc
/// and are hidden, that is the line of their call, not the callee's line the pc belongs to.
void set_step_frame() {
  frame_info *frame = get_current_frame();
  set_step_info(frame, find_frame_sal(frame));
}

// Declared ahead because step_once and step_1_continuation refer to each other.
void step_once(bool skip_subroutines, bool single_inst, int count, int thread);

/// After each step of an asynchronous "step N": the next step, or the end of the command.
void step_1_continuation(bool skip_subroutines, bool single_inst, int count, int thread) {
  if (target_has_execution() && inferior_ptid != null_ptid) {
    thread_info *tp = inferior_thread();
    // Both flags are needed to go on: more steps were asked for, and the last one ended as a step
    // should. A breakpoint or signal leaves stop_step false and drops the remaining steps.
    if (tp->step_multi && tp->stop_step) {
      step_once(skip_subroutines, single_inst, count - 1, thread);
      return;
    }
    tp->step_multi = false;
  }
  // Uses the same condition under which step_1 set the longjmp breakpoint, so "stepi" has nothing
  // to delete.
  if (!single_inst || skip_subroutines) delete_longjmp_breakpoint(thread);
}

void step_once(bool skip_subroutines, bool single_inst, int count, int thread) {
  if (count <= 0) return;
  // Old stepping state goes first; the frame and range set below belong to the new step.
  clear_proceed_status();
  set_step_frame();
  thread_info *tp = inferior_thread();
  const CORE_ADDR pc = stop_pc;
  if (!single_inst) {
    // Going into an inlined function that starts here is a step of its own.
    if (!skip_subroutines && inline_skipped_frames(inferior_ptid) > 0) {
      // Entering the inlined function only changes which frame is shown. No instruction of the
      // program runs, so the stop has to be announced by hand below.
      step_into_inline_frame(inferior_ptid);
      if (count > 1) {
        step_once(skip_subroutines, single_inst, count - 1, thread);
      } else {
        // Ended as any step ends, so that the machine interface gives the stop its reason, and
        // shown as such, however quietly the stop before it came (a silent breakpoint, the end of
        // a function called from an expression).
        tp->stop_step = true;
        wait_state.stop_print_frame = true;
        print_stop_reason(STEP_RANGE_ENDED, 0);
        normal_stop();
      }
      return;
    }
    CORE_ADDR start = 0, end = 0;
    // A line covering 0x1040 to 0x1050 makes the step run on while the pc stays in that range. An
    // end of 0 means that no line is known for the pc, and the fallbacks below are tried in turn.
    find_pc_line_pc_range(pc, &start, &end);
    tp->step_range_start = start;
    tp->step_range_end = end;
    if (end == 0) {
      partial_function function;
      if (std::optional<pc_range> no_line = find_pc_no_line_range(pc)) {
        // Between the lines of a function: the step runs on to the next line.
        tp->step_range_start = no_line->start;
        tp->step_range_end = no_line->end;
        tp->step_from_no_line = true;
      } else if (step_stop_if_no_debug) {
        // The same range that "stepi" uses, so the step ends after one instruction instead of
        // running through code without line information.
        tp->step_range_start = tp->step_range_end = 1;
      } else {
        if (!find_pc_partial_function(pc, &function)) {
          error(_("Cannot find bounds of current function"));
        }
        // With no line to leave, the whole function becomes the range, and the step lasts until
        // execution has left it. If even the function is unknown, the command fails.
        tp->step_range_start = function.start;
        tp->step_range_end = function.end;
        const char *name = function.name;
        target_terminal_ours();
        printf_filtered(_("Single stepping until exit from function %s, \n"
                          "which has no line number information.\n"),
                        name);
      }
    }
    if (skip_subroutines) tp->step_over_calls = 1;
  } else {
    // The empty range from 1 to 1 holds no pc, so the step ends after a single instruction. Only
    // "nexti" also asks for calls to be run through.
    tp->step_range_start = tp->step_range_end = 1;
    tp->step_over_calls = skip_subroutines ? 1 : 0;
  }
  // Tells the stop handling whether another step follows: for "step 3" it is true, true, and then
  // false on the last step.
  tp->step_multi = count > 1;
  // The address of all ones means going on from the current pc, and the last argument asks for
  // stepping rather than running freely.
  proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 1);
  // An asynchronous proceed returns before the step has ended, so the count and flags are copied
  // into a continuation. The thread check is needed because the program may already be gone.
  if (target_can_async_p() && inferior_ptid != null_ptid) {
    add_intermediate_continuation(inferior_thread(), [=] {
      step_1_continuation(skip_subroutines, single_inst, count, thread);
    });
  }
}

// Serves four commands through its two flags: "step" sets neither, "next" the first, "stepi" the
// second and "nexti" both.
void step_1(bool skip_subroutines, bool single_inst, std::string_view args) {
  require_process_being_run();
  ensure_valid_thread();
  ensure_not_running();
  // Must precede the count, so that "step 3 &" is evaluated as "3".
  prepare_execution(args);
  int count = args.empty() ? 1 : static_cast<int>(parse_and_eval_long(args));
  // A longjmp out of the stepped code stops where it lands; "stepi" follows every instruction.
  const bool follows_longjmp = !single_inst || skip_subroutines;
  // The value -1 stands for a thread that is not in the thread list.
  const int thread = in_thread_list(inferior_ptid) ? pid_to_thread_id(inferior_ptid) : -1;
  if (follows_longjmp) set_longjmp_breakpoint(thread);
  // Set up right after the breakpoint, so that an error while stepping still removes it.
  scope_exit delete_longjmp([&] {
    if (follows_longjmp) delete_longjmp_breakpoint(thread);
  });
  if (target_can_async_p()) {
    // The last continuation deletes the longjmp breakpoints.
    step_once(skip_subroutines, single_inst, count, thread);
    // Reached only if step_once returned normally; if it throws, the guard is still armed and
    // removes the breakpoint here.
    delete_longjmp.dismiss();
    return;
  }
  for (; count > 0; --count) {
    step_once(skip_subroutines, single_inst, count, thread);
    // The process may have exited during the step, and then there is no current thread whose flags
    // could be read.
    if (!target_has_execution() || inferior_ptid == null_ptid) break;
    thread_info *tp = inferior_thread();
    // Stops the loop on any stop other than a completed step, and after the last step, where
    // step_once has set step_multi to false.
    if (!tp->stop_step || !tp->step_multi) {
      tp->step_multi = false;
      break;
    }
  }
}

// Works like "next", but with a range that reaches back to the start of the function. This is what
// lets a loop finish: the jump back to its top does not end the step.
void until_next_command(std::string_view args, bool) {
  require_process_running();
  prepare_execution(args);
  clear_proceed_status();
  set_step_frame();
  thread_info *tp = inferior_thread();
  const CORE_ADDR pc = stop_pc;
  partial_function function;
  if (!find_pc_partial_function(pc, &function)) {
    error(_("Execution is not within a known function."));
  }
  const CORE_ADDR start = function.start;
  CORE_ADDR line_start = 0, line_end = 0;
  find_pc_line_pc_range(pc, &line_start, &line_end);
  // For a function at 0x1000 and a current line from 0x1040 to 0x1050, the range is 0x1000 to
  // 0x1050. A jump back to 0x1020 stays inside it, and reaching 0x1050 ends the step.
  tp->step_range_start = start;
  if (line_end == 0) {
    if (std::optional<pc_range> no_line = find_pc_no_line_range(pc)) {
      line_end = no_line->end;
      tp->step_from_no_line = true;
    }
  }
  // When neither a line nor a gap between lines is found, the range ends at the pc itself and
  // covers only the code before it.
  tp->step_range_end = line_end ? line_end : pc;
  tp->step_over_calls = 1;
  tp->step_multi = false;
  proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 1);
}

void until_command(std::string_view args, bool from_tty) {
  require_process_running();
  if (args.empty()) {
    // Handed over unprepared, because until_next_command calls prepare_execution itself.
    until_next_command(args, from_tty);
    return;
  }
  prepare_execution(args);
  until_break_command(args, from_tty, false);
}

void advance_command(std::string_view args, bool from_tty) {
  require_process_running();
  if (args.empty()) error_no_arg("a location");
  prepare_execution(args);
  // Shares its work with "until LOCATION"; the last argument is the only thing that tells the two
  // apart.
  until_break_command(args, from_tty, true);
}

void jump_command(std::string_view args, bool from_tty) {
  require_process_being_run();
  ensure_valid_thread();
  ensure_not_running();
  prepare_execution(args);
  if (args.empty()) error_no_arg("starting address");
  std::string_view text = args;
  std::vector<symtab_and_line> sals = decode_line_1(text, true, nullptr, 0, nullptr, nullptr);
  // A location that resolves to several places, or to none, gives no single address to go to.
  if (sals.size() != 1) error(_("Unreasonable jump request"));
  // A result with neither a source file nor an address has nothing from which a pc could be worked
  // out.
  if (!sals[0].symtab && sals[0].pc == 0) error(_("No source file has been specified."));
  // Turns a file and line into an address; sals[0].pc is read only afterwards.
  resolve_sal_pc(sals[0]);
  const CORE_ADDR address = sals[0].pc;
  symbol *here = find_pc_function(get_frame_pc(get_current_frame()));
  // Landing in another function leaves the stack frame of the current one in place, so the user
  // must confirm. Where the current pc has no function symbol there is nothing to compare, and no
  // question is asked.
  if (here && find_pc_function(address) != here &&
      !query(_("Line %d is not in `%s'.  Jump anyway? "), sals[0].line, symbol_print_name(here))) {
    error(_("Not confirmed."));
  }
  if (symbol *target = find_pc_function(address)) {
    // The symbol's section is filled in first, since the overlay test below reads it. An unmapped
    // overlay means the code is not at that address at the moment, hence the second question.
    fixup_symbol_section(target, nullptr);
    obj_section *section = target->ginfo.obj_section;
    if (section && section_is_overlay(section) && !section_is_mapped(section) &&
        !query(_("WARNING!!!  Destination is in unmapped overlay!  Jump anyway? "))) {
      error(_("Not confirmed."));
    }
  }
  if (from_tty) {
    printf_filtered(_("Continuing at "));
    fputs_filtered(paddress(target_zoxarch, address), zox_stdout);
    printf_filtered(".\n");
  }
  clear_proceed_status();
  // Resumes at the new address with no signal: one that stopped the program earlier is not
  // delivered at the place jumped to.
  proceed(address, TARGET_SIGNAL_0, 0);
}

/// "go LOCATION": a temporary breakpoint there, and a jump to it.
void go_command(std::string_view args, bool from_tty) {
  if (args.empty()) {
    printf_filtered(_("Usage: go <location>\n"));
    return;
  }
  // The breakpoint has to exist before the jump, which lets the program run at once.
  tbreak_command(args, from_tty);
  jump_command(args, from_tty);
}

void run_no_args_command(std::string_view, bool) { set_inferior_args(""); }

void signal_command(std::string_view args, bool from_tty) {
  // An empty line must not send the signal a second time.
  dont_repeat();
  require_process_being_run();
  ensure_valid_thread();
  ensure_not_running();
  prepare_execution(args);
  if (args.empty()) error_no_arg("signal number");
  // The text is tried as a signal name first and evaluated as a number only if no name matches.
  target_signal sig = target_signal_from_name(args);
  if (sig == TARGET_SIGNAL_UNKNOWN) {
    const int number = static_cast<int>(parse_and_eval_long(args));
    // Zero is picked out before the conversion, as it means resuming without a signal and is not a
    // number to translate.
    sig = number == 0 ? TARGET_SIGNAL_0 : target_signal_from_command(number);
  }
  if (from_tty) {
    if (sig == TARGET_SIGNAL_0) {
      printf_filtered(_("Continuing with no signal.\n"));
    } else {
      printf_filtered(_("Continuing with signal %s.\n"), target_signal_to_name(sig));
    }
  }
  clear_proceed_status();
  // Passes the chosen signal instead of the default, so it replaces the one the program stopped
  // with.
  proceed(static_cast<CORE_ADDR>(-1), sig, 0);
}

/// "finish" in reverse: back to the function's first instruction, then one step back to the call.
void finish_backward(frame_info *selected) {
  const CORE_ADDR pc = get_frame_pc(get_current_frame());
  partial_function found;
  // Code without symbols is no broken invariant: a user can be there.
  if (!find_pc_partial_function(pc, &found)) error(_("Finish: couldn't find function."));
  symtab_and_line sal = find_pc_line(found.start, false);
  // The breakpoint has to sit on the exact first instruction, so the address is set explicitly
  // instead of relying on the start of the line found for it.
  sal.pc = found.start;
  thread_info *tp = inferior_thread();
  tp->proceed_to_finish = false;
  // Already at the function's first instruction, only the final step back is needed. A breakpoint
  // at the current pc would serve no purpose.
  bool at_start = sal.pc == pc;
  if (!at_start) {
    // Bound to a frame id, so that passing the entry of a deeper recursive call while running
    // backward does not count as arrival.
    breakpoint *entry = set_momentary_breakpoint(get_frame_arch(selected), sal,
                                                 get_stack_frame_id(selected), bp_breakpoint);
    entry->silent = true;
    bool hit = false;
    {
      // The inner scope removes the breakpoint before the last step begins, and also when proceed
      // throws.
      struct delete_at_exit {
        breakpoint *b;
        ~delete_at_exit() { delete_breakpoint(b); }
      } cleanup{entry};
      proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
      if (inferior_ptid != null_ptid && target_has_execution() && is_stopped(inferior_ptid)) {
        hit = bpstat_find_breakpoint(inferior_thread()->stop_bpstat, entry) >= 0;
      }
    }
    // The program stopped for another reason, for example a user breakpoint on the way back, and
    // is left there.
    if (!hit) return;
  }
  // Fetched anew, because the run above may have ended with a different current thread.
  tp = inferior_thread();
  tp->step_range_start = tp->step_range_end = 1;
  proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 1);
}

/// Once the program stopped after "finish": the returned value if the caller was reached.
void finish_command_continuation(breakpoint *finish_breakpoint, symbol *function) {
  bpstat *chain = nullptr;
  // The stop record can be read only when a live, stopped thread is selected. Otherwise chain
  // stays null, nothing is reported, and only the breakpoint is removed.
  if (inferior_ptid != null_ptid && target_has_execution() && is_stopped(inferior_ptid)) {
    chain = &inferior_thread()->stop_bpstat;
  }
  // The value is shown only if this breakpoint is among the causes of the stop; an earlier stop
  // inside the function has no return value yet. Without a function symbol its type is unknown,
  // and nothing is printed.
  if (chain && bpstat_find_breakpoint(*chain, finish_breakpoint) >= 0 && function) {
    print_return_value(function);
  }
  if (chain && inferior_thread()->proceed_to_finish) observer_notify_normal_stop(chain, true);
  // Comes last because the search above still compares against the breakpoint. Callers must give
  // up their own claim to it, or it would be deleted twice.
  delete_breakpoint(finish_breakpoint);
}

void finish_command(std::string_view args, bool from_tty) {
  // Repeats the steps of prepare_execution instead of calling it, because a background "finish" is
  // also refused in reverse, and that check belongs before command input is turned off.
  const bool background = strip_bg_char(args);
  if (background) {
    if (!target_can_async_p()) error(_("Asynchronous execution not supported on this target."));
    if (execution_direction == EXEC_REVERSE) {
      error(_("Asynchronous 'finish' not supported in reverse."));
    }
  } else if (target_can_async_p()) {
    async_disable_stdin();
  }
  if (!args.empty()) error(_("The \"finish\" command does not take any arguments."));
  require_process_running();
  frame_info *selected = get_selected_frame(_("No selected frame."));
  frame_info *caller = get_prev_frame(selected);
  // The outermost frame has no caller, so there is no return address at which to stop.
  if (!caller) error(_("\"finish\" not meaningful in the outermost frame."));
  clear_proceed_status();

  // An inlined function has no return instruction and no stack frame of its own, so a breakpoint
  // at a return address cannot work. The command steps instead, with the caller's frame as the
  // starting point and calls run through.
  if (get_frame_type(selected) == INLINE_FRAME) {
    thread_info *tp = inferior_thread();
    set_step_info(caller, symtab_and_line{});
    tp->step_range_start = tp->step_range_end = get_frame_pc(caller);
    tp->step_over_calls = 1;
    if (from_tty) {
      printf_filtered(_("Run till exit from "));
      print_stack_frame(selected, 1, LOCATION);
    }
    proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 1);
    return;
  }

  symbol *function = find_pc_function(get_frame_pc(selected));
  if (from_tty) {
    printf_filtered(execution_direction == EXEC_REVERSE ? _("Run back to call of ")
                                                        : _("Run till exit from "));
    print_stack_frame(selected, 1, LOCATION);
  }
  // The reverse case sets its own breakpoint at the function's entry, so it branches off before
  // one is placed at the return address.
  if (execution_direction == EXEC_REVERSE) {
    finish_backward(selected);
    return;
  }
  symtab_and_line sal = find_pc_line(get_frame_pc(caller), false);
  sal.pc = get_frame_pc(caller);
  // Tied to the caller's frame as well as its pc. In a recursive function, inner calls return to
  // the same address in deeper frames, and those returns must not end the command.
  breakpoint *finish_breakpoint =
      set_momentary_breakpoint(get_frame_arch(caller), sal, get_stack_frame_id(caller), bp_finish);
  // Owns the breakpoint until finish_command_continuation takes over; an error before that deletes
  // it.
  scope_exit delete_finish_breakpoint([&] { delete_breakpoint(finish_breakpoint); });
  thread_info *tp = inferior_thread();
  tp->proceed_to_finish = true;
  if (!target_can_async_p()) {
    proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
    // Released before the continuation runs, since that function deletes the breakpoint itself.
    delete_finish_breakpoint.dismiss();
    finish_command_continuation(finish_breakpoint, function);
    return;
  }
  // Registered before the program is resumed, so it is already in place when the stop arrives. It
  // captures the breakpoint pointer and the function symbol.
  add_continuation(tp, [finish_breakpoint, function] {
    finish_command_continuation(finish_breakpoint, function);
  });
  try {
    proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
  } catch (...) {
    // The continuation must not outlive the breakpoint it would report on.
    if (in_thread_list(tp->id)) discard_all_continuations_thread(tp);
    throw;
  }
  // The continuation now owns the breakpoint and deletes it when the program stops.
  delete_finish_breakpoint.dismiss();
}

void interrupt_target_command(std::string_view args, bool) {
  // A synchronous target accepts no commands while the program runs, so there is nothing to
  // interrupt and the command does nothing.
  if (!target_can_async_p()) return;
  dont_repeat();
  const bool all = args.starts_with("-a");
  if (all && !non_stop) error(_("-a is meaningless in all-stop mode."));
  interrupt_target_1(all);
}

void program_info(std::string_view, bool from_tty) {
  if (!target_has_execution()) {
    printf_filtered(_("The program being debugged is not being run.\n"));
    return;
  }
  ptid which;
  target_waitstatus last;
  if (non_stop) {
    which = inferior_ptid;
  } else {
    // In all-stop mode the report is about the thread of the last event, not about the selected
    // one.
    get_last_target_status(&which, &last);
  }
  // Both checks come before the thread is looked up, so that the fields read below belong to a
  // thread that exists and is stopped.
  if (which == null_ptid || is_exited(which)) error(_("Invalid selected thread."));
  if (is_running(which)) error(_("Selected thread is running."));
  thread_info *tp = find_thread_ptid(which);
  target_files_info();
  printf_filtered(_("Program stopped at %s.\n"), paddress(target_zoxarch, stop_pc));
  // The causes are tried in order and the first that applies is printed: a finished step, then
  // breakpoints, then a signal. If none applies, only the address is shown.
  if (tp->stop_step) {
    printf_filtered(_("It stopped after being stepped.\n"));
  } else if (!tp->stop_bpstat.empty()) {
    for (const bpstat_link &link : tp->stop_bpstat.links) {
      if (!link.breakpoint_at) {
        printf_filtered(_("It stopped at a breakpoint that has since been deleted.\n"));
      } else {
        printf_filtered(_("It stopped at breakpoint %d.\n"), link.breakpoint_at->number);
      }
    }
  } else if (tp->stop_signal != TARGET_SIGNAL_0) {
    printf_filtered(_("It stopped with signal %s, %s.\n"), target_signal_to_name(tp->stop_signal),
                    target_signal_to_string(tp->stop_signal));
  }
  if (!from_tty) {
    printf_filtered(_("Type \"info stack\" or \"info registers\" for more information.\n"));
  }
}

// These strings only receive the text typed after "set"; the callbacks copy it into the current
// inferior. The show commands read the inferior instead, because after switching inferiors the
// text here may belong to another one.
std::string inferior_args_setting;
std::string inferior_tty_setting;

}  // namespace

void print_return_value(symbol *function) {
  type *function_type = symbol_type(function);
  type *value_type = function_type ? function_type->target_type() : nullptr;
  if (!value_type) {
    // Callers pass a function symbol whose type names a return type; a missing one is a broken
    // invariant and not a user error.
    internal_error(__FILE__, __LINE__, _("finish_command: function has no target type"));
  }
  value_type = check_typedef(value_type);
  // A void function prints nothing at all, not even its type.
  if (value_type->code() == TYPE_CODE_VOID) return;
  // The registers saved at the stop are preferred, and the live ones serve only when none were
  // saved.
  regcache *registers = stop_registers ? stop_registers.get() : get_current_regcache();
  zoxarch *arch = get_regcache_arch(registers);
  value *returned = nullptr;
  // A class that the language passes by reference comes back through a hidden pointer whatever
  // its size, as calls from the debugger also know; the result registers do not hold it.
  const return_value_convention convention =
      language_pass_by_reference(value_type)
          ? RETURN_VALUE_STRUCT_CONVENTION
          : zoxarch_return_value(arch, function_type, value_type, nullptr, nullptr, nullptr);
  switch (convention) {
  case RETURN_VALUE_REGISTER_CONVENTION:
  case RETURN_VALUE_ABI_RETURNS_ADDRESS:
  case RETURN_VALUE_ABI_PRESERVES_ADDRESS:
    // The register conventions fill a fresh value from the saved registers; the earlier call with
    // null arguments only asked which convention applies.
    returned = allocate_value(value_type);
    zoxarch_return_value(arch, function_type, value_type, registers,
                         value_contents_raw(returned).data(), nullptr);
    break;
  // The object was returned in memory, and the address the caller passed for it is not known here.
  // The value stays null, and only its type is printed.
  case RETURN_VALUE_STRUCT_CONVENTION: break;
  }
  if (returned) {
    ui_out_text(uiout, "Value returned is ");
    // The value enters the history first, and the number it gets there is what the user sees, as
    // in "$4".
    ui_out_field_fmt(uiout, "zox-result-var", "$%d", record_latest_value(returned));
    ui_out_text(uiout, " = ");
    mem_file shown;
    value_print(returned, &shown, get_raw_print_options());
    ui_out_field_stream(uiout, "return-value", shown);
    ui_out_text(uiout, "\n");
  } else {
    ui_out_text(uiout, "Value returned has type: ");
    // The type as the language names it: a C structure by its tag with `struct `.
    ui_out_field_string(uiout, "return-type", type_to_string(function_type->target_type()).c_str());
    ui_out_text(uiout, ".");
    ui_out_text(uiout, " Cannot determine contents\n");
  }
}

void continue_1(bool all) {
  require_process_being_run();
  // Each stopped thread is made current before its status is cleared and it is resumed, because
  // proceed works on the current thread. Running threads are skipped, and the user's selection
  // comes back when the scope ends.
  if (non_stop && all) {
    scoped_restore_current_thread restore;
    for (thread_info *tp = thread_list; tp; tp = tp->next) {
      if (!is_stopped(tp->id)) continue;
      switch_to_thread(tp->id);
      clear_proceed_status();
      proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
    }
    return;
  }
  ensure_valid_thread();
  ensure_not_running();
  clear_proceed_status();
  proceed(static_cast<CORE_ADDR>(-1), TARGET_SIGNAL_DEFAULT, 0);
}

void interrupt_target_1(bool all) {
  const ptid which = all ? minus_one_ptid : inferior_ptid;
  target_stop(which);
  // Marks the threads as stopped on request in non-stop mode, where each thread stops and is
  // reported on its own.
  if (non_stop) set_stop_requested(which, true);
}

std::string construct_inferior_arguments(const std::vector<std::string> &argv) {
  static constexpr std::string_view special = "\"!#$&*()\\|[]{}<>?'\"`~^; \t\n";
  std::string joined;
  for (const std::string &argument : argv) {
    // Comparing addresses finds the first element, so a space goes only between arguments, even
    // when several have equal text.
    if (&argument != &argv.front()) joined += ' ';
    // Without the quotes an empty argument would vanish when the shell splits the line.
    if (argument.empty()) joined += "''";
    for (char c : argument) {
      // Handled before the backslash rule: a shell removes a backslash followed by a newline, so
      // the newline has to be quoted instead.
      if (c == '\n') {
        joined += "'\n'";
        continue;
      }
      if (special.find(c) != std::string_view::npos) joined += '\\';
      joined += c;
    }
  }
  return joined;
}

// Arguments given as a vector are joined only when first asked for, and the vector is then
// emptied. While it is not empty it takes precedence over the stored text.
std::string get_inferior_args() {
  inferior *inf = current_inferior();
  if (!inf->argv.empty()) {
    inf->args = construct_inferior_arguments(inf->argv);
    inf->argv.clear();
  }
  return inf->args.value_or("");
}

void set_inferior_args(std::string_view args) {
  current_inferior()->args = std::string(args);
  // Without this an older vector would replace the new text at the next get_inferior_args.
  current_inferior()->argv.clear();
}

void set_inferior_args_vector(const std::vector<std::string> &args) {
  // The stored text is left as it is; the next get_inferior_args overwrites it with the joined
  // vector, unless the vector is empty.
  current_inferior()->argv = args;
}

std::optional<std::string> get_inferior_io_terminal() { return current_inferior()->terminal; }

void set_inferior_io_terminal(std::string_view terminal) {
  // An empty name means that no terminal is chosen, which is kept distinct as an unset optional
  // rather than an empty string.
  if (terminal.empty()) {
    current_inferior()->terminal.reset();
  } else {
    current_inferior()->terminal = std::string(terminal);
  }
}

void register_environment_commands();

void _initialize_infcmd() {
  cmd_element *c =
      add_com("run", class_running, run_command,
              _("Start debugged program.  You may specify arguments to give it.\n"
                "Args may include \"*\", or \"[...]\"; they are expanded using \"sh\".\n"
                "Input and output redirection with \">\", \"<\", or \">>\" are also allowed.\n\n"
                "With no arguments, uses arguments last specified (with \"run\" or \"set args\").\n"
                "To cancel previous arguments and run with no arguments,\n"
                "use \"set args\" without arguments."));
  set_cmd_completer(c, filename_completer);
  add_com_alias("r", "run", class_running, alias_kind::abbreviation);
  c = add_com("start", class_running, start_command,
              _("Run the debugged program until the beginning of the main procedure.\n"
                "You may specify arguments to give to your program, just as with the\n"
                "\"run\" command."));
  set_cmd_completer(c, filename_completer);
  add_com("attach", class_running, attach_command,
          _("Attach to a process or file outside of ZOX.\n"
            "This command attaches to another target, of the same type as your last\n"
            "\"target\" command (\"info files\" will show your target stack).\n"
            "The command may take as argument a process id or a device file.\n"
            "For a process id, you must have permission to send the process a signal,\n"
            "and it must have the same effective uid as the debugger.\n"
            "When using \"attach\" with a process id, the debugger finds the\n"
            "program running in the process, looking first in the current working\n"
            "directory, or (if not found there) using the source file search path\n"
            "(see the \"directory\" command).  You can also use the \"file\" command\n"
            "to specify the program, and to load its symbol table."));
  // As prefix commands, "detach" and "kill" have subcommands; words that match none of them are
  // passed to the command itself.
  add_prefix_cmd("detach", class_running, detach_command_1,
                 _("Detach a process or file previously attached.\n"
                   "If a process, it is no longer traced, and it continues its execution.  If\n"
                   "you were debugging a file, the file is closed and zox no longer accesses it."),
                 detachlist, "detach ", unknown_words::accept, cmdlist);
  add_com("disconnect", class_running, disconnect_command,
          _("Disconnect from a target.\n"
            "The target will wait for another debugger to connect.  Not available for\n"
            "all targets."));
  add_prefix_cmd("kill", class_running, kill_command,
                 _("Kill execution of program being debugged."), killlist, "kill ",
                 unknown_words::accept, cmdlist);
  add_com("interrupt", class_running, interrupt_target_command,
          _("Interrupt the execution of the debugged program.\n"
            "If non-stop mode is enabled, interrupt only the current thread,\n"
            "otherwise all the threads in the program are stopped.  To \n"
            "interrupt all running threads in non-stop mode, use the -a option."));
  add_com("continue", class_running, continue_command,
          _("Continue program being debugged, after signal or breakpoint.\n"
            "If proceeding from breakpoint, a number N may be used as an argument,\n"
            "which means to set the ignore count of that breakpoint to N - 1 (so that\n"
            "the breakpoint won't break until the Nth time it is reached).\n\n"
            "If non-stop mode is enabled, continue only the current thread,\n"
            "otherwise all the threads in the program are continued.  To \n"
            "continue all stopped threads in non-stop mode, use the -a option.\n"
            "Specifying -a and an ignore count simultaneously is an error."));
  add_com_alias("c", "cont", class_running, alias_kind::abbreviation);
  add_com_alias("fg", "cont", class_running, alias_kind::abbreviation);
  // The stepping commands differ only in the two flags given to step_1, and they drop the terminal
  // flag, which it does not use.
  add_com(
      "step", class_running, [](std::string_view a, bool) { step_1(false, false, a); },
      _("Step program until it reaches a different source line.\n"
        "Argument N means do this N times (or till program stops for another reason)."));
  add_com_alias("s", "step", class_running, alias_kind::abbreviation);
  add_com(
      "next", class_running, [](std::string_view a, bool) { step_1(true, false, a); },
      _("Step program, proceeding through subroutine calls.\n"
        "Like the \"step\" command as long as subroutine calls do not happen;\n"
        "when they do, the call is treated as one instruction.\n"
        "Argument N means do this N times (or till program stops for another reason)."));
  add_com_alias("n", "next", class_running, alias_kind::abbreviation);
  add_com(
      "stepi", class_running, [](std::string_view a, bool) { step_1(false, true, a); },
      _("Step one instruction exactly.\n"
        "Argument N means do this N times (or till program stops for another reason)."));
  add_com_alias("si", "stepi", class_running, alias_kind::listed);
  add_com(
      "nexti", class_running, [](std::string_view a, bool) { step_1(true, true, a); },
      _("Step one instruction, but proceed through subroutine calls.\n"
        "Argument N means do this N times (or till program stops for another reason)."));
  add_com_alias("ni", "nexti", class_running, alias_kind::listed);
  c = add_com("until", class_running, until_command,
              _("Execute until the program reaches a source line greater than the current\n"
                "or a specified location (same args as break command) within the current "
                "frame."));
  set_cmd_completer(c, location_completer);
  add_com_alias("u", "until", class_running, alias_kind::abbreviation);
  c = add_com("advance", class_running, advance_command,
              _("Continue the program up to the given location (same form as args for break "
                "command).\nExecution will also stop upon exit from the current stack frame."));
  set_cmd_completer(c, location_completer);
  c = add_com("jump", class_running, jump_command,
              _("Continue program being debugged at specified line or address.\n"
                "Give as argument either LINENUM or *ADDR, where ADDR is an expression\n"
                "for an address to start at."));
  set_cmd_completer(c, location_completer);
  // Read once, at registration: changing the variable later does not add or remove these commands.
  if (xdb_commands) {
    c = add_com("go", class_running, go_command,
                _("Usage: go <location>\n"
                  "Continue program being debugged, stopping at specified line or \n"
                  "address.\n"
                  "Give as argument either LINENUM or *ADDR, where ADDR is an \n"
                  "expression for an address to start at.\n"
                  "This command is a combination of tbreak and jump."));
    set_cmd_completer(c, location_completer);
    add_com_alias("g", "go", class_running, alias_kind::listed);
    add_com("R", class_running, run_no_args_command,
            _("Start debugged program with no arguments."));
  }
  add_com("signal", class_running, signal_command,
          _("Continue program giving it signal specified by the argument.\n"
            "An argument of \"0\" means continue program without giving it a signal."));
  add_com("finish", class_running, finish_command,
          _("Execute until selected stack frame returns.\n"
            "Upon return, the value returned is printed and put in the value history."));
  add_com_alias("fin", "finish", class_running, alias_kind::abbreviation);
  add_info("program", program_info, _("Execution status of the program."));
  // The callbacks connect the plain string setting to the current inferior, so "show args" also
  // reports arguments set by "run" or as a vector.
  const setting_commands args = add_setshow_string_noescape_cmd(
      "args", class_running, inferior_args_setting, setlist, showlist,
      {.set_doc = _("Set argument list to give program being debugged when it is started."),
       .show_doc = _("Show argument list to give program being debugged when it is started."),
       .help_doc = _("Follow this command with any number of args, to be passed to the program."),
       .on_set = [](bool) { set_inferior_args(inferior_args_setting); },
       .on_show =
           [](ui_file *stream, bool from_tty, cmd_element &command, const char *) {
             deprecated_show_value_hack(stream, from_tty, command, get_inferior_args().c_str());
           }});
  set_cmd_completer(args.set, filename_completer);
  const setting_commands tty = add_setshow_string_noescape_cmd(
      "inferior-tty", class_running, inferior_tty_setting, setlist, showlist,
      {.set_doc = _("Set terminal for future runs of program being debugged."),
       .show_doc = _("Show terminal for future runs of program being debugged."),
       .help_doc = _("Usage: set inferior-tty /dev/pts/1"),
       .on_set = [](bool) { set_inferior_io_terminal(inferior_tty_setting); },
       .on_show =
           [](ui_file *stream, bool from_tty, cmd_element &command, const char *) {
             // Held in a local so that the text behind c_str() stays alive while it is printed.
             const std::optional<std::string> terminal = get_inferior_io_terminal();
             deprecated_show_value_hack(stream, from_tty, command,
                                        terminal ? terminal->c_str() : "");
           }});
  set_cmd_completer(tty.set, filename_completer);
  register_environment_commands();
  register_registers_info_commands();
}

// The alias points to "set inferior-tty", so this must run after _initialize_infcmd has registered
// that setting.
void register_terminal_alias() {
  add_com_alias("tty", "set inferior-tty", class_aliases, alias_kind::listed);
}
