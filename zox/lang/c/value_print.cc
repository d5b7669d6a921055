/*
 * Prints C and C++ values from their raw bytes, choosing the form by the type's code once typedefs
 * are resolved. c_value_print handles a whole value: it writes a "(type) " prefix for most
 * pointers and references, can switch to the object's run-time type, and then passes the contents
 * to val_print. c_val_print prints one value found at embedded_offset within `contents`, handing
 * arrays, classes and references to helpers together with the depth in `recurse`. The declared
 * type travels beside the resolved one because typedef names matter, for example to tell wide
 * characters from plain integers.
 */
#include "zox/lang/c/value_print.h"

#include <cstring>

#include "zox/lang/c/char_print.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/cplus/class_print.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type_factory.h"

namespace {

// Bounds the walk in c_textual_element_type, so that it ends even if typedefs refer to each other
// in a circle.
constexpr int max_typedef_chain = 100;

void print_formatted_scalar(type *of, byte_span contents, LONGEST embedded_offset,
                            const value_print_options &options, ui_file *stream) {
  print_formatted_as(of, contents, embedded_offset, options, options.format, stream);
}

/// A pointer's target printed after it: a string, or a virtual table's symbol and contents.
int print_pointer(type *declared, type *resolved, byte_span contents, LONGEST embedded_offset,
                  ui_file *stream, int recurse, const value_print_options &options) {
  zoxarch *arch = get_type_arch(resolved);
  // The letter 's' goes on to the code below, since it asks for the string and not for the
  // pointer's own digits.
  if (options.format && options.format != 's') {
    print_formatted_scalar(resolved, contents, embedded_offset, options, stream);
    return 0;
  }
  CORE_ADDR address = unpack_pointer(resolved, contents.subspan(embedded_offset));
  if (options.vtbl_print && cp_is_vtbl_ptr_type(declared)) {
    print_function_pointer_address(arch, address, stream, options.address_print);
    return 0;
  }
  type *target = resolved->target_type();
  type *resolved_target = check_typedef(target);
  if (resolved_target->code() == TYPE_CODE_FUNC) {
    print_function_pointer_address(arch, address, stream, options.address_print);
    return 0;
  }
  if (options.address_print) fputs_filtered(paddress(arch, address), stream);
  // A null pointer is not followed: its address is all that is printed. For text the result is
  // that of val_print_string; the other ways out of this function return 0.
  if (c_textual_element_type(target, options.format) && address != 0)
    return val_print_string(target, address, -1, stream, options);
  if (!cp_is_vtbl_member(resolved)) return 0;
  minimal_symbol *table = lookup_minimal_symbol_by_pc(address);
  // The lookup may find a symbol that starts before the address, so the name is shown only when
  // the two are equal and the pointer really is at the start of that symbol.
  if (table && msymbol_address(table) == address) {
    fputs_filtered(" <", stream);
    fputs_filtered(demangle ? symbol_natural_name(table) : symbol_linkage_name(table), stream);
    fputs_filtered(">", stream);
  }
  if (address == 0 || !options.vtbl_print) return 0;
  type *table_type = target;
  if (table) {
    if (symbol *named = lookup_symbol(symbol_linkage_name(table), nullptr, VAR_DOMAIN, nullptr))
      table_type = named->type;
  }
  value *entries = value_at(table_type, address);
  common_val_print(entries, stream, recurse + 1, options, current_language);
  if (options.pretty_mode) {
    fputs_filtered("\n", stream);
    // The table's contents were printed one level deeper, so the text that follows is brought back
    // to this level's indentation: 4 blanks when `recurse` is 1.
    print_spaces_filtered(2 + 2 * recurse, stream);
  }
  return 0;
}

void print_enum(type *resolved, byte_span contents, LONGEST embedded_offset,
                const value_print_options &options, ui_file *stream) {
  if (options.format) {
    print_formatted_scalar(resolved, contents, embedded_offset, options, stream);
    return;
  }
  LONGEST number = unpack_long(resolved, contents.subspan(embedded_offset));
  // An enumerator's value is kept in its bitpos. When several share a value the first one declared
  // is printed, and a value that matches none, such as 3 with enumerators 1 and 2, is printed as a
  // number.
  for (const field &enumerator : resolved->fields()) {
    poll_quit();
    if (enumerator.bitpos == number) {
      fputs_filtered(enumerator.name ? enumerator.name : "", stream);
      return;
    }
  }
  print_longest(stream, resolved->is_unsigned() ? 'u' : 'd', false, number);
}

void print_complex(type *resolved, byte_span contents, LONGEST embedded_offset,
                   const value_print_options &options, ui_file *stream) {
  type *part = resolved->target_type();
  // The two parts lie side by side with the real one first: for 8-byte parts, bytes 0 to 7 and 8
  // to 15. The " + " is written whatever the sign, so a negative imaginary part reads "1 + -2 *
  // I".
  byte_span real = contents.subspan(embedded_offset, part->length);
  byte_span imaginary = contents.subspan(embedded_offset + part->length, part->length);
  if (options.format) {
    print_scalar_formatted(real, part, options, 0, stream);
    fputs_filtered(" + ", stream);
    print_scalar_formatted(imaginary, part, options, 0, stream);
  } else {
    print_floating(real, part, stream);
    fputs_filtered(" + ", stream);
    print_floating(imaginary, part, stream);
  }
  fputs_filtered(" * I", stream);
}

}  // namespace

// `name` must not be null, as strcmp reads it; both callers test for that first.
bool textual_name(const char *name) {
  return std::strcmp(name, "wchar_t") == 0 || std::strcmp(name, "char16_t") == 0 ||
         std::strcmp(name, "char32_t") == 0;
}

bool c_textual_element_type(type *element, char format) {
  // Other format letters ask for the elements as numbers, even when the type is a character type.
  if (format != 0 && format != 's') return false;
  type *resolved = check_typedef(element);
  if (resolved->code() == TYPE_CODE_CHAR) return true;
  if (resolved->code() != TYPE_CODE_INT) return false;
  // The walk starts at the element as declared, since resolving it loses the names on the way.
  // Where wchar_t is a typedef of int, an array of it is text although an array of int is not.
  type *step = element;
  for (int steps = 0; step && steps < max_typedef_chain; ++steps) {
    if (step->name() && textual_name(step->name())) return true;
    if (step->code() != TYPE_CODE_TYPEDEF) break;
    step = step->target_type() ? step->target_type() : check_typedef(step);
  }
  if (resolved->length != 1) return false;
  // A one-byte integer counts as text unless its type is marked otherwise, and the letter 's'
  // overrides that mark. Wider integers were refused above, even with 's'.
  return format == 's' || !element->is_not_text();
}

int c_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                ui_file *stream, int recurse, const value_print_options &options) {
  type *resolved = check_typedef(printed);
  switch (resolved->code()) {
  case TYPE_CODE_ARRAY: {
    type *element = resolved->target_type();
    const char *element_name = element->name();
    print_c_style_array(resolved, contents, embedded_offset, address, stream, recurse, options,
                        c_textual_element_type(element, options.format),
                        element_name && std::strcmp(element_name, vtbl_ptr_name) == 0);
    break;
  }
  case TYPE_CODE_PTR:
    return print_pointer(printed, resolved, contents, embedded_offset, stream, recurse, options);
  case TYPE_CODE_UNION:
    // A union at the top level is printed whatever the option says; only one nested in another
    // value is cut short.
    if (recurse > 0 && !options.union_print) {
      fputs_filtered("{...}", stream);
      break;
    }
    [[fallthrough]];
  case TYPE_CODE_STRUCT:
    if (options.vtbl_print && cp_is_vtbl_ptr_type(printed)) {
      // An entry of an old virtual table: {delta, index, function}.
      const field &function = resolved->fields()[2];
      // bitpos counts bits and the contents are indexed in bytes, so a field at bit 32 is read
      // from byte 4.
      CORE_ADDR entry =
          unpack_pointer(function.type, contents.subspan(embedded_offset + function.bitpos / 8));
      print_function_pointer_address(get_type_arch(resolved), entry, stream, options.address_print);
    } else {
      cp_print_value_fields(resolved, resolved, contents, embedded_offset, address, stream, recurse,
                            options, nullptr, false);
    }
    break;
  case TYPE_CODE_ENUM: print_enum(resolved, contents, embedded_offset, options, stream); break;
  case TYPE_CODE_FLAGS:
    if (options.format) {
      print_formatted_scalar(resolved, contents, embedded_offset, options, stream);
    } else {
      val_print_type_code_flags(resolved, contents.subspan(embedded_offset), stream);
    }
    break;
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD:
    // What is shown of a function is where it lies, so the offset is added to the address as well
    // as being passed for the contents.
    print_function_value(printed, resolved, contents, embedded_offset, address + embedded_offset,
                         stream, options);
    break;
  case TYPE_CODE_BOOL:
    // A true result means the value has already been printed in the requested format, and the
    // plain form must not follow it.
    if (print_by_format_letter(resolved, contents, embedded_offset, options, true, stream)) break;
    switch (LONGEST truth = unpack_long(resolved, contents.subspan(embedded_offset))) {
    case 0: fputs_filtered("false", stream); break;
    case 1: fputs_filtered("true", stream); break;
    // A byte other than 0 or 1 is shown as its number, so that an odd value in a bool is not
    // passed off as "true".
    default: print_longest(stream, 'd', false, truth); break;
    }
    break;
  case TYPE_CODE_RANGE:
  case TYPE_CODE_INT:
    if (print_by_format_letter(resolved, contents, embedded_offset, options, true, stream)) break;
    val_print_type_code_int(resolved, contents.subspan(embedded_offset), stream);
    // One-byte integers not marked as non-text, and types with a wide character name, get the
    // character after the number. A range type gets none, because c_textual_element_type accepts
    // only character and integer codes.
    if (c_textual_element_type(printed, 0)) {
      fputs_filtered(" ", stream);
      current_language->printchar(
          static_cast<int>(unpack_long(resolved, contents.subspan(embedded_offset))), printed,
          stream);
    }
    break;
  case TYPE_CODE_CHAR:
    print_char_with_code(printed, resolved, contents, embedded_offset, stream, options);
    break;
  case TYPE_CODE_FLT:
    if (options.format) {
      print_formatted_scalar(resolved, contents, embedded_offset, options, stream);
    } else {
      print_floating(contents.subspan(embedded_offset), resolved, stream);
    }
    break;
  case TYPE_CODE_DECFLOAT:
    if (options.format) {
      print_formatted_scalar(resolved, contents, embedded_offset, options, stream);
    } else {
      print_decimal_floating(contents.subspan(embedded_offset), resolved, stream);
    }
    break;
  case TYPE_CODE_VOID: fputs_filtered("void", stream); break;
  case TYPE_CODE_ERROR: fputs_filtered("<error type>", stream); break;
  case TYPE_CODE_UNDEF: fputs_filtered("<incomplete type>", stream); break;
  case TYPE_CODE_METHODPTR:
    cplus_print_method_ptr(contents.subspan(embedded_offset), resolved, stream);
    break;
  case TYPE_CODE_MEMBERPTR:
    if (options.format) {
      print_formatted_scalar(resolved, contents, embedded_offset, options, stream);
    } else {
      cp_print_class_member(contents.subspan(embedded_offset), resolved, stream, "&");
    }
    break;
  case TYPE_CODE_REF:
    print_reference_target(resolved, contents, embedded_offset, stream, recurse, options);
    break;
  case TYPE_CODE_COMPLEX:
    print_complex(resolved, contents, embedded_offset, options, stream);
    break;
  default:
    error(_("Invalid C/C++ type code %d in symbol table."), static_cast<int>(resolved->code()));
  }
  // Only the pointer case returns a result of its own; the rest end here with 0.
  return 0;
}

int c_value_print(value *printed, ui_file *stream, const value_print_options &options) {
  static_member_print_scope one_print;
  value_print_options opts = options;
  // Set on a copy, because the caller's options are const and must stay as they were.
  opts.deref_references = true;
  type *declared = value_type(printed);
  type *real = check_typedef(declared);
  type *shown_type = declared;
  value *shown = printed;

  if (pointer_type(real)) {
    type *target = declared->target_type();
    const char *target_name = target ? target->name() : nullptr;
    // Holds for an unnamed pointer straight to "char" or a wide character type. A typedef of such
    // a pointer, or a pointer to "unsigned char", still gets its prefix.
    bool plain_text_pointer = declared->code() == TYPE_CODE_PTR && !declared->name() &&
                              target_name &&
                              (std::strcmp(target_name, "char") == 0 || textual_name(target_name));
    if (plain_text_pointer) {
      // No prefix: the string says what it is.
    } else if (opts.object_print &&
               check_typedef(real->target_type())->code() == TYPE_CODE_STRUCT) {
      bool is_reference = real->code() == TYPE_CODE_REF;
      if (is_reference) {
        // The reference is looked up as a pointer, and the copy keeps that change of type away
        // from the caller's value.
        shown = value_copy(shown);
        shown->type = lookup_pointer_type(real->target_type());
      }
      fputs_filtered("(", stream);
      if (std::optional<run_time_type> known = value_rtti_target_type(shown)) {
        type *full_pointer = lookup_pointer_type(known->type);
        // The pointer may lead to a base part inside a larger object; `top` is how far that part
        // lies from the start. With the pointer at 0x1010 and a top of 16, the full object is at
        // 0x1000.
        shown = value_from_pointer(full_pointer, value_as_address(shown) - known->top);
        shown_type = is_reference ? lookup_reference_type(known->type) : full_pointer;
        if (is_reference) shown->type = shown_type;
      } else if (is_reference) {
        // No run-time type was found, so the copy posing as a pointer is dropped and the reference
        // is printed as it was declared.
        shown = printed;
      }
      type_print(shown_type, "", stream, -1);
      fputs_filtered(") ", stream);
    } else {
      fputs_filtered("(", stream);
      type_print(declared, "", stream, -1);
      fputs_filtered(") ", stream);
    }
  }

  if (!shown->initialized) fputs_filtered(" [uninitialized] ", stream);

  if (opts.object_print && real->code() == TYPE_CODE_STRUCT) {
    if (std::optional<run_time_type> known = value_rtti_type(shown)) {
      value *full = value_full_object(shown, *known);
      fprintf_filtered(stream, "(%s%s) ", known->type->name() ? known->type->name() : "",
                       known->full ? "" : _(" [incomplete object]"));
      // The full object is printed from its own start, so the offset is 0 and not the
      // embedded_offset of the value passed in.
      return val_print(value_enclosing_type(full), value_contents_all(full), 0, value_address(full),
                       stream, 0, opts, current_language);
    }
    type *enclosing = check_typedef(value_enclosing_type(shown));
    // Without run-time information, a value known to sit inside a larger object is printed as that
    // object, and the "?" marks the type as unconfirmed. Both types have had typedefs resolved, so
    // a mere alias does not count as a difference.
    if (enclosing != real) {
      fprintf_filtered(stream, "(%s ?) ", enclosing->name() ? enclosing->name() : "");
      return val_print(enclosing, value_contents_all(shown), 0, value_address(shown), stream, 0,
                       opts, current_language);
    }
  }
  // value_contents_all covers the enclosing object, so embedded_offset is needed to reach the part
  // that shown_type describes.
  return val_print(shown_type, value_contents_all(shown), shown->embedded_offset,
                   value_address(shown), stream, 0, opts, current_language);
}
