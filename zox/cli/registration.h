// The steps of start-up that register the command language's own commands and settings.

#pragma once

/// Brings up every module, in the one order that works. The options must have been read.
void zox_init();

/// The screen's size and the print settings; runs before the modules' initialisers.
void initialize_utils();

/// The built-in commands; runs after the modules' initialisers.
void init_cli_cmds();

// The parts of `init_cli_cmds`.
void register_user_command_commands();
void register_source_commands();
void register_shell_commands();
void register_listing_commands();
void register_history_commands();
void register_disassemble_command();

// Parts of `_initialize_cli_dump` and `_initialize_maint_cmds`.
void register_restore_command();
void register_symbol_maintenance_commands();
void register_section_listing_command();

/// The line editor, and the settings of the prompt and of editing.
void initialize_input();

void async_init_signals();

#define INITIALIZER(name) void name();
#include "zox/cli/initializers.def"
#undef INITIALIZER
