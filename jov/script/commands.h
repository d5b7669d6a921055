// What scripts and options say about the link as a whole, rather than about a place in the tree.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "jov/settings.h"

struct link_commands {
  std::string output_filename = "a.out";
  bool had_output_filename = false;
  std::optional<std::string> output_target;
  std::optional<std::string> entry_symbol;
  bool entry_from_cmdline = false;
  bool constructors_sorted = false;
  std::vector<std::string> unique_sections;  ///< The patterns of --unique.
  /// Groups of output sections that must not refer to one another.
  std::vector<std::vector<std::string>> nocrossrefs;
};
inline link_commands script_commands;

void lang_add_output(std::string_view name, origin from);
void lang_add_output_format(std::string_view name, origin from);
void lang_add_entry(std::string_view name, origin from);
void lang_add_nocrossref(std::vector<std::string> section_names);

/// The address that an entry name stands for if it is wholly a number.
std::optional<quv_vma> entry_as_number(const std::string &name);
