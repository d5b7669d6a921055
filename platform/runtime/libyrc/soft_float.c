/* The arithmetic behind the soft-float and quadruple-precision helpers.  A finite value is
   unpacked to significand times a power of two, with the significand's leading one at the
   format's fraction width (subnormals are normalised), worked on exactly or with the bits it
   loses gathered into a sticky bit, and packed again by one rounding step that handles
   overflow, subnormal results and the carry out of rounding. */
#include "soft_float.h"

/* Works for any of the three formats from two field widths, from which bias, sign position and
   exponent limits are derived. The arithmetic entry points unpack their operands, settle NaNs,
   infinities and zeros by kind, and only then compute on finite significands, ending in
   round_and_pack. Negation and the ordering of magnitudes work on the packed bits instead, and
   conversion to an integer truncates without that rounding step. The tables are constant and there
   is no other shared state, so calls do not depend on one another. */
const struct float_format single_format = {.fraction_bits = 23, .exponent_bits = 8};
const struct float_format double_format = {.fraction_bits = 52, .exponent_bits = 11};
const struct float_format quad_format = {.fraction_bits = 112, .exponent_bits = 15};

/* 128-bit words. */

static const wide zero_word = {0, 0};

static wide word_of(uint64_t low) { return (wide){0, low}; }

static int is_zero(wide a) { return (a.high | a.low) == 0; }

static int compare_words(wide a, wide b) {
  if (a.high != b.high) return a.high < b.high ? -1 : 1;
  if (a.low != b.low) return a.low < b.low ? -1 : 1;
  return 0;
}

static wide add_words(wide a, wide b) {
  wide sum = {a.high + b.high, a.low + b.low};
  /* The low half wrapped exactly when the sum came out below an operand: all ones plus 1 gives low
     0 and carries 1 into the high half. */
  sum.high += sum.low < a.low;
  return sum;
}

static wide subtract_words(wide a, wide b) {
  wide difference = {a.high - b.high - (a.low < b.low), a.low - b.low};
  return difference;
}

static wide or_words(wide a, wide b) { return (wide){a.high | b.high, a.low | b.low}; }

static wide and_words(wide a, wide b) { return (wide){a.high & b.high, a.low & b.low}; }

static wide shift_left(wide a, int count) {
  /* The early returns keep every shift of a 64-bit half within 0 to 63, since C leaves a shift by
     64 undefined; with a count of 0 the 64 - count below would be one. */
  if (count <= 0) return a;
  if (count >= 128) return zero_word;
  if (count >= 64) return (wide){a.low << (count - 64), 0};
  return (wide){(a.high << count) | (a.low >> (64 - count)), a.low << count};
}

static wide shift_right(wide a, int count) {
  if (count <= 0) return a;
  if (count >= 128) return zero_word;
  if (count >= 64) return (wide){0, a.high >> (count - 64)};
  return (wide){a.high >> count, (a.low >> count) | (a.high << (64 - count))};
}

/* Ones in the low `count` bits. */
static wide low_mask(int count) {
  return count >= 128 ? (wide){~(uint64_t)0, ~(uint64_t)0}
                      : subtract_words(shift_left(word_of(1), count), word_of(1));
}

/* Shifts right, noting in *sticky whether any one was shifted out. */
static wide shift_right_sticky(wide a, int count, int *sticky) {
  if (count <= 0) return a;
  if (!is_zero(and_words(a, low_mask(count)))) *sticky = 1;
  return shift_right(a, count);
}

/* The position of the leading one, counted from 0, or -1 for zero: 64 for a word whose high half
   is 1. */
static int highest_bit(wide a) {
  int bit = a.high ? 64 : 0;
  for (uint64_t word = a.high ? a.high : a.low; word > 1; word >>= 1) ++bit;
  return is_zero(a) ? -1 : bit;
}

/* Formats. */

static int bias_of(const struct float_format *format) {
  return (1 << (format->exponent_bits - 1)) - 1;
}

/* The exponent of a unit in the last place of subnormals and of the smallest normal numbers. */
static int least_exponent(const struct float_format *format) {
  /* For single precision this is 1 - 127 - 23 = -149, the smallest subnormal being two to the
     -149. */
  return 1 - bias_of(format) - format->fraction_bits;
}

static int sign_position(const struct float_format *format) {
  return format->fraction_bits + format->exponent_bits;
}

/* The fields are joined by OR, so fraction must come without its leading one and biased must fit
   its field. Single 1.0 is 127 shifted left by 23, or 0x3f800000. */
static wide packed(const struct float_format *format, int negative, int biased, wide fraction) {
  return or_words(or_words(shift_left(word_of((uint64_t)negative), sign_position(format)),
                           shift_left(word_of((uint64_t)biased), format->fraction_bits)),
                  fraction);
}

static int largest_biased(const struct float_format *format) {
  return (1 << format->exponent_bits) - 1;
}

static wide zero_of(const struct float_format *format, int negative) {
  return packed(format, negative, 0, zero_word);
}

static wide infinity_of(const struct float_format *format, int negative) {
  return packed(format, negative, largest_biased(format), zero_word);
}

static wide default_nan(const struct float_format *format) {
  /* All ones below a clear top fraction bit: 0x7fbfffff in single precision. */
  return packed(format, 0, largest_biased(format), low_mask(format->fraction_bits - 1));
}

enum number_kind { number_zero, number_finite, number_infinite, number_nan };

/* Single 1.0 is held as two to the 23 with exponent -23. The exponent and significand mean
   something only for number_finite, so kind has to be tested first. */
struct unpacked {
  enum number_kind kind;
  int negative;
  int exponent;     /* finite: the value is significand times two to this */
  wide significand; /* finite: its leading one at the fraction width */
};

static struct unpacked unpack(const struct float_format *format, wide bits) {
  const int fraction_bits = format->fraction_bits;
  struct unpacked value = {
      .negative = (int)(shift_right(bits, sign_position(format)).low & 1),
  };
  int biased = (int)(shift_right(bits, fraction_bits).low & (uint64_t)largest_biased(format));
  wide fraction = and_words(bits, low_mask(fraction_bits));
  if (biased == largest_biased(format)) {
    value.kind = is_zero(fraction) ? number_infinite : number_nan;
  } else if (biased == 0) {
    value.kind = is_zero(fraction) ? number_zero : number_finite;
    /* A subnormal is shifted up until its leading one stands where a normal number has it, and the
       exponent drops by as much. The smallest single, fraction 1, is shifted by 23 and gets
       exponent -149 - 23 = -172, below any that a normal number has. */
    int shift = fraction_bits - highest_bit(fraction);
    value.significand = shift_left(fraction, shift);
    value.exponent = least_exponent(format) - shift;
  } else {
    value.kind = number_finite;
    value.significand = or_words(fraction, shift_left(word_of(1), fraction_bits));
    value.exponent = biased - bias_of(format) - fraction_bits;
  }
  return value;
}

/* Packs (significand + a little) times two to the exponent, where the little is there if
   `sticky` is set and is less than one.  Callers that set it give a significand at least two
   bits wider than the format's, so that the little lies below the rounding bit. */
static wide round_and_pack(const struct float_format *format, int negative, int exponent,
                           wide significand, int sticky) {
  const int precision_top = format->fraction_bits;
  /* Puts the leading one at the fraction width wherever it stood before, so callers need not
     normalise; the significand must not be zero, though. The clamp that follows leaves a tiny
     result with its leading one lower down, which makes it subnormal. */
  int result_exponent = exponent + highest_bit(significand) - precision_top;
  if (result_exponent < least_exponent(format)) result_exponent = least_exponent(format);
  int shift = result_exponent - exponent;
  if (shift <= 0) {
    significand = shift_left(significand, -shift);
  } else {
    /* Stops one place short so that the bit worth half a unit can be read alone, with all below it
       gathered in sticky. */
    significand = shift_right_sticky(significand, shift - 1, &sticky);
    int half = (int)(significand.low & 1);
    significand = shift_right(significand, 1);
    /* Rounds up above half, and at exactly half only if the kept part is odd. In single precision
       16777217 is a tie over the even 8388608 and becomes 16777216, while 16777219 is a tie over
       the odd 8388609 and becomes 16777220. */
    if (half && (sticky || (significand.low & 1))) significand = add_words(significand, word_of(1));
  }
  /* Rounding up a significand of all ones carries into the next bit; the bit dropped here is then
     zero, so nothing is lost. */
  if (highest_bit(significand) > precision_top) {
    significand = shift_right(significand, 1);
    ++result_exponent;
  }
  /* Without a leading one at the fraction width the result is subnormal and its exponent field is
     0. A subnormal that rounds up to the full width gets 1 here and so becomes the smallest normal
     number. */
  int biased =
      highest_bit(significand) == precision_top ? result_exponent - least_exponent(format) + 1 : 0;
  if (biased >= largest_biased(format)) return infinity_of(format, negative);
  return packed(format, negative, biased, and_words(significand, low_mask(precision_top)));
}

static wide pack_finite(const struct float_format *format, const struct unpacked *value) {
  return round_and_pack(format, value->negative, value->exponent, value->significand, 0);
}

/* Arithmetic. */

enum { guard_bits = 3 };

wide soft_add(const struct float_format *format, wide a, wide b, int subtract) {
  struct unpacked x = unpack(format, a), y = unpack(format, b);
  /* Subtraction is addition with the sign of b flipped; from here on the two are the same. */
  y.negative ^= subtract;
  if (x.kind == number_nan || y.kind == number_nan) return default_nan(format);
  if (x.kind == number_infinite) {
    if (y.kind == number_infinite && x.negative != y.negative) return default_nan(format);
    return infinity_of(format, x.negative);
  }
  if (y.kind == number_infinite) return infinity_of(format, y.negative);
  /* Two zeros give negative zero only if both are negative after the flip, so -0 - (+0) is -0
     while 0 - 0 is +0. */
  if (x.kind == number_zero && y.kind == number_zero)
    return zero_of(format, x.negative && y.negative);
  if (x.kind == number_zero) return pack_finite(format, &y);
  if (y.kind == number_zero) return pack_finite(format, &x);

  /* As both leading ones stand at the same place, the greater exponent means the greater
     magnitude. Only y then has to be shifted right, and it can still exceed x only when the
     exponents are equal. */
  if (y.exponent > x.exponent) {
    struct unpacked larger = y;
    y = x;
    x = larger;
  }
  int sticky = 0;
  wide larger = shift_left(x.significand, guard_bits);
  wide smaller =
      shift_right_sticky(shift_left(y.significand, guard_bits), x.exponent - y.exponent, &sticky);
  /* The bits shifted out only decide the rounding; one below the guard bits stands for them. */
  smaller.low |= (uint64_t)sticky;
  int exponent = x.exponent - guard_bits;
  if (x.negative == y.negative)
    return round_and_pack(format, x.negative, exponent, add_words(larger, smaller), 0);
  int order = compare_words(larger, smaller);
  /* Equal magnitudes of opposite sign cancel to positive zero, whichever operand was negative. */
  if (order == 0) return zero_of(format, 0);
  if (order > 0)
    return round_and_pack(format, x.negative, exponent, subtract_words(larger, smaller), 0);
  return round_and_pack(format, y.negative, exponent, subtract_words(smaller, larger), 0);
}

/* The 256-bit product of two 128-bit words, in 32-bit limbs, least significant first. */
static void multiply_words(wide a, wide b, uint32_t product[8]) {
  uint32_t x[4] = {(uint32_t)a.low, (uint32_t)(a.low >> 32), (uint32_t)a.high,
                   (uint32_t)(a.high >> 32)};
  uint32_t y[4] = {(uint32_t)b.low, (uint32_t)(b.low >> 32), (uint32_t)b.high,
                   (uint32_t)(b.high >> 32)};
  for (int i = 0; i < 8; ++i) product[i] = 0;
  for (int i = 0; i < 4; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < 4; ++j) {
      /* Cannot overflow: the greatest product of two limbs plus two more limbs is exactly the
         largest 64-bit value. */
      uint64_t sum = (uint64_t)x[i] * y[j] + product[i + j] + carry;
      product[i + j] = (uint32_t)sum;
      carry = sum >> 32;
    }
    product[i + 4] = (uint32_t)carry;
  }
}

static wide limbs_word(const uint32_t *limbs) {
  return (wide){((uint64_t)limbs[3] << 32) | limbs[2], ((uint64_t)limbs[1] << 32) | limbs[0]};
}

wide soft_multiply(const struct float_format *format, wide a, wide b) {
  struct unpacked x = unpack(format, a), y = unpack(format, b);
  int negative = x.negative ^ y.negative;
  if (x.kind == number_nan || y.kind == number_nan) return default_nan(format);
  if (x.kind == number_infinite || y.kind == number_infinite) {
    if (x.kind == number_zero || y.kind == number_zero) return default_nan(format);
    return infinity_of(format, negative);
  }
  if (x.kind == number_zero || y.kind == number_zero) return zero_of(format, negative);

  uint32_t product[8];
  multiply_words(x.significand, y.significand, product);
  wide high = limbs_word(product + 4), low = limbs_word(product);
  int exponent = x.exponent + y.exponent, sticky = 0;
  /* Single and double products have at most 106 bits, so they fit in low and stay exact; only
     quadruple ones, of 225 or 226 bits, are cut down here. */
  if (!is_zero(high)) {
    /* Keep the top 126 bits, more than the format's 113 and two. */
    int shift = 128 + highest_bit(high) - 125;
    if (!is_zero(and_words(low, low_mask(shift)))) sticky = 1;
    /* Joins the two halves into one word with its leading one at bit 125. For a product whose
       leading one is bit 224, shift is 99, and high moves up by 29 to meet what is left of low. */
    low = or_words(shift_right(low, shift), shift_left(high, 128 - shift));
    exponent += shift;
  }
  return round_and_pack(format, negative, exponent, low, sticky);
}

wide soft_divide(const struct float_format *format, wide a, wide b) {
  struct unpacked x = unpack(format, a), y = unpack(format, b);
  int negative = x.negative ^ y.negative;
  if (x.kind == number_nan || y.kind == number_nan) return default_nan(format);
  if (x.kind == number_infinite) {
    return y.kind == number_infinite ? default_nan(format) : infinity_of(format, negative);
  }
  if (y.kind == number_infinite) return zero_of(format, negative);
  if (y.kind == number_zero) {
    return x.kind == number_zero ? default_nan(format) : infinity_of(format, negative);
  }
  if (x.kind == number_zero) return zero_of(format, negative);

  /* One quotient bit a step, for the format's bits and three more. */
  const int steps = format->fraction_bits + guard_bits;
  wide quotient = zero_word, rest = x.significand;
  /* Long division that keeps rest below twice the divisor, so one subtraction a step is enough.
     The first quotient bit is 0 when x's significand is the smaller, which still leaves two bits
     beyond the format's precision. For 1 / 3 the significands stand as 1 to 1.5, and the bits run
     0, 1, 0, 1. */
  for (int step = 0; step <= steps; ++step) {
    quotient = shift_left(quotient, 1);
    if (compare_words(rest, y.significand) >= 0) {
      rest = subtract_words(rest, y.significand);
      quotient.low |= 1;
    }
    rest = shift_left(rest, 1);
  }
  /* The quotient was scaled up by two to the power steps, which the exponent takes back; a rest
     that is not zero becomes the sticky bit. */
  return round_and_pack(format, negative, x.exponent - y.exponent - steps, quotient,
                        !is_zero(rest));
}

/* Two bits of the radicand a step, from the top, for the format's bits and three more; the
   remainder stays below twice the root, so it fits the word as the root does. */
wide soft_square_root(const struct float_format *format, wide a) {
  struct unpacked x = unpack(format, a);
  if (x.kind == number_nan || (x.negative && x.kind != number_zero)) return default_nan(format);
  /* Either zero, and positive infinity, are their own roots, so -0 keeps its sign. */
  if (x.kind != number_finite) return a;

  wide radicand = x.significand;
  int exponent = x.exponent;
  /* The exponent must be even to be halved exactly. Single 4.0 is two to the 23 with exponent -21,
     and becomes two to the 24 with exponent -22. */
  if (exponent & 1) {
    radicand = shift_left(radicand, 1);
    --exponent;
  }
  const int steps = format->fraction_bits + guard_bits, pairs = (highest_bit(radicand) + 2) / 2;
  wide root = zero_word, rest = zero_word;
  for (int step = 0; step < steps; ++step) {
    int position = 2 * (pairs - 1 - step);
    /* Once the radicand's pairs are used up, zeros are brought down to give the remaining root
       bits. */
    uint64_t pair = position >= 0 ? shift_right(radicand, position).low & 3 : 0;
    rest = or_words(shift_left(rest, 2), word_of(pair));
    /* Appending a 1 to root r adds (2r + 1) squared less (2r) squared, which is 4r + 1. It has to
       be formed before root is shifted. */
    wide trial = or_words(shift_left(root, 2), word_of(1));
    root = shift_left(root, 1);
    if (compare_words(rest, trial) >= 0) {
      rest = subtract_words(rest, trial);
      root.low |= 1;
    }
  }
  /* root is that of the radicand times four to the power steps - pairs. */
  return round_and_pack(format, 0, exponent / 2 - (steps - pairs), root, !is_zero(rest));
}

/* Flips the sign bit alone, so zero becomes -0, which subtracting it from zero through soft_add
   would not give. */
wide soft_negate(const struct float_format *format, wide a) {
  wide sign = shift_left(word_of(1), sign_position(format));
  return (wide){a.high ^ sign.high, a.low ^ sign.low};
}

int soft_compare(const struct float_format *format, wide a, wide b) {
  struct unpacked x = unpack(format, a), y = unpack(format, b);
  if (x.kind == number_nan || y.kind == number_nan) return unordered;
  if (x.kind == number_zero && y.kind == number_zero) return 0;
  if (x.negative != y.negative) return x.negative ? -1 : 1;
  /* With the sign masked off, the exponent field lies above the fraction, so the bits order as
     plain integers. For two negative values that order is reversed: -2 has the greater magnitude
     than -1 and compares as less. */
  wide magnitude = low_mask(sign_position(format));
  int order = compare_words(and_words(a, magnitude), and_words(b, magnitude));
  return x.negative ? -order : order;
}

/* Conversions. */

wide soft_from_wide_integer(const struct float_format *format, int negative, wide magnitude) {
  /* round_and_pack needs a leading one to work from, so zero is answered here, as positive zero
     whatever the sign given. */
  if (is_zero(magnitude)) return zero_of(format, 0);
  return round_and_pack(format, negative, 0, magnitude, 0);
}

wide soft_from_integer(const struct float_format *format, int negative, uint64_t magnitude) {
  return soft_from_wide_integer(format, negative, word_of(magnitude));
}

wide soft_to_wide_integer(const struct float_format *format, wide a, int is_signed, int width) {
  const wide unsigned_largest = low_mask(width);
  const wide signed_largest = shift_right(unsigned_largest, 1);
  struct unpacked x = unpack(format, a);
  if (x.kind == number_zero) return zero_word;
  if (x.kind == number_nan) return is_signed ? signed_largest : unsigned_largest;
  /* The greatest magnitude that fits, on the value's side of zero. */
  wide limit = !is_signed ? (x.negative ? zero_word : unsigned_largest)
                          : add_words(signed_largest, word_of((uint64_t)x.negative));
  /* A finite magnitude is at least two to the top and below two to the top + 1. From width up it
     cannot fit, and below 0 it truncates to zero; infinity is given width to join the first case. */
  int top = x.kind == number_infinite ? width : highest_bit(x.significand) + x.exponent;
  wide magnitude;
  if (top >= width) {
    /* Stands for any magnitude too large to shift into place, so that the comparison with limit
       settles it. */
    magnitude = low_mask(128);
  } else if (top < 0) {
    magnitude = zero_word;
  } else {
    magnitude = x.exponent >= 0 ? shift_left(x.significand, x.exponent)
                                : shift_right(x.significand, -x.exponent);
  }
  /* For 32 signed bits the limit is 2147483647, or 2147483648 for a negative value, so -2147483648
     still converts. A negative signed value beyond it gives the positive 2147483647 too. */
  if (compare_words(magnitude, limit) > 0) return is_signed ? signed_largest : limit;
  return x.negative ? subtract_words(zero_word, magnitude) : magnitude;
}

uint64_t soft_to_integer(const struct float_format *format, wide a, int is_signed, int width) {
  return soft_to_wide_integer(format, a, is_signed, width).low;
}

wide soft_convert(const struct float_format *to, const struct float_format *from, wide a) {
  struct unpacked x = unpack(from, a);
  switch (x.kind) {
  case number_nan: return default_nan(to);
  case number_infinite: return infinity_of(to, x.negative);
  case number_zero: return zero_of(to, x.negative);
  /* Covers widening and narrowing alike: a single subnormal, normalised by unpack, becomes a
     normal double, while a double too large for single precision comes out as infinity. */
  default: return pack_finite(to, &x);
  }
}
