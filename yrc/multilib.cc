// Choosing among the variants of the libraries, each built for one combination of options.
//
// The tables are specs.  "multilib" has an entry "directory option !option;" for each variant, and
// "multilib_exclusions" entries of options alone.

#include "yrc/driver.h"

#include <algorithm>

namespace {

using word_list = std::vector<std::string_view>;

word_list words_of(std::string_view text) {
  word_list words;
  while (!(text = trim_left(text)).empty())
    words.push_back(consume_while(text, [](char c) { return !is_space(c); }));
  return words;
}

bool has(const word_list &words, std::string_view word) {
  return std::ranges::count(words, word) != 0;
}

/// `complaint` is the message for a table whose last entry has no ';'.
std::vector<word_list> entries_of(const std::string &table, const char *complaint) {
  std::vector<word_list> entries;
  for (std::string_view entry : split(table, ';')) entries.push_back(words_of(entry));
  if (!entries.back().empty()) fatal(complaint, table.c_str());
  entries.pop_back();
  return entries;
}

struct variant {
  std::string_view place;  ///< A directory, and perhaps ':' and the operating system's directory.
  word_list conditions;

  std::string directory() const { return std::string(place.substr(0, place.find(':'))); }
};

std::vector<variant> variants_of(const spec_table &specs) {
  const char *complaint = _("multilib select '%s' is invalid");
  std::vector<variant> variants;
  for (const word_list &entry : entries_of(specs["multilib"], complaint)) {
    if (entry.empty()) fatal(complaint, specs["multilib"].c_str());
    variants.push_back({entry[0], {entry.begin() + 1, entry.end()}});
  }
  return variants;
}

/// The options that the switches stand for, and each default that none of its alternatives
/// replaces.
word_list options_in_effect(const driver &run) {
  const std::string &table = run.specs["multilib_matches"];
  word_list options;
  for (std::string_view match : split(table, ';')) {
    word_list pair = words_of(match);
    if (pair.empty()) continue;
    if (pair.size() != 2) fatal(_("multilib spec '%s' is invalid"), table.c_str());
    auto is_given = [&](const switch_entry &entry) {
      return !entry.removed && entry.text == pair[0];
    };
    if (std::ranges::any_of(run.switches.entries, is_given)) options.push_back(pair[1]);
  }

  for (std::string_view option : words_of(run.specs["multilib_defaults"])) {
    for (std::string_view group : words_of(run.specs["multilib_options"])) {
      word_list alternatives = split(group, '/');
      if (has(alternatives, option) &&
          std::ranges::find_first_of(options, alternatives) == options.end())
        options.push_back(option);
    }
  }
  return options;
}

/// The folder of the ABI that the last -mabi= names, for the ABIs that have one.
std::string abi_directory_of(const driver &run) {
  std::string folder;
  for (const switch_entry &entry : run.switches.entries) {
    std::string_view abi = entry.text;
    if (entry.removed || !consume(abi, "mabi=")) continue;
    folder = abi == "32" || abi == "o32" ? "o32" : abi == "64" || abi == "n64" ? "n64" : "";
  }
  return folder;
}

}  // namespace

multilib_choice select_multilib(const driver &run) {
  const word_list in_effect = options_in_effect(run),
                  defaults = words_of(run.specs["multilib_defaults"]);
  auto holds = [&](std::string_view condition) {
    bool negated = consume(condition, '!');
    return has(in_effect, condition) != negated;
  };
  auto holds_or_is_default = [&](std::string_view condition) {
    return holds(condition) || has(defaults, condition.substr(condition.starts_with('!')));
  };

  for (const word_list &exclusion :
       entries_of(run.specs["multilib_exclusions"], _("multilib exclusions '%s' is invalid")))
    if (std::ranges::all_of(exclusion, holds)) return {.abi_directory = abi_directory_of(run)};

  std::optional<std::string> directory, os_directory;
  for (const variant &candidate : variants_of(run.specs)) {
    if (!directory && std::ranges::all_of(candidate.conditions, holds_or_is_default))
      directory = candidate.directory();
    if (contains(candidate.place, ':') && std::ranges::all_of(candidate.conditions, holds)) {
      os_directory = candidate.place.substr(candidate.place.find(':') + 1);
      break;
    }
  }
  const std::string chosen = directory == "." ? "" : directory.value_or("");
  return {.directory = chosen,
          .os_directory =
              chosen.empty() && os_directory == "." ? "" : os_directory.value_or(chosen),
          .abi_directory = abi_directory_of(run)};
}

void print_multilib_table(const driver &run) {
  const word_list defaults = words_of(run.specs["multilib_defaults"]);
  const auto exclusions =
      entries_of(run.specs["multilib_exclusions"], _("multilib exclusion '%s' is invalid"));
  std::string_view previous;
  for (const variant &listed : variants_of(run.specs)) {
    auto excludes = [&](const word_list &exclusion) {
      return std::ranges::all_of(exclusion, [&](std::string_view word) {
        return has(listed.conditions, word) || has(defaults, word);
      });
    };
    if (listed.place.starts_with(".:") || std::ranges::any_of(exclusions, excludes)) continue;
    if (std::exchange(previous, listed.place) == listed.place) continue;
    // A variant that needs a default option is the same as the one without it.
    if (std::ranges::find_first_of(listed.conditions, defaults) != listed.conditions.end())
      continue;

    std::string line = listed.directory() + ";";
    for (const word_list &words : {listed.conditions, words_of(run.specs["multilib_extra"])})
      for (std::string_view word : words)
        if (!word.starts_with('!')) line += concat("@", word);
    std::puts(line.c_str());
  }
}
