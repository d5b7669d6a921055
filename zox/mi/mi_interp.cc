/*
 * Runs the machine interface's side of a session. `resume` installs an input handler that passes
 * each line to `mi_execute_command`, which parses it, runs it under a catch and writes the prompt
 * on the way out. Commands gather fields in a builder, and `write_result_record` sends them after
 * the result class. The globals below link a command to the callbacks that report resumption,
 * which may write its result first. `init` has to come before any output, since it sets
 * `raw_stdout`.
 */
#include "zox/mi/mi_interp.h"

#include <sys/resource.h>
#include <sys/time.h>

#include "pallum/scope.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/cli/commands.h"
#include "zox/cli/execution.h"
#include "zox/cli/input.h"
#include "zox/cli/interpreter.h"
#include "zox/cli/session.h"
#include "zox/frame/frame.h"
#include "zox/mi/mi_events.h"
#include "zox/mi/mi_out.h"
#include "zox/output/printing.h"
#include "zox/run/thread.h"
#include "zox/target/target.h"

ui_file *raw_stdout = nullptr;
std::string current_token;
// Starts as true so that a resumption before the first command writes no "^running".
bool running_result_record_printed = true;
bool mi_proceeded = false;
bool do_timings = false;
std::optional<mi_time_record> current_command_ts;

namespace {

class mi_interp final : public interp {
public:
  mi_interp(const char *name, int version) : interp(name, mi_out_new(version)) {}

  void init(bool top_level) override {
    // Being static, the stream is shared by all the interpreters and outlives them. It has to be
    // set before the console files, which are built on it.
    static stdio_file standard_output(stdout);
    raw_stdout = &standard_output;
    out_ = mi_console_file_new(raw_stdout, "~", '"');
    err_ = mi_console_file_new(raw_stdout, "&", '"');
    targ_ = mi_console_file_new(raw_stdout, "@", '"');
    event_ = mi_console_file_new(raw_stdout, "=", 0);
    // Attaching in the top-level interpreter alone keeps events from being reported twice.
    if (top_level) mi_attach_observers();
  }

  bool resume() override {
    zox_setup_readline();
    // A null line is the end of input and is passed on as an empty optional, which quits. For a
    // real line, target events that are ready are handled first, so the command sees their effect.
    input_handler = [](input_line line) {
      if (line) handle_ready_target_events();
      mi_execute_command(line ? std::optional<std::string_view>(*line) : std::nullopt,
                         instream == stdin);
    };
    async_command_editing_p = false;
    sync_execution = false;
    set_standard_streams({.out = out_.get(),
                          .err = err_.get(),
                          .log = err_.get(),
                          .targ = targ_.get(),
                          .targerr = targ_.get()});
    clear_interpreter_hooks();
    // Set after the hooks are cleared, so that the clearing cannot take it away.
    deprecated_show_load_progress = mi_load_progress;
    return true;
  }

  bool suspend() override {
    zox_disable_readline();
    return true;
  }

  // Answers an empty record even if the command fails, because `mi_execute_command` catches the
  // failure and writes it as "^error" itself.
  exception_record exec(std::string_view command) override {
    mi_execute_command(std::string(command), false);
    return {};
  }

  /// Every version's loop alike: the front end reads a prompt once the debugger is ready.
  void command_loop() override {
    sevenbit_strings = true;
    raw_stdout->write("(zox) \n");
    raw_stdout->flush();
    start_event_loop();
  }

  ui_file *event() const { return event_.get(); }

private:
  std::unique_ptr<ui_file> out_;
  std::unique_ptr<ui_file> err_;
  std::unique_ptr<ui_file> targ_;
  std::unique_ptr<ui_file> event_;
};

bool is_mi_interpreter(const interp *interpreter) {
  return interpreter && dynamic_cast<const mi_interp *>(interpreter);
}

mi_time_record::timestamp from_timeval(const timeval &time) { return {time.tv_sec, time.tv_usec}; }

mi_time_record timestamp_now() {
  timeval wallclock;
  gettimeofday(&wallclock, nullptr);
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return {from_timeval(wallclock), from_timeval(usage.ru_utime), from_timeval(usage.ru_stime)};
}

double seconds_between(const mi_time_record::timestamp &start,
                       const mi_time_record::timestamp &end) {
  // The difference in microseconds may be negative and still come out right: from 1 s 900000 to 3
  // s 100000 is (2000000 - 800000) / 1000000 = 1.2.
  return ((end.seconds - start.seconds) * 1000000.0 + (end.microseconds - start.microseconds)) /
         1000000;
}

// Does not flush, as the prompt that follows each error does.
void write_error_record(std::string_view token, std::string_view message) {
  std::string record(token);
  record += "^error,msg=\"";
  mi_append_escaped(record, message, '"');
  record += "\"\n";
  raw_stdout->write(record);
}

void write_result_record(std::string_view token, std::string_view result_class, ui_out *out) {
  raw_stdout->write(token);
  raw_stdout->write(result_class);
  mi_out_put(out, raw_stdout);
  mi_print_timing_maybe();
  raw_stdout->write("\n");
  raw_stdout->flush();
}

/// Makes the thread and frame that the options name current, for the rest of the session.
void select_thread_and_frame(const struct mi_parse &parse) {
  // A frame number counts within one thread's stack, so it means nothing without the thread.
  if (parse.frame != -1 && parse.thread == -1) error(_("Cannot specify --frame without --thread"));
  if (parse.thread == -1) return;
  thread_info *thread = find_thread_id(parse.thread);
  if (!thread) error(_("Invalid thread id: %d"), parse.thread);
  if (is_exited(thread->id)) error(_("Thread id: %d has terminated"), parse.thread);
  switch_to_thread(thread->id);
  if (parse.frame == -1) return;
  int count = parse.frame;
  // `count` comes back as the number of levels that could not be walked, so anything but zero
  // means that the stack is too short.
  frame_info *frame = find_relative_frame(get_current_frame(), &count);
  if (count != 0) error(_("Invalid frame id: %d"), parse.frame);
  select_frame(frame);
}

void captured_mi_execute_command(ui_out *out, struct mi_parse &parse) {
  if (do_timings) current_command_ts = parse.cmd_start;
  // The token is put back even when the command throws, so a command run inside another one does
  // not lose the outer token.
  scoped_restore token(current_token, parse.token);
  // Both flags are cleared before the command runs, since the callbacks set them while it does.
  running_result_record_printed = false;
  mi_proceeded = false;

  if (parse.op == MI_COMMAND) {
    prepare_execute_command();
    select_thread_and_frame(parse);
    if (parse.cmd->argv_func) {
      parse.cmd->argv_func(parse.command, parse.argv);
    } else {
      std::string text = parse.cmd->cli_command;
      if (parse.cmd->cli_args_p) (text += ' ') += parse.args;
      execute_command(text, false);
    }
    // "^running" was this command's result, so the fields gathered since are dropped rather than
    // left for a later record.
    if (running_result_record_printed) return mi_out_rewind(out);
    write_result_record(parse.token, parse.command == "target-select" ? "^connected" : "^done",
                        out);
    return;
  }

  // A line that is not a machine interface command is echoed to the log and then run by the
  // console interpreter.
  fprintf_unfiltered(zox_stdlog, "%s\n", parse.command.c_str());
  const std::string argv[] = {"console", parse.command};
  mi_cmd_interpreter_exec("interpreter-exec", argv);
  // The line may have left another kind of interpreter current, and then no result record is
  // written.
  if (!is_mi_interpreter(current_interpreter())) return;
  if (running_result_record_printed) return mi_out_rewind(out);
  write_result_record(parse.token, "^done", out);
}

/// Whether the command moved to another thread than the one it started in or asked for.
bool thread_selection_changed(const struct mi_parse &parse, const ptid &previous) {
  if (inferior_ptid == null_ptid) return false;
  // Without a thread option, the thread current at the start is the reference, and starting with
  // none does not count as a change. With the option set to 2, going from thread 1 to 2 is what
  // was asked, while ending in 3 is a change.
  if (parse.thread == -1) return previous != null_ptid && inferior_ptid != previous;
  return pid_to_thread_id(inferior_ptid) != parse.thread;
}

void report_thread_selection(const struct mi_parse &parse, const ptid &previous) {
  if (!ui_out_is_mi_like_p(interp_ui_out(top_level_interpreter()))) return;
  if (thread_count() == 0 || parse.command == "thread-select") return;
  if (!thread_selection_changed(parse, previous)) return;
  target_terminal_ours();
  ui_file *event = mi_event_stream();
  fprintf_unfiltered(event, "thread-selected,id=\"%d\"", pid_to_thread_id(inferior_ptid));
  event->flush();
}

void write_prompt() {
  raw_stdout->write("(zox) \n");
  raw_stdout->flush();
}

}  // namespace

ui_file *mi_event_stream() {
  // Under a top-level interpreter of another kind, notifications go to the log.
  auto *top = dynamic_cast<mi_interp *>(top_level_interpreter());
  return top ? top->event() : zox_stdlog;
}

void mi_execute_command(std::optional<std::string_view> line, bool from_terminal) {
  if (!line) quit_force("", from_terminal);
  // Runs on every way out from here, so a rejected line, a failed command and a successful one all
  // end in a prompt, after any notification written below.
  scope_exit prompt([] { write_prompt(); });

  mi_parse_result parsed = mi_parse(*line);
  if (!parsed.parse) {
    write_error_record(parsed.rejection->token, parsed.rejection->message);
    return;
  }
  struct mi_parse &parse = *parsed.parse;
  const ptid previous = inferior_ptid;
  if (do_timings) parse.cmd_start = timestamp_now();

  // Kept because the command may change `uiout`, while the rewind after a failure has to reach the
  // builder that the command started with.
  ui_out *out = uiout;
  const exception_record failure =
      catch_exception(out, [&] { captured_mi_execute_command(out, parse); });
  if (failure) {
    write_error_record(parse.token, failure.message ? *failure.message : "unknown error");
    // Fields written before the failure must not turn up in the next record.
    mi_out_rewind(out);
  }

  // Breakpoint actions run after the result is out. Each step has its own catch, so a failing
  // action does not suppress the thread report.
  catch_errors([] { bpstat_do_actions(); });
  catch_errors([&] { report_thread_selection(parse, previous); });
}

void mi_print_timing_maybe() {
  // The command that first turns timings on has no recorded start, so its own result carries no
  // time.
  if (!do_timings || !current_command_ts) return;
  const mi_time_record now = timestamp_now();
  const mi_time_record &start = *current_command_ts;
  raw_stdout->write(string_printf(",time={wallclock=\"%0.5f\",user=\"%0.5f\",system=\"%0.5f\"}",
                                  seconds_between(start.wallclock, now.wallclock),
                                  seconds_between(start.utime, now.utime),
                                  seconds_between(start.stime, now.stime)));
}

void mi_cmd_zox_exit(std::string_view, std::span<const std::string>) {
  raw_stdout->write(current_token);
  raw_stdout->write("^exit\n");
  mi_out_put(uiout, raw_stdout);
  // Nothing is written after `quit_force`, so the record has to be out before it.
  raw_stdout->flush();
  quit_force("", false);
}

void mi_cmd_interpreter_exec(std::string_view, std::span<const std::string> argv) {
  if (argv.size() < 2) error(_("mi_cmd_interpreter_exec: Usage: -interpreter-exec interp command"));
  interp *guest = interp_lookup(argv[0]);
  if (!guest)
    error(_("mi_cmd_interpreter_exec: could not find interpreter \"%s\""), argv[0].c_str());

  // Queries are answered with yes while the commands run, and the former hook comes back even if
  // one fails.
  scoped_restore yes_to_all(deprecated_query_hook, [](std::string_view) { return true; });
  // Each argument after the interpreter's name is a whole command, and the first failure stops the
  // rest.
  for (const std::string &command : argv.subspan(1)) {
    const exception_record failure = guest->exec(command);
    if (failure) error("%s", failure.what());
  }
}

void mi_cmd_enable_timings(std::string_view command, std::span<const std::string> argv) {
  if (argv.empty() || (argv.size() == 1 && argv[0] == "yes")) {
    do_timings = true;
  } else if (argv.size() == 1 && argv[0] == "no") {
    do_timings = false;
  } else {
    error(_("mi_cmd_enable_timings: Usage: %s {yes|no}"), c_str(command));
  }
}

void mi_cmd_list_features(std::string_view, std::span<const std::string> argv) {
  if (!argv.empty()) error(_("-list-features should be passed no arguments"));
  list_scope features(uiout, "features");
  for (const char *feature : {"frozen-varobjs", "pending-breakpoints", "thread-info", "python"}) {
    ui_out_field_string(uiout, "", feature);
  }
}

void mi_cmd_list_target_features(std::string_view, std::span<const std::string> argv) {
  if (!argv.empty()) error(_("-list-target-features should be passed no arguments"));
  list_scope features(uiout, "features");
  if (target_can_async_p()) ui_out_field_string(uiout, "", "async");
}

void _initialize_mi_interp() {
  interp_add(std::make_unique<mi_interp>("mi1", 1));
  interp_add(std::make_unique<mi_interp>("mi2", 2));
  interp_add(std::make_unique<mi_interp>("mi3", 3));
  // A separate object from "mi2", though it builds the same version of output.
  interp_add(std::make_unique<mi_interp>("mi", 2));
}
