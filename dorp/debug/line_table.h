// The line table as it is collected while assembling, for the writers of the DWARF sections.

#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct as_symbol;
struct frag;
struct quv_section;

struct line_location {
  uint32_t file = 1;
  uint32_t line = 1;
  uint32_t column = 0;
  uint32_t isa = 0;
  uint32_t discriminator = 0;
  bool is_stmt = true;
  bool basic_block = false;
  bool prologue_end = false;
  bool epilogue_begin = false;
};

/// A place in a section. There is one for nearly every instruction, so it is not a symbol.
struct code_position {
  frag *fragment;
  uint64_t offset;
};

struct line_row {
  code_position position;
  as_symbol *label;  ///< if set, the row is wherever this label ends up
  line_location location;
};

struct line_section {
  quv_section *section;
  std::map<int, std::vector<line_row>> subsections;
};

struct line_file {
  std::string name;
  unsigned directory = 0;  ///< zero for none
};

/// Files and directories are numbered from 1.
struct line_table {
  std::vector<std::string> directories = {""};
  std::vector<std::optional<line_file>> files = {std::nullopt};
  std::deque<line_section> sections;  ///< in the order of their first rows
};

/// The first position in a section, and the one after its last byte so far.
code_position start_of_section(const quv_section *section);
code_position end_of_section(const quv_section *section);
as_symbol *label_at(quv_section *section, code_position position);

/// Writes .debug_line and returns it.
quv_section *write_line_program(const line_table &table);

/// Writes the compilation unit that describes the assembly source, and its address ranges.
void write_compilation_unit(const line_table &table, quv_section *line_program);
