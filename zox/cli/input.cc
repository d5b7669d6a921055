/*
 * Takes lines from standard input, a script or the line editor and turns them into commands. Typed
 * input is driven by events: stdin_event_handler gets a line, deliver_line passes it to
 * command_line_handler, and that joins continued lines, leaves history and repetition to
 * digest_line, runs the result and prompts again. Code that needs a line in mid-command calls
 * command_line_input or zox_readline_wrapper; the latter runs the event loop itself and has
 * deliver_line divert the line through `awaited_line`. `sync_execution` and `unfinished_command`
 * both hide the usual prompt.
 */
#include "zox/cli/input.h"

#include <unistd.h>

#include <cerrno>

#include "pallum/scope.h"
#include "zox/base/errors.h"
#include "zox/base/event_loop.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/base/options.h"
#include "zox/cli/execution.h"
#include "zox/cli/history.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/interpreter.h"
#include "zox/cli/line_editor.h"
#include "zox/cli/registration.h"
#include "zox/cli/script.h"
#include "zox/cli/session.h"
#include "zox/cli/settings.h"
#include "zox/cli/signals.h"
#include "zox/output/annotations.h"
#include "zox/output/pager.h"
#include "zox/output/printing.h"
#include "zox/run/terminal.h"
#include "zox/run/thread.h"

std::FILE *instream = stdin;
bool sync_execution = false;
bool foreground_stop_awaited = false;
bool async_command_editing_p = false;
void (*input_handler)(input_line line);

namespace {

std::string prompt_text = "(zox) ";
auto_boolean interactive_mode = auto_boolean_auto;

/// What has been typed of a command whose last line ended in a backslash.
std::optional<std::string> unfinished_command;

/// Where the next line goes while a command is waiting for one.
std::optional<input_line> *awaited_line = nullptr;

// Asks about the real terminal, unlike input_from_terminal_p, whose answer the "interactive-mode"
// setting can override.
bool typed_at_terminal() { return instream == stdin && isatty(STDIN_FILENO); }

void flush_output() {
  wrap_here("");
  zox_flush(zox_stdout);
  zox_flush(zox_stderr);
}

// A last line without a newline is still returned as a line; the end of input is reported by the
// next call, which finds nothing.
input_line read_unedited_line(std::FILE *stream) {
  std::string line;
  for (;;) {
    const int c = getc_unlocked(stream);
    if (c == '\n') {
      if (line.ends_with('\r')) line.pop_back();
      return line;
    }
    if (c != EOF) {
      line += static_cast<char>(c);
      continue;
    }
    // Tested before clearerr wipes the error flag. After an interrupted read the characters
    // gathered so far are kept, and reading goes on once poll_quit returns.
    const bool interrupted = std::ferror(stream) && errno == EINTR;
    std::clearerr(stream);
    if (!interrupted) return line.empty() ? std::nullopt : input_line(line);
    poll_quit();
  }
}

bool prompt_is_hidden() { return sync_execution || unfinished_command; }

std::string annotated_prompt() {
  if (prompt_is_hidden() || annotation_level <= 1) return get_prompt();
  return concat("\n\032\032pre-prompt\n", prompt_text, "\n\032\032prompt\n");
}

void show_prompt(const std::string &prompt) {
  wrap_here("");
  catch_stop_signal(true);
  if (async_command_editing_p) {
    zox_flush(zox_stdout);
    editor_start_line(prompt);
  } else {
    puts_unfiltered(prompt);
    zox_flush(zox_stdout);
  }
}

/// Turns a whole logical line into the command to execute, and does the bookkeeping of history and
/// repetition. Returns false when the line is to be dropped.
bool digest_line(std::string &line, bool repeat) {
  constexpr std::string_view server_prefix = "server ";
  // The line must be longer than the prefix, so "server " alone is an ordinary line. "server info"
  // becomes "info" and returns before expansion, history and `saved_command_line`, so what an
  // empty line repeats stays as it was.
  server_command = line.size() > server_prefix.size() && line.starts_with(server_prefix);
  if (server_command) {
    line.erase(0, server_prefix.size());
    return true;
  }

  const bool typed = typed_at_terminal();
  // Expansion comes first, so that history and repetition get the expanded text.
  if (typed && !expand_history_references(line)) return false;
  if (repeat && skip_blanks(line).empty()) {
    line = saved_command_line;
    return true;
  }
  if (typed && !line.empty()) add_to_history(line);
  if (std::string_view text = skip_blanks(line); text.starts_with('#')) {
    // Cut only after the line went into the history, so a typed comment can be recalled. "  #
    // note" leaves two blanks; saved as the line to repeat, they replace the command before the
    // comment.
    line.resize(line.size() - text.size());
  }
  if (repeat) saved_command_line = line;
  return true;
}

void handle_typed_line(std::string line) {
  if (line.ends_with('\\')) {
    line.pop_back();
    unfinished_command = std::move(line);
  } else if (digest_line(line, true)) {
    run_top_level_command(line, server_command ? line_origin::front_end : line_origin::user);
  }
}

void command_line_handler(input_line line) {
  annotate_input("post-", "prompt");
  flush_output();
  // Drops a quit request made before this line, which would otherwise hit the new command.
  quit_flag = 0;
  if (typed_at_terminal()) reinitialize_more_filter();

  // Taken out before the command runs, as a beginning left here would hide the prompt. "break \"
  // and then "main" run as "break main"; if the second line ends in a backslash too, the joined
  // text is stored again.
  const std::string beginning = std::exchange(unfinished_command, std::nullopt).value_or("");
  if (line) {
    handle_typed_line(beginning + *line);
  } else {
    puts_unfiltered("quit\n");
    execute_command("quit", true);
    // At the end of a file or pipe no other command will ever come, whatever "quit" now means.
    if (!typed_at_terminal()) quit_force("", false);
  }
  display_zox_prompt();
}

void deliver_line(input_line line) {
  catch_stop_signal(false);
  // A command waiting for a line comes first, so that the answer to it is not run as a command.
  if (awaited_line) {
    *awaited_line = std::move(line);
  } else {
    input_handler(std::move(line));
  }
}

input_line read_physical_line(std::string_view prompt, const char *annotation_suffix) {
  const bool from_script = instream && instream != stdin;
  if (from_script) {
    input_line line = read_unedited_line(instream);
    // Counts physical lines: a command continued over three lines adds three.
    if (line) ++source_line_number;
    return line;
  }

  const bool annotated = annotation_level > 1 && instream == stdin;
  std::string shown(prompt);
  if (annotated) shown += concat("\n\032\032", annotation_suffix, "\n");
  flush_output();
  if (annotated) annotate_input("pre-", annotation_suffix);
  input_line line = input_from_terminal_p() ? zox_readline_wrapper(shown) : zox_readline(shown);
  if (annotated) annotate_input("post-", annotation_suffix);
  return line;
}

input_line read_logical_line(std::string_view prompt, const char *annotation_suffix) {
  input_line line = read_physical_line(prompt, annotation_suffix);
  while (line && line->ends_with('\\')) {
    line->pop_back();
    input_line continuation = read_physical_line("", annotation_suffix);
    if (!continuation) break;
    *line += *continuation;
  }
  return line;
}

std::optional<std::string> read_pager_reply(std::string_view prompt) {
  input_line reply = zox_readline_wrapper(prompt);
  dont_repeat();
  return reply;
}

void show_interactive_mode(ui_file *stream, bool, cmd_element &, const char *value) {
  if (interactive_mode == auto_boolean_auto) {
    fprintf_filtered(stream, _("Debugger's interactive mode is %s (currently %s).\n"), value,
                     input_from_terminal_p() ? "on" : "off");
  } else {
    fprintf_filtered(stream, _("Debugger's interactive mode is %s.\n"), value);
  }
}

}  // namespace

bool input_from_terminal_p() {
  if (interactive_mode != auto_boolean_auto) return interactive_mode == auto_boolean_on;
  // Without a stream, input counts as interactive unless a user-defined command is running. With
  // one, it must be standard input and there must be a terminal.
  return instream ? instream == stdin && zox_has_a_terminal() : !in_user_command();
}

const std::string &get_prompt() {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return prompt_is_hidden() ? none : prompt_text;
}

void set_prompt(std::string_view text) { prompt_text = text; }

void display_zox_prompt(std::optional<std::string_view> text) {
  reset_command_nest_depth();
  if (!current_interp_display_prompt_p()) return;
  if (sync_execution && current_thread_is_running()) return editor_stop();
  show_prompt(text ? std::string(*text) : annotated_prompt());
}

void async_disable_stdin() { sync_execution = true; }

void async_enable_stdin() {
  if (!sync_execution) return;
  core.terminal_ours();
  sync_execution = false;
}

void stdin_event_handler(bool error) {
  if (error) {
    printf_unfiltered(_("error detected on stdin\n"));
    // Removed before quitting, so that the event loop does not report the same error again.
    delete_file_handler(STDIN_FILENO);
    discard_all_continuations();
    discard_all_intermediate_continuations();
    quit_command("", instream == stdin);
  }
  if (!async_command_editing_p) return deliver_line(read_unedited_line(stdin));
  // The editor yields a value only when a line is complete. The end of input is such a value too,
  // one that holds no line, and is delivered like the rest.
  if (std::optional<input_line> line = editor_read_character()) deliver_line(std::move(*line));
}

void zox_setup_readline() {
  set_standard_streams(console_streams());
  async_command_editing_p = isatty(STDIN_FILENO);
  // Set before standard input is watched, as deliver_line calls through it.
  input_handler = command_line_handler;
  add_file_handler(STDIN_FILENO, stdin_event_handler);
}

void zox_disable_readline() {
  editor_stop();
  delete_file_handler(STDIN_FILENO);
}

void start_event_loop() {
  for (bool watching = true; watching;) {
    // An exception leaves `watching` true, so the loop goes on. The unfinished text and the
    // synchronous state are cleared before the prompt is displayed, since either would hide it.
    if (catch_errors([&] { watching = zox_do_one_event(); })) continue;
    unfinished_command.reset();
    async_enable_stdin();
    display_zox_prompt();
  }
}

void cli_command_loop() {
  display_zox_prompt();
  start_event_loop();
}

input_line zox_readline(std::string_view prompt) {
  if (!prompt.empty()) {
    puts_unfiltered(prompt);
    zox_flush(zox_stdout);
  }
  return read_unedited_line(instream ? instream : stdin);
}

input_line zox_readline_wrapper(std::string_view prompt) {
  // The outer optional is empty until a line arrives, the inner one at the end of input. If the
  // event loop ends first, the caller gets the end of input as well.
  std::optional<input_line> line;
  // Restoring the previous pointer lets calls nest. It happens before `line`, declared earlier, is
  // destroyed, so the pointer does not outlive its target even on an exception.
  scoped_restore awaiting(awaited_line, &line);
  scope_exit stop_editing([] { editor_stop(); });
  if (!ui_out_is_mi_like_p(interp_ui_out(top_level_interpreter())))
    show_prompt(std::string(prompt));
  while (!line && zox_do_one_event()) continue;
  return line.value_or(std::nullopt);
}

input_line command_line_input(std::string_view prompt, bool repeat, const char *annotation_suffix) {
  for (;;) {
    input_line line = read_logical_line(prompt, annotation_suffix ? annotation_suffix : "");
    // A line with a wrong history reference is dropped and the prompt given again; the end of
    // input is returned at once.
    if (!line || digest_line(*line, repeat)) return line;
  }
}

void initialize_input() {
  // What has been read but not yet used would be invisible to the event loop.
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  initialize_line_editor();
  core.input_from_terminal = input_from_terminal_p;
  core.read_pager_reply = read_pager_reply;

  add_setshow_string_cmd("prompt", class_support, prompt_text, setlist, showlist,
                         {.set_doc = _("Set zox's prompt"),
                          .show_doc = _("Show zox's prompt"),
                          .shown_as = _("Zox's prompt is \"%s\".\n")});
  // The hook stops the editor, and the next show_prompt starts it again or not according to the
  // new value.
  add_setshow_boolean_cmd(
      "editing", class_support, async_command_editing_p, setlist, showlist,
      {.set_doc = _("Set editing of command lines as they are typed."),
       .show_doc = _("Show editing of command lines as they are typed."),
       .help_doc = _("Use \"on\" to enable the editing, and \"off\" to disable it.\n"
                     "Without an argument, command line editing is enabled.  To edit, use\n"
                     "EMACS-like or VI-like commands like control-P or ESC."),
       .shown_as = _("Editing of command lines as they are typed is %s.\n"),
       .on_set = [](bool) { editor_stop(); }});
  add_setshow_auto_boolean_cmd(
      "interactive-mode", class_support, interactive_mode, setlist, showlist,
      {.set_doc = _("Set whether ZOX should run in interactive mode or not"),
       .show_doc = _("Show whether ZOX runs in interactive mode"),
       .help_doc = _("If on, run in interactive mode and wait for the user to answer\n"
                     "all queries.  If off, run in non-interactive mode and automatically\n"
                     "assume the default answer to all queries.  If auto (the default),\n"
                     "determine which mode to use based on the standard input settings"),
       .on_show = show_interactive_mode});
  // Works from inside a typed command because digest_line has saved the line before it is run.
  add_com(
      "dont-repeat", class_support, [](std::string_view, bool) { saved_command_line.clear(); },
      _("Don't repeat this command.\n"
        "Primarily used inside of user-defined commands that should not be repeated when\n"
        "hitting return."));
}
