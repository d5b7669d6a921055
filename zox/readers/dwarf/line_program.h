// Line-number programs of ".debug_line".
//
// The state machine runs in two modes.  Expanding a unit, it hands a line table to a
// `line_table_sink` for each source file; in the partial pass it records nothing and only notes
// which files the rows name, so that a header file gets its own include table.  Rows whose
// is_stmt is clear are not recorded.  A header that would make the machine divide by zero or
// index outside its tables is refused with a complaint: the unit then has no lines.

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/dwarf_line_header.h"
#include "zox/base/defs.h"

struct dwarf2_line_header {
  dwarf_line_header fields;  ///< Its `files` grow with DW_LNE_define_file.
  unsigned initial_length_size = 4;
  byte_order order = byte_order::big;
  byte_span program;  ///< From just after the file names to the end of the unit.
  /// Set when a row names the file; parallel to `fields.files`.
  std::vector<bool> included;

  /// The include directory of a file entry (from 1), or empty for none.
  std::string_view directory_of(const dwarf_line_file &file) const;
  /// "DIR/NAME" for a relative name with a directory, else the name.
  std::string file_path(size_t index) const;
};

/// Reads the header at `offset`; nothing, with a complaint, when it is missing, truncated or
/// unusable.  `unit_initial_length_size` is that of the unit whose program it is.
std::optional<dwarf2_line_header> dwarf_decode_line_header(byte_span section, byte_order order,
                                                           uint64_t offset,
                                                           unsigned unit_initial_length_size);

/// Where an expansion puts its lines.  Subfiles are the sink's own numbers: two file entries with
/// the same name may share one.
class line_table_sink {
public:
  virtual ~line_table_sink() = default;
  /// Makes the subfile of the file entry (from 0) current, and returns its number.
  virtual int start_subfile(const dwarf2_line_header &header, size_t file_index) = 0;
  /// Line 0 ends a run of the subfile at that address. `is_stmt` is false for a row that takes
  /// a line on again after code of no line without beginning a statement.
  virtual void record_line(int subfile, int line, CORE_ADDR address, bool is_stmt) = 0;
};

struct line_program_unit {
  int addr_size = 4;
  bool signed_addr = false;
  CORE_ADDR text_offset = 0;  ///< Added to every DW_LNE_set_address.
};

/// Runs the program; with a null sink only `header.included` is filled.
void dwarf_decode_lines(dwarf2_line_header &header, const line_program_unit &unit,
                        line_table_sink *sink);
