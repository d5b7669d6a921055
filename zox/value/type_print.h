// Printing types, as declarations of the current language.

#pragma once

#include <string>
#include <string_view>

#include "zox/base/defs.h"

/// `show` above 0 prints the members of structures; 0 prints only names where there are any; -1
/// prints no members at all.
void type_print(type *printed, std::string_view varstring, ui_file *stream, int show);
std::string type_to_string(type *printed);
/// The name of a type for messages; "<unnamed>" rather than nothing.
std::string type_name_or_error(type *printed);
/// A scalar value of the type, as an enumerator, character or number.
void print_type_scalar(type *printed, LONGEST number, ui_file *stream);
void typedef_print(type *defined, symbol *name, ui_file *stream);
