// Printing Modula-2 values: sets and long sets as runs of members, open arrays with their HIGH,
// and POINTER TO values with the string they point to.

#include <cstring>

#include "zox/lang/cplus/class_print.h"
#include "zox/lang/modula2/m2_lang.h"
#include "zox/output/printing.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

/// Prints the runs of members of one set, or of the consecutive sets of a long set.
class run_printer {
public:
  explicit run_printer(ui_file *stream) : stream_(stream) {}

  void member(LONGEST element, type *element_type, bool present) {
    if (present && !in_run_) {
      if (printed_) fputs_filtered(", ", stream_);
      print_type_scalar(element_type, element, stream_);
      printed_ = true;
      in_run_ = true;
      run_start_ = element;
    } else if (!present && in_run_) {
      close(element - 1, element_type);
    }
    last_ = element;
    last_type_ = element_type;
  }

  void finish() {
    if (in_run_) close(last_, last_type_);
  }

private:
  void close(LONGEST end, type *element_type) {
    if (end > run_start_) {
      fputs_filtered("..", stream_);
      print_type_scalar(element_type, end, stream_);
    }
    in_run_ = false;
  }

  ui_file *stream_;
  bool printed_ = false;
  bool in_run_ = false;
  LONGEST run_start_ = 0;
  LONGEST last_ = 0;
  type *last_type_ = nullptr;
};

/// One-byte integers, and characters while the language is Modula-2, print as strings.
bool prints_as_text(type *resolved_element, int format) {
  if (format != 0 && format != 's') return false;
  if (resolved_element->length != 1) return false;
  return resolved_element->code() == TYPE_CODE_INT ||
         (resolved_element->code() == TYPE_CODE_CHAR && current_language->language == language_m2);
}

type *range_element_type(type *range) {
  type *resolved = check_typedef(range);
  return resolved->code() == TYPE_CODE_RANGE && resolved->target_type() ? resolved->target_type()
                                                                        : resolved;
}

void print_long_set(type *record, byte_span contents, LONGEST offset, ui_file *stream) {
  fputs_filtered("{", stream);
  std::optional<long_set_bounds> overall = get_long_set_bounds(record);
  if (!overall) {
    fprintf_filtered(stream, " %s }", _("<unknown bounds of set>"));
    return;
  }
  run_printer runs(stream);
  std::span<field> fields = record->data_members();
  for (const field &part : fields) {
    type *set = check_typedef(part.type);
    std::optional<discrete_bounds> bounds = get_discrete_bounds(set->index_type());
    if (!bounds) return;
    type *element_type = range_element_type(set->index_type());
    byte_span bytes = contents.subspan(offset + part.bitpos / 8);
    for (LONGEST i = bounds->low; i <= bounds->high; ++i) {
      poll_quit();
      std::optional<bool> bit = value_bit_index(set, bytes, i);
      if (!bit) error(_("bit test is out of range"));
      runs.member(i, element_type, *bit);
    }
  }
  runs.finish();
  fputs_filtered("}", stream);
}

void print_open_array(type *record, byte_span contents, LONGEST offset, ui_file *stream,
                      int recurse, const value_print_options &options) {
  std::span<field> fields = record->fields();
  type *pointer = check_typedef(fields[0].type);
  CORE_ADDR address = unpack_pointer(pointer, contents.subspan(offset + fields[0].bitpos / 8));
  const field &high_field = fields[1];
  LONGEST high =
      unpack_long(high_field.type, contents.subspan(offset + high_field.bitpos / 8,
                                                    check_typedef(high_field.type)->length));
  type *element = pointer->target_type();
  type *resolved_element = check_typedef(element);
  fputs_filtered("{", stream);
  if (resolved_element->length > 0 && high >= 0) {
    if (options.pretty_arrays) print_spaces_filtered(2 + 2 * recurse, stream);
    const bool text = prints_as_text(resolved_element, options.format);
    if (text) {
      int length = static_cast<int>(std::min<LONGEST>(high + 1, options.elements_limit));
      string_read read = read_string(address, length, 1, options.elements_limit,
                                     type_byte_order(resolved_element));
      current_language->printstr(stream, element, read.bytes, read.bytes.size(), nullptr,
                                 read.bytes.size() < static_cast<size_t>(high + 1), options);
    } else {
      // HIGH comes from the program: no more is read than the limit shows, and one more element
      // says that there are others.
      LONGEST shown = std::min<LONGEST>(high + 1, LONGEST{options.elements_limit} + 1);
      unsigned count = static_cast<unsigned>(shown);
      type *array = lookup_array_range_type(element, 0, count - 1);
      value *elements = value_at(array, address);
      fputs_filtered("{", stream);
      val_print_array_elements(array, value_contents(elements), address, stream, recurse, options,
                               0);
      fputs_filtered("}", stream);
    }
  }
  fprintf_filtered(stream, ", HIGH = %d}", static_cast<int>(high));
}

void print_pointer(type *resolved, byte_span contents, LONGEST offset, ui_file *stream, int recurse,
                   const value_print_options &options) {
  zoxarch *arch = get_type_arch(resolved);
  CORE_ADDR address = unpack_pointer(resolved, contents.subspan(offset));
  type *target = resolved->target_type();
  type *resolved_target = check_typedef(target);
  if (resolved->has(TYPE_FLAG_CONST)) {
    fputs_filtered("[", stream);
    fputs_filtered(paddress(arch, address), stream);
    fputs_filtered("] : ", stream);
    if (resolved_target->code() == TYPE_CODE_UNDEF)
      fputs_filtered("???", stream);
    else
      common_val_print(value_at(target, address), stream, recurse + 1, options, current_language);
    return;
  }
  if (options.format && options.format != 's') {
    value_print_options letter = options;
    print_scalar_formatted(contents.subspan(offset), resolved, letter, 0, stream);
    return;
  }
  if (resolved_target->code() == TYPE_CODE_FUNC) {
    print_address_demangle(arch, address, stream, demangle);
    return;
  }
  if (options.address_print && options.format != 's')
    fputs_filtered(paddress(arch, address), stream);
  if (resolved_target->length == 1 && resolved_target->code() == TYPE_CODE_INT && address != 0)
    val_print_string(target, address, -1, stream, options);
}

}  // namespace

void print_set_value(type *set, byte_span bytes, ui_file *stream, const char *open,
                     const char *close) {
  type *index = set->index_type();
  if (!index || check_typedef(index)->has(TYPE_FLAG_STUB)) {
    fputs_filtered(_("<incomplete type>"), stream);
    return;
  }
  bool bitstring = set->code() == TYPE_CODE_BITSTRING;
  fputs_filtered(open, stream);
  std::optional<discrete_bounds> bounds = get_discrete_bounds(index);
  if (!bounds) {
    fputs_filtered(_("<error value>"), stream);
  } else {
    run_printer runs(stream);
    type *element_type = range_element_type(index);
    for (LONGEST i = bounds->low; i <= bounds->high; ++i) {
      poll_quit();
      std::optional<bool> bit = value_bit_index(set, bytes, i);
      if (!bit) {
        fputs_filtered(_("<error value>"), stream);
        break;
      }
      if (bitstring)
        fprintf_filtered(stream, "%d", *bit ? 1 : 0);
      else
        runs.member(i, element_type, *bit);
    }
    if (!bitstring) runs.finish();
  }
  fputs_filtered(close, stream);
}

int m2_val_print(type *printed, byte_span contents, LONGEST offset, CORE_ADDR address,
                 ui_file *stream, int recurse, const value_print_options &options) {
  type *resolved = check_typedef(printed);
  switch (resolved->code()) {
  case TYPE_CODE_ARRAY: {
    type *element = resolved->target_type();
    type *resolved_element = check_typedef(element);
    if (resolved->length == 0 || resolved_element->length == 0) {
      fputs_filtered(paddress(get_type_arch(resolved), address + offset), stream);
      break;
    }
    unsigned count = resolved->length / resolved_element->length;
    if (options.pretty_arrays) print_spaces_filtered(2 + 2 * recurse, stream);
    byte_span array = contents.subspan(offset, resolved->length);
    const bool text = prints_as_text(resolved_element, options.format);
    if (text) {
      print_array_as_string(element, array, count, options, stream);
    } else {
      fputs_filtered("{", stream);
      val_print_array_elements(resolved, array, address + offset, stream, recurse, options, 0);
      fputs_filtered("}", stream);
    }
    break;
  }
  case TYPE_CODE_PTR: print_pointer(resolved, contents, offset, stream, recurse, options); break;
  case TYPE_CODE_REF:
    print_reference_target(resolved, contents, offset, stream, recurse, options);
    break;
  case TYPE_CODE_UNION:
    if (recurse > 0 && !options.union_print) {
      fputs_filtered("{...}", stream);
      break;
    }
    [[fallthrough]];
  case TYPE_CODE_STRUCT:
    if (m2_is_long_set(resolved))
      print_long_set(resolved, contents, offset, stream);
    else if (m2_is_unbounded_array(resolved))
      print_open_array(resolved, contents, offset, stream, recurse, options);
    else
      cp_print_value_fields(resolved, resolved, contents, offset, address, stream, recurse, options,
                            nullptr, false);
    break;
  case TYPE_CODE_ENUM: print_enum_value(resolved, contents, offset, stream, options); break;
  case TYPE_CODE_FUNC:
    print_function_value(printed, resolved, contents, offset, address + offset, stream, options);
    break;
  case TYPE_CODE_BOOL:
    print_boolean_value(resolved, contents, offset, stream, options, "TRUE", "FALSE");
    break;
  case TYPE_CODE_RANGE:
    if (resolved->target_type() &&
        check_typedef(resolved->target_type())->length == resolved->length) {
      m2_val_print(resolved->target_type(), contents, offset, address, stream, recurse, options);
      break;
    }
    [[fallthrough]];
  case TYPE_CODE_INT:
    if (!print_by_format_letter(resolved, contents, offset, options, true, stream))
      val_print_type_code_int(resolved, contents.subspan(offset), stream);
    break;
  case TYPE_CODE_CHAR:
    print_char_with_code(printed, resolved, contents, offset, stream, options);
    break;
  case TYPE_CODE_FLT:
    if (!print_by_format_letter(resolved, contents, offset, options, false, stream))
      print_floating(contents.subspan(offset), resolved, stream);
    break;
  case TYPE_CODE_METHOD: break;
  case TYPE_CODE_BITSTRING:
    print_set_value(resolved, contents.subspan(offset, resolved->length), stream, "B'", "'");
    break;
  case TYPE_CODE_SET:
    print_set_value(resolved, contents.subspan(offset, resolved->length), stream, "{", "}");
    break;
  case TYPE_CODE_VOID: fputs_filtered("void", stream); break;
  case TYPE_CODE_ERROR: fputs_filtered(_("<error type>"), stream); break;
  case TYPE_CODE_UNDEF: fputs_filtered(_("<incomplete type>"), stream); break;
  default: error(_("Invalid m2 type code %d in symbol table."), static_cast<int>(resolved->code()));
  }
  return 0;
}
