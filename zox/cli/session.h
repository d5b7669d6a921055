// The debugging session as a whole: who we are, what precedes each command, and leaving.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

/// Prints the version banner, without a final newline.
void print_zox_version(ui_file *stream);

/// Drops the previous command's temporary values and whatever cached memory may have gone stale.
void prepare_execute_command();

/// Asks for confirmation if a program is still being debugged.
bool quit_confirm();

/// Kills or detaches every program, saves the history and exits, with the value of `expression` as
/// the status if there is one.
[[noreturn]] void quit_force(std::string_view expression, bool from_tty);

/// The "quit" command: confirmation, then `quit_force`.
[[noreturn]] void quit_command(std::string_view args, bool from_tty);

/// The "cd" command.
void cd_command(std::string_view args, bool from_tty);

/// Runs a command line in the user's shell, or the shell itself for an empty one.
void shell_escape(std::string_view command, bool from_tty);
