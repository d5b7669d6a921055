// Finding input files and scripts along the library directories, and deciding whether a file that
// was found suits the link.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "jov/script/statements.h"

struct search_directory {
  std::string name;
  origin from;
};
/// In search order.
inline std::vector<search_directory> search_directories;

void jovfile_add_library_path(std::string_view name, origin from);

/// Adds a suffix with which library names are tried once they have failed without one.
void jovfile_add_arch(std::string_view name);

/// Opens the statement's file; one that cannot be found is reported and marked missing.
void jovfile_open_file(lang_input_statement &input);

/// Opens one candidate for the statement, which gets its handle and path if it is usable.
bool jovfile_try_open_quv(std::string_view path, lang_input_statement &input);

/// The text of the script that was opened last. While there is none, the default script applies.
inline std::shared_ptr<const std::string> saved_script;
/// What `saved_script` was before the -T script that is being read.
inline std::shared_ptr<const std::string> previous_script;
/// The path of every script that has been opened.
inline std::vector<std::string> script_paths;

/// Pushes a script on the scanner: a user's, or one of those installed with the linker.
void jovfile_open_command_file(const std::string &name);
void jovfile_open_default_command_file(const std::string &name);
