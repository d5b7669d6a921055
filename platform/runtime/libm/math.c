/* The few mathematical functions of the run time.  The square roots are the machine's own
   instructions, which a soft-float build does not have. */
#include <math.h>
#include <stdint.h>

static uint64_t bits_of(double value) {
  union {
    double value;
    uint64_t bits;
  } both = {value};
  return both.bits;
}

static double double_of(uint64_t bits) {
  union {
    uint64_t bits;
    double value;
  } both = {bits};
  return both.value;
}

static const uint64_t sign_bit = (uint64_t)1 << 63;

double fabs(double value) { return double_of(bits_of(value) & ~sign_bit); }

float fabsf(float value) {
  union {
    float value;
    uint32_t bits;
  } both = {value};
  both.bits &= 0x7fffffffu;
  return both.value;
}

double copysign(double magnitude, double sign) {
  return double_of((bits_of(magnitude) & ~sign_bit) | (bits_of(sign) & sign_bit));
}

#if !defined(__mips_soft_float)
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
