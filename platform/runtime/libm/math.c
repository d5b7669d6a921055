/* The few mathematical functions of the run time.  The square roots are the machine's own
   instructions, or without them the run time's exact arithmetic in integers. */
#include <math.h>
#include <stdint.h>

#include "../libyrc/soft_float.h"

static const uint64_t sign_bit = (uint64_t)1 << 63;

double fabs(double value) {
  wide bits = double_word(value);
  bits.low &= ~sign_bit;
  return double_of_word(bits);
}

float fabsf(float value) {
  wide bits = single_word(value);
  bits.low &= 0x7fffffffu;
  return single_of_word(bits);
}

double copysign(double magnitude, double sign) {
  wide bits = double_word(magnitude);
  bits.low = (bits.low & ~sign_bit) | (double_word(sign).low & sign_bit);
  return double_of_word(bits);
}

#if defined(__mips_soft_float)
double sqrt(double value) {
  return double_of_word(soft_square_root(&double_format, double_word(value)));
}

float sqrtf(float value) {
  return single_of_word(soft_square_root(&single_format, single_word(value)));
}
#else
double sqrt(double value) {
  double root;
  __asm__("sqrt.d %0, %1" : "=f"(root) : "f"(value));
  return root;
}

float sqrtf(float value) {
  float root;
  __asm__("sqrt.s %0, %1" : "=f"(root) : "f"(value));
  return root;
}
#endif
