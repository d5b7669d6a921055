// How much of a value a listing shows, as the stack and variable-object commands take it.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

enum mi_print_values : int { PRINT_NO_VALUES, PRINT_ALL_VALUES, PRINT_SIMPLE_VALUES };

extern const char mi_no_values[];
extern const char mi_all_values[];
extern const char mi_simple_values[];

/// "0" to "2" or a mode's name, as the stack commands take it.
mi_print_values parse_print_values(std::string_view text);
/// The same, with the message of the variable-object commands.
mi_print_values mi_parse_values_option(std::string_view text);

/// Whether a "--simple-values" listing leaves out the value of this type: an array, structure or
/// union, after typedefs.
bool is_aggregate(type *of);

/// The "value" field of a variable as it is in the frame.
void print_symbol_value_field(symbol *sym, frame_info *frame);

/// Lists the frame's locals (0), arguments (1) or both (2).
void list_args_or_locals(int what, mi_print_values mode, frame_info *frame);
