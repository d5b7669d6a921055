/*
 * Decodes the header of a line-number program field by field, in the order of the section, so the
 * order of the reads is the format itself. Directories and files are two lists, each ended by an
 * empty name.
 */
#include "formats/dwarf_line_header.h"

dwarf_line_file read_dwarf_line_file(byte_reader &in) {
  // Braced initializers are evaluated from left to right, which keeps these reads in file order.
  return {
      .name = in.c_string(), .directory = in.uleb128(), .time = in.uleb128(), .size = in.uleb128()};
}

dwarf_line_header read_dwarf_line_header(byte_reader &in, offset_format format) {
  dwarf_line_header header{.version = in.u16(), .header_length = in.offset(format)};
  // The length counts from the end of its own field, so the position is taken before anything else
  // is read.
  header.program_position = in.position() + header.header_length;
  header.minimum_instruction_length = in.u8();
  header.default_is_stmt = in.u8();
  header.line_base = in.s8();
  header.line_range = in.u8();
  header.opcode_base = in.u8();
  // Opcodes count from 1, so a base of 13 brings 12 lengths. A base of 0 would otherwise give a
  // count of -1.
  header.standard_opcode_lengths = in.bytes(header.opcode_base == 0 ? 0 : header.opcode_base - 1);
  while (in.peek() != 0) header.directories.push_back(in.c_string());
  in.skip(1);
  while (in.peek() != 0) header.files.push_back(read_dwarf_line_file(in));
  in.skip(1);
  return header;
}
