// Which input sections an input-section pattern selects, and in which order.
//
// A script has hundreds of patterns and a link may have a section for every function, so sections
// are found through an index by name rather than by trying each pattern on each section.
#pragma once

#include <algorithm>
#include <vector>

#include "jov/script/statements.h"

inline bool has_wildcards(std::string_view pattern) {
  return std::ranges::any_of(pattern, [](char c) { return c == '?' || c == '*' || c == '['; });
}

/// Shell matching for a pattern with wildcards, and plain comparison for any other.
bool name_matches(const std::string &pattern, const char *name);

/// Whether the statement's file pattern is the plain name of a file, which makes that an input.
bool names_one_file(const lang_wild_statement &wild);

/// Whether the section must have an output section to itself, whatever the patterns say.
bool unique_section_p(const quv_section *section);

struct wild_match {
  quv_section *section;
  const lang_input_statement *file;
  sort_type sorted;  ///< As the section pattern that selected it asks.
};

/// The sections that the inputs have when the index is made.
class wild_section_index {
public:
  wild_section_index();

  /// In the order of the files, then of their sections, then of the statement's section patterns.
  std::vector<wild_match> select(const lang_wild_statement &wild) const;

  struct entry {
    std::string_view name;
    quv_section *section;
    size_t position;  ///< In the link as a whole.
  };
  /// Orders by the bytes of the names, unsigned, and sections of one name by their position.
  static void sort_by_name(std::vector<entry> &entries);

private:
  std::span<const entry> candidates_for(const std::string &pattern) const;

  std::vector<entry> by_name_;
};

/// Puts the matches of a statement in the order that its SORT requests give.
void sort_wild_matches(const lang_wild_statement &wild, std::vector<wild_match> &matches);

/// Whether the statement sorts all that it selects before it takes any. Otherwise it sorts only the
/// sections that no earlier statement has taken.
bool sorts_before_placing(const lang_wild_statement &wild);

/// Applies --sort-section to every pattern.
void update_wild_statements();
