// Running a command, or a pipeline of them.

#include "yrc/driver.h"

#include "pallum/pipeline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/wait.h>

namespace {

struct stage {
  std::string name;  ///< As the spec has it.
  argument_list words;
  // Whether words[0] is already a path; if not, start asks for a search of PATH.
  bool located = false;
};

stage locate(const driver &run, argument_list words) {
  // Members in braces are initialized from left to right, so the name is copied before the words
  // are moved away. There must be at least one word.
  stage result{words[0], std::move(words)};
  if (std::optional<std::string> path = run.exec_prefixes.find_program(result.name)) {
    result.words[0] = *path;
    result.located = true;
  }
  return result;
}

void insert_wrapper(stage &wrapped, std::string_view wrapper) {
  std::vector<std::string_view> words = split(wrapper, ',');
  // A run of commas is one separator.
  if (words.size() > 2)
    words.erase(std::remove(words.begin() + 1, words.end() - 1, ""), words.end() - 1);
  // The command was located before this, so the wrapper receives its full path as an argument. The
  // wrapper itself has not been looked up, and located is reset so that PATH is searched for it.
  wrapped.words.insert(wrapped.words.begin(), words.begin(), words.end());
  wrapped.name = wrapped.words[0];
  wrapped.located = false;
}

bool is_special_in_quotes(char c) { return c == '"' || c == '\\' || c == '$'; }

// The word a"b$c comes out as "a\"b\$c", with the outer quotes included.
std::string double_quoted(std::string_view word) {
  std::string quoted = "\"";
  for (char c : word) {
    if (is_special_in_quotes(c)) quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

void echo(const driver &run, const std::vector<stage> &stages) {
  std::string text = run.print.help ? "\n" : "";
  for (const stage &each : stages) {
    for (const std::string &word : each.words)
      text += " " + (run.verbose_only ? double_quoted(word) : word);
    // The last stage is recognized by its address, so the loop must go over references and not
    // copies.
    text += &each == &stages.back() ? "\n" : " |\n";
  }
  std::fputs(text.c_str(), stderr);
}

void start(pex_pipeline &pipeline, const stage &started, bool is_last) {
  unsigned flags = (is_last ? PEX_LAST : 0u) | (started.located ? 0u : PEX_SEARCH);
  std::optional<pex_error> failure = pipeline.run({flags, started.words[0], started.words});
  if (!failure) return;
  // An error number of 0 means there is no system error to describe, and the message stands alone.
  // Otherwise errno is set for pfatal_with_name to report.
  if (failure->error_number == 0) fatal("%s", failure->message);
  errno = failure->error_number;
  pfatal_with_name(failure->message);
}

/// Answers whether the stage succeeded.
bool account_for(driver &run, const stage &ended, int status) {
  if (!WIFSIGNALED(status)) return WEXITSTATUS(status) == 0;
  // A broken pipe is only the consequence of another stage's failure.
  if (WTERMSIG(status) != SIGPIPE || (run.signal_count == 0 && run.greatest_status == 0)) {
    delete_failure_queue();
    fatal_ice(
        _("Internal error: %s (program %s)\nPlease submit a full bug report.\nSee %s for instructions."),
        strsignal(WTERMSIG(status)), ended.name.c_str(), KALDRUNEX_BUG_REPORT);
  }
  // Reached by a stage that died of a broken pipe after another failure was recorded. It gets no
  // message, but the count makes exit_status return killed_child_status.
  ++run.signal_count;
  return false;
}

void report_time(const driver &run, const stage &ended, const pex_time &time) {
  auto seconds = [](timeval used) { return used.tv_sec + used.tv_usec / 1e6; };
  const double user = seconds(time.user), system = seconds(time.system);
  // A stage that used no measurable time is left out of both reports.
  if (user + system == 0) return;
  if (run.report_times) notice("# %s %.2f %.2f\n", ended.name.c_str(), user, system);
  if (!run.times_file) return;

  std::string line = string_printf("%g %g", user, system);
  for (const std::string &word : ended.words) {
    // The program is shown as the spec names it, not by the path that was found.
    const std::string &shown = &word == &ended.words[0] ? ended.name : word;
    bool needs_quotes =
        std::ranges::any_of(shown, [](char c) { return is_special_in_quotes(c) || is_space(c); });
    line += " " + (needs_quotes ? double_quoted(shown) : shown);
  }
  std::fprintf(run.times_file.get(), "%s\n", line.c_str());
}

}  // namespace

bool execute(driver &run, std::vector<argument_list> commands) {
  std::vector<stage> stages;
  for (argument_list &words : commands) stages.push_back(locate(run, std::move(words)));
  // Only the first stage of a pipeline is wrapped.
  if (run.wrapper) insert_wrapper(stages[0], *run.wrapper);
  if (verbose_flag) echo(run, stages);
  // Counted before the return for verbose_only, so that link takes a command that was only shown
  // as having been run.
  ++run.execution_count;
  if (run.verbose_only) return true;

  pex_pipeline pipeline(PEX_USE_PIPES | PEX_RECORD_TIMES, programname);
  for (const stage &each : stages) start(pipeline, each, &each == &stages.back());
  std::optional<std::vector<int>> statuses = pipeline.get_status();
  if (!statuses) pfatal_with_name(_("failed to get exit status"));
  std::optional<std::vector<pex_time>> times = pipeline.get_times();
  if (!times) pfatal_with_name(_("failed to get process times"));

  // It is the stage before the failing one that finds its pipe broken, so the failures come first.
  for (int status : *statuses)
    if (WIFEXITED(status)) run.greatest_status = std::max(run.greatest_status, WEXITSTATUS(status));
  // The loop goes through every stage even after a failure, because &= does not short-circuit;
  // otherwise later stages would be neither accounted for nor timed.
  bool succeeded = true;
  for (size_t i = 0; i < stages.size(); ++i) {
    succeeded &= account_for(run, stages[i], (*statuses)[i]);
    report_time(run, stages[i], (*times)[i]);
  }
  return succeeded;
}
