// One compilation unit of DWARF 2 or 3, as far as line lookups need it.
//
// At first only the header and the unit's own entry are read. The line table, the functions and the
// variables are read when a lookup first comes to the unit.
#pragma once

#include <deque>
#include <map>

#include "formats/dwarf_abbreviations.h"
#include "quv/lines/line_table.h"

struct unit_function {
  const char *name = nullptr;
  quv_source_location declared;
  quv_source_location called;  ///< For an inlined copy.
  const unit_function *caller = nullptr;
  quv_vma first_range_size = 0;
  const quv_section *section = nullptr;  ///< Of the first symbol that was matched to it.
};

/// A variable with a name, a file and a static location.
struct unit_variable {
  const char *name = nullptr;
  quv_source_location declared;
  quv_vma address = 0;
  const quv_section *section = nullptr;  ///< Of the first symbol that was matched to it.
};

class comp_unit;

/// What the units of one file share.
struct unit_context {
  debug_sections sections;
  std::map<uint64_t, dwarf_abbreviation_table> abbreviations;  ///< By offset.
  std::map<uint64_t, const comp_unit *> units;                 ///< Those read, by offset.
};

class comp_unit {
public:
  /// The unit starts at `start` of the information; `in` is past its length and ends with it.
  comp_unit(unit_context &context, size_t start, offset_format format, byte_reader in)
      : context_(context), start_(start), format_(format), children_(in) {}

  bool read_header();

  /// Reads the rest, once. A unit for which this fails is of no use.
  bool prepare();
  bool is_prepared() const { return state_ != state::unprepared; }

  /// What the unit's own entry says that it covers.
  const std::vector<address_range> &ranges() const { return ranges_; }
  const line_table &lines() const { return lines_; }
  std::vector<unit_variable> &variables() { return variables_; }

  /// The innermost function at the address; given a symbol, among those that it may stand for.
  unit_function *find_function(quv_vma address, const quv_symbol *symbol = nullptr);

private:
  enum class state { unprepared, ready, failed };

  struct attribute {
    dwarf_attribute_code name;
    dwarf_form_code form;
    uint64_t number = 0;
    const char *text = nullptr;  ///< Null for an empty string too.
    byte_span block;
  };

  /// Collects the address attributes of one entry.
  struct entry_addresses {
    address_range pc;
    std::vector<address_range> ranges;
  };

  const dwarf_abbreviation *find_abbreviation(uint64_t number) const;
  attribute read_attribute(byte_reader &in, dwarf_attribute_spec spec) const;
  void note_addresses(const attribute &value, entry_addresses &addresses) const;
  void read_range_list(uint64_t offset, std::vector<address_range> &ranges) const;
  const char *name_of_referenced_entry(const attribute &reference, int depth) const;

  void read_own_entry(const dwarf_abbreviation &shape);
  bool scan_entries();
  unit_function &read_function(byte_reader &in, const dwarf_abbreviation &shape);
  void read_variable(byte_reader &in, const dwarf_abbreviation &shape);

  unit_context &context_;
  size_t start_;
  offset_format format_;
  byte_reader children_;
  unsigned version_ = 0;
  unsigned address_size_ = 0;
  const dwarf_abbreviation_table *abbreviations_ = nullptr;
  const char *comp_dir_ = nullptr;
  std::optional<uint64_t> line_offset_;
  quv_vma base_address_ = 0;
  std::vector<address_range> ranges_;

  state state_ = state::unprepared;
  line_table lines_;
  std::deque<unit_function> functions_;
  address_index function_ranges_;
  std::vector<unit_variable> variables_;
};
