#include "platform/tovic/prologue_end.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/intermediate_line.h"

#include <optional>
#include <set>
#include <vector>

namespace {

/// The line number of a `.loc FILE LINE ...` directive.
std::optional<uint64_t> line_of(const assembly_line &line) {
  if (line.kind != line_kind::directive || line.word != ".loc") return std::nullopt;
  std::string_view rest = line.operands;
  if (!consume_number(rest)) return std::nullopt;
  rest = trim_left(rest);
  return consume_number(rest);
}

bool marks_prologue_end(const assembly_line &line) {
  return line.kind == line_kind::directive && line.word == ".loc" &&
         line.operands.find("prologue_end") != std::string_view::npos;
}

/// A label that the compiler puts only beside debugging information, which no branch reaches.
bool is_debugging_label(const assembly_line &line) {
  return line.word.starts_with(".Ltmp") || line.word.starts_with("$tmp");
}

bool is_store(std::string_view mnemonic) {
  static const std::set<std::string_view> stores = {"sb",  "sh",  "sw",   "sd",   "swl", "swr",
                                                    "sdl", "sdr", "swc1", "sdc1", "s.s", "s.d"};
  return stores.contains(mnemonic);
}

bool stores_to_the_frame(const assembly_line &line) {
  return line.kind == line_kind::instruction && is_store(line.word) &&
         (line.operands.ends_with("($fp)") || line.operands.ends_with("($sp)") ||
          line.operands.ends_with("($30)") || line.operands.ends_with("($29)"));
}

/// The lines to drop for a prologue end at line `start`: it and the entries of no line up to
/// the first statement, if code of no line between them stores to the frame; none otherwise.
std::vector<size_t> misplaced_entries(const std::vector<std::string_view> &lines, size_t start) {
  std::vector<size_t> entries = {start};
  bool no_line = false, stores = false;
  for (size_t i = start + 1; i < lines.size(); ++i) {
    const assembly_line line = read_assembly_line(lines[i]);
    if (std::optional<uint64_t> number = line_of(line)) {
      if (*number != 0) return stores ? entries : std::vector<size_t>();
      entries.push_back(i);
      no_line = true;
    } else if ((line.kind == line_kind::label && !is_debugging_label(line)) ||
               (line.kind == line_kind::instruction && is_branch_or_jump(line.word)) ||
               (line.kind == line_kind::directive && line.word == ".end")) {
      return {};
    } else if (no_line && stores_to_the_frame(line)) {
      stores = true;
    }
  }
  return {};
}

}  // namespace

std::string with_body_after_argument_stores(std::string_view text) {
  const std::vector<std::string_view> lines = lines_of(text);
  std::set<size_t> dropped;
  for (size_t i = 0; i < lines.size(); ++i)
    if (marks_prologue_end(read_assembly_line(lines[i])))
      for (size_t entry : misplaced_entries(lines, i)) dropped.insert(entry);
  if (dropped.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (dropped.contains(i)) continue;
    result += lines[i];
    result += '\n';
  }
  return result;
}
