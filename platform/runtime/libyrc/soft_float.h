/* IEEE 754 binary arithmetic in integers, for the single, double and quadruple formats alike:
   the soft-float helpers and the quadruple-precision ones are thin wrappers over these.  A value
   travels as its bits in a 128-bit word, in the low end for the narrower formats.  Every result
   is rounded to nearest, ties to even, with subnormals; every NaN result is the machine's
   default quiet NaN (the fraction all ones below a clear top bit, sign clear), as the
   floating-point unit gives, so that soft-float and hard-float programs agree. */
#ifndef KALDRUNEX_SOFT_FLOAT_H
#define KALDRUNEX_SOFT_FLOAT_H

#include <stdint.h>

/* The run time's own names, out of the way of a program's. */
#define soft_add __yrc_soft_add
#define soft_multiply __yrc_soft_multiply
#define soft_divide __yrc_soft_divide
#define soft_negate __yrc_soft_negate
#define soft_square_root __yrc_soft_square_root
#define soft_compare __yrc_soft_compare
#define soft_from_integer __yrc_soft_from_integer
#define soft_to_integer __yrc_soft_to_integer
#define soft_from_wide_integer __yrc_soft_from_wide_integer
#define soft_to_wide_integer __yrc_soft_to_wide_integer
#define soft_convert __yrc_soft_convert
#define single_format __yrc_single_format
#define double_format __yrc_double_format
#define quad_format __yrc_quad_format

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
wide soft_square_root(const struct float_format *format, wide a);
int soft_compare(const struct float_format *format, wide a, wide b);

/* Rounds the integer, given as sign and magnitude. */
wide soft_from_integer(const struct float_format *format, int negative, uint64_t magnitude);

/* Truncates towards zero into a two's complement integer of `width` bits.  A NaN, or a value
   out of range, gives the largest signed integer, as the floating-point unit does; unsigned, a
   negative value gives zero and a NaN or one too large the largest unsigned integer. */
uint64_t soft_to_integer(const struct float_format *format, wide a, int is_signed, int width);

/* The same for integers of up to 128 bits, held in a word as a value's bits are. */
wide soft_from_wide_integer(const struct float_format *format, int negative, wide magnitude);
wide soft_to_wide_integer(const struct float_format *format, wide a, int is_signed, int width);

wide soft_convert(const struct float_format *to, const struct float_format *from, wide a);

/* The bits of the narrower formats, and back. */
static inline wide single_word(float value) {
  union {
    float value;
    uint32_t bits;
  } both = {value};
  return (wide){0, both.bits};
}

static inline float single_of_word(wide bits) {
  union {
    uint32_t bits;
    float value;
  } both = {(uint32_t)bits.low};
  return both.value;
}

static inline wide double_word(double value) {
  union {
    double value;
    uint64_t bits;
  } both = {value};
  return (wide){0, both.bits};
}

static inline double double_of_word(wide bits) {
  union {
    uint64_t bits;
    double value;
  } both = {bits.low};
  return both.value;
}

#if __LDBL_MANT_DIG__ == 113
/* long double, whose high word comes first in memory on a big-endian machine. */
static inline wide quad_word(long double value) {
  union {
    long double value;
    uint64_t words[2];
  } both = {value};
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return (wide){both.words[0], both.words[1]};
#else
  return (wide){both.words[1], both.words[0]};
#endif
}

static inline long double quad_of_word(wide bits) {
  union {
    uint64_t words[2];
    long double value;
  } both;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  both.words[0] = bits.high, both.words[1] = bits.low;
#else
  both.words[0] = bits.low, both.words[1] = bits.high;
#endif
  return both.value;
}
#endif

/* The helpers that every format has, named with the compiler's suffix for it (sf, df, tf):
   arithmetic, the comparisons and the conversions from and to the integers. */
#define SOFT_FLOAT_HELPERS(suffix, type, format, word, of_word)                                    \
  type __add##suffix##3(type a, type b) { return of_word(soft_add(format, word(a), word(b), 0)); } \
  type __sub##suffix##3(type a, type b) { return of_word(soft_add(format, word(a), word(b), 1)); } \
  type __mul##suffix##3(type a, type b) {                                                          \
    return of_word(soft_multiply(format, word(a), word(b)));                                       \
  }                                                                                                \
  type __div##suffix##3(type a, type b) { return of_word(soft_divide(format, word(a), word(b))); } \
  type __neg##suffix##2(type a) { return of_word(soft_negate(format, word(a))); }                  \
  int __eq##suffix##2(type a, type b) {                                                            \
    return order_or(soft_compare(format, word(a), word(b)), 1);                                    \
  }                                                                                                \
  int __ne##suffix##2(type a, type b) {                                                            \
    return order_or(soft_compare(format, word(a), word(b)), 1);                                    \
  }                                                                                                \
  int __lt##suffix##2(type a, type b) {                                                            \
    return order_or(soft_compare(format, word(a), word(b)), 1);                                    \
  }                                                                                                \
  int __le##suffix##2(type a, type b) {                                                            \
    return order_or(soft_compare(format, word(a), word(b)), 1);                                    \
  }                                                                                                \
  int __gt##suffix##2(type a, type b) {                                                            \
    return order_or(soft_compare(format, word(a), word(b)), -1);                                   \
  }                                                                                                \
  int __ge##suffix##2(type a, type b) {                                                            \
    return order_or(soft_compare(format, word(a), word(b)), -1);                                   \
  }                                                                                                \
  int __unord##suffix##2(type a, type b) {                                                         \
    return soft_compare(format, word(a), word(b)) == unordered;                                    \
  }                                                                                                \
  int __fix##suffix##si(type a) { return (int)soft_to_integer(format, word(a), 1, 32); }           \
  unsigned __fixuns##suffix##si(type a) {                                                          \
    return (unsigned)soft_to_integer(format, word(a), 0, 32);                                      \
  }                                                                                                \
  long long __fix##suffix##di(type a) {                                                            \
    return (long long)soft_to_integer(format, word(a), 1, 64);                                     \
  }                                                                                                \
  unsigned long long __fixuns##suffix##di(type a) {                                                \
    return soft_to_integer(format, word(a), 0, 64);                                                \
  }                                                                                                \
  type __floatsi##suffix(int a) {                                                                  \
    return of_word(soft_from_integer(format, a < 0, a < 0 ? -(uint64_t)a : (uint64_t)a));          \
  }                                                                                                \
  type __floatunsi##suffix(unsigned a) { return of_word(soft_from_integer(format, 0, a)); }        \
  type __floatdi##suffix(long long a) {                                                            \
    return of_word(soft_from_integer(format, a < 0, a < 0 ? -(uint64_t)a : (uint64_t)a));          \
  }                                                                                                \
  type __floatundi##suffix(unsigned long long a) {                                                 \
    return of_word(soft_from_integer(format, 0, a));                                               \
  }

/* A comparison helper's result: the order of the two values, or for a NaN 1 where the caller
   tests for zero or less and -1 where for zero or more, so that a NaN is unequal to everything
   and neither less nor greater. */
static inline int order_or(int order, int if_unordered) {
  return order == unordered ? if_unordered : order;
}

#endif
