// Binary floating-point storage formats, described by records, and their conversion to and from
// the host's double.
//
// Bits are numbered from the most significant bit of the whole image.  Images in the two mixed
// byte orders are accessed as if big-endian: the caller puts their words in order first.

#pragma once

#include "pallum/bytes.h"

enum floatformat_byteorders {
  floatformat_little,
  floatformat_big,
  floatformat_littlebyte_bigword,
  floatformat_vax,
};

enum floatformat_intbit { floatformat_intbit_stored, floatformat_intbit_hidden };

struct floatformat {
  floatformat_byteorders byteorder;
  unsigned totalsize;  ///< In bits, padding included.
  unsigned sign_start;
  unsigned exp_start;
  unsigned exp_len;
  int exp_bias;
  unsigned exp_nan;  ///< The exponent of infinities and NaNs.
  unsigned man_start;
  unsigned man_len;
  floatformat_intbit intbit;
  const char *name;
  /// Null when every image is a valid number.
  bool (*validity_check)(const floatformat &format, byte_span image) = nullptr;
  /// For a number that is the sum of two halves, the format of each.
  const floatformat *half_format = nullptr;
};

extern const floatformat floatformat_ieee_single_big, floatformat_ieee_single_little,
    floatformat_ieee_double_big, floatformat_ieee_double_little,
    floatformat_ieee_double_littlebyte_bigword, floatformat_vax_f, floatformat_vax_d,
    floatformat_vax_g, floatformat_i387_ext, floatformat_m68881_ext, floatformat_i960_ext,
    floatformat_m88110_ext, floatformat_m88110_harris_ext, floatformat_arm_ext_big,
    floatformat_arm_ext_littlebyte_bigword, floatformat_ia64_spill_big,
    floatformat_ia64_spill_little, floatformat_ia64_quad_big, floatformat_ia64_quad_little,
    floatformat_ibm_long_double;

/// An image is at least `totalsize` bits long in all of these.
double floatformat_to_double(const floatformat &format, byte_span image);
bool floatformat_is_valid(const floatformat &format, byte_span image);

/// Cuts off, rather than rounds, what the mantissa cannot hold.  Negative zero becomes zero.
void floatformat_from_double(const floatformat &format, double value, mutable_byte_span image);

/// Reads and writes a field of at most 32 bits.
uint32_t floatformat_get_field(const floatformat &format, byte_span image, unsigned start,
                               unsigned length);
void floatformat_put_field(const floatformat &format, mutable_byte_span image, unsigned start,
                           unsigned length, uint32_t value);
