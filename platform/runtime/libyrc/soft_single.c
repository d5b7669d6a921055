/* The helpers that soft-float code calls for single precision. */
#if defined(__mips_soft_float)
#include "soft_float.h"

SOFT_FLOAT_HELPERS(sf, float, &single_format, single_word, single_of_word)

double __extendsfdf2(float a) {
  return double_of_word(soft_convert(&double_format, &single_format, single_word(a)));
}
#endif
