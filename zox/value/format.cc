// Format letters: decoding "/FMT", and printing scalars and integers of any length under them.

#include <climits>
#include <cstring>

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

/// The address after the last thing examined or printed from memory, for "x".
CORE_ADDR next_address = 0;
zoxarch *next_zoxarch = nullptr;
/// What the last disassembled instruction said of its delay slots.
int branch_delay_insns = 0;

format_data decode_format(const char *&text, int default_format, int default_size) {
  format_data decoded;
  const char *at = text;
  if (*at >= '0' && *at <= '9') {
    decoded.count = 0;
    // A count beyond an int stops growing: no more than that many could be shown anyway.
    for (; *at >= '0' && *at <= '9'; ++at) {
      const int digit = *at - '0';
      decoded.count = decoded.count > (INT_MAX - digit) / 10 ? INT_MAX : decoded.count * 10 + digit;
    }
  }
  char format = '?', size = '?';
  for (; *at >= 'a' && *at <= 'z'; ++at) {
    if (*at == 'b' || *at == 'h' || *at == 'w' || *at == 'g')
      size = *at;
    else if (*at == 'r')
      decoded.raw = true;
    else
      format = *at;
  }
  while (*at == ' ' || *at == '\t') ++at;
  text = at;

  if (format == '?' && size == '?') {
    format = static_cast<char>(default_format);
    size = static_cast<char>(default_size);
  } else if (format == '?') {
    format = static_cast<char>(default_format == 'i' ? 'x' : default_format);
  } else if (size == '?') {
    switch (format) {
    case 'c': size = default_size ? 'b' : 0; break;
    case 'f':
      size = default_size == 'w' || default_size == 'g' ? static_cast<char>(default_size)
             : default_size                             ? 'g'
                                                        : 0;
      break;
    case 'a': size = default_size ? 'a' : 0; break;
    default: size = static_cast<char>(default_size);
    }
  }
  decoded.format = format;
  decoded.size = size;
  return decoded;
}

void validate_format(const format_data &format, const char *command) {
  if (format.size != 0) error(_("Size letters are meaningless in \"%s\" command."), command);
  if (format.count != 1)
    error(_("Item count other than 1 is meaningless in \"%s\" command."), command);
  if (format.format == 'i')
    error(_("Format letter \"%c\" is meaningless in \"%s\" command."), format.format, command);
}

void print_longest(ui_file *stream, int letter, bool c_format, LONGEST number) {
  const char *text;
  switch (letter) {
  case 'd': text = int_string(number, 10, true, 0, true); break;
  case 'u': text = int_string(number, 10, false, 0, true); break;
  case 'x': text = int_string(number, 16, false, 0, c_format); break;
  case 'o': text = int_string(number, 8, false, 0, c_format); break;
  case 'b': text = int_string(number, 16, false, 2, true); break;
  case 'h': text = int_string(number, 16, false, 4, true); break;
  case 'w': text = int_string(number, 16, false, 8, true); break;
  case 'g': text = int_string(number, 16, false, 16, true); break;
  default: internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
  }
  fputs_filtered(text, stream);
}

namespace {

/// The bytes from the most significant, whatever the order.
template <typename Visit>
void most_significant_first(byte_span bytes, byte_order order, Visit visit) {
  if (order == byte_order::big)
    for (zox_byte byte : bytes) visit(byte);
  else
    for (size_t i = bytes.size(); i-- > 0;) visit(bytes[i]);
}

}  // namespace

void print_hex_chars(ui_file *stream, byte_span bytes, byte_order order) {
  std::string text = "0x";
  most_significant_first(bytes, order, [&](zox_byte byte) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    text += digits;
  });
  fputs_filtered(text, stream);
}

void print_binary_chars(ui_file *stream, byte_span bytes, byte_order order) {
  std::string text;
  most_significant_first(bytes, order, [&](zox_byte byte) {
    for (int bit = 7; bit >= 0; --bit) text += (byte >> bit) & 1 ? '1' : '0';
  });
  fputs_filtered(text, stream);
}

void print_octal_chars(ui_file *stream, byte_span bytes, byte_order order) {
  std::string bits;
  most_significant_first(bytes, order, [&](zox_byte byte) {
    for (int bit = 7; bit >= 0; --bit) bits += (byte >> bit) & 1 ? '1' : '0';
  });
  const size_t digits = (bits.size() + 2) / 3;
  bits.insert(0, digits * 3 - bits.size(), '0');
  std::string text = "0";
  for (size_t i = 0; i < bits.size(); i += 3)
    text += static_cast<char>(
        '0' + ((bits[i] - '0') << 2 | (bits[i + 1] - '0') << 1 | (bits[i + 2] - '0')));
  fputs_filtered(text, stream);
}

void print_decimal_chars(ui_file *stream, byte_span bytes, byte_order order) {
  std::vector<int> digits(bytes.size() * 4 + 1, 0);  // least significant first
  auto add_nibble = [&](int nibble) {
    int carry = nibble;
    for (int &digit : digits) {
      const int next = digit * 16 + carry;
      digit = next % 10;
      carry = next / 10;
    }
  };
  most_significant_first(bytes, order, [&](zox_byte byte) {
    add_nibble(byte >> 4);
    add_nibble(byte & 0xf);
  });
  size_t top = digits.size();
  while (top > 1 && digits[top - 1] == 0) --top;
  std::string text;
  for (size_t i = top; i-- > 0;) text += static_cast<char>('0' + digits[i]);
  fputs_filtered(text, stream);
}

void print_char_chars(ui_file *stream, type *character, byte_span bytes, byte_order order) {
  std::vector<zox_byte> ordered;
  most_significant_first(bytes, order, [&](zox_byte byte) { ordered.push_back(byte); });
  size_t first = 0;
  while (first + 1 < ordered.size() && ordered[first] == 0) ++first;
  for (size_t i = first; i < ordered.size(); ++i)
    current_language->emit_char(ordered[i], character, stream, '\'');
}

type *float_type_from_length(type *of) {
  const builtin_type_set &types = *builtin_type(get_type_arch(of));
  const unsigned length = check_typedef(of)->length;
  if (length == types.bt_float->length) return types.bt_float;
  if (length == types.bt_double->length) return types.bt_double;
  if (length == types.bt_long_double->length) return types.bt_long_double;
  return of;
}

void print_scalar_formatted(byte_span contents, type *scalar, const value_print_options &options,
                            int size, ui_file *stream) {
  const int format = options.format;
  type *resolved = check_typedef(scalar);
  if (format == 's') {
    value_print_options plain = options;
    plain.format = 0;
    plain.deref_references = false;
    val_print(scalar, contents, 0, 0, stream, 0, plain, current_language);
    return;
  }
  const byte_order order = type_byte_order(resolved);
  if (resolved->length > 8 &&
      (resolved->code() == TYPE_CODE_INT || resolved->code() == TYPE_CODE_ENUM)) {
    byte_span bytes = contents.first(resolved->length);
    switch (format) {
    case 'c': return print_char_chars(stream, resolved, bytes, order);
    case 'd':
    case 'u': return print_decimal_chars(stream, bytes, order);
    case 'o': return print_octal_chars(stream, bytes, order);
    case 't': return print_binary_chars(stream, bytes, order);
    case 'x': return print_hex_chars(stream, bytes, order);
    default: break;
    }
  }

  LONGEST number = 0;
  if (format != 'f') number = unpack_long(resolved, contents);
  unsigned length = resolved->length;
  if (resolved->code() == TYPE_CODE_PTR) length = zoxarch_addr_bit(get_type_arch(resolved)) / 8;
  if (!(format == 'd' && !resolved->is_unsigned()) && length < 8)
    number = static_cast<LONGEST>(static_cast<ULONGEST>(number) & low_bits_mask(length * 8));

  switch (format) {
  case 'a':
    print_address(get_type_arch(resolved), unpack_pointer(resolved, contents), stream);
    break;
  case 'c': {
    value_print_options plain = options;
    plain.format = 0;
    const builtin_type_set &types = *builtin_type(get_type_arch(resolved));
    type *character = resolved->is_unsigned() ? types.bt_char_unsigned : types.bt_char_signed;
    value_print(value_from_longest(character, number), stream, plain);
    break;
  }
  case 'd': print_longest(stream, 'd', true, number); break;
  case 'f': print_floating(contents, float_type_from_length(scalar), stream); break;
  case 'o':
    if (number == 0)
      fputs_filtered("0", stream);
    else
      print_longest(stream, 'o', true, number);
    break;
  case 't': {
    int bits;
    switch (size) {
    case 0: bits = 64; break;
    case 'b': bits = 8; break;
    case 'h': bits = 16; break;
    case 'w': bits = 32; break;
    case 'g': bits = 64; break;
    default: error(_("Undefined output size \"%c\"."), size);
    }
    std::string text;
    for (int bit = bits - 1; bit >= 0; --bit)
      text += (static_cast<ULONGEST>(number) >> bit) & 1 ? '1' : '0';
    if (size == 0) {
      const size_t first_one = text.find('1');
      text = first_one == std::string::npos ? "0" : text.substr(first_one);
    }
    fputs_filtered(text, stream);
    break;
  }
  case 'u': print_longest(stream, 'u', false, number); break;
  case 'x':
    if (size == 0) {
      print_longest(stream, 'x', true, number);
    } else if (size == 'b' || size == 'h' || size == 'w' || size == 'g') {
      print_longest(stream, size, true, number);
    } else {
      error(_("Undefined output size \"%c\"."), size);
    }
    break;
  case 0: internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
  default: error(_("Undefined output format \"%c\"."), format);
  }
}

void print_formatted(value *printed, int size, const value_print_options &options,
                     ui_file *stream) {
  type *resolved = check_typedef(printed->type);
  if (printed->lval == lval_memory) {
    next_address = value_address(printed) + resolved->length;
    next_zoxarch = get_type_arch(resolved);
  }
  if (size) {
    if (options.format == 'i') {
      wrap_here("    ");
      next_address =
          value_address(printed) + zox_print_insn(get_type_arch(resolved), value_address(printed),
                                                  stream, &branch_delay_insns);
      return;
    }
    if (options.format == 's') {
      type *element = resolved;
      next_address = value_address(printed) +
                     static_cast<CORE_ADDR>(
                         val_print_string(element, value_address(printed), -1, stream, options)) *
                         std::max(1u, element->length);
      return;
    }
  }
  switch (resolved->code()) {
  case TYPE_CODE_REF:
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_STRING:
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_NAMESPACE: value_print(printed, stream, options); return;
  default: break;
  }
  if (options.format == 0 || options.format == 's') {
    value_print(printed, stream, options);
    return;
  }
  if (!value_check_printable(printed, stream)) return;
  print_scalar_formatted(value_contents(printed), printed->type, options, size, stream);
}

void print_formatted_as(type *of, byte_span contents, LONGEST offset,
                        const value_print_options &options, int format, ui_file *stream) {
  value_print_options letter = options;
  letter.format = format;
  print_scalar_formatted(contents.subspan(offset), of, letter, 0, stream);
}

bool print_by_format_letter(type *of, byte_span contents, LONGEST offset,
                            const value_print_options &options, bool output_format_too,
                            ui_file *stream) {
  const int letter = options.format      ? options.format
                     : output_format_too ? options.output_format
                                         : 0;
  if (!letter) return false;
  print_formatted_as(of, contents, offset, options, letter, stream);
  return true;
}

void print_array_as_string(type *element, byte_span array, unsigned count,
                           const value_print_options &options, ui_file *stream) {
  if (options.null_stop) {
    type *resolved = check_typedef(element);
    const unsigned width = resolved->length;
    const byte_order order = type_byte_order(resolved);
    const unsigned limit = std::min(count, options.elements_limit);
    for (unsigned i = 0; i < limit; ++i) {
      if (extract_unsigned_integer(array.subspan(i * width, width), order) == 0) {
        count = i;
        break;
      }
    }
  }
  current_language->printstr(stream, element, array, count, nullptr, false, options);
}

void print_c_style_array(type *resolved, byte_span contents, LONGEST offset, CORE_ADDR address,
                         ui_file *stream, int recurse, const value_print_options &options,
                         bool textual, bool virtual_table) {
  type *element = resolved->target_type();
  type *resolved_element = check_typedef(element);
  if (resolved->length == 0 || resolved_element->length == 0) {
    fputs_filtered(paddress(get_type_arch(resolved), address + offset), stream);
    return;
  }
  const unsigned count = resolved->length / resolved_element->length;
  if (options.pretty_arrays) print_spaces_filtered(2 + 2 * recurse, stream);
  byte_span array = contents.subspan(offset, resolved->length);
  if (textual) {
    print_array_as_string(element, array, count, options, stream);
    return;
  }
  fputs_filtered("{", stream);
  if (virtual_table) fprintf_filtered(stream, _("%d vtable entries"), static_cast<int>(count) - 1);
  val_print_array_elements(resolved, array, address + offset, stream, recurse, options,
                           virtual_table ? 1 : 0);
  fputs_filtered("}", stream);
}

void print_function_value(type *printed, type *resolved, byte_span contents, LONGEST offset,
                          CORE_ADDR address, ui_file *stream, const value_print_options &options) {
  if (print_by_format_letter(resolved, contents, offset, options, false, stream)) return;
  fputs_filtered("{", stream);
  type_print(printed, "", stream, -1);
  fputs_filtered("} ", stream);
  print_address_demangle(get_type_arch(resolved), address, stream, demangle);
}

void print_char_with_code(type *printed, type *resolved, byte_span contents, LONGEST offset,
                          ui_file *stream, const value_print_options &options) {
  if (print_by_format_letter(resolved, contents, offset, options, true, stream)) return;
  const LONGEST number = unpack_long(resolved, contents.subspan(offset));
  if (resolved->is_unsigned())
    fprintf_filtered(stream, "%u", static_cast<unsigned>(number));
  else
    fprintf_filtered(stream, "%d", static_cast<int>(number));
  fputs_filtered(" ", stream);
  current_language->printchar(static_cast<int>(number), printed, stream);
}

void print_reference_target(type *resolved, byte_span contents, LONGEST offset, ui_file *stream,
                            int recurse, const value_print_options &options) {
  const CORE_ADDR target_address = extract_typed_address(contents.subspan(offset), resolved);
  if (options.address_print) {
    fputs_filtered("@", stream);
    fputs_filtered(paddress(get_type_arch(resolved), target_address), stream);
    if (options.deref_references) fputs_filtered(": ", stream);
  }
  if (!options.deref_references) return;
  type *target = resolved->target_type();
  if (check_typedef(target)->code() == TYPE_CODE_UNDEF)
    fputs_filtered("???", stream);
  else
    common_val_print(value_at(target, target_address), stream, recurse, options, current_language);
}

void print_boolean_value(type *resolved, byte_span contents, LONGEST offset, ui_file *stream,
                         const value_print_options &options, const char *true_word,
                         const char *false_word) {
  if (print_by_format_letter(resolved, contents, offset, options, true, stream)) return;
  const LONGEST truth = unpack_long(resolved, contents.subspan(offset));
  if (truth == 0) {
    fputs_filtered(false_word, stream);
  } else if (truth == 1) {
    fputs_filtered(true_word, stream);
  } else {
    fprintf_filtered(stream, "%s (", true_word);
    print_longest(stream, 'd', false, truth);
    fputs_filtered(")", stream);
  }
}

void print_enum_value(type *resolved, byte_span contents, LONGEST offset, ui_file *stream,
                      const value_print_options &options) {
  if (print_by_format_letter(resolved, contents, offset, options, false, stream)) return;
  const LONGEST number = unpack_long(resolved, contents.subspan(offset));
  for (const field &enumerator : resolved->fields()) {
    if (enumerator.bitpos == number) {
      if (!enumerator.name) break;
      fputs_filtered(enumerator.name, stream);
      return;
    }
  }
  print_longest(stream, resolved->is_unsigned() ? 'u' : 'd', false, number);
}
