// The Ada language: its vector, parser and evaluator.
//
// Ada's attributes and membership tests are operators of their own (OP_ATR_*, the IN forms),
// whose operands are laid out in the expression like any other operator's; this language's
// descriptor gives their shapes, so the generic walkers can step over them.

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zox/expr/expression.h"
#include "zox/lang/language.h"

struct partial_symtab;

extern const language_defn ada_language_defn;
extern const exp_descriptor ada_exp_descriptor;

/// The parser slot: writes the current text in postfix order, or throws.
void ada_parse(parser_state &state);
/// "Error in expression, near `TEXT'.", at the first unread character.
[[noreturn]] void ada_error(parser_state &state);

/// The operators as Ada writes them, and the names and printing of Ada's own operators.
std::span<const op_print> ada_op_print_tab();
const char *ada_op_name(exp_opcode op);
void ada_print_subexp(const expression &exp, int &pos, ui_file *stream, op_precedence prec);

value *ada_evaluate_subexp(type *expect_type, const expression &exp, int &pos, eval_mode noside);
operator_shape ada_operator_length(const expression &exp, int end);
/// The layout of the Ada operator that starts at `pos` (and of a name or string); {0, 0} for
/// any other operator.
operator_shape ada_forward_operator_length(const expression &exp, int pos);
int ada_dump_subexp_body(const expression &exp, ui_file *stream, int elt);

language_arch_info ada_language_arch_info(zoxarch *arch);

/// The argument a called Ada function receives for `actual`: an array given for an
/// unconstrained array parameter becomes a descriptor built on the stack below `sp`.
value *ada_convert_actual(value *actual, type *formal, zoxarch *arch, CORE_ADDR &sp);

/// "set ada trust-PAD-over-XVS": whether a padded type's contents are taken over its parallel
/// XVS type.
extern bool trust_pad_over_xvs;
/// Registers "set ada", "show ada" and their settings.
void add_ada_settings();

/// A source name in the compiler's form: "." becomes "__", a quoted operator its "O" word
/// (what follows the operator is dropped).
std::string ada_encode(std::string_view name);

/// The quoted symbol of an operator that a program may define ("\"+\"").
const char *ada_decoded_op_name(exp_opcode op);
/// A name as the user typed it, for lookup: lower case, or as it stands inside apostrophes.
std::string ada_fold_name(std::string_view name);
/// Whether what follows a matched name in a linkage name is a suffix the compiler adds (an
/// overloading number, a body or entry marker, an encoding's "___X" word).
bool is_name_suffix(std::string_view text);
/// The linkage name is `name`, or the main procedure's "_ada_" and `name`, and a suffix.
bool ada_full_match(std::string_view linkage_name, std::string_view name);
/// The linkage name's last components are `pattern`, and a suffix.
bool wild_match(std::string_view pattern, std::string_view linkage_name);
/// `length` shortened past an overloading number.
size_t ada_remove_trailing_digits(std::string_view name, size_t length);
/// `length` shortened past the "N" of a protected subprogram.
size_t ada_remove_po_subprogram_suffix(std::string_view name, size_t length);
/// The length of the name before its first "___".
size_t ada_name_prefix_len(std::string_view name);
/// Whether a record field's name denotes `target`: it is `target`, or `target` and an encoding.
bool field_name_match(std::string_view field_name, std::string_view target);

/// The source form of an encoded name; what the user can only reach in angle brackets comes
/// back in them.
std::string ada_decode(std::string_view encoded);

/// The decoded form of an encoded Ada name; what cannot be decoded comes back in angle brackets.
std::optional<std::string> ada_la_decode(std::string_view encoded, int options);

/// The printable name of an enumeration literal: without its scopes, a character literal
/// ("QU41") as the character ('A').
std::string ada_enum_name(std::string_view name);

// Values printed in Ada notation: records as "(name => value, ...)", arrays as "(value, ...)"
// with their first index when it is not the natural one, strings with "[\"hh\"]" for what
// does not print.
int ada_value_print(value *printed, ui_file *stream, const value_print_options &options);
int ada_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                  ui_file *stream, int recurse, const value_print_options &options);
void ada_print_scalar(type *of, LONGEST number, ui_file *stream);
void ada_printchar(int character, type *char_type, ui_file *stream);
/// With "set print array-indexes", an element is shown as "index => value".
void ada_print_array_index(value *index, ui_file *stream, const value_print_options &options);
void ada_emit_char(int character, type *char_type, ui_file *stream, int quoter);
void ada_printstr(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                  const char *encoding, bool force_ellipses, const value_print_options &options);

/// The name of the Ada main procedure, which the binder leaves in the program's memory; nothing
/// when the main procedure is not in Ada.
std::optional<std::string> ada_main_name();
/// Ada when the program was bound by the Ada binder (it has "adainit"), else `given`.
enum language ada_update_initial_language(enum language given, partial_symtab *unused);

/// A type's source name for display ("pkg.sub.t" for "pkg__sub__t"); nothing for an internal
/// name or none.
std::optional<std::string> decoded_type_name(type *of);
void ada_print_type(type *of, std::string_view declared, ui_file *stream, int show, int level);
