// Who owns the terminal: the debugger while it prints and reads commands, the program while it
// runs. Each side's terminal state is saved when it gives the terminal up. A target that runs
// programs as host processes plugs these into its terminal members; the others use their own.

#pragma once

#include <optional>
#include <string>
#include <string_view>

struct inferior;

void initialize_stdin_serial();
/// Whether the debugger's standard input is a terminal; the first call saves its state.
bool zox_has_a_terminal();
int zox_getpgrp();
void terminal_init_inferior_with_pgrp(int pgrp);
void terminal_init_inferior();
void terminal_inferior();
void terminal_ours();
void terminal_ours_for_output();
void terminal_save_ours();
/// "info terminal" for a host process.
void child_terminal_info(std::string_view args, bool from_tty);

// Starting a program on a terminal of its own.
void new_tty_prefork(std::optional<std::string> name);
/// In the new child, before it runs the program.
void new_tty();
void new_tty_postfork();
int create_tty_session();
int zox_setpgid();
int inferior_process_group();
void copy_terminal_info(inferior *to, inferior *from);

/// While the debugger waits for a program on another terminal, an interrupt goes to it.
void set_sigint_trap();
void clear_sigint_trap();
