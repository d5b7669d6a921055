/*
 * Gathers the names of the files that are read and writes them out as one make rule with the
 * output file as its target. The state is file-wide, and start_dependencies has to run before the
 * first file is registered: without a rule file, register_dependency drops names and
 * print_dependencies writes nothing.
 */
#include "dorp/input/dependencies.h"

#include <optional>
#include <string>
#include <vector>

#include "dorp/diagnostics.h"
#include "dorp/settings.h"
#include "pallum/files.h"
#include "pallum/text.h"

namespace {

/// A line is continued before it reaches this column.
constexpr size_t wrap_column = 70;

std::optional<std::string> dependency_file;
std::vector<std::string> dependencies;
string_set known_dependencies;

std::string quote_for_make(std::string_view name) {
  std::string quoted;
  size_t backslashes = 0;
  for (const char c : name) {
    if (is_blank(c)) quoted.append(backslashes + 1, '\\');
    if (c == '$') quoted += c;
    quoted += c;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return quoted.append(backslashes, '\\');
}

std::string make_rule() {
  std::string rule = quote_for_make(out_file_name) + ":";
  size_t column = rule.size();
  // Runs backwards, so the name registered last comes first.
  for (auto name = dependencies.rbegin(); name != dependencies.rend(); ++name) {
    const std::string quoted = quote_for_make(*name);
    if (column + quoted.size() >= wrap_column) {
      rule += " \\\n ";
      column = 0;
    } else {
      rule += ' ';
      ++column;
    }
    rule += quoted;
    column += quoted.size();
  }
  return rule + "\n";
}

}  // namespace

void start_dependencies(std::string_view rule_file) { dependency_file = rule_file; }

std::optional<std::string_view> dependency_rule_file() {
  if (!dependency_file) return std::nullopt;
  return *dependency_file;
}

void register_dependency(std::string_view name) {
  if (!dependency_file || name.empty()) return;
  if (known_dependencies.emplace(name).second) dependencies.emplace_back(name);
}

void print_dependencies() {
  if (!dependency_file) return;
  unique_stream stream = open_stream(*dependency_file, "w");
  if (!stream) return as_warn(_("can't open `%s' for writing"), dependency_file->c_str());
  std::fputs(make_rule().c_str(), stream.get());
  if (!close_stream(std::move(stream))) as_warn(_("can't close `%s'"), dependency_file->c_str());
}
