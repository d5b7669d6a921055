// The order of the sections that one pattern selects.
//
// It is defined by taking the sections one at a time: a sorted one goes before the first that
// compares after it, and an unsorted one to the end. When one kind of sorting is in play that comes
// to a stable sort; only a mixture of kinds has to be played out.
#include <algorithm>
#include <cstring>

#include "jov/layout/wildcard.h"

namespace {

/// Larger alignments come first.
int compare_section(sort_type kind, const quv_section *a, const quv_section *b) {
  const int by_alignment =
      static_cast<int>(b->alignment_power) - static_cast<int>(a->alignment_power);
  if (kind == sort_type::by_alignment ||
      (kind == sort_type::by_alignment_name && by_alignment != 0)) {
    return by_alignment;
  }
  const int by_name = std::strcmp(a->name, b->name);
  return by_name == 0 && kind == sort_type::by_name_alignment ? by_alignment : by_name;
}

bool goes_before(const wild_match &added, const wild_match &present) {
  return added.sorted != sort_type::none &&
         compare_section(added.sorted, added.section, present.section) < 0;
}

/// An unsorted section went to the end, so it sorts like the greatest that had come by then.
void sort_by_one_kind(std::span<wild_match> matches, sort_type kind) {
  std::vector<std::pair<const quv_section *, wild_match>> keyed;
  const quv_section *greatest = matches.front().section;
  for (const wild_match &match : matches) {
    if (compare_section(kind, greatest, match.section) < 0) greatest = match.section;
    keyed.push_back({match.sorted == kind ? match.section : greatest, match});
  }
  std::ranges::stable_sort(keyed, [kind](const auto &a, const auto &b) {
    return compare_section(kind, a.first, b.first) < 0;
  });
  std::ranges::transform(keyed, matches.begin(), [](const auto &pair) { return pair.second; });
}

void sort_by_scanning(std::span<wild_match> matches) {
  for (auto added = matches.begin(); added != matches.end(); ++added) {
    const auto place = std::find_if(matches.begin(), added, [&](const wild_match &present) {
      return goes_before(*added, present);
    });
    std::rotate(place, added, added + 1);
  }
}

/// Descending an unbalanced search tree compares with fewer sections than a scan, which shows when
/// the comparisons disagree.
void sort_by_tree(std::span<wild_match> matches) {
  struct node {
    wild_match match;
    node *left = nullptr;
    node *right = nullptr;
  };
  std::vector<node> nodes;
  nodes.reserve(matches.size());
  node *root = nullptr;
  for (const wild_match &match : matches) {
    node **link = &root;
    while (*link != nullptr)
      link = goes_before(match, (*link)->match) ? &(*link)->left : &(*link)->right;
    *link = &nodes.emplace_back(node{match});
  }
  std::vector<node *> above;
  for (wild_match &place : matches) {
    for (; root != nullptr; root = root->left) above.push_back(root);
    place = above.back()->match;
    root = above.back()->right;
    above.pop_back();
  }
}

void sort_sections(const lang_wild_statement &wild, std::span<wild_match> matches) {
  sort_type kind = sort_type::none;
  for (const wild_match &match : matches) {
    if (match.sorted == sort_type::none || match.sorted == kind) continue;
    if (kind != sort_type::none)
      return sorts_before_placing(wild) ? sort_by_tree(matches) : sort_by_scanning(matches);
    kind = match.sorted;
  }
  if (kind != sort_type::none) sort_by_one_kind(matches, kind);
}

/// Members sort by their archive's name, and then by their own.
std::pair<std::string_view, std::string_view> file_key(const wild_match &match) {
  const quv *archive = match.file->handle->my_archive;
  const std::string_view name = match.file->filename;
  return {archive != nullptr ? archive->filename : name, name};
}

/// A pattern whose only wildcard is a final '*' after at least four characters.
bool is_simple_wildcard(std::string_view pattern) {
  return pattern.size() > 4 && pattern.back() == '*' &&
         !has_wildcards(pattern.substr(0, pattern.size() - 1));
}

bool can_overlap(std::string_view a, std::string_view b) {
  const auto covers = [](std::string_view wide, std::string_view other) {
    return has_wildcards(wide) && other.starts_with(wide.substr(0, wide.size() - 1));
  };
  return a == b || covers(a, b) || covers(b, a);
}

sort_type with_default_sort(sort_type written, sort_type option) {
  if (written == sort_type::none) return option;
  if (written == sort_type::by_name && option == sort_type::by_alignment)
    return sort_type::by_name_alignment;
  if (written == sort_type::by_alignment && option == sort_type::by_name)
    return sort_type::by_alignment_name;
  return written;
}

}  // namespace

/// That is so for the usual lists of one or two exact names and simple wildcards that cannot select
/// the same section, when the first (of the exact names, if there are any) is sorted by name.
bool sorts_before_placing(const lang_wild_statement &wild) {
  constexpr std::pair<size_t, size_t> usual_shapes[] = {{1, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}};
  const std::vector<wildcard_spec> &specs = wild.section_list;
  const auto is_exact = [](const wildcard_spec &spec) { return !has_wildcards(spec.name); };
  const size_t exact = std::ranges::count_if(specs, is_exact);
  if (wild.filenames_sorted ||
      std::ranges::count(usual_shapes, std::pair(exact, specs.size() - exact)) == 0)
    return false;

  for (auto spec = specs.begin(); spec != specs.end(); ++spec) {
    if (!is_exact(*spec) && !is_simple_wildcard(spec->name)) return false;
    const auto overlaps = [spec](const wildcard_spec &earlier) {
      return can_overlap(earlier.name, spec->name);
    };
    if (std::any_of(specs.begin(), spec, overlaps)) return false;
  }
  return (exact > 0 ? *std::ranges::find_if(specs, is_exact) : specs.front()).sorted ==
         sort_type::by_name;
}

void sort_wild_matches(const lang_wild_statement &wild, std::vector<wild_match> &matches) {
  if (!wild.filenames_sorted) return sort_sections(wild, matches);
  std::ranges::stable_sort(matches, {}, file_key);
  for (std::span<wild_match> rest = matches; !rest.empty();) {
    const size_t count =
        std::ranges::upper_bound(rest, file_key(rest.front()), {}, file_key) - rest.begin();
    sort_sections(wild, rest.first(count));
    rest = rest.subspan(count);
  }
}

void update_wild_statements() {
  if (config.sort_section == sort_type::none) return;
  lang_for_each_wild(statement_list, [](lang_wild_statement &wild) {
    for (wildcard_spec &spec : wild.section_list)
      spec.sorted = with_default_sort(spec.sorted, config.sort_section);
  });
}
