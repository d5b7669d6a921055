/* The helpers that n32 and n64 code calls for long double, which is quadruple precision there,
   with or without a floating-point unit.  Under o32 long double is double and needs none. */
#if __LDBL_MANT_DIG__ == 113
#include "soft_float.h"

typedef long double quad;

static wide bits_of(quad value) {
  union {
    quad value;
    uint64_t words[2];
  } both = {value};
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return (wide){both.words[0], both.words[1]};
#else
  return (wide){both.words[1], both.words[0]};
#endif
}

static quad quad_of(wide bits) {
  union {
    uint64_t words[2];
    quad value;
  } both;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  both.words[0] = bits.high, both.words[1] = bits.low;
#else
  both.words[0] = bits.low, both.words[1] = bits.high;
#endif
  return both.value;
}

static wide double_bits(double value) {
  union {
    double value;
    uint64_t bits;
  } both = {value};
  return (wide){0, both.bits};
}

static wide single_bits(float value) {
  union {
    float value;
    uint32_t bits;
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

static const struct float_format *const format = &quad_format;

quad __addtf3(quad a, quad b) { return quad_of(soft_add(format, bits_of(a), bits_of(b), 0)); }
quad __subtf3(quad a, quad b) { return quad_of(soft_add(format, bits_of(a), bits_of(b), 1)); }
quad __multf3(quad a, quad b) { return quad_of(soft_multiply(format, bits_of(a), bits_of(b))); }
quad __divtf3(quad a, quad b) { return quad_of(soft_divide(format, bits_of(a), bits_of(b))); }
quad __negtf2(quad a) { return quad_of(soft_negate(format, bits_of(a))); }

int __eqtf2(quad a, quad b) { return equal_result(soft_compare(format, bits_of(a), bits_of(b))); }
int __netf2(quad a, quad b) { return equal_result(soft_compare(format, bits_of(a), bits_of(b))); }
int __lttf2(quad a, quad b) { return less_result(soft_compare(format, bits_of(a), bits_of(b))); }
int __letf2(quad a, quad b) { return less_result(soft_compare(format, bits_of(a), bits_of(b))); }
int __gttf2(quad a, quad b) { return greater_result(soft_compare(format, bits_of(a), bits_of(b))); }
int __getf2(quad a, quad b) { return greater_result(soft_compare(format, bits_of(a), bits_of(b))); }
int __unordtf2(quad a, quad b) { return soft_compare(format, bits_of(a), bits_of(b)) == unordered; }

int __fixtfsi(quad a) { return (int)soft_to_integer(format, bits_of(a), 1, 32); }
unsigned __fixunstfsi(quad a) { return (unsigned)soft_to_integer(format, bits_of(a), 0, 32); }
long long __fixtfdi(quad a) { return (long long)soft_to_integer(format, bits_of(a), 1, 64); }
unsigned long long __fixunstfdi(quad a) { return soft_to_integer(format, bits_of(a), 0, 64); }

quad __floatsitf(int a) {
  return quad_of(soft_from_integer(format, a < 0, a < 0 ? -(uint64_t)a : (uint64_t)a));
}
quad __floatunsitf(unsigned a) { return quad_of(soft_from_integer(format, 0, a)); }
quad __floatditf(long long a) {
  return quad_of(soft_from_integer(format, a < 0, a < 0 ? -(uint64_t)a : (uint64_t)a));
}
quad __floatunditf(unsigned long long a) { return quad_of(soft_from_integer(format, 0, a)); }

quad __extendsftf2(float a) {
  return quad_of(soft_convert(format, &single_format, single_bits(a)));
}
quad __extenddftf2(double a) {
  return quad_of(soft_convert(format, &double_format, double_bits(a)));
}
float __trunctfsf2(quad a) { return single_of(soft_convert(&single_format, format, bits_of(a))); }
double __trunctfdf2(quad a) { return double_of(soft_convert(&double_format, format, bits_of(a))); }
#endif
