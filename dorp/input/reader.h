// The reading loop, which tells labels, assignments, directives, macro calls and instructions
// apart.
//
// It works in place on the input's run of lines; no statement is copied.

#pragma once

#include <string>

struct as_symbol;

/// The label that the current statement began with, or null.
inline as_symbol *line_label = nullptr;

/// Assembles one file; the empty name is standard input.
void read_a_source_file(const std::string &name);
