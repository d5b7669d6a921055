#include "zox/cli/execution.h"

#include <unistd.h>

#include "pallum/process.h"
#include "pallum/scope.h"
#include "zox/base/errors.h"
#include "zox/base/event_loop.h"
#include "zox/base/exceptions.h"
#include "zox/base/options.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/cli/input.h"
#include "zox/cli/script.h"
#include "zox/cli/session.h"
#include "zox/cli/settings.h"
#include "zox/frame/frame.h"
#include "zox/frame/stack.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/run/thread.h"
#include "zox/target/target.h"
#include "zox/value/value.h"

std::string saved_command_line;
int source_line_number = 0;

namespace {

/// The words that name the running command, if it is the one that an empty line repeats.
std::string_view repeatable_command_words;

void dispatch(cmd_element *command, std::string_view args, bool from_tty) {
  if (command->cmd_class == class_user_defined && command->user_commands) {
    execute_user_command(command, args);
  } else if (command->type != plain_cmd) {
    do_setshow_command(args, from_tty, command);
  } else if (!command->func) {
    error(_("That is not a command, just a help topic."));
  } else {
    cmd_func(command, args, from_tty);
  }
}

void find_and_run(std::string_view line, bool from_tty, bool is_saved_line) {
  print_command_trace(line);
  std::string_view rest = line;
  cmd_element *command = lookup_cmd(rest, cmdlist, "", unknown_words::refuse, help_classes::ignore);
  const std::string_view words = trim_right(line.substr(0, line.size() - rest.size()));
  scoped_restore repeatable(repeatable_command_words, is_saved_line ? words : std::string_view());

  const bool keeps_blanks = command->type == set_cmd || cmd_cfunc_eq(command, complete_command);
  const std::string args(keeps_blanks ? rest : trim_trailing_blanks(rest));

  execute_cmd_pre_hook(command);
  if (command->warn_at_next_use) deprecated_cmd_warning(line);
  dispatch(command, args, from_tty && caution);
  execute_cmd_post_hook(command);
}

/// Whether the selected frame may still be found at odds with the language. The warning is given
/// once, and again only after the language has changed.
bool frame_mismatch_armed = true;
/// The language in force when the last command ended. Setting the language by hand also makes it
/// the expected one, so this is what tells that it changed.
const language_defn *language_after_last_command = nullptr;

/// Selects a frame when the program has one, which in automatic mode may change the language, and
/// tells the user, once, that the language has changed. A change is announced only with verbose
/// output on; otherwise it is taken as seen, so that the stop of a later background command does
/// not announce it as new.
void check_language() {
  deprecated_safe_get_selected_frame();
  if (current_language != expected_language) {
    if (language_mode == language_mode_auto && info_verbose) {
      language_info(true);
    } else {
      expected_language = current_language;
    }
    frame_mismatch_armed = true;
  }
  if (current_language != language_after_last_command) frame_mismatch_armed = true;
  language_after_last_command = current_language;
}

/// Warns when the selected frame's code is in another language than the one in force, as when the
/// language was set by hand.
void check_frame_language() {
  if (!frame_mismatch_armed || !has_stack_frames()) return;
  const language frame_language = get_frame_language();
  if (frame_language != language_unknown && frame_language != current_language->language) {
    printf_filtered("%s\n", lang_frame_mismatch_warn);
    frame_mismatch_armed = false;
  }
}

/// A command that runs the program in the foreground on a target that reports its stops through
/// the event loop returns before the program stops; the next command must not start before the
/// stop is reported. Typed input waits meanwhile.
void wait_for_foreground_stop() {
  if (!sync_execution || !current_thread_is_running()) return;
  std::function<void(bool)> typed = take_file_handler(STDIN_FILENO);
  const bool outer = foreground_stop_awaited;
  foreground_stop_awaited = true;
  scope_exit restore([&] {
    foreground_stop_awaited = outer;
    // A target lost while waiting leaves no stop to end the command: the input is given back.
    if (sync_execution && !current_thread_is_running()) async_enable_stdin();
    if (typed) add_file_handler(STDIN_FILENO, std::move(typed));
  });
  while (sync_execution && current_thread_is_running() && zox_do_one_event()) {
  }
}

/// The line is a copy, because running it may change the text that it came from.
void execute_line(const std::string line, bool from_tty, bool is_saved_line) {
  poll_immediate_quit();
  prepare_execute_command();
  target_log_command(line);
  if (std::string_view text = skip_blanks(line); !text.empty()) {
    find_and_run(text, from_tty, is_saved_line);
    wait_for_foreground_stop();
  }
  check_language();
  check_frame_language();
}

void report_time(long microseconds) {
  printf_unfiltered(_("Command execution time: %ld.%06ld\n"), microseconds / 1'000'000,
                    microseconds % 1'000'000);
}

void report_space(long before, long now) {
  printf_unfiltered(_("Space used: %ld (%s%ld for this command)\n"), now, now >= before ? "+" : "",
                    now - before);
}

}  // namespace

/// Every value that a command made and did not keep dies before the next command runs.
void prepare_execute_command() { free_all_values(); }

void execute_command(std::string_view text, bool from_tty) {
  execute_line(std::string(text), from_tty, false);
}

void handle_ready_target_events() { catch_errors(run_marked_event_handlers); }

void run_top_level_command(std::string_view text, line_origin origin) {
  handle_ready_target_events();
  const long time_before = get_run_time();
  const long space_before = heap_growth();
  execute_line(std::string(text), origin != line_origin::script, origin == line_origin::user);
  bpstat_do_actions();
  if (display_time) report_time(get_run_time() - time_before);
  if (display_space) report_space(space_before, heap_growth());
}

void dont_repeat() {
  if (!server_command && instream == stdin) saved_command_line.clear();
}

void repeat_with_arguments(std::string_view args) {
  if (repeatable_command_words.empty() || saved_command_line.empty()) return;
  saved_command_line = concat(repeatable_command_words, args.empty() ? "" : " ", args);
}
