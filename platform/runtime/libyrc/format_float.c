/* Floating-point conversions, worked out from the bits with integers alone, so that they are
   the same with and without a floating-point unit.  A finite value is significand times a power
   of two, which is exactly an integer times a power of ten; that integer is built in full, in
   limbs of four decimal digits, and its digits are then rounded to the precision asked, half to
   even, so every digit printed is the correctly rounded one.  The hexadecimal forms need no
   arithmetic beyond rounding their digits. */
#include <stdint.h>
#include <string.h>

#include "format.h"
#include "soft_float.h"

/* A value of double or quadruple precision taken apart.  The sign and the exponent are at the top
   of the word that holds the fraction's leading bits: the high one for quadruple precision.  The
   widths are given here rather than by the helpers' format records, which would bring all their
   arithmetic into every program that prints. */
static struct float_parts parts_of(wide bits, int fraction_bits, int exponent_bits) {
  const int top_fraction_bits = fraction_bits % 64;
  const int in_high = fraction_bits >= 64;
  const uint64_t top = in_high ? bits.high : bits.low;
  const uint64_t hidden_bit = (uint64_t)1 << top_fraction_bits;
  const uint64_t top_fraction = top & (hidden_bit - 1), low_fraction = in_high ? bits.low : 0;
  const int largest_biased = (1 << exponent_bits) - 1, bias = largest_biased >> 1;
  const int biased = (int)(top >> top_fraction_bits) & largest_biased;
  const int has_fraction = top_fraction != 0 || low_fraction != 0;
  struct float_parts parts = {.negative = (int)(top >> 63), .fraction_bits = fraction_bits};
  uint64_t significand_top = top_fraction;
  if (biased == largest_biased) {
    parts.kind = has_fraction ? float_nan : float_infinite;
  } else if (biased == 0) {
    parts.kind = has_fraction ? float_finite : float_zero;
    parts.exponent = 1 - bias - fraction_bits;
  } else {
    parts.kind = float_finite;
    parts.normal = 1;
    significand_top |= hidden_bit;
    parts.exponent = biased - bias - fraction_bits;
  }
  parts.high = in_high ? significand_top : 0;
  parts.low = in_high ? low_fraction : significand_top;
  return parts;
}

struct float_parts double_parts(double value) {
  return parts_of(double_word(value), 52, 11);
}

#if __LDBL_MANT_DIG__ == 113
struct float_parts long_double_parts(long double value) {
  return parts_of(quad_word(value), 112, 15);
}

/* The smallest subnormal has 16494 digits after the point, 11529 of them up to its last
   nonzero one, and a significand of 113 bits adds 35. */
enum { most_limbs = 2900 };
#else
/* long double is double. */
struct float_parts long_double_parts(long double value) {
  return double_parts((double)value);
}

enum { most_limbs = 200 };
#endif

enum { limb_base = 10000, limb_digits = 4 };

/* A nonnegative integer times a power of ten, its digits counted from the most significant. */
struct decimal {
  uint32_t limbs[most_limbs]; /* least significant first */
  int size;
  int digit_count;
  int exponent; /* the power of ten that the first digit stands for */
};

/* decimal = decimal * factor + addend, for factors up to 5^8 */
static void multiply_add(struct decimal *number, uint32_t factor, uint32_t addend) {
  uint32_t carry = addend;
  for (int i = 0; i < number->size; ++i) {
    uint32_t product = number->limbs[i] * factor + carry;
    number->limbs[i] = product % limb_base;
    carry = product / limb_base;
  }
  for (; carry != 0; carry /= limb_base) number->limbs[number->size++] = carry % limb_base;
}

static void decimal_of(struct decimal *number, const struct float_parts *value) {
  static const uint32_t powers_of_five[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625};
  number->size = 0;
  number->digit_count = 0;
  number->exponent = 0;
  if (value->kind != float_finite) return;

  uint64_t high = value->high, low = value->low;
  int exponent = value->exponent;
  for (; (low & 1) == 0; ++exponent) {
    low = (low >> 1) | (high << 63);
    high >>= 1;
  }
  for (int shift = 112; shift >= 0; shift -= 16) {
    uint64_t word = shift >= 64 ? high >> (shift - 64) : low >> shift;
    multiply_add(number, 1u << 16, (uint32_t)word & 0xffff);
  }
  for (; exponent >= 16; exponent -= 16) multiply_add(number, 1u << 16, 0);
  if (exponent > 0) multiply_add(number, 1u << exponent, 0);
  for (int left = -exponent; left > 0; left -= 8)
    multiply_add(number, powers_of_five[left < 8 ? left : 8], 0);

  int top_digits = 1;
  for (uint32_t top = number->limbs[number->size - 1]; top >= 10; top /= 10) ++top_digits;
  number->digit_count = (number->size - 1) * limb_digits + top_digits;
  number->exponent = number->digit_count - 1 + (exponent < 0 ? exponent : 0);
}

static int digit_at(const struct decimal *number, int index) {
  static const uint32_t powers_of_ten[limb_digits] = {1, 10, 100, 1000};
  if (index < 0 || index >= number->digit_count) return 0;
  int from_end = number->digit_count - 1 - index;
  return (int)(number->limbs[from_end / limb_digits] / powers_of_ten[from_end % limb_digits] % 10);
}

/* The number rounded to its first `kept` digits.  Rounding up adds one to the last kept digit
   that is not a nine and clears those after it; with none, the result is the next power of
   ten, one digit longer. */
struct rounded {
  const struct decimal *number;
  int kept;
  int up;
  int bumped;   /* the index of the digit that rounding up raised; -1 for a power of ten */
  int exponent; /* of the first digit, after rounding */
};

static int clamped(long long count) { return count > INT32_MAX ? INT32_MAX : (int)count; }

static struct rounded round_number(const struct decimal *number, int kept) {
  struct rounded result = {.number = number, .kept = kept, .exponent = number->exponent};
  if (kept < 0 || kept >= number->digit_count) return result;
  int first_dropped = digit_at(number, kept), up = first_dropped > 5;
  if (first_dropped == 5) {
    for (int i = kept + 1; i < number->digit_count && !up; ++i) up = digit_at(number, i) != 0;
    if (!up) up = digit_at(number, kept - 1) & 1;
  }
  if (!up) return result;
  result.up = 1;
  int bumped = kept - 1;
  while (bumped >= 0 && digit_at(number, bumped) == 9) --bumped;
  result.bumped = bumped;
  if (bumped < 0) ++result.exponent;
  return result;
}

/* Digits past this index are zeros. */
static int significant_end(const struct rounded *value) {
  if (value->up) return value->bumped < 0 ? 1 : value->bumped + 1;
  return value->kept < value->number->digit_count ? value->kept : value->number->digit_count;
}

static int rounded_digit(const struct rounded *value, int index) {
  if (index < 0 || index >= significant_end(value)) return 0;
  if (value->up && value->bumped < 0) return 1;
  return digit_at(value->number, index) + (value->up && index == value->bumped);
}

/* The index of the last digit that is not zero, or -1 for zero. */
static int last_nonzero(const struct rounded *value) {
  int index = significant_end(value) - 1;
  while (index >= 0 && rounded_digit(value, index) == 0) --index;
  return index;
}

/* Writes through a small buffer, a digit at a time. */
struct digit_writer {
  struct format_sink *sink;
  size_t used;
  char chunk[64];
};

static void write_flush(struct digit_writer *out) {
  format_put(out->sink, out->chunk, out->used);
  out->used = 0;
}

static void write_byte(struct digit_writer *out, char byte) {
  out->chunk[out->used++] = byte;
  if (out->used == sizeof out->chunk) write_flush(out);
}

/* `count` digits from `first` on, the zeros past the significant ones as padding. */
static void write_digits(struct digit_writer *out, const struct rounded *value, int first,
                         size_t count) {
  int end = significant_end(value);
  for (; count > 0 && first < end; --count, ++first)
    write_byte(out, (char)('0' + rounded_digit(value, first)));
  write_flush(out);
  format_pad(out->sink, '0', count);
}

static void write_exponent(struct digit_writer *out, char letter, int exponent, int least) {
  char digits[8];
  int count = 0;
  unsigned magnitude = exponent < 0 ? -(unsigned)exponent : (unsigned)exponent;
  for (; magnitude != 0 || count < least; magnitude /= 10)
    digits[count++] = (char)('0' + magnitude % 10);
  write_byte(out, letter);
  write_byte(out, exponent < 0 ? '-' : '+');
  while (count > 0) write_byte(out, digits[--count]);
  write_flush(out);
}

static int exponent_size(int exponent, int least) {
  int count = 0;
  unsigned magnitude = exponent < 0 ? -(unsigned)exponent : (unsigned)exponent;
  for (; magnitude != 0 || count < least; magnitude /= 10) ++count;
  return count + 2;
}

/* Pads on the left and writes the prefix, or the prefix and then zeros; the padding still owed
   on the right comes back. */
static size_t open_field(struct format_sink *sink, const struct conversion *asked,
                         const char *prefix, size_t body_size, int zero_fill) {
  size_t prefix_size = strlen(prefix), size = prefix_size + body_size;
  size_t padding = (size_t)asked->width > size ? (size_t)asked->width - size : 0;
  int zeros = zero_fill && (asked->flags & (flag_zero | flag_left)) == flag_zero;
  if (!(asked->flags & (flag_left)) && !zeros) format_pad(sink, ' ', padding);
  format_put(sink, prefix, prefix_size);
  if (zeros) format_pad(sink, '0', padding);
  return asked->flags & flag_left ? padding : 0;
}

static int is_upper(char specifier) { return specifier >= 'A' && specifier <= 'Z'; }

static void write_fixed(struct format_sink *sink, const struct conversion *asked,
                        const struct float_parts *value, const struct decimal *number,
                        int precision) {
  struct rounded rounded =
      round_number(number, clamped((long long)number->exponent + 1 + precision));
  int point = precision > 0 || (asked->flags & flag_alternate);
  int whole_digits = rounded.exponent >= 0 ? rounded.exponent + 1 : 1;
  size_t right = open_field(sink, asked, format_sign(value->negative, asked->flags),
                            (size_t)whole_digits + (size_t)point + (size_t)precision, 1);
  struct digit_writer out = {.sink = sink};
  write_digits(&out, &rounded, rounded.exponent - (whole_digits - 1), (size_t)whole_digits);
  if (point) write_byte(&out, '.');
  write_digits(&out, &rounded, rounded.exponent + 1, (size_t)precision);
  format_pad(sink, ' ', right);
}

static void write_scientific(struct format_sink *sink, const struct conversion *asked,
                             const struct float_parts *value, const struct decimal *number,
                             int precision) {
  struct rounded rounded = round_number(number, clamped((long long)precision + 1));
  int point = precision > 0 || (asked->flags & flag_alternate);
  size_t right = open_field(
      sink, asked, format_sign(value->negative, asked->flags),
      1 + (size_t)point + (size_t)precision + (size_t)exponent_size(rounded.exponent, 2), 1);
  struct digit_writer out = {.sink = sink};
  write_digits(&out, &rounded, 0, 1);
  if (point) write_byte(&out, '.');
  write_digits(&out, &rounded, 1, (size_t)precision);
  write_exponent(&out, is_upper(asked->specifier) ? 'E' : 'e', rounded.exponent, 2);
  format_pad(sink, ' ', right);
}

/* %g: the style that suits the exponent, without trailing zeros unless '#' keeps them. */
static void write_general(struct format_sink *sink, const struct conversion *asked,
                          const struct float_parts *value, const struct decimal *number) {
  int significant = asked->precision < 0 ? 6 : asked->precision == 0 ? 1 : asked->precision;
  struct rounded rounded = round_number(number, significant);
  int exponent = rounded.exponent, keep_zeros = asked->flags & flag_alternate;
  int last = last_nonzero(&rounded);
  if (exponent < significant && exponent >= -4) {
    int precision = significant - 1 - exponent;
    if (!keep_zeros) precision = last - exponent > 0 ? last - exponent : 0;
    write_fixed(sink, asked, value, number, precision);
  } else {
    int precision = significant - 1;
    if (!keep_zeros) precision = last > 0 ? last : 0;
    write_scientific(sink, asked, value, number, precision);
  }
}

/* %a: one hexadecimal digit before the point, which is 0 only for zero and subnormals, and the
   exponent of two in decimal. */
static void write_hexadecimal(struct format_sink *sink, const struct conversion *asked,
                              const struct float_parts *value) {
  const int fraction_digits = value->fraction_bits / 4;
  unsigned char digits[1 + 128 / 4]; /* the leading one, then the fraction's */
  for (int i = 0; i <= fraction_digits; ++i) {
    int shift = value->fraction_bits - 4 * i;
    uint64_t word = shift >= 64 ? value->high >> (shift - 64)
                                : (value->low >> shift) | (shift ? value->high << (64 - shift) : 0);
    digits[i] = (unsigned char)(word & 0xf);
  }
  digits[0] = (unsigned char)(value->kind == float_zero ? 0 : value->normal);
  int exponent = value->kind == float_zero ? 0 : value->exponent + value->fraction_bits;

  int precision = asked->precision;
  if (precision < 0) {
    precision = fraction_digits;
    while (precision > 0 && digits[precision] == 0) --precision;
  } else if (precision < fraction_digits) {
    int first = digits[precision + 1], up = first > 8;
    if (first == 8) {
      for (int i = precision + 2; i <= fraction_digits && !up; ++i) up = digits[i] != 0;
      if (!up) up = digits[precision] & 1;
    }
    for (int i = precision; up && i >= 0; --i) {
      up = i > 0 && digits[i] == 15;
      digits[i] = up ? 0 : digits[i] + 1;
    }
  }

  const int upper = is_upper(asked->specifier);
  const char *hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  const char *sign = format_sign(value->negative, asked->flags);
  char prefix[4];
  int prefix_size = 0;
  if (*sign) prefix[prefix_size++] = *sign;
  prefix[prefix_size++] = '0';
  prefix[prefix_size++] = upper ? 'X' : 'x';
  prefix[prefix_size] = 0;
  int point = precision > 0 || (asked->flags & flag_alternate);
  int shown = precision < fraction_digits ? precision : fraction_digits;
  size_t right =
      open_field(sink, asked, prefix,
                 1 + (size_t)point + (size_t)precision + (size_t)exponent_size(exponent, 1), 1);
  struct digit_writer out = {.sink = sink};
  write_byte(&out, hex[digits[0]]);
  if (point) write_byte(&out, '.');
  for (int i = 1; i <= shown; ++i) write_byte(&out, hex[digits[i]]);
  write_flush(&out);
  format_pad(sink, '0', (size_t)(precision - shown));
  write_exponent(&out, upper ? 'P' : 'p', exponent, 1);
  format_pad(sink, ' ', right);
}

static void write_special(struct format_sink *sink, const struct conversion *asked,
                          const struct float_parts *value) {
  const char *text = value->kind == float_nan ? "nan" : "inf";
  if (is_upper(asked->specifier)) text = value->kind == float_nan ? "NAN" : "INF";
  size_t right = open_field(sink, asked, format_sign(value->negative, asked->flags), 3, 0);
  format_put(sink, text, 3);
  format_pad(sink, ' ', right);
}

void format_float(struct format_sink *sink, const struct conversion *asked,
                  const struct float_parts *value) {
  if (value->kind == float_infinite || value->kind == float_nan) {
    write_special(sink, asked, value);
    return;
  }
  char specifier = asked->specifier;
  if (specifier == 'a' || specifier == 'A') {
    write_hexadecimal(sink, asked, value);
    return;
  }
  struct decimal number;
  decimal_of(&number, value);
  int precision = asked->precision < 0 ? 6 : asked->precision;
  if (specifier == 'f' || specifier == 'F') {
    write_fixed(sink, asked, value, &number, precision);
  } else if (specifier == 'e' || specifier == 'E') {
    write_scientific(sink, asked, value, &number, precision);
  } else {
    write_general(sink, asked, value, &number);
  }
}
