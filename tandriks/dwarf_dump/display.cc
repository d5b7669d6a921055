// The DWARF display's frame: selection, the section table, loading and the shared helpers.

#include <cstdio>
#include <cstring>

#include "pallum/intl.h"
#include "pallum/process.h"
#include "quv/core/handle.h"
#include "quv/core/queries.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "tandriks/common/tool.h"
#include "tandriks/dwarf_dump/display_state.h"
#include "tandriks/dwarf_dump/dwarf_dump.h"

namespace {

using display_fn = int (*)(dwarf_file &, dwarf_section &);

int display_debug_not_supported(dwarf_file &, dwarf_section &section) {
  dwarf_out().printf(_("Displaying the debug contents of section %s is not yet supported.\n"),
                     section.name.c_str());
  return 1;
}

struct section_row {
  const char *uncompressed_name;
  const char *compressed_name;
  display_fn display;
  int dwarf_selection::*flag;  ///< Null for rows that are never selected.
  bool relocate;
};

constexpr std::array<section_row, dwarf_section_count> debug_displays{{
    {".debug_abbrev", ".zdebug_abbrev", display_debug_abbrev, &dwarf_selection::abbrevs, false},
    {".debug_aranges", ".zdebug_aranges", display_debug_aranges, &dwarf_selection::aranges, true},
    {".debug_frame", ".zdebug_frame", display_debug_frames, &dwarf_selection::frames, true},
    {".debug_info", ".zdebug_info", display_debug_info, &dwarf_selection::info, true},
    {".debug_line", ".zdebug_line", display_debug_lines, &dwarf_selection::lines, true},
    {".debug_pubnames", ".zdebug_pubnames", display_debug_pubnames, &dwarf_selection::pubnames,
     false},
    {".eh_frame", "", display_debug_frames, &dwarf_selection::frames, true},
    {".debug_macinfo", ".zdebug_macinfo", display_debug_macinfo, &dwarf_selection::macinfo, false},
    {".debug_str", ".zdebug_str", display_debug_str, &dwarf_selection::str, false},
    {".debug_loc", ".zdebug_loc", display_debug_loc, &dwarf_selection::loc, true},
    {".debug_pubtypes", ".zdebug_pubtypes", display_debug_pubnames, &dwarf_selection::pubtypes,
     false},
    {".debug_ranges", ".zdebug_ranges", display_debug_ranges, &dwarf_selection::ranges, true},
    {".debug_static_func", ".zdebug_static_func", display_debug_not_supported, nullptr, false},
    {".debug_static_vars", ".zdebug_static_vars", display_debug_not_supported, nullptr, false},
    {".debug_types", ".zdebug_types", display_debug_types, &dwarf_selection::info, true},
    {".debug_weaknames", ".zdebug_weaknames", display_debug_not_supported, nullptr, false},
}};

struct selection_name {
  const char *name;
  int dwarf_selection::*flag;
  int value;
};

constexpr selection_name selection_names[] = {
    {"Ranges", &dwarf_selection::ranges, 1},
    {"abbrev", &dwarf_selection::abbrevs, 1},
    {"aranges", &dwarf_selection::aranges, 1},
    {"frames", &dwarf_selection::frames, 1},
    {"frames-interp", &dwarf_selection::frames_interp, 1},
    {"info", &dwarf_selection::info, 1},
    {"line", &dwarf_selection::lines, 1},
    {"rawline", &dwarf_selection::lines, 1},
    {"decodedline", &dwarf_selection::lines, 2},
    {"loc", &dwarf_selection::loc, 1},
    {"macro", &dwarf_selection::macinfo, 1},
    {"pubnames", &dwarf_selection::pubnames, 1},
    {"pubtypes", &dwarf_selection::pubtypes, 1},
    // The lower-case name selects the address ranges, as it always has.
    {"ranges", &dwarf_selection::aranges, 1},
    {"str", &dwarf_selection::str, 1},
};

void vreport(const char *label, const char *format, va_list arguments) {
  dwarf_out().flush();
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s", program_name, label);
  std::vfprintf(stderr, format, arguments);
}

/// Loads one section's own contents into the row, replacing what the row held.
bool load_specific_section(dwarf_file &state, unsigned code, quv_section *section,
                           const char *name) {
  dwarf_section &row = state.sections[code];
  if (row.source == section) return true;
  free_debug_section(state, code);
  row.name = name;
  std::optional<std::vector<quv_byte>> contents;
  if (!quv_section_size_is_sane(state.file, section)) {
    contents = std::nullopt;
  } else if (state.relocatable && debug_displays[code].relocate) {
    contents = quv_simple_get_relocated_section_contents(state.file, section, state.symbols);
  } else {
    contents = quv_malloc_and_get_section(state.file, section);
  }
  if (!contents) {
    dwarf_out().printf(_("\nCan't get contents for section '%s'.\n"), name);
    state.some_unreadable = true;
    return false;
  }
  contents->resize(section->size);
  if (std::strcmp(name, debug_displays[code].compressed_name) == 0 &&
      !quv_uncompress_section_contents(*contents)) {
    dwarf_out().printf(_("\nCan't uncompress section '%s'.\n"), name);
    state.some_unreadable = true;
    return false;
  }
  row.contents = std::move(*contents);
  row.source = section;
  row.address = 0;
  return true;
}

quv_section *find_section(quv *file, const char *name) {
  if (*name == '\0') return nullptr;
  for (quv_section *section : quv_sections(file)) {
    if (std::strcmp(section->name, name) == 0) return section;
  }
  return nullptr;
}

void display_section(dwarf_file &state, quv_section *section) {
  const char *name = section->name;
  if (std::strncmp(name, ".gnu.linkonce.wi.", 17) == 0) name = ".debug_info";
  for (unsigned code = 0; code < dwarf_section_count; ++code) {
    const section_row &row = debug_displays[code];
    if (row.flag == nullptr || dwarf_selected().*row.flag == 0) continue;
    const bool plain = std::strcmp(name, row.uncompressed_name) == 0;
    if (!plain && (*row.compressed_name == '\0' || std::strcmp(name, row.compressed_name) != 0)) {
      continue;
    }
    const char *name_in_use = plain ? row.uncompressed_name : row.compressed_name;
    if (load_specific_section(state, code, section, name_in_use)) {
      row.display(state, state.sections[code]);
      if (code != dwarf_info && code != dwarf_abbrev) free_debug_section(state, code);
    }
    return;
  }
}

}  // namespace

dwarf_selection &dwarf_selected() {
  static dwarf_selection selection;
  return selection;
}

const char *dwarf_uncompressed_name(unsigned code) {
  return debug_displays[code].uncompressed_name;
}

bool load_debug_section(dwarf_file &state, unsigned code) {
  // A section shown last may be a second one of the same name; what the printers look up is
  // always the first.
  const section_row &row = debug_displays[code];
  if (quv_section *section = find_section(state.file, row.uncompressed_name)) {
    return load_specific_section(state, code, section, row.uncompressed_name);
  }
  if (quv_section *section = find_section(state.file, row.compressed_name)) {
    return load_specific_section(state, code, section, row.compressed_name);
  }
  return false;
}

void free_debug_section(dwarf_file &state, unsigned code) {
  dwarf_section &row = state.sections[code];
  row.contents = {};
  row.source = nullptr;
  row.address = 0;
}

output_buffer &dwarf_out() { return tool_output(); }

void dwarf_warn(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  vreport(_("Warning: "), format, arguments);
  va_end(arguments);
}

void dwarf_error(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  vreport(_("Error: "), format, arguments);
  va_end(arguments);
}

void print_dwarf_vma(uint64_t value, unsigned size) {
  if (size == 4) {
    dwarf_out().hex(value & 0xffffffff, 8).put(' ');
  } else {
    dwarf_out().hex(value, 16).put(' ');
  }
}

void display_block(byte_span block) {
  output_buffer &out = dwarf_out();
  out.printf(" %lu byte block: ", static_cast<unsigned long>(block.size()));
  for (quv_byte byte : block) out.hex(byte).put(' ');
}

std::string dwarf_register_name(uint64_t regno) { return "r" + std::to_string(regno); }

unsigned size_of_encoded_value(unsigned encoding, unsigned eh_addr_size) {
  switch (encoding & 7) {
  case 2: return 2;
  case 3: return 4;
  case 4: return 8;
  default: return eh_addr_size;
  }
}

uint64_t dwarf_byte_get(byte_reader &in, unsigned size) {
  switch (size) {
  case 1:
  case 2:
  case 3:
  case 4:
  case 8: return in.unsigned_of_size(size);
  default:
    dwarf_error(_("Unhandled data length: %d\n"), static_cast<int>(size));
    xexit(EXIT_FAILURE);
  }
}

uint64_t get_encoded_value(byte_reader &in, unsigned encoding, unsigned eh_addr_size) {
  const unsigned size = size_of_encoded_value(encoding, eh_addr_size);
  if (encoding & 8) return static_cast<uint64_t>(in.signed_of_size(size));
  return in.unsigned_of_size(size);
}

void dwarf_select_sections_by_letters(std::string_view letters) {
  dwarf_selection &s = dwarf_selected();
  for (char letter : letters) {
    switch (letter) {
    case 'a': s.abbrevs = 1; break;
    case 'f': s.frames = 1; break;
    case 'F': s.frames_interp = s.frames = 1; break;
    case 'i': s.info = 1; break;
    case 'l': s.lines |= 1; break;
    case 'L': s.lines |= 2; break;
    case 'm': s.macinfo = 1; break;
    case 'o': s.loc = 1; break;
    case 'p': s.pubnames = 1; break;
    case 'r': s.aranges = 1; break;
    case 'R': s.ranges = 1; break;
    case 's': s.str = 1; break;
    case 't': s.pubtypes = 1; break;
    default:
      dwarf_warn(_("Unrecognized debug option '%.*s'\n"), static_cast<int>(letters.size()),
                 letters.data());
      break;
    }
  }
}

void dwarf_select_sections_by_names(std::string_view names) {
  dwarf_selection &s = dwarf_selected();
  size_t position = 0;
  while (position < names.size()) {
    const std::string_view rest = names.substr(position);
    const selection_name *match = nullptr;
    for (const selection_name &row : selection_names) {
      const size_t length = std::strlen(row.name);
      if (rest.starts_with(row.name) && (rest.size() == length || rest[length] == ',')) {
        match = &row;
        break;
      }
    }
    if (match != nullptr) {
      s.*match->flag |= match->value;
      if (s.frames_interp) s.frames = 1;
      position += std::strlen(match->name);
    } else {
      dwarf_warn(_("Unrecognized debug option '%.*s'\n"), static_cast<int>(rest.size()),
                 rest.data());
      const size_t comma = rest.find(',');
      if (comma == std::string_view::npos) break;
      position += comma;
    }
    if (position < names.size() && names[position] == ',') ++position;
  }
}

void dwarf_select_sections_all() {
  dwarf_selection &s = dwarf_selected();
  s.info = s.abbrevs = s.pubnames = s.pubtypes = s.aranges = s.ranges = 1;
  s.frames = s.macinfo = s.str = s.loc = 1;
  s.lines = 1;
}

bool dump_dwarf(quv *file, quv_symbol_table symbols, bool wide) {
  dwarf_file state;
  state.file = file;
  state.symbols = symbols;
  state.wide = wide;
  state.relocatable = (file->flags & (EXEC_P | DYNAMIC)) == 0;
  state.eh_addr_size = quv_get_arch_size(file) == 64 ? 8 : 4;
  if (quv_big_endian(file)) {
    state.order = byte_order::big;
  } else if (quv_little_endian(file)) {
    state.order = byte_order::little;
  } else {
    non_fatal(_("%s: cannot show DWARF sections of a target without a byte order"), file->filename);
    return false;
  }
  for (quv_section *section : quv_sections(file)) display_section(state, section);
  return !state.some_unreadable;
}
