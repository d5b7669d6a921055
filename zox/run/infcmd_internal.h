// What the execution commands share across their files: the checks before a command runs, the
// background suffix, and the command functions that the start-up registers.

#pragma once

#include <string_view>

/// Removes a trailing " &" and answers whether it was there.
bool strip_bg_char(std::string_view &args);
/// Takes the background suffix off and prepares foreground or background execution.
void prepare_execution(std::string_view &args);
void ensure_valid_thread();
/// "The program is not being run." without a process.
void require_process_being_run();
/// "The program is not running." without a process.
void require_process_running();

void start_command(std::string_view args, bool from_tty);
void kill_command_1(std::string_view args, bool from_tty);
void detach_command_1(std::string_view args, bool from_tty);
