// Scheme, for programs that embed an interpreter whose objects are tagged words of type SCM.
//
// Three pieces reach into the running program: quoted forms are evaluated by its "scm_evstr",
// names by its "scm_lookup_cstr", and an SCM value is first offered to its "zox_print".  Only
// when that declines does the decoder here read the interpreter's heap cells itself.  A word's
// low three bits say what it is: 0 a cell, 1 a global reference, 2 or 6 a fixnum, 4 another
// immediate.

#pragma once

#include <optional>
#include <string_view>

#include "pallum/bytes.h"
#include "zox/expr/expression.h"
#include "zox/lang/language.h"
#include "zox/value/types/type.h"

extern const language_defn scm_language_defn;

/// The words that the interpreter reserves for false and true.  False also ends a list.
inline constexpr LONGEST scm_false = 0x2174;
inline constexpr LONGEST scm_true = 0x2374;

struct builtin_scm_type_set {
  type *builtin_scm;  ///< Signed, as wide as the target's `long`.
};
const builtin_scm_type_set *builtin_scm_type(zoxarch *arch);
bool is_scmvalue_type(type *of);

// The reader: one datum from `lexptr`, whose atoms write their own groups.
void scm_parse(parser_state &state);
/// With `skipping`, only advances `lexptr`.
void scm_lreadr(parser_state &state, bool skipping);
void scm_lreadparen(parser_state &state, bool skipping);
/// Advances over the rest of a token; a weird one runs to "}#".
void scm_read_token(parser_state &state, bool weird);
/// The fixnum word of a numeral, or `scm_false` when the text is not one.
LONGEST scm_istr2int(std::string_view text, int radix);

value *scm_evaluate_string(std::string_view text);
value *evaluate_scm_exp(type *expect_type, const expression &exp, int &pos, eval_mode noside);
LONGEST scm_unpack(type *of, byte_span bytes, type_code context);
LONGEST scm_get_field(CORE_ADDR address, int index, int size, byte_order order);

void scm_printchar(int character, type *char_type, ui_file *stream);
void scm_printstr(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                  const char *encoding, bool force_ellipses, const value_print_options &options);
int scm_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                  ui_file *stream, int recurse, const value_print_options &options);
int scm_value_print(value *printed, ui_file *stream, const value_print_options &options);

/// What the program's "zox_print" answers: 0 printed, negative declined, positive handled.
int scm_inferior_print(type *scm, LONGEST word, ui_file *stream);
void scm_scmval_print(type *scm, LONGEST word, ui_file *stream, int recurse,
                      const value_print_options &options);
void scm_scmlist_print(type *scm, LONGEST word, ui_file *stream, int recurse,
                       const value_print_options &options);
void scm_ipruk(const char *kind, type *scm, LONGEST word, ui_file *stream);
