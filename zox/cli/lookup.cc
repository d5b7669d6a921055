// Finding the command that the words of a line name.

#include <cctype>

#include "zox/base/options.h"
#include "zox/cli/commands.h"
#include "zox/output/printing.h"

namespace {

// Resolves the leading words of a command line, one word per command list, going down from a
// prefix command into its own list. `lookup_cmd_1` does the walk and moves the caller's text past
// the words it matched; `lookup_cmd` turns its result into a command, a null or an error.
// `lookup_cmd_composition` walks a copy of the text from `cmdlist` and also reports the alias and
// the prefix that were met. `deprecated_cmd_warning` uses that second walk, and `lookup_cmd_1`
// calls it when a word names an alias that is due for a warning.
struct word_matches {
  cmd_element *last = nullptr;
  int count = 0;
};

/// The commands that the word abbreviates, or only the one that it spells out.
word_matches match_exact_case(std::string_view word, const cmd_list &list, help_classes classes) {
  word_matches matches;
  for (const auto &command : commands_starting_with(list, word)) {
    // Entries without a function are skipped before counting, so they can't make a word ambiguous
    // when help classes are ignored.
    if (classes == help_classes::ignore && !command->func) continue;
    // A full spelling wins at once with a count of 1, even if longer names begin with the same
    // word.
    if (command->name == word) return {command.get(), 1};
    matches = {command.get(), matches.count + 1};
  }
  return matches;
}

// An empty word would be a prefix of every name, so it gives no match. Lower case is tried only
// when the word as typed matches nothing; an ambiguous result is returned as it is.
word_matches find_cmd(std::string_view word, const cmd_list &list, help_classes classes) {
  if (word.empty()) return {};
  word_matches matches = match_exact_case(word, list, classes);
  return matches.count ? matches : match_exact_case(lower_case(word), list, classes);
}

std::string_view command_word(std::string_view text) {
  return text.substr(0, find_command_name_length(text));
}

// `cmdtype` is empty or ends in a blank. With "maintenance info " and "foo" the message reads:
// Undefined maintenance info command: "foo".  Try "help maintenance info".
[[noreturn]] void undef_cmd_error(std::string_view cmdtype, std::string_view word) {
  error(_("Undefined %scommand: \"%s\".  Try \"help%s%.*s\"."), c_str(cmdtype), c_str(word),
        cmdtype.empty() ? "" : " ", PRINTF_VIEW(trim_right(cmdtype)));
}

[[noreturn]] void ambiguous_cmd_error(std::string_view cmdtype, std::string_view text,
                                      const cmd_list &list) {
  constexpr size_t longest_list = 93;
  std::string_view word = text.substr(0, text.find_first_of(" \t"));
  auto commands = commands_starting_with(list, word);
  // Follows the fallback in `find_cmd`, so that a word typed in capitals still gets its candidates
  // listed.
  if (commands.empty()) commands = commands_starting_with(list, lower_case(command_word(word)));

  std::string candidates;
  for (const auto &command : commands) {
    // The separator isn't counted: after 90 characters a name of 4 makes 94, which is over 93, and
    // ".." ends the list.
    if (candidates.size() + command->name.size() > longest_list) {
      candidates += "..";
      break;
    }
    if (!candidates.empty()) candidates += ", ";
    candidates += command->name;
  }
  error(_("Ambiguous %scommand \"%s\": %s."), c_str(cmdtype), c_str(text), candidates.c_str());
}

}  // namespace

std::size_t find_command_name_length(std::string_view text) {
  return consume_while(text,
                       [](unsigned char c) {
                         return std::isalnum(c) || contains("-_+<>$", c) ||
                                (xdb_commands && contains("!/?", c));
                       })
      .size();
}

cmd_match lookup_cmd_1(std::string_view &text, const cmd_list &list, help_classes classes) {
  const std::string_view whole_text = text;
  cmd_match match;
  for (const cmd_list *searched = &list; searched; searched = match.command->prefixlist) {
    text = skip_blanks(text);
    std::string_view word = command_word(text);
    auto [found, count] = find_cmd(word, *searched, classes);
    // The result of the level before stands, with the text at the unknown word: "info foo" gives
    // info and leaves "foo".
    if (count == 0) break;
    // The text has not yet moved past the ambiguous word, which the error message needs.
    if (count > 1) return {.ambiguous = true, .list = searched, .prefix = match.command};

    text.remove_prefix(word.size());
    if (found->cmd_pointer && found->warn_at_next_use) deprecated_cmd_warning(whole_text);
    // The right side is built before the assignment, so `prefix` gets the command of the level
    // above.
    match = {.command = resolve_alias(found), .list = searched, .prefix = match.command};
  }
  return match;
}

cmd_element *lookup_cmd(std::string_view &text, const cmd_list &list, std::string_view cmdtype,
                        unknown_words allow_unknown, help_classes classes) {
  if (text.empty() && allow_unknown == unknown_words::refuse) {
    error(_("Lack of needed %scommand"), c_str(cmdtype));
  }

  const cmd_match match = lookup_cmd_1(text, list, classes);
  if (match.ambiguous) {
    // The ambiguous word belongs to the prefix's list, so the prefix's rule and name replace those
    // of the caller.
    if (match.prefix) {
      allow_unknown = match.prefix->allow_unknown;
      cmdtype = match.prefix->prefixname;
    }
    if (allow_unknown == unknown_words::accept_ambiguous) return match.prefix;
    ambiguous_cmd_error(cmdtype, text, *match.list);
  }

  cmd_element *command = match.command;
  if (!command) {
    if (allow_unknown == unknown_words::refuse) undef_cmd_error(cmdtype, command_word(text));
    return nullptr;
  }
  text = skip_blanks(text);
  // Text left after a prefix command is a word that its list doesn't hold, not an argument, unless
  // the prefix accepts unknown words.
  if (command->prefixlist && !text.empty() && command->allow_unknown == unknown_words::refuse) {
    undef_cmd_error(command->prefixname, text);
  }
  return command;
}

// The words must lead to a command without a list of its own, or the result is nullopt; whatever
// follows that command is ignored.
std::optional<cmd_composition> lookup_cmd_composition(std::string_view text) {
  cmd_composition parts;
  for (const cmd_list *list = &cmdlist; list; list = parts.command->prefixlist) {
    text = skip_blanks(text);
    std::string_view word = command_word(text);
    cmd_element *found = find_cmd(word, *list, help_classes::ignore).last;
    if (!found) return std::nullopt;
    text.remove_prefix(word.size());
    if (found->cmd_pointer) parts.alias = found;
    // Shifts one level down: after "maintenance print architecture" the prefix is print and the
    // command is architecture.
    parts.prefix = std::exchange(parts.command, resolve_alias(found));
  }
  return parts;
}

void deprecated_cmd_warning(std::string_view text) {
  const std::optional<cmd_composition> parts = lookup_cmd_composition(text);
  if (!parts) return;
  auto [alias, prefix, command] = *parts;
  if (!command->warn_at_next_use && !(alias && alias->warn_at_next_use)) return;

  const bool only_alias_is_deprecated = alias && !command->deprecated;
  printf_filtered(_("Warning:"));
  if (only_alias_is_deprecated) printf_filtered(_(" '%s', an alias for the"), alias->name.c_str());
  printf_filtered(_(" command '"));
  if (prefix) puts_filtered(prefix->prefixname);
  puts_filtered(command->name);
  if (alias && command->deprecated) {
    printf_filtered(_("' (%s) is deprecated.\n"), alias->name.c_str());
  } else {
    printf_filtered(_("' is deprecated.\n"));
  }

  if (const auto &replacement = (only_alias_is_deprecated ? alias : command)->replacement) {
    printf_filtered(_("Use '%s'.\n\n"), replacement->c_str());
  } else {
    printf_filtered(_("No alternative known.\n\n"));
  }
  // Both flags are cleared, so the next use prints no warning until one of them is set again.
  if (alias) alias->warn_at_next_use = false;
  command->warn_at_next_use = false;
}
