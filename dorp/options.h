// The command line. Most options only change what is in settings.h, or belong to the target.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pallum/arguments.h"

struct command_line {
  struct definition {
    std::string name;
    uint64_t value;
  };

  std::vector<std::string> input_files;  ///< the empty name is standard input
  std::vector<definition> defsyms;
};

/// Selects the emulation and acts on the options. One that only asks for a text ends the run.
command_line parse_args(argument_list &arguments);
