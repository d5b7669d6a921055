#include "zox/cli/session.h"

#include "pallum/config.h"
#include "zox/base/continuations.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/options.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/history.h"
#include "zox/cli/line_editor.h"
#include "zox/expr/evaluate.h"
#include "zox/output/printing.h"
#include "zox/run/inferior.h"
#include "zox/run/thread.h"
#include "zox/target/ptid.h"
#include "zox/target/target.h"

namespace {

int exit_status(std::string_view expression) {
  if (!expression.empty()) return static_cast<int>(parse_and_eval_long(expression));
  return return_child_result ? return_child_result_value : 0;
}

/// No step of quitting keeps the later ones from running.
void quitting_step(function_ref<void()> step) { catch_errors(step, _("Quitting: ")); }

/// Calls `action` on every inferior that has a process, in the list's order.
template <typename Action>
void for_each_live_inferior(Action action) {
  for (inferior *inf = inferior_list; inf; inf = inf->next) {
    if (inf->pid != 0) action(inf);
  }
}

/// Lets go of a program as quitting does: detached if it was attached to, else killed.
void end_inferior(inferior *inf) {
  thread_info *thread = any_thread_of_process(inf->pid);
  if (!thread) return;
  switch_to_thread(thread->id);
  if (!target_has_execution()) return;
  if (inf->attach_flag) {
    target_detach("", false);
  } else {
    target_kill();
  }
}

void end_every_inferior() {
  for_each_live_inferior([](inferior *inf) { quitting_step([&] { end_inferior(inf); }); });
  quitting_step([] { pop_all_targets(true); });
}

}  // namespace

void print_zox_version(ui_file *stream) {
  fprintf_filtered(stream, "KRO zox %s%s\n", "(ZOX) ", KALDRUNEX_VERSION);
  fputs_filtered(_("This ZOX was configured as \""), stream);
  if (std::string_view(KALDRUNEX_HOST) == KALDRUNEX_TARGET) {
    fputs_filtered(KALDRUNEX_HOST, stream);
  } else {
    fprintf_filtered(stream, "--host=%s --target=%s", KALDRUNEX_HOST, KALDRUNEX_TARGET);
  }
  fputs_filtered("\".", stream);
  fputs_filtered(_("\nFor bug reporting instructions, please see:\n"), stream);
  fprintf_filtered(stream, "%s.", KALDRUNEX_BUG_REPORT);
}

bool quit_confirm() {
  if (!have_live_inferiors()) return true;
  mem_file question;
  fputs_unfiltered(_("A debugging session is active.\n\n"), &question);
  for_each_live_inferior([&](inferior *inf) {
    const std::string process = target_pid_to_str(pid_to_ptid(inf->pid));
    fprintf_filtered(&question,
                     inf->attach_flag ? _("\tInferior %d [%s] will be detached.\n")
                                      : _("\tInferior %d [%s] will be killed.\n"),
                     inf->num, process.c_str());
  });
  fputs_unfiltered(_("\nQuit anyway? "), &question);
  return query("%s", question.c_str());
}

void quit_force(std::string_view expression, bool) {
  const int status = exit_status(expression);
  editor_stop();
  end_every_inferior();
  quitting_step(save_history);
  do_final_cleanups();
  exit_debugger(status);
}

void quit_command(std::string_view args, bool from_tty) {
  if (!quit_confirm()) error(_("Not confirmed."));
  disconnect_or_stop_tracing(from_tty);
  quit_force(args, from_tty);
}
