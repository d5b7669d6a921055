// Whether a stepping thread's step is finished. The tests run in a fixed order and the first that
// applies decides: keep going, plant a step-resume breakpoint and keep going, or finish the step.
// A step never ends in the middle of a line.

#include "zox/arch/zoxarch.h"
#include "zox/base/number_text.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/special_frames.h"
#include "zox/lang/language.h"
#include "zox/run/infrun_internal.h"
#include "zox/run/progspace.h"
#include "zox/run/solib.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"

namespace {

bool reverse() { return execution_direction == EXEC_REVERSE; }

/// A step-resume breakpoint at the address, in the section of an overlay when it has one.
void step_resume_at(zoxarch *arch, CORE_ADDR address, bool with_overlay_section) {
  symtab_and_line sal;
  sal.pc = address;
  sal.pspace = current_program_space;
  if (with_overlay_section) sal.section = find_pc_overlay(address);
  insert_step_resume_breakpoint_at_sal(arch, sal, null_frame_id);
}

/// Steps on through code of no line. Within the function that the step began in (inlined
/// functions left included) the step still belongs to the line and frame it began in: code of no
/// line inside one line does not end the step where that line resumes, and a step out of an
/// inlined function is announced as one. Having left its line for code of no line, the step ends
/// at the first row of another line, statement or not, so that it never runs out of the function
/// past the rows that remain, such as a return the compiler gave to the closing line. After a
/// return into the code it belongs to no line of the caller's frame.
void step_over_code_of_no_line(frame_info *frame, const pc_range &range) {
  thread_info *tp = inferior_thread();
  tp->step_range_start = range.start;
  tp->step_range_end = range.end;
  if (frame_id_eq(get_stack_frame_id(frame), tp->step_stack_frame_id)) {
    tp->step_from_no_line = true;
  } else {
    set_step_info(frame, {});
    tp->step_from_no_line = false;
  }
}

/// Another thread is in the middle of a step (all-stop mode): go back to it. Answers whether
/// that decided.
bool switch_back_to_stepped_thread(event_context &ecs) {
  if (non_stop) return false;
  thread_info *stepping = nullptr;
  for (thread_info *tp = thread_list; tp; tp = tp->next) {
    if (tp != ecs.event_thread && (tp->step_range_end != 0 || tp->trap_expected)) {
      stepping = tp;
      break;
    }
  }
  if (!stepping) return false;
  thread_info *event = ecs.event_thread;
  if ((event->trap_expected && event->stop_signal != TARGET_SIGNAL_TRAP) ||
      event->stepping_over_breakpoint) {
    keep_going(ecs);
    return true;
  }
  if (stepping->state_ == THREAD_EXITED || !target_thread_alive(stepping->id)) {
    infrun_log("infrun: not switching back to stepped thread, it has vanished\n");
    delete_thread(stepping->id);
    keep_going(ecs);
    return true;
  }
  event->trap_expected = false;
  infrun_log("infrun: switching back to stepped thread\n");
  ecs.event_thread = stepping;
  ecs.id = stepping->id;
  context_switch(stepping->id);
  keep_going(ecs);
  return true;
}

/// Steps into a function with line information: forward to the end of its prologue.
void step_into_function_forward(event_context &ecs, frame_info *frame) {
  zoxarch *arch = get_frame_arch(frame);
  const symtab_and_line here = find_pc_line(stop_pc, false);
  CORE_ADDR start = ecs.func_start;
  if (!here.symtab || symtab_language(here.symtab) != language_asm) {
    start = zoxarch_skip_prologue(arch, start);
  }
  const symtab_and_line line = find_pc_line(start, false);
  if (line.end && line.pc != start && line.end < ecs.func_end) start = line.end;
  if (zoxarch_adjust_breakpoint_address_p(arch)) {
    start = zoxarch_adjust_breakpoint_address(arch, start);
  }
  if (stop_pc == start) {
    finish_step(ecs);
    return;
  }
  step_resume_at(arch, start, true);
  ecs.event_thread->step_range_end = ecs.event_thread->step_range_start;
  keep_going(ecs);
}

/// Backward into a function: to the start of the line reached, without a breakpoint, since an
/// epilogue may be entered from several places.
void step_into_function_backward(event_context &ecs) {
  const symtab_and_line line = find_pc_line(stop_pc, false);
  if (line.pc == stop_pc) {
    finish_step(ecs);
    return;
  }
  ecs.event_thread->step_range_start = line.pc;
  ecs.event_thread->step_range_end = line.end;
  keep_going(ecs);
}

/// Test 7: the step entered a subroutine.
void stepped_into_subroutine(event_context &ecs, frame_info *frame) {
  thread_info *tp = ecs.event_thread;
  zoxarch *arch = get_frame_arch(frame);
  infrun_log("infrun: stepped into subroutine\n");
  if (tp->step_over_calls == 0 ||
      (tp->step_range_end == 1 && in_prologue(arch, tp->prev_pc, ecs.func_start))) {
    finish_step(ecs);
    return;
  }
  if (reverse() && (zoxarch_skip_trampoline_code(arch, frame, stop_pc) != 0 ||
                    (ecs.func_start == 0 && in_solib_dynsym_resolve_code(stop_pc)))) {
    keep_going(ecs);
    return;
  }
  if (tp->step_over_calls == 1) {
    if (reverse()) {
      step_resume_at(arch, ecs.func_start, false);
    } else {
      insert_step_resume_breakpoint_at_caller(frame);
    }
    keep_going(ecs);
    return;
  }
  CORE_ADDR real_stop_pc = skip_language_trampoline(frame, stop_pc);
  if (real_stop_pc == 0) real_stop_pc = zoxarch_skip_trampoline_code(arch, frame, stop_pc);
  if (real_stop_pc != 0) ecs.func_start = real_stop_pc;
  if (real_stop_pc != 0 && in_solib_dynsym_resolve_code(real_stop_pc)) {
    step_resume_at(arch, ecs.func_start, false);
    keep_going(ecs);
    return;
  }
  if (find_pc_line(ecs.func_start, false).line != 0) {
    if (reverse()) {
      step_into_function_backward(ecs);
    } else {
      step_into_function_forward(ecs, frame);
    }
    return;
  }
  if (tp->step_over_calls == 2 && step_stop_if_no_debug) {
    finish_step(ecs);
    return;
  }
  if (reverse()) {
    step_resume_at(arch, ecs.func_start, false);
  } else {
    insert_step_resume_breakpoint_at_caller(frame);
  }
  keep_going(ecs);
}

/// Test 14: walking out through inlined callers reaches the frame where the step began.
bool stepping_through_inlined_function(frame_info *frame, const frame_id &step_frame) {
  if (get_frame_type(frame) != INLINE_FRAME || frame_id_eq(get_frame_id(frame), step_frame)) {
    return false;
  }
  for (frame_info *outer = get_prev_frame(frame); outer; outer = get_prev_frame(outer)) {
    if (frame_id_eq(get_frame_id(outer), step_frame)) return true;
    if (get_frame_type(outer) != INLINE_FRAME) return false;
  }
  return false;
}

}  // namespace

void process_stepping(event_context &ecs) {
  thread_info *tp = ecs.event_thread;
  if (switch_back_to_stepped_thread(ecs)) return;
  if (tp->step_resume_breakpoint) {
    infrun_log("infrun: step-resume breakpoint is inserted\n");
    keep_going(ecs);
    return;
  }
  if (tp->step_range_end == 0) {
    infrun_log("infrun: no stepping, continue\n");
    keep_going(ecs);
    return;
  }

  // The addresses alone hid the inlined functions that begin here; a step that came from their
  // own code went round a loop in them and is still inside.
  if (tp->stepped_from) reveal_inline_frames_left_from(ecs.id, *tp->stepped_from);

  frame_info *frame = get_current_frame();
  zoxarch *arch = get_frame_arch(frame);
  if (stop_pc >= tp->step_range_start && stop_pc < tp->step_range_end &&
      (!reverse() || frame_id_eq(get_frame_id(frame), tp->step_frame_id))) {
    infrun_log("infrun: stepping inside range [%s-%s]\n", paddress(arch, tp->step_range_start),
               paddress(arch, tp->step_range_end));
    if (reverse() && stop_pc == tp->step_range_start && stop_pc != ecs.func_start) {
      finish_step(ecs);
    } else {
      keep_going(ecs);
    }
    return;
  }

  if (!reverse() && tp->step_over_calls == 2 && in_solib_dynsym_resolve_code(stop_pc)) {
    infrun_log("infrun: stepped into dynsym resolve code\n");
    const CORE_ADDR resolver_return = zoxarch_skip_solib_resolver(arch, stop_pc);
    if (resolver_return != 0) step_resume_at(arch, resolver_return, false);
    keep_going(ecs);
    return;
  }

  if (tp->step_range_end != 1 && (tp->step_over_calls == 1 || tp->step_over_calls == 2) &&
      get_frame_type(frame) == SIGTRAMP_FRAME) {
    infrun_log("infrun: stepped into signal trampoline\n");
    keep_going(ecs);
    return;
  }

  const frame_id stack_id = get_stack_frame_id(frame);
  const frame_id caller_id = frame_unwind_caller_id(frame);
  if (!frame_id_eq(stack_id, tp->step_stack_frame_id) &&
      frame_id_eq(caller_id, tp->step_stack_frame_id) &&
      (!frame_id_eq(tp->step_stack_frame_id, outer_frame_id) ||
       step_start_function != find_pc_function(stop_pc))) {
    stepped_into_subroutine(ecs, frame);
    return;
  }

  if (reverse() && tp->step_over_calls != 0) {
    if (zoxarch_skip_trampoline_code(arch, frame, stop_pc) != 0 ||
        (ecs.func_start == 0 && in_solib_dynsym_resolve_code(stop_pc))) {
      keep_going(ecs);
      return;
    }
    if (in_solib_dynsym_resolve_code(stop_pc)) {
      step_resume_at(arch, ecs.func_start, false);
      keep_going(ecs);
      return;
    }
  }

  if (zoxarch_in_solib_return_trampoline(arch, stop_pc, ecs.func_name)) {
    infrun_log("infrun: stepped into solib return tramp\n");
    const CORE_ADDR return_target = zoxarch_skip_trampoline_code(arch, frame, stop_pc);
    if (return_target != 0) {
      step_resume_at(arch, return_target, true);
      keep_going(ecs);
      return;
    }
  }

  const symtab_and_line sal = find_pc_line(stop_pc, false);
  if (tp->step_over_calls == 2 && !ecs.func_name && sal.line == 0) {
    infrun_log("infrun: stepped into undebuggable function\n");
    if (!step_stop_if_no_debug && frame_id_p(caller_id)) {
      insert_step_resume_breakpoint_at_caller(frame);
      keep_going(ecs);
      return;
    }
    finish_step(ecs);
    return;
  }
  if (tp->step_range_end == 1) {
    infrun_log("infrun: stepi/nexti\n");
    finish_step(ecs);
    return;
  }
  // Code that the compiler gave no line, between the lines of a described function, is passed
  // over as the middle of a line is; only code outside every line ends a step. Going backwards,
  // a step ends where it first meets such code.
  const std::optional<pc_range> no_line =
      sal.line == 0 && !reverse() ? find_pc_no_line_range(stop_pc) : std::nullopt;
  if (sal.line == 0 && !no_line) {
    infrun_log("infrun: no line number info\n");
    finish_step(ecs);
    return;
  }

  if (frame_id_eq(get_frame_id(frame), tp->step_frame_id) && inline_skipped_frames(ecs.id) != 0) {
    infrun_log("infrun: stepped into inlined function\n");
    const symtab_and_line call_site = find_frame_sal(frame);
    const bool on_step_line =
        call_site.line == tp->current_line && call_site.symtab == tp->current_symtab;
    if (tp->step_over_calls == 1) {
      if (on_step_line) {
        keep_going(ecs);
      } else {
        finish_step(ecs);
      }
      return;
    }
    if (on_step_line) step_into_inline_frame(ecs.id);
    finish_step(ecs);
    return;
  }
  if (stepping_through_inlined_function(frame, tp->step_frame_id)) {
    infrun_log("infrun: stepping through inlined function\n");
    if (tp->step_over_calls == 1) {
      keep_going(ecs);
    } else {
      finish_step(ecs);
    }
    return;
  }

  // `finish` out of an inlined function steps with an empty range in its caller's frame, and is
  // over as soon as that frame runs code of its own, even in the middle of a line: running on to
  // the next line could take it back into the function it finished. Where the caller is inlined
  // too and has no code left after the call, the first code outside both is that of a frame
  // further out, of the same function, and the finish is over there as well.
  if (tp->step_range_start == tp->step_range_end &&
      (frame_id_eq(get_frame_id(frame), tp->step_frame_id) ||
       frame_id_eq(get_stack_frame_id(frame), tp->step_stack_frame_id))) {
    infrun_log("infrun: stepped out of inlined function\n");
    finish_step(ecs);
    return;
  }
  if (no_line) {
    infrun_log("infrun: stepping over code of no line [%s-%s]\n", paddress(arch, no_line->start),
               paddress(arch, no_line->end));
    step_over_code_of_no_line(frame, *no_line);
    keep_going(ecs);
    return;
  }
  if (stop_pc == sal.pc && (sal.is_stmt || tp->step_from_no_line) &&
      (tp->current_line != sal.line || tp->current_symtab != sal.symtab)) {
    infrun_log("infrun: stepped to a different line\n");
    finish_step(ecs);
    return;
  }

  tp->step_range_start = sal.pc;
  tp->step_range_end = sal.end;
  set_step_info(frame, sal);
  tp->step_from_no_line = false;
  infrun_log("infrun: keep going\n");
  keep_going(ecs);
}
