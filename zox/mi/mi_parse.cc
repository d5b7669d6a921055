#include "zox/mi/mi_parse.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "zox/base/exceptions.h"
#include "zox/base/scanning.h"

namespace {

bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skip_white(std::string_view text) {
  while (!text.empty() && is_white(text.front())) text.remove_prefix(1);
  return text;
}

/// A quoted argument, from just after its opening quote; nothing when it is malformed.
std::optional<std::string> read_quoted_argument(std::string_view &text) {
  std::string argument;
  for (;;) {
    if (text.empty()) return std::nullopt;
    const char c = text.front();
    text.remove_prefix(1);
    if (c == '"') break;
    if (c != '\\') {
      argument += c;
      continue;
    }
    const int decoded = parse_escape(text);
    if (decoded <= 0) return std::nullopt;
    argument += static_cast<char>(decoded);
  }
  if (!text.empty() && !is_white(text.front())) return std::nullopt;
  return argument;
}

/// The arguments of a command with a handler; nothing when one is malformed.
std::optional<std::vector<std::string>> split_arguments(std::string_view text) {
  std::vector<std::string> argv;
  for (text = skip_white(text); !text.empty(); text = skip_white(text)) {
    if (text.front() == '"') {
      text.remove_prefix(1);
      std::optional<std::string> argument = read_quoted_argument(text);
      if (!argument) return std::nullopt;
      argv.push_back(std::move(*argument));
    } else {
      size_t end = 0;
      while (end < text.size() && !is_white(text[end])) ++end;
      argv.emplace_back(text.substr(0, end));
      text.remove_prefix(end);
    }
  }
  return argv;
}

/// Reads the "--thread" and "--frame" options; the text goes on past them.
void read_selection_options(struct mi_parse &parse, std::string_view &text) {
  for (;;) {
    const char *option = nullptr;
    int *slot = nullptr;
    if (text.starts_with("--thread ")) {
      option = "--thread";
      slot = &parse.thread;
    } else if (text.starts_with("--frame ")) {
      option = "--frame";
      slot = &parse.frame;
    } else {
      return;
    }
    if (*slot != -1) error(_("Duplicate '%s' option"), option);
    text.remove_prefix(std::string_view(option).size() + 1);
    const std::string rest(text);
    char *end;
    errno = 0;
    const long number = std::strtol(rest.c_str(), &end, 10);
    if ((*end != '\0' && !is_white(*end)) || errno == ERANGE || number < INT_MIN ||
        number > INT_MAX)
      error(_("Invalid value for the '%s' option"), option);
    *slot = static_cast<int>(number);
    text = skip_white(text.substr(end - rest.c_str()));
  }
}

}  // namespace

mi_parse_result mi_parse(std::string_view line) {
  auto parse = std::make_unique<struct mi_parse>();
  std::string_view text = skip_white(line);
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  parse->token = text.substr(0, digits);
  text.remove_prefix(digits);

  if (!text.starts_with('-')) {
    parse->op = CLI_COMMAND;
    parse->command = skip_white(text);
    return {std::move(parse), std::nullopt};
  }

  text.remove_prefix(1);
  size_t name_end = 0;
  while (name_end < text.size() && !is_white(text[name_end])) ++name_end;
  parse->command = text.substr(0, name_end);
  text.remove_prefix(name_end);
  auto reject = [&](std::string message) {
    return mi_parse_result{nullptr, mi_parse_rejection{parse->token, std::move(message)}};
  };

  parse->cmd = mi_lookup(parse->command);
  if (!parse->cmd)
    return reject(string_printf(_("Undefined MI command: %s"), parse->command.c_str()));

  text = skip_white(text);
  try {
    read_selection_options(*parse, text);
  } catch (const zox_error &failure) {
    return reject(failure.what());
  }

  if (parse->cmd->argv_func) {
    std::optional<std::vector<std::string>> argv = split_arguments(text);
    if (!argv) {
      return reject(string_printf(_("Problem parsing arguments: %s %s"), parse->command.c_str(),
                                  std::string(text).c_str()));
    }
    parse->argv = std::move(*argv);
  }
  if (parse->cmd->cli_command) parse->args = text;
  parse->op = MI_COMMAND;
  return {std::move(parse), std::nullopt};
}
