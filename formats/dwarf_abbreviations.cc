/*
 * Reads one abbreviation table into a vector, in section order, and looks numbers up in it. An
 * entry whose number is its position plus one is found by indexing; the others go through a map
 * from number to position, which stays empty for a table numbered 1, 2, 3...
 */
#include "formats/dwarf_abbreviations.h"

namespace {

dwarf_abbreviation read_abbreviation(byte_reader &in, uint64_t number) {
  dwarf_abbreviation entry{.number = number,
                           .tag = static_cast<dwarf_tag_code>(in.uleb128()),
                           .has_children = in.u8() != DW_CHILDREN_no};
  for (;;) {
    const dwarf_attribute_spec spec{static_cast<dwarf_attribute_code>(in.uleb128()),
                                    static_cast<dwarf_form_code>(in.uleb128())};
    // The closing pair is two zeros, and both have been consumed by now, so the reader stands at
    // the next entry.
    if (spec.name == 0) return entry;
    entry.attributes.push_back(spec);
  }
}

}  // namespace

dwarf_abbreviation_table::dwarf_abbreviation_table(byte_reader &in) {
  while (!in.at_end()) {
    const size_t start = in.position();
    const uint64_t number = in.uleb128();
    if (number == 0) return;
    if (find(number)) {
      in.seek(start);
      return;
    }
    // The size is taken before the entry is added, so it is the new entry's position. With the
    // numbers 1, 5, 3, only 5 goes into the map, at position 1.
    if (number != entries_.size() + 1) irregular_.emplace(number, entries_.size());
    entries_.push_back(read_abbreviation(in, number));
  }
}

const dwarf_abbreviation *dwarf_abbreviation_table::find(uint64_t number) const {
  // For number 0 the subtraction wraps to the largest value and fails the bound. The second test
  // rejects a position held by an entry with another number.
  if (number - 1 < entries_.size() && entries_[number - 1].number == number) {
    return &entries_[number - 1];
  }
  const auto found = irregular_.find(number);
  return found == irregular_.end() ? nullptr : &entries_[found->second];
}
