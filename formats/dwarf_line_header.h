// The header of a line-number program in ".debug_line". Its names point into the section.

#pragma once

#include "pallum/byte_reader.h"

#include <string_view>
#include <vector>

struct dwarf_line_file {
  std::string_view name;
  uint64_t directory = 0;  ///< From 1; 0 is the directory of the compilation.
  uint64_t time = 0;
  uint64_t size = 0;
};

struct dwarf_line_header {
  uint16_t version = 0;
  uint64_t header_length = 0;
  size_t program_position = 0;  ///< Where `header_length` says that the program begins.
  uint8_t minimum_instruction_length = 0;
  uint8_t default_is_stmt = 0;
  int8_t line_base = 0;
  uint8_t line_range = 0;  ///< A divisor, which the file may give as 0.
  uint8_t opcode_base = 0;
  byte_span standard_opcode_lengths;  ///< The operand counts of the opcodes from 1.
  std::vector<std::string_view> directories;
  std::vector<dwarf_line_file> files;
};

/// Reads from just after the unit's length to the end of the file table. Ask `in.overran()`.
dwarf_line_header read_dwarf_line_header(byte_reader &in, offset_format format);

/// One entry of the file table, or the operands of DW_LNE_define_file.
dwarf_line_file read_dwarf_line_file(byte_reader &in);
