/* What hard-float o32 code calls to convert between 64-bit integers and floating point, which the
   processor cannot do without 64-bit registers: the soft-float arithmetic, which rounds once and
   saturates as the floating-point unit does.  In a file of its own, so that 64-bit division does
   not bring it along. */
#if defined(__mips_o32) && !defined(__mips_soft_float)
#include "soft_float.h"

typedef unsigned long long u64;
typedef long long s64;

static u64 magnitude(s64 value) { return value < 0 ? -(u64)value : (u64)value; }

double __floatundidf(u64 value) {
  return double_of_word(soft_from_integer(&double_format, 0, value));
}

double __floatdidf(s64 value) {
  return double_of_word(soft_from_integer(&double_format, value < 0, magnitude(value)));
}

float __floatundisf(u64 value) {
  return single_of_word(soft_from_integer(&single_format, 0, value));
}

float __floatdisf(s64 value) {
  return single_of_word(soft_from_integer(&single_format, value < 0, magnitude(value)));
}

u64 __fixunsdfdi(double value) {
  return soft_to_integer(&double_format, double_word(value), 0, 64);
}
s64 __fixdfdi(double value) {
  return (s64)soft_to_integer(&double_format, double_word(value), 1, 64);
}
u64 __fixunssfdi(float value) { return soft_to_integer(&single_format, single_word(value), 0, 64); }
s64 __fixsfdi(float value) {
  return (s64)soft_to_integer(&single_format, single_word(value), 1, 64);
}
#endif
