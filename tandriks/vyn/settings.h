// What the command line asks the symbol lister to show, and how.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pallum/arguments.h"

enum class listing_style { bsd, sysv, posix };

struct list_settings {
  std::vector<std::string> files;  ///< Empty for the default file.
  std::optional<std::string> target;

  // Which symbols.
  bool dynamic = false;
  bool show_synthetic = false;
  bool print_debug_syms = false;
  bool external_only = false;
  bool undefined_only = false;
  bool defined_only = false;
  bool allow_special_symbols = false;

  // In which order.
  bool no_sort = false;
  bool sort_numerically = false;
  bool sort_by_size = false;
  bool reverse_sort = false;

  // In which form.
  listing_style style = listing_style::bsd;
  int print_radix = 16;
  bool filename_per_symbol = false;
  bool do_demangle = false;
  bool line_numbers = false;
  bool print_size = false;
  bool print_armap = false;
  bool show_stats = false;

  bool filename_per_file() const { return files.size() > 1; }
};

/// Ends the program for --help, --version and a mistake.
list_settings parse_list_options(argument_list arguments);
