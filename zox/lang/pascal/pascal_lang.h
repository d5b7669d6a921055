// Pascal: its parser, its printers, and the two record layouts that compilers use for strings.
//
// Pascal prints characters as '...' runs with #N for the unprintable ones, and records as
// "record ... end" or, when they carry class data, "class ... end".

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pallum/bytes.h"
#include "zox/lang/language.h"

extern const language_defn pascal_language_defn;

void pascal_parse(parser_state &state);
/// Traces the parser's moves on the error stream while non-zero; no command sets it.
extern int pascal_debug;
/// "A MESSAGE in expression, near `TEXT'.", from the start of the last token.
[[noreturn]] void pascal_error(parser_state &state, const char *message);

/// Where a string record keeps its length and its characters.
struct pascal_string_layout {
  int length_pos = 0;   ///< In bytes.
  int length_size = 0;  ///< In bytes.
  int string_pos = 0;   ///< In bytes.
  type *char_type = nullptr;
  const char *array_name = nullptr;
  int field_count = 0;  ///< 2 for (length, st), 3 for (Capacity, length, chars).
};

/// The layout of a string record, or none for any other type.
std::optional<pascal_string_layout> is_pascal_string_type(type *of);

/// The name of the main program's symbol, when the program has Pascal's run time.
std::optional<std::string> pascal_main_name();

/// A virtual-table pointer: the name, or tag name, "__vtbl_ptr_type".
bool pascal_object_is_vtbl_ptr_type(type *of);
/// A pointer to an array of virtual-table pointers (or of pointers to them).
bool pascal_object_is_vtbl_member(type *of);

void pascal_printchar(int character, type *char_type, ui_file *stream);
void pascal_emit_char(int character, type *char_type, ui_file *stream, int quoter);
void pascal_printstr(ui_file *stream, type *char_type, byte_span bytes,
                     std::optional<size_t> length, const char *encoding, bool force_ellipses,
                     const value_print_options &options);

void pascal_print_type(type *printed, std::string_view variable, ui_file *stream, int show,
                       int level);
void pascal_print_typedef(type *defined, symbol *name, ui_file *stream);
void pascal_type_print_base(type *printed, ui_file *stream, int show, int level);
void pascal_type_print_varspec_prefix(type *printed, ui_file *stream, int show, bool passed_a_ptr);
void pascal_type_print_varspec_suffix(type *printed, ui_file *stream, int show, bool passed_a_ptr,
                                      bool demangled_args);
void pascal_type_print_method_args(std::string_view physical_name, std::string_view method_name,
                                   ui_file *stream);

int pascal_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                     ui_file *stream, int recurse, const value_print_options &options);
int pascal_value_print(value *printed, ui_file *stream, const value_print_options &options);
