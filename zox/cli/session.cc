#include "zox/cli/session.h"

#include "pallum/config.h"
#include "zox/base/continuations.h"
#include "zox/base/exceptions.h"
#include "zox/base/options.h"
#include "zox/cli/history.h"
#include "zox/cli/line_editor.h"
#include "zox/cli/pending.h"
#include "zox/output/printing.h"

namespace {

int exit_status(std::string_view expression) {
  if (!expression.empty()) return static_cast<int>(parse_and_eval_long(expression));
  return return_child_result ? return_child_result_value : 0;
}

/// No step of quitting keeps the later ones from running.
void quitting_step(function_ref<void()> step) { catch_errors(step, _("Quitting: ")); }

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

bool quit_confirm() { return true; }

void quit_force(std::string_view expression, bool) {
  const int status = exit_status(expression);
  editor_stop();
  quitting_step(save_history);
  do_final_cleanups();
  exit_debugger(status);
}

void quit_command(std::string_view args, bool from_tty) {
  if (!quit_confirm()) error(_("Not confirmed."));
  disconnect_or_stop_tracing(from_tty);
  quit_force(args, from_tty);
}
