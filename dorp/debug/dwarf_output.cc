/*
 * Builds the labels, section switches and sized fields that the debugging sections are written
 * with. A length goes out as the difference of two forward labels before the bytes it counts
 * exist: the constructor emits the field and places the start label behind it, and close() places
 * the end label, so it must run after the last counted byte.
 */
#include "dorp/debug/dwarf_output.h"

#include "dorp/directives/data.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "formats/dwarf.h"

namespace {

as_symbol *forward_label() { return symbol_compact_temp(undefined_section, 0, &zero_address_frag); }

int announce_format(dwarf2_format format) {
  if (format == dwarf2_format::dwarf64) emit_number(DW_LENGTH_ESCAPE_64, sizeof(uint32_t));
  return dwarf_offset_size(format);
}

}  // namespace

as_symbol *dwarf_label_now() { return symbol_compact_temp(now_seg, frag_now_fix(), frag_now); }

quv_section *enter_debug_section(std::string_view name) {
  subseg_new(name, 0)->flags = SEC_READONLY | SEC_DEBUGGING;
  return now_seg;
}

int dwarf_offset_size(dwarf2_format format) {
  switch (format) {
  case dwarf2_format::dwarf32: return 4;
  case dwarf2_format::dwarf64:
  case dwarf2_format::dwarf64_no_escape: return 8;
  }
  as_fatal(_("internal error: unknown dwarf2 format"));
}

void emit_address(as_symbol *symbol, int size) { emit_expr(symbol_expression(symbol), size); }

void emit_distance(as_symbol *from, as_symbol *to, int size) {
  emit_expr(difference_expression(to, from), size);
}

length_field::length_field(int size) : start_(forward_label()), end_(forward_label()) {
  emit_distance(start_, end_, size);
  symbol_set_value_now(start_);
}

// For dwarf64 a four-byte escape precedes an eight-byte length. Neither is counted, as start_ is
// placed after both.
length_field::length_field(dwarf2_format format) : length_field(announce_format(format)) {}

void length_field::close() { symbol_set_value_now(end_); }
