// Which input sections an input-section pattern selects, and in which order.
//
// A script has hundreds of patterns and a link may have a section for every function, so sections
// are found through an index by name rather than by trying each pattern on each section.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "jov/script/statements.h"
#include "pallum/zeroed_buffer.h"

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
///
/// Sections of one name are kept together in link order. A link has thousands of ".text" sections
/// and a ".text.NAME" for every function, so the names are not sorted: a pattern's literal start
/// finds them by their stem, what comes before the first dot after the first character.
class wild_section_index {
public:
  wild_section_index();

  /// Of the files that are linked for more than their symbols.
  size_t section_count() const { return section_count_; }

  /// In the order of the files, then of their sections, then of the statement's section patterns.
  std::vector<wild_match> select(const lang_wild_statement &wild) const;

  /// Says that every section of the last selection now has a place. The names that it took whole,
  /// from every file, then hold no orphans.
  void note_last_selection_placed();

  /// The sections that have no place yet, in link order, looked for only under the names that no
  /// placed selection took whole. Nothing when the index no longer holds every input section: an
  /// input has gained sections, or is linked for its symbols alone.
  std::optional<std::vector<quv_section *>> unplaced_sections() const;

  /// The first section of the name in each input that has one, in link order; nothing when an
  /// input has gained sections since the index was made.
  std::optional<std::vector<quv_section *>> first_sections_named(std::string_view name) const;

  struct entry {
    std::string_view name;
    quv_section *section;
    size_t position;  ///< In the link as a whole.
  };
  /// Orders by the bytes of the names, unsigned, and sections of one name by their position.
  static void sort_by_name(std::vector<entry> &entries);

private:
  /// A section with the statement of its file, which each selection of it needs: finding the
  /// sections of a pattern then reads the index alone.
  struct indexed_section {
    quv_section *section;
    uint32_t position;  ///< In the link as a whole.
    uint32_t file;      ///< In `files_`.
  };
  /// The sections of one name: `sections_[first]` and the `count - 1` after it.
  struct name_group {
    std::string_view name;
    uint32_t first = 0, count = 0;
  };
  /// The names that share a stem, by their number.
  struct stem {
    std::string_view text;
    std::vector<uint32_t> names;
  };

  /// Numbers the distinct names in the order in which they first come.
  class numbering {
  public:
    explicit numbering(size_t expected);
    uint32_t number_of(std::string_view name);
    /// Reads the names through `name_of`, which gives that of a number: they may be forgotten.
    template <typename Name_of>
    std::optional<uint32_t> find(std::string_view name, Name_of name_of) const;
    size_t size() const { return names_.size(); }
    /// Gives up the room of the names, once the caller holds them by number.
    void forget_names();
    std::string_view operator[](uint32_t number) const { return names_[number]; }

  private:
    void grow();
    std::vector<std::string_view> names_;
    /// One more than the number of the name, or 0 when free. A table for every section of a large
    /// link is megabytes that calloc gives zero without clearing them.
    zeroed_buffer<uint32_t> slots_;
  };

  /// The sections of a file, which end before the one at `end` in link order.
  struct file_run {
    const lang_input_statement *file;
    size_t end;
  };
  void group_by_name(std::span<const uint32_t> number_at,
                     std::span<quv_section *const> in_link_order, std::span<const file_run> files);
  /// Sorted by their bytes, which few stems make cheap.
  void gather_stems();
  std::optional<uint32_t> find_name(std::string_view name) const;

  /// Calls `visit` for each group whose name may match the pattern: all those that begin with its
  /// literal start.
  template <typename Visit>
  void for_each_candidate(const std::string &pattern, Visit visit) const;
  std::span<const indexed_section> sections_of(const name_group &group) const {
    return std::span(sections_.get() + group.first, group.count);
  }
  /// Whether some section that the index holds has a name that one of the patterns matches.
  bool selects_any_name(const lang_wild_statement &wild) const;
  /// Whether every input still has the sections that it had when the index was made. An input
  /// only ever gains sections, so an unchanged count says that.
  bool is_current() const;

  numbering numbers_{0};
  zeroed_buffer<name_group> groups_;  ///< By number.
  std::vector<stem> stems_;           ///< By their bytes.
  std::unique_ptr<indexed_section[]> sections_;
  size_t indexed_count_ = 0;
  size_t section_count_ = 0;
  /// A section that a selection has found, with its place in the link: a pattern may take most of
  /// the sections of the link, which are put in order from these.
  struct found_section {
    const indexed_section *candidate;
    uint32_t position;
    sort_type sorted;
  };
  /// The statements of the files whose sections the index holds, in link order.
  std::vector<const lang_input_statement *> files_;
  /// What one selection has found, kept for the next unless it is large.
  mutable std::vector<found_section> found_;
  /// The names of which the last selection took every section, by number.
  mutable std::vector<uint32_t> taken_whole_;
  /// By number: whether every section of the name has been given a place.
  std::vector<bool> placed_whole_;
};

/// Puts the matches of a statement in the order that its SORT requests give.
void sort_wild_matches(const lang_wild_statement &wild, std::vector<wild_match> &matches);

/// Whether the statement sorts all that it selects before it takes any. Otherwise it sorts only the
/// sections that no earlier statement has taken.
bool sorts_before_placing(const lang_wild_statement &wild);

/// Applies --sort-section to every pattern.
void update_wild_statements();
