#include "jov/layout/wildcard.h"

#include <fnmatch.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <optional>
#include <ranges>

#include "jov/inputs/input_files.h"
#include "jov/script/commands.h"
#include "quv/archive/archive.h"

namespace {

/// What every name that matches a pattern with wildcards begins with.
std::string_view literal_prefix(std::string_view pattern) {
  return pattern.substr(0, pattern.find_first_of("?*[\\"));
}

/// What every name that matches it ends with: the characters after the last one that may be
/// special, which is also the last of an escape or a bracket expression. (A search for any of
/// several characters would look for each of them at every place.)
std::string_view literal_suffix(std::string_view pattern) {
  size_t start = pattern.size();
  for (; start > 0; --start) {
    const char c = pattern[start - 1];
    if (c == '?' || c == '*' || c == ']' || c == '\\') break;
  }
  return pattern.substr(start);
}

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

/// Whether each run of characters between the stars and question marks of a pattern of only those
/// wildcards occurs in the name, as it must for a match: few file names hold "crtbegin".
bool holds_every_word(std::string_view pattern, std::string_view name) {
  size_t start = 0;
  for (size_t at = 0; at <= pattern.size(); ++at) {
    if (at < pattern.size() && pattern[at] != '*' && pattern[at] != '?') continue;
    if (at > start && name.find(pattern.substr(start, at - start)) == name.npos) return false;
    start = at + 1;
  }
  return true;
}

/// Whether a pattern has no wildcards but stars and question marks, and is ASCII.
bool is_simple(std::string_view pattern) {
  for (const char c : pattern) {
    if (c == '[' || c == '\\' || static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

/// Matches a pattern of only stars and question marks against a name, both ASCII, where each
/// character is one byte and fnmatch's widening to the locale's characters changes nothing.
/// Null for a pattern or a name that it leaves to fnmatch. A star is tried shortest first and
/// widened only when the rest fails, so the work is at most the product of the two lengths.
bool matches_plainly(std::string_view pattern, std::string_view name);

std::optional<bool> matches_simply(std::string_view pattern, std::string_view name) {
  if (!is_simple(pattern) || !is_ascii(name)) return std::nullopt;
  return matches_plainly(pattern, name);
}

/// The same, for a pattern and a name known to suit it.
bool matches_plainly(std::string_view pattern, std::string_view name) {
  if (!holds_every_word(pattern, name)) return false;
  size_t at = 0, in_name = 0;
  size_t star = pattern.npos, after_star = 0;
  while (in_name < name.size()) {
    if (at < pattern.size() && (pattern[at] == '?' || pattern[at] == name[in_name])) {
      ++at;
      ++in_name;
    } else if (at < pattern.size() && pattern[at] == '*') {
      star = at++;
      after_star = in_name;
    } else if (star != pattern.npos) {
      at = star + 1;
      in_name = ++after_star;
    } else {
      return false;
    }
  }
  while (at < pattern.size() && pattern[at] == '*') ++at;
  return at == pattern.size();
}

size_t archive_separator_in(const std::string &pattern) {
  return link_info.path_separator != 0 ? pattern.find(link_info.path_separator) : pattern.npos;
}

/// For "ARCHIVE:MEMBER". Without the member it takes all; without the archive, only plain files.
bool matches_archive_path(const std::string &pattern, size_t separator,
                          const lang_input_statement &file) {
  const quv *archive = file.handle->my_archive;
  if ((archive != nullptr) != (separator != 0)) return false;
  const std::string member = pattern.substr(separator + 1);
  return (member.empty() || name_matches(member, file.filename.data())) &&
         (archive == nullptr || name_matches(pattern.substr(0, separator), archive->filename));
}

bool file_matches(const std::string &pattern, const lang_input_statement &file) {
  const size_t separator = archive_separator_in(pattern);
  // An input's name is followed by a NUL.
  return separator != pattern.npos ? matches_archive_path(pattern, separator, file)
                                   : name_matches(pattern, file.filename.data());
}

/// Naming an archive excludes its members.
bool is_excluded(const wildcard_spec &spec, const lang_input_statement &file) {
  const quv *archive = file.handle->my_archive;
  return std::ranges::any_of(spec.exclude_name_list, [&](const std::string &pattern) {
    return file_matches(pattern, file) ||
           (archive != nullptr && archive_separator_in(pattern) == pattern.npos &&
            name_matches(pattern, archive->filename));
  });
}

/// A pattern taken apart once, for matching against the names of many sections or files; it
/// answers as `name_matches` does.
class name_pattern {
public:
  explicit name_pattern(const std::string &pattern)
      : pattern_(pattern), wild_(has_wildcards(pattern)), suffix_(literal_suffix(pattern)),
        simple_(is_simple(pattern)) {}

  /// `name` ends in a NUL.
  bool matches(std::string_view name) const {
    if (!wild_) return name == pattern_;
    // Most names that fail differ from the suffix in their last character, which is told here,
    // where the pattern is tried on each name, and the rest apart.
    if (!suffix_.empty() && (name.empty() || name.back() != suffix_.back())) return false;
    return matches_wildly(name);
  }

private:
  bool matches_wildly(std::string_view name) const;

  const std::string &pattern_;
  bool wild_;
  std::string_view suffix_;
  bool simple_;
};

bool name_pattern::matches_wildly(std::string_view name) const {
  if (!name.ends_with(suffix_)) return false;
  if (simple_ && is_ascii(name)) return matches_plainly(pattern_, name);
  return fnmatch(pattern_.c_str(), name.data(), 0) == 0;
}

void select_from_file(const lang_wild_statement &wild, const lang_input_statement *file,
                      std::vector<wild_match> &matches) {
  if (file == nullptr || file->just_syms_flag) return;
  for (quv_section *section : quv_sections(file->handle)) {
    if (wild.section_list.empty()) matches.push_back({section, file, sort_type::none});
    for (const wildcard_spec &spec : wild.section_list) {
      if (name_matches(spec.name, section->name) && !is_excluded(spec, *file)) {
        matches.push_back({section, file, spec.sorted});
      }
    }
  }
}

/// Of an archive, the members that have been loaded.
std::vector<wild_match> select_from_named_file(const lang_wild_statement &wild) {
  std::vector<wild_match> matches;
  quv *file = lookup_name(*wild.filename).handle;
  if (file == nullptr) return matches;
  if (file->format != quv_archive) {
    select_from_file(wild, statement_of(file), matches);
    return matches;
  }
  for (quv *member = nullptr; (member = quv_openr_next_archived_file(file, member)) != nullptr;) {
    select_from_file(wild, statement_of(member), matches);
  }
  return matches;
}

std::vector<wild_match> select_from_matching_files(const lang_wild_statement &wild) {
  std::vector<wild_match> matches;
  static const std::string any_file;
  const bool plain_files =
      wild.filename && archive_separator_in(*wild.filename) == std::string::npos;
  const name_pattern file_pattern(plain_files ? *wild.filename : any_file);
  for (const lang_input_statement *file : file_chain) {
    const bool chosen = !wild.filename || (plain_files ? file_pattern.matches(file->filename)
                                                       : file_matches(*wild.filename, *file));
    if (chosen) select_from_file(wild, file, matches);
  }
  return matches;
}

/// Where each run of matches in link order begins, and where the last ends; none when there are
/// more than `most` runs.
template <typename Found, typename Position>
std::optional<std::vector<size_t>> run_starts(std::span<const Found> found, Position position,
                                              size_t most) {
  std::vector<size_t> starts{0};
  for (size_t at = 1; at < found.size(); ++at) {
    if (position(found[at]) >= position(found[at - 1])) continue;
    if (starts.size() == most) return std::nullopt;
    starts.push_back(at);
  }
  starts.push_back(found.size());
  return starts;
}

/// The matches by their place in the link; those of one place keep the order in which the patterns
/// found them. Each pattern mostly finds its sections in order, so a few runs are merged; for more,
/// counting over the span of places costs less than sorting unless the pattern takes only a few
/// sections of that span.
template <typename Found, typename Position, typename Match>
std::vector<wild_match> in_link_order(std::vector<Found> &found, Position position, Match match) {
  constexpr size_t most_runs_merged = 4;
  std::vector<wild_match> matches;
  matches.reserve(found.size());
  if (const auto starts = run_starts(std::span<const Found>(found), position, most_runs_merged)) {
    // A stable merge keeps the earlier run's match first where two have one place. All but the
    // last run are merged where they lie, and the last into the result.
    const size_t last_run = starts->size() - 2;
    for (size_t run = 2; run <= last_run; ++run) {
      std::ranges::inplace_merge(found.begin(), found.begin() + (*starts)[run - 1],
                                 found.begin() + (*starts)[run], {}, position);
    }
    const auto middle = found.begin() + (*starts)[last_run];
    matches.resize(found.size());
    auto out = matches.begin();
    auto earlier = found.begin(), later = middle;
    while (earlier != middle && later != found.end())
      *out++ = match(*(position(*later) < position(*earlier) ? later++ : earlier++));
    for (; earlier != middle; ++earlier) *out++ = match(*earlier);
    for (; later != found.end(); ++later) *out++ = match(*later);
    return matches;
  }
  const auto [lowest, highest] = std::ranges::minmax(found, {}, position);
  const size_t base = position(lowest);
  const size_t span = position(highest) - base + 1;
  if (span > 16 * found.size() + 1024) {
    std::ranges::stable_sort(found, {}, position);
    for (const Found &each : found) matches.push_back(match(each));
    return matches;
  }
  std::vector<uint32_t> next(span + 1);
  for (const Found &each : found) ++next[position(each) - base + 1];
  std::partial_sum(next.begin(), next.end(), next.begin());
  matches.resize(found.size());
  for (const Found &each : found) matches[next[position(each) - base]++] = match(each);
  return matches;
}

}  // namespace

bool name_matches(const std::string &pattern, const char *name) {
  if (!has_wildcards(pattern)) return pattern == name;
  // Most names are told from a pattern such as "*crtbegin?.o" or ".text.*_unlikely", of which
  // there are many candidates, by their last characters.
  if (!std::string_view(name).ends_with(literal_suffix(pattern))) return false;
  if (const auto matched = matches_simply(pattern, name)) return *matched;
  return fnmatch(pattern.c_str(), name, 0) == 0;
}

bool names_one_file(const lang_wild_statement &wild) {
  return wild.filename && !has_wildcards(*wild.filename) &&
         archive_separator_in(*wild.filename) == std::string::npos;
}

bool unique_section_p(const quv_section *section) {
  quv *file = section->owner;
  if (link_info.relocatable && file->xvec->_quv_is_group_section(file, section)) return true;
  return std::ranges::any_of(
      script_commands.unique_sections,
      [section](const std::string &pattern) { return name_matches(pattern, section->name); });
}

namespace {

/// Mixes the name a word at a time: section names are short, and most differ only in their last
/// few characters, which the folded product carries into every bit. Only where a name is looked
/// for depends on it, never the numbers given.
size_t hash_of_name(std::string_view name) {
  constexpr uint64_t multiplier = 0x9e3779b97f4a7c15;
  constexpr size_t word_size = sizeof(uint64_t);
  const auto mix = [](uint64_t hash, uint64_t word) {
    const unsigned __int128 product = static_cast<unsigned __int128>(hash ^ word) * multiplier;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
  };
  const auto word_at = [&name](size_t at) {
    uint64_t word;
    std::memcpy(&word, name.data() + at, word_size);
    return word;
  };
  uint64_t hash = name.size() * multiplier;
  if (name.size() < word_size) {
    uint64_t word = 0;
    for (size_t at = 0; at < name.size(); ++at)
      word |= uint64_t{static_cast<unsigned char>(name[at])} << (8 * at);
    return mix(hash, word);
  }
  // The last word overlaps the one before it unless the length is a multiple of a word.
  for (size_t at = 0; at + word_size < name.size(); at += word_size) hash = mix(hash, word_at(at));
  return mix(hash, word_at(name.size() - word_size));
}

}  // namespace

wild_section_index::numbering::numbering(size_t expected) {
  size_t size = 64;
  while (size < 2 * expected) size *= 2;
  slots_ = zeroed_buffer<uint32_t>(size);
  names_.reserve(expected);
}

uint32_t wild_section_index::numbering::number_of(std::string_view name) {
  if (2 * (names_.size() + 1) > slots_.size()) grow();
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash_of_name(name) & mask;; at = (at + 1) & mask) {
    uint32_t &slot = slots_[at];
    if (slot == 0) {
      names_.push_back(name);
      slot = names_.size();
      return slot - 1;
    }
    if (names_[slot - 1] == name) return slot - 1;
  }
}

template <typename Name_of>
std::optional<uint32_t> wild_section_index::numbering::find(std::string_view name,
                                                            Name_of name_of) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash_of_name(name) & mask;; at = (at + 1) & mask) {
    const uint32_t slot = slots_[at];
    if (slot == 0) return std::nullopt;
    if (name_of(slot - 1) == name) return slot - 1;
  }
}

void wild_section_index::numbering::forget_names() { std::vector<std::string_view>().swap(names_); }

void wild_section_index::numbering::grow() {
  slots_ = zeroed_buffer<uint32_t>(2 * slots_.size());
  const size_t mask = slots_.size() - 1;
  for (uint32_t number = 0; number < names_.size(); ++number) {
    size_t at = hash_of_name(names_[number]) & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = number + 1;
  }
}

namespace {

/// The name up to and with the first dot after its first character; all of it if there is none.
/// A pattern's literal start that holds such a dot has the stem of every name that it begins.
std::optional<std::string_view> stem_of(std::string_view name) {
  const size_t dot = name.find('.', 1);
  if (dot == name.npos) return std::nullopt;
  return name.substr(0, dot + 1);
}

}  // namespace

wild_section_index::wild_section_index() {
  section_count_ = take_input_section_census().sections;
  numbers_ = numbering(section_count_);
  std::vector<uint32_t> number_at;
  std::vector<quv_section *> in_link_order;
  std::vector<file_run> files;
  files.reserve(file_chain.size());
  number_at.reserve(section_count_);
  in_link_order.reserve(section_count_);
  // Inputs made alike have the same names in the same places, which a comparison finds sooner
  // than a hash. A place whose name differed from the file before's mostly holds a name of each
  // file's own (a function's section), which only the hash finds; it is compared again once the
  // hash finds the earlier file's name there.
  struct previous_name {
    uint32_t number = 0;
    bool same = true;
  };
  std::vector<previous_name> previous_file;
  for (const lang_input_statement *file : file_chain) {
    if (file->just_syms_flag) continue;
    size_t index = 0;
    for (quv_section *section : quv_sections(file->handle)) {
      if (index == previous_file.size()) previous_file.emplace_back();
      previous_name &previous = previous_file[index++];
      // Each name numbered is a section's own, so it ends in a NUL and needs no measuring.
      if (!previous.same || previous.number >= numbers_.size() ||
          std::strcmp(numbers_[previous.number].data(), section->name) != 0) {
        const uint32_t number = numbers_.number_of(section->name);
        previous.same = number == previous.number;
        previous.number = number;
      }
      number_at.push_back(previous.number);
      in_link_order.push_back(section);
    }
    files.push_back({file, in_link_order.size()});
  }

  group_by_name(number_at, in_link_order, files);
  gather_stems();
  placed_whole_.assign(groups_.size(), false);
}

/// Each name's sections together, in link order, by counting.
void wild_section_index::group_by_name(std::span<const uint32_t> number_at,
                                       std::span<quv_section *const> in_link_order,
                                       std::span<const file_run> files) {
  groups_ = zeroed_buffer<name_group>(numbers_.size());
  for (const uint32_t number : number_at) ++groups_[number].count;
  uint32_t first = 0;
  for (uint32_t number = 0; number < groups_.size(); ++number) {
    groups_[number].name = numbers_[number];
    groups_[number].first = first;
    first += std::exchange(groups_[number].count, 0);
  }
  // The groups hold the names from here on.
  numbers_.forget_names();
  // Each place is written once below.
  sections_ = std::make_unique_for_overwrite<indexed_section[]>(number_at.size());
  indexed_count_ = number_at.size();
  files_.reserve(files.size());
  size_t position = 0;
  for (const file_run &run : files) {
    const auto file = static_cast<uint32_t>(files_.size());
    files_.push_back(run.file);
    for (; position < run.end; ++position) {
      name_group &group = groups_[number_at[position]];
      sections_[group.first + group.count++] = {in_link_order[position],
                                                static_cast<uint32_t>(position), file};
    }
  }
}

void wild_section_index::gather_stems() {
  numbering stem_numbers(64);
  // A name that begins with the last stem, if that ends in a dot, has that stem.
  std::string_view last;
  std::vector<uint32_t> *names_of_last = nullptr;
  for (uint32_t number = 0; number < groups_.size(); ++number) {
    const std::string_view name = groups_[number].name;
    if (names_of_last != nullptr && name.starts_with(last)) {
      names_of_last->push_back(number);
      continue;
    }
    const std::string_view text = stem_of(name).value_or(name);
    const uint32_t stem_number = stem_numbers.number_of(text);
    if (stem_number == stems_.size()) stems_.push_back({text, {}});
    stem &found = stems_[stem_number];
    found.names.push_back(number);
    last = found.text;
    names_of_last = last.size() > 1 && last.ends_with('.') ? &found.names : nullptr;
  }
  std::vector<entry> by_text;
  for (uint32_t number = 0; number < stems_.size(); ++number)
    by_text.push_back({stems_[number].text, nullptr, number});
  sort_by_name(by_text);
  std::vector<stem> sorted;
  sorted.reserve(stems_.size());
  for (const entry &each : by_text) sorted.push_back(std::move(stems_[each.position]));
  stems_ = std::move(sorted);
}

namespace {

/// How many characters all the names have in common, knowing that they share the first `known`.
/// One pass over a shared stem costs less than a partition for each of its characters.
size_t shared_length(std::span<const wild_section_index::entry> entries, size_t known) {
  const std::string_view model = entries.front().name;
  size_t shared = model.size();
  for (const wild_section_index::entry &each : entries) {
    const std::string_view name = each.name;
    size_t at = known;
    while (at < shared && at < name.size() && name[at] == model[at]) ++at;
    shared = at;
    if (shared == known) break;
  }
  return shared;
}

}  // namespace

/// Most names are shared by every input (".text") or differ only after a long common stem
/// (".text.function_"), which a comparison of whole names would cover again and again; this
/// partitions on one character at a time instead. A range that splits unevenly too often, or that
/// is small, is finished by comparing whole names, so no input makes the sort quadratic.
void wild_section_index::sort_by_name(std::vector<entry> &entries) {
  struct range {
    size_t begin, end, depth;
    size_t splits_left;
  };
  // The character at `depth`, or -1 past the end, which orders a name before its extensions.
  const auto character = [&entries](size_t at, size_t depth) {
    const std::string_view name = entries[at].name;
    return depth < name.size() ? static_cast<int>(static_cast<unsigned char>(name[depth])) : -1;
  };
  const auto by_name_then_position = [](size_t depth) {
    return [depth](const entry &a, const entry &b) {
      const int order = a.name.substr(depth).compare(b.name.substr(depth));
      return order != 0 ? order < 0 : a.position < b.position;
    };
  };
  constexpr size_t small_range = 16;

  std::vector<range> pending{{0, entries.size(), 0, 2 * std::bit_width(entries.size())}};
  while (!pending.empty()) {
    range part = pending.back();
    pending.pop_back();
    const auto first = entries.begin() + part.begin, last = entries.begin() + part.end;
    if (part.end - part.begin < small_range || part.splits_left == 0) {
      std::sort(first, last, by_name_then_position(part.depth));
      continue;
    }
    part.depth = shared_length(std::span(first, last), part.depth);
    const int a = character(part.begin, part.depth);
    const int b = character(part.begin + (part.end - part.begin) / 2, part.depth);
    const int c = character(part.end - 1, part.depth);
    const int pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));

    size_t below = part.begin, at = part.begin, above = part.end;
    while (at < above) {
      const int here = character(at, part.depth);
      if (here < pivot) {
        std::swap(entries[below++], entries[at++]);
      } else if (here > pivot) {
        std::swap(entries[at], entries[--above]);
      } else {
        ++at;
      }
    }
    pending.push_back({part.begin, below, part.depth, part.splits_left - 1});
    pending.push_back({above, part.end, part.depth, part.splits_left - 1});
    if (pivot < 0) {
      std::sort(entries.begin() + below, entries.begin() + above,
                [](const entry &x, const entry &y) { return x.position < y.position; });
    } else {
      pending.push_back({below, above, part.depth + 1, part.splits_left});
    }
  }
}

std::optional<uint32_t> wild_section_index::find_name(std::string_view name) const {
  return numbers_.find(name, [this](uint32_t number) { return groups_[number].name; });
}

template <typename Visit>
void wild_section_index::for_each_candidate(const std::string &pattern, Visit visit) const {
  if (!has_wildcards(pattern)) {
    if (const std::optional<uint32_t> number = find_name(pattern)) visit(groups_[*number]);
    return;
  }
  const std::string_view prefix = literal_prefix(pattern);
  if (const std::optional<std::string_view> text = stem_of(prefix)) {
    const auto found = std::ranges::lower_bound(stems_, *text, {}, &stem::text);
    if (found == stems_.end() || found->text != *text) return;
    // Every name here has the stem; the character after it tells most of them apart.
    const size_t after = text->size();
    for (const uint32_t number : found->names) {
      const std::string_view name = groups_[number].name;
      if (prefix.size() > after &&
          (name.size() <= after || name[after] != prefix[after] || !name.starts_with(prefix)))
        continue;
      visit(groups_[number]);
    }
    return;
  }
  const auto shared = std::ranges::equal_range(
      stems_, prefix, {}, [&](const stem &each) { return each.text.substr(0, prefix.size()); });
  for (const stem &each : shared) {
    for (const uint32_t number : each.names) visit(groups_[number]);
  }
}

bool wild_section_index::selects_any_name(const lang_wild_statement &wild) const {
  return std::ranges::any_of(wild.section_list, [this](const wildcard_spec &spec) {
    const name_pattern pattern(spec.name);
    bool any = false;
    for_each_candidate(spec.name,
                       [&](const name_group &group) { any = any || pattern.matches(group.name); });
    return any;
  });
}

void wild_section_index::note_last_selection_placed() {
  for (const uint32_t number : taken_whole_) placed_whole_[number] = true;
}

std::optional<std::vector<quv_section *>> wild_section_index::unplaced_sections() const {
  const input_section_census census = take_input_section_census();
  if (census.any_for_symbols_only || census.sections != section_count_) return std::nullopt;
  std::vector<const indexed_section *> found;
  for (uint32_t number = 0; number < groups_.size(); ++number) {
    if (placed_whole_[number]) continue;
    for (const indexed_section &each : sections_of(groups_[number])) {
      if (each.section->output_section == nullptr) found.push_back(&each);
    }
  }
  // Orphans mostly have one name, whose sections are in link order already.
  if (!std::ranges::is_sorted(found, {}, &indexed_section::position))
    std::ranges::sort(found, {}, &indexed_section::position);
  std::vector<quv_section *> sections;
  sections.reserve(found.size());
  for (const indexed_section *each : found) sections.push_back(each->section);
  return sections;
}

std::optional<std::vector<quv_section *>>
wild_section_index::first_sections_named(std::string_view name) const {
  if (!is_current()) return std::nullopt;
  std::vector<quv_section *> sections;
  const std::optional<uint32_t> number = find_name(name);
  if (!number) return sections;
  // An input's sections of one name come together, in its order.
  for (const indexed_section &each : sections_of(groups_[*number])) {
    if (sections.empty() || sections.back()->owner != each.section->owner)
      sections.push_back(each.section);
  }
  return sections;
}

bool wild_section_index::is_current() const {
  return take_input_section_census().sections == section_count_;
}

namespace {

/// What a selection holds on to of the room for the sections that it has found, in sections.
constexpr size_t most_found_kept = size_t{1} << 16;

}  // namespace

std::vector<wild_match> wild_section_index::select(const lang_wild_statement &wild) const {
  taken_whole_.clear();
  if (names_one_file(wild)) return select_from_named_file(wild);
  if (wild.filename || wild.section_list.empty()) {
    // Most such statements name the start-up files' sections, which few links have.
    if (!wild.section_list.empty() && !selects_any_name(wild) && is_current()) return {};
    return select_from_matching_files(wild);
  }

  std::vector<found_section> &found = found_;
  found.clear();
  if (found.capacity() == 0) found.reserve(std::min(indexed_count_, most_found_kept));
  for (const wildcard_spec &spec : wild.section_list) {
    const std::string_view rest =
        std::string_view(spec.name).substr(literal_prefix(spec.name).size());
    const bool all_match = !has_wildcards(spec.name) || rest == "*";
    const bool whole = spec.exclude_name_list.empty();
    const auto take = [&](const name_group &group) {
      if (whole) taken_whole_.push_back(&group - groups_.data());
      for (const indexed_section &candidate : sections_of(group)) {
        if (whole || !is_excluded(spec, *files_[candidate.file]))
          found.push_back({&candidate, candidate.position, spec.sorted});
      }
    };
    // Most patterns that take many names take every name that they begin, which then need no
    // matching one by one.
    if (all_match) {
      for_each_candidate(spec.name, take);
    } else {
      const name_pattern pattern(spec.name);
      for_each_candidate(spec.name, [&](const name_group &group) {
        if (pattern.matches(group.name)) take(group);
      });
    }
  }
  std::vector<wild_match> matches = in_link_order(
      found, [](const found_section &each) { return each.position; },
      [this](const found_section &each) {
        return wild_match{each.candidate->section, files_[each.candidate->file], each.sorted};
      });
  // The room that a pattern taking most of a large link has filled is given back before its
  // sections are attached, which is when the layout holds the most.
  if (found.size() > most_found_kept) std::vector<found_section>().swap(found);
  return matches;
}
