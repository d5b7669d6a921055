/*
 * Picks apart lines of LLVM's textual intermediate representation by searching for fixed spellings
 * rather than building a parse tree. Text is first cut into lines, and the readers then take one
 * line each: an instruction, a debugger value call, a function's `define`, or the metadata of a
 * parameter's variable. They share the rule for what a value name is and the bracket matching that
 * keeps nested commas and parentheses together. The pieces returned are views into the caller's
 * text, so that text must outlive them; a line of another form gives an empty view or no value.
 */
#include "platform/tovic/intermediate_line.h"

#include "pallum/text.h"

#include <algorithm>

std::string_view next_line(std::string_view &rest) {
  const size_t end = std::min(rest.find('\n'), rest.size());
  const std::string_view line = rest.substr(0, end);
  // The newline goes too, but the clamp matters on a last line without one, where `end + 1` would
  // pass the end. So "a\nb" and "a\nb\n" both give two lines, while a blank line between others is
  // kept as an empty view.
  rest.remove_prefix(std::min(end + 1, rest.size()));
  return line;
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view rest = text; !rest.empty();) lines.push_back(next_line(rest));
  return lines;
}

namespace {

bool is_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '$' || c == '.' || c == '_';
}

}  // namespace

// The name keeps its `%` and any quotes, and must start the text. Callers compare the result with
// their whole input to test that it is a name and nothing more.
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

// For `  %x = add i32 %a, 1` the result is `%x`, the operation `add`, and the rest ` i32 %a, 1`
// with its leading space. An indented line that assigns nothing, such as a store, keeps only its
// indent.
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

// One depth counts all four kinds of bracket, so the kinds are not matched against each other.
// Without a closing bracket the view runs to the end of the text.
std::string_view bracketed(std::string_view text, size_t open) {
  int depth = 0;
  for (size_t at = open; at < text.size(); ++at) {
    if (text[at] == '(' || text[at] == '{' || text[at] == '[' || text[at] == '<') ++depth;
    if ((text[at] == ')' || text[at] == '}' || text[at] == ']' || text[at] == '>') && --depth == 0)
      return text.substr(open, at - open + 1);
  }
  return text.substr(open);
}

std::optional<debugger_value> read_debugger_value(std::string_view line) {
  const size_t call = line.find("call void @llvm.dbg.value(metadata ");
  if (call == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(call + 35);
  const size_t variable = rest.find(", metadata !");
  if (variable == std::string_view::npos) return std::nullopt;
  std::string_view value = rest.substr(0, variable);
  // The separator is 12 characters long; skipping 11 keeps the `!`, so the number reads like
  // `!12`.
  std::string_view number = rest.substr(variable + 11);
  number = number.substr(0, std::min(number.find(','), number.size()));
  const size_t space = value.rfind(' ');
  value = space == std::string_view::npos ? value : value.substr(space + 1);
  std::string_view expression = rest.substr(variable + 11 + number.size());
  const size_t open = expression.find('(');
  expression = open == std::string_view::npos ? std::string_view{} : bracketed(expression, open);
  // A constant such as `i32 5` leaves `5`, which is no value name, so the value is empty but not
  // marked as undefined.
  return debugger_value{value_name(value) == value ? value : std::string_view{}, number, expression,
                        value == "undef" || value == "poison"};
}

std::vector<std::string_view> split_at_commas(std::string_view text) {
  std::vector<std::string_view> parts;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    // A comma is imagined past the end so that the last part is pushed by the same path as the
    // others. Empty text therefore gives one empty part, not none.
    const char c = i < text.size() ? text[i] : ',';
    if (c == '(' || c == '{' || c == '[' || c == '<') ++depth;
    if (c == ')' || c == '}' || c == ']' || c == '>') --depth;
    if (c != ',' || depth != 0) continue;
    parts.push_back(trim(text.substr(start, i - start)));
    start = i + 1;
  }
  return parts;
}

std::vector<std::string_view> parameter_texts(std::string_view define) {
  const size_t at = define.find(" @");
  // Searching from the function's name skips parentheses in return attributes, such as
  // `dereferenceable(8)`.
  const size_t open = at == std::string_view::npos ? at : define.find('(', at);
  if (open == std::string_view::npos) return {};
  std::string_view list = bracketed(define, open);
  list = list.substr(1, list.size() >= 2 ? list.size() - 2 : 0);
  if (trim(list).empty()) return {};
  return split_at_commas(list);
}

std::vector<std::string_view> parameter_names(std::string_view define) {
  std::vector<std::string_view> names;
  for (std::string_view parameter : parameter_texts(define)) {
    const size_t last = parameter.rfind(' ');
    std::string_view name = last == std::string_view::npos ? "" : parameter.substr(last + 1);
    // A parameter without a name still takes an empty entry, so that positions match those of
    // `parameter_texts`.
    names.push_back(value_name(name) == name ? name : std::string_view{});
  }
  return names;
}

std::string_view function_description(std::string_view define) {
  const size_t at = define.rfind(" !dbg ");
  if (at == std::string_view::npos) return {};
  std::string_view name = define.substr(at + 6);
  return name.substr(0, std::min(name.find(' '), name.size()));
}

std::optional<parameter_variable> read_parameter_variable(std::string_view line) {
  const size_t is = line.find(" = !DILocalVariable(");
  if (!line.starts_with('!') || is == std::string_view::npos) return std::nullopt;
  std::string_view fields = line.substr(is);
  const size_t arg = fields.find(" arg: ");
  const size_t scope = fields.find(" scope: ");
  if (arg == std::string_view::npos || scope == std::string_view::npos) return std::nullopt;
  std::string_view number = fields.substr(arg + 6);
  std::optional<uint64_t> argument = consume_number(number);
  std::string_view scope_name = fields.substr(scope + 8);
  scope_name = scope_name.substr(0, std::min(scope_name.find_first_of(",)"), scope_name.size()));
  // Arguments count from 1, so 0 is refused, and the upper bound is checked before the 64-bit
  // number is narrowed.
  if (!argument || *argument == 0 || *argument > 0xffff) return std::nullopt;
  return parameter_variable{unsigned(*argument), scope_name};
}
