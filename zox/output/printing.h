// Printing text.
//
// What is meant for the user goes through the `_filtered` family, which on `zox_stdout` stops after
// each screenful and breaks long lines at the points marked by `wrap_here`; at the paging prompt it
// may throw a quit. Prompts, warnings, traces and protocol text use the `_unfiltered` family.

#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/output/stream.h"

PRINTF_LIKE(1, 2) void printf_filtered(const char *format, ...);
PRINTF_LIKE(1, 0) void vprintf_filtered(const char *format, va_list args);
PRINTF_LIKE(2, 3) void fprintf_filtered(ui_file *stream, const char *format, ...);
PRINTF_LIKE(2, 0) void vfprintf_filtered(ui_file *stream, const char *format, va_list args);
/// These two print `indent` spaces first.
PRINTF_LIKE(2, 3) void printfi_filtered(int indent, const char *format, ...);
PRINTF_LIKE(3, 4) void fprintfi_filtered(int indent, ui_file *stream, const char *format, ...);
void fputs_filtered(std::string_view text, ui_file *stream);
/// Adds no newline.
void puts_filtered(std::string_view text);
void fputc_filtered(int c, ui_file *stream);
void putchar_filtered(int c);
void print_spaces_filtered(int count, ui_file *stream);

PRINTF_LIKE(1, 2) void printf_unfiltered(const char *format, ...);
PRINTF_LIKE(1, 0) void vprintf_unfiltered(const char *format, va_list args);
PRINTF_LIKE(2, 3) void fprintf_unfiltered(ui_file *stream, const char *format, ...);
PRINTF_LIKE(2, 0) void vfprintf_unfiltered(ui_file *stream, const char *format, va_list args);
void fputs_unfiltered(std::string_view text, ui_file *stream);
void puts_unfiltered(std::string_view text);
void fputc_unfiltered(int c, ui_file *stream);
void putchar_unfiltered(int c);
void print_spaces(int count, ui_file *stream);

/// Marks the place to break the line, continuing after `indent`, should what follows not fit. Text
/// is held back from here until that is known, so `wrap_here("")` also writes out what was held.
void wrap_here(std::string_view indent);

/// Starts a new line unless at the start of one.
void begin_line();

/// Prints `text` in the next column of a list whose columns are `width` wide.
void puts_filtered_tabular(std::string_view text, int width, bool right);

/// `count` spaces; none when it is negative.
std::string n_spaces(int count);

/// Print `text` with C escapes for what is unprintable, for backslashes and for `quoter` (0: none).
void fputstr_filtered(std::string_view text, int quoter, ui_file *stream);
void fputstr_unfiltered(std::string_view text, int quoter, ui_file *stream);

/// Prints a symbol's name, demangled for the language when "print demangle" is on.
void fprintf_symbol_filtered(ui_file *stream, std::string_view name, language lang, int options);

void zox_print_host_address(const void *pointer, ui_file *stream);

/// Traces a conversation on `zox_stdlog` with control characters escaped, one side of it to a line.
void puts_debug(std::string_view prefix, std::string_view text, std::string_view suffix);

/// Ask a yes-or-no question whose text ends in a blank. When the user cannot or need not be asked,
/// `nquery` answers no and the others yes; an empty reply is yes to `yquery` and no to `nquery`.
PRINTF_LIKE(1, 2) bool query(const char *format, ...);
PRINTF_LIKE(1, 2) bool yquery(const char *format, ...);
PRINTF_LIKE(1, 2) bool nquery(const char *format, ...);

// The settings "print demangle", "print asm-demangle", "print sevenbit-strings" and
// "debug timestamp".
extern bool demangle;
extern bool asm_demangle;
extern bool sevenbit_strings;
extern bool debug_timestamp;
