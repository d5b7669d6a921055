#include "platform/tovic/intermediate_text.h"

#include "pallum/text.h"

#include <map>
#include <vector>

namespace {

struct instruction_line {
  std::string_view indent;
  std::string_view result;     ///< "%name", or empty when the line assigns nothing
  std::string_view operation;  ///< "fptosi", "trunc", ...
  std::string_view rest;       ///< what follows the operation
};

bool is_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '$' || c == '.' || c == '_';
}

std::string_view value_name(std::string_view text) {
  if (!text.starts_with('%')) return {};
  if (text.size() > 1 && text[1] == '"') {
    const size_t close = text.find('"', 2);
    return close == std::string_view::npos ? std::string_view{} : text.substr(0, close + 1);
  }
  size_t end = 1;
  while (end < text.size() && is_name_character(text[end])) ++end;
  return end == 1 ? std::string_view{} : text.substr(0, end);
}

instruction_line read_instruction(std::string_view line) {
  instruction_line read;
  const size_t start = line.find_first_not_of(' ');
  if (start == 0 || start == std::string_view::npos) return read;  // not inside a function body
  read.indent = line.substr(0, start);
  std::string_view text = line.substr(start);
  read.result = value_name(text);
  if (read.result.empty()) return read;
  text.remove_prefix(read.result.size());
  if (!consume(text, " = ")) {
    read.result = {};
    return read;
  }
  const size_t end = std::min(text.find(' '), text.size());
  read.operation = text.substr(0, end);
  read.rest = text.substr(end);
  return read;
}

/// The type of a conversion's result when it is 64-bit integers, one or a vector of them
/// (" double %x to i64, !dbg !7" gives "i64"); empty otherwise.
std::string_view converted_to_i64(const instruction_line &instruction) {
  if (instruction.operation != "fptosi" && instruction.operation != "fptoui") return {};
  const size_t to = instruction.rest.rfind(" to ");
  if (to == std::string_view::npos) return {};
  std::string_view type = instruction.rest.substr(to + 4);
  type = type.substr(0, std::min(type.find(','), type.size()));
  if (type == "i64") return type;
  std::string_view vector = type;
  if (consume(vector, '<') && vector.ends_with(" x i64>")) return type;
  return {};
}

/// "uselistorder void (i32)* asm sideeffect ...": the reader takes no inline assembly there.
bool orders_inline_assembly_uses(std::string_view line) {
  line = trim_left(line);
  if (!consume(line, "uselistorder ")) return false;
  const size_t assembly = line.find(" asm ");
  return assembly != std::string_view::npos && line.find('"') > assembly;
}

/// Whether the use of `name` at `position` of `line` only stores the whole value, which the code
/// generator does right, or describes it for the debugger, which makes no code.
bool is_harmless_use(std::string_view line, size_t position, std::string_view name) {
  const std::string_view before = line.substr(0, position);
  if (before.ends_with("metadata i64 ")) return true;
  if (trim_left(before) != "store i64 " && trim_left(before) != "store volatile i64 ") return false;
  return line.substr(position + name.size()).starts_with(',');
}

struct conversion {
  std::string_view type;
  bool needs_freeze = false;
};

/// Marks each conversion that the body uses otherwise than by storing it whole.
void find_narrowing_uses(const std::vector<std::string_view> &body,
                         std::map<std::string_view, conversion, std::less<>> &conversions) {
  for (std::string_view line : body) {
    if (trim_left(line).starts_with("uselistorder")) continue;
    const instruction_line instruction = read_instruction(line);
    // The defining name of a line is no use of it.
    const size_t start = instruction.result.empty() ? 0 : line.size() - instruction.rest.size();
    for (size_t at = line.find('%', start); at != std::string_view::npos;
         at = line.find('%', at + 1)) {
      const std::string_view name = value_name(line.substr(at));
      auto found = conversions.find(name);
      if (found != conversions.end() && !is_harmless_use(line, at, name))
        found->second.needs_freeze = true;
    }
  }
}

void prepare_function(const std::vector<std::string_view> &body, unsigned &frozen,
                      std::string &result) {
  std::map<std::string_view, conversion, std::less<>> conversions;
  for (std::string_view line : body) {
    const instruction_line instruction = read_instruction(line);
    const std::string_view type = converted_to_i64(instruction);
    if (!type.empty()) conversions[instruction.result] = {type};
  }
  if (!conversions.empty()) find_narrowing_uses(body, conversions);
  for (std::string_view line : body) {
    if (orders_inline_assembly_uses(line)) continue;
    const instruction_line instruction = read_instruction(line);
    auto found = conversions.find(instruction.result);
    if (!instruction.result.empty() && found != conversions.end() && found->second.needs_freeze) {
      const std::string name = concat("%frozen.conversion.", std::to_string(frozen++));
      result += concat(instruction.indent, name, " = ", instruction.operation, instruction.rest,
                       "\n", instruction.indent, instruction.result, " = freeze ",
                       found->second.type, " ", name, "\n");
      continue;
    }
    result += line;
    result += '\n';
  }
}

/// Whether the constant expression that opens at `open`, the "(" after "fptosi" or "fptoui",
/// gives 64-bit integers.
bool constant_converts_to_i64(std::string_view line, size_t open) {
  int depth = 0;
  for (size_t at = open; at < line.size(); ++at) {
    if (line[at] == '(') ++depth;
    if (line[at] == ')' && --depth == 0) {
      const std::string_view inside = line.substr(open, at - open);
      return inside.ends_with(" to i64") || inside.ends_with(" x i64>");
    }
  }
  return true;  // cut short: counted as the worst case
}

}  // namespace

std::optional<std::string> unfreezable_conversion(std::string_view module_text) {
  std::string_view function;
  for (std::string_view rest = module_text; !rest.empty();) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (line.starts_with("define ")) {
      const size_t name = line.find(" @");
      function = name == std::string_view::npos ? line : line.substr(name + 2);
      function = function.substr(0, std::min(function.find('('), function.size()));
      continue;
    }
    if (line == "}") function = {};
    if (function.empty()) continue;  // a global's initial value is data, not code
    for (std::string_view operation : {"fptosi (", "fptoui ("}) {
      for (size_t at = line.find(operation); at != std::string_view::npos;
           at = line.find(operation, at + 1)) {
        if (!constant_converts_to_i64(line, at + operation.size() - 1)) continue;
        const std::string_view before = line.substr(0, at);
        const std::string_view statement = trim_left(before);
        if (statement == "store i64 " || statement == "store volatile i64 " ||
            before.ends_with("metadata i64 "))
          continue;
        return std::string(function);
      }
    }
  }
  return std::nullopt;
}

std::string prepared_for_code_generation(std::string_view module_text) {
  std::string result;
  result.reserve(module_text.size());
  unsigned frozen = 0;
  std::vector<std::string_view> body;  // of the function being read
  bool in_function = false;
  for (std::string_view rest = module_text; !rest.empty();) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (in_function && line == "}") {
      prepare_function(body, frozen, result);
      body.clear();
      in_function = false;
    } else if (in_function) {
      body.push_back(line);
      continue;
    } else if (line.starts_with("define ")) {
      in_function = true;
    } else if (orders_inline_assembly_uses(line)) {
      continue;
    }
    result += line;
    result += '\n';
  }
  // A body without its end is passed on as it stands, for the reader to refuse.
  for (std::string_view line : body) {
    result += line;
    result += '\n';
  }
  return result;
}
