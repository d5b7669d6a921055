// Values printed as C: the language's `val_print` and `value_print`.  The top level adds the type
// of pointers in parentheses and, with "print object", the dynamic type of C++ objects; below it,
// elements and members go back through the generic printer.

#pragma once

#include "pallum/bytes.h"
#include "zox/base/defs.h"

struct value_print_options;

int c_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                ui_file *stream, int recurse, const value_print_options &options);
int c_value_print(value *printed, ui_file *stream, const value_print_options &options);

/// Whether elements of the type print as text under the format letter (0 for none).
bool c_textual_element_type(type *element, char format);
/// "wchar_t", "char16_t" and "char32_t".
bool textual_name(const char *name);
