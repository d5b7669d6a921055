/* The helpers that soft-float code calls for double precision. */
#if defined(__mips_soft_float)
#include "soft_float.h"

static wide bits_of(double value) {
  union {
    double value;
    uint64_t bits;
  } both = {value};
  return (wide){0, both.bits};
}

static double double_of(wide bits) {
  union {
    uint64_t bits;
    double value;
  } both = {bits.low};
  return both.value;
}

static float single_of(wide bits) {
  union {
    uint32_t bits;
    float value;
  } both = {(uint32_t)bits.low};
  return both.value;
}

static const struct float_format *const format = &double_format;

double __adddf3(double a, double b) {
  return double_of(soft_add(format, bits_of(a), bits_of(b), 0));
}
double __subdf3(double a, double b) {
  return double_of(soft_add(format, bits_of(a), bits_of(b), 1));
}
double __muldf3(double a, double b) {
  return double_of(soft_multiply(format, bits_of(a), bits_of(b)));
}
double __divdf3(double a, double b) {
  return double_of(soft_divide(format, bits_of(a), bits_of(b)));
}
double __negdf2(double a) { return double_of(soft_negate(format, bits_of(a))); }

int __eqdf2(double a, double b) {
  return equal_result(soft_compare(format, bits_of(a), bits_of(b)));
}
int __nedf2(double a, double b) {
  return equal_result(soft_compare(format, bits_of(a), bits_of(b)));
}
int __ltdf2(double a, double b) {
  return less_result(soft_compare(format, bits_of(a), bits_of(b)));
}
int __ledf2(double a, double b) {
  return less_result(soft_compare(format, bits_of(a), bits_of(b)));
}
int __gtdf2(double a, double b) {
  return greater_result(soft_compare(format, bits_of(a), bits_of(b)));
}
int __gedf2(double a, double b) {
  return greater_result(soft_compare(format, bits_of(a), bits_of(b)));
}
int __unorddf2(double a, double b) {
  return soft_compare(format, bits_of(a), bits_of(b)) == unordered;
}

int __fixdfsi(double a) { return (int)soft_to_integer(format, bits_of(a), 1, 32); }
unsigned __fixunsdfsi(double a) { return (unsigned)soft_to_integer(format, bits_of(a), 0, 32); }
long long __fixdfdi(double a) { return (long long)soft_to_integer(format, bits_of(a), 1, 64); }
unsigned long long __fixunsdfdi(double a) { return soft_to_integer(format, bits_of(a), 0, 64); }

double __floatsidf(int a) {
  return double_of(soft_from_integer(format, a < 0, a < 0 ? -(uint64_t)a : (uint64_t)a));
}
double __floatunsidf(unsigned a) { return double_of(soft_from_integer(format, 0, a)); }
double __floatdidf(long long a) {
  return double_of(soft_from_integer(format, a < 0, a < 0 ? -(uint64_t)a : (uint64_t)a));
}
double __floatundidf(unsigned long long a) { return double_of(soft_from_integer(format, 0, a)); }

float __truncdfsf2(double a) { return single_of(soft_convert(&single_format, format, bits_of(a))); }
#endif
