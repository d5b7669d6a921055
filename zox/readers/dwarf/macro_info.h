// Macro information of ".debug_macinfo": the inclusion tree of a unit's source files and the
// definitions in each.  Definitions made on the command line come before the first start-file
// entry and still belong to the main file, so the entries are read in two passes.

#pragma once

#include <string>
#include <vector>

#include "zox/readers/dwarf/line_program.h"

/// Where the decoded macros go.  Files are the sink's own numbers.
class macro_sink {
public:
  virtual ~macro_sink() = default;
  virtual int set_main(const std::string &name) = 0;
  virtual int include(int including, int line, const std::string &name) = 0;
  virtual void define_object(int file, int line, std::string_view name,
                             std::string_view replacement) = 0;
  virtual void define_function(int file, int line, std::string_view name,
                               const std::vector<std::string> &arguments,
                               std::string_view replacement) = 0;
  virtual void undef(int file, int line, std::string_view name) = 0;
};

/// Decodes the entries at `offset` of the section; problems are complaints.
void dwarf_decode_macros(const dwarf2_line_header &header, byte_span section, uint64_t offset,
                         const char *comp_dir, macro_sink &sink);
