// The printf command.  The whole format is checked before any argument is evaluated, and each
// conversion is then handed a host value of exactly the width it expects.

#include <cstdarg>

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/target/memory.h"
#include "zox/value/charset.h"
#include "zox/value/decimal_float.h"
#include "zox/value/printing.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

// Prints program values through a C-style format string. The quoted format is cut from the
// command's arguments and split into pieces, each with its leading text, one conversion and the
// class of argument it takes. The remaining arguments are evaluated, their number is compared with
// the number of pieces, and each pair is printed in turn. A class fixes the host type passed to
// the variadic printer, so the letters accepted by scan_format and the casts in print_one must be
// changed together.
enum class argument_class {
  int_arg,
  long_arg,
  long_long_arg,
  ptr_arg,
  string_arg,
  wide_string_arg,
  wide_char_arg,
  double_arg,
  long_double_arg,
  decfloat_arg,
};

struct format_piece {
  std::string text;  ///< Literal text, then one conversion.
  // Decides how print_one fetches and converts the argument.
  argument_class kind;
};

// There is one piece for each argument needed. "a %d b %s c" gives the pieces "a %d" and " b %s"
// and the tail " c".
struct parsed_format {
  std::vector<format_piece> pieces;
  std::string tail;
};

// Never returns, which lets the cases of scan_format call it without a break.
[[noreturn]] void bad_modifiers(char conversion) {
  error(_("Inappropriate modifiers to format specifier '%c' in printf"), conversion);
}

// Consumes the format from args and leaves them at the first argument: from a quoted "%d", a comma
// and x, it returns %d and leaves x.
std::string read_format_string(std::string_view &args) {
  while (!args.empty() && (args.front() == ' ' || args.front() == '\t')) args.remove_prefix(1);
  if (args.empty() || args.front() != '"') error(_("Bad format string, missing '\"'."));
  args.remove_prefix(1);
  std::string format;
  for (;;) {
    if (args.empty()) error(_("Bad format string, non-terminated '\"'."));
    char c = args.front();
    args.remove_prefix(1);
    if (c == '"') break;
    if (c == '\\') {
      // A backslash as the very last character has nothing to escape, and the string cannot be
      // closed any more.
      if (args.empty()) error(_("Bad format string, non-terminated '\"'."));
      c = args.front();
      args.remove_prefix(1);
      switch (c) {
      case '\\': format += '\\'; break;
      case 'a': format += '\a'; break;
      case 'b': format += '\b'; break;
      case 'f': format += '\f'; break;
      case 'n': format += '\n'; break;
      case 'r': format += '\r'; break;
      case 't': format += '\t'; break;
      case 'v': format += '\v'; break;
      case '"': format += '"'; break;
      default: error(_("Unrecognized escape character \\%c in format string."), c);
      }
      // The escape has already added its character, so the plain append below must be skipped.
      continue;
    }
    format += c;
  }
  while (!args.empty() && (args.front() == ' ' || args.front() == '\t')) args.remove_prefix(1);
  // After the closing quote only a comma or the end may follow. The comma is dropped so that the
  // argument parser starts on an expression.
  if (!args.empty() && args.front() != ',') error(_("Invalid argument syntax"));
  if (!args.empty()) args.remove_prefix(1);
  while (!args.empty() && (args.front() == ' ' || args.front() == '\t')) args.remove_prefix(1);
  return format;
}

parsed_format scan_format(const std::string &format) {
  parsed_format parsed;
  size_t piece_start = 0;
  size_t at = 0;
  while (at < format.size()) {
    if (format[at] != '%') {
      ++at;
      continue;
    }
    // The pair stays in the piece as it is, because the printer itself turns it into a single
    // percent sign.
    if (at + 1 < format.size() && format[at + 1] == '%') {
      at += 2;
      continue;
    }
    const size_t percent = at++;
    bool sharp = false, zero = false, space = false, plus = false;
    // '-' is accepted without being noted, since no conversion below rejects it.
    for (; at < format.size() && std::strchr("0-+ #", format[at]); ++at) {
      if (format[at] == '#') sharp = true;
      if (format[at] == '0') zero = true;
      if (format[at] == ' ') space = true;
      if (format[at] == '+') plus = true;
    }
    while (at < format.size() && std::isdigit(static_cast<unsigned char>(format[at]))) ++at;
    bool precision = false;
    if (at < format.size() && format[at] == '.') {
      precision = true;
      ++at;
      while (at < format.size() && std::isdigit(static_cast<unsigned char>(format[at]))) ++at;
    }
    // Counts 0, 1 or 2 for none, "l" and "ll", which later selects int, long or long long.
    int longs = 0;
    bool h = false, big_l = false;
    // Size in bytes of the decimal type asked for: 4 for H, 8 for D and 16 for DD; 0 means no
    // decimal modifier.
    int decimal_size = 0;
    if (at < format.size()) {
      if (format[at] == 'h') {
        h = true;
        ++at;
      } else if (format[at] == 'l') {
        ++longs;
        ++at;
        if (at < format.size() && format[at] == 'l') {
          ++longs;
          ++at;
        }
      } else if (format[at] == 'L') {
        big_l = true;
        ++at;
      } else if (format[at] == 'H') {
        decimal_size = 4;
        ++at;
      } else if (format[at] == 'D') {
        decimal_size = 8;
        ++at;
        if (at < format.size() && format[at] == 'D') {
          decimal_size = 16;
          ++at;
        }
      }
    }
    // Catches formats such as "%5l", where the modifiers use up the text and no letter is left to
    // read.
    if (at >= format.size()) error(_("Incomplete format specifier at end of format string"));
    const char conversion = format[at];
    argument_class kind;
    // The integer cases run on into each other, adding fewer restrictions the later they start:
    // 'u' rejects '#', space, '+' and the modifiers L, H and D, while 'd' rejects only those three
    // modifiers.
    switch (conversion) {
    case 'u':
      if (sharp) bad_modifiers(conversion);
      [[fallthrough]];
    case 'o':
    case 'x':
    case 'X':
      if (space || plus) bad_modifiers(conversion);
      [[fallthrough]];
    case 'd':
    case 'i':
      // A decimal-float letter reaching an integer conversion would mislead the host's printf.
      if (big_l || decimal_size) bad_modifiers(conversion);
      // An "h" still gives int_arg, because a short passed to a variadic function is promoted to
      // int.
      kind = longs == 0   ? argument_class::int_arg
             : longs == 1 ? argument_class::long_arg
                          : argument_class::long_long_arg;
      break;
    case 'c':
      if (longs > 1 || h || big_l || decimal_size || precision || zero || space || plus)
        bad_modifiers(conversion);
      kind = longs == 1 ? argument_class::wide_char_arg : argument_class::int_arg;
      break;
    case 'p':
      if (longs || h || big_l || decimal_size || precision || zero || space || plus)
        bad_modifiers(conversion);
      kind = argument_class::ptr_arg;
      break;
    case 's':
      // Precision is allowed here, unlike for 'c' and 'p', since it limits how much of a string is
      // printed.
      if (longs > 1 || h || big_l || decimal_size || zero || space || plus)
        bad_modifiers(conversion);
      kind = longs == 1 ? argument_class::wide_string_arg : argument_class::string_arg;
      break;
    case 'e':
    case 'f':
    case 'g':
    case 'E':
    case 'G':
      if (h || longs) bad_modifiers(conversion);
      kind = decimal_size ? argument_class::decfloat_arg
             : big_l      ? argument_class::long_double_arg
                          : argument_class::double_arg;
      break;
    // The width scan takes digits only, so a '*' ends up here as the letter. It would need an
    // argument of its own, and a piece has just one.
    case '*': error(_("`*' not supported for precision or width in printf"));
    // In C this conversion writes through its argument instead of printing it.
    case 'n': error(_("Format specifier `n' not supported in printf"));
    default: error(_("Unrecognized format specifier '%c' in printf"), conversion);
    }
    ++at;
    // Starts where the previous conversion ended, so the literal text between two conversions goes
    // with the later one.
    std::string piece = format.substr(piece_start, at - piece_start);
    // Only the letter 's' or 'c' follows the modifier, so the last 'l' in the piece is the
    // modifier: "%5lc" becomes "%5s".
    if (kind == argument_class::wide_string_arg || kind == argument_class::wide_char_arg) {
      // The converted text is a host string.
      const size_t l = piece.rfind('l');
      piece.erase(l, 1);
      piece.back() = 's';
    }
    (void)percent;
    parsed.pieces.push_back({piece, kind});
    piece_start = at;
  }
  // With no conversion at all, this is the whole format.
  parsed.tail = format.substr(piece_start);
  return parsed;
}

// Variadic arguments are only promoted, never converted to what the format reads, so callers must
// cast to the exact type.
PRINTF_LIKE(1, 2) void print_piece(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vprintf_filtered(format, args);
  va_end(args);
}

/// The text after a format's last conversion as printing it gives it: each "%%" is one '%'.
std::string literal_text(std::string_view tail) {
  std::string text;
  for (size_t i = 0; i < tail.size(); ++i) {
    text += tail[i];
    // Skips the second sign of a pair, so "100%%" gives "100%". The tail needs this because it is
    // printed as an argument, where pairs are not reduced.
    if (tail[i] == '%' && i + 1 < tail.size() && tail[i + 1] == '%') ++i;
  }
  return text;
}

/// The piece with its conversion, from '%' to the letter, replaced by "%s".
std::string with_string_conversion(const std::string &piece) {
  // Pairs are stepped over so that only a real conversion sets the position: "a%%b%5.2f" becomes
  // "a%%b%s". Flags, width and precision go with it, so the text supplied must already be
  // formatted.
  size_t percent = piece.size();
  for (size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] != '%') continue;
    if (i + 1 < piece.size() && piece[i + 1] == '%') {
      ++i;
      continue;
    }
    percent = i;
  }
  return piece.substr(0, percent) + "%s";
}

/// The flags, width, precision and letter of the piece's floating-point conversion.
float_conversion float_conversion_of(const std::string &piece) {
  // Index of the first character after the percent sign. For "x%-8.3Lf" the rewritten piece is
  // "x%s", of size 3, so this is 2, at the '-'.
  size_t at = with_string_conversion(piece).size() - 1;
  float_conversion spec;
  // No bounds check is needed in these loops, because the piece ends in a letter that stops each
  // of them.
  for (; std::strchr("0-+ #", piece[at]); ++at) {
    spec.left |= piece[at] == '-';
    spec.plus |= piece[at] == '+';
    spec.space |= piece[at] == ' ';
    spec.alternate |= piece[at] == '#';
    spec.zero |= piece[at] == '0';
  }
  // Numbers too large for the host's printf stay too large, without overflowing.
  constexpr int most = 1000000000;
  for (; std::isdigit(static_cast<unsigned char>(piece[at])); ++at)
    spec.width = std::min<size_t>(spec.width * 10 + static_cast<size_t>(piece[at] - '0'), most);
  if (piece[at] == '.') {
    // A point without digits means precision 0, as in C, and so differs from having no precision.
    spec.precision = 0;
    for (++at; std::isdigit(static_cast<unsigned char>(piece[at])); ++at)
      spec.precision = std::min(spec.precision * 10 + (piece[at] - '0'), most);
  }
  // Taken from the end, which steps over an 'L' between the numbers and the letter.
  spec.letter = piece.back();
  return spec;
}

// Reads one byte at a time so as not to touch memory beyond the terminator. There is no length
// limit, hence the check for an interrupt on each turn. A failing read ends the command before
// this piece is printed.
std::string read_c_string(CORE_ADDR address) {
  std::string text;
  for (CORE_ADDR at = address;; ++at) {
    poll_quit();
    zox_byte byte;
    read_memory(at, std::span(&byte, 1));
    if (byte == 0) break;
    text += static_cast<char>(byte);
  }
  return text;
}

// Converts to the host's character set so that the result fits the "%s" that scan_format put into
// the piece. The width is the size of one unit in bytes, and the target's byte order picks the
// source encoding.
std::string wide_to_host(byte_span units, int width, zoxarch *arch) {
  std::string text;
  convert_between_encodings(target_wide_charset(zoxarch_byte_order(arch)), host_charset(), units,
                            width, text, transliterations::escape);
  return text;
}

// Looked up by name for the program's architecture, since the size of the type there may differ
// from the host's.
type *wchar_type(zoxarch *arch) {
  return lookup_typename(current_language, arch, "wchar_t", nullptr);
}

// Builds a conversion of its own and does not pass on 'p', whose output varies between hosts. For
// "%12p" a non-zero address uses "%#12llx", and zero uses "%12s" with "(nil)".
void print_pointer_piece(const std::string &piece, value *argument) {
  const ULONGEST address = value_as_long(argument);
  size_t percent = 0;
  for (size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] != '%') continue;
    if (i + 1 < piece.size() && piece[i + 1] == '%') {
      ++i;
      continue;
    }
    percent = i;
  }
  std::string rebuilt = piece.substr(0, percent + 1);
  // Flags come before the width in a conversion, so this has to be added ahead of the digits.
  if (address) rebuilt += '#';
  for (size_t i = percent + 1;
       i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i)
    rebuilt += piece[i];
  if (address) {
    rebuilt += "llx";
    // The cast gives exactly the type that "llx" reads.
    print_piece(rebuilt.c_str(), static_cast<unsigned long long>(address));
  } else {
    rebuilt += 's';
    print_piece(rebuilt.c_str(), "(nil)");
  }
}

void print_decimal_piece(const std::string &piece, value *argument) {
  size_t letter = piece.size() - 1;
  size_t modifier = letter;
  int size = 4;
  // Recovers the size from the modifier in front of the letter: "%Hf" gives 4, "%DDf" 16 and "%Df"
  // 8. Both D's must be tested before settling on 8.
  if (piece[modifier - 1] == 'H') {
    size = 4;
  } else if (modifier >= 2 && piece[modifier - 1] == 'D' && piece[modifier - 2] == 'D') {
    size = 16;
  } else {
    size = 8;
  }
  zoxarch *arch = get_type_arch(argument->type);
  const builtin_type_set &types = *builtin_type(arch);
  type *decimal = size == 4   ? types.bt_decimal32
                  : size == 8 ? types.bt_decimal64
                              : types.bt_decimal128;
  // Holds the number in the width the format asked for, which may differ from that of the
  // argument.
  value *converted = allocate_value(decimal);
  if (check_typedef(argument->type)->code() == TYPE_CODE_DECFLOAT)
    decimal_convert(decimal_room_in(converted), decimal_image_of(argument));
  else
    decimal_from_string(decimal_room_in(converted), "0");
  print_piece(with_string_conversion(piece).c_str(),
              decimal_to_string(decimal_image_of(converted)).c_str());
}

void print_one(const format_piece &piece, value *argument) {
  const char *text = piece.text.c_str();
  switch (piece.kind) {
  // Narrows to the type that the conversion reads, so 4294967301 (2 to the 32nd plus 5) prints as
  // 5 with "%d" where int has 32 bits.
  case argument_class::int_arg: print_piece(text, static_cast<int>(value_as_long(argument))); break;
  case argument_class::long_arg:
    print_piece(text, static_cast<long>(value_as_long(argument)));
    break;
  case argument_class::long_long_arg:
    print_piece(text, static_cast<long long>(value_as_long(argument)));
    break;
  case argument_class::double_arg:
  case argument_class::long_double_arg: {
    type *floating = float_type_from_length(argument->type);
    // Only the long double conversion takes the exact route; with a plain "%f" a quad number goes
    // through double below.
    if (piece.kind == argument_class::long_double_arg && type_is_ieee_quad(floating)) {
      // More digits than the host's long double holds: converted from the exact number.
      print_piece(with_string_conversion(piece.text).c_str(),
                  ieee_quad_to_printf(floatformat_from_type(floating), value_contents(argument),
                                      float_conversion_of(piece.text))
                      .c_str());
      break;
    }
    auto number = unpack_double(floating, value_contents(argument));
    // An empty result means that the bytes do not form a number that can be printed.
    if (!number) error(_("Invalid floating value found in program."));
    // The two conversions read different types from the argument list, so the number is narrowed
    // only for the double one.
    if (piece.kind == argument_class::double_arg)
      print_piece(text, static_cast<double>(*number));
    else
      print_piece(text, *number);
    break;
  }
  case argument_class::string_arg:
    // The whole string is fetched from the program first, even if a precision then prints only
    // part of it.
    print_piece(text, read_c_string(value_as_address(argument)).c_str());
    break;
  case argument_class::wide_string_arg: {
    zoxarch *arch = get_type_arch(argument->type);
    // The unit size is the program's, and is used both as the step through memory and as the size
    // for the conversion.
    const unsigned width = check_typedef(wchar_type(arch))->length;
    const byte_order order = zoxarch_byte_order(arch);
    byte_vector units;
    for (CORE_ADDR at = value_as_address(argument);; at += width) {
      poll_quit();
      byte_vector unit(width);
      read_memory(at, unit);
      units.insert(units.end(), unit.begin(), unit.end());
      if (extract_unsigned_integer(unit, order) == 0) break;
    }
    // The loop stores the terminator before testing it, so it is taken off here: "hi" with 4-byte
    // units shrinks from 12 bytes to 8, and an empty string from 4 to 0.
    units.resize(units.size() - width);
    print_piece(text, wide_to_host(units, static_cast<int>(width), arch).c_str());
    break;
  }
  case argument_class::wide_char_arg: {
    zoxarch *arch = get_type_arch(argument->type);
    type *wide = check_typedef(wchar_type(arch));
    type *given = check_typedef(argument->type);
    // Typedefs have been resolved on both sides, so an integer type of another name passes if its
    // length is the same.
    if (given->code() != TYPE_CODE_INT || given->length != wide->length)
      error(_("expected wchar_t argument for %%lc"));
    byte_span bytes = value_contents(argument);
    print_piece(text, wide_to_host(bytes, static_cast<int>(bytes.size()), arch).c_str());
    break;
  }
  case argument_class::ptr_arg: print_pointer_piece(piece.text, argument); break;
  case argument_class::decfloat_arg: print_decimal_piece(piece.text, argument); break;
  }
}

void printf_command(std::string_view args, bool) {
  if (args.empty()) error_no_arg(_("format-control string and values to print"));
  const std::string format = read_format_string(args);
  const parsed_format parsed = scan_format(format);

  std::vector<value *> values;
  // The argument parser moves a pointer through a null-terminated string, so the view is copied;
  // the copy must live until the loop ends.
  std::string rest(args);
  const char *at = rest.c_str();
  while (*at) values.push_back(parse_to_comma_and_eval(at)), at += *at == ',';
  // Checked after the arguments have been evaluated, so their side effects remain even when the
  // count is wrong, but nothing has been printed yet.
  if (values.size() != parsed.pieces.size())
    error(_("Wrong number of arguments for specified format-string"));

  // Pieces are printed as they are converted, so an error in a later one leaves the output of the
  // earlier ones in place.
  for (size_t i = 0; i < parsed.pieces.size(); ++i) print_one(parsed.pieces[i], values[i]);
  // Passed as an argument and not as the format, so that a percent sign in it is plain text.
  print_piece("%s", literal_text(parsed.tail).c_str());
}

}  // namespace

void register_printf_command() {
  add_com("printf", class_data, printf_command,
          _("printf \"printf format string\", arg1, arg2, arg3, ..., argn\n"
            "This is useful for formatted output in user-defined commands."));
}
