/* The engine of formatted output, shared by the printf family.  Text goes to a sink, which a
   stream or a string buffer provides; the engine counts what it hands over, so that the count is
   right even where a string buffer keeps only the beginning. */
#ifndef KALDRUNEX_FORMAT_H
#define KALDRUNEX_FORMAT_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

/* The engine's names are the run time's own, out of the way of a program's. */
#define format_put __yrc_format_put
#define format_pad __yrc_format_pad
#define format_sign __yrc_format_sign
#define format_float __yrc_format_float
#define format_to_sink __yrc_format_to_sink
#define double_parts __yrc_double_parts
#define long_double_parts __yrc_long_double_parts

struct format_sink {
  /* Takes the bytes; false stops the output as failed. */
  int (*put)(struct format_sink *sink, const char *bytes, size_t size);
  size_t count; /* bytes handed over so far */
  int failed;
  int full; /* set by a sink that keeps nothing more: the rest is only counted */
};

/* What a conversion asked for, beside the argument. */
enum format_flag {
  flag_left = 1,
  flag_plus = 2,
  flag_space = 4,
  flag_alternate = 8,
  flag_zero = 16,
};

struct conversion {
  unsigned flags;
  int width;     /* 0 when none */
  int precision; /* -1 when none */
  char specifier;
};

/* A binary floating-point number taken apart: the value is significand times two to the
   exponent, the significand having at most 128 bits. */
enum float_kind { float_zero, float_finite, float_infinite, float_nan };

struct float_parts {
  int negative;
  enum float_kind kind;
  uint64_t high, low; /* the significand */
  int exponent;
  int fraction_bits; /* of the format: where a normal number's leading bit is */
  int normal;        /* zero for zero and subnormal numbers */
};

struct float_parts double_parts(double value);
struct float_parts long_double_parts(long double value);

/* Hands over the text, or pads with the byte; both note a failure in the sink. */
void format_put(struct format_sink *sink, const char *bytes, size_t size);
void format_pad(struct format_sink *sink, char byte, size_t count);

/* What a signed conversion writes before its digits: "-", or what the flags '+' and ' ' ask. */
const char *format_sign(int negative, unsigned flags);

/* One of the conversions f F e E g G a A. */
void format_float(struct format_sink *sink, const struct conversion *asked,
                  const struct float_parts *value);

/* The whole format; the count of bytes, or -1 if the sink failed or the count passes INT_MAX. */
int format_to_sink(struct format_sink *sink, const char *format, va_list arguments);

#endif
