// Reading line-number program headers and running the programs.

#include "zox/readers/dwarf/line_program.h"

#include "formats/dwarf.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/unit_header.h"

namespace {

void complain_missing_file() {
  complaint(&symfile_complaints, _(".debug_line section has line data without a file"));
}

/// The machine's registers and the subfiles it moves between.
struct line_machine {
  dwarf2_line_header &header;
  const line_program_unit &unit;
  line_table_sink *sink;

  CORE_ADDR address = 0;
  uint64_t file = 1;
  LONGEST line = 1;
  bool is_stmt = false;
  int current = -1;            ///< The sink's subfile of `file`.
  int previous = -1;           ///< The subfile that last had a row.
  bool file_included = false;  ///< `header.included` is already set for `file`.
  bool after_no_line = false;  ///< A row of line 0 was recorded, and no statement since.

  // Callers check file_in_range() first, because `file` counts from 1 and is used here unchecked
  // as an index. The flag saves rewriting the same entry on each row, so whatever changes `file`
  // must clear it.
  void include_file() {
    if (file_included) return;
    header.included[file - 1] = true;
    file_included = true;
  }

  bool file_in_range() const { return file >= 1 && file <= header.fields.files.size(); }

  // With no sink, or with a file number outside the table, `current` keeps its old value.
  void start_file() {
    if (sink && file_in_range()) current = sink->start_subfile(header, file - 1);
  }

  // `current` and `previous` are not reset to -1 here, so the first row of a later sequence can
  // still close the subfile that an earlier one left open.
  void start_sequence() {
    address = 0;
    file = 1;
    file_included = false;
    line = 1;
    is_stmt = header.fields.default_is_stmt;
    after_no_line = false;
    if (!header.fields.files.empty()) start_file();
  }

  // The file is marked as included before the sink is looked at, so a run without a sink still
  // fills `header.included`, and so do rows that are then dropped.
  void emit_row() {
    if (!file_in_range()) return complain_missing_file();
    include_file();
    // Rows that are no statement belong to the line of the statement before them, except
    // where there is none: a row of line 0 ends that line, statement or not, since the code
    // from there on belongs to no line; and the rows with a line after it, up to the next
    // statement, give their own lines again, marked as no statements, so that a step does not
    // take them for the start of a line.
    const int row_line = static_cast<int>(line);
    if (!sink || (!is_stmt && row_line != 0 && !after_no_line)) return;
    if (current != previous) {
      if (previous >= 0) sink->record_line(previous, 0, address, true);
      previous = current;
    }
    sink->record_line(current, row_line, address, is_stmt);
    if (row_line == 0) {
      after_no_line = true;
    } else if (is_stmt) {
      after_no_line = false;
    }
  }

  void end_sequence() {
    if (!file_in_range()) return complain_missing_file();
    include_file();
    if (sink) sink->record_line(current, 0, address, true);
  }

  void advance(uint64_t operation_advance) {
    address += operation_advance * header.fields.minimum_instruction_length;
  }

  enum class extended { go_on, end_of_sequence, mangled };

  extended extended_opcode(byte_reader &in) {
    uint64_t length = in.uleb128();
    // The length is checked against the bytes left before `end` is computed, so `end` stays within
    // the program. A zero length would leave no byte for the sub-opcode.
    if (in.overran() || !in.holds(length) || length == 0) return extended::mangled;
    uint64_t end = in.position() + length;
    uint8_t sub_opcode = in.u8();
    extended outcome = extended::go_on;
    switch (sub_opcode) {
    case DW_LNE_end_sequence: outcome = extended::end_of_sequence; break;
    case DW_LNE_set_address: {
      dwarf2_unit_header sizes{.addr_size = static_cast<uint8_t>(unit.addr_size),
                               .signed_addr = unit.signed_addr};
      // The offset is added only where an absolute address is set; later advances are relative and
      // carry it along.
      address = read_address(in, sizes, "") + unit.text_offset;
      break;
    }
    case DW_LNE_define_file:
      header.fields.files.push_back(read_dwarf_line_file(in));
      // `included` grows together with the file table, since include_file() indexes it by the same
      // file number.
      header.included.push_back(false);
      break;
    case DW_LNE_set_discriminator: in.seek(end); break;
    default: return extended::mangled;
    }
    // The operands must end exactly at the stated length. A set_address whose length disagrees
    // with the unit's address size therefore counts as mangled.
    return !in.overran() && in.position() == end ? outcome : extended::mangled;
  }

  /// Runs one sequence; false when the rest of the program is to be abandoned.
  bool run_sequence(byte_reader &in) {
    start_sequence();
    const auto &fields = header.fields;
    for (;;) {
      if (in.at_end()) {
        complaint(&symfile_complaints,
                  _(".debug_line section has line program sequence without an end"));
        // The open sequence is closed at the last address reached, so the rows already recorded
        // still get an end.
        end_sequence();
        return true;
      }
      uint8_t op = in.u8();
      if (op >= fields.opcode_base) {
        // A special opcode moves address and line at once and emits a row. With an opcode base of
        // 13, line base -5 and line range 14, opcode 75 gives 62: the address advances by 62 / 14
        // = 4 units and the line by -5 + 62 % 14 = 1.
        const int adjusted = op - fields.opcode_base;
        advance(adjusted / fields.line_range);
        line += fields.line_base + adjusted % fields.line_range;
        emit_row();
        continue;
      }
      switch (op) {
      case DW_LNS_extended_op:
        switch (extended_opcode(in)) {
        case extended::go_on: break;
        case extended::end_of_sequence: end_sequence(); return true;
        case extended::mangled:
          complaint(&symfile_complaints, _("mangled .debug_line section"));
          return false;
        }
        break;
      case DW_LNS_copy: emit_row(); break;
      case DW_LNS_advance_pc: advance(in.uleb128()); break;
      case DW_LNS_advance_line: line += in.sleb128(); break;
      case DW_LNS_set_file:
        file = in.uleb128();
        file_included = false;
        if (file_in_range()) {
          previous = current;
          start_file();
        } else {
          complain_missing_file();
        }
        break;
      case DW_LNS_set_column: in.uleb128(); break;
      case DW_LNS_negate_stmt: is_stmt = !is_stmt; break;
      case DW_LNS_set_basic_block: break;
      // This is the address advance of special opcode 255, without its line change or row.
      case DW_LNS_const_add_pc: advance((255 - fields.opcode_base) / fields.line_range); break;
      // Unlike the other advances, this operand is not scaled by the minimum instruction length.
      case DW_LNS_fixed_advance_pc: address += in.u16(); break;
      default:
        // An unknown standard opcode is skipped by reading as many LEB128 operands as the header
        // declares for it. `op` lies between 1 and opcode_base - 1 here.
        for (unsigned i = 0; i < fields.standard_opcode_lengths[op - 1]; ++i) in.uleb128();
        break;
      }
    }
  }
};

}  // namespace

std::string_view dwarf2_line_header::directory_of(const dwarf_line_file &file) const {
  // An index outside the table names no directory.
  if (file.directory == 0 || file.directory > fields.directories.size()) return {};
  return fields.directories[file.directory - 1];
}

// `index` counts from 0, unlike the program's file numbers, and must be within the table.
// Directory "/usr/include" and name "stdio.h" give "/usr/include/stdio.h"; an absolute name, or
// one without a directory, is returned as it is.
std::string dwarf2_line_header::file_path(size_t index) const {
  const dwarf_line_file &file = fields.files[index];
  std::string_view directory = directory_of(file);
  if (file.name.starts_with('/') || directory.empty()) return std::string(file.name);
  std::string path(directory);
  path += '/';
  path += file.name;
  return path;
}

std::optional<dwarf2_line_header> dwarf_decode_line_header(byte_span section, byte_order order,
                                                           uint64_t offset,
                                                           unsigned unit_initial_length_size) {
  if (section.empty()) {
    complaint(&symfile_complaints, _("missing .debug_line section"));
    return std::nullopt;
  }
  // Testing the offset first keeps the unsigned subtraction from wrapping.
  if (offset >= section.size() || section.size() - offset <= 4) {
    complaint(&symfile_complaints, _("statement list doesn't fit in .debug_line section"));
    return std::nullopt;
  }
  byte_reader in(section, order, offset);
  initial_length length = read_initial_length(in);
  if (length.size != unit_initial_length_size) {
    complaint(&symfile_complaints, _("intermixed 32-bit and 64-bit DWARF sections"));
  }
  if (in.overran() || length.length > in.remaining()) {
    complaint(&symfile_complaints, _("statement list doesn't fit in .debug_line section"));
    return std::nullopt;
  }
  // The sub-reader ends where this unit's data ends, so neither the header nor the program can run
  // into the next unit.
  byte_reader unit = in.take(length.length);
  dwarf2_line_header header;
  header.initial_length_size = length.size;
  header.order = order;
  header.fields = read_dwarf_line_header(unit, length.size == 4 ? offset_format::dwarf32
                                                                : offset_format::dwarf64);
  if (unit.overran()) {
    complaint(&symfile_complaints,
              _("line number info header doesn't fit in `.debug_line' section"));
    return std::nullopt;
  }
  // The machine divides by the line range and indexes operand counts by opcode - 1, so zero values
  // must not reach it.
  if (header.fields.line_range == 0 || header.fields.opcode_base == 0) {
    complaint(&symfile_complaints,
              _("line number program header has a line range of %d and an opcode base of %d"),
              header.fields.line_range, header.fields.opcode_base);
    return std::nullopt;
  }
  header.program = unit.rest();
  header.included.assign(header.fields.files.size(), false);
  return header;
}

// `sink` may be null, in which case the run only updates `header`: its `included` flags and any
// files the program defines. When a sequence is mangled the rest is abandoned, but rows already
// given to the sink stay there.
void dwarf_decode_lines(dwarf2_line_header &header, const line_program_unit &unit,
                        line_table_sink *sink) {
  line_machine machine{header, unit, sink};
  byte_reader in(header.program, header.order);
  while (!in.at_end()) {
    if (!machine.run_sequence(in)) return;
  }
}
