#include "zox/cli/completion.h"

#include <cstdio>
#include <cstdlib>

#include <readline/readline.h>

#include "pallum/char_class.h"
#include "zox/lang/language.h"

namespace {

/// What is being completed, which is known before any candidate is sought.
struct completion_subject {
  enum { nothing, command_name, setting_word, argument } kind = nothing;
  std::string_view text;  ///< The thing itself, up to the cursor.
  const cmd_list *list = nullptr;
  cmd_element *command = nullptr;
};

bool completes_with(const cmd_element &command, cmd_completer_func *completer) {
  cmd_completer_func *const *own = command.completer.target<cmd_completer_func *>();
  return own && *own == completer;
}

std::string_view trailing_command_name(std::string_view line) {
  size_t start = line.size();
  while (start > 0 && is_command_name_char(line[start - 1])) --start;
  return line.substr(start);
}

completion_subject find_subject(std::string_view line) {
  if (line.empty()) return {completion_subject::command_name, line, &cmdlist};

  std::string_view rest = line;
  const cmd_match match = lookup_cmd_1(rest, cmdlist, help_classes::ignore);
  rest = skip_blanks(rest);
  if (match.ambiguous) {
    if (trailing_command_name(rest) != rest) return {};
    return {completion_subject::command_name, rest, match.list};
  }

  cmd_element *command = match.command;
  if (!command) return {};
  if (rest.empty() && !is_blank(line.back())) {
    return {completion_subject::command_name, trailing_command_name(line), match.list};
  }
  if (command->prefixlist) {
    if (rest.empty()) return {completion_subject::command_name, rest, command->prefixlist};
    if (command->allow_unknown == unknown_words::refuse) return {};
  }
  const bool takes_words = !command->enums.empty();
  return {takes_words ? completion_subject::setting_word : completion_subject::argument, rest,
          nullptr, command};
}

/// `word` and what precedes it in the line, back to the nearest of `breaks`.
std::string_view widen_word(std::string_view line, std::string_view word, std::string_view breaks) {
  return line.substr(line.substr(0, line.size() - word.size()).find_last_of(breaks) + 1);
}

completion_list complete_argument(cmd_element &command, std::string_view line,
                                  std::string_view text, std::string_view word) {
  if (!command.completer) return symbol_completer(command, text, word);
  if (completes_with(command, filename_completer)) {
    text = widen_word(line, word, zox_completer_file_name_break_characters);
  } else if (completes_with(command, location_completer)) {
    text = widen_word(line, word, " \t");
  }
  return command.completer(command, text, word);
}

}  // namespace

std::string completion_for_word(std::string_view match, std::string_view text,
                                std::string_view word) {
  if (word.size() > text.size()) return concat(word.substr(0, word.size() - text.size()), match);
  return std::string(match.substr(std::min(text.size() - word.size(), match.size())));
}

completion_list complete_on_enum(std::span<const char *const> words, std::string_view text,
                                 std::string_view word) {
  completion_list matches;
  for (std::string_view candidate : words) {
    if (candidate.starts_with(text)) matches.push_back(completion_for_word(candidate, text, word));
  }
  return matches;
}

completion_list complete_on_cmdlist(const cmd_list &list, std::string_view text,
                                    std::string_view word) {
  completion_list matches;
  for (const auto &command : commands_starting_with(list, text)) {
    if (!command->abbrev_flag && (command->func || command->prefixlist)) {
      matches.push_back(completion_for_word(command->name, text, word));
    }
  }
  return matches;
}

completion_list noop_completer(cmd_element &, std::string_view, std::string_view) { return {}; }

completion_list filename_completer(cmd_element &, std::string_view text, std::string_view word) {
  const std::string start(text);
  completion_list matches;
  for (int state = 0; char *found = rl_filename_completion_function(start.c_str(), state);
       state = 1) {
    const std::string name = found;
    std::free(found);
    if (!name.ends_with('~')) matches.push_back(completion_for_word(name, text, word));
  }
  return matches;
}

completion_list command_completer(cmd_element &, std::string_view text, std::string_view word) {
  const completion_subject subject = find_subject(text);
  if (subject.kind != completion_subject::command_name) return {};
  return complete_on_cmdlist(*subject.list, subject.text, word);
}

completion_list complete_line(std::string_view line, std::size_t word_length) {
  const std::string_view word = line.substr(line.size() - word_length);
  const completion_subject subject = find_subject(line);
  switch (subject.kind) {
  case completion_subject::nothing: break;
  case completion_subject::command_name:
    return complete_on_cmdlist(*subject.list, subject.text, word);
  case completion_subject::setting_word:
    return complete_on_enum(subject.command->enums, subject.text, word);
  case completion_subject::argument:
    return complete_argument(*subject.command, line, subject.text, word);
  }
  return {};
}

const char *completion_word_break_characters(std::string_view line) {
  const completion_subject subject = find_subject(line);
  if (subject.kind == completion_subject::nothing) return language_word_break_characters();
  if (subject.kind != completion_subject::argument ||
      completes_with(*subject.command, command_completer)) {
    return zox_completer_command_word_break_characters;
  }
  if (completes_with(*subject.command, filename_completer)) {
    return zox_completer_file_name_break_characters;
  }
  return language_word_break_characters();
}

std::string_view skip_quoted_chars(std::string_view text, std::string_view quotes,
                                   std::string_view breaks) {
  if (quotes.empty()) quotes = zox_completer_quote_characters;
  if (breaks.empty()) breaks = language_word_break_characters();
  consume_while(text, [&](char c) { return !contains(quotes, c) && !contains(breaks, c); });
  if (text.empty() || !contains(quotes, text.front())) return text;
  const size_t closing = text.find(text.front(), 1);
  return text.substr(closing == text.npos ? text.size() : closing + 1);
}

std::string_view skip_quoted(std::string_view text) { return skip_quoted_chars(text, "", ""); }
