// What the archiver's command line asks for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/arguments.h"

/// The value of each is its command letter.
enum class archive_operation : char {
  none = 0,
  remove = 'd',
  move = 'm',
  print = 'p',
  quick_append = 'q',
  replace = 'r',
  list = 't',
  extract = 'x',
  rebuild_index = 's',
  run_script = 'M',
};

/// Where members are put. `pos_end` is only ever a default that an operation asks for.
enum class member_position { pos_default, pos_before, pos_after, pos_end };

struct archive_settings {
  archive_operation operation = archive_operation::none;
  std::string archive;
  std::vector<std::string> files;

  member_position postype = member_position::pos_default;
  std::string posname;
  std::optional<int>
      counted_name_counter;         ///< Which of several members of one name is meant, from 1.
  std::optional<bool> write_armap;  ///< Unless told otherwise, an index is written.
  bool silent_create = false;
  bool verbose = false;
  bool preserve_dates = false;
  bool newer_only = false;
  bool deterministic = false;
  bool pek_truncate = false;
  bool full_pathname = false;
  bool make_thin_archive = false;

  /// Whether a missing archive is created.
  bool operation_alters_arch() const;
};

/// Ends the program for --help, --version and a mistake.
archive_settings parse_archive_command(argument_list arguments);

/// Ends either program's usage text, and the program: with `help` on standard output.
[[noreturn]] void finish_usage(bool help);
