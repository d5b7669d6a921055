// The switches of the command line, as specs see them.
//
// The driver understands few of them itself.  It only knows which take an argument, and that a
// later switch can override an earlier one; the specs say what goes to which program.

#pragma once

#include "pallum/arguments.h"

#include <optional>

struct switch_entry {
  std::string text;  ///< Without the dash.
  std::optional<std::string> argument;

  /// Whether it counts is decided when a spec first asks, and then stays so.
  enum class liveness { undecided, live, overridden } state = liveness::undecided;
  bool removed = false;    ///< By a spec.
  bool validated = false;  ///< Some spec mentions it.
};

/// A name in a spec, which with a star matches every switch that begins with it.
struct switch_pattern {
  std::string_view text;
  bool starred = false;

  bool matches(const switch_entry &entry) const {
    return starred ? entry.text.starts_with(text) : entry.text == text;
  }
};

class switch_table {
public:
  std::vector<switch_entry> entries;

  /// Adds `words[index]`, and moves `index` to its argument if it has one.
  void add(const argument_list &words, size_t &index, std::string_view letters_needing_spaces);

  /// The positions of the live switches that match.
  std::vector<size_t> find_live(switch_pattern pattern);
  bool any_live(switch_pattern pattern);

  void remove(switch_pattern pattern);
  /// Makes removed switches fail even the tests that they have passed before.
  void commit_removals();

  /// Marks the switches that the spec mentions.
  void validate(std::string_view spec);

  /// The switches, each quoted as for a shell.
  std::string quoted_text() const;

private:
  bool check_live_switch(size_t index, switch_pattern pattern);
  void validate_group(std::string_view &text);
};

/// Whether a switch, given without its dash, takes the next word as its argument.
bool switch_takes_argument(std::string_view text);
/// The same for the switches that are whole words.
bool word_switch_takes_argument(std::string_view text);

/// Reads a switch name and its star, if it has one.
switch_pattern consume_switch_pattern(std::string_view &text);
