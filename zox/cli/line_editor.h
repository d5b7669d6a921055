// The debugger's use of readline, through its callback interface.
//
// Nothing is executed or thrown inside the library. Its callbacks only note a finished line or an
// exception, which `editor_read_character` passes on once the library has returned.

#pragma once

#include <optional>
#include <string>

#include "zox/cli/input.h"

/// Installs the completion hooks and the control-O binding.
void initialize_line_editor();

/// Shows the prompt and starts editing a new line, abandoning any that was begun.
void editor_start_line(const std::string &prompt);

/// Stops editing and gives the terminal its usual modes back.
void editor_stop();

/// Stops editing a line that an interrupt cut short, leaving what was typed of it on its own line
/// of the screen so that what comes next starts on a fresh one.
void editor_abandon_line();

/// Lets the editor take one character of input. Returns the line if that finished one, in which
/// case editing has stopped.
std::optional<input_line> editor_read_character();

/// Give the terminal back while the debugger is stopped, and redraw the line afterwards. The second
/// returns false when no line was being edited.
void editor_suspend();
bool editor_resume();
