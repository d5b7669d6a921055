// Binary floating-point numbers in the target's formats.  The debugger computes in the host's long
// double, except with IEEE binary128 (the 128-bit long double of n32 and n64), which holds more
// digits than that: its numbers are converted, computed and printed in the host's own binary128
// arithmetic.  An image may be longer than its format.

#pragma once

#include <string>

#include "pallum/floatformat.h"
#include "zox/value/types/type.h"

extern const floatformat_pair floatformats_ieee_single, floatformats_ieee_double,
    floatformats_ieee_double_littlebyte_bigword, floatformats_i387_ext, floatformats_m68881_ext,
    floatformats_arm_ext, floatformats_ia64_spill, floatformats_ia64_quad, floatformats_vax_f,
    floatformats_vax_d, floatformats_ibm_long_double, floatformats_ieee_quad;
extern const floatformat floatformat_ieee_quad_big, floatformat_ieee_quad_little;

using host_quad = __float128;

bool floatformat_is_ieee_quad(const floatformat &format);
/// Whether the type is floating and of a binary128 format.
bool type_is_ieee_quad(const type *of);
host_quad extract_ieee_quad(const floatformat &format, byte_span image);
/// Rounds to nearest, ties to even, into any format.  Negative zero becomes zero.
void store_host_quad(const floatformat &format, host_quad number, mutable_byte_span image);
/// The number of a binary128 image, exactly as printf's "%.*g" would show it.
std::string ieee_quad_to_string(const floatformat &format, byte_span image, int precision);

/// A C floating-point literal without its suffix, decimal or hexadecimal, rounded once to the
/// nearest binary128 number (ties to even; beyond the range, zero or infinity).  False if the
/// text is not such a literal.
bool parse_ieee_quad(const floatformat &format, std::string_view text, mutable_byte_span image);

/// One of printf's conversions e, f, g, E, F or G, with its flags, width and precision.
struct float_conversion {
  bool left = false, plus = false, space = false, alternate = false, zero = false;
  size_t width = 0;
  int precision = -1;  ///< None given.
  char letter = 'g';
};

/// The number of a binary128 image, as printf would convert it with the exact number.
std::string ieee_quad_to_printf(const floatformat &format, byte_span image,
                                const float_conversion &spec);

long double floatformat_to_doublest(const floatformat &format, byte_span image);
/// Rounds to nearest, ties to even.  Negative zero becomes zero.
void floatformat_from_doublest(const floatformat &format, long double number,
                               mutable_byte_span image);

enum float_kind { float_nan, float_infinite, float_zero, float_normal, float_subnormal };
float_kind floatformat_classify(const floatformat &format, byte_span image);
bool floatformat_is_negative(const floatformat &format, byte_span image);
/// In hexadecimal, for printing a NaN; nothing if the format has none.
std::optional<std::string> floatformat_mantissa(const floatformat &format, byte_span image);

/// Throws if the architecture has no format of the type's size.
const floatformat &floatformat_from_type(const type *floating);

long double extract_typed_floating(byte_span image, const type *floating);
void store_typed_floating(mutable_byte_span image, const type *floating, long double number);
host_quad extract_typed_quad(byte_span image, const type *floating);
void store_typed_quad(mutable_byte_span image, const type *floating, host_quad number);
void convert_typed_floating(byte_span from, const type *from_type, mutable_byte_span to,
                            const type *to_type);
