// Reading one line of the machine interface: an optional numeric token, then either "-" and a
// command of the table with its arguments, or a console command line.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zox/mi/mi_cmds.h"

/// When a command started, for the timings a front end may ask for.
struct mi_time_record {
  struct timestamp {
    long seconds = 0;
    long microseconds = 0;
  };
  timestamp wallclock;
  timestamp utime;
  timestamp stime;
};

enum mi_command_type : int { MI_COMMAND, CLI_COMMAND };

struct mi_parse {
  mi_command_type op = MI_COMMAND;
  /// The MI command's name without its "-", or the whole console line.
  std::string command;
  std::string token;
  const mi_cmd *cmd = nullptr;
  std::optional<mi_time_record> cmd_start;
  /// What follows the options, for a command carried out by a console command.
  std::string args;
  /// The split arguments, for a command with a handler.
  std::vector<std::string> argv;
  int thread = -1;
  int frame = -1;
};

/// Why a line was refused: its token, and the message of the error record.
struct mi_parse_rejection {
  std::string token;
  std::string message;
};

/// The parsed line, or why it was refused.
struct mi_parse_result {
  std::unique_ptr<struct mi_parse> parse;
  std::optional<mi_parse_rejection> rejection;
};

mi_parse_result mi_parse(std::string_view line);
