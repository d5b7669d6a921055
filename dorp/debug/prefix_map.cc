/*
 * Replaces the start of a file name according to the newest mapping whose old prefix matches it.
 */
#include "dorp/debug/prefix_map.h"

#include <vector>

#include "dorp/diagnostics.h"
#include "pallum/files.h"
#include "pallum/text.h"

namespace {

struct prefix_mapping {
  std::string old_prefix;
  std::string new_prefix;
};

std::vector<prefix_mapping> mappings;  // newest first

}  // namespace

void add_debug_prefix_map(const char *argument) {
  const std::string text = argument;
  // The first equals sign divides the two, so only the new prefix can contain one: a=b=c maps a to
  // b=c.
  const size_t equals = text.find('=');
  if (equals == std::string::npos) {
    as_fatal(_("invalid argument '%s' to -fdebug-prefix-map"), argument);
  }
  mappings.insert(mappings.begin(), {text.substr(0, equals), text.substr(equals + 1)});
}

std::string remap_debug_filename(std::string_view name) {
  for (const auto &[old_prefix, new_prefix] : mappings) {
    // The first match ends the search, and its result is not mapped again.
    if (consume(name, old_prefix)) return concat(new_prefix, name);
  }
  return std::string(name);
}

std::string debug_working_directory() {
  const char *directory = getpwd();
  return remap_debug_filename(directory ? directory : ".");
}
