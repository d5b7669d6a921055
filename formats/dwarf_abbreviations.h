// The abbreviation tables of ".debug_abbrev", which give the shape of each debugging entry.

#pragma once

#include "formats/dwarf.h"
#include "pallum/byte_reader.h"

#include <unordered_map>
#include <vector>

struct dwarf_attribute_spec {
  dwarf_attribute_code name;
  dwarf_form_code form;
};

struct dwarf_abbreviation {
  uint64_t number = 0;
  dwarf_tag_code tag{};
  bool has_children = false;
  std::vector<dwarf_attribute_spec> attributes;
};

class dwarf_abbreviation_table {
public:
  /// Reads up to the closing 0 or the end of the section. A number that comes again also ends the
  /// table, and is left unread: some producers start the next table without closing the last.
  explicit dwarf_abbreviation_table(byte_reader &in);

  /// Null when there is no such number.
  const dwarf_abbreviation *find(uint64_t number) const;

  /// In the order of the section.
  const std::vector<dwarf_abbreviation> &entries() const { return entries_; }

private:
  std::vector<dwarf_abbreviation> entries_;
  /// The positions of those entries that are not numbered 1, 2, 3... in order.
  std::unordered_map<uint64_t, size_t> irregular_;
};
