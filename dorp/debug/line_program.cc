// Writing the line table as a DWARF 2 line-number program.

#include <algorithm>

#include "dorp/debug/dwarf_line.h"
#include "dorp/debug/dwarf_output.h"
#include "dorp/debug/line_table.h"
#include "dorp/debug/prefix_map.h"
#include "dorp/directives/data.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "formats/dwarf.h"
#include "pallum/leb128.h"

namespace {

constexpr int line_program_version = 2;
constexpr uint8_t minimum_instruction_length = 1;
constexpr uint8_t default_is_stmt = 1;
// With line_range, this lets special opcodes cover line deltas from -5 to 8.
constexpr int line_base = -5;
constexpr int line_range = 14;
constexpr int opcode_base = 13;
// Has one entry for each standard opcode, so its contents must keep step with opcode_base.
constexpr uint8_t standard_opcode_lengths[opcode_base - 1] = {0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1};
/// The address advance of DW_LNS_const_add_pc.
constexpr uint64_t constant_advance = (UINT8_MAX - opcode_base) / line_range;

/// In place of a line delta.
constexpr int64_t end_of_sequence = INT64_MAX;

/// The shortest opcodes that advance the line and the address, and add a row.
class line_advance {
public:
  // Sizing a frag and filling it both build one of these, so they agree as long as the deltas are
  // the same.
  line_advance(int64_t line_delta, uint64_t address_delta) {
    if (line_delta == end_of_sequence) {
      end_sequence(address_delta);
    } else {
      add_row(line_delta, address_delta);
    }
  }

  byte_span bytes() const { return {bytes_, size_}; }
  int size() const { return size_; }

private:
  void put(uint8_t byte) { bytes_[size_++] = byte; }

  void put(dwarf_line_opcode_code opcode, const leb128 &operand) {
    put(opcode);
    for (const uint8_t byte : operand.bytes()) put(byte);
  }

  void end_sequence(uint64_t address_delta) {
    if (address_delta == constant_advance) {
      put(DW_LNS_const_add_pc);
    } else {
      put(DW_LNS_advance_pc, leb128(address_delta, false));
    }
    // The length of 1 covers just the opcode that follows.
    put(DW_LNS_extended_op, leb128(1, false));
    put(DW_LNE_end_sequence);
  }

  void add_row(int64_t line_delta, uint64_t address_delta) {
    // A line delta outside the special range gets an opcode of its own and counts as zero from
    // then on.
    const bool is_far_line = line_delta < line_base || line_delta >= line_base + line_range;
    if (is_far_line) put(DW_LNS_advance_line, leb128(std::exchange(line_delta, 0), true));
    if (line_delta == 0 && address_delta == 0) return put(DW_LNS_copy);

    // For line delta 2 this is 13 + 2 + 5 = 20, with a reach of (255 - 20) / 14 = 16. Address
    // delta 4 gives 20 + 14 * 4 = 76. Address delta 20 takes DW_LNS_const_add_pc for 17 and then
    // 20 + 14 * 3 = 62. Address delta 40 needs DW_LNS_advance_pc, after which 20 moves the line
    // and adds the row.
    const uint8_t special = opcode_base + line_delta - line_base;
    const uint64_t reach = (UINT8_MAX - special) / line_range;
    if (address_delta <= reach) {
      put(special + line_range * address_delta);
    } else if (address_delta <= reach + constant_advance) {
      put(DW_LNS_const_add_pc);
      // The subtraction cannot wrap: the reach is 16 or 17, so the address delta is at least 17
      // here.
      put(special + line_range * (address_delta - constant_advance));
    } else {
      put(DW_LNS_advance_pc, leb128(address_delta, false));
      put(is_far_line ? uint8_t{DW_LNS_copy} : special);
    }
  }

  // The longest case is two opcodes with operands, for the line and the address, and one byte that
  // adds the row. put does not check the bound.
  uint8_t bytes_[2 * (1 + leb128::max_size) + 1];
  uint8_t size_ = 0;
};

/// A row can lie a little before the previous one, when the back end has moved an instruction.
/// The program cannot go backwards, so such a row shares the previous address.
uint64_t forward_only(int64_t distance) { return std::max<int64_t>(distance, 0); }

// The frag carries the line delta in fr_var_offset and the address distance in fr_var_symbol, as
// sequence_writer::advance stored them.
line_advance advance_of(const frag *fragment) {
  return {fragment->fr_var_offset, forward_only(resolve_symbol_value(fragment->fr_var_symbol))};
}

void emit_operation(dwarf_line_opcode_code opcode, uint64_t operand) {
  frag_append_1_char(opcode);
  emit_uleb128(operand);
}

void emit_extended_opcode(dwarf_line_extended_opcode_code opcode, size_t operand_size) {
  // The length counts the extended opcode too, so a four-byte address gives 5.
  emit_operation(DW_LNS_extended_op, 1 + operand_size);
  frag_append_1_char(opcode);
}

/// Writes the rows of one section.
class sequence_writer {
public:
  explicit sequence_writer(quv_section *section) : section_(section) {}

  void write(const line_row &row) {
    // The registers go first, because the opcodes from advance add the row with whatever the
    // registers hold by then.
    write_changed_registers(row.location);
    const code_position position =
        row.label ? code_position{row.label->sy_frag, S_GET_VALUE(row.label)} : row.position;
    // Only the first row sets an absolute address; later ones are relative to position_.
    if (!position_) {
      emit_extended_opcode(DW_LNE_set_address, mips_dwarf2_addr_size());
      emit_address(row.label ? row.label : label_at(section_, position), mips_dwarf2_addr_size());
      position_ = position;
    }
    advance(static_cast<int32_t>(row.location.line - state_.line), position);
    state_ = row.location;
  }

  // At least one row must have been written, since advance reads position_ without a test.
  void finish() { advance(end_of_sequence, end_of_section(section_)); }

private:
  // Registers that keep their value from row to row are written only on a change. The
  // discriminator and the last three flags hold for a single row, so they are written whenever
  // they are set.
  void write_changed_registers(const line_location &row) const {
    if (row.file != state_.file) emit_operation(DW_LNS_set_file, row.file);
    if (row.column != state_.column) emit_operation(DW_LNS_set_column, row.column);
    if (row.discriminator != 0) {
      emit_extended_opcode(DW_LNE_set_discriminator, uleb128_size(row.discriminator));
      emit_uleb128(row.discriminator);
    }
    if (row.isa != state_.isa) emit_operation(DW_LNS_set_isa, row.isa);
    if (row.is_stmt != state_.is_stmt) frag_append_1_char(DW_LNS_negate_stmt);
    if (row.basic_block) frag_append_1_char(DW_LNS_set_basic_block);
    if (row.prologue_end) frag_append_1_char(DW_LNS_set_prologue_end);
    if (row.epilogue_begin) frag_append_1_char(DW_LNS_set_epilogue_begin);
  }

  void advance(int64_t line_delta, code_position to) {
    const code_position from = *position_;
    // If the gap between the frags is already fixed, the final opcodes can be written now. If not,
    // the distance is left to relaxation.
    if (const std::optional<int64_t> gap = frag_offset_fixed_p(from.fragment, to.fragment)) {
      const int64_t distance = *gap + to.offset - from.offset;
      frag_append(line_advance(line_delta, forward_only(distance)).bytes());
      // position_ must stay where the program's address is. After rows at 32 and then 28, a row at
      // 36 advances by 4, not by 8.
      if (distance < 0) return;
    } else {
      // The largest distance there can be gives the most bytes the frag may need.
      const int longest = line_advance(line_delta, UINT64_MAX).size();
      as_symbol *distance =
          make_expr_symbol(difference_expression(label_at(section_, to), label_at(section_, from)));
      frag_var(FT_DWARF_LINE, longest, longest, 0, distance, line_delta, nullptr);
    }
    position_ = to;
  }

  quv_section *section_;
  // Its defaults must equal the initial registers of a sequence, including default_is_stmt,
  // because only differences from them are written.
  line_location state_;
  std::optional<code_position> position_;
};

void write_parameters() {
  constexpr uint8_t parameters[] = {minimum_instruction_length, default_is_stmt,
                                    static_cast<uint8_t>(line_base), line_range, opcode_base};
  frag_append(parameters);
  frag_append(standard_opcode_lengths);
}

void write_file_tables(const line_table &table) {
  // Entry 0 stands for no directory and is left out, which makes the first one written number 1.
  for (const std::string &directory : std::span(table.directories).subspan(1)) {
    // An empty name would end the list.
    const std::string mapped = remap_debug_filename(directory);
    emit_c_string(mapped.empty() ? "." : mapped);
  }
  frag_append_1_char(0);

  for (size_t number = 1; number < table.files.size(); ++number) {
    const std::optional<line_file> &file = table.files[number];
    if (!file) {
      as_bad(_("unassigned file number %ld"), static_cast<long>(number));
      continue;
    }
    emit_c_string(file->name);
    emit_uleb128(file->directory);
    emit_uleb128(0);  // modification time
    emit_uleb128(0);  // size
  }
  frag_append_1_char(0);
}

}  // namespace

code_position start_of_section(const quv_section *section) {
  return {seg_info(section)->si_frchains.begin()->second.frch_first_frag, 0};
}

code_position end_of_section(const quv_section *section) {
  const frchain &last = seg_info(section)->si_frchains.rbegin()->second;
  return {last.frch_last_frag,
          static_cast<uint64_t>(last.frch_next_free - last.frch_last_frag->fr_bytes)};
}

as_symbol *label_at(quv_section *section, code_position position) {
  return symbol_compact_temp(section, position.offset, position.fragment);
}

quv_section *write_line_program(const line_table &table) {
  quv_section *output = enter_debug_section(".debug_line");
  const dwarf2_format format = mips_dwarf2_format(output);
  length_field unit(format);
  emit_number(line_program_version, 2);

  length_field header(dwarf_offset_size(format));
  write_parameters();
  write_file_tables(table);
  // Closed before the first sequence, as this length covers only the parameters and the file
  // tables, while the unit's length runs to the end.
  header.close();

  // Each section is a sequence of its own, with its subsections in ascending order, so that
  // addresses mostly move forward.
  for (const auto &[section, subsections] : table.sections) {
    sequence_writer sequence(section);
    for (const auto &[number, rows] : subsections) {
      for (const line_row &row : rows) sequence.write(row);
    }
    sequence.finish();
  }
  unit.close();
  return output;
}

int dwarf2dbg_estimate_size_before_relax(frag *fragment) {
  // The subtype holds the current size, by which the conversion later extends the fixed part.
  return fragment->fr_subtype = advance_of(fragment).size();
}

int dwarf2dbg_relax_frag(frag *fragment) {
  const int old_size = fragment->fr_subtype;
  return dwarf2dbg_estimate_size_before_relax(fragment) - old_size;
}

void dwarf2dbg_convert_frag(frag *fragment) {
  std::ranges::copy(advance_of(fragment).bytes(), fragment->fr_bytes + fragment->fr_fixed_size);
  fragment->fr_fixed_size += fragment->fr_subtype;
  frag_wane(fragment);
}
