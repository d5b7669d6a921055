// Characters and strings of the program printed as C literals.
//
// Target characters are decoded from the program's character set into the host's wide
// characters, laid out with quotes, escapes and repeat counts, and converted once at the end
// into the host's character set.  Bytes that do not decode are shown as octal escapes.

#pragma once

#include <optional>

#include "pallum/bytes.h"
#include "zox/lang/c/c_lang.h"

/// The kind of string whose elements are of that type (C_CHAR up to C_CHAR_32), by the names
/// on its chain of typedefs; `charset`, if given, receives its character set.
c_string_type classify_type(type *element, byte_order order, const char **charset);

void c_printchar(int character, type *char_type, ui_file *stream);
/// One character without quotes; `quoter` is escaped.
void c_emit_char(int character, type *char_type, ui_file *stream, int quoter);
void c_printstr(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                const char *encoding, bool force_ellipses, const value_print_options &options);
/// The characters of a string value, for scripts.
value_string c_get_string(value *string, std::optional<LONGEST> length);
