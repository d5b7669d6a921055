// The function and line headings, and the source text, that go between instructions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tandriks/kodrim/dump.h"

class source_lines {
public:
  explicit source_lines(const dump_object &object) : object_(object) {}

  /// Prints whatever is new about the source position of `offset`.
  void show_line(quv_section *section, quv_vma offset);

private:
  struct source_file {
    std::vector<std::string> lines;  ///< None for a file that could not be read.
    unsigned last_shown = 0;
  };

  source_file &file_named(std::string_view name);
  void show_source(source_file &file, unsigned line);

  const dump_object &object_;
  string_map<source_file> files_;
  std::string previous_function_;
  unsigned previous_line_ = 0;
};
