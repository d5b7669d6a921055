// Evaluating C string and character literals, the one operator that C evaluates itself.
//
// The pieces come as the user typed them but for the simple escapes, which the lexer has
// translated; numeric and universal escapes are converted here, in the program's character set.

#include "pallum/char_class.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/expr/evaluate.h"
#include "zox/lang/c/c_lang.h"
#include "zox/value/charset.h"
#include "zox/value/operations.h"
#include "zox/value/types/type.h"

namespace {

/// Appends a number as one character of the type, in the program's byte order.
void emit_numeric_character(type *character, ULONGEST number, std::string &output) {
  // The number goes in as it is, without character set conversion, and fills the type's whole
  // length. The type must therefore be resolved beforehand, as evaluate_string does. \x41 is one
  // byte for a one-byte char and four for a four-byte wchar_t.
  std::string bytes(character->length, '\0');
  pack_long(mutable_byte_span(reinterpret_cast<zox_byte *>(bytes.data()), bytes.size()), character,
            static_cast<LONGEST>(number));
  output += bytes;
}

type *character_type(const expression &exp, int kind) {
  switch (kind & c_char_type_mask) {
  case C_STRING: return language_string_char_type(exp.language, exp.arch);
  case C_WIDE_STRING: return lookup_typename(exp.language, exp.arch, "wchar_t", nullptr);
  case C_STRING_16: return lookup_typename(exp.language, exp.arch, "char16_t", nullptr);
  case C_STRING_32: return lookup_typename(exp.language, exp.arch, "char32_t", nullptr);
  default: internal_error(__FILE__, __LINE__, _("unhandled c_string_type"));
  }
}

byte_span as_bytes(std::string_view text) {
  return {reinterpret_cast<const zox_byte *>(text.data()), text.size()};
}

/// Converts one piece of a literal into `output`.
void convert_piece(std::string_view piece, type *character, const char *charset,
                   std::string &output) {
  const char *host = host_charset();
  while (!piece.empty()) {
    size_t plain = piece.find('\\');
    if (plain == std::string_view::npos) plain = piece.size();
    if (plain > 0) {
      convert_between_encodings(host, charset, as_bytes(piece.substr(0, plain)), 1, output,
                                transliterations::escape);
      piece.remove_prefix(plain);
      continue;
    }
    piece.remove_prefix(1);
    if (piece.empty()) error(_("Malformed escape sequence"));
    char kind = piece[0];
    // An escaped backslash has to be consumed here; left in the piece, it would be taken for the
    // start of another escape on the next turn.
    if (kind == '\\') {
      convert_between_encodings(host, charset, as_bytes("\\"), 1, output, transliterations::escape);
      piece.remove_prefix(1);
    } else if (kind == 'x' || kind == 'u' || kind == 'U') {
      piece.remove_prefix(1);
      if (piece.empty()) error(_("Malformed escape sequence"));
      size_t most = kind == 'x' ? piece.size() : kind == 'u' ? 4 : 8;
      ULONGEST number = 0;
      size_t digits = 0;
      while (digits < most && digits < piece.size() && is_xdigit(piece[digits]))
        number = number * 16 + host_hex_value(piece[digits++]);
      if (digits == 0) {
        if (kind == 'x') error(_("\\x used with no following hex digits."));
        error(_("\\u used with no following hex digits"));
      }
      piece.remove_prefix(digits);
      if (kind == 'x') {
        emit_numeric_character(character, number, output);
      } else {
        const zox_byte wide[4] = {zox_byte(number >> 24), zox_byte(number >> 16),
                                  zox_byte(number >> 8), zox_byte(number)};
        convert_between_encodings("UTF-32BE", charset, byte_span(wide, 4), 4, output,
                                  transliterations::escape);
      }
    } else if (is_octal_digit(kind)) {
      ULONGEST number = 0;
      size_t digits = 0;
      // The first digit is still in the piece, since kind only looked at it. At most three digits
      // are taken: \1234 is octal 123, that is 83, followed by a plain 4.
      while (digits < 3 && digits < piece.size() && is_octal_digit(piece[digits]))
        number = number * 8 + (piece[digits++] - '0');
      piece.remove_prefix(digits);
      emit_numeric_character(character, number, output);
    }
    // Any other escaped character stands for itself, and is converted as plain text.
  }
}

value *evaluate_string(const expression &exp, int &pos, eval_mode noside) {
  LONGEST phony_length = exp.elts[pos + 1].longconst;
  int cells = static_cast<int>((phony_length + 1) / 16);
  int kind = static_cast<int>(exp.elts[pos + 2].longconst);
  // The pieces, each a length followed by its text, lie from pos + 3 up to end, and two more
  // elements are stepped over after them. With pos 10 and a phony length of 47, cells is 3, end is
  // 15 and pos leaves as 17.
  int end = pos + 2 + cells;
  // The typedef stays, for its name tells how the characters print; resolving it gives it its
  // length.
  type *character = character_type(exp, kind);
  check_typedef(character);
  const char *charset = charset_for_string_type(kind, zoxarch_byte_order(exp.arch));

  std::string output;
  for (int at = pos + 3; at < end;) {
    LONGEST length = exp.elts[at].longconst;
    // A skipped literal is not converted, so a malformed escape in it raises no error.
    if (noside != EVAL_SKIP)
      convert_piece(exp.string_at(at + 1, length), character, charset, output);
    at += 1 + bytes_to_elements(length);
  }
  // Set ahead of the returns below, skipping included, or the caller would go on reading inside
  // this literal.
  pos = end + 2;

  bool is_character = kind & C_CHAR;
  if (noside == EVAL_SKIP)
    return is_character ? value_zero(character, not_lval) : value_cstring({}, character);
  if (is_character) {
    // The result must fill exactly one character: with a one-byte type 'ab' fails, and so does a
    // letter that the program's character set encodes in two bytes.
    if (output.size() != character->length)
      error(_("Could not convert character constant to target character set"));
    return value_from_longest(character, unpack_long(character, as_bytes(output)));
  }
  // One terminator, as wide as a character, closes the joined pieces, so "ab" "cd" makes five
  // elements.
  output.append(character->length, '\0');
  return value_cstring(as_bytes(output), character);
}

}  // namespace

value *evaluate_subexp_c(type *expect_type, const expression &exp, int &pos, eval_mode noside) {
  if (exp.op(pos) == OP_STRING) return evaluate_string(exp, pos, noside);
  return evaluate_subexp_standard(expect_type, exp, pos, noside);
}

// The mask lets character kinds, which classify_type passes, share the entries of the string
// kinds. The byte order has no effect on plain strings.
const char *charset_for_string_type(int kind, byte_order order) {
  switch (kind & c_char_type_mask) {
  case C_STRING: return target_charset();
  case C_WIDE_STRING: return target_wide_charset(order);
  case C_STRING_16: return order == byte_order::little ? "UTF-16LE" : "UTF-16BE";
  case C_STRING_32: return order == byte_order::little ? "UTF-32LE" : "UTF-32BE";
  default: internal_error(__FILE__, __LINE__, _("unhandled c_string_type"));
  }
}
