#include "yrc/switches.h"

#include "yrc/messages.h"

#include <algorithm>

namespace {

constexpr std::string_view words_with_argument[] = {"Tdata",
                                                    "Ttext",
                                                    "Tbss",
                                                    "include",
                                                    "imacros",
                                                    "aux-info",
                                                    "idirafter",
                                                    "iprefix",
                                                    "iwithprefix",
                                                    "iwithprefixbefore",
                                                    "iquote",
                                                    "isystem",
                                                    "isysroot",
                                                    "-param",
                                                    "specs",
                                                    "MF",
                                                    "MT",
                                                    "MQ",
                                                    "fintrinsic-modules-path",
                                                    "dumpbase",
                                                    "dumpdir"};

bool overrides(std::string_view later, std::string_view earlier) {
  const char letter = char_at(earlier, 0);
  if (!consume(later, letter)) return false;
  if (letter == 'O') return true;
  if (!contains("Wfm", letter)) return false;
  earlier.remove_prefix(1);
  return consume(earlier, "no-") ? later == earlier : consume(later, "no-") && later == earlier;
}

std::string shell_quoted(std::string_view text) {
  return concat("'", join(split(text, '\''), "'\\''"), "'");
}

}  // namespace

bool word_switch_takes_argument(std::string_view text) {
  return std::ranges::count(words_with_argument, text) != 0;
}

bool switch_takes_argument(std::string_view text) {
  return text.size() == 1 ? contains("DUoeTuIJmxLAVBbG", text[0])
                          : word_switch_takes_argument(text);
}

switch_pattern consume_switch_pattern(std::string_view &text) {
  std::string_view name =
      consume_while(text, [](char c) { return is_identifier_char(c) || contains("-+=,.@", c); });
  return {name, consume(text, '*')};
}

void switch_table::add(const argument_list &words, size_t &index,
                       std::string_view letters_needing_spaces) {
  switch_entry &added = entries.emplace_back(switch_entry{words[index].substr(1)});
  if (switch_takes_argument(added.text)) {
    if (++index == words.size()) fatal(_("argument to '-%s' is missing"), added.text.c_str());
    added.argument = words[index];
  } else if (added.text.size() > 1 && contains(letters_needing_spaces, added.text[0])) {
    added.argument = added.text.substr(1);
    added.text.resize(1);
  }
}

bool switch_table::check_live_switch(size_t index, switch_pattern pattern) {
  using enum switch_entry::liveness;
  switch_entry &entry = entries[index];
  if (entry.state != undecided || entry.removed) return entry.state == live;
  // "%{O*}" passes on all of its kind, and leaves the choice to the program that gets them.
  if (pattern.starred && pattern.text.size() <= 1) return true;
  bool superseded =
      std::any_of(entries.begin() + index + 1, entries.end(),
                  [&](const switch_entry &later) { return overrides(later.text, entry.text); });
  entry.state = superseded ? overridden : live;
  entry.validated |= superseded;
  return !superseded;
}

std::vector<size_t> switch_table::find_live(switch_pattern pattern) {
  std::vector<size_t> found;
  for (size_t i = 0; i < entries.size(); ++i)
    if (pattern.matches(entries[i]) && check_live_switch(i, pattern)) found.push_back(i);
  return found;
}

bool switch_table::any_live(switch_pattern pattern) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (pattern.matches(entries[i]) && check_live_switch(i, pattern)) return true;
  return false;
}

void switch_table::remove(switch_pattern pattern) {
  for (switch_entry &entry : entries)
    if (pattern.matches(entry)) entry.removed = entry.validated = true;
}

void switch_table::commit_removals() {
  for (switch_entry &entry : entries)
    if (entry.removed) entry.state = switch_entry::liveness::overridden;
}

/// Reads the tests that open a group or follow a ';', up to their body.
void switch_table::validate_group(std::string_view &text) {
  do {
    consume_while(text, is_blank);
    consume(text, '!');
    consume_while(text, is_blank);
    bool tests_input = consume(text, '.') || consume(text, ',');
    switch_pattern pattern = consume_switch_pattern(text);
    for (switch_entry &entry : entries) entry.validated |= !tests_input && pattern.matches(entry);
    consume_while(text, is_blank);
  } while (consume(text, '|') || consume(text, '&'));
}

void switch_table::validate(std::string_view spec) {
  for (size_t open_groups = 0; !spec.empty();) {
    if (consume(spec, "%{") || consume(spec, "%W{")) {
      ++open_groups;
      validate_group(spec);
    } else if (consume(spec, "%<") || (open_groups > 0 && consume(spec, ';'))) {
      validate_group(spec);
    } else {
      if (spec[0] == '}' && open_groups > 0) --open_groups;
      spec.remove_prefix(1);
    }
  }
}

std::string switch_table::quoted_text() const {
  std::vector<std::string> quoted;
  for (const switch_entry &entry : entries) {
    std::string &text = quoted.emplace_back();
    if (entry.removed) continue;
    text = shell_quoted("-" + entry.text);
    if (entry.argument) text += " " + shell_quoted(*entry.argument);
  }
  return join(quoted, " ");
}
