// The types that no debugging information supplies, and the settings of the type module.

#include "zox/value/types/builtin_types.h"

#include <map>
#include <memory>

#include "zox/arch/zoxarch.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/symtab/objfiles.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

// Builds the basic types that expressions and symbols need when no debugging information describes
// them. One set belongs to an architecture and another to an object file, both sized from the
// architecture's settings. The lookup functions at the end create a set on first request and keep
// it in a map, so repeated calls give the same type pointers. An object file's set has to be
// dropped before the file's memory goes. Within a constructor, a type made from another must come
// after it.
builtin_type_set::builtin_type_set(zoxarch *arch) {
  bt_void = arch_type(arch, TYPE_CODE_VOID, 1, "void");
  bt_char = arch_integer_type(arch, 8, !zoxarch_char_signed(arch), "char");
  // In C plain char is a type of its own beside signed char and unsigned char, although its sign
  // follows the architecture; the flag records that.
  bt_char->set(TYPE_FLAG_NOSIGN);
  bt_short = arch_integer_type(arch, zoxarch_short_bit(arch), false, "short");
  bt_int = arch_integer_type(arch, zoxarch_int_bit(arch), false, "int");
  bt_long = arch_integer_type(arch, zoxarch_long_bit(arch), false, "long");
  bt_signed_char = arch_integer_type(arch, 8, false, "signed char");
  bt_unsigned_char = arch_integer_type(arch, 8, true, "unsigned char");
  bt_unsigned_short = arch_integer_type(arch, zoxarch_short_bit(arch), true, "unsigned short");
  bt_unsigned_int = arch_integer_type(arch, zoxarch_int_bit(arch), true, "unsigned int");
  bt_unsigned_long = arch_integer_type(arch, zoxarch_long_bit(arch), true, "unsigned long");
  bt_float = arch_float_type(arch, zoxarch_float_bit(arch), "float", zoxarch_float_format(arch));
  bt_double =
      arch_float_type(arch, zoxarch_double_bit(arch), "double", zoxarch_double_format(arch));
  bt_long_double = arch_float_type(arch, zoxarch_long_double_bit(arch), "long double",
                                   zoxarch_long_double_format(arch));
  // The complex types take their component type as an argument, so bt_float and bt_double must be
  // set by now.
  bt_complex = arch_complex_type(arch, "complex", bt_float);
  bt_double_complex = arch_complex_type(arch, "double complex", bt_double);
  bt_string = arch_type(arch, TYPE_CODE_STRING, 1, "string");
  bt_bool = arch_type(arch, TYPE_CODE_BOOL, 1, "bool");
  bt_long_long = arch_integer_type(arch, zoxarch_long_long_bit(arch), false, "long long");
  bt_unsigned_long_long =
      arch_integer_type(arch, zoxarch_long_long_bit(arch), true, "unsigned long long");
  // arch_type takes its length in bytes, while the integer and float makers take bits: _Decimal32
  // is 4 here, where a 32-bit integer is given as 32.
  bt_decimal32 = arch_type(arch, TYPE_CODE_DECFLOAT, 4, "_Decimal32");
  bt_decimal64 = arch_type(arch, TYPE_CODE_DECFLOAT, 8, "_Decimal64");
  bt_decimal128 = arch_type(arch, TYPE_CODE_DECFLOAT, 16, "_Decimal128");
  bt_char_signed = arch_character_type(arch, 8, false, "true character");
  bt_char_unsigned = arch_character_type(arch, 8, true, "true character");
  // An integer without any bits; get_discrete_bounds has a case of its own for this length.
  bt_int0 = arch_integer_type(arch, 0, false, "int0_t");
  bt_int8 = arch_integer_type(arch, 8, false, "int8_t");
  // Of the sized integers, the two 8-bit ones are as wide as a character, so they carry a mark
  // that they hold numbers and not text.
  bt_int8->set(TYPE_NOTTEXT);
  bt_uint8 = arch_integer_type(arch, 8, true, "uint8_t");
  bt_uint8->set(TYPE_NOTTEXT);
  bt_int16 = arch_integer_type(arch, 16, false, "int16_t");
  bt_uint16 = arch_integer_type(arch, 16, true, "uint16_t");
  bt_int32 = arch_integer_type(arch, 32, false, "int32_t");
  bt_uint32 = arch_integer_type(arch, 32, true, "uint32_t");
  bt_int64 = arch_integer_type(arch, 64, false, "int64_t");
  bt_uint64 = arch_integer_type(arch, 64, true, "uint64_t");
  bt_int128 = arch_integer_type(arch, 128, false, "int128_t");
  bt_uint128 = arch_integer_type(arch, 128, true, "uint128_t");
  // Needs bt_void from above. The code pointer below goes through a function type that returns
  // void.
  bt_data_pointer = lookup_pointer_type(bt_void);
  bt_code_pointer = lookup_pointer_type(lookup_function_type(bt_void));
  bt_internal_function = arch_type(arch, TYPE_CODE_INTERNAL_FUNCTION, 0, "<internal function>");
}

// Makes the types with init_type, which ties them to the object file and takes bytes, hence the
// divisions by 8 in the two helpers: a 32-bit int becomes 4.
objfile_type_set::objfile_type_set(objfile *file) {
  zoxarch *arch = get_objfile_arch(file);
  auto integer = [&](int bits, unsigned flags, const char *name) {
    return init_type(TYPE_CODE_INT, bits / 8, flags, name, file);
  };
  auto floating = [&](int bits, const char *name, const floatformat_pair *formats) {
    type *made = init_type(TYPE_CODE_FLT, bits / 8, 0, name, file);
    // init_type has no parameter for the format, so it is attached afterwards; the length alone
    // does not tell how the bits are laid out.
    made->main->set_floatformats(formats);
    return made;
  };
  ot_void = init_type(TYPE_CODE_VOID, 1, 0, "void", file);
  // The architecture decides whether plain char is signed, so here the flag is computed rather
  // than fixed.
  ot_char = integer(8, zoxarch_char_signed(arch) ? 0u : unsigned{TYPE_FLAG_UNSIGNED}, "char");
  ot_short = integer(zoxarch_short_bit(arch), 0, "short");
  ot_int = integer(zoxarch_int_bit(arch), 0, "int");
  ot_long = integer(zoxarch_long_bit(arch), 0, "long");
  ot_long_long = integer(zoxarch_long_long_bit(arch), 0, "long long");
  ot_signed_char = integer(8, 0, "signed char");
  ot_unsigned_char = integer(8, TYPE_FLAG_UNSIGNED, "unsigned char");
  ot_unsigned_short = integer(zoxarch_short_bit(arch), TYPE_FLAG_UNSIGNED, "unsigned short");
  ot_unsigned_int = integer(zoxarch_int_bit(arch), TYPE_FLAG_UNSIGNED, "unsigned int");
  ot_unsigned_long = integer(zoxarch_long_bit(arch), TYPE_FLAG_UNSIGNED, "unsigned long");
  ot_unsigned_long_long =
      integer(zoxarch_long_long_bit(arch), TYPE_FLAG_UNSIGNED, "unsigned long long");
  ot_float = floating(zoxarch_float_bit(arch), "float", zoxarch_float_format(arch));
  ot_double = floating(zoxarch_double_bit(arch), "double", zoxarch_double_format(arch));
  ot_long_double =
      floating(zoxarch_long_double_bit(arch), "long double", zoxarch_long_double_format(arch));
  ot_address = integer(zoxarch_addr_bit(arch), TYPE_FLAG_UNSIGNED, "__CORE_ADDR");
  ot_unknown = init_type(TYPE_CODE_ERROR, 0, 0, "<unknown type>", file);
  // A function known just by its symbol is given length 1 and, on the next line, the result type
  // int. That line relies on ot_int having been made above.
  ot_text_symbol = init_type(TYPE_CODE_FUNC, 1, 0, "<text variable, no debug info>", file);
  ot_text_symbol->main->target_type = ot_int;
  ot_data_symbol = integer(zoxarch_int_bit(arch), 0, "<data variable, no debug info>");
  // One byte, as nothing is known of such a symbol's size; data and thread-local symbols are taken
  // to be as large as an int.
  ot_other_symbol = integer(8, 0, "<variable (not text or data), no debug info>");
  ot_tls_symbol = integer(zoxarch_int_bit(arch), 0, "<thread local variable, no debug info>");
}

namespace {

// A static inside a function is built on first use, so the map is ready even if another file's
// initializer asks for a type early.
std::map<const zoxarch *, std::unique_ptr<builtin_type_set>> &arch_sets() {
  static std::map<const zoxarch *, std::unique_ptr<builtin_type_set>> sets;
  return sets;
}

std::map<const objfile *, std::unique_ptr<objfile_type_set>> &objfile_sets() {
  static std::map<const objfile *, std::unique_ptr<objfile_type_set>> sets;
  return sets;
}

}  // namespace

// The set is made on the first request for an architecture. The slot stays null if the constructor
// throws, so a later call tries again. The pointer stays good as the map grows, because the set is
// held through a unique_ptr.
const builtin_type_set *builtin_type(zoxarch *arch) {
  auto &slot = arch_sets()[arch];
  if (!slot) slot = std::make_unique<builtin_type_set>(arch);
  return slot.get();
}

// Kept apart from the full sets so that an error type can be had without building one.
// check_typedef falls back on it for typedefs that go round in a circle, and the same pointer
// comes back for the same architecture.
type *arch_error_type(zoxarch *arch) {
  static std::map<const zoxarch *, type *> errors;
  type *&slot = errors[arch];
  if (!slot) slot = arch_type(arch, TYPE_CODE_ERROR, 0, "<unknown type>");
  return slot;
}

// Works like builtin_type, but the result is good just until forget_objfile_types is called for
// the file.
const objfile_type_set *objfile_type(objfile *file) {
  auto &slot = objfile_sets()[file];
  if (!slot) slot = std::make_unique<objfile_type_set>(file);
  return slot.get();
}

// The map is keyed by address, so a set left behind could be handed to a new object file that
// happens to be allocated at the same place. Erasing an absent file does nothing.
void forget_objfile_types(objfile *file) { objfile_sets().erase(file); }

// Both settings are bound to variables defined in type.cc; check_typedef reads
// opaque_type_resolution on each call that meets an opaque type.
void _initialize_zoxtypes() {
  add_setshow_zinteger_cmd("overload", class_none, overload_debug, setdebuglist, showdebuglist,
                           {.set_doc = _("Set debugging of C++ overloading."),
                            .show_doc = _("Show debugging of C++ overloading."),
                            .help_doc = _("When enabled, ranking of the functions is displayed."),
                            .shown_as = _("Debugging of C++ overloading is %s.\n")});
  add_setshow_boolean_cmd(
      "opaque-type-resolution", class_support, opaque_type_resolution, setlist, showlist,
      {.set_doc =
           _("Set resolution of opaque struct/class/union types (if set before loading symbols)."),
       .show_doc =
           _("Show resolution of opaque struct/class/union types (if set before loading symbols)."),
       .shown_as = _("Resolution of opaque struct/class/union types (if set before loading "
                     "symbols) is %s.\n")});
}
