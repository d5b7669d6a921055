// The Ada language vector and its primitive types.
//
// Types and values print in Ada's own notation.

#include "zox/base/errors.h"
#include "zox/lang/ada/ada_expression.h"
#include "zox/lang/ada/ada_fixed_types.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_lookup.h"
#include "zox/lang/ada/ada_parse_context.h"
#include "zox/lang/ada/ada_resolve.h"
#include "zox/lang/ada/catchpoints.h"
#include "zox/lang/c/c_lang.h"
#include "zox/lang/c/char_print.h"
#include "zox/lang/c/type_print.h"
#include "zox/lang/c/value_print.h"
#include "zox/lang/language.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

/// Qualified names and attributes complete as one word: neither '.' nor '\'' breaks one.
constexpr char ada_word_break_characters[] = " \t\n!@#$%^&*()+=|~`}{[]\";:?/,-";

// Designated initializers must keep the order in which language_defn declares its members, and a
// member left out takes its default. Just the address of ada_exp_descriptor is taken, so that
// object can be defined further down.
constexpr language_defn ada_defn() {
  return {
      .name = "ada",
      .language = language_ada,
      .exp_desc = &ada_exp_descriptor,
      .parser = ada_parse,
      .post_parser = ada_resolve,
      .printchar = ada_printchar,
      .printstr = ada_printstr,
      .emit_char = ada_emit_char,
      .print_type = ada_print_type,
      .val_print = ada_val_print,
      .value_print = ada_value_print,
      .lookup_symbol_nonlocal = ada_lookup_symbol_nonlocal,
      .demangle = ada_la_decode,
      .op_print_tab = ada_op_print_tab,
      .c_style_arrays = false,
      .string_lower_bound = 1,
      .word_break_characters = ada_word_break_characters,
      .make_symbol_completion_list = ada_make_symbol_completion_list,
      .language_arch_info = ada_language_arch_info,
      .print_array_index = ada_print_array_index,
      .convert_actual = ada_convert_actual,
      .get_string = c_get_string,
      .main_name = ada_main_name,
  };
}

}  // namespace

const exp_descriptor ada_exp_descriptor = {
    .print_subexp = ada_print_subexp,
    .operator_length = ada_operator_length,
    .op_name = ada_op_name,
    .dump_subexp_body = ada_dump_subexp_body,
    .evaluate_exp = ada_evaluate_subexp,
};

const language_defn ada_language_defn = ada_defn();

// Sizes come from the architecture's C types, turned into bits: a 4-byte int makes "integer" 32
// bits wide. "natural" and "positive" are built by the same call as "integer" and differ from it
// in name alone, so neither carries a lower bound of its own.
language_arch_info ada_language_arch_info(zoxarch *arch) {
  const builtin_type_set &types = *builtin_type(arch);
  auto bits = [](type *of) { return static_cast<int>(of->length * 8); };
  type *character = arch_integer_type(arch, 8, false, "character");
  type *address_target = arch_type(arch, TYPE_CODE_VOID, 1, "void");
  type *address = lookup_pointer_type(address_target);
  // The pointer type is the architecture's own; its name is given to a copy.
  type *system_address = arch_type(arch, TYPE_CODE_PTR, address->length, "system__address");
  // arch_type receives just a code, a length and a name, so the target is set by hand; it is the
  // same void type that the unnamed pointer above points at.
  system_address->main->target_type = address_target;
  language_arch_info info;
  info.primitive_type_vector = {
      arch_integer_type(arch, bits(types.bt_int), false, "integer"),
      arch_integer_type(arch, bits(types.bt_long), false, "long_integer"),
      arch_integer_type(arch, bits(types.bt_short), false, "short_integer"),
      character,
      arch_float_type(arch, bits(types.bt_float), "float", types.bt_float->main->floatformats()),
      arch_float_type(arch, bits(types.bt_double), "long_float",
                      types.bt_double->main->floatformats()),
      types.bt_void,
      arch_integer_type(arch, bits(types.bt_long_long), false, "long_long_integer"),
      arch_float_type(arch, bits(types.bt_double), "long_long_float",
                      types.bt_double->main->floatformats()),
      arch_integer_type(arch, bits(types.bt_int), false, "natural"),
      arch_integer_type(arch, bits(types.bt_int), false, "positive"),
      system_address,
  };
  // This is the same object as the "character" in the vector above, so a string's elements and the
  // named type are one type.
  info.string_char_type = character;
  info.bool_type_default = types.bt_bool;
  return info;
}

// Both resets come first because what they clear belongs to a single expression. The context is a
// local and holds the token texts that its keep hands out, so nothing left in `state` may still
// point at those texts after the return.
void ada_parse(parser_state &state) {
  ada_reset_placeholders();
  ada_reset_limited_warnings();
  ada_parse_context context(state);
  ada_grammar::parser parser(context);
  if (parser.parse() != 0) ada_error(state);
}

// The lexer moves lexptr past a token before the parser can reject it, so the message quotes what
// follows the offending token, which is empty at the end of the text.
void ada_error(parser_state &state) { error(_("Error in expression, near `%s'."), state.lexptr); }

// The options have no effect, and the optional is filled for every input.
std::optional<std::string> ada_la_decode(std::string_view encoded, int) {
  return ada_decode(encoded);
}

void _initialize_ada_language() {
  add_language(ada_language_defn);
  add_ada_settings();
  initialize_ada_catchpoints();
}
