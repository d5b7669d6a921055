// Characters and strings as Fortran writes them, with C's backslash escapes inside the quotes.
// Modula-2 prints its strings the same way, between double quotes.

#pragma once

#include <optional>

#include "pallum/bytes.h"
#include "zox/lang/language.h"

void f_emit_char(int character, type *char_type, ui_file *stream, int quoter);
void f_printchar(int character, type *char_type, ui_file *stream);
void f_printstr(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                const char *encoding, bool force_ellipses, const value_print_options &options);

/// The string printer of both languages: bytes inside `quote`, each through the current
/// language's emit_char slot, runs longer than the repeat threshold by `printchar`.
void print_quoted_bytes(ui_file *stream, type *char_type, byte_span bytes,
                        std::optional<size_t> length, char quote, bool force_ellipses,
                        const value_print_options &options,
                        void (*printchar)(int character, type *char_type, ui_file *stream));
