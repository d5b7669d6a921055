// The DWARF compilation unit for a source that has line information but no unit of its own.
// It has a single entry, just enough for a debugger to find the line table from an address.

#include <bit>

#include "dorp/debug/dwarf_output.h"
#include "dorp/debug/line_table.h"
#include "dorp/debug/prefix_map.h"
#include "dorp/directives/data.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "formats/dwarf.h"
#include "pallum/config.h"
#include "pallum/text.h"

namespace {

constexpr int unit_version = 2;
constexpr int unit_abbreviation = 1;

int offset_size_of(quv_section *section) { return dwarf_offset_size(mips_dwarf2_format(section)); }

dwarf_form_code offset_form_of(quv_section *section) {
  return offset_size_of(section) == 4 ? DW_FORM_data4 : DW_FORM_data8;
}

class unit_writer {
public:
  unit_writer(const line_table &table, quv_section *line_program)
      : table_(table), line_program_(line_program) {
    for (const line_section &rows : table.sections) {
      code_.push_back({label_at(rows.section, start_of_section(rows.section)),
                       label_at(rows.section, end_of_section(rows.section))});
    }
  }

  void write() {
    info_ = enter_debug_section(".debug_info");
    abbreviations_ = enter_debug_section(".debug_abbrev");
    write_address_ranges();
    if (code_.size() > 1) write_range_list();
    write_abbreviations();
    write_entry();
  }

private:
  struct code_range {
    as_symbol *start;
    as_symbol *end;
  };

  int pair_alignment() const { return std::countr_zero(2u * address_size_); }

  length_field start_unit(quv_section *refers_to) const {
    length_field unit(mips_dwarf2_format(now_seg));
    emit_number(unit_version, 2);
    emit_address(section_symbol(refers_to), offset_size_of(now_seg));
    frag_append_1_char(address_size_);
    return unit;
  }

  void emit_number_pair(uint64_t first, uint64_t second) const {
    emit_number(first, address_size_);
    emit_number(second, address_size_);
  }

  void emit_bounds(const code_range &range) const {
    emit_address(range.start, address_size_);
    emit_address(range.end, address_size_);
  }

  void write_address_ranges() const {
    record_alignment(enter_debug_section(".debug_aranges"), pair_alignment());
    length_field unit = start_unit(info_);
    frag_append_1_char(0);  // segment size
    frag_align(pair_alignment(), 0, 0);
    for (const code_range &range : code_) {
      emit_address(range.start, address_size_);
      emit_distance(range.start, range.end, address_size_);
    }
    emit_number_pair(0, 0);
    unit.close();
  }

  void write_range_list() {
    ranges_ = enter_debug_section(".debug_ranges");
    record_alignment(ranges_, pair_alignment());
    emit_number_pair(UINT64_MAX, 0);  // the base address is zero
    for (const code_range &range : code_) emit_bounds(range);
    emit_number_pair(0, 0);
  }

  void write_abbreviations() const {
    const auto declare = [](uint64_t attribute, uint64_t form) {
      emit_uleb128(attribute);
      emit_uleb128(form);
    };
    subseg_set(abbreviations_, 0);
    emit_uleb128(unit_abbreviation);
    emit_uleb128(DW_TAG_compile_unit);
    frag_append_1_char(DW_CHILDREN_no);
    declare(DW_AT_stmt_list, offset_form_of(line_program_));
    if (ranges_) {
      declare(DW_AT_ranges, offset_form_of(info_));
    } else {
      declare(DW_AT_low_pc, DW_FORM_addr);
      declare(DW_AT_high_pc, DW_FORM_addr);
    }
    declare(DW_AT_name, DW_FORM_string);
    declare(DW_AT_comp_dir, DW_FORM_string);
    declare(DW_AT_producer, DW_FORM_string);
    declare(DW_AT_language, DW_FORM_data2);
    declare(0, 0);
    frag_append_1_char(0);
  }

  std::string source_name() const {
    const line_file file = table_.files[1].value_or(line_file());
    if (file.directory == 0) return file.name;
    return concat(remap_debug_filename(table_.directories[file.directory]), "/", file.name);
  }

  void write_entry() const {
    subseg_set(info_, 0);
    length_field unit = start_unit(abbreviations_);
    emit_uleb128(unit_abbreviation);
    emit_address(section_symbol(line_program_), offset_size_of(line_program_));
    if (ranges_) {
      emit_address(section_symbol(ranges_), offset_size_of(info_));
    } else {
      emit_bounds(code_.front());
    }
    emit_c_string(source_name());
    emit_c_string(debug_working_directory());
    emit_c_string(string_printf("KRO AS %s", KALDRUNEX_VERSION));
    emit_number(DW_LANG_Mips_Assembler, 2);
    unit.close();
  }

  const line_table &table_;
  const int address_size_ = mips_dwarf2_addr_size();
  std::vector<code_range> code_;
  quv_section *line_program_;
  quv_section *info_ = nullptr;
  quv_section *abbreviations_ = nullptr;
  quv_section *ranges_ = nullptr;  ///< only if the code is in several sections
};

}  // namespace

void write_compilation_unit(const line_table &table, quv_section *line_program) {
  unit_writer(table, line_program).write();
}
