// The words of a librarian script.
#pragma once

#include <cstdio>

#include "tandriks/pek/script_grammar.h"

class script_scanner {
public:
  explicit script_scanner(FILE *input) : input_(input) {}

  /// A character that belongs to no token is copied to standard output.
  script_parser::symbol_type next();

  void report_syntax_error() const;

private:
  int peek();
  script_parser::symbol_type word(char first);

  FILE *input_;
  int linenumber_ = 0;  ///< The newlines read so far.
};
