// Executing the lines that the input side has read.

#pragma once

#include <string>
#include <string_view>

/// What an empty line repeats; empty when there is nothing to repeat.
extern std::string saved_command_line;

/// The number of the line last read from the script being sourced.
extern int source_line_number;

enum class line_origin {
  script,
  front_end,  ///< Standard input, after "server ".
  user,       ///< Standard input; the line is `saved_command_line`.
};

/// Executes a line and then the commands of the breakpoint it stopped at, and reports the time and
/// space they took if that was asked for.
void run_top_level_command(std::string_view text, line_origin origin);

/// Before a command of a script or of the command line, deals with what the targets have marked
/// as ready (stops already read, say), as the event loop does between typed commands.
void handle_ready_target_events();

/// The "complete" command, for which trailing blanks matter.
void complete_command(std::string_view args, bool from_tty);
