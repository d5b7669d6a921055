#include "platform/tovic/moved_locations.h"

#include "formats/dwarf.h"
#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/debug_abbreviations.h"
#include "platform/tovic/epilogue_locations.h"
#include "platform/tovic/intermediate_line.h"
#include "platform/tovic/line_edits.h"
#include "platform/tovic/location_expression.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

namespace {

/// A span of code by instruction counts from the start of the text: [first, end).
struct code_span {
  size_t first, end;
  std::string_view first_label, end_label;
  register_mask registers;
};

/// A moved instruction, by the lines of its labels.
struct moved_instruction {
  size_t at_line, was_line;
  std::string_view at, past;
  std::optional<size_t> own_row;  ///< The line of the row that the rewrite gave it.
  /// Whether that row is for no line of the source: a stop there shows the line in force, so the
  /// instruction joins the scopes where it now stands.
  bool lineless = false;
  bool rescoped = false;  ///< Given back to a scope that it left, or taken out of one it entered.
  bool kept_out = false;  ///< Not given back to a scope that it left.
};

/// A range of code by the labels of its ends, as the text gives it.
struct label_range {
  std::string_view first, end;
};

class move_clipper {
public:
  move_clipper(std::string_view text, const std::vector<moved_span> &spans)
      : lines_(lines_of(text)) {
    count_instructions();
    for (const moved_span &span : spans) {
      const auto at = places_.find(span.at), past = places_.find(span.past),
                 was = places_.find(span.was);
      if (at == places_.end() || past == places_.end() || was == places_.end()) continue;
      const std::optional<size_t> own = own_row_after(label_lines_[at->first]);
      moved_.push_back({label_lines_[at->first], label_lines_[was->first], at->first, past->first,
                        own, own && row_line(lines_[*own]) == 0});
      if (span.registers.none()) continue;
      // Moved down, the register holds its old value from where the instruction was up to past
      // it; moved up, its new one from past it up to where it was.
      const bool down = was->second <= at->second;
      const auto &from = down ? *was : *past, &to = down ? *past : *was;
      if (from.second < to.second)
        spans_.push_back({from.second, to.second, from.first, to.first, span.registers});
    }
    std::ranges::sort(spans_, {}, &code_span::first);
  }

  std::string run(std::string_view text) {
    if (moved_.empty()) return std::string(text);
    // A range list is read whole from its label on; the lines it holds are passed over.
    size_t next_unread = 0;
    std::string_view previous;
    for_each_line_in_sections(
        lines_, [&](std::string_view section, size_t i, const assembly_line &line) {
          // Each unit has its own abbreviations, in the order of the units.
          if (section == ".debug_abbrev" && previous != section) {
            tables_.emplace_back();
            abbreviations_.emplace_back();
            readers_.emplace_back(abbreviations_.back());
          }
          previous = section;
          if (i < next_unread) return;
          const std::string_view comment = comment_of(line.text);
          if (section == ".debug_abbrev") {
            abbreviation_line(i, line);
            readers_.back().read(line);
          }
          if (section == ".debug_info" && comment.starts_with("Length of Unit")) ++units_;
          if (section == ".debug_info" && comment == "DWARF version number")
            versions_.push_back(number_in(line.operands).value_or(0));
          if (section == ".debug_info" && comment.starts_with("Abbrev [")) entry_header_line(i);
          if (section == ".debug_info" && comment == "End Of Children Mark" && !holders_.empty())
            holders_.pop_back();
          if (section == ".debug_info" && comment == "DW_AT_location") fixed_location(i);
          if (section == ".debug_info" && comment == "DW_AT_ranges" && entry_line_)
            range_list_owners_.emplace(label_name(line.operands), *entry_line_);
          if (section == ".debug_loc" && comment == "Loc expr size") list_entry(i, line);
          if (section == ".debug_ranges" && line.kind == line_kind::label)
            next_unread = range_list(i + 1);
          if (section == ".debug_info" && comment == "DW_AT_low_pc") low_and_high(i);
        });
    hide_falsified_locations();
    add_abbreviations();
    show_rescoped_lines();
    if (edits_.empty()) return std::string(text);
    std::string result = with_edits(lines_, {}, edits_);
    if (!added_ranges_.empty())
      result += concat("\t.section\t.debug_ranges,\"\",@progbits\n", added_ranges_);
    return result;
  }

private:
  /// Where each label stands, as the number of instructions before it, and its line; a name
  /// given to a label by `.set` (a function's first address) stands where that label does.
  void count_instructions() {
    std::vector<size_t> before(lines_.size());
    size_t count = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
      before[i] = count;
      if (read_assembly_line(lines_[i]).kind == line_kind::instruction) ++count;
    }
    label_lines_ = label_lines(lines_);
    for (const auto &[name, line] : label_lines_) places_.emplace(name, before[line]);
  }

  /// The row that the rewrite gave a moved instruction right after its label.
  std::optional<size_t> own_row_after(size_t label) const {
    if (label + 1 >= lines_.size()) return std::nullopt;
    const assembly_line row = read_assembly_line(lines_[label + 1]);
    if (row.kind != line_kind::directive || row.word != ".loc") return std::nullopt;
    return label + 1;
  }

  /// The line that a `.loc` line names.
  static long row_line(std::string_view text) {
    const std::vector<std::string_view> words = split(trim(read_assembly_line(text).operands), ' ');
    return words.size() < 2 ? 0 : signed_number(words[1]).value_or(0);
  }

  /// A debugger shows a stop in the line of the last row that starts a statement, and a moved
  /// instruction's own row starts none, so that stepping does not stop at it.  A moved
  /// instruction given back to its own scope, or placed past an end of a scope since that row,
  /// could then be shown in a line of another scope than its own: its row starts a statement,
  /// and after it a row starts the statement in force there, as it did before, while the rows
  /// that follow keep whether they start statements.
  void show_rescoped_lines() {
    std::vector<std::optional<std::string>> in_force(moved_.size());
    std::map<size_t, size_t> moved_at;  // by the line of its label
    for (size_t m = 0; m < moved_.size(); ++m)
      if (moved_[m].own_row && !moved_[m].lineless) moved_at.emplace(moved_[m].at_line, m);
    for_each_statement([&](size_t i, const std::optional<std::string> &statement,
                           bool scope_may_differ) {
      const auto found = moved_at.find(i);
      if (found == moved_at.end()) return;
      const moved_instruction &moved = moved_[found->second];
      const std::string_view own = lines_[*moved.own_row];
      // Where the line in force is its own, a stop there shows the line it belongs to.
      if (!moved.kept_out &&
          ((!moved.rescoped && !scope_may_differ) || (statement && same_line(*statement, own)))) {
        moved_at.erase(found);
      } else {
        in_force[found->second] = statement;
      }
    });
    for (const auto &[label, m] : moved_at) {
      const moved_instruction &moved = moved_[m];
      // Kept out of its own scope, it shows the line of the code that follows it there.
      std::optional<std::string> shown;
      if (moved.kept_out) {
        shown = next_statement_after(line_of(moved.past));
        if (!shown) continue;
      }
      const std::string_view own = shown ? *shown : lines_[*moved.own_row];
      edits_[*moved.own_row] = {1, concat(own.substr(0, own.rfind("is_stmt ")), "is_stmt 1\n")};
      const size_t past = line_of(moved.past);
      std::string after = concat(lines_[past], "\n");
      if (in_force[m]) after += concat(*in_force[m], "\n");
      // The first row after it took whether it starts a statement from the moved one's.
      std::optional<size_t> next_row;
      for (size_t i = past + 1; i < lines_.size() && !next_row; ++i) {
        const assembly_line line = read_assembly_line(lines_[i]);
        if (line.kind == line_kind::instruction) break;
        if (line.kind == line_kind::directive && line.word == ".loc") next_row = i;
      }
      if (!next_row) {
        if (in_force[m])
          after += concat(in_force[m]->substr(0, in_force[m]->rfind("is_stmt 1")), "is_stmt 0\n");
      } else if (!contains(lines_[*next_row], "is_stmt") && !edits_.contains(*next_row)) {
        edits_[*next_row] = {1, concat(lines_[*next_row], " is_stmt 0\n")};
      }
      edits_[past] = {1, after};
    }
  }

  /// Calls `visit(index, statement, scope_may_differ)` for each line with the last row before it
  /// that starts a statement, as a row of its own, and whether the end of a block or call lies
  /// between that row and the line, or no instruction but moved ones does: a row that the next
  /// row at its address hid, such as a function's first, may stand for another scope than its own.
  template <class visitor>
  void for_each_statement(visitor &&visit) const {
    std::vector<bool> moved_here(lines_.size());
    for (const moved_instruction &moved : moved_)
      for (size_t i = moved.at_line; i < line_of(moved.past); ++i) moved_here[i] = true;
    std::optional<std::string> statement;
    bool statements = true;
    bool scope_may_differ = false, instruction_since = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      visit(i, statement, scope_may_differ || !instruction_since);
      const assembly_line line = read_assembly_line(lines_[i]);
      if (line.kind == line_kind::instruction && !moved_here[i]) instruction_since = true;
      if (line.kind == line_kind::label && scope_labels_.contains(label_name(line.word)))
        scope_may_differ = true;
      if (line.kind != line_kind::directive || line.word != ".loc") continue;
      if (contains(line.operands, "is_stmt 0")) statements = false;
      if (contains(line.operands, "is_stmt 1")) statements = true;
      if (!statements) continue;
      statement = statement_row(line.operands);
      scope_may_differ = instruction_since = false;
    }
  }

  /// The first row of the compiler's own after `index` and before the next instruction that stays,
  /// as a row that starts a statement.
  std::optional<std::string> next_statement_after(size_t index) const {
    for (size_t i = index + 1; i < lines_.size(); ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      const std::string_view name = line.kind == line_kind::label ? label_name(line.word) : "";
      if (name.starts_with(".Lmoved") && name.ends_with("_at")) {
        // Past another moved instruction.
        const std::string past = concat(name.substr(0, name.size() - 3), "_past");
        if (!known(past)) return std::nullopt;
        i = line_of(past);
        continue;
      }
      if (line.kind == line_kind::instruction) return std::nullopt;
      if (line.kind == line_kind::directive && line.word == ".loc" && row_line(lines_[i]) != 0)
        return statement_row(line.operands);
    }
    return std::nullopt;
  }

  /// Whether two `.loc` lines name the same line of the same file.
  static bool same_line(std::string_view one, std::string_view other) {
    auto file_and_line = [](std::string_view text) {
      std::vector<std::string_view> words = split(trim(read_assembly_line(text).operands), ' ');
      if (words.size() > 2) words.resize(2);
      return words;
    };
    return file_and_line(one) == file_and_line(other);
  }

  /// A row for the same place as the `.loc` line's operands that starts a statement.
  static std::string statement_row(std::string_view operands) {
    std::vector<std::string_view> words;
    for (std::string_view word : split(trim(operands), ' '))
      if (!trim(word).empty()) words.push_back(trim(word));
    std::string row = "\t.loc\t";
    size_t i = 0;
    for (; i < words.size() && i < 3 && signed_number(words[i]); ++i)
      row += concat(i ? " " : "", words[i]);
    for (; i + 1 < words.size(); ++i)
      if (words[i] == "discriminator") row += concat(" discriminator ", words[i + 1]);
    return row + " is_stmt 1";
  }

  /// Whether the instruction stands inside the range, before its move or after it.
  bool contains_old(const label_range &range, const moved_instruction &moved) const {
    return line_of(range.first) < moved.was_line && moved.was_line < line_of(range.end);
  }
  bool contains_new(const label_range &range, const moved_instruction &moved) const {
    return line_of(range.first) < moved.at_line && moved.at_line < line_of(range.end);
  }
  size_t line_of(std::string_view label) const { return label_lines_.find(label)->second; }
  bool known(std::string_view label) const { return label_lines_.contains(label); }
  size_t place_of(std::string_view label) const { return places_.find(label)->second; }

  /// A list of ranges from `first` on: each moved instruction that it covers at its new place
  /// but not at its old one is cut out of it, and each that it covers only at its old place is
  /// added; the line after the list.
  size_t range_list(size_t first) {
    std::optional<size_t> owner;
    if (first > 0)
      if (auto found =
              range_list_owners_.find(label_name(read_assembly_line(lines_[first - 1]).word));
          found != range_list_owners_.end())
        owner = found->second;
    std::vector<label_range> ranges;
    size_t i = first;
    for (; i + 1 < lines_.size(); i += 2) {
      const assembly_line start = read_assembly_line(lines_[i]),
                          end = read_assembly_line(lines_[i + 1]);
      if ((start.word != ".4byte" && start.word != ".8byte") || end.word != start.word)
        return i;  // not a list that can be read: left as it is
      if (trim(start.operands) == "0" && trim(end.operands) == "0") break;
      const label_range range{label_name(start.operands.substr(0, start.operands.find('-'))),
                              label_name(end.operands.substr(0, end.operands.find('-')))};
      if (!known(range.first) || !known(range.end)) return i + 2;
      ranges.push_back(range);
      scope_labels_.insert(range.first);
      scope_labels_.insert(range.end);
    }
    if (i + 1 >= lines_.size() || ranges.empty()) return i;
    if (owner) scope_code_[*owner] = ranges;
    const assembly_line form = read_assembly_line(lines_[first]);
    // Whether an instruction was in the scope is a matter of the compiler's ranges: a hole cut for
    // one moved in may leave none of a range where another moved out from.
    const std::vector<label_range> compiled = ranges;
    bool changed = false;
    for (moved_instruction &moved : moved_) {
      if (moved.lineless) continue;
      const bool was_in = std::ranges::any_of(
          compiled, [&](const label_range &range) { return contains_old(range, moved); });
      const auto now_in = std::ranges::find_if(
          ranges, [&](const label_range &range) { return contains_new(range, moved); });
      if (was_in == (now_in != ranges.end())) continue;
      if (was_in && !may_gain_code(owner)) {
        moved.kept_out = true;
        continue;
      }
      if (was_in) gained_.insert(*owner);
      changed = true;
      moved.rescoped = true;
      if (was_in) {
        ranges.push_back({moved.at, moved.past});
        continue;
      }
      const label_range after{moved.past, now_in->end};
      now_in->end = moved.at;
      if (place_of(now_in->first) >= place_of(now_in->end)) ranges.erase(now_in);
      if (place_of(after.first) < place_of(after.end)) ranges.push_back(after);
    }
    if (!changed) return i + 2;
    std::string text;
    for (const label_range &range : ranges)
      text += concat(address_with_label(form, range.first),
                     address_with_label(read_assembly_line(lines_[first + 1]), range.end));
    edits_[first] = {i - first, text};
    return i + 2;
  }

  /// A block or inlined call given by its first address at `index` and its end on the next line,
  /// as an address or a length from the first: a moved instruction at an end of it that belongs
  /// to it only at its old place, or only at its new one, moves that end.
  void low_and_high(size_t index) {
    if (index + 1 >= lines_.size() || comment_of(lines_[index + 1]) != "DW_AT_high_pc") return;
    const assembly_line low = read_assembly_line(lines_[index]);
    const assembly_line high = read_assembly_line(lines_[index + 1]);
    label_range range{label_name(low.operands),
                      label_name(high.operands.substr(0, high.operands.find('-')))};
    const size_t minus = high.operands.find('-');
    const bool length = minus != std::string_view::npos;
    if (!known(range.first) || !known(range.end) ||
        (length && label_name(high.operands.substr(minus + 1)) != range.first))
      return;
    if (entry_line_) scope_code_[*entry_line_] = {range};
    scope_labels_.insert(range.first);
    scope_labels_.insert(range.end);
    const label_range compiled = range;
    std::vector<moved_instruction *> inside;  ///< Moved into its middle, or out of it.
    std::vector<moved_instruction *> ends;    ///< Moved at an end of it.
    for (moved_instruction &moved : moved_) {
      if (moved.lineless) continue;
      const bool was_in = contains_old(compiled, moved), now_in = contains_new(compiled, moved);
      if (was_in == now_in) continue;
      if (was_in && !may_gain_code(entry_line_)) {
        moved.kept_out = true;
        continue;
      }
      if (was_in) gained_.insert(*entry_line_);
      const size_t at = place_of(moved.at), past = place_of(moved.past);
      if (was_in && past == place_of(range.first)) {
        range.first = moved.at;
      } else if (was_in && at == place_of(range.end)) {
        range.end = moved.past;
      } else if (now_in && at == place_of(range.first)) {
        range.first = moved.past;
      } else if (now_in && past == place_of(range.end)) {
        range.end = moved.at;
      } else {
        inside.push_back(&moved);
        continue;
      }
      ends.push_back(&moved);
    }
    if (!inside.empty() && as_range_list(index, range, inside)) {
      for (moved_instruction *moved : inside) moved->rescoped = true;
      for (moved_instruction *moved : ends) moved->rescoped = true;
      return;
    }
    if (ends.empty()) return;
    for (moved_instruction *moved : ends) moved->rescoped = true;
    edits_[index] = {2, concat("\t", low.word, "\t", range.first, "\t# DW_AT_low_pc\n\t", high.word,
                               "\t", range.end, length ? concat("-", range.first) : "",
                               "\t# DW_AT_high_pc\n")};
  }

  /// Gives the block or inlined call whose first address is at `index` a list of ranges in place
  /// of its two addresses: `range` with a hole for each moved instruction of `inside` that now
  /// stands in it but belongs elsewhere, and a range for each that belongs to it but moved out.
  /// Its entry takes a copy of its abbreviation with the first address made its entry pc and the
  /// end's attribute the list's offset, of the same sizes, so that no offset moves: a reader that
  /// finds a first address takes the scope for the range it begins, and would miss the list.
  /// False where that cannot be done.
  bool as_range_list(size_t index, const label_range &range,
                     const std::vector<moved_instruction *> &inside) {
    const assembly_line low = read_assembly_line(lines_[index]);
    const assembly_line high = read_assembly_line(lines_[index + 1]);
    const std::optional<std::string_view> ranges_form = offset_form(high.word);
    if (!entry_line_ || units_ == 0 || units_ > tables_.size() || !ranges_form ||
        (low.word != ".4byte" && low.word != ".8byte"))
      return false;
    const assembly_line header = read_assembly_line(lines_[*entry_line_]);
    const std::optional<std::pair<unsigned, unsigned>> entry =
        entry_header(comment_of(header.text));
    abbreviation_table_text &table = tables_[units_ - 1];
    if (!entry || header.word != ".byte" || number_in(header.operands) != entry->first ||
        !table.codes.contains(entry->first) || !table.end)
      return false;
    auto [copy, fresh] = table.copies.try_emplace(entry->first, table.highest + 1);
    // A code past 127 takes two bytes of LEB128 and would move what follows.
    if (fresh && (copy->second > 127 ||
                  !copy_abbreviation(table, entry->first, copy->second, *ranges_form))) {
      table.copies.erase(copy);
      return false;
    }
    if (fresh) ++table.highest;
    std::vector<label_range> pieces{range};
    for (const moved_instruction *moved : inside) {
      if (!contains_new(range, *moved)) {
        pieces.push_back({moved->at, moved->past});
        continue;
      }
      auto holder = std::ranges::find_if(
          pieces, [&](const label_range &piece) { return contains_new(piece, *moved); });
      if (holder == pieces.end()) continue;
      const label_range after{moved->past, holder->end};
      holder->end = moved->at;
      pieces.push_back(after);
    }
    std::erase_if(pieces, [&](const label_range &piece) {
      return place_of(piece.first) >= place_of(piece.end);
    });
    std::ranges::sort(pieces, {}, [&](const label_range &piece) { return place_of(piece.first); });
    const std::string name = concat(".Lmoved_ranges", std::to_string(++range_lists_));
    // A base of zero first, so that the addresses are the labels themselves.
    added_ranges_ += concat(name, ":\n\t", low.word, "\t-1\n\t", low.word, "\t0\n");
    for (const label_range &piece : pieces)
      added_ranges_ +=
          concat("\t", low.word, "\t", piece.first, "\n\t", low.word, "\t", piece.end, "\n");
    added_ranges_ += concat("\t", low.word, "\t0\n\t", low.word, "\t0\n");
    const std::string code = std::to_string(copy->second);
    const std::string_view comment = comment_of(header.text);
    edits_[*entry_line_] = {1, concat("\t.byte\t", code, "\t# Abbrev [", code,
                                      comment.substr(comment.find(']')), "\n")};
    edits_[index] = {2, concat("\t", low.word, "\t", low.operands, "\t# DW_AT_entry_pc\n\t",
                               high.word, "\t", name, "\t# DW_AT_ranges\n")};
    return true;
  }

  /// Whether the block or call whose entry begins at `entry` may be given back an instruction that
  /// moved out of it: not where the entry, or that of a scope that holds it, cannot be read.  A
  /// variable of the scope that has one location for the whole scope would then be claimed where
  /// the instruction now stands; such a location is hidden.
  bool may_gain_code(std::optional<size_t> entry) {
    if (!entry || units_ == 0 || units_ > abbreviations_.size()) return false;
    if (auto known = gains_.find(*entry); known != gains_.end()) return known->second;
    // A scope inside one that may not gain code may not either, or it would lie outside it.
    if (auto holder = holder_of_.find(*entry);
        holder != holder_of_.end() && !contains(comment_of(lines_[holder->second]), "subprogram") &&
        !may_gain_code(holder->second)) {
      gains_.emplace(*entry, false);
      return false;
    }
    const abbreviation_table &table = abbreviations_[units_ - 1];
    bool may = false;
    size_t depth = 0;
    for (size_t i = *entry; i < lines_.size(); ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      if (section_switched_to(line)) break;
      const std::string_view comment = comment_of(line.text);
      if (comment == "End Of Children Mark") {
        if (depth <= 1) {
          may = true;
          break;
        }
        --depth;
        continue;
      }
      if (!comment.starts_with("Abbrev [")) continue;
      const std::optional<std::pair<unsigned, unsigned>> header = entry_header(comment);
      const auto form = header ? table.find(header->first) : table.end();
      if (form == table.end()) break;
      if (form->second.has_children) {
        ++depth;
      } else if (depth == 0) {
        may = true;  // a scope of no variables
        break;
      }
    }
    gains_.emplace(*entry, may);
    return may;
  }

  /// The form of a list's offset as long as a unit's end address or length written by `word`.
  std::optional<std::string_view> offset_form(std::string_view word) const {
    const unsigned version = units_ && units_ <= versions_.size() ? versions_[units_ - 1] : 0;
    if (version < 2 || version > 4) return std::nullopt;
    if (word == ".4byte") return version == 4 ? "DW_FORM_sec_offset" : "DW_FORM_data4";
    if (word == ".8byte" && version < 4) return "DW_FORM_data8";
    return std::nullopt;
  }

  /// Where a unit's abbreviations lie: the first line of each, by its code, and the line that
  /// ends them; and the copies made of them, by the code copied.
  struct abbreviation_table_text {
    std::map<unsigned, size_t> codes;
    std::optional<size_t> end;
    unsigned highest = 0;
    std::map<unsigned, unsigned> copies;
    std::map<unsigned, unsigned> hidden_copies;  ///< Without their locations.
    std::string added;
  };

  /// A variable whose one location holds over its whole scope.
  struct fixed_variable {
    size_t entry, scope;  ///< The lines of their entries' headers.
    size_t location;      ///< The line of the location's length.
    register_mask registers;
    size_t unit;
  };

  /// Notes the entry that begins at `index`, and the scope that holds it.
  void entry_header_line(size_t index) {
    entry_line_ = index;
    const std::optional<std::pair<unsigned, unsigned>> header =
        entry_header(comment_of(lines_[index]));
    entry_holder_ = holders_.empty() ? std::nullopt : std::optional<size_t>(holders_.back());
    if (entry_holder_) holder_of_.emplace(index, *entry_holder_);
    if (!header || units_ == 0 || units_ > abbreviations_.size()) return;
    const abbreviation_table &table = abbreviations_[units_ - 1];
    if (auto form = table.find(header->first); form != table.end() && form->second.has_children)
      holders_.push_back(index);
  }

  /// A variable's one location for its whole scope, read from the lines of its expression after
  /// `index`: the registers that it names.
  void fixed_location(size_t index) {
    if (!entry_line_ || !entry_holder_ || units_ == 0 || units_ > abbreviations_.size()) return;
    const std::optional<std::pair<unsigned, unsigned>> header =
        entry_header(comment_of(lines_[*entry_line_]));
    const abbreviation_table &table = abbreviations_[units_ - 1];
    const auto form = header ? table.find(header->first) : table.end();
    if (form == table.end()) return;
    const std::optional<std::string_view> location = form->second.form_of("DW_AT_location");
    if (!location || *location == "DW_FORM_sec_offset" || *location == "DW_FORM_data4" ||
        *location == "DW_FORM_data8")
      return;
    const std::optional<unsigned> length = number_in(read_assembly_line(lines_[index]).operands);
    std::vector<unsigned> bytes;
    for (size_t i = index + 1; length && i < lines_.size() && bytes.size() < *length; ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      const std::optional<unsigned> byte = number_in(line.operands);
      if (line.word != ".byte" || !byte) break;
      bytes.push_back(*byte);
    }
    // An address of static storage names no register.
    if (!bytes.empty() && bytes.front() == DW_OP_addr) return;
    if (bytes.empty() && index + 1 < lines_.size() &&
        number_in(read_assembly_line(lines_[index + 1]).operands) == DW_OP_addr)
      return;
    register_mask named = registers_named_by(bytes);
    if (!length || bytes.size() < *length) named.set();  // an expression not read: any register
    if (named.any()) fixed_.push_back({*entry_line_, *entry_holder_, index, named, units_ - 1});
  }

  /// The registers that the bytes of an expression name: every register where an operation is
  /// not one of those that name one or none.
  static register_mask registers_named_by(std::span<const unsigned> bytes) {
    register_mask named;
    auto skip_leb = [&](size_t &i) {
      while (i < bytes.size() && (bytes[i] & 0x80)) ++i;
      ++i;
    };
    for (size_t i = 0; i < bytes.size();) {
      const unsigned op = bytes[i++];
      if (op >= DW_OP_reg0 && op <= DW_OP_reg31) {
        named.set(op - DW_OP_reg0);
      } else if (op >= DW_OP_breg0 && op <= DW_OP_breg31) {
        named.set(op - DW_OP_breg0);
        skip_leb(i);
      } else if (op == DW_OP_piece || op == DW_OP_fbreg || op == DW_OP_constu ||
                 op == DW_OP_consts || op == DW_OP_plus_uconst) {
        skip_leb(i);  // the frame's base does not move
      } else if (!(op >= DW_OP_lit0 && op <= DW_OP_lit31) && op != DW_OP_stack_value) {
        named.set();
        break;
      }
    }
    return named;
  }

  /// A variable located in one register over its whole scope shows another value where a moved
  /// instruction changes that register inside the scope, or where the scope is given back an
  /// instruction that moved out of it, and its location cannot be cut as an
  /// entry of a list can: its entry takes a copy of its abbreviation in which the location is an
  /// attribute that no debugger reads, of the same size, and it shows as optimized out.
  void hide_falsified_locations() {
    for (const fixed_variable &variable : fixed_) {
      // A variable of no scope of code, such as a unit's, is one of static storage.
      const auto code = scope_code_.find(variable.scope);
      if (code == scope_code_.end()) continue;
      bool falsified = gained_.contains(variable.scope);
      for (const code_span &span : spans_) {
        if (falsified) break;
        if ((span.registers & variable.registers).none()) continue;
        falsified = std::ranges::any_of(code->second, [&](const label_range &range) {
          return span.first < place_of(range.end) && place_of(range.first) < span.end;
        });
      }
      if (falsified) hide_location(variable);
    }
  }

  void hide_location(const fixed_variable &variable) {
    if (variable.unit >= tables_.size()) return;
    abbreviation_table_text &table = tables_[variable.unit];
    const assembly_line header = read_assembly_line(lines_[variable.entry]);
    const std::optional<std::pair<unsigned, unsigned>> entry =
        entry_header(comment_of(header.text));
    if (!entry || header.word != ".byte" || number_in(header.operands) != entry->first ||
        !table.codes.contains(entry->first) || !table.end || edits_.contains(variable.entry))
      return;
    auto [copy, fresh] = table.hidden_copies.try_emplace(entry->first, table.highest + 1);
    if (fresh &&
        (copy->second > 127 || !copy_without_location(table, entry->first, copy->second))) {
      table.hidden_copies.erase(copy);
      return;
    }
    if (fresh) ++table.highest;
    const std::string code = std::to_string(copy->second);
    const std::string_view comment = comment_of(header.text);
    edits_[variable.entry] = {1, concat("\t.byte\t", code, "\t# Abbrev [", code,
                                        comment.substr(comment.find(']')), "\n")};
    const assembly_line length = read_assembly_line(lines_[variable.location]);
    edits_[variable.location] = {
        1, concat("\t", length.word, "\t", length.operands, "\t# DW_AT_hi_user\n")};
  }

  /// Copies the abbreviation `code` under `copy`, its location made an attribute of a code that
  /// no debugger reads.
  bool copy_without_location(abbreviation_table_text &table, unsigned code, unsigned copy) {
    std::string text = concat("\t.byte\t", std::to_string(copy), "\t# Abbreviation Code\n");
    bool replaced = false;
    for (size_t i = table.codes.at(code) + 1; i < lines_.size(); ++i) {
      const std::string_view comment = comment_of(lines_[i]);
      if (comment == "Abbreviation Code" || comment == "EOM(3)") return false;
      if (comment == "DW_AT_location") {
        // DW_AT_hi_user, in two bytes of LEB128.
        text += "\t.ascii\t\"\\377\\177\"\t# DW_AT_hi_user\n";
        replaced = true;
        continue;
      }
      text += concat(lines_[i], "\n");
      if (comment == "EOM(2)") break;
    }
    if (!replaced) return false;
    table.added += text;
    return true;
  }

  void abbreviation_line(size_t index, const assembly_line &line) {
    abbreviation_table_text &table = tables_.back();
    const std::string_view comment = comment_of(line.text);
    if (comment == "Abbreviation Code") {
      if (std::optional<unsigned> code = leb_value(line)) {
        table.codes.emplace(*code, index);
        table.highest = std::max(table.highest, *code);
      }
    } else if (comment == "EOM(3)") {
      table.end = index;
    }
  }

  /// Copies the abbreviation `code` under `copy`, its first address made its entry pc and its
  /// end address a list's offset.
  bool copy_abbreviation(abbreviation_table_text &table, unsigned code, unsigned copy,
                         std::string_view ranges_form) {
    std::string text = concat("\t.byte\t", std::to_string(copy), "\t# Abbreviation Code\n");
    bool replaced = false, entry = false;
    for (size_t i = table.codes.at(code) + 1; i < lines_.size(); ++i) {
      const std::string_view comment = comment_of(lines_[i]);
      if (comment == "Abbreviation Code" || comment == "EOM(3)") return false;
      if (comment == "DW_AT_low_pc") {
        text += concat("\t.byte\t", std::to_string(DW_AT_entry_pc), "\t# DW_AT_entry_pc\n");
        entry = true;
        continue;
      }
      if (comment == "DW_AT_high_pc" && i + 1 < lines_.size()) {
        const unsigned form = ranges_form == "DW_FORM_data4"   ? DW_FORM_data4
                              : ranges_form == "DW_FORM_data8" ? DW_FORM_data8
                                                               : DW_FORM_sec_offset;
        text += concat("\t.byte\t", std::to_string(DW_AT_ranges), "\t# DW_AT_ranges\n\t.byte\t",
                       std::to_string(form), "\t# ", ranges_form, "\n");
        replaced = true;
        ++i;
        continue;
      }
      text += concat(lines_[i], "\n");
      if (comment == "EOM(2)") break;
    }
    if (!replaced || !entry) return false;
    table.added += text;
    return true;
  }

  /// Puts the copied abbreviations at the end of their units' tables.
  void add_abbreviations() {
    for (const abbreviation_table_text &table : tables_)
      if (!table.added.empty())
        edits_[*table.end] = {1, concat(table.added, lines_[*table.end], "\n")};
  }

  /// An entry, cut where a span of a register that it reads overlaps its range.
  void list_entry(size_t index, const assembly_line &line) {
    const std::optional<list_entry_text> entry = read_list_entry(lines_, index, line);
    if (!entry) return;
    const auto from = places_.find(entry->start_label), to = places_.find(entry->end_label);
    if (from == places_.end() || to == places_.end()) return;
    const register_mask read = registers_located_by(entry->items).value_or(register_mask().set());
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
  std::map<std::string, size_t, std::less<>> places_;
  std::map<std::string, size_t, std::less<>> label_lines_;
  std::vector<moved_instruction> moved_;
  std::vector<code_span> spans_;  ///< By where they begin.
  line_edits edits_;
  std::vector<abbreviation_table_text> tables_;
  std::deque<abbreviation_table> abbreviations_;  ///< Of each unit, read as the entries read them.
  std::deque<abbreviation_reader> readers_;
  std::map<std::string_view, size_t, std::less<>> range_list_owners_;  ///< Entries, by list.
  std::map<size_t, bool> gains_;        ///< Whether each scope may gain code, by its entry's line.
  std::vector<size_t> holders_;         ///< The entries that hold the one being read.
  std::map<size_t, size_t> holder_of_;  ///< The entry that holds each, by their lines.
  std::optional<size_t> entry_holder_;  ///< That holds the entry being read.
  std::map<size_t, std::vector<label_range>> scope_code_;  ///< By the line of the scope's entry.
  std::vector<fixed_variable> fixed_;
  std::set<size_t>
      gained_;  ///< The scopes given back a moved instruction, by their entries' lines.
  std::set<std::string_view, std::less<>> scope_labels_;  ///< The ends of blocks and calls.
  size_t units_ = 0;                  ///< Of .debug_info, up to the line being read.
  std::vector<unsigned> versions_;    ///< Of each unit.
  std::optional<size_t> entry_line_;  ///< The header of the entry being read.
  size_t range_lists_ = 0;
  std::string added_ranges_;
};

}  // namespace

std::string with_debugging_kept_at_moves(std::string_view text,
                                         const std::vector<moved_span> &spans) {
  return move_clipper(text, spans).run(text);
}
