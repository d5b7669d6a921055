#include "zox/cli/line_editor.h"

#include <readline/history.h>
#include <readline/readline.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "zox/cli/completion.h"

namespace {

bool editing = false;
std::optional<input_line> finished_line;
std::exception_ptr deferred_exception;

/// The number of the history entry that control-O asked to have on the next line.
std::optional<int> entry_to_recall;

template <typename Body>
void deferring_exceptions(Body body) {
  try {
    body();
  } catch (...) {
    deferred_exception = std::current_exception();
  }
}

void note_finished_line(char *line) {
  editor_stop();  // or the library would prompt again before the command has run
  finished_line = line ? input_line(line) : std::nullopt;
  std::free(line);
}

std::string_view line_before_cursor() { return {rl_line_buffer, static_cast<size_t>(rl_point)}; }

char *word_break_characters() {
  const char *breaks = nullptr;
  deferring_exceptions([&] { breaks = completion_word_break_characters(line_before_cursor()); });
  return const_cast<char *>(breaks);
}

/// Hands out the completions one at a time; a `state` of 0 asks for a new list.
char *next_completion(const char *word, int state) {
  static completion_list completions;
  static size_t next = 0;
  if (state == 0) {
    completions.clear();
    next = 0;
    deferring_exceptions(
        [&] { completions = complete_line(line_before_cursor(), std::strlen(word)); });
  }
  return next < completions.size() ? strdup(completions[next++].c_str()) : nullptr;
}

/// Accepts the line and has the one that followed it in the history come up next.
int operate_and_get_next(int, int key) {
  const int position = where_history();
  entry_to_recall = history_base + position + (position < history_length ? 1 : 0);
  return rl_newline(1, key);
}

void recall_history_entry(int number) {
  const int steps_back = where_history() - (number - history_base);
  if (steps_back <= 0) return;
  rl_get_previous_history(steps_back, 0);
  rl_redisplay();
}

}  // namespace

void initialize_line_editor() {
  rl_readline_name = "zox";
  rl_terminal_name = std::getenv("TERM");
  rl_instream = stdin;
  rl_catch_signals = 0;
  rl_completion_word_break_hook = word_break_characters;
  rl_completion_entry_function = next_completion;
  rl_completer_word_break_characters = zox_completer_command_word_break_characters;
  rl_completer_quote_characters = zox_completer_quote_characters;
  rl_add_defun("operate-and-get-next", operate_and_get_next, CTRL('o'));
  // Pasted lines are separate commands, not one line with newlines in it.
  rl_variable_bind("enable-bracketed-paste", "off");
}

void editor_start_line(const std::string &prompt) {
  editor_stop();
  rl_callback_handler_install(prompt.c_str(), note_finished_line);
  editing = true;
  if (auto number = std::exchange(entry_to_recall, std::nullopt)) recall_history_entry(*number);
}

void editor_stop() {
  if (!std::exchange(editing, false)) return;
  rl_callback_sigcleanup();
  rl_callback_handler_remove();
}

void editor_abandon_line() {
  if (!editing) return;
  editor_stop();
  rl_crlf();
  std::fflush(rl_outstream);
}

std::optional<input_line> editor_read_character() {
  if (!editing) editor_start_line("");
  rl_callback_read_char();
  if (deferred_exception) std::rethrow_exception(std::exchange(deferred_exception, nullptr));
  return std::exchange(finished_line, std::nullopt);
}

void editor_suspend() {
  if (editing) rl_deprep_terminal();
}

bool editor_resume() {
  if (!editing) return false;
  rl_prep_terminal(1);
  rl_forced_update_display();
  return true;
}
