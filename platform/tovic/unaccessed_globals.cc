#include "platform/tovic/unaccessed_globals.h"

#include "platform/tovic/intermediate_line.h"

#include "pallum/text.h"

#include <map>
#include <vector>

namespace {

/// Whether a character may continue a global's name (`@g_1105`, `@.str.1`).
bool is_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '$' || c == '-';
}

/// The global that a definition line defines, where it is a variable of the unit's own that the
/// code may change and the debugger is told of: `@g = internal global i32 5, align 4, !dbg !7`.
std::string_view described_local_variable(std::string_view line) {
  if (!line.starts_with('@') || line.find(", !dbg !") == std::string_view::npos) return {};
  const size_t equals = line.find(" = ");
  if (equals == std::string_view::npos) return {};
  std::string_view rest = line.substr(equals + 3);
  if (!rest.starts_with("internal ") && !rest.starts_with("private ")) return {};
  rest = rest.substr(rest.find(' ') + 1);
  for (std::string_view word : {"dso_local ", "unnamed_addr ", "local_unnamed_addr "})
    if (rest.starts_with(word)) rest.remove_prefix(word.size());
  if (!rest.starts_with("global ")) return {};
  return line.substr(0, equals);
}

/// Whether a use of a global on `line` leaves its memory alone: the comparison of its address
/// in a function's statement, or a description for the debugger.
bool leaves_memory_alone(std::string_view line) {
  if (line.find("call void @llvm.dbg.") != std::string_view::npos) return true;
  const instruction_line instruction = read_instruction(line);
  return !instruction.indent.empty() && instruction.operation == "icmp";
}

/// Calls `each` with every global that a line names, as often as it names it.
template <typename visitor>
void for_each_global_named(std::string_view line, visitor each) {
  for (size_t at = line.find('@'); at != std::string_view::npos; at = line.find('@', at + 1)) {
    size_t end = at + 1;
    while (end < line.size() && is_name_character(line[end])) ++end;
    each(line.substr(at, end - at), at);
  }
}

}  // namespace

std::string without_unaccessed_globals(std::string_view module_text) {
  // By name: whether the variable may have its attachment taken off, so far.
  std::map<std::string_view, bool> candidates;
  const std::vector<std::string_view> lines = lines_of(module_text);
  for (std::string_view line : lines)
    if (const std::string_view name = described_local_variable(line); !name.empty())
      candidates.emplace(name, true);
  if (candidates.empty()) return std::string(module_text);
  for (std::string_view line : lines) {
    const std::string_view defined = described_local_variable(line);
    for_each_global_named(line, [&](std::string_view name, size_t at) {
      auto found = candidates.find(name);
      // A definition line names its own global first: that is no use of it.
      const bool own_definition = at == 0 && name == defined;
      if (found != candidates.end() && !own_definition && !leaves_memory_alone(line))
        found->second = false;
    });
  }
  std::string result;
  result.reserve(module_text.size());
  for (std::string_view line : lines) {
    const std::string_view defined = described_local_variable(line);
    auto found = candidates.find(defined);
    if (!defined.empty() && found != candidates.end() && found->second) {
      const size_t attachment = line.find(", !dbg !");
      size_t end = attachment + 8;
      while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
      result += concat(line.substr(0, attachment), line.substr(end), "\n");
      continue;
    }
    result += line;
    result += '\n';
  }
  return result;
}
