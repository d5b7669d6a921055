/*
 * Declares five functions on doubles and floats, with C linkage for C++ callers.
 */
#ifndef KALDRUNEX_MATH_H
#define KALDRUNEX_MATH_H

#ifdef __cplusplus
extern "C" {
#endif

double fabs(double value);
float fabsf(float value);
double copysign(double magnitude, double sign);
double sqrt(double value);
float sqrtf(float value);

#ifdef __cplusplus
}
#endif

#endif
