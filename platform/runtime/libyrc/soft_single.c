/* The helpers that soft-float code calls for single precision. */
#if defined(__mips_soft_float)
#include "soft_float.h"

static wide bits_of(float value) {
  union {
    float value;
    uint32_t bits;
  } both = {value};
  return (wide){0, both.bits};
}

static float single_of(wide bits) {
  union {
    uint32_t bits;
    float value;
  } both = {(uint32_t)bits.low};
  return both.value;
}

static double double_of(wide bits) {
  union {
    uint64_t bits;
    double value;
  } both = {bits.low};
  return both.value;
}

static const struct float_format *const format = &single_format;

float __addsf3(float a, float b) { return single_of(soft_add(format, bits_of(a), bits_of(b), 0)); }
float __subsf3(float a, float b) { return single_of(soft_add(format, bits_of(a), bits_of(b), 1)); }
float __mulsf3(float a, float b) {
  return single_of(soft_multiply(format, bits_of(a), bits_of(b)));
}
float __divsf3(float a, float b) { return single_of(soft_divide(format, bits_of(a), bits_of(b))); }
float __negsf2(float a) { return single_of(soft_negate(format, bits_of(a))); }

int __eqsf2(float a, float b) { return equal_result(soft_compare(format, bits_of(a), bits_of(b))); }
int __nesf2(float a, float b) { return equal_result(soft_compare(format, bits_of(a), bits_of(b))); }
int __ltsf2(float a, float b) { return less_result(soft_compare(format, bits_of(a), bits_of(b))); }
int __lesf2(float a, float b) { return less_result(soft_compare(format, bits_of(a), bits_of(b))); }
int __gtsf2(float a, float b) {
  return greater_result(soft_compare(format, bits_of(a), bits_of(b)));
}
int __gesf2(float a, float b) {
  return greater_result(soft_compare(format, bits_of(a), bits_of(b)));
}
int __unordsf2(float a, float b) {
  return soft_compare(format, bits_of(a), bits_of(b)) == unordered;
}

int __fixsfsi(float a) { return (int)soft_to_integer(format, bits_of(a), 1, 32); }
unsigned __fixunssfsi(float a) { return (unsigned)soft_to_integer(format, bits_of(a), 0, 32); }
long long __fixsfdi(float a) { return (long long)soft_to_integer(format, bits_of(a), 1, 64); }
unsigned long long __fixunssfdi(float a) { return soft_to_integer(format, bits_of(a), 0, 64); }

float __floatsisf(int a) {
  return single_of(soft_from_integer(format, a < 0, a < 0 ? -(uint64_t)a : (uint64_t)a));
}
float __floatunsisf(unsigned a) { return single_of(soft_from_integer(format, 0, a)); }
float __floatdisf(long long a) {
  return single_of(soft_from_integer(format, a < 0, a < 0 ? -(uint64_t)a : (uint64_t)a));
}
float __floatundisf(unsigned long long a) { return single_of(soft_from_integer(format, 0, a)); }

double __extendsfdf2(float a) {
  return double_of(soft_convert(&double_format, format, bits_of(a)));
}
#endif
