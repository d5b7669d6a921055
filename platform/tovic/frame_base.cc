/*
 * Turns each one-byte register frame base in the debug information into a two-byte based address
 * and corrects the numeric references that this shifts. One pass over the lines reads the
 * abbreviation tables, a second uses them to find the frame bases and the entry that each line
 * belongs to, and only then is the text written anew. The passes must run in that order, since
 * each relies on what the one before stored. If either pass meets something it can't read, the
 * caller gets the text back unchanged.
 */
#include "platform/tovic/frame_base.h"

#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr unsigned first_register_op = 0x50;  // DW_OP_reg0
constexpr unsigned first_based_op = 0x70;     // DW_OP_breg0
constexpr unsigned register_count = 32;

struct abbreviation {
  std::vector<std::pair<std::string_view, std::string_view>> attributes;  ///< name and form

  std::optional<std::string_view> form_of(std::string_view attribute) const {
    for (auto [name, form] : attributes)
      if (name == attribute) return form;
    return std::nullopt;
  }
};

using abbreviation_table = std::map<unsigned, abbreviation>;

// A line without a comment gives an empty view, which matches none of the comments that the passes
// look for.
std::string_view comment_of(std::string_view line) {
  const size_t hash = line.find('#');
  return hash == line.npos ? std::string_view() : trim(line.substr(hash + 1));
}

// Reads a decimal or 0x number that fills the text and fits in 32 bits: "0x2a" gives 42, while "42
// x" gives nothing.
std::optional<unsigned> number_in(std::string_view text) {
  text = trim(text);
  std::optional<uint64_t> value =
      consume(text, "0x") ? consume_number(text, 16) : consume_number(text);
  if (!value || !trim(text).empty() || *value > 0xffffffffu) return std::nullopt;
  return static_cast<unsigned>(*value);
}

/// The value of a `.byte` or `.4byte` line.
std::optional<unsigned> data_value(const assembly_line &line) {
  if (line.kind != line_kind::directive || (line.word != ".byte" && line.word != ".4byte"))
    return std::nullopt;
  return number_in(line.operands);
}

/// "Abbrev [N] 0xOFF:0xSIZE DW_TAG_x": the abbreviation and the offset of an entry.
std::optional<std::pair<unsigned, unsigned>> entry_header(std::string_view comment) {
  // "Abbrev [2] 0x2a:0x15 DW_TAG_subprogram" gives abbreviation 2 and offset 42; the size after
  // the colon is not used.
  if (!consume(comment, "Abbrev [")) return std::nullopt;
  const size_t close = comment.find(']');
  if (close == comment.npos) return std::nullopt;
  std::optional<unsigned> code = number_in(comment.substr(0, close));
  comment = trim_left(comment.substr(close + 1));
  const size_t colon = comment.find(':');
  std::optional<unsigned> offset =
      colon == comment.npos ? std::nullopt : number_in(comment.substr(0, colon));
  if (!code || !offset) return std::nullopt;
  return std::pair(*code, *offset);
}

// Holds views into the text it is given, not copies, so that text must outlive the object.
class frame_base_rewrite {
public:
  explicit frame_base_rewrite(std::string_view text) {
    for (std::string_view rest = text; !rest.empty();) {
      const size_t end = std::min(rest.find('\n'), rest.size());
      lines_.push_back(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }

  std::optional<std::string> run() {
    if (!read_abbreviations() || !find_frame_bases()) return std::nullopt;
    // There is an element for each unit, with or without a frame base that grows, so this is empty
    // only where no unit header was seen.
    if (grown_.empty()) return std::nullopt;
    return rewritten();
  }

private:
  enum class section { other, abbreviations, information };

  /// Which debugging section each line is in, and where each unit of either begins.
  void follow_sections(auto &&visit) {
    section current = section::other;
    for (size_t i = 0; i < lines_.size(); ++i) {
      assembly_line line = read_assembly_line(lines_[i]);
      if (line.kind == line_kind::directive &&
          (line.word == ".section" || line.word == ".text" || line.word == ".data")) {
        std::vector<std::string_view> operands = split_operands(line.operands);
        std::string_view name =
            line.word == ".section" && !operands.empty() ? operands[0] : line.word;
        section next = name == ".debug_abbrev" ? section::abbreviations
                       : name == ".debug_info" ? section::information
                                               : section::other;
        current = next;
        continue;
      }
      visit(current, i, line);
    }
  }

  bool read_abbreviations() {
    bool readable = true;
    abbreviation *current = nullptr;
    std::string_view pending_attribute;
    section previous = section::other;
    // The visitor can't stop the walk, so after a failure the flag makes it skip the lines that
    // are left.
    follow_sections([&](section in, size_t, const assembly_line &line) {
      // Each unit has its own abbreviations, in the order of the units.
      if (in == section::abbreviations && previous != section::abbreviations) {
        // A table is begun each time the abbreviation section is entered from another one; the
        // second pass pairs the tables with the units by their position.
        tables_.emplace_back();
        current = nullptr;
      }
      previous = in;
      if (in != section::abbreviations || !readable) return;
      std::string_view comment = comment_of(line.text);
      if (comment == "Abbreviation Code") {
        std::optional<unsigned> code = data_value(line);
        if (!code) return void(readable = false);
        current = &tables_.back()[*code];
      } else if (comment.starts_with("DW_AT_")) {
        pending_attribute = comment;
      } else if (comment.starts_with("DW_FORM_")) {
        // A form belongs to the attribute on the line read before it, so one without an attribute
        // or an abbreviation means the text isn't laid out as expected.
        if (!current || pending_attribute.empty()) return void(readable = false);
        // References of other sizes would have to be moved as well.
        if (comment.starts_with("DW_FORM_ref") && comment != "DW_FORM_ref4")
          return void(readable = false);
        current->attributes.emplace_back(pending_attribute, comment);
        pending_attribute = {};
      }
    });
    return readable;
  }

  bool find_frame_bases() {
    size_t unit = 0;
    const abbreviation *entry = nullptr;
    unsigned entry_offset = 0;
    bool readable = true;
    follow_sections([&](section in, size_t index, const assembly_line &line) {
      if (in != section::information || !readable) return;
      std::string_view comment = comment_of(line.text);
      if (comment.starts_with("Length of Unit")) {
        ++unit;
        grown_.emplace_back();
      } else if (std::optional<std::pair<unsigned, unsigned>> header = entry_header(comment)) {
        // Units are counted from 1 and tables from 0. An entry before the first unit header, or in
        // a unit without a table, can't be interpreted.
        if (unit == 0 || unit > tables_.size()) return void(readable = false);
        auto found = tables_[unit - 1].find(header->first);
        if (found == tables_[unit - 1].end()) return void(readable = false);
        // The pointer stays good because the tables no longer change once the first pass is over.
        entry = &found->second;
        entry_offset = header->second;
      } else if (comment == "DW_AT_frame_base" && entry) {
        if (is_register_frame_base(index, *entry)) {
          frame_bases_.push_back(index);
          // Offsets are added in the order of the text; the binary search in `moved` needs them to
          // be ascending.
          grown_.back().push_back(entry_offset);
        }
      }
      line_units_[index] = unit;
      if (entry) line_entries_[index] = entry;
    });
    return readable && !tables_.empty();
  }

  bool is_register_frame_base(size_t index, const abbreviation &entry) const {
    std::optional<std::string_view> form = entry.form_of("DW_AT_frame_base");
    if (!form || (*form != "DW_FORM_block1" && *form != "DW_FORM_exprloc") ||
        index + 1 >= lines_.size())
      return false;
    std::optional<unsigned> length = data_value(read_assembly_line(lines_[index]));
    assembly_line operation_line = read_assembly_line(lines_[index + 1]);
    std::optional<unsigned> operation = data_value(operation_line);
    // Only a single operation from 0x50 to 0x6f qualifies. A longer expression, or one that is
    // already an address, stays as it is.
    return length == 1u && operation_line.word == ".byte" && operation &&
           *operation >= first_register_op && *operation < first_register_op + register_count;
  }

  /// Where an entry of the unit now begins.
  unsigned moved(size_t unit, unsigned offset) const {
    const std::vector<unsigned> &grown = grown_[unit - 1];
    // Adds one byte for each grown entry that begins before the offset. With grown entries at 38
    // and 90, a reference to 90 becomes 91 and one to 120 becomes 122, while 38 stays, because an
    // entry grows behind its own start.
    return offset + static_cast<unsigned>(std::ranges::lower_bound(grown, offset) - grown.begin());
  }

  std::string rewritten() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (std::ranges::binary_search(frame_bases_, i)) {
        const unsigned operation = *data_value(read_assembly_line(lines_[i + 1]));
        // The length goes from 1 to 2, and the zero is the offset that a based operation takes.
        // For $sp, 0x50 + 29 = 109 becomes 0x70 + 29 = 141.
        text += concat("\t.byte\t2\t# DW_AT_frame_base\n\t.byte\t",
                       std::to_string(operation - first_register_op + first_based_op),
                       "\n\t.byte\t0\n");
        // Skips the old operation's line, which the new text replaces; `is_register_frame_base`
        // has checked that it exists.
        ++i;
        continue;
      }
      text += moved_reference(i).value_or(std::string(lines_[i]));
      text += '\n';
    }
    return text;
  }

  /// A four-byte reference to an entry, moved with the entries that grew before it.
  std::optional<std::string> moved_reference(size_t index) const {
    auto entry = line_entries_.find(index);
    if (entry == line_entries_.end()) return std::nullopt;
    std::string_view attribute = comment_of(lines_[index]);
    // The form comes from the entry's abbreviation, as the data line alone does not tell a
    // reference from another four-byte value.
    if (!attribute.starts_with("DW_AT_") || entry->second->form_of(attribute) != "DW_FORM_ref4")
      return std::nullopt;
    assembly_line line = read_assembly_line(lines_[index]);
    std::optional<unsigned> offset = data_value(line);
    if (!offset || line.word != ".4byte") return std::nullopt;
    return concat("\t.4byte\t", std::to_string(moved(line_units_.at(index), *offset)), "\t# ",
                  attribute);
  }

  std::vector<std::string_view> lines_;
  std::vector<abbreviation_table> tables_;
  std::vector<std::vector<unsigned>> grown_;  ///< For each unit, the entries whose frame base grew.
  std::vector<size_t> frame_bases_;           ///< The lines that give them, in order.
  // The number of the unit that each line of the information section is in, 0 before the first
  // header.
  std::map<size_t, size_t> line_units_;
  // Points into `tables_`; lines before the first entry have no element, and so are copied
  // unchanged.
  std::map<size_t, const abbreviation *> line_entries_;
};

}  // namespace

std::string with_address_frame_bases(std::string_view text) {
  return frame_base_rewrite(text).run().value_or(std::string(text));
}
