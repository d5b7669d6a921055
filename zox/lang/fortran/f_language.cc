// The Fortran language vector, its built-in types, array bounds and "info common".

#include <cstring>

#include "zox/arch/zoxarch.h"
#include "zox/base/options.h"
#include "zox/cli/commands.h"
#include "zox/expr/expression.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/c/value_print.h"
#include "zox/lang/fortran/char_print.h"
#include "zox/lang/fortran/f_lang.h"
#include "zox/output/printing.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

// "+" and "-" have two rows each, because the opcode, not the spelling, tells the unary form from
// the binary one, and the two bind differently.
constexpr op_print f_operators[] = {
    {"+", BINOP_ADD, PREC_ADD, false},
    {"+", UNOP_PLUS, PREC_PREFIX, false},
    {"-", BINOP_SUB, PREC_ADD, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"*", BINOP_MUL, PREC_MUL, false},
    {"/", BINOP_DIV, PREC_MUL, false},
    {"DIV", BINOP_INTDIV, PREC_MUL, false},
    {"MOD", BINOP_REM, PREC_MUL, false},
    {"=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {".OR.", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, false},
    {".AND.", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, false},
    {".NOT.", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {".EQ.", BINOP_EQUAL, PREC_EQUAL, false},
    {".NE.", BINOP_NOTEQUAL, PREC_EQUAL, false},
    {".LE.", BINOP_LEQ, PREC_ORDER, false},
    {".GE.", BINOP_GEQ, PREC_ORDER, false},
    {".GT.", BINOP_GTR, PREC_ORDER, false},
    {".LT.", BINOP_LESS, PREC_ORDER, false},
    {"**", UNOP_IND, PREC_PREFIX, false},
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {nullptr, OP_NULL, PREC_PREFIX, false},
};

std::span<const op_print> f_op_print_tab() { return f_operators; }

// Null until _initialize_f_language registers the builder; builtin_f_type needs it set.
zoxarch_data_handle *f_type_data = nullptr;

// Builds one set for each architecture, on that architecture's obstack. Sizes follow the target's
// C types, so integer*2 is as wide as its short.
void *build_fortran_types(zoxarch *arch) {
  auto *types = zoxarch_obstack_new<builtin_f_type_set>(arch);
  types->builtin_void = arch_type(arch, TYPE_CODE_VOID, 1, "VOID");
  types->builtin_character = arch_integer_type(arch, 8, false, "character");
  types->builtin_logical_s1 = arch_boolean_type(arch, 8, true, "logical*1");
  types->builtin_integer_s2 = arch_integer_type(arch, zoxarch_short_bit(arch), false, "integer*2");
  types->builtin_logical_s2 = arch_boolean_type(arch, zoxarch_short_bit(arch), true, "logical*2");
  types->builtin_integer = arch_integer_type(arch, zoxarch_int_bit(arch), false, "integer");
  types->builtin_logical = arch_boolean_type(arch, zoxarch_int_bit(arch), true, "logical*4");
  types->builtin_real =
      arch_float_type(arch, zoxarch_float_bit(arch), "real", zoxarch_float_format(arch));
  types->builtin_real_s8 =
      arch_float_type(arch, zoxarch_double_bit(arch), "real*8", zoxarch_double_format(arch));
  types->builtin_real_s16 = arch_float_type(arch, zoxarch_long_double_bit(arch), "real*16",
                                            zoxarch_long_double_format(arch));
  // The complex types come last because each is built from a real type made above. The number in
  // the name counts both parts: complex*8 holds two 4-byte reals where float has 32 bits.
  types->builtin_complex_s8 = arch_complex_type(arch, "complex*8", types->builtin_real);
  types->builtin_complex_s16 = arch_complex_type(arch, "complex*16", types->builtin_real_s8);
  types->builtin_complex_s32 = arch_complex_type(arch, "complex*32", types->builtin_real_s16);
  return types;
}

language_arch_info f_language_arch_info(zoxarch *arch) {
  const builtin_f_type_set &types = *builtin_f_type(arch);
  language_arch_info info;
  info.primitive_type_vector = {
      types.builtin_character,  types.builtin_logical,     types.builtin_logical_s1,
      types.builtin_logical_s2, types.builtin_integer,     types.builtin_integer_s2,
      types.builtin_real,       types.builtin_real_s8,     types.builtin_real_s16,
      types.builtin_complex_s8, types.builtin_complex_s16, types.builtin_void};
  info.string_char_type = types.builtin_character;
  info.bool_type_symbol = "logical";
  info.bool_type_default = types.builtin_logical_s2;
  return info;
}

// Typedefs are stripped from the array and again from its index type, since the bounds belong to
// the range type itself. Null means that there is no index type, and the callers then use 0 for
// both bounds.
range_bounds *bounds_of(type *array) {
  type *index = check_typedef(array)->index_type();
  return index ? check_typedef(index)->main->bounds : nullptr;
}

/// A COMMON block; no symbol reader records one, so the list stays empty.
struct common_block {
  std::string name;
  // The function that sees the block, spelled as frame_function_name returns it; the two are
  // compared as text.
  std::string owner;
  std::vector<symbol *> members;
};

// find_common_for_function returns pointers into this vector, so adding a block while one is in
// use could leave it dangling.
std::vector<common_block> common_blocks;

// The name alone is not enough, because several functions may each declare a block of the same
// name.
const common_block *find_common_for_function(std::string_view name, std::string_view function) {
  for (const common_block &block : common_blocks)
    if (block.name == name && block.owner == function) return &block;
  return nullptr;
}

/// The function of a frame: its symbol, unless a minimal symbol lies between the start of the
/// symbol's block and the pc.
std::string frame_function_name(frame_info *frame) {
  CORE_ADDR pc = get_frame_pc(frame);
  symbol *function = find_pc_function(pc);
  minimal_symbol *minimal = lookup_minimal_symbol_by_pc(pc);
  if (function) {
    // A minimal symbol past the block's start is closer to the pc than the function's own symbol.
    // With a block at 0x1000, a minimal symbol at 0x1200 and a pc of 0x1210, the minimal symbol
    // gives the name; one at 0x1000 exactly leaves it to the function's symbol.
    if (minimal && msymbol_address(minimal) > function->ginfo.value.block->start)
      return symbol_print_name(minimal);
    return symbol_print_name(function);
  }
  if (minimal) return symbol_print_name(minimal);
  error(_("No function found for frame."));
}

// Without an argument it lists the names of the blocks that belong to the frame's function; with
// one, it prints the members of that block as seen from the frame. The name must match exactly,
// case included.
void info_common_command(std::string_view argument, bool) {
  frame_info *frame = get_selected_frame(_("No frame selected"));
  std::string function = frame_function_name(frame);
  if (argument.empty()) {
    printf_filtered(_("All COMMON blocks visible at this level:\n\n"));
    for (const common_block &block : common_blocks)
      if (block.owner == function) printf_filtered("%s\n", block.name.c_str());
    return;
  }
  const common_block *found = find_common_for_function(argument, function);
  if (!found) {
    printf_filtered(_("Cannot locate the common block %s in function '%s'\n"),
                    std::string(argument).c_str(), function.c_str());
    return;
  }
  // The unnamed COMMON block goes by the name __BLANK here and gets a heading of its own.
  if (argument == "__BLANK")
    printf_filtered(_("Contents of blank COMMON block:\n"));
  else
    printf_filtered(_("Contents of F77 COMMON block '%s':\n"), found->name.c_str());
  printf_filtered("\n");
  for (symbol *member : found->members)
    print_variable_and_value(nullptr, member, frame, zox_stdout, 0);
}

}  // namespace

// The printers are Fortran's own except value_print, which is C's. Names ignore case, arrays are
// column-major and strings count from 1, as the language has it.
const language_defn f_language_defn = {
    .name = "fortran",
    .language = language_fortran,
    .range_check = check_on,
    .type_check = check_on,
    .case_sensitivity = case_sensitive_off,
    .array_ordering = array_column_major,
    .parser = f_parse,
    .printchar = f_printchar,
    .printstr = f_printstr,
    .emit_char = f_emit_char,
    .print_type = f_print_type,
    .val_print = f_val_print,
    .value_print = c_value_print,
    .op_print_tab = f_op_print_tab,
    .c_style_arrays = false,
    .string_lower_bound = 1,
    .language_arch_info = f_language_arch_info,
};

const builtin_f_type_set *builtin_f_type(zoxarch *arch) {
  return static_cast<const builtin_f_type_set *>(zoxarch_data(arch, f_type_data));
}

LONGEST f77_get_lowerbound(type *array) {
  range_bounds *bounds = bounds_of(array);
  if (!bounds) return 0;
  if (bounds->low_undefined) error(_("Lower bound may not be '*' in F77"));
  return bounds->low;
}

LONGEST f77_get_upperbound(type *array) {
  range_bounds *bounds = bounds_of(array);
  if (!bounds) return 0;
  // Going through f77_get_lowerbound also raises its error when both bounds are undefined.
  if (bounds->high_undefined) return f77_get_lowerbound(array);
  return bounds->high;
}

void f77_get_dynamic_length_of_aggregate(type *aggregate) {
  type_nesting nesting;
  type *target = aggregate->target_type();
  // The inner dimension must be done first, because its new length is the element size of this
  // one. For 4-byte integers in a(3,4), the inner type gets 3 * 4 = 12 bytes and the outer 4 * 12
  // = 48.
  if (target && (target->code() == TYPE_CODE_ARRAY || target->code() == TYPE_CODE_STRING))
    f77_get_dynamic_length_of_aggregate(target);
  // A type without bounds gives 0 - 0 + 1, one element.
  LONGEST count = f77_get_upperbound(aggregate) - f77_get_lowerbound(aggregate) + 1;
  // An empty dimension such as 5:3 gives 3 - 5 + 1 = -1, which counts as no elements.
  if (count < 0) count = 0;
  // Without a target type, an element counts as one byte.
  aggregate->length = static_cast<unsigned>(count * (target ? check_typedef(target)->length : 1));
}

void _initialize_f_language() {
  // This must run before the first call of builtin_f_type, which looks the set up by this handle.
  f_type_data = zoxarch_data_register_post_init(build_fortran_types);
  add_language(f_language_defn);
}

void _initialize_f_valprint() {
  add_info("common", info_common_command,
           _("Print out the values contained in a Fortran COMMON block."));
  // The short form exists only when xdb_commands is set, and runs the same handler.
  if (xdb_commands)
    add_com("lc", class_status, info_common_command,
            _("Print out the values contained in a Fortran COMMON block."));
}
