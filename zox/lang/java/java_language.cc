// The Java language vector, its primitive types, its characters and its evaluator.

#include <cstring>

#include "pallum/demangle/demangle.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/lang/c/char_print.h"
#include "zox/lang/c/type_print.h"
#include "zox/lang/c/value_print.h"
#include "zox/lang/java/java_lang.h"
#include "zox/output/printing.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

constexpr op_print java_operators[] = {
    {",", BINOP_COMMA, PREC_COMMA, false},
    {"=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {"||", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, false},
    {"&&", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, false},
    {"|", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, false},
    {"^", BINOP_BITWISE_XOR, PREC_BITWISE_XOR, false},
    {"&", BINOP_BITWISE_AND, PREC_BITWISE_AND, false},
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
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"!", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"~", UNOP_COMPLEMENT, PREC_PREFIX, false},
    {"*", UNOP_IND, PREC_PREFIX, false},
    {"++", UNOP_PREINCREMENT, PREC_PREFIX, false},
    {"--", UNOP_PREDECREMENT, PREC_PREFIX, false},
    {nullptr, OP_NULL, PREC_PREFIX, false},
};

std::span<const op_print> java_op_print_tab() { return java_operators; }

zoxarch_data_handle *java_type_data = nullptr;

/// The architecture's format for floats of that many bits.
const floatformat_pair *float_format_of_size(zoxarch *arch, int bits) {
  if (zoxarch_float_bit(arch) == bits) return zoxarch_float_format(arch);
  if (zoxarch_double_bit(arch) == bits) return zoxarch_double_format(arch);
  return zoxarch_long_double_format(arch);
}

void *build_java_types(zoxarch *arch) {
  auto *types = zoxarch_obstack_new<builtin_java_type_set>(arch);
  types->builtin_int = arch_integer_type(arch, 32, false, "int");
  types->builtin_byte = arch_integer_type(arch, 8, false, "byte");
  types->builtin_short = arch_integer_type(arch, 16, false, "short");
  types->builtin_long = arch_integer_type(arch, 64, false, "long");
  types->builtin_boolean = arch_boolean_type(arch, 8, false, "boolean");
  types->builtin_char = arch_character_type(arch, 16, true, "char");
  types->builtin_float = arch_float_type(arch, 32, "float", float_format_of_size(arch, 32));
  types->builtin_double = arch_float_type(arch, 64, "double", float_format_of_size(arch, 64));
  types->builtin_void = arch_type(arch, TYPE_CODE_VOID, 1, "void");
  return types;
}

language_arch_info java_language_arch_info(zoxarch *arch) {
  const builtin_java_type_set &java = *builtin_java_type(arch);
  language_arch_info info;
  info.primitive_type_vector = {java.builtin_int,   java.builtin_short,   java.builtin_long,
                                java.builtin_byte,  java.builtin_boolean, java.builtin_char,
                                java.builtin_float, java.builtin_double,  java.builtin_void};
  info.bool_type_symbol = "boolean";
  info.bool_type_default = java.builtin_boolean;
  info.string_char_type = java.builtin_char;
  return info;
}

/// A structure named like "int[]": a Java array object.
bool is_java_array(type *of) {
  if (of->code() != TYPE_CODE_STRUCT) return false;
  const char *name = of->name() ? of->name() : of->tagname();
  return name && std::strlen(name) > 2 && std::string_view(name).ends_with(']');
}

/// The array's length word follows the object header, and the elements follow the length.
value *java_array_element(zoxarch *arch, value *array, value *index, eval_mode noside) {
  value *const klass = java_class_from_object(array);
  value *class_object = klass;
  value *element_class = value_struct_elt(class_object, "methods", "structure");
  type *element = type_from_class(
      arch, value_from_pointer(::value_type(klass), value_as_address(element_class)));
  if (!element) error(_("cannot subscript requested type"));
  if (check_typedef(element)->code() == TYPE_CODE_STRUCT) element = lookup_pointer_type(element);
  if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(element, array->lval);
  const CORE_ADDR object = check_typedef(::value_type(array))->code() == TYPE_CODE_PTR
                               ? value_as_address(array)
                               : value_address(array);
  const CORE_ADDR length_address = object + get_java_object_header_size(arch);
  const LONGEST length =
      static_cast<int32_t>(read_memory_integer(length_address, 4, zoxarch_byte_order(arch)));
  const LONGEST at = value_as_long(index);
  if (at < 0 || at >= length)
    error(_("array index (%ld) out of bounds (length: %ld)"), static_cast<long>(at),
          static_cast<long>(length));
  return value_at(element, length_address + 4 + at * check_typedef(element)->length);
}

value *subscript(const expression &exp, int &pos, eval_mode noside) {
  value *array = evaluate_subexp_with_coercion(exp, pos, noside);
  value *index = evaluate_subexp_with_coercion(exp, pos, noside);
  if (noside == EVAL_SKIP) return value_from_longest(builtin_java_type(exp.arch)->builtin_int, 1);
  type *array_type = check_typedef(::value_type(array));
  if (array_type->code() == TYPE_CODE_REF) {
    array = value_ind(array);
    array_type = check_typedef(::value_type(array));
  }
  if (is_object_type(array_type)) {
    if (type *dynamic = type_from_class(exp.arch, java_class_from_object(array))) {
      array = value_cast(lookup_pointer_type(dynamic), array);
      array_type = check_typedef(::value_type(array));
    }
  }
  if (array_type->code() == TYPE_CODE_PTR) array_type = check_typedef(array_type->target_type());
  if (is_java_array(array_type)) return java_array_element(exp.arch, array, index, noside);
  if (array_type->code() == TYPE_CODE_ARRAY) {
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(array_type->target_type(), array->lval);
    return value_subscript(array, value_as_long(index));
  }
  if (const char *name = array_type->name())
    error(_("cannot subscript something of type `%s'"), name);
  error(_("cannot subscript requested type"));
}

value *evaluate_subexp_java(type *expect_type, const expression &exp, int &pos, eval_mode noside) {
  int start = pos;
  switch (exp.op(pos)) {
  case UNOP_IND: {
    if (noside == EVAL_SKIP) break;
    ++pos;
    value *pointer = evaluate_subexp(nullptr, exp, pos, EVAL_NORMAL);
    if (is_object_type(::value_type(pointer))) {
      if (type *dynamic = type_from_class(exp.arch, java_class_from_object(pointer)))
        pointer = value_cast(lookup_pointer_type(dynamic), pointer);
    }
    return value_ind(pointer);
  }
  case BINOP_SUBSCRIPT: ++pos; return subscript(exp, pos, noside);
  case OP_JAVA_NEW:
  case OP_JAVA_NEW_ARRAY: return evaluate_java_new(exp, pos, noside);
  case OP_STRING:
    if (noside != EVAL_SKIP) error(_("not implemented - java_value_string"));
    evaluate_subexp_standard(expect_type, exp, pos, EVAL_SKIP);
    return value_from_longest(builtin_java_type(exp.arch)->builtin_int, 1);
  case STRUCTOP_PTR: {
    value *member = evaluate_subexp_standard(expect_type, exp, pos, noside);
    if (noside != EVAL_SKIP && check_typedef(::value_type(member))->code() == TYPE_CODE_STRUCT)
      return value_addr(member);
    return member;
  }
  default: break;
  }
  pos = start;
  return evaluate_subexp_standard(expect_type, exp, pos, noside);
}

std::optional<std::string> java_demangle(std::string_view mangled, int options) {
  return cplus_demangle(mangled, options | DMO_JAVA);
}

std::optional<std::string> java_class_name_from_physname(std::string_view physname) {
  std::optional<std::string> demangled = cplus_demangle(physname, DMO_PARAMS | DMO_ANSI | DMO_JAVA);
  if (!demangled) return std::nullopt;
  size_t paren = demangled->find('(');
  if (paren == std::string::npos) return std::nullopt;
  size_t dot = demangled->rfind('.', paren);
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  return demangled->substr(0, dot);
}

}  // namespace

const exp_descriptor exp_descriptor_java = {
    .print_subexp = java_print_subexp,
    .operator_length = java_operator_length,
    .op_name = java_op_name,
    .dump_subexp_body = java_dump_subexp_body,
    .evaluate_exp = evaluate_subexp_java,
};

const language_defn java_language_defn = {
    .name = "java",
    .language = language_java,
    .exp_desc = &exp_descriptor_java,
    .parser = java_parse,
    .printchar = c_printchar,
    .printstr = c_printstr,
    .emit_char = java_emit_char,
    .print_type = java_print_type,
    .val_print = java_val_print,
    .value_print = java_value_print,
    .name_of_this = "this",
    .demangle = java_demangle,
    .class_name_from_physname = java_class_name_from_physname,
    .op_print_tab = java_op_print_tab,
    .c_style_arrays = false,
    .language_arch_info = java_language_arch_info,
};

const builtin_java_type_set *builtin_java_type(zoxarch *arch) {
  return static_cast<const builtin_java_type_set *>(zoxarch_data(arch, java_type_data));
}

void java_error(parser_state &state, const char *message) {
  if (state.prev_lexptr) state.lexptr = state.prev_lexptr;
  if (message) error(_("%s: near `%s'"), message, state.lexptr);
  error(_("error in expression, near `%s'"), state.lexptr);
}

type *java_array_type(type *element, int dimensions) {
  for (int i = 0; i < dimensions; ++i) element = lookup_array_range_type(element, 0, 0);
  return element;
}

type *java_lookup_class(parser_state &state, const char *name) {
  symbol *sym = lookup_symbol(name, state.expression_context_block, STRUCT_DOMAIN, nullptr);
  return sym ? sym->type : nullptr;
}

void java_emit_char(int character, type *, ui_file *stream, int) {
  switch (character) {
  case '\\':
  case '\'': fprintf_filtered(stream, "\\%c", character); return;
  case '\b': fputs_filtered("\\b", stream); return;
  case '\t': fputs_filtered("\\t", stream); return;
  case '\n': fputs_filtered("\\n", stream); return;
  case '\f': fputs_filtered("\\f", stream); return;
  case '\r': fputs_filtered("\\r", stream); return;
  default: break;
  }
  if (character >= 0x20 && character < 0x7f)
    fprintf_filtered(stream, "%c", character);
  else
    fprintf_filtered(stream, "\\u%.4x", static_cast<unsigned>(character));
}

void _initialize_java_language() {
  java_type_data = zoxarch_data_register_post_init(build_java_types);
  add_language(java_language_defn);
}
