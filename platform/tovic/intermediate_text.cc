#include "platform/tovic/intermediate_text.h"

#include "pallum/text.h"

#include <set>

namespace {

struct instruction_line {
  std::string_view indent;
  std::string_view result;     ///< "%name", or empty when the line assigns nothing
  std::string_view operation;  ///< "fptosi", "trunc", ...
  std::string_view rest;       ///< what follows the operation
};

std::string_view value_name(std::string_view text) {
  if (!text.starts_with('%')) return {};
  if (text.size() > 1 && text[1] == '"') {
    const size_t close = text.find('"', 2);
    return close == std::string_view::npos ? std::string_view{} : text.substr(0, close + 1);
  }
  size_t end = 1;
  while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != ')') ++end;
  return text.substr(0, end);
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

/// Whether the conversion's result is a plain 64-bit integer: " double %x to i64" and the like,
/// perhaps followed by metadata.
bool converts_to_i64(std::string_view rest) {
  const size_t to = rest.rfind(" to ");
  if (to == std::string_view::npos) return false;
  std::string_view type = rest.substr(to + 4);
  return type == "i64" || type.starts_with("i64,");
}

/// "uselistorder void (i32)* asm sideeffect ...": the reader takes no inline assembly there.
bool orders_inline_assembly_uses(std::string_view line) {
  line = trim_left(line);
  if (!consume(line, "uselistorder ")) return false;
  const size_t assembly = line.find(" asm ");
  return assembly != std::string_view::npos && line.find('"') > assembly;
}

}  // namespace

std::string prepared_for_code_generation(std::string_view module_text) {
  std::string result;
  result.reserve(module_text.size());
  std::set<std::string, std::less<>> conversions;  // of the function being read
  unsigned frozen = 0;
  for (std::string_view rest = module_text; !rest.empty();) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (line.starts_with("define ")) conversions.clear();
    if (orders_inline_assembly_uses(line)) continue;

    instruction_line instruction = read_instruction(line);
    if ((instruction.operation == "fptosi" || instruction.operation == "fptoui") &&
        converts_to_i64(instruction.rest))
      conversions.emplace(instruction.result);
    std::string_view operand = instruction.rest;
    if (instruction.operation == "trunc" && consume(operand, " i64 ")) {
      std::string_view source = value_name(operand);
      if (!source.empty() && conversions.contains(source)) {
        const std::string name = concat("%frozen.conversion.", std::to_string(frozen++));
        result += concat(instruction.indent, name, " = freeze i64 ", source, "\n");
        result += concat(instruction.indent, instruction.result, " = trunc i64 ", name,
                         operand.substr(source.size()), "\n");
        continue;
      }
    }
    result += line;
    result += '\n';
  }
  return result;
}
