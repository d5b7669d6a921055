// The Modula-2 language vector, its built-in types, and the evaluation of open arrays.

#include <cstring>

#include "zox/arch/zoxarch.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/lang/c/value_print.h"
#include "zox/lang/fortran/char_print.h"
#include "zox/lang/modula2/m2_lang.h"
#include "zox/output/printing.h"
#include "zox/value/arithmetic.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

// Teaches the debugger Modula-2: how its operators print, what its built-in types are on each
// architecture, and how open arrays are subscripted and measured. The initialiser registers a
// per-architecture type builder and the language table, and control then arrives through that
// table's function pointers. Expression evaluation enters through the table's expression
// descriptor; two opcodes are handled here and the rest go to the standard evaluator. The type set
// is built per architecture and fetched again through a shared registration key.
constexpr op_precedence prec_builtin = PREC_BUILTIN_FUNCTION;

// "+" and "-" each have two rows, told apart by opcode and precedence: one binary, one prefix. The
// row with a null string ends the table and is also part of the span handed out below.
constexpr op_print m2_operators[] = {
    {"+", BINOP_ADD, PREC_ADD, false},
    {"+", UNOP_PLUS, PREC_PREFIX, false},
    {"-", BINOP_SUB, PREC_ADD, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"*", BINOP_MUL, PREC_MUL, false},
    {"/", BINOP_DIV, PREC_MUL, false},
    {"DIV", BINOP_INTDIV, PREC_MUL, false},
    {"MOD", BINOP_REM, PREC_MUL, false},
    {":=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {"OR", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, false},
    {"AND", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, false},
    {"NOT", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"=", BINOP_EQUAL, PREC_EQUAL, false},
    {"<>", BINOP_NOTEQUAL, PREC_EQUAL, false},
    {"<=", BINOP_LEQ, PREC_ORDER, false},
    {">=", BINOP_GEQ, PREC_ORDER, false},
    {">", BINOP_GTR, PREC_ORDER, false},
    {"<", BINOP_LESS, PREC_ORDER, false},
    {"^", UNOP_IND, PREC_PREFIX, false},
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {"CAP", UNOP_CAP, prec_builtin, false},
    {"CHR", UNOP_CHR, prec_builtin, false},
    {"ORD", UNOP_ORD, prec_builtin, false},
    {"FLOAT", UNOP_FLOAT, prec_builtin, false},
    {"HIGH", UNOP_HIGH, prec_builtin, false},
    {"MAX", UNOP_MAX, prec_builtin, false},
    {"MIN", UNOP_MIN, prec_builtin, false},
    {"ODD", UNOP_ODD, prec_builtin, false},
    {"TRUNC", UNOP_TRUNC, prec_builtin, false},
    {nullptr, OP_NULL, PREC_PREFIX, false},
};

std::span<const op_print> m2_op_print_tab() { return m2_operators; }

// Key to the per-architecture type set. It is null until the initialiser runs, so builtin_m2_type
// must not be called before then.
zoxarch_data_handle *m2_type_data = nullptr;

// The set is allocated on the architecture's own obstack, so it lives as long as the architecture
// and is never freed separately.
void *build_m2_types(zoxarch *arch) {
  auto *types = zoxarch_obstack_new<builtin_m2_type_set>(arch);
  // INTEGER and CARDINAL share the target's int width and differ only in sign: with 32 bits,
  // CARDINAL reaches 4294967295 and INTEGER 2147483647.
  types->builtin_int = arch_integer_type(arch, zoxarch_int_bit(arch), false, "INTEGER");
  types->builtin_card = arch_integer_type(arch, zoxarch_int_bit(arch), true, "CARDINAL");
  types->builtin_real =
      arch_float_type(arch, zoxarch_float_bit(arch), "REAL", zoxarch_float_format(arch));
  // CHAR is unsigned, so a byte of 200 reads as 200 and not as -56.
  types->builtin_char = arch_character_type(arch, 8, true, "CHAR");
  types->builtin_bool = arch_boolean_type(arch, zoxarch_int_bit(arch), true, "BOOLEAN");
  return types;
}

language_arch_info m2_language_arch_info(zoxarch *arch) {
  const builtin_m2_type_set &types = *builtin_m2_type(arch);
  language_arch_info info;
  info.primitive_type_vector = {types.builtin_char, types.builtin_int, types.builtin_card,
                                types.builtin_real, types.builtin_bool};
  info.string_char_type = types.builtin_char;
  info.bool_type_symbol = "BOOLEAN";
  info.bool_type_default = types.builtin_bool;
  return info;
}

// Callers first check the value with m2_is_unbounded_array, which guarantees that both field names
// exist.
value *open_array_field(value *array, const char *name, const char *missing) {
  value *field = value_struct_elt(array, name, missing);
  return field;
}

}  // namespace

const exp_descriptor exp_descriptor_modula2 = {
    .evaluate_exp = evaluate_subexp_modula2,
};

// Unlike the defaults, range and type checks start on and arrays do not decay to pointers. Members
// not named here, such as the lower bound of strings (0) and case sensitivity (on), keep the
// defaults of language_defn.
const language_defn m2_language_defn = {
    .name = "modula-2",
    .language = language_m2,
    .range_check = check_on,
    .type_check = check_on,
    .exp_desc = &exp_descriptor_modula2,
    .parser = m2_parse,
    .printchar = m2_printchar,
    .printstr = m2_printstr,
    .emit_char = m2_emit_char,
    .print_type = m2_print_type,
    .print_typedef = m2_print_typedef,
    .val_print = m2_val_print,
    .value_print = c_value_print,
    .op_print_tab = m2_op_print_tab,
    .c_style_arrays = false,
    .language_arch_info = m2_language_arch_info,
};

const builtin_m2_type_set *builtin_m2_type(zoxarch *arch) {
  return static_cast<const builtin_m2_type_set *>(zoxarch_data(arch, m2_type_data));
}

// Recognises an open array purely by its shape, looking through typedefs. The count is tested
// before either field is indexed, and each name before strcmp, because a member may be unnamed.
bool m2_is_unbounded_array(type *of) {
  type *resolved = check_typedef(of);
  if (resolved->code() != TYPE_CODE_STRUCT || resolved->nfields() != 2) return false;
  std::span<field> fields = resolved->fields();
  if (!fields[0].name || std::strcmp(fields[0].name, "_m2_contents") != 0) return false;
  if (!fields[1].name || std::strcmp(fields[1].name, "_m2_high") != 0) return false;
  return check_typedef(fields[0].type)->code() == TYPE_CODE_PTR;
}

// On return pos must stand just past the whole subexpression, whatever noside is, since the caller
// goes on reading from there.
value *evaluate_subexp_modula2(type *expect_type, const expression &exp, int &pos,
                               eval_mode noside) {
  switch (exp.op(pos)) {
  case UNOP_HIGH: {
    ++pos;
    value *operand = evaluate_subexp_with_coercion(exp, pos, noside);
    if (noside != EVAL_NORMAL) return operand;
    // A reference to an open array would fail the record test below, so it is followed first.
    operand = coerce_ref(operand);
    if (!m2_is_unbounded_array(value_type(operand))) return operand;
    type *high_type = check_typedef(value_type(operand))->fields()[1].type;
    value *high =
        open_array_field(operand, "_m2_high", "unbounded structure missing _m2_high field");
    if (value_type(high) != high_type) high = value_cast(high_type, high);
    return high;
  }
  // Both operands are evaluated before the skip test, because that is what moves pos past them;
  // the int 1 returned for a skip is only a placeholder.
  case BINOP_SUBSCRIPT: {
    ++pos;
    value *array = evaluate_subexp_with_coercion(exp, pos, noside);
    value *index = evaluate_subexp_with_coercion(exp, pos, noside);
    if (noside == EVAL_SKIP) return value_from_longest(builtin_type(exp.arch)->bt_int, 1);
    array = coerce_ref(array);
    type *of = check_typedef(value_type(array));
    // This test has to come before the array check, since an open array is a record and would be
    // rejected there.
    if (m2_is_unbounded_array(of)) {
      type *pointer_type = of->fields()[0].type;
      value *contents =
          open_array_field(array, "_m2_contents", "unbounded structure missing _m2_contents field");
      if (value_type(contents) != pointer_type) contents = value_cast(pointer_type, contents);
      // The pointer addition scales by element size: index 3 with 4-byte elements reads 12 bytes
      // past the start of the contents.
      return value_ind(value_ptradd(contents, value_as_long(index)));
    }
    if (of->code() != TYPE_CODE_ARRAY) {
      if (of->name()) error(_("cannot subscript something of type `%s'"), of->name());
      error(_("cannot subscript requested type"));
    }
    // Only the element's type matters in this mode, so a zero value of that type stands in and the
    // array is not indexed.
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(of->target_type(), array->lval);
    return value_subscript(array, value_as_long(index));
  }
  // pos still points at the opcode here, as only the cases above step over it; the standard
  // evaluator reads it again.
  default: return evaluate_subexp_standard(expect_type, exp, pos, noside);
  }
}

void m2_emit_char(int character, type *char_type, ui_file *stream, int quoter) {
  f_emit_char(character, char_type, stream, quoter);
}

// The character goes through the current language's emit_char, so its form follows whichever
// language is current, while the single quotes are fixed.
void m2_printchar(int character, type *char_type, ui_file *stream) {
  fputs_filtered("'", stream);
  current_language->emit_char(character, char_type, stream, '\'');
  fputs_filtered("'", stream);
}

// The encoding argument is ignored; strings are put in double quotes, and m2_printchar is passed
// along for characters printed singly.
void m2_printstr(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                 const char *, bool force_ellipses, const value_print_options &options) {
  print_quoted_bytes(stream, char_type, bytes, length, '"', force_ellipses, options, m2_printchar);
}

void _initialize_m2_language() {
  // The builder runs only after an architecture is initialised, because it reads that
  // architecture's int width and float format.
  m2_type_data = zoxarch_data_register_post_init(build_m2_types);
  add_language(m2_language_defn);
}
