// The command line. Options take effect in order, as they are met: they change the settings, add
// statements to the tree, or have a script read on the spot.
#pragma once

#include <getopt.h>

#include <string>
#include <vector>

#include "pallum/arguments.h"

/// What `getopt_long_only` is given. The emulation adds its own options.
struct option_tables {
  std::string letters = "-";
  std::vector<option> names;
  std::vector<option> two_dash_names;
};

/// The arguments must live until the link ends.
void parse_args(argument_list &arguments);

void print_help();

enum class version_detail { banner, emulations, notice };
void jovversion(version_detail detail);
