#include "zox/cli/signals.h"

#include "zox/base/event_loop.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/base/options.h"
#include "zox/cli/commands.h"
#include "zox/cli/input.h"
#include "zox/cli/line_editor.h"
#include "zox/cli/registration.h"
#include "zox/cli/session.h"
#include "zox/output/printing.h"

namespace {

async_signal_handler *quit_token;
async_signal_handler *sighup_token;
async_signal_handler *sigfpe_token;
async_signal_handler *sigtstp_token;

/// A second request while the first waits for a poll that never comes (the debugger busy in a
/// loop that polls nothing) ends the process as the signal's default would.
void handle_sigterm(int) {
  if (termination_requested) {
    install_signal_handler(SIGTERM, SIG_DFL);
    raise(SIGTERM);
    return;
  }
  termination_requested = 1;
  quit_flag = 1;
  mark_async_signal_handler(quit_token);
  core.interrupt_scripts();
}

/// Unlike an ignored signal, a caught one is back to its default in the programs that we start.
void do_nothing(int) {}

void handle_sighup(int) { mark_async_signal_handler(sighup_token); }
void handle_stop_sig(int) { mark_async_signal_handler(sigtstp_token); }

/// Returning from a real trap would run the faulting instruction again, so that one gets the
/// default action; only a signal that was sent becomes an error.
void handle_sigfpe(int, siginfo_t *info, void *) {
  if (info->si_code > 0) {
    install_signal_handler(SIGFPE, SIG_DFL);
  } else {
    mark_async_signal_handler(sigfpe_token);
  }
}

/// A command that the interrupt has already unwound has cleared the flag, and there is no second
/// quit.
void async_request_quit() {
  if (!quit_flag && !termination_requested) return;
  editor_abandon_line();
  quit();
}

void terminate() {
  termination_requested = 0;
  quit_flag = 0;
  quit_force("", instream == stdin);
}

void async_disconnect() {
  caution = false;
  catch_errors([] { quit_command("", false); }, _("Could not kill the program being debugged"));
  install_signal_handler(SIGHUP, SIG_DFL);
  raise(SIGHUP);
}

void async_float_handler() { error(_("Erroneous arithmetic operation.")); }

void async_stop_sig() {
  editor_suspend();
  const signal_handler previous = install_signal_handler(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  install_signal_handler(SIGTSTP, previous);

  if (!editor_resume()) puts_unfiltered(get_prompt());
  zox_flush(zox_stdout);
  dont_repeat();
}

}  // namespace

void handle_sigint(int) {
  quit_flag = 1;
  mark_async_signal_handler(quit_token);
  core.interrupt_scripts();
}

void catch_stop_signal(bool catching) {
  if (job_control) install_signal_handler(SIGTSTP, catching ? handle_stop_sig : SIG_DFL);
}

void async_init_signals() {
  core.terminate = terminate;
  quit_token = create_async_signal_handler(async_request_quit);
  sighup_token = create_async_signal_handler(async_disconnect);
  sigfpe_token = create_async_signal_handler(async_float_handler);
  sigtstp_token = create_async_signal_handler(async_stop_sig);

  install_signal_handler(SIGINT, handle_sigint);
  install_signal_handler(SIGTERM, handle_sigterm);
  install_signal_handler(SIGTRAP, SIG_DFL);
  install_restarting_signal_handler(SIGQUIT, do_nothing);
  if (install_signal_handler(SIGHUP, handle_sighup) == SIG_IGN) {
    install_restarting_signal_handler(SIGHUP, do_nothing);
  }

  struct sigaction on_arithmetic_error {};
  on_arithmetic_error.sa_sigaction = handle_sigfpe;
  on_arithmetic_error.sa_flags = SA_SIGINFO;
  sigaction(SIGFPE, &on_arithmetic_error, nullptr);
}
