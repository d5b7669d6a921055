// The table of directives.
//
// It is filled from the target's tables, the ELF layer's, the generic one and the call-frame one,
// in that order. The first to define a name keeps it, and often calls the handler it shadows.

#pragma once

#include <span>
#include <string_view>

/// Reads its operands from `input_line_pointer` and moves past the end of the statement.
using directive_handler = void (*)(int argument);

struct pseudo_op {
  std::string_view name;  ///< without the dot
  directive_handler handler;
  int argument;
};

/// Adds directives. The rows must outlive the run.
void pop_insert(std::span<const pseudo_op> table);

void build_directive_table();
/// The directive called `name` (in lower case, without the dot), or null.
const pseudo_op *find_directive(std::string_view name);

void s_ignore(int);
