// What the command line asks the dumper to show, and how.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pallum/arguments.h"
#include "quv/core/target.h"

struct dump_settings {
  // The displays.
  bool formats_info = false;
  bool dump_ar_hdrs = false;
  bool dump_file_header = false;
  bool dump_private_headers = false;
  bool dump_section_headers = false;
  bool dump_symtab = false;
  bool dump_dynamic_symtab = false;
  bool dump_dwarf_section_info = false;
  bool dump_stab_section_info = false;
  bool dump_reloc_info = false;
  bool dump_dynamic_reloc_info = false;
  bool dump_section_contents = false;
  bool disassemble = false;
  bool dump_debugging = false;
  bool dump_debugging_tags = false;

  // What they cover.
  std::vector<std::string> files;
  std::optional<std::string> target;
  std::vector<std::string> only_list;  ///< Section names; all sections when empty.
  std::optional<quv_vma> start_address;
  std::optional<quv_vma> stop_address;
  quv_vma adjust_section_vma = 0;
  bool dump_special_syms = false;

  // How they look.
  bool wide_output = false;
  bool do_demangle = false;
  bool display_file_offsets = false;
  bool with_line_numbers = false;

  // Disassembly.
  bool disassemble_all = false;
  bool disassemble_zeroes = false;
  bool prefix_addresses = false;
  std::optional<bool> show_raw_insn;
  int insn_width = 0;
  std::optional<std::string> machine;
  std::string disassembler_options;
  quv_endian endian = QUV_ENDIAN_UNKNOWN;

  // Source lines.
  bool with_source_code = false;
  bool file_start_context = false;
  std::vector<std::string> include_paths;
  std::optional<std::string> prefix;
  int prefix_strip = 0;
};

/// Ends the program for --help, --version and a mistake.
dump_settings parse_dump_options(argument_list arguments);
