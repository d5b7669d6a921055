// What the command line and the top-level settings tell the rest of the debugger.

#pragma once

#include <string>

/// Which families of command variants are registered (`--xdb`, `--dbx`).
extern bool xdb_commands;
extern bool dbx_commands;

extern bool batch_silent;
extern bool epoch_interface;
/// Whether executable and core files are opened for writing.
extern bool write_files;
/// Whether full symbols are expanded as soon as a symbol file is read.
extern bool readnow_symbol_files;
/// Whether the debugger's exit status is `return_child_result_value`.
extern bool return_child_result;
/// The debugged program's last exit status; -1 before it has one.
extern int return_child_result_value;

/// The "verbose" setting.
extern bool info_verbose;
/// The "confirm" setting.
extern bool caution;
/// Whether the current line began with "server ", and so comes from a front end.
extern bool server_command;
extern int annotation_level;
/// Whether each command is followed by the time and the space it took.
extern bool display_time;
extern bool display_space;

/// The speed of serial lines; -1 leaves it alone.
extern int baud_rate;
/// Seconds to wait for a remote target to respond.
extern int remote_timeout;
extern int remote_debug;
/// Seconds to wait for a resumed target to respond; 0 is for ever.
extern int watchdog;

extern std::string zox_program_name;
/// The working directory, spelled as the user reached it.
extern std::string current_directory;
extern std::string zox_sysroot;
extern std::string debug_file_directory;
extern std::string zox_datadir;
