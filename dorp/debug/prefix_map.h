// --debug-prefix-map: rewriting the directories that debugging information records.

#pragma once

#include <string>
#include <string_view>

/// Adds the mapping "OLD=NEW", which takes precedence over the earlier ones.
void add_debug_prefix_map(const char *argument);

std::string remap_debug_filename(std::string_view name);

/// The current directory, remapped.
std::string debug_working_directory();
