/* The helpers that soft-float code calls for double precision. */
#if defined(__mips_soft_float)
#include "soft_float.h"

SOFT_FLOAT_HELPERS(df, double, &double_format, double_word, double_of_word)

float __truncdfsf2(double a) {
  return single_of_word(soft_convert(&single_format, &double_format, double_word(a)));
}
#endif
