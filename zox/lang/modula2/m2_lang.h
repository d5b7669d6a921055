// Modula-2: its parser, its built-in types, the evaluation of open arrays, and its printers.
//
// Two layouts recur.  A long set is a record whose members are all unnamed sets over
// consecutive ranges, which together make one set.  An open array (an ARRAY OF parameter) is a
// record of exactly two members, "_m2_contents" (a pointer to the elements) and "_m2_high".

#pragma once

#include <optional>
#include <string_view>

#include "pallum/bytes.h"
#include "zox/expr/opcodes.h"
#include "zox/lang/language.h"

extern const language_defn m2_language_defn;

struct builtin_m2_type_set {
  type *builtin_char;
  type *builtin_int;
  type *builtin_card;
  type *builtin_real;
  type *builtin_bool;
};

const builtin_m2_type_set *builtin_m2_type(zoxarch *arch);

void m2_parse(parser_state &state);
/// Traces the parser's moves on the error stream while non-zero; no command sets it.
extern int m2_debug;
[[noreturn]] void m2_error(parser_state &state, const char *message);

value *evaluate_subexp_modula2(type *expect_type, const expression &exp, int &pos,
                               eval_mode noside);

void m2_printchar(int character, type *char_type, ui_file *stream);
void m2_emit_char(int character, type *char_type, ui_file *stream, int quoter);
void m2_printstr(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                 const char *encoding, bool force_ellipses, const value_print_options &options);

void m2_print_type(type *printed, std::string_view variable, ui_file *stream, int show, int level);
void m2_print_typedef(type *defined, symbol *name, ui_file *stream);
int m2_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                 ui_file *stream, int recurse, const value_print_options &options);

bool m2_is_long_set(type *of);
/// The element type of a long set that covers all of it, or none.
std::optional<type *> m2_is_long_set_of_type(type *of);
struct long_set_bounds {
  LONGEST low = 0;
  LONGEST high = 0;
};
std::optional<long_set_bounds> get_long_set_bounds(type *of);
bool m2_is_unbounded_array(type *of);

/// The members of a set or the bits of a bitstring (Pascal brackets its sets, Modula-2 braces
/// them): runs of members as "low..high", separated by ", ".
void print_set_value(type *set, byte_span bytes, ui_file *stream, const char *open,
                     const char *close);

/// "(A, B = 4, C)": the enumerators, each value that does not follow on from the one before it
/// given with `assignment` (Modula-2 writes "=", Pascal ":=").
void print_enumerator_list(type *enumeration, const char *assignment, ui_file *stream);
