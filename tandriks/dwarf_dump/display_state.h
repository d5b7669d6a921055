// What the printers of the DWARF sections share: the sixteen section rows, the selection, the
// state of the file being shown, the per-unit records of ".debug_info", and the small readers.
//
// The selection lives for the whole run (the options set it before any file is opened); all
// else lives in one `dwarf_file` per file, so nothing one file leaves behind reaches the next.

#pragma once

#include <array>
#include <cstdarg>
#include <string>
#include <vector>

#include "pallum/byte_reader.h"
#include "pallum/output_buffer.h"
#include "quv/core/types.h"

/// Row indexes of the section table; every printer names sections by these.
enum dwarf_section_code : unsigned {
  dwarf_abbrev,
  dwarf_aranges,
  dwarf_frame,
  dwarf_info,
  dwarf_line,
  dwarf_pubnames,
  dwarf_eh_frame,
  dwarf_macinfo,
  dwarf_str,
  dwarf_loc,
  dwarf_pubtypes,
  dwarf_ranges,
  dwarf_static_func,
  dwarf_static_vars,
  dwarf_types,
  dwarf_weaknames,
  dwarf_section_count,
};

/// The selection flags, set by the options.
struct dwarf_selection {
  int info = 0, abbrevs = 0, lines = 0, pubnames = 0, pubtypes = 0, aranges = 0, ranges = 0;
  int frames = 0, frames_interp = 0, macinfo = 0, str = 0, loc = 0;
};
dwarf_selection &dwarf_selected();

/// One loaded section.
struct dwarf_section {
  std::string name;  ///< The name in use: plain or compressed.
  std::vector<quv_byte> contents;
  const quv_section *source = nullptr;  ///< Null when not loaded.
  uint64_t address = 0;

  bool loaded() const { return source != nullptr; }
  byte_span bytes() const { return {contents.data(), contents.size()}; }
  uint64_t size() const { return contents.size(); }
};

/// What the silent walk of ".debug_info" records of one compilation unit.
struct cu_record {
  unsigned pointer_size = 0;
  uint64_t unit_offset = 0;
  uint64_t base_address = 0;
  std::vector<uint64_t> location_offsets;
  std::vector<bool> have_frame_base;  ///< Parallel to `location_offsets`.
  std::vector<uint64_t> range_offsets;
};

enum class unit_records { unread, read, unavailable };

struct dwarf_file {
  quv *file = nullptr;
  quv_symbol_table symbols;
  bool relocatable = false;
  bool wide = false;
  byte_order order = byte_order::big;
  unsigned eh_addr_size = 4;
  std::array<dwarf_section, dwarf_section_count> sections;
  std::vector<cu_record> units;
  unit_records units_state = unit_records::unread;
  bool some_unreadable = false;  ///< A section was there but its contents could not be had.

  byte_reader reader(byte_span bytes) const { return byte_reader(bytes, order); }
  byte_reader reader(unsigned code) const { return reader(sections[code].bytes()); }
};

/// The printed names of a row.
const char *dwarf_uncompressed_name(unsigned code);

/// Makes sure the row holds the first section of the file under either of its names.
bool load_debug_section(dwarf_file &state, unsigned code);
void free_debug_section(dwarf_file &state, unsigned code);

/// Makes the per-unit records available; the number of units, or 0 when they cannot be had.
size_t load_debug_info(dwarf_file &state);

output_buffer &dwarf_out();
PRINTF_LIKE(1, 2) void dwarf_warn(const char *format, ...);
PRINTF_LIKE(1, 2) void dwarf_error(const char *format, ...);

/// Sixteen hex digits and a space, or the last eight and a space when `size` is 4.
void print_dwarf_vma(uint64_t value, unsigned size);
/// " N byte block: " and every byte.
void display_block(byte_span block);
/// "rN"; this program knows no register names of the targets it reads.
std::string dwarf_register_name(uint64_t regno);

/// Exception-frame pointer encodings.
unsigned size_of_encoded_value(unsigned encoding, unsigned eh_addr_size);
/// An address or value of `size` octets; a size that no target has ends the program.
uint64_t dwarf_byte_get(byte_reader &in, unsigned size);
uint64_t get_encoded_value(byte_reader &in, unsigned encoding, unsigned eh_addr_size);

/// Prints the operations of a location expression; true when one of them is DW_OP_fbreg.
bool decode_location_expression(const dwarf_file &state, byte_span expression,
                                unsigned pointer_size, uint64_t unit_offset,
                                uint64_t expression_offset);

int display_debug_abbrev(dwarf_file &state, dwarf_section &section);
int display_debug_info(dwarf_file &state, dwarf_section &section);
int display_debug_types(dwarf_file &state, dwarf_section &section);
int display_debug_lines(dwarf_file &state, dwarf_section &section);
int display_debug_frames(dwarf_file &state, dwarf_section &section);
int display_debug_aranges(dwarf_file &state, dwarf_section &section);
int display_debug_ranges(dwarf_file &state, dwarf_section &section);
int display_debug_loc(dwarf_file &state, dwarf_section &section);
int display_debug_pubnames(dwarf_file &state, dwarf_section &section);
int display_debug_macinfo(dwarf_file &state, dwarf_section &section);
int display_debug_str(dwarf_file &state, dwarf_section &section);

/// Names of DWARF codes as the information display prints them.
std::string dwarf_tag_text(uint64_t code);
std::string dwarf_attribute_text(uint64_t code);
std::string dwarf_form_text(uint64_t code);
