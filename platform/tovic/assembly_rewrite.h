// Turning the compiler's assembly text into the dialect of our assembler.
//
// The compiler writes for a newer assembler: it names files by directory and name, marks debug
// sections with a numeric type, announces modes that ours does not know, and leaves the hazards
// of HI and LO to the assembler, which pads them only in reorder mode.  The rewrite works line by
// line and leaves every line that needs nothing as it is.

#pragma once

#include <string>
#include <string_view>
#include <vector>

struct rewrite_result {
  std::string text;
  /// Lines that cannot be carried over, each with its line number; the compilation fails.
  std::vector<std::string> errors;
};

rewrite_result rewrite_assembly(std::string_view text);
