/* The helpers that n32 and n64 code calls for long double, which is quadruple precision there,
   with or without a floating-point unit.  Under o32 long double is double and needs none. */
#if __LDBL_MANT_DIG__ == 113
#include "soft_float.h"

SOFT_FLOAT_HELPERS(tf, long double, &quad_format, quad_word, quad_of_word)

long double __extendsftf2(float a) {
  return quad_of_word(soft_convert(&quad_format, &single_format, single_word(a)));
}
long double __extenddftf2(double a) {
  return quad_of_word(soft_convert(&quad_format, &double_format, double_word(a)));
}
float __trunctfsf2(long double a) {
  return single_of_word(soft_convert(&single_format, &quad_format, quad_word(a)));
}
double __trunctfdf2(long double a) {
  return double_of_word(soft_convert(&double_format, &quad_format, quad_word(a)));
}
#endif
