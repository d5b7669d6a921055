// The ".debug_line" displays: the raw one, opcode by opcode, and the decoded one, which runs
// the programs and prints a row per address.

#include "formats/dwarf.h"
#include "formats/dwarf_names.h"
#include "pallum/intl.h"
#include "tandriks/dwarf_dump/display_state.h"

namespace {

struct line_state {
  uint64_t address = 0;
  unsigned file = 1;
  unsigned line = 1;
  unsigned column = 0;
  int is_stmt = 0;
  int basic_block = 0;
  int end_sequence = 0;
  int last_file_entry = 0;

  void reset(int default_is_stmt) { *this = line_state{.is_stmt = default_is_stmt}; }
};

struct file_entry {
  std::string_view name;
  uint64_t directory;
  uint64_t time;
  uint64_t size;
};

struct line_header {
  uint64_t offset;
  unit_length length;
  unsigned version;
  uint64_t header_length;
  unsigned min_insn_length;
  unsigned default_is_stmt;
  int line_base;
  unsigned line_range;
  unsigned opcode_base;
  std::vector<uint8_t> operand_counts;  ///< Index 1 to opcode base minus 1.
  std::vector<std::string_view> directories;
  std::vector<file_entry> files;
  uint64_t end;  ///< Of the unit, clipped to the section.
};

/// Reads the header at the cursor; the tables are read only when `tables` is set.
bool read_header(byte_reader &in, line_header &header) {
  header.offset = in.position();
  header.length = in.initial_length();
  header.version = in.u16();
  header.header_length = in.offset(header.length.format);
  header.min_insn_length = in.u8();
  header.default_is_stmt = in.u8();
  header.line_base = in.s8();
  header.line_range = in.u8();
  header.opcode_base = in.u8();
  header.operand_counts.assign(1, 0);
  for (unsigned i = 1; i < header.opcode_base; ++i) header.operand_counts.push_back(in.u8());
  header.directories.clear();
  while (!in.at_end() && in.peek() != 0) header.directories.push_back(in.c_string());
  in.u8();
  header.files.clear();
  while (!in.at_end() && in.peek() != 0) {
    file_entry entry;
    entry.name = in.c_string();
    entry.directory = in.uleb128();
    entry.time = in.uleb128();
    entry.size = in.uleb128();
    header.files.push_back(entry);
  }
  in.u8();
  return !in.overran();
}

/// The checks both dumps make of a header; false ends the display.
enum class header_check { ok, too_small, bad_version };

header_check check_header(const byte_reader &in, uint64_t offset, const unit_length &length,
                          unsigned version) {
  if (length.length + length.field_size() > in.size() - offset) return header_check::too_small;
  if (version != 2 && version != 3) return header_check::bad_version;
  return header_check::ok;
}

void print_unknown_opcode(byte_reader &in, const line_header &header, unsigned opcode) {
  output_buffer &out = dwarf_out();
  out.printf(_("  Unknown opcode %d with operands: "), opcode);
  const unsigned count = header.operand_counts[opcode];
  for (unsigned i = 0; i < count && !in.overran(); ++i) {
    out.printf("0x%lx%s", static_cast<unsigned long>(in.uleb128()), i + 1 < count ? ", " : "");
  }
  out.put('\n');
}

/// One extended operation of the raw dump.
void raw_extended_op(byte_reader &in, line_state &state, const line_header &header) {
  output_buffer &out = dwarf_out();
  auto ul = [](uint64_t v) { return static_cast<unsigned long>(v); };
  const uint64_t length = in.uleb128();
  if (length == 0) {
    dwarf_warn(_("badly formed extended line op encountered!\n"));
    return;
  }
  const uint64_t after = in.position() + length;
  byte_reader op = in.take(std::min<uint64_t>(length, in.remaining()));
  const unsigned sub = op.u8();
  out.printf(_("  Extended opcode %d: "), sub);
  switch (sub) {
  case DW_LNE_end_sequence:
    out.put(_("End of Sequence\n\n"));
    state.reset(header.default_is_stmt);
    break;
  case DW_LNE_set_address:
    state.address = op.unsigned_of_size(std::min<uint64_t>(length - 1, 8));
    out.printf(_("set Address to 0x%lx\n"), ul(state.address));
    break;
  case DW_LNE_define_file: {
    out.put(_("  define new File Table entry\n"));
    out.put(_("  Entry\tDir\tTime\tSize\tName\n"));
    out.printf("   %d\t", ++state.last_file_entry);
    const std::string_view name = op.c_string();
    const uint64_t directory = op.uleb128();
    const uint64_t time = op.uleb128();
    const uint64_t size = op.uleb128();
    out.printf("%lu\t%lu\t%lu\t", ul(directory), ul(time), ul(size));
    out.printf("%.*s\n\n", static_cast<int>(name.size()), name.data());
    break;
  }
  case DW_LNE_set_discriminator:
    out.printf(_("set Discriminator to %lu\n"), ul(op.uleb128()));
    break;
  default:
    // The vendor opcodes that have a name are only named: their operands are skipped.
    if (const char *name = dwarf_line_extended_opcode_name(sub)) {
      out.printf("%s\n", name);
    } else if (sub >= DW_LNE_lo_user) {
      out.printf(_("user defined: length %d\n"), static_cast<int>(length));
    } else {
      out.printf(_("UNKNOWN: length %d\n"), static_cast<int>(length));
    }
    break;
  }
  in.seek(std::min<uint64_t>(after, in.size()));
}

/// Runs the program of one unit; `raw` prints every opcode, otherwise rows are printed.
void run_program(byte_reader &in, line_state &state, const line_header &header, bool raw,
                 bool wide) {
  output_buffer &out = dwarf_out();
  auto ul = [](uint64_t v) { return static_cast<unsigned long>(v); };
  auto print_row = [&] {
    if (raw) return;
    std::string_view name = "?";
    if (state.file >= 1 && state.file <= header.files.size())
      name = header.files[state.file - 1].name;
    if (!wide && name.size() > 35) name = name.substr(name.size() - 35);
    if (wide) {
      out.printf("%.*s  %11d  %#18lx\n", static_cast<int>(name.size()), name.data(), state.line,
                 ul(state.address));
    } else {
      out.printf("%-35.*s  %11d  %#18lx\n", static_cast<int>(name.size()), name.data(), state.line,
                 ul(state.address));
    }
  };
  while (in.position() < header.end && !in.overran()) {
    const unsigned opcode = in.u8();
    if (opcode >= header.opcode_base) {
      const unsigned adjusted = opcode - header.opcode_base;
      const uint64_t advance = (adjusted / header.line_range) * header.min_insn_length;
      state.address += advance;
      const int line_advance = header.line_base + static_cast<int>(adjusted % header.line_range);
      state.line += line_advance;
      if (raw) {
        out.printf(_("  Special opcode %d: advance Address by %lu to 0x%lx"), adjusted, ul(advance),
                   ul(state.address));
        out.printf(_(" and Line by %d to %d\n"), line_advance, state.line);
      }
      print_row();
      continue;
    }
    switch (opcode) {
    case 0:
      if (raw) {
        raw_extended_op(in, state, header);
        break;
      }
      {
        const uint64_t length = in.uleb128();
        if (length == 0) {
          dwarf_warn(_("badly formed extended line op encountered!\n"));
          break;
        }
        const uint64_t after = in.position() + length;
        byte_reader op = in.take(std::min<uint64_t>(length, in.remaining()));
        const unsigned sub = op.u8();
        if (sub == DW_LNE_end_sequence) {
          state.reset(header.default_is_stmt);
        } else if (sub == DW_LNE_set_address) {
          state.address = op.unsigned_of_size(std::min<uint64_t>(length - 1, 8));
        } else if (sub == DW_LNE_define_file) {
          ++state.last_file_entry;
          op.c_string();
          const uint64_t directory = op.uleb128();
          if (directory >= 1 && directory <= header.directories.size()) {
            const std::string_view dir = header.directories[directory - 1];
            out.printf("%.*s:\n", static_cast<int>(dir.size()), dir.data());
          } else {
            out.put(".:\n");
          }
        } else {
          out.printf(_("UNKNOWN: length %d\n"), static_cast<int>(length));
        }
        in.seek(std::min<uint64_t>(after, in.size()));
      }
      break;
    case DW_LNS_copy:
      if (raw) out.put(_("  Copy\n"));
      print_row();
      break;
    case DW_LNS_advance_pc: {
      const uint64_t advance = in.uleb128() * header.min_insn_length;
      state.address += advance;
      if (raw) out.printf(_("  Advance PC by %lu to 0x%lx\n"), ul(advance), ul(state.address));
      break;
    }
    case DW_LNS_advance_line: {
      const int64_t advance = in.sleb128();
      state.line += static_cast<unsigned>(advance);
      if (raw) {
        out.printf(_("  Advance Line by %d to %d\n"), static_cast<int>(advance), state.line);
      }
      break;
    }
    case DW_LNS_set_file:
      state.file = static_cast<unsigned>(in.uleb128());
      if (raw) {
        out.printf(_("  Set File Name to entry %d in the File Name Table\n"), state.file);
      } else if (state.file >= 1 && state.file <= header.files.size()) {
        const file_entry &file = header.files[state.file - 1];
        const int name_size = static_cast<int>(file.name.size());
        if (file.directory == 0) {
          out.printf("\n./%.*s:[++]\n", name_size, file.name.data());
        } else if (file.directory <= header.directories.size()) {
          const std::string_view dir = header.directories[file.directory - 1];
          out.printf("\n%.*s/%.*s:\n", static_cast<int>(dir.size()), dir.data(), name_size,
                     file.name.data());
        } else {
          out.printf("\n%.*s:\n", name_size, file.name.data());
        }
      }
      break;
    case DW_LNS_set_column:
      state.column = static_cast<unsigned>(in.uleb128());
      if (raw) out.printf(_("  Set column to %lu\n"), ul(state.column));
      break;
    case DW_LNS_negate_stmt:
      state.is_stmt = !state.is_stmt;
      if (raw) out.printf(_("  Set is_stmt to %d\n"), state.is_stmt);
      break;
    case DW_LNS_set_basic_block:
      state.basic_block = 1;
      if (raw) out.put(_("  Set basic block\n"));
      break;
    case DW_LNS_const_add_pc: {
      const uint64_t advance =
          ((255 - header.opcode_base) / header.line_range) * header.min_insn_length;
      state.address += advance;
      if (raw) {
        out.printf(_("  Advance PC by constant %lu to 0x%lx\n"), ul(advance), ul(state.address));
      }
      break;
    }
    case DW_LNS_fixed_advance_pc: {
      const uint64_t advance = in.u16();
      state.address += advance;
      if (raw) {
        out.printf(_("  Advance PC by fixed size amount %lu to 0x%lx\n"), ul(advance),
                   ul(state.address));
      }
      break;
    }
    case DW_LNS_set_prologue_end:
      if (raw) out.put(_("  Set prologue_end to true\n"));
      break;
    case DW_LNS_set_epilogue_begin:
      if (raw) out.put(_("  Set epilogue_begin to true\n"));
      break;
    case DW_LNS_set_isa: out.printf(_("  Set ISA to %lu\n"), ul(in.uleb128())); break;
    default: print_unknown_opcode(in, header, opcode); break;
    }
  }
}

bool line_range_is_usable(const line_header &header) {
  if (header.line_range != 0) return true;
  dwarf_warn(_("Line range of 0 in the line program at offset 0x%lx; the program is skipped\n"),
             static_cast<unsigned long>(header.offset));
  return false;
}

/// Reads the header of the next program and finds its end; false, after a warning, when the
/// section can be read no further. The two dumps word the warning for a short section apart.
bool read_checked_header(byte_reader &in, line_header &header, const dwarf_section &section,
                         bool decoded) {
  read_header(in, header);
  switch (check_header(in, header.offset, header.length, header.version)) {
  case header_check::too_small:
    if (decoded) {
      dwarf_warn(_("The line info appears to be corrupt - the section is too small\n"));
    } else {
      dwarf_warn(_("The information in section %s appears to be corrupt - the section is too "
                   "small\n"),
                 section.name.c_str());
    }
    return false;
  case header_check::bad_version:
    dwarf_warn(_("Only DWARF version 2 and 3 line info is currently supported.\n"));
    return false;
  case header_check::ok: break;
  }
  header.end = header.offset + header.length.field_size() + header.length.length;
  return true;
}

int display_raw(dwarf_file &file, dwarf_section &section) {
  output_buffer &out = dwarf_out();
  out.printf(_("Raw dump of debug contents of section %s:\n\n"), section.name.c_str());
  byte_reader in = file.reader(section.bytes());
  line_header header;
  line_state state;
  while (!in.at_end()) {
    if (!read_checked_header(in, header, section, false)) return 0;
    const uint64_t start = header.offset;
    out.printf(_("  Offset:                      0x%lx\n"), static_cast<unsigned long>(start));
    out.printf(_("  Length:                      %ld\n"), static_cast<long>(header.length.length));
    out.printf(_("  DWARF Version:               %d\n"), header.version);
    out.printf(_("  Prologue Length:             %d\n"), static_cast<int>(header.header_length));
    out.printf(_("  Minimum Instruction Length:  %d\n"), header.min_insn_length);
    out.printf(_("  Initial value of 'is_stmt':  %d\n"), header.default_is_stmt);
    out.printf(_("  Line Base:                   %d\n"), header.line_base);
    out.printf(_("  Line Range:                  %d\n"), header.line_range);
    out.printf(_("  Opcode Base:                 %d\n"), header.opcode_base);
    state.reset(header.default_is_stmt);
    out.put(_("\n Opcodes:\n"));
    for (unsigned i = 1; i < header.opcode_base; ++i) {
      out.printf(_("  Opcode %d has %d args\n"), i, header.operand_counts[i]);
    }
    if (header.directories.empty()) {
      out.put(_("\n The Directory Table is empty.\n"));
    } else {
      out.put(_("\n The Directory Table:\n"));
      for (std::string_view dir : header.directories) {
        out.printf("  %.*s\n", static_cast<int>(dir.size()), dir.data());
      }
    }
    if (header.files.empty()) {
      out.put(_("\n The File Name Table is empty.\n"));
    } else {
      out.put(_("\n The File Name Table:\n"));
      out.put(_("  Entry\tDir\tTime\tSize\tName\n"));
      for (const file_entry &entry : header.files) {
        out.printf("  %d\t", ++state.last_file_entry);
        out.printf("%lu\t%lu\t%lu\t", static_cast<unsigned long>(entry.directory),
                   static_cast<unsigned long>(entry.time), static_cast<unsigned long>(entry.size));
        out.printf("%.*s\n", static_cast<int>(entry.name.size()), entry.name.data());
      }
    }
    out.put(_("\n Line Number Statements:\n"));
    if (line_range_is_usable(header)) run_program(in, state, header, true, file.wide);
    out.put('\n');
    in.seek(header.end);
  }
  return 1;
}

int display_decoded(dwarf_file &file, dwarf_section &section) {
  output_buffer &out = dwarf_out();
  out.printf(_("Decoded dump of debug contents of section %s:\n\n"), section.name.c_str());
  byte_reader in = file.reader(section.bytes());
  line_header header;
  line_state state;
  while (!in.at_end()) {
    if (!read_checked_header(in, header, section, true)) return 0;
    state.reset(header.default_is_stmt);
    if (!header.files.empty()) {
      const std::string_view first = header.files[0].name;
      const int first_size = static_cast<int>(first.size());
      if (header.directories.empty()) {
        out.printf(_("CU: %.*s:\n"), first_size, first.data());
      } else if (file.wide || header.directories[0].size() <= 75) {
        const std::string_view dir = header.directories[0];
        out.printf(_("CU: %.*s/%.*s:\n"), static_cast<int>(dir.size()), dir.data(), first_size,
                   first.data());
      } else {
        out.printf("%.*s:\n", first_size, first.data());
      }
      out.put(_("File name                            Line number    Starting address\n"));
    }
    if (line_range_is_usable(header)) run_program(in, state, header, false, file.wide);
    out.put('\n');
    in.seek(header.end);
  }
  return 1;
}

}  // namespace

int display_debug_lines(dwarf_file &file, dwarf_section &section) {
  if (load_debug_info(file) == 0) {
    dwarf_warn(_("Unable to load/parse the .debug_info section, so cannot interpret the %s "
                 "section.\n"),
               section.name.c_str());
    return 0;
  }
  int lines = dwarf_selected().lines;
  if (lines == 0) lines = 1;
  int result = 1;
  if (lines & 1) result &= display_raw(file, section);
  if (lines & 2) result &= display_decoded(file, section);
  return result;
}
