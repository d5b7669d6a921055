// Converting a file's debugging information to declarations or tag lines: what the dumper calls.
#pragma once

#include <cstdio>
#include <memory>

#include "quv/core/symbol.h"

/// The format-neutral model of a program's types, variables and functions.
struct debug_handle;

/// Null when the file has no information that can be converted, or it is damaged.
std::shared_ptr<debug_handle> read_debugging_info(quv *file, quv_symbol_table symbols,
                                                  bool silent_if_none);

using symbol_demangler = decltype(&quv_demangle);

bool print_debugging_info(FILE *stream, debug_handle &model, quv *file, quv_symbol_table symbols,
                          symbol_demangler demangler, bool tag_lines);
