// The debugger's command line.

#pragma once

#include <optional>
#include <string>
#include <vector>

/// A file to source or a command to execute.
struct startup_command {
  bool is_file;
  std::string text;
};

/// What start-up is asked to do. Options that are only switches are set in "zox/base/options.h".
struct startup_options {
  bool batch = false;
  bool quiet = false;
  bool inhibit_zoxinit = false;
  bool print_help = false;
  bool print_version = false;
  std::string interpreter = "console";
  std::optional<std::string> symbol_file;
  std::optional<std::string> exec_file;
  std::optional<std::string> core_file;
  std::optional<std::string> pid;
  std::optional<std::string> pid_or_core;
  std::optional<std::string> tty;
  std::optional<std::string> start_directory;
  std::vector<std::string> source_directories;
  std::vector<startup_command> commands;
  /// What followed the program's name after `--args`.
  std::optional<std::vector<std::string>> program_arguments;
};

/// Reads the arguments; a mistake in them ends the process.
startup_options parse_command_line(int argc, char **argv);

/// The init files that exist.
struct init_files {
  std::optional<std::string> home;
  std::optional<std::string> local;
};
init_files get_init_files();

void print_usage(const init_files &files);

/// The whole debugger.
[[noreturn]] void zox_main(int argc, char **argv);
