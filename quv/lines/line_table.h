// The address-to-line table of one compilation unit, made by running its line-number program.
#pragma once

#include <deque>
#include <string>

#include "formats/dwarf_line_header.h"
#include "quv/lines/address_index.h"
#include "quv/lines/debug_sections.h"

class line_table {
public:
  /// False, perhaps after a report, when the program is damaged. `comp_dir` may be null.
  bool decode(const debug_sections &sections, uint64_t offset, unsigned address_size,
              const char *comp_dir);

  /// The path of a file, by the number that the program and the unit's entries use.
  const char *file_name(uint64_t number) const;

  /// The file and line of the row that covers the address.
  std::optional<quv_source_location> find(quv_vma address) const;

  /// The addresses of each sequence of rows, as the program gave them.
  const std::vector<address_range> &covered() const { return covered_; }

private:
  struct row {
    quv_vma address = 0;
    const char *file = nullptr;
    unsigned line = 1;
    bool ends_sequence = false;
  };
  struct sequence {
    address_range range;
    std::vector<row> rows;  ///< In address order.
  };

  void add_file(const dwarf_line_file &file);
  bool run_sequence(byte_reader &program, const debug_sections &sections, unsigned address_size);
  void run_standard_opcode(uint8_t opcode, byte_reader &program, row &state) const;
  void add_sequence(std::vector<row> rows);
  void separate_sequences();

  dwarf_line_header header_;
  const char *comp_dir_ = nullptr;
  std::deque<std::string> paths_;
  std::vector<sequence> sequences_;  ///< Disjoint and in address order.
  std::vector<address_range> covered_;
};

/// The length that opens a unit. With `zero_escapes`, a zero is the upper half of a 64-bit length,
/// as big-endian producers wrote it before DWARF had a 64-bit format.
unit_length read_unit_length(byte_reader &in, bool zero_escapes);
