/*
 * Turns the text at input_line_pointer, which begins with a digit, into an expression.
 * parse_numeric_operand picks the radix or the float path from the leading characters;
 * parse_integer then accumulates in 64 bits and rereads long literals into generic_bignum. A
 * result marked big carries no value itself: a positive X_add_number counts the littlenums in
 * generic_bignum, and a negative one refers to generic_floating_point_number. Both are shared
 * globals, so the next such literal overwrites them.
 */
#include "dorp/expr/literal.h"

#include <algorithm>

#include "dorp/expr/local_labels.h"
#include "dorp/input/cursor.h"
#include "dorp/target.h"
#include "pallum/hex.h"
#include "pallum/text.h"

namespace {

constexpr size_t littlenums_in_64_bits = 64 / LITTLENUM_BITS;
constexpr size_t littlenums_in_word = 32 / LITTLENUM_BITS;

/// A float in an expression is only ever refused, so its value hardly matters.
constexpr int expression_float_precision = 4;

as_expression bignum_expression(size_t size) {
  return {.X_add_number = static_cast<int64_t>(size), .X_op = as_operator::big};
}

/// From this many digits on, a literal may not fit in 64 bits.
ptrdiff_t big_digit_count(unsigned radix) {
  // Sixteen hex digits fill 64 bits exactly, so 17 is the first count in doubt. The test is on
  // length alone: 18 decimal digits that spell 5 take the bignum path and come back as a plain 5.
  return radix == 2 ? 65 : radix == 8 ? 23 : radix == 10 ? 18 : 17;
}

size_t significant_littlenums() {
  size_t size = generic_bignum.size();
  while (size > 1 && generic_bignum[size - 1] == 0) --size;
  return size;
}

void read_bignum(unsigned radix) {
  generic_bignum.fill(0);
  while (hex_value(*input_line_pointer) < radix) {
    uint32_t carry = hex_value(*input_line_pointer++);
    // Multiplies the whole array by the radix and adds the digit, low piece first. With a piece of
    // 0xFFFF, radix 16 and digit 0xF, carry is 0xFFFFF: 0xFFFF stays and 0xF moves to the next
    // piece.
    for (littlenum &piece : generic_bignum) {
      carry += piece * radix;
      piece = static_cast<littlenum>(carry);
      carry >>= LITTLENUM_BITS;
    }
  }
}

/// Reads a 128-bit number written as four hexadecimal words joined by underscores.
void read_bignum_in_words() {
  generic_bignum.fill(0);
  int words = 0;
  do {
    uint32_t word = 0;
    int digits = 0;
    for (; hex_p(*input_line_pointer); ++digits) {
      word = word * 16 + hex_value(*input_line_pointer++);
    }
    if (digits > 8) {
      as_bad(_("a bignum with underscores may not have more than 8 hex digits in any word"));
    }
    // Words come most significant first, so earlier ones move up two littlenums to free the low
    // pair: 1_2_3_4 ends as 4,0,3,0,2,0,1,0 from index 0.
    std::shift_right(generic_bignum.begin(), generic_bignum.end(), littlenums_in_word);
    generic_bignum[0] = static_cast<littlenum>(word);
    generic_bignum[1] = word >> LITTLENUM_BITS;
    ++words;
  } while (accept_char('_'));
  if (words != 4) as_bad(_("a bignum with underscores must have exactly 4 words"));
}

/// A number is the name of a local label if the right suffix follows it.
as_expression number_or_label(uint64_t number) {
  if (accept_char('f')) return symbol_expression(next_fb_label(number));
  if (accept_char('$')) return symbol_expression(dollar_label(number));
  if (accept_char('b')) {
    if (as_symbol *label = previous_fb_label(number)) return symbol_expression(label);
    as_bad(_("backward ref to unknown label \"%d:\""), static_cast<int>(number));
    return constant_expression(0);
  }
  return constant_expression(number);
}

as_expression parse_integer(unsigned radix) {
  // Scans with end alone, since both bignum readers must start again from the first digit; number
  // may wrap on a long literal and is then dropped.
  char *const start = input_line_pointer;
  char *end = start;
  uint64_t number = 0;
  while (hex_value(*end) < radix) number = number * radix + hex_value(*end++);

  if (radix == 16 && *end == '_') {
    read_bignum_in_words();
  } else if (end - start >= big_digit_count(radix)) {
    read_bignum(radix);
  } else {
    input_line_pointer = end;
    return number_or_label(number);
  }
  const size_t size = significant_littlenums();
  if (size > littlenums_in_64_bits) return bignum_expression(size);
  return number_or_label(generic_bignum_to_int64());
}

as_expression parse_prefixed_integer(unsigned radix) {
  input_line_pointer += 2;
  return parse_integer(radix);
}

as_expression parse_prefixed_float() {
  const char letter = input_line_pointer[1];
  const char *end = input_line_pointer + 2;
  const atof_status status =
      atof_generic(end, expression_float_precision, generic_floating_point_number);
  input_line_pointer += end - input_line_pointer;
  if (status == atof_status::exponent_overflow) {
    as_bad(_("bad floating-point constant: exponent overflow"));
  }
  // The negated letter keeps floats apart from bignum sizes, which are positive: 0f1.5 gives -102.
  return {.X_add_number = -to_lower(letter), .X_op = as_operator::big};
}

/// Whether the `text` after "0f" makes it a floating-point literal, not a reference to label 0.
bool continues_as_float(const char *text) {
  const char *end = text;
  flonum ignored;
  atof_generic(end, expression_float_precision, ignored);
  const bool is_bare_sign = end == text + 1 && !is_digit(*text);
  // In 0f+1f the trial parse stops at the second f, so the text is a sum of two label references
  // and not a float.
  return end != text && !is_bare_sign && *end != 'f' && *end != 'b';
}

}  // namespace

as_expression parse_numeric_operand() {
  if (*input_line_pointer != '0') return parse_integer(10);

  const char second = input_line_pointer[1];
  if (second == 'x' || second == 'X') return parse_prefixed_integer(16);
  // 0b1 is binary, but 0b without a digit after it refers back to label 0.
  if (second == 'B' || (second == 'b' && is_digit(input_line_pointer[2]))) {
    return parse_prefixed_integer(2);
  }
  if (second == 'b' || second == '$') return parse_integer(10);
  if (second == 'f' && !continues_as_float(input_line_pointer + 2)) return parse_integer(10);
  if (is_alpha(second) && (contains(FLT_CHARS, second) || contains("eEgG", second))) {
    return parse_prefixed_float();
  }
  ++input_line_pointer;
  return is_octal_digit(second) ? parse_integer(8) : constant_expression(0);
}

uint64_t generic_bignum_to_int32() { return static_cast<uint32_t>(generic_bignum_to_int64()); }

uint64_t generic_bignum_to_int64() {
  uint64_t value = 0;
  for (size_t i = littlenums_in_64_bits; i-- > 0;) {
    value = value << LITTLENUM_BITS | generic_bignum[i];
  }
  return value;
}
