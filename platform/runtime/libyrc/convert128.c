/* What n32 and n64 code calls to convert between 128-bit integers and floating point, which no
   instruction does: the soft-float arithmetic, which rounds once and saturates as the 64-bit
   conversions do, for single, double and quadruple precision alike. */
#if defined(__SIZEOF_INT128__)
#include "soft_float.h"

typedef unsigned __int128 u128;
typedef __int128 s128;

static wide word_of_integer(u128 value) { return (wide){(uint64_t)(value >> 64), (uint64_t)value}; }

static u128 integer_of_word(wide bits) { return (u128)bits.high << 64 | bits.low; }

static wide magnitude_word(s128 value) {
  return word_of_integer(value < 0 ? -(u128)value : (u128)value);
}

#define CONVERSIONS_128(suffix, type, format, word, of_word)                                       \
  s128 __fix##suffix##ti(type a) {                                                                 \
    return (s128)integer_of_word(soft_to_wide_integer(format, word(a), 1, 128));                   \
  }                                                                                                \
  u128 __fixuns##suffix##ti(type a) {                                                              \
    return integer_of_word(soft_to_wide_integer(format, word(a), 0, 128));                         \
  }                                                                                                \
  type __floatti##suffix(s128 a) {                                                                 \
    return of_word(soft_from_wide_integer(format, a < 0, magnitude_word(a)));                      \
  }                                                                                                \
  type __floatunti##suffix(u128 a) {                                                               \
    return of_word(soft_from_wide_integer(format, 0, word_of_integer(a)));                         \
  }

CONVERSIONS_128(sf, float, &single_format, single_word, single_of_word)
CONVERSIONS_128(df, double, &double_format, double_word, double_of_word)

#if __LDBL_MANT_DIG__ == 113
/* The compiler passes the integer of a conversion to or from long double, and takes it back,
   where a long double would go: in floating-point registers, and without a floating-point unit
   in the registers of a long double result.  So these four give and take its bits as one. */
static u128 integer_of_quad_bits(long double bits) {
  u128 value;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

static long double quad_bits_of_integer(u128 value) {
  long double bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}

long double __fixtfti(long double a) {
  return quad_bits_of_integer(
      integer_of_word(soft_to_wide_integer(&quad_format, quad_word(a), 1, 128)));
}

long double __fixunstfti(long double a) {
  return quad_bits_of_integer(
      integer_of_word(soft_to_wide_integer(&quad_format, quad_word(a), 0, 128)));
}

long double __floattitf(long double bits) {
  const s128 a = (s128)integer_of_quad_bits(bits);
  return quad_of_word(soft_from_wide_integer(&quad_format, a < 0, magnitude_word(a)));
}

long double __floatuntitf(long double bits) {
  return quad_of_word(
      soft_from_wide_integer(&quad_format, 0, word_of_integer(integer_of_quad_bits(bits))));
}
#endif
#endif
