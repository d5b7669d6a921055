#include "platform/tovic/moved_locations.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/epilogue_locations.h"
#include "platform/tovic/intermediate_line.h"
#include "platform/tovic/line_edits.h"
#include "platform/tovic/location_expression.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

/// A span of code by instruction counts from the start of the text: [first, end).
struct code_span {
  size_t first, end;
  std::string_view first_label, end_label;
  register_mask registers;
};

class move_clipper {
public:
  move_clipper(std::string_view text, const std::vector<moved_span> &spans)
      : lines_(lines_of(text)) {
    count_instructions();
    for (const moved_span &span : spans) {
      const auto one = places_.find(span.at_new_place), other = places_.find(span.at_old_place);
      if (one == places_.end() || other == places_.end() || one->second == other->second)
        continue;
      const bool forward = one->second < other->second;
      const auto &from = forward ? *one : *other, &to = forward ? *other : *one;
      spans_.push_back({from.second, to.second, from.first, to.first, span.registers});
    }
    std::ranges::sort(spans_, {}, &code_span::first);
  }

  std::string run(std::string_view text) {
    if (spans_.empty()) return std::string(text);
    std::string_view section;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      if (std::optional<std::string_view> switched = section_switched_to(line)) {
        section = *switched;
        continue;
      }
      if (section == ".debug_loc" && comment_of(line.text) == "Loc expr size") list_entry(i, line);
    }
    if (edits_.empty()) return std::string(text);
    return with_edits(lines_, {}, edits_);
  }

private:
  /// Where each label stands, as the number of instructions before it.
  void count_instructions() {
    size_t count = 0;
    for (std::string_view text : lines_) {
      const assembly_line line = read_assembly_line(text);
      if (line.kind == line_kind::instruction) ++count;
      if (line.kind == line_kind::label) places_.emplace(label_name(line.word), count);
    }
  }

  /// An entry, cut where a span of a register that it reads overlaps its range.
  void list_entry(size_t index, const assembly_line &line) {
    const std::optional<list_entry_text> entry = read_list_entry(lines_, index, line);
    if (!entry) return;
    const auto from = places_.find(entry->start_label), to = places_.find(entry->end_label);
    if (from == places_.end() || to == places_.end()) return;
    const register_mask read =
        registers_located_by(entry->items).value_or(register_mask().set());
    // The parts of the range that no span of its registers overlaps.
    struct part {
      size_t first, end;
      std::optional<std::string_view> first_label, end_label;  ///< None: the entry's own.
    };
    std::vector<part> parts{{from->second, to->second, std::nullopt, std::nullopt}};
    bool cut = false;
    for (const code_span &span : spans_) {
      if ((span.registers & read).none()) continue;
      part &last = parts.back();
      if (span.end <= last.first || span.first >= last.end) continue;
      cut = true;
      const part after{span.end, last.end, span.end_label, last.end_label};
      last.end = span.first;
      last.end_label = span.first_label;
      if (last.end <= last.first) parts.pop_back();
      if (after.first < after.end) parts.push_back(after);
      if (parts.empty()) break;
    }
    if (!cut) return;
    std::string body;
    for (size_t i = index; i <= entry->items.back().line; ++i) body += concat(lines_[i], "\n");
    std::string text;
    for (const part &kept : parts) {
      text += kept.first_label ? address_with_label(entry->start, *kept.first_label)
                               : concat(lines_[index - 2], "\n");
      text += kept.end_label ? address_with_label(entry->end, *kept.end_label)
                             : concat(lines_[index - 1], "\n");
      text += body;
    }
    edits_[index - 2] = {entry->items.back().line - index + 3, text};
  }

  std::vector<std::string_view> lines_;
  std::map<std::string_view, size_t> places_;
  std::vector<code_span> spans_;  ///< By where they begin.
  line_edits edits_;
};

}  // namespace

std::string with_locations_clipped_at_moves(std::string_view text,
                                            const std::vector<moved_span> &spans) {
  return move_clipper(text, spans).run(text);
}
