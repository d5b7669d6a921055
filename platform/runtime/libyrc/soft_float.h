/* IEEE 754 binary arithmetic in integers, for the single, double and quadruple formats alike:
   the soft-float helpers and the quadruple-precision ones are thin wrappers over these.  A value
   travels as its bits in a 128-bit word, in the low end for the narrower formats.  Every result
   is rounded to nearest, ties to even, with subnormals; every NaN result is the machine's
   default quiet NaN (the fraction all ones below a clear top bit, sign clear), as the
   floating-point unit gives, so that soft-float and hard-float programs agree. */
#ifndef KALDRUNEX_SOFT_FLOAT_H
#define KALDRUNEX_SOFT_FLOAT_H

#include <stdint.h>

typedef struct {
  uint64_t high, low;
} wide;

struct float_format {
  int fraction_bits;
  int exponent_bits;
};

extern const struct float_format single_format, double_format, quad_format;

/* The order of two values: -1, 0 or 1, or 2 when either is a NaN. */
enum { unordered = 2 };

wide soft_add(const struct float_format *format, wide a, wide b, int subtract);
wide soft_multiply(const struct float_format *format, wide a, wide b);
wide soft_divide(const struct float_format *format, wide a, wide b);
wide soft_negate(const struct float_format *format, wide a);
int soft_compare(const struct float_format *format, wide a, wide b);

/* Rounds the integer, given as sign and magnitude. */
wide soft_from_integer(const struct float_format *format, int negative, uint64_t magnitude);

/* Truncates towards zero into a two's complement integer of `width` bits, saturating where the
   value is out of range; a NaN gives the most negative signed or the largest unsigned value,
   as the floating-point unit does. */
uint64_t soft_to_integer(const struct float_format *format, wide a, int is_signed, int width);

wide soft_convert(const struct float_format *to, const struct float_format *from, wide a);

/* The comparison helpers' results, from soft_compare's. */
static inline int equal_result(int order) { return order == unordered ? 1 : order; }
static inline int less_result(int order) { return order == unordered ? 1 : order; }
static inline int greater_result(int order) { return order == unordered ? -1 : order; }

#endif
