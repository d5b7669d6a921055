// The four languages of the C family, their operators and their primitive types.

#include "pallum/demangle/demangle.h"
#include "zox/expr/expression.h"
#include "zox/lang/c/c_lang.h"
#include "zox/lang/c/char_print.h"
#include "zox/lang/c/type_print.h"
#include "zox/lang/c/value_print.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/cp_namespace.h"
#include "zox/value/types/builtin_types.h"

namespace {

/// The middle and the innermost of the three bitwise levels: C puts exclusive or between.
constexpr op_precedence prec_xor = op_precedence{7};
// Both numbers must stay above PREC_BITWISE_IOR and below PREC_EQUAL, because C reads a & b == c
// as a & (b == c) and a | b ^ c as a | (b ^ c).
constexpr op_precedence prec_and = op_precedence{8};

// One spelling may stand for two operations: "-", "*" and "&" each have a binary and a prefix row,
// told apart by opcode and precedence. The last field is true for "=" alone, which groups to the
// right, so a = b = c is a = (b = c). "sizeof " carries its own blank to keep it apart from its
// operand. The null row marks the end, and the span from c_op_print_tab includes it.
constexpr op_print c_operators[] = {
    {",", BINOP_COMMA, PREC_COMMA, false},
    {"=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {"||", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, false},
    {"&&", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, false},
    {"|", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, false},
    {"^", BINOP_BITWISE_XOR, prec_xor, false},
    {"&", BINOP_BITWISE_AND, prec_and, false},
    {"==", BINOP_EQUAL, PREC_EQUAL, false},
    {"!=", BINOP_NOTEQUAL, PREC_EQUAL, false},
    {"<=", BINOP_LEQ, PREC_ORDER, false},
    {">=", BINOP_GEQ, PREC_ORDER, false},
    {">", BINOP_GTR, PREC_ORDER, false},
    {"<", BINOP_LESS, PREC_ORDER, false},
    {">>", BINOP_RSH, PREC_SHIFT, false},
    {"<<", BINOP_LSH, PREC_SHIFT, false},
    {"+", BINOP_ADD, PREC_ADD, false},
    {"-", BINOP_SUB, PREC_ADD, false},
    {"*", BINOP_MUL, PREC_MUL, false},
    {"/", BINOP_DIV, PREC_MUL, false},
    {"%", BINOP_REM, PREC_MUL, false},
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"!", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"~", UNOP_COMPLEMENT, PREC_PREFIX, false},
    {"*", UNOP_IND, PREC_PREFIX, false},
    {"&", UNOP_ADDR, PREC_PREFIX, false},
    {"sizeof ", UNOP_SIZEOF, PREC_PREFIX, false},
    {"++", UNOP_PREINCREMENT, PREC_PREFIX, false},
    {"--", UNOP_PREDECREMENT, PREC_PREFIX, false},
    {nullptr, OP_NULL, PREC_PREFIX, false},
};

bool cplus_pass_by_reference(type *argument) { return cp_pass_by_reference(argument); }

CORE_ADDR cplus_trampoline(frame_info *frame, CORE_ADDR pc) {
  return cplus_skip_trampoline(frame, pc);
}

// Fills the slots that all four languages share; a slot not listed keeps the default that
// language_defn gives it. Designated initializers must follow the order in which language_defn
// declares its members, so a new slot has to be put in at its declared place.
constexpr language_defn c_family(const char *name, enum language id) {
  return {
      .name = name,
      .language = id,
      .macro_expansion = macro_expansion_c,
      .exp_desc = &exp_descriptor_c,
      .parser = c_parse,
      .printchar = c_printchar,
      .printstr = c_printstr,
      .emit_char = c_emit_char,
      .print_type = c_print_type,
      .print_typedef = c_print_typedef,
      .val_print = c_val_print,
      .value_print = c_value_print,
      .op_print_tab = c_op_print_tab,
      .language_arch_info = c_language_arch_info,
      .get_string = c_get_string,
  };
}

// Starts from the C definition and then sets what differs, so a change in c_family reaches C++
// too, unless the same slot is assigned again here, as language_arch_info is. The parser stays
// c_parse: the lexer tells C++ from the others by the language id.
constexpr language_defn cplus_defn() {
  language_defn cplus = c_family("c++", language_cplus);
  cplus.skip_trampoline = cplus_trampoline;
  cplus.name_of_this = "this";
  cplus.lookup_symbol_nonlocal = cp_lookup_symbol_nonlocal;
  cplus.lookup_transparent_type = cp_lookup_transparent_type;
  cplus.demangle = cplus_demangle;
  cplus.class_name_from_physname = cp_class_name_from_physname;
  cplus.language_arch_info = cplus_language_arch_info;
  cplus.pass_by_reference = cplus_pass_by_reference;
  return cplus;
}

}  // namespace

const exp_descriptor exp_descriptor_c = {
    .evaluate_exp = evaluate_subexp_c,
};

const language_defn c_language_defn = c_family("c", language_c);
const language_defn cplus_language_defn = cplus_defn();
// Assembly and minimal are C under another name and id. As their id is not language_cplus, the
// lexer treats words such as "class" as plain names in them.
const language_defn asm_language_defn = c_family("asm", language_asm);
const language_defn minimal_language_defn = c_family("minimal", language_minimal);

std::span<const op_print> c_op_print_tab() { return c_operators; }

// The 17 types shared by the family. A type added here reaches every language that uses this
// vector and moves the positions of whatever the callers append after it.
std::vector<type *> c_common_primitive_types(const builtin_type_set &types) {
  return {types.bt_int,
          types.bt_long,
          types.bt_short,
          types.bt_char,
          types.bt_float,
          types.bt_double,
          types.bt_void,
          types.bt_long_long,
          types.bt_signed_char,
          types.bt_unsigned_char,
          types.bt_unsigned_short,
          types.bt_unsigned_int,
          types.bt_unsigned_long,
          types.bt_unsigned_long_long,
          types.bt_long_double,
          types.bt_complex,
          types.bt_double_complex};
}

// C has no boolean type of its own, so truth values take int and bool_type_symbol is left unset.
language_arch_info c_language_arch_info(zoxarch *arch) {
  const builtin_type_set &types = *builtin_type(arch);
  language_arch_info info;
  info.primitive_type_vector = c_common_primitive_types(types);
  info.primitive_type_vector.insert(info.primitive_type_vector.end(),
                                    {types.bt_decimal32, types.bt_decimal64, types.bt_decimal128});
  info.string_char_type = types.bt_char;
  info.bool_type_default = types.bt_int;
  return info;
}

language_arch_info cplus_language_arch_info(zoxarch *arch) {
  const builtin_type_set &types = *builtin_type(arch);
  language_arch_info info;
  info.primitive_type_vector = c_common_primitive_types(types);
  // The bool goes in before the decimal types, so the two vectors differ from index 17 on:
  // bt_decimal32 is at 17 in C but at 18 in C++.
  info.primitive_type_vector.insert(
      info.primitive_type_vector.end(),
      {types.bt_bool, types.bt_decimal32, types.bt_decimal64, types.bt_decimal128});
  info.string_char_type = types.bt_char;
  info.bool_type_symbol = "bool";
  info.bool_type_default = types.bt_bool;
  return info;
}

void _initialize_c_language() {
  add_language(c_language_defn);
  add_language(cplus_language_defn);
  add_language(asm_language_defn);
  add_language(minimal_language_defn);
}
