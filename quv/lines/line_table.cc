#include "quv/lines/line_table.h"

#include "formats/dwarf.h"
#include "pallum/files.h"
#include "pallum/text.h"
#include "quv/core/intl.h"

unit_length read_unit_length(byte_reader &in, bool zero_escapes) {
  const unit_length length = in.initial_length();
  if (zero_escapes && length.length == 0 && length.format == offset_format::dwarf32) {
    return {in.u32(), offset_format::dwarf64};
  }
  return length;
}

bool line_table::decode(const debug_sections &sections, uint64_t offset, unsigned address_size,
                        const char *comp_dir) {
  std::optional<byte_reader> in = sections.line.read_at(offset);
  if (!in) return false;
  const unit_length length = read_unit_length(*in, address_size == 8);
  byte_reader program = in->take(length.length);
  header_ = read_dwarf_line_header(program, length.format);
  if (program.overran() || header_.line_range == 0 || header_.opcode_base == 0) {
    return quv_fail(quv_error_bad_value);
  }

  comp_dir_ = comp_dir;
  for (const dwarf_line_file &file : header_.files) add_file(file);
  while (!program.at_end()) {
    if (!run_sequence(program, sections, address_size)) return false;
  }
  separate_sequences();
  return !program.overran() || quv_fail(quv_error_bad_value);
}

void line_table::add_file(const dwarf_line_file &file) {
  std::string path(file.name);
  if (!is_absolute_path(path) && file.directory - 1 < header_.directories.size()) {
    path = concat(header_.directories[file.directory - 1], "/", path);
  }
  if (!is_absolute_path(path) && comp_dir_ != nullptr) path = concat(comp_dir_, "/", path);
  paths_.push_back(std::move(path));
}

const char *line_table::file_name(uint64_t number) const {
  if (number - 1 < paths_.size()) return paths_[number - 1].c_str();
  if (number != 0)
    _quv_error_handler(_("Dwarf Error: mangled line number section (bad file number)."));
  return "<unknown>";
}

bool line_table::run_sequence(byte_reader &program, const debug_sections &sections,
                              unsigned address_size) {
  std::vector<row> rows;
  row state{.file = paths_.empty() ? nullptr : file_name(1)};
  while (!program.at_end() && !state.ends_sequence) {
    const uint8_t opcode = program.u8();
    if (opcode >= header_.opcode_base) {
      const unsigned step = opcode - header_.opcode_base;
      state.address += step / header_.line_range * header_.minimum_instruction_length;
      state.line += header_.line_base + step % header_.line_range;
      rows.push_back(state);
    } else if (opcode == DW_LNS_copy) {
      rows.push_back(state);
    } else if (opcode != DW_LNS_extended_op) {
      run_standard_opcode(opcode, program, state);
    } else {
      program.uleb128();  // the length, which the operands of each known opcode imply
      switch (program.u8()) {
      case DW_LNE_end_sequence:
        state.ends_sequence = true;
        rows.push_back(state);
        break;
      case DW_LNE_set_address: state.address = sections.read_address(program, address_size); break;
      case DW_LNE_define_file: add_file(read_dwarf_line_file(program)); break;
      case DW_LNE_set_discriminator: program.uleb128(); break;
      default: return dwarf_error(_("Dwarf Error: mangled line number section."));
      }
    }
  }
  if (!rows.empty()) add_sequence(std::move(rows));
  return true;
}

void line_table::run_standard_opcode(uint8_t opcode, byte_reader &program, row &state) const {
  constexpr unsigned last_special_opcode = 255;
  const quv_vma unit = header_.minimum_instruction_length;
  switch (opcode) {
  case DW_LNS_advance_pc: state.address += program.uleb128() * unit; break;
  case DW_LNS_advance_line: state.line += static_cast<unsigned>(program.sleb128()); break;
  case DW_LNS_set_file: state.file = file_name(program.uleb128()); break;
  case DW_LNS_set_column: program.uleb128(); break;
  case DW_LNS_negate_stmt:
  case DW_LNS_set_basic_block: break;
  case DW_LNS_const_add_pc:
    state.address += (last_special_opcode - header_.opcode_base) / header_.line_range * unit;
    break;
  case DW_LNS_fixed_advance_pc: state.address += program.u16(); break;
  default:
    for (unsigned left = header_.standard_opcode_lengths[opcode - 1]; left > 0; --left) {
      program.uleb128();
    }
  }
}

void line_table::add_sequence(std::vector<row> rows) {
  const bool ended = rows.back().ends_sequence;
  std::ranges::stable_sort(rows, {}, &row::address);
  const address_range range{rows.front().address, rows.back().address};
  if (ended) covered_.push_back(range);
  sequences_.push_back({range, std::move(rows)});
}

/// Drops the sequences that lie inside another, and trims those that overlap one.
void line_table::separate_sequences() {
  std::ranges::stable_sort(sequences_, [](const sequence &a, const sequence &b) {
    return a.range.low != b.range.low ? a.range.low < b.range.low : a.range.high > b.range.high;
  });
  std::vector<sequence> kept;
  for (sequence &next : sequences_) {
    if (!kept.empty()) {
      if (next.range.high <= kept.back().range.high) continue;
      next.range.low = std::max(next.range.low, kept.back().range.high);
    }
    kept.push_back(std::move(next));
  }
  sequences_ = std::move(kept);
}

std::optional<quv_source_location> line_table::find(quv_vma address) const {
  const auto found = std::ranges::upper_bound(sequences_, address, {},
                                              [](const sequence &s) { return s.range.high; });
  if (found == sequences_.end() || !found->range.holds(address)) return std::nullopt;
  // Of several rows at one address the last counts.
  const row &covering =
      *std::prev(std::ranges::upper_bound(found->rows, address, {}, &row::address));
  if (covering.ends_sequence) return std::nullopt;
  return quv_source_location{.file = covering.file, .line = covering.line};
}
