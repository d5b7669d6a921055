// The abbreviations of the compiler's debugging units, as its assembly text writes them.
//
// The location rewrite reads each entry of .debug_info by the abbreviation that the entry's
// header comment names ("Abbrev [N] 0xOFF:0xSIZE DW_TAG_x"), and each attribute by the comment
// beside its value; the abbreviation says the form of each attribute's value.  The codes of the
// abbreviations' attributes and forms are checked against the names in their comments, since a
// comment that named another attribute would have its values judged as that one's.

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tovic/assembly_line.h"

struct abbreviation {
  std::vector<std::pair<std::string_view, std::string_view>> attributes;  ///< name and form
  bool has_children = false;

  std::optional<std::string_view> form_of(std::string_view attribute) const {
    for (auto [name, form] : attributes)
      if (name == attribute) return form;
    return std::nullopt;
  }
};

/// One unit's abbreviations, by code.
using abbreviation_table = std::map<unsigned, abbreviation>;

/// Reads the lines of one unit's abbreviations into its table, a line at a time.
class abbreviation_reader {
public:
  explicit abbreviation_reader(abbreviation_table &table) : table_(table) {}

  /// Why the line does not read as part of an abbreviation, if it does not.
  std::optional<std::string> read(const assembly_line &line);

private:
  abbreviation_table &table_;
  abbreviation *current_ = nullptr;
  std::string_view pending_attribute_;
};

/// "Abbrev [N] 0xOFF:0xSIZE DW_TAG_x": the abbreviation and the offset of an entry.
std::optional<std::pair<unsigned, unsigned>> entry_header(std::string_view comment);

/// The directive that gives the length of a location held in a block of FORM: an expression
/// longer than a byte can count (a large array described element by element) takes two.
std::optional<std::string_view> block_length_directive(std::string_view form);
