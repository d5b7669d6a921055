// The Pascal language vector, its characters and strings, string records and the main program.

#include <cstring>

#include "zox/arch/target_integers.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/expr/expression.h"
#include "zox/lang/c/c_lang.h"
#include "zox/lang/pascal/pascal_lang.h"
#include "zox/output/printing.h"
#include "zox/symtab/minsyms.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"

namespace {

constexpr op_print pascal_operators[] = {
    {",", BINOP_COMMA, PREC_COMMA, false},
    {":=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {"or", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, false},
    {"xor", BINOP_BITWISE_XOR, PREC_BITWISE_XOR, false},
    {"and", BINOP_BITWISE_AND, PREC_BITWISE_AND, false},
    {"=", BINOP_EQUAL, PREC_EQUAL, false},
    {"<>", BINOP_NOTEQUAL, PREC_EQUAL, false},
    {"<=", BINOP_LEQ, PREC_ORDER, false},
    {">=", BINOP_GEQ, PREC_ORDER, false},
    {">", BINOP_GTR, PREC_ORDER, false},
    {"<", BINOP_LESS, PREC_ORDER, false},
    {"shr", BINOP_RSH, PREC_SHIFT, false},
    {"shl", BINOP_LSH, PREC_SHIFT, false},
    {"+", BINOP_ADD, PREC_ADD, false},
    {"-", BINOP_SUB, PREC_ADD, false},
    {"*", BINOP_MUL, PREC_MUL, false},
    {"/", BINOP_DIV, PREC_MUL, false},
    {"div", BINOP_INTDIV, PREC_MUL, false},
    {"mod", BINOP_REM, PREC_MUL, false},
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"not", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"^", UNOP_IND, PREC_SUFFIX, true},
    {"@", UNOP_ADDR, PREC_PREFIX, false},
    {"sizeof", UNOP_SIZEOF, PREC_PREFIX, false},
    {nullptr, OP_NULL, PREC_PREFIX, false},
};

std::span<const op_print> pascal_op_print_tab() { return pascal_operators; }

language_arch_info pascal_language_arch_info(zoxarch *arch) {
  const builtin_type_set &types = *builtin_type(arch);
  language_arch_info info;
  info.primitive_type_vector = c_common_primitive_types(types);
  info.string_char_type = types.bt_char;
  info.bool_type_symbol = "boolean";
  info.bool_type_default = types.bt_bool;
  return info;
}

bool prints_literally(int c) {
  return (c >= 0x20 && c <= 0x7e) || (!sevenbit_strings && c >= 0xa0 && c <= 0xff);
}

/// One character inside or outside a quoted run; `in_quotes` says which the output is in.
void pascal_one_char(int character, ui_file *stream, bool &in_quotes) {
  int c = character & 0xff;
  if (c == '\'' || prints_literally(c)) {
    if (!in_quotes) fputs_filtered("'", stream);
    in_quotes = true;
    fputs_filtered(c == '\'' ? "''" : std::string(1, static_cast<char>(c)).c_str(), stream);
    return;
  }
  if (in_quotes) fputs_filtered("'", stream);
  in_quotes = false;
  fprintf_filtered(stream, "#%d", c);
}

bool named(const field &member, const char *name) {
  return member.name && std::strcmp(member.name, name) == 0;
}

}  // namespace

const language_defn pascal_language_defn = {
    .name = "pascal",
    .language = language_pascal,
    .range_check = check_on,
    .type_check = check_on,
    .parser = pascal_parse,
    .printchar = pascal_printchar,
    .printstr = pascal_printstr,
    .emit_char = pascal_emit_char,
    .print_type = pascal_print_type,
    .print_typedef = pascal_print_typedef,
    .val_print = pascal_val_print,
    .value_print = pascal_value_print,
    .name_of_this = "this",
    .op_print_tab = pascal_op_print_tab,
    .language_arch_info = pascal_language_arch_info,
    .main_name = pascal_main_name,
};

void pascal_printchar(int character, type *, ui_file *stream) {
  bool in_quotes = false;
  pascal_one_char(character, stream, in_quotes);
  if (in_quotes) fputs_filtered("'", stream);
}

void pascal_emit_char(int character, type *char_type, ui_file *stream, int) {
  pascal_printchar(character, char_type, stream);
}

void pascal_printstr(ui_file *stream, type *char_type, byte_span bytes,
                     std::optional<size_t> length, const char *, bool force_ellipses,
                     const value_print_options &options) {
  unsigned width = std::max(check_typedef(char_type)->length, 1u);
  byte_order order = type_byte_order(char_type);
  size_t count = length.value_or(bytes.size() / width);
  count = std::min(count, bytes.size() / width);
  auto at = [&](size_t i) {
    return static_cast<int>(extract_unsigned_integer(bytes.subspan(i * width, width), order));
  };
  if (!force_ellipses && count > 0 && at(count - 1) == 0) --count;
  if (count == 0) {
    fputs_filtered("''", stream);
    return;
  }

  const char *open = options.inspect ? "\\'" : "'";
  bool in_quotes = false, need_comma = false;
  unsigned printed = 0;
  size_t i = 0;
  // Each run is measured once, at its start; within it the rest of the run is what remains.
  size_t run_end = 0;
  for (; i < count && printed < options.elements_limit; ++i) {
    poll_quit();
    int c = at(i);
    if (need_comma) {
      fputs_filtered(", ", stream);
      need_comma = false;
    }
    if (i >= run_end) {
      run_end = i + 1;
      while (run_end < count && at(run_end) == c) ++run_end;
    }
    unsigned repeats = static_cast<unsigned>(run_end - i);
    if (repeats > options.repeat_threshold) {
      if (in_quotes) {
        fputs_filtered(options.inspect ? "\\', " : "', ", stream);
        in_quotes = false;
      }
      pascal_printchar(c, char_type, stream);
      fprintf_filtered(stream, " <repeats %u times>", repeats);
      i = run_end - 1;
      printed += options.repeat_threshold;
      need_comma = true;
      continue;
    }
    int low = c & 0xff;
    if (!in_quotes && prints_literally(low)) {
      fputs_filtered(open, stream);
      in_quotes = true;
    }
    pascal_one_char(c, stream, in_quotes);
    ++printed;
  }
  if (in_quotes) fputs_filtered(open, stream);
  if (force_ellipses || i < count) fputs_filtered("...", stream);
}

std::optional<pascal_string_layout> is_pascal_string_type(type *of) {
  if (!of) return std::nullopt;
  type *resolved = check_typedef(of);
  if (resolved->code() != TYPE_CODE_STRUCT) return std::nullopt;
  std::span<field> fields = resolved->fields();
  pascal_string_layout layout;
  const field *length_field = nullptr, *chars = nullptr;
  if (fields.size() == 2 && named(fields[0], "length") && named(fields[1], "st")) {
    length_field = &fields[0];
    chars = &fields[1];
    layout.field_count = 2;
  } else if (fields.size() == 3 && named(fields[0], "Capacity") && named(fields[1], "length")) {
    length_field = &fields[1];
    chars = &fields[2];
    layout.field_count = 3;
  } else {
    return std::nullopt;
  }
  layout.length_pos = length_field->bitpos / 8;
  layout.length_size = static_cast<int>(check_typedef(length_field->type)->length);
  layout.string_pos = chars->bitpos / 8;
  type *element = check_typedef(chars->type)->target_type();
  if (layout.field_count == 3 && element && check_typedef(element)->code() == TYPE_CODE_ARRAY)
    element = check_typedef(element)->target_type();
  layout.char_type = element;
  layout.array_name = chars->name;
  return layout;
}

std::optional<std::string> pascal_main_name() {
  if (!lookup_minimal_symbol("_p_initialize", nullptr, nullptr)) return std::nullopt;
  for (const char *name : {"_p__M0_main_program", "pascal_main_program"})
    if (lookup_minimal_symbol(name, nullptr, nullptr)) return name;
  return std::nullopt;
}

void _initialize_pascal_language() { add_language(pascal_language_defn); }

void _initialize_pascal_valprint() {
  add_setshow_boolean_cmd("pascal_static-members", class_support,
                          user_print_options.pascal_static_members, setprintlist, showprintlist,
                          {.set_doc = _("Set printing of pascal static members."),
                           .show_doc = _("Show printing of pascal static members."),
                           .shown_as = _("Printing of pascal static members is %s.\n")});
}
