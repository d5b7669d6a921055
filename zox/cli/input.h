// Where command lines come from.
//
// At the top level the event loop watches standard input and hands each finished line to
// `input_handler`. Script files, and commands that read further lines, pull them one at a time with
// `command_line_input`. A line reaches its handler only after the line editor has returned, so
// commands never run, or throw, inside the editor.

#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

/// A line without its newline; nothing at the end of input.
using input_line = std::optional<std::string>;

/// The stream that commands are read from; null while a user-defined command runs.
extern std::FILE *instream;

/// Whether a foreground execution command is running, so that no prompt is shown.
extern bool sync_execution;
/// Whether a foreground execution command waits in the event loop for its stop; the command's
/// own return then shows the prompt.
extern bool foreground_stop_awaited;

/// The "editing" setting: whether standard input is read through the line editor.
extern bool async_command_editing_p;

/// Receives each line of standard input.
extern void (*input_handler)(input_line line);

/// Starts and stops taking commands from standard input. Setting up also installs the console's
/// streams and line handler, and turns editing on at a terminal.
void zox_setup_readline();
void zox_disable_readline();

/// The event loop's handler for standard input.
void stdin_event_handler(bool error);

/// Runs the event loop until nothing is left to watch, printing errors and prompting after them.
void start_event_loop();

/// Shows the first prompt and runs the event loop.
void cli_command_loop();

/// Shows the prompt, or `text` in its place, if the current interpreter shows prompts.
void display_zox_prompt(std::optional<std::string_view> text = std::nullopt);

const std::string &get_prompt();
void set_prompt(std::string_view text);

/// Enter and leave synchronous execution.
void async_disable_stdin();
void async_enable_stdin();

/// Whether there is a user to answer questions.
bool input_from_terminal_p();

/// Reads a logical line from `instream`: continuations joined, history expanded, a comment line
/// emptied. With `repeat`, an empty line stands for the previous command.
input_line command_line_input(std::string_view prompt, bool repeat, const char *annotation_suffix);

/// Reads one line of standard input, with editing if that is on, while a command is running.
input_line zox_readline_wrapper(std::string_view prompt);

/// Reads one line of `instream` without editing.
input_line zox_readline(std::string_view prompt);

/// The debugger's own handler of the interrupt signal, for code that replaces it for a while.
void handle_sigint(int signal_number);
