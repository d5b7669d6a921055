// Who owns the terminal: the debugger while it prints and reads commands, the program while it
// runs. The program's terminal state is saved when the debugger takes the terminal back.

#pragma once

#include <string_view>

void initialize_stdin_serial();
bool zox_has_a_terminal();
/// The defaults of the target stack's terminal members.
void terminal_init_inferior();
void terminal_inferior();
void terminal_ours();
void terminal_ours_for_output();
void terminal_save_ours();
void child_terminal_info(std::string_view args, bool from_tty);
