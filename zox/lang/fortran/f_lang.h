// Fortran: its parser, its built-in types, the bounds of its arrays, and its printers.
//
// Arrays are column-major: a multi-dimensional array prints as nested parentheses with the
// first subscript varying fastest, and its type as (n,m) with the first dimension first.

#pragma once

#include <string_view>

#include "pallum/bytes.h"
#include "zox/lang/language.h"

extern const language_defn f_language_defn;

struct builtin_f_type_set {
  type *builtin_character;
  type *builtin_integer;
  type *builtin_integer_s2;
  type *builtin_logical;
  type *builtin_logical_s1;
  type *builtin_logical_s2;
  type *builtin_real;
  type *builtin_real_s8;
  type *builtin_real_s16;
  type *builtin_complex_s8;
  type *builtin_complex_s16;
  type *builtin_complex_s32;
  type *builtin_void;
};

const builtin_f_type_set *builtin_f_type(zoxarch *arch);

void f_parse(parser_state &state);
/// Traces the parser's moves on the error stream while non-zero; no command sets it.
extern int f_debug;
[[noreturn]] void f_error(parser_state &state, const char *message);

void f_print_type(type *printed, std::string_view variable, ui_file *stream, int show, int level);
int f_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                ui_file *stream, int recurse, const value_print_options &options);

/// The bounds of the outermost dimension of a Fortran array; an assumed-size array (no upper
/// bound) has one element.
LONGEST f77_get_lowerbound(type *array);
LONGEST f77_get_upperbound(type *array);
/// Recomputes the byte length of an array or string from its bounds.
void f77_get_dynamic_length_of_aggregate(type *aggregate);
